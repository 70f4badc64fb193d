#pragma once

#include <QLayout>
#include <QList>

namespace tav {

// Lays its widgets out side by side, each as wide as the widest, and starts
// a new line, centred, where the width runs out: a row of buttons that still
// fits a narrow screen in large type.
class FlowLayout : public QLayout {
public:
    FlowLayout() = default;
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize cellSize() const;
    int shownCount() const;
    int gap() const;
    // Lays the items out in rect (only measures with apply false); returns the height taken.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};

} // namespace tav
