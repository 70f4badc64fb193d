/*
 * Shows a TextBox in a read-only QPlainTextEdit sized for 82 fixed-pitch columns and 30 lines,
 * with no horizontal scroll bar. refreshContents copies the box's text into the editor only when
 * it differs from the text shown last, changing CRLF line ends to LF first.
 */
#include "qt/ViewerTextBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"
#include "qt/ReportFonts.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tav {
namespace {

    // A screen report line is at most 80 characters; show them without wrapping.
    constexpr int ViewerColumns = 82;
    constexpr int ViewerLines = 30;

} // namespace

ViewerTextBinding::ViewerTextBinding(TextBox& box, FormWindow& window)
    : ControlBinding(box, window, new QPlainTextEdit(&window))
    , m_view(static_cast<QPlainTextEdit*>(widget()))
{
    m_view->setReadOnly(true);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setFont(fixedPitchFont(QStringLiteral("Courier New"), 9.75));
    const QFontMetrics metrics(m_view->font());
    // The 8 extra pixels give the text some room inside the frame.
    const int frame = 2 * m_view->frameWidth() + 8;
    // The minimum width is 82 digit widths plus the frame and the vertical scroll bar; the height
    // is 30 line spacings plus the frame.
    m_view->setMinimumSize(metrics.horizontalAdvance(QString(ViewerColumns, QLatin1Char('0'))) + frame
            + m_view->verticalScrollBar()->sizeHint().width(),
        metrics.lineSpacing() * ViewerLines + frame);
    watch(m_view->viewport());
}

void ViewerTextBinding::refreshContents()
{
    const std::string& text = static_cast<TextBox*>(control())->text();
    // The raw text is compared, before line ends are converted, so unchanged text is not set
    // again.
    if (text == m_shown)
        return;
    m_shown = text;
    QString shown = toQString(text);
    // Each CRLF pair becomes one line break.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_view->setPlainText(shown);
}

} // namespace tav
