#pragma once

#include "report/ProfileChart.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace tav {

// The colours a chart is drawn in: on a form, those of the form's palette; on
// paper, black and greys.
struct ChartInks {
    QColor text;
    QColor grid;
    QColor solid; // the first profile's bars
    QColor outline; // the outline of a second profile's bars
};

// Draws the chart to fill `place`, at any size: the scale over the rows, one
// row per pair with its letters at both ends and the marks of the
// characteristics beside them, the first profile's bars solid and a second
// profile's outlined over them, and a legend under two profiles. The text
// takes the family of `font`, sized to the place.
void paintProfileChart(QPainter& painter, const QRectF& place, const ProfileChart& chart,
    const ChartInks& inks, const QFont& font);

// How many line heights of its text the chart is tall: its printed lines.
int chartUnits(const ProfileChart& chart);

} // namespace tav
