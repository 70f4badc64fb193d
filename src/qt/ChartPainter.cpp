/*
 * Paints a profile chart into a given rectangle. geometryOf cuts the rectangle's height into
 * printed-line units and measures the letters and marks, shrinking all text when the two sides
 * would take too much width. paintProfileChart then draws the numbered scale and grid, and for
 * each row every profile's bar, the row's two letters and their marks. A legend follows when two
 * or more profiles overlay. Text is sized in pixels and turned into points against the device's
 * DPI, so the chart keeps its proportions on any device. The painter's state is saved and restored
 * round the drawing.
 */
#include "qt/ChartPainter.h"

#include "qt/QtText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace tav {
namespace {

    // Heights in units: the scale, each row, the legend (as printed lines).
    constexpr qreal ScaleUnits = 2;
    constexpr qreal RowUnits = 4;
    constexpr qreal LegendUnits = 2;
    // Text sizes in units.
    constexpr qreal LetterSize = 1.5;
    constexpr qreal ScaleSize = 0.9;
    constexpr qreal MarkSize = 0.85;
    constexpr qreal LegendSize = 0.95;
    // The most of the width that the letters and marks of one side take.
    constexpr qreal SideShare = 0.28;

    const QString Greatest = QStringLiteral("greatest");
    const QString Secondary = QStringLiteral("secondary");

    // Where the parts of a chart stand in its place.
    struct Geometry {
        qreal unit = 0; // one printed line's height
        qreal textScale = 1; // narrows the text where the place is narrow
        qreal centre = 0; // the centre line's x
        qreal step = 0; // one strength's length
        qreal rowsTop = 0;
        qreal leftLetterEnd = 0;
        qreal rightLetterStart = 0;
        qreal letterWidth = 0;
        qreal gap = 0;
        qreal swatch = 0; // width of a mark's swatch, 0 for a chart of one
    };

    QFont sized(const QFont& base, QPainter& painter, qreal pixels, bool bold = false)
    {
        QFont font(base);
        // Without a device, 96 DPI is assumed: 12 pixels then give 9 points. The floor of one
        // point keeps a tiny place from giving a zero or negative size.
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
        font.setPointSizeF(std::max(1.0, pixels * 72.0 / dpi));
        font.setBold(bold);
        return font;
    }

    qreal widthOf(const QFont& font, QPainter& painter, const QString& text)
    {
        return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    }

    Geometry geometryOf(QPainter& painter, const QRectF& place, const ProfileChart& chart, const QFont& font)
    {
        Geometry g;
        // For example, a place 300 pixels high that holds 30 units gives a 10-pixel unit; every
        // other length follows from this.
        g.unit = place.height() / chartUnits(chart);
        g.gap = g.unit * 0.6;
        // Swatches only tell overlaid profiles apart, so a single profile's marks get none.
        g.swatch = chart.profiles.size() > 1 ? g.unit * 1.3 : 0;
        // A bold W is measured as a wide letter, so every row's letter fits the column.
        g.letterWidth
            = widthOf(sized(font, painter, g.unit * LetterSize, true), painter, QStringLiteral("W"));
        const qreal markWidth
            = widthOf(sized(font, painter, g.unit * MarkSize), painter, Secondary) + g.swatch;
        // The letters and marks take at most 56% of the width; narrower
        // places get smaller text rather than cut words.
        const qreal side = markWidth + g.letterWidth + 2 * g.gap;
        // Worked case: a place 500 wide allows 140 per side; a side of 175 gives textScale 0.8,
        // and bars = 500 - 2 * 175 * 0.8 = 220.
        if (side > place.width() * SideShare)
            g.textScale = place.width() * SideShare / side;
        g.letterWidth *= g.textScale;
        g.gap *= g.textScale;
        g.swatch *= g.textScale;
        const qreal bars = place.width() - 2 * side * g.textScale;
        g.centre = place.center().x();
        // The bar space holds ChartScale strengths on each side of the centre.
        g.step = bars / (2 * ChartScale);
        g.rowsTop = place.top() + ScaleUnits * g.unit;
        // Each letter column stands one gap outside the outermost strength line.
        g.leftLetterEnd = g.centre - ChartScale * g.step - g.gap;
        g.rightLetterStart = g.centre + ChartScale * g.step + g.gap;
        return g;
    }

    void drawScale(QPainter& painter, const Geometry& g, const ChartInks& inks, const QFont& font)
    {
        const qreal rowsBottom = g.rowsTop + ChartRows * RowUnits * g.unit;
        painter.setFont(sized(font, painter, g.unit * ScaleSize * g.textScale));
        // Every strength from 1 to ChartScale gets a grid line and a number on both sides; the
        // thicker centre line is drawn last, over them.
        for (int k = 1; k <= ChartScale; ++k) {
            for (int sign : {-1, 1}) {
                const qreal x = g.centre + sign * k * g.step;
                painter.setPen(QPen(inks.grid, std::max(1.0, g.unit * 0.08)));
                painter.drawLine(QPointF(x, g.rowsTop), QPointF(x, rowsBottom));
                painter.setPen(inks.text);
                // Each number is centred in a cell one step wide, in the scale band just above the
                // rows.
                painter.drawText(
                    QRectF(x - g.step / 2, g.rowsTop - ScaleUnits * g.unit, g.step, ScaleUnits * g.unit),
                    Qt::AlignHCenter | Qt::AlignVCenter, QString::number(k));
            }
        }
        painter.setPen(QPen(inks.text, std::max(1.0, g.unit * 0.15)));
        painter.drawLine(QPointF(g.centre, g.rowsTop), QPointF(g.centre, rowsBottom));
    }

    // A small sample of a profile's bar: solid for the first, outlined for
    // the second.
    void drawSwatch(
        QPainter& painter, const QRectF& box, std::size_t profile, const ChartInks& inks, qreal unit)
    {
        // The first profile is filled with solid ink; every later one is only outlined.
        if (profile == 0) {
            painter.fillRect(box, inks.solid);
            return;
        }
        painter.setPen(QPen(inks.outline, std::max(1.0, unit * 0.22)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }

    void drawBar(QPainter& painter, const Geometry& g, const ChartRow& row, qreal middle, std::size_t profile,
        const ChartInks& inks, bool overlaid)
    {
        // A row with no side, or with a length of zero or less, draws no bar.
        if (row.side == ChartSide::None || row.length <= 0)
            return;
        const qreal length = row.length * g.step;
        // A left bar runs from the centre leftwards, so its rectangle starts at centre minus its
        // length.
        const qreal x = row.side == ChartSide::Left ? g.centre - length : g.centre;
        // Overlaid, the first bar grows to 2.2 units, and the outlined 1.2-unit bar of a later
        // profile sits within its height.
        const qreal height = (profile == 0 ? (overlaid ? 2.2 : 2.0) : 1.2) * g.unit;
        drawSwatch(painter, QRectF(x, middle - height / 2, length, height), profile, inks, g.unit);
    }

    // The words "greatest" and "secondary" beside a letter, one line per
    // profile that marks it, each after its profile's swatch in a chart of two.
    // A single mark stands level with its letter; two share the letter's
    // height, one above the other.
    void drawMarks(QPainter& painter, const Geometry& g, const ProfileChart& chart, std::size_t index,
        qreal middle, bool left, const ChartInks& inks, const QFont& font)
    {
        // Marks are gathered in profile order, and that order sets which one is drawn above.
        std::vector<std::pair<std::size_t, ChartMark>> marks;
        for (std::size_t p = 0; p < chart.profiles.size(); ++p) {
            const ChartRow& row = chart.profiles[p].rows[index];
            if (const ChartMark mark = left ? row.leftMark : row.rightMark; mark != ChartMark::None)
                marks.emplace_back(p, mark);
        }
        const QFont markFont = sized(font, painter, g.unit * MarkSize * g.textScale);
        painter.setFont(markFont);
        for (std::size_t k = 0; k < marks.size(); ++k) {
            const auto [p, mark] = marks[k];
            const QString word = mark == ChartMark::Greatest ? Greatest : Secondary;
            // The first mark goes 0.8 units above the middle and any later one 0.8 below.
            const qreal y = marks.size() > 1 ? middle + (k == 0 ? -0.8 : 0.8) * g.unit : middle;
            const qreal width = widthOf(markFont, painter, word) + g.swatch;
            // On the left, the start is counted back from the letter column: letter width, a gap,
            // then the mark's own width including its swatch.
            const qreal start = left ? g.leftLetterEnd - g.letterWidth - g.gap - width
                                     : g.rightLetterStart + g.letterWidth + g.gap;
            if (g.swatch > 0) {
                const qreal side = g.unit * 0.7 * g.textScale;
                // The swatch square is 0.7 units, scaled like the text.
                drawSwatch(painter, QRectF(start, y - side / 2, side, side), p, inks, g.unit * g.textScale);
            }
            painter.setPen(inks.text);
            painter.drawText(QRectF(start + g.swatch, y - g.unit, width, 2 * g.unit),
                Qt::AlignLeft | Qt::AlignVCenter, word);
        }
    }

    void drawLegend(QPainter& painter, const Geometry& g, const QRectF& place, const ProfileChart& chart,
        const ChartInks& inks, const QFont& font)
    {
        const QFont legendFont = sized(font, painter, g.unit * LegendSize * g.textScale);
        painter.setFont(legendFont);
        const qreal sample = 2 * g.unit * g.textScale;
        const qreal spacing = 2 * g.unit * g.textScale;
        // Worked total for two legends 40 and 60 wide, unit 10, gap 6, scale 1: (20 + 6 + 40 + 20)
        // + (20 + 6 + 60 + 20) - 20 = 172, centred on the place.
        qreal total = 0;
        for (const ChartProfile& profile : chart.profiles)
            total += sample + g.gap + widthOf(legendFont, painter, toQString(profile.legend)) + spacing;
        total -= spacing;
        qreal x = place.center().x() - total / 2;
        // The legend sits in the middle of the LegendUnits band at the bottom of the place.
        const qreal middle = place.bottom() - LegendUnits * g.unit / 2;
        for (std::size_t p = 0; p < chart.profiles.size(); ++p) {
            // The sample is two units wide and one high, with the pen width taken from the
            // unscaled unit.
            drawSwatch(painter, QRectF(x, middle - g.unit * 0.5, sample, g.unit), p, inks, g.unit);
            x += sample + g.gap;
            const QString legend = toQString(chart.profiles[p].legend);
            const qreal width = widthOf(legendFont, painter, legend);
            painter.setPen(inks.text);
            painter.drawText(
                QRectF(x, middle - g.unit, width, 2 * g.unit), Qt::AlignLeft | Qt::AlignVCenter, legend);
            x += width + spacing;
        }
    }

} // namespace

int chartUnits(const ProfileChart& chart)
{
    // The painter and the widget's size hints both count units here, so their layouts agree.
    return chartPrintedLines(chart);
}

void paintProfileChart(QPainter& painter, const QRectF& place, const ProfileChart& chart,
    const ChartInks& inks, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Geometry g = geometryOf(painter, place, chart, font);
    drawScale(painter, g, inks, font);
    const bool overlaid = chart.profiles.size() > 1;
    const QFont letterFont = sized(font, painter, g.unit * LetterSize * g.textScale, true);
    for (std::size_t i = 0; i < ChartRows; ++i) {
        // Each row is four units tall: row 0's middle is 2 units below rowsTop, row 1's is 6 units
        // below.
        const qreal middle = g.rowsTop + (i + 0.5) * RowUnits * g.unit;
        for (std::size_t p = 0; p < chart.profiles.size(); ++p)
            drawBar(painter, g, chart.profiles[p].rows[i], middle, p, inks, overlaid);
        // Font and pen are set again for every row, because drawBar and drawMarks change them.
        painter.setFont(letterFont);
        painter.setPen(inks.text);
        // A band three units high is centred on the row, right-aligned in the left column and
        // left-aligned in the right one.
        const QRectF band(0, middle - g.unit * 1.5, g.letterWidth, g.unit * 3);
        painter.drawText(band.translated(g.leftLetterEnd - g.letterWidth, 0),
            Qt::AlignRight | Qt::AlignVCenter, QString(QLatin1Char(LeftLetters[i])));
        painter.drawText(band.translated(g.rightLetterStart, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QString(QLatin1Char(RightLetters[i])));
        drawMarks(painter, g, chart, i, middle, true, inks, font);
        drawMarks(painter, g, chart, i, middle, false, inks, font);
    }
    if (overlaid)
        drawLegend(painter, g, place, chart, inks, font);
    painter.restore();
}

} // namespace tav
