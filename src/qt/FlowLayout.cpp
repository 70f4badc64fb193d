/*
 * Places the shown items in equal cells on centred lines. sizeHint, minimumSize, heightForWidth
 * and setGeometry all rely on the same measures: cellSize, shownCount, gap and arrange. Items
 * whose isEmpty is true take no cell and add no gap.
 */
#include "qt/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace tav {

FlowLayout::~FlowLayout()
{
    // The layout owns its items: takeAt removes each one, and it is deleted here.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::cellSize() const
{
    // Each cell gets the largest width and the largest height among the shown items' hints, which
    // may come from different items.
    QSize cell;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            cell = cell.expandedTo(item->sizeHint());
    return cell;
}

int FlowLayout::shownCount() const
{
    return static_cast<int>(std::count_if(
        m_items.begin(), m_items.end(), [](const QLayoutItem* item) { return !item->isEmpty(); }));
}

int FlowLayout::gap() const
{
    // Half a line between buttons, across and down, whatever the form's spacing.
    const QWidget* shownOn = parentWidget();
    // With no parent widget there is no font to measure, so a fixed 6 pixels is used.
    return shownOn ? shownOn->fontMetrics().height() / 2 : 6;
}

QSize FlowLayout::sizeHint() const
{
    const QSize cell = cellSize();
    const int shown = shownCount();
    const QMargins m = contentsMargins();
    // The preferred size puts every shown item on a single line.
    return {shown * cell.width() + std::max(0, shown - 1) * gap() + m.left() + m.right(),
        cell.height() + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    // The minimum is one cell, since the layout can wrap down to one item per line.
    return cellSize() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect inside = rect.marginsRemoved(contentsMargins());
    const QSize cell = cellSize();
    const int shown = shownCount();
    if (shown == 0 || cell.isEmpty())
        return 0;
    const int gap = this->gap();
    // n cells fit when n*cell + (n-1)*gap <= width, so n = (width+gap)/(cell+gap); width 300, cell
    // 90 and gap 10 give 310/100 = 3. The result is at least 1 even when one cell is too wide, and
    // at most the number of items shown.
    const int perLine = std::clamp((inside.width() + gap) / (cell.width() + gap), 1, shown);
    // Lines are rounded up: 7 items at 3 per line take 3 lines.
    const int lines = (shown + perLine - 1) / perLine;
    if (apply) {
        int placed = 0;
        for (QLayoutItem* item : m_items) {
            if (item->isEmpty())
                continue;
            const int line = placed / perLine;
            const int onLine = std::min(perLine, shown - line * perLine);
            const int lineWidth = onLine * cell.width() + (onLine - 1) * gap;
            // Each line is centred on its own, including a shorter last line; a line wider than
            // the room starts at the left edge.
            const int left = inside.left() + std::max(0, (inside.width() - lineWidth) / 2);
            const int column = placed % perLine;
            item->setGeometry(QRect(
                QPoint(left + column * (cell.width() + gap), inside.top() + line * (cell.height() + gap)),
                cell.boundedTo(inside.size())));
            ++placed;
        }
    }
    const QMargins m = contentsMargins();
    return lines * cell.height() + (lines - 1) * gap + m.top() + m.bottom();
}

} // namespace tav
