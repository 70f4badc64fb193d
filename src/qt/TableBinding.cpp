/*
 * Shows a Table in a QTableView through TableRowsModel, which reads counts, headings and cells
 * from the table through a callback on each request Qt makes. User actions (Enter, double click, a
 * row change, a heading click) are wrapped in handle() and passed to the Table. refreshContents
 * works the other way: it resets the model when rowsSet changes and mirrors the table's current
 * row and sort state into the view. m_mirroring is set during that mirroring so the
 * currentRowChanged it causes is not sent back to the table.
 */
#include "qt/TableBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace tav {
namespace {

    // A table view whose Enter activates the current row rather than
    // pressing the window's default button.
    class RowsView : public QTableView {
    public:
        using QTableView::QTableView;
        std::function<void()> onEnter;

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            // Enter is caught only when onEnter is set; otherwise QTableView handles the key as
            // usual.
            if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
                onEnter();
                event->accept();
                return;
            }
            QTableView::keyPressEvent(event);
        }
    };

} // namespace

// The callback is called on every request, so it can return null once the binding has let the
// table go.
TableRowsModel::TableRowsModel(std::function<const Table*()> table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(std::move(table))
{
}

int TableRowsModel::rowCount(const QModelIndex& parent) const
{
    const Table* table = m_table();
    // A valid parent means a child of a cell, and a flat table has none.
    if (parent.isValid() || !table)
        return 0;
    // A view counts rows in an int.
    return static_cast<int>(std::min<std::size_t>(table->rowCount(), std::numeric_limits<int>::max()));
}

int TableRowsModel::columnCount(const QModelIndex& parent) const
{
    const Table* table = m_table();
    // One column for each heading.
    return parent.isValid() || !table ? 0 : static_cast<int>(table->headings().size());
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const
{
    const Table* table = m_table();
    // Only the display, accessible-text and tooltip roles get the cell's text; the tooltip shows
    // in full a cell whose text is cut off.
    if (!table || !index.isValid()
        || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole))
        return {};
    return toQString(
        table->cell(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column())));
}

QVariant TableRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const Table* table = m_table();
    // Vertical headers, other roles and sections past the headings fall back to Qt's default.
    if (!table || orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || static_cast<std::size_t>(section) >= table->headings().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return toQString(table->headings()[static_cast<std::size_t>(section)]);
}

void TableRowsModel::reload()
{
    // An empty reset still makes the view drop its cached counts and ask the model again.
    beginResetModel();
    endResetModel();
}

TableBinding::TableBinding(Table& rows, FormWindow& window)
    : ControlBinding(rows, window, new RowsView(&window))
    , m_view(static_cast<QTableView*>(widget()))
    , m_model(new TableRowsModel([this]() -> const Table* { return table(); }, this))
{
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    // Rows of one height: the view never measures a million of them.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font's height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->hide();
    // Columns fit the first hundred rows and those in sight: fitting a
    // thousand of a million-row list kept the window waiting on its arrival.
    m_view->horizontalHeader()->setResizeContentsPrecision(100);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setAccessibleName(toQString(rows.name()));
    watch(m_view);

    // The cast holds because the constructor above created a RowsView.
    static_cast<RowsView*>(m_view)->onEnter = [this] {
        handle([this] {
            // The row is activated only when takeFocus() returns true.
            if (takeFocus())
                table()->activate();
        });
    };
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        handle([this, row = static_cast<std::size_t>(index.row())] {
            if (!takeFocus())
                return;
            // The double-clicked row is made current first, so activate() acts on that row.
            table()->setCurrent(row);
            table()->activate();
        });
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            // Changes made by refreshContents are not sent back, and an invalid index from a
            // cleared selection is ignored.
            if (m_mirroring || !current.isValid())
                return;
            handle([this, row = static_cast<std::size_t>(current.row())] {
                // The current row is set only while the binding still has a table.
                if (table())
                    table()->setCurrent(row);
            });
        });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        handle([this, column = static_cast<std::size_t>(section)] {
            if (takeFocus())
                table()->clickHeading(column);
        });
    });
}

void TableBinding::refreshContents()
{
    Table* t = table();
    if (!t)
        return;
    m_mirroring = true;
    // Only a change in rowsSet resets the model and refits the columns. Moving the current row or
    // re-sorting the same rows does neither.
    if (t->rowsSet() != m_rowsShown) {
        m_rowsShown = t->rowsSet();
        m_model->reload();
        m_view->resizeColumnsToContents();
        // A long job title or name does not push the columns after it out of
        // sight: no column starts wider than a quarter of the table (its text
        // ends in "..." and shows whole as a tip; a drag widens it).
        QHeaderView* columns = m_view->horizontalHeader();
        // With an 800-pixel viewport no column starts wider than 200 pixels, and never narrower
        // than the header's minimum section size.
        const int widest = std::max(m_view->viewport()->width() / 4, columns->minimumSectionSize());
        // The last column is left alone because it stretches to fill the rest.
        for (int c = 0; c + 1 < columns->count(); ++c)
            if (columns->sectionSize(c) > widest)
                columns->resizeSection(c, widest);
    }
    if (t->current()) {
        // Column 0 is enough because the view selects whole rows.
        const QModelIndex index = m_model->index(static_cast<int>(*t->current()), 0);
        // The view moves only when its row differs, so a refresh does not keep scrolling back to
        // the current row.
        if (m_view->currentIndex().row() != index.row()) {
            m_view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->scrollTo(index);
        }
    } else {
        // With no current row in the table, the selection is cleared.
        m_view->selectionModel()->clearSelection();
    }
    QHeaderView* header = m_view->horizontalHeader();
    // The sort indicator shows only while the table has a sort column.
    header->setSortIndicatorShown(t->sortColumn().has_value());
    if (t->sortColumn())
        header->setSortIndicator(static_cast<int>(*t->sortColumn()),
            t->sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_mirroring = false;
}

} // namespace tav
