/*
 * Paints a QR code's module grid, black on white, in a fixed-size square widget, and keeps that
 * widget filled from a QR code box. On each refresh the binding hands the widget the box's modules
 * and gives the box's text as its accessible description. Both the size hint and the painting
 * count the grid plus four quiet modules on each side.
 */
#include "qt/QrCodeBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QPainter>

namespace tav {
namespace {

    // The quiet zone's width, in modules, that the standard asks for.
    constexpr int QuietZone = 4;

} // namespace

QrCodeWidget::QrCodeWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("QR code of the link"));
}

void QrCodeWidget::setModules(std::vector<std::vector<bool>> modules)
{
    m_modules = std::move(modules);
    // The size hint depends on the module count, so the layout is told to ask for it again.
    updateGeometry();
    update();
}

QSize QrCodeWidget::sizeHint() const
{
    if (m_modules.empty())
        return QSize(0, 0);
    // Modules of a third of a line each: about 4 pixels at a usual font,
    // which a phone reads from half a metre.
    const int module = std::max(3, fontMetrics().height() / 3);
    // Example: a 21-module code at a 15-pixel line height gives modules of 5 pixels and a side of
    // 5 × (21 + 8) = 145.
    const int side = module * (static_cast<int>(m_modules.size()) + 2 * QuietZone);
    return QSize(side, side);
}

void QrCodeWidget::paintEvent(QPaintEvent*)
{
    if (m_modules.empty())
        return;
    QPainter painter(this);
    const int count = static_cast<int>(m_modules.size()) + 2 * QuietZone;
    // The module size comes from the widget's actual size, not the hint, so a larger layout draws
    // larger modules; the floor of 1 pixel keeps a tiny widget drawing.
    const int module = std::max(1, std::min(width(), height()) / count);
    painter.fillRect(QRect(0, 0, module * count, module * count), Qt::white);
    // Columns run to the row count, so the grid is taken as square.
    for (std::size_t row = 0; row < m_modules.size(); ++row)
        for (std::size_t column = 0; column < m_modules.size(); ++column)
            if (m_modules[row][column])
                painter.fillRect(QRect((static_cast<int>(column) + QuietZone) * module,
                                     (static_cast<int>(row) + QuietZone) * module, module, module),
                    Qt::black);
}

QrCodeBinding::QrCodeBinding(QrCodeBox& box, FormWindow& window)
    : ControlBinding(box, window, new QrCodeWidget(&window))
    , m_code(static_cast<QrCodeWidget*>(widget()))
{
}

void QrCodeBinding::refreshContents()
{
    const auto& box = static_cast<const QrCodeBox&>(*control());
    m_code->setModules(box.modules());
    m_code->setAccessibleDescription(toQString(box.text()));
}

} // namespace tav
