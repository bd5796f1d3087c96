#include "stringgrid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace
{
// A cell that keeps its text beside the item's data as well, so that reading it, which the
// totals, the column fit and the write-off do for every row, costs no variant.
class TextCell : public QTableWidgetItem
{
public:
    static constexpr int Type = QTableWidgetItem::UserType + 1;
    explicit TextCell(const QString& text) : QTableWidgetItem(text, Type), text(text) {}
    QTableWidgetItem* clone() const override { return new TextCell(*this); }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            text = value.toString();
        QTableWidgetItem::setData(role, value);
    }

    QString text;
};
} // namespace

StringGrid::StringGrid(int colCount, QWidget* parent) : QTableWidget(0, colCount, parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per cell: a text wider than its column is cut, never wrapped.
    setWordWrap(false);
    verticalHeader()->hide();
    // Fitting a column measures every row, not only the first thousand.
    horizontalHeader()->setResizeContentsPrecision(-1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    for (int col = 0; col < colCount; ++col)
        setHorizontalHeaderItem(col, new QTableWidgetItem());
}

void StringGrid::SetRowCount(int count)
{
    const int newRows = count > 1 ? count - 1 : 0;
    setRowCount(newRows);
    if (newRows > 0 && currentRow() < 0)
        SetRow(1);
}

void StringGrid::InsertRows(int row, int count)
{
    const int selected = Row();
    model()->insertRows(row - 1, count);
    SetRow(std::max(selected, 1));
}

int StringGrid::Row() const
{
    if (rowCount() == 0)
        return 0;
    return currentRow() < 0 ? 1 : currentRow() + 1;
}

void StringGrid::SetRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    setCurrentCell(row - 1, currentColumn() < 0 ? 0 : currentColumn());
    selectRow(row - 1);
}

void StringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range: column " + std::to_string(col) + ", row " +
                                std::to_string(row));
}

QString StringGrid::Cells(int col, int row) const
{
    CheckCell(col, row);
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    if (!cell)
        return QString();
    return cell->type() == TextCell::Type ? static_cast<const TextCell*>(cell)->text : cell->text();
}

void StringGrid::SetCells(int col, int row, const QString& text)
{
    CheckCell(col, row);
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    // A new row's cells have no item until they are first set.
    if (QTableWidgetItem* cell = item(row - 1, col))
        cell->setText(text);
    else
        setItem(row - 1, col, new TextCell(text));
}

int StringGrid::TextWidth(const QString& text, std::array<int, LatinEnd>& advances) const
{
    int width = 0;
    for (const QChar c : text) {
        if (c.unicode() >= LatinEnd)
            return fontMetrics().horizontalAdvance(text);
        int& advance = advances[c.unicode()];
        if (advance < 0)
            advance = fontMetrics().horizontalAdvance(c);
        width += advance;
    }
    return width;
}

// Measures each text once, by the advances of its characters where they are Latin ones
// (a sum that kerning only makes wider than the text is), and asks the cell's delegate for
// the widest text only, as measuring every cell through its delegate takes seconds on a
// long list. The width is the one the view's own fitting gives: widest cell, grid line,
// at least the header.
void StringGrid::AutoSizeColumns()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    std::array<int, LatinEnd> advances;
    advances.fill(-1);
    for (int col = 0; col < columnCount(); ++col) {
        int widest = -1;
        int widestRow = -1;
        for (int row = 0; row < rowCount(); ++row) {
            const int width = TextWidth(Cells(col, row + 1), advances);
            if (width > widest) {
                widest = width;
                widestRow = row;
            }
        }
        int content = 0;
        if (widestRow >= 0) {
            const QModelIndex index = model()->index(widestRow, col);
            const int margins = itemDelegateForIndex(index)->sizeHint(option, index).width() -
                                fontMetrics().horizontalAdvance(Cells(col, widestRow + 1));
            content = widest + margins + (showGrid() ? 1 : 0);
        }
        horizontalHeader()->resizeSection(col, std::max(content, horizontalHeader()->sectionSizeHint(col)));
    }
}
