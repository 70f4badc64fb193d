#include "qt/ChartBinding.h"

#include "qt/ChartPainter.h"
#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QPainter>

namespace tav {
namespace {

    // The margin round the chart, in line heights of the form's font.
    constexpr qreal Margin = 0.5;

} // namespace

ChartWidget::ChartWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Profile chart"));
}

void ChartWidget::setChart(ProfileChart chart)
{
    m_chart = std::move(chart);
    update();
}

QSize ChartWidget::sizeHint() const
{
    // A printed line's height in the form's font for each unit, and room
    // for the marks and letters beside four strengths each way.
    const int line = fontMetrics().height();
    return QSize(line * 34, line * (chartUnits(m_chart) + 6));
}

QSize ChartWidget::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return QSize(line * 16, line * chartUnits(m_chart) * 3 / 4);
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal margin = fontMetrics().height() * Margin;
    const QPalette& colours = palette();
    const ChartInks inks {colours.color(QPalette::WindowText), colours.color(QPalette::Mid),
        colours.color(QPalette::Highlight), colours.color(QPalette::WindowText)};
    paintProfileChart(
        painter, QRectF(rect()).adjusted(margin, margin, -margin, -margin), m_chart, inks, font());
}

ChartBinding::ChartBinding(ChartBox& box, FormWindow& window)
    : ControlBinding(box, window, new ChartWidget(&window))
    , m_chart(static_cast<ChartWidget*>(widget()))
{
}

void ChartBinding::refreshContents()
{
    const ProfileChart& chart = static_cast<ChartBox*>(control())->chart();
    m_chart->setChart(chart);
    m_chart->setAccessibleDescription(toQString(chartDescription(chart)));
}

} // namespace tav
