/*
 * Lays a PrintJob onto device pages in device units. compose walks the steps; text collects on the
 * current line as fragments with their x and font, and endLine draws them on one baseline and
 * moves m_y down. Page breaks are counted in m_pendingPages and made only when text or a chart
 * follows, or when a line or chart would cross the bottom margin. m_lineEnd holds where the last
 * text ended, so text with column 0 continues after it.
 */
#include "qt/PageComposer.h"

#include "qt/ChartPainter.h"
#include "qt/QtText.h"
#include "qt/ReportFonts.h"
#include "report/Printer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace tav {

PageComposer::PageComposer(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter)
    , m_device(device)
    , m_point(device.logicalDpiY() / 72.0)
    , m_left(MarginInches * device.logicalDpiX())
    , m_right(device.width() - MarginInches * device.logicalDpiX())
    , m_top(MarginInches * device.logicalDpiY())
    , m_bottom(device.height() - MarginInches * device.logicalDpiY())
    , m_y(m_top)
    , m_lineEnd(m_left)
{
    setFont(ReportFont, 10);
}

void PageComposer::compose(const PrintJob& job)
{
    for (const PrintStep& step : job) {
        switch (step.kind) {
        case PrintStep::Kind::Font:
            setFont(step.font, step.size);
            break;
        case PrintStep::Kind::Text:
            print(step.column, step.text, step.endLine);
            break;
        case PrintStep::Kind::NewPage:
            newPage();
            break;
        case PrintStep::Kind::Chart:
            drawChart(step.chart, step.column, step.lines);
            break;
        }
    }
    // A last line never ended is still drawn.
    if (!m_line.empty())
        endLine();
}

void PageComposer::setFont(const std::string& family, int size)
{
    // A size of zero or less falls back to ten points.
    m_font = fixedPitchFont(toQString(family), size > 0 ? size : 10);
    // Columns are cells of the ten-point font, whatever size prints in them.
    const QFont tenPoint = fixedPitchFont(toQString(family), 10);
    // Cell width is a ten-point space, so a given column starts at the same x whatever size prints
    // there.
    m_cell = QFontMetricsF(tenPoint, &m_device).horizontalAdvance(QLatin1Char(' '));
}

void PageComposer::print(int column, const std::string& text, bool endsLine)
{
    if (m_pendingPages > 0)
        turnPendingPages();
    // Column 1 is the left margin and column n lies n − 1 cells to its right; 0 or less continues
    // where the previous text ended.
    const qreal x = column > 0 ? m_left + (column - 1) * m_cell : m_lineEnd;
    const QString shown = toQString(text);
    m_line.push_back({x, m_font, shown});
    m_lineEnd = x + QFontMetricsF(m_font, &m_device).horizontalAdvance(shown);
    if (endsLine)
        endLine();
}

qreal PageComposer::pitch(const QFont& font) const
{
    // Type up to ten points shares the fixed pitch, so lines mixing 8 and 10 point stay evenly
    // spaced.
    if (font.pointSizeF() <= LinePitchPoints)
        return LinePitchPoints * m_point;
    return QFontMetricsF(font, &m_device).lineSpacing();
}

void PageComposer::endLine()
{
    qreal advance = pitch(m_font);
    qreal ascent = QFontMetricsF(m_font, &m_device).ascent();
    // The tallest fragment sets the line: the largest pitch and ascent among its fragments.
    if (!m_line.empty()) {
        advance = 0;
        ascent = 0;
        for (const Fragment& fragment : m_line) {
            advance = std::max(advance, pitch(fragment.font));
            ascent = std::max(ascent, QFontMetricsF(fragment.font, &m_device).ascent());
        }
    }
    // A line that does not fit goes to a new page, unless it already starts at the top, where a
    // new page would not help.
    if (m_y + advance > m_bottom && m_y > m_top) {
        m_pendingPages = 1;
        turnPendingPages();
    }
    // Narrowed about the left margin: columns and glyphs shrink alike.
    const qreal narrowing = condensing();
    m_painter.save();
    // The origin is moved to the left margin on the baseline before scaling, so narrowing pivots
    // on the margin and fragment x values are taken relative to it.
    m_painter.translate(m_left, m_y + ascent);
    m_painter.scale(narrowing, 1.0);
    for (const Fragment& fragment : m_line) {
        // Blank fragments draw nothing; their width already moved the fragments after them.
        if (fragment.text.trimmed().isEmpty())
            continue;
        m_painter.setFont(fragment.font);
        m_painter.drawText(QPointF(fragment.x - m_left, 0), fragment.text);
    }
    m_painter.restore();
    m_line.clear();
    m_y += advance;
    m_lineEnd = m_left;
}

qreal PageComposer::condensing() const
{
    qreal end = m_left;
    for (const Fragment& fragment : m_line) {
        // Trailing blanks print nothing, so they may run past the margin.
        qsizetype length = fragment.text.size();
        while (length > 0 && fragment.text.at(length - 1).isSpace())
            --length;
        if (length > 0)
            end = std::max(end,
                fragment.x
                    + QFontMetricsF(fragment.font, &m_device).horizontalAdvance(fragment.text.left(length)));
    }
    // With margins at 100 and 900 and text ending at 1100, the factor is 800 / 1000 = 0.8.
    return end > m_right ? (m_right - m_left) / (end - m_left) : 1.0;
}

void PageComposer::newPage()
{
    if (!m_line.empty())
        endLine();
    // Only counted: two breaks in a row turn two sheets once text follows.
    ++m_pendingPages;
}

void PageComposer::drawChart(const ProfileChart& chart, int column, int lines)
{
    if (!m_line.empty())
        endLine();
    if (m_pendingPages > 0)
        turnPendingPages();
    // A chart takes the height of `lines` fixed-pitch lines.
    const qreal height = lines * LinePitchPoints * m_point;
    if (m_y + height > m_bottom && m_y > m_top) {
        m_pendingPages = 1;
        turnPendingPages();
    }
    const QRectF place(m_left + (column - 1) * m_cell, m_y, Printer::ChartColumns * m_cell, height);
    // Black and greys, so that a black-and-white printer shows both profiles.
    const ChartInks inks {Qt::black, QColor(0xb0, 0xb0, 0xb0), QColor(0x80, 0x80, 0x80), Qt::black};
    paintProfileChart(m_painter, place, chart, inks, fixedPitchFont(m_font.family(), 10));
    m_y += height;
    m_lineEnd = m_left;
}

void PageComposer::turnPendingPages()
{
    for (; m_pendingPages > 0; --m_pendingPages) {
        // m_pages starts at 1 for the page the device already has, and grows with each sheet
        // turned.
        m_device.newPage();
        ++m_pages;
    }
    m_y = m_top;
    m_lineEnd = m_left;
}

} // namespace tav
