/*
 * Shows an open DbfTable in a read-only Qt grid, one row per record not marked deleted. Reload
 * copies every field's text into memory, so painting never touches the file. SetCurrentRow keeps
 * the table's current record on the grid's current row, which the vertical header marks with a
 * triangle. DbGrid links the model's CurrentRowChanged to the view's selection, in both
 * directions, and reports keys and mouse releases as signals.
 */
#include "dbgrid.h"

#include "fixedcolumn.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

DbTableModel::DbTableModel(DbfTable& table, QObject* parent) : QAbstractTableModel(parent), table(table) {}

void DbTableModel::Reload(int current)
{
    beginResetModel();
    rows.clear();
    if (table.IsOpen()) {
        names.clear();
        numeric.clear();
        for (const FieldDef& field : table.Fields()) {
            names << QString::fromStdString(field.name);
            numeric << (field.type == FieldType::Numeric);
        }
        // Labels already set keep their columns; new columns get an empty label, so the header
        // shows the field name.
        labels.resize(names.size());
        // This walk moves the table's current record; the SetCurrentRow call at the end puts it
        // back on a row.
        for (table.First(); !table.Eof(); table.Next()) {
            std::vector<std::string> row;
            for (const FieldDef& field : table.Fields())
                row.push_back(table.ReadText(field.name));
            rows.push_back(row);
        }
    }
    // Cleared so that SetCurrentRow does not repaint a header row that may no longer exist.
    currentRow = -1;
    endResetModel();
    // For example, current 5 with 3 rows gives row 2; with no rows, -1 stays -1.
    SetCurrentRow(std::min(current, rowCount() - 1));
}

void DbTableModel::SetCurrentRow(int row)
{
    // Any out-of-range row, 7 of 3 rows for instance, falls back to the first row, or to -1 when
    // the grid is empty.
    if (row < 0 || row >= rowCount())
        row = rowCount() > 0 ? 0 : -1;
    // Grid row n is the table's n-th live record only because Reload read them in this same
    // First/Next order; it takes n steps.
    table.First();
    for (int i = 0; i < row; ++i)
        table.Next();
    int old = currentRow;
    currentRow = row;
    // Both the old and the new header rows are repainted, so the marker moves.
    if (old >= 0)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit CurrentRowChanged(row);
}

int DbTableModel::FindRow(int column, const std::string& value) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (Trim(rows[row][column]) == value)
            return row;
    return -1;
}

void DbTableModel::SetDisplayLabel(int column, const QString& label)
{
    labels[column] = label;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DbTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int DbTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(labels.size());
}

QVariant DbTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(rows[index.row()][index.column()]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (numeric[index.column()] ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant DbTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == currentRow ? QString(QChar(0x25B6)) : QString();
    // An out-of-range section gives an empty label and so falls back to the name.
    return labels.value(section).isEmpty() ? names.value(section) : labels[section];
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    // Inactive highlight colours copy the active ones, so the selected row stays visible while
    // another widget has focus.
    QPalette shown = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        shown.setColor(QPalette::Inactive, role, shown.color(QPalette::Active, role));
    setPalette(shown);
    // Releases over the headers reach eventFilter, which reports them as MouseUp too.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // The corner above the indicator column is a button of its own.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
}

void DbGrid::SetDataSource(DbTableModel* model)
{
    source = model;
    setModel(model);
    connect(model, &DbTableModel::CurrentRowChanged, this, [this](int row) {
        // The guards on both connections end the round trip: each setCurrentIndex here raises
        // currentRowChanged, which then finds the model already on that row.
        if (row >= 0 && currentIndex().row() != row)
            setCurrentIndex(source->index(row, 0));
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != source->CurrentRow())
            source->SetCurrentRow(current.row());
    });
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    // Emitted before the view handles the key, so listeners still see the row as it was before an
    // arrow key moves it.
    emit KeyDown(event->key());
    QTableView::keyPressEvent(event);
}

// Left empty, so typing letters never jumps to another row.
void DbGrid::keyboardSearch(const QString&) {}

// The right and middle buttons leave the current record where it is.
void DbGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTableView::mousePressEvent(event);
}

void DbGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Emitted after the view's own handling, so the current row is already updated.
    emit MouseUp(event->button());
}

bool DbGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        emit MouseUp(static_cast<QMouseEvent*>(event)->button());
    return QTableView::eventFilter(watched, event);
}
