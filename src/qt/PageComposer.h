#pragma once

#include "qt/PrintJob.h"

#include <QFont>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace tav {

// Puts a print job on the pages of a paged device (a PDF or a printer whose
// painter is active, origin at the paper's corner). A column is a cell of the
// ten-point font; ten-point and smaller lines take a fixed 10-point pitch and
// larger type its own line spacing, so that 69 ten-point lines and a 36-point
// line fit a US Letter page inside margins of 0.35 inch. A line that would run
// past the bottom margin starts a new page. A page break followed by nothing
// more leaves no blank sheet. A line wider than the margins allow is drawn
// condensed, narrower glyphs on the same line, so no text is ever cut off.
class PageComposer {
public:
    static constexpr qreal MarginInches = 0.35;
    static constexpr qreal LinePitchPoints = 10.0;

    PageComposer(QPainter& painter, QPagedPaintDevice& device);
    void compose(const PrintJob& job);
    int pages() const { return m_pages; }

private:
    struct Fragment {
        qreal x;
        QFont font;
        QString text;
    };

    void setFont(const std::string& family, int size);
    void print(int column, const std::string& text, bool endLine);
    void endLine();
    void newPage();
    // The chart in the place of `lines` ten-point lines, ChartColumns wide
    // from `column`, on the next page when the place does not fit on this one.
    void drawChart(const ProfileChart& chart, int column, int lines);
    void turnPendingPages();
    qreal pitch(const QFont& font) const;
    // How much the current line must be narrowed to end inside the right
    // margin: 1 when it fits.
    qreal condensing() const;

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    qreal m_point;
    qreal m_left;
    qreal m_right;
    qreal m_top;
    qreal m_bottom;
    qreal m_cell = 0;
    QFont m_font;
    qreal m_y;
    qreal m_lineEnd;
    std::vector<Fragment> m_line;
    int m_pages = 1;
    // Page breaks not yet made: a break takes effect with the next text, so a
    // job that ends with one prints no blank sheet.
    int m_pendingPages = 0;
};

} // namespace tav
