#pragma once

#include "qt/ControlBinding.h"

#include <QAbstractTableModel>

#include <functional>

class QTableView;

namespace tav {

// A table's rows as Qt asks for them: each cell read from the table when it
// comes into sight, so a million rows cost only what is on the screen.
class TableRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // table: the table while it is bound, null once it was let go.
    TableRowsModel(std::function<const Table*()> table, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The rows were set anew.
    void reload();

private:
    std::function<const Table*()> m_table;
};

// A table: a list view with sortable headings. Arrows move the current row,
// Enter and a double click activate it, a click on a heading sorts.
class TableBinding : public ControlBinding {
    Q_OBJECT

public:
    TableBinding(Table& table, FormWindow& window);

protected:
    void refreshContents() override;

private:
    Table* table() const { return static_cast<Table*>(control()); }

    QTableView* m_view;
    TableRowsModel* m_model;
    unsigned m_rowsShown = 0;
    bool m_mirroring = false;
};

} // namespace tav
