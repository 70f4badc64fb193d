#pragma once

#include <QAbstractScrollArea>

#include <memory>

namespace tav {

class ReportLines;

// Shows the lines of a screen report, painting only those in sight and reading
// each from the report as it is painted: a report of millions of lines opens
// at once and scrolls as fast as a short one. Fixed-pitch, read-only, with a
// vertical scroll bar always there.
class ReportView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ReportView(QWidget* parent);
    ~ReportView() override;

    void setLines(std::shared_ptr<const ReportLines> lines);
    std::size_t lineCount() const;
    // The first line in sight (from 0).
    std::size_t firstShownLine() const;
    // How many whole lines the view has room for.
    int linesInSight() const;
    // What the view shows in the given line, as shown (Unicode).
    QString shownLine(std::size_t index) const;

    // Room for a screen report's 80 columns and a little more, beside the scroll bar.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    int lineHeight() const;
    int columnWidth() const;

    std::shared_ptr<const ReportLines> m_lines;
};

} // namespace tav
