#pragma once

#include "qt/ControlBinding.h"

#include <QWidget>

namespace tav {

// Draws a chart box's chart in the colours of its palette, filling whatever
// size the form's layout gives it.
class ChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit ChartWidget(QWidget* parent);
    void setChart(ProfileChart chart);
    const ProfileChart& chart() const { return m_chart; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProfileChart m_chart;
};

// A chart box: its widget shows the chart, and tells a screen reader what it
// shows in its accessible description.
class ChartBinding : public ControlBinding {
    Q_OBJECT

public:
    ChartBinding(ChartBox& box, FormWindow& window);

protected:
    void refreshContents() override;

private:
    ChartWidget* m_chart;
};

} // namespace tav
