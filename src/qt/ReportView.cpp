/*
 * Paints a report's lines straight from a shared ReportLines, row by row inside the dirty
 * rectangle, so only lines in sight are turned into QString. The vertical scroll bar counts lines
 * and its value is the index of the top line; the horizontal bar counts pixels. setLines and
 * resizeEvent both call updateScrollBars to match the bar ranges to the line count, the longest
 * line and the viewport size. Scrolling only repaints, because paintEvent reads both bar values
 * again each time.
 */
#include "qt/ReportView.h"

#include "qt/QtText.h"
#include "qt/ReportFonts.h"
#include "report/ReportLines.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace tav {
namespace {

    // A screen report line is at most 80 characters; a little room beside them.
    constexpr int ShownColumns = 82;
    constexpr int MinimumColumns = 40;
    constexpr int MinimumLines = 10;
    constexpr int TextMargin = 4;

} // namespace

ReportView::ReportView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_lines(std::make_shared<const ReportLines>())
{
    setFont(fixedPitchFont(QStringLiteral("Courier New"), 9.75));
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The bar counts lines, so an arrow click or key moves the view by one line.
    verticalScrollBar()->setSingleStep(1);
}

ReportView::~ReportView() = default;

void ReportView::setLines(std::shared_ptr<const ReportLines> lines)
{
    // A null report is replaced by an empty one, which keeps m_lines non-null.
    m_lines = lines ? std::move(lines) : std::make_shared<const ReportLines>();
    // A new report opens at its first line and leftmost column.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

std::size_t ReportView::lineCount() const
{
    return m_lines->count();
}

std::size_t ReportView::firstShownLine() const
{
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

int ReportView::lineHeight() const
{
    // The floor of 1 keeps the divisions in linesInSight and paintEvent from dividing by zero.
    return std::max(1, fontMetrics().lineSpacing());
}

int ReportView::columnWidth() const
{
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

int ReportView::linesInSight() const
{
    // Only whole lines count: a 100-pixel viewport with 13-pixel lines gives 7. It is never less
    // than 1.
    return std::max(1, viewport()->height() / lineHeight());
}

QString ReportView::shownLine(std::size_t index) const
{
    return toQString(m_lines->line(index));
}

QSize ReportView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {ShownColumns * columnWidth() + 2 * TextMargin + frame + verticalScrollBar()->sizeHint().width(),
        30 * lineHeight() + frame};
}

QSize ReportView::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return {MinimumColumns * columnWidth() + 2 * TextMargin + frame + verticalScrollBar()->sizeHint().width(),
        MinimumLines * lineHeight() + frame};
}

void ReportView::updateScrollBars()
{
    // One step of the bar is one line; a scroll bar counts in int, and so many
    // lines make a report of hundreds of millions of pages.
    const int inSight = linesInSight();
    // Clamped so the count fits the int range that QScrollBar uses.
    const std::size_t count = std::min<std::size_t>(m_lines->count(), INT_MAX);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(inSight);
    vertical->setRange(0, std::max(0, static_cast<int>(count) - inSight));

    // Capped so that multiplying by a column width of up to 64 pixels stays within int.
    const std::size_t longest = std::min<std::size_t>(m_lines->longest(), INT_MAX / 64);
    const int textWidth = static_cast<int>(longest) * columnWidth() + 2 * TextMargin;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(columnWidth());
    // The range is in pixels: text wider than the viewport by 300 pixels scrolls 0 to 300.
    horizontal->setRange(0, std::max(0, textWidth - viewport()->width()));
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Repaints the whole viewport instead of shifting pixels by the deltas; paintEvent places the text
// from the bar values.
void ReportView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    // A negative offset shifts every line left by the horizontal scroll.
    const int x = TextMargin - horizontalScrollBar()->value();
    const QRect dirty = event->rect();
    const std::size_t first = firstShownLine();
    // Only the rows the dirty rectangle touches: with a top of 30, a bottom of 59 and 13-pixel
    // lines, rows 2 to 4 are painted.
    const int fromRow = std::max(0, dirty.top() / height);
    const int toRow = dirty.bottom() / height;
    for (int row = fromRow; row <= toRow; ++row) {
        const std::size_t index = first + static_cast<std::size_t>(row);
        // Rows past the report's last line stay blank.
        if (index >= m_lines->count())
            break;
        // The text's baseline sits one ascent below the top of its row.
        painter.drawText(x, row * height + ascent, shownLine(index));
    }
}

} // namespace tav
