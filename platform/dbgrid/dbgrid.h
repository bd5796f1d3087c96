#pragma once

#include "dbftable.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

// The data source between a table and its grid: one row per record, one column per
// field, in file order. It keeps the table's current record and its own current row
// together: the current row is the table's current record.
class DbTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DbTableModel(DbfTable& table, QObject* parent = nullptr);

    // Reads the records again (after the table was opened or changed) and makes row
    // `current` current, the last row when there are fewer.
    void Reload(int current);
    // -1 when the table has no record.
    int CurrentRow() const { return currentRow; }
    // Moves the table to the record of `row`; a row out of range means the first one.
    void SetCurrentRow(int row);
    // The first row whose text in `column`, without blanks and control characters at
    // either end, equals `value` exactly; -1 when none does.
    int FindRow(int column, const std::string& value) const;
    // The title of a column; the field name until one is set.
    void SetDisplayLabel(int column, const QString& label);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void CurrentRowChanged(int row);

private:
    DbfTable& table;
    // What the grid shows is read at Reload, so painting never touches the table.
    std::vector<std::vector<std::string>> rows;
    QStringList names;
    QList<bool> numeric;
    QStringList labels;
    int currentRow = -1;
};

// The data-aware grid: a title row, an indicator column marking the current record,
// whole-row selection that stays visible, resizable and movable columns. Typing never
// changes a cell or the current record, only the left button moves the current record,
// and the grid offers no record commands of its own.
class DbGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    void SetDataSource(DbTableModel* model);
    // Typing letters does not jump to a matching record.
    void keyboardSearch(const QString& search) override;

signals:
    // A key pressed in the grid, before the grid's own reaction.
    void KeyDown(int key);
    // A mouse button released anywhere over the grid, titles and indicator column included,
    // after the grid's own reaction to the press.
    void MouseUp(Qt::MouseButton button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DbTableModel* source = nullptr;
};
