#include "taskfile.h"
#include "editortexts.h"
#include "listcolumns.h"

#include <taskformat.h>

#include <algorithm>

using namespace TaskFormat;

namespace
{
const char* const LineEnd = "\r\n";

std::string TwoDigits(int value)
{
    const std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string Cell(const std::vector<std::string>& row, int column)
{
    return column < int(row.size()) ? row[column] : std::string();
}

// A class or cut-width line: its code, then its value unpadded from the field's start.
std::string ValueLine(const char* code, FixedField field, const std::string& value)
{
    return PadRight(code, field.start - 1) + value + LineEnd;
}

// A list column as the task file carries it: a value the optimizer reads from `chars`
// columns, or a text of any length (`chars` 0). A list row's cells are its line's
// fields in order.
struct ListField {
    int column;
    const char* name;
    int chars;
};

const std::vector<ListField> StockColumns = {{StockColumn::Length, "length", StockLength.width},
                                             {StockColumn::LeftButtEnd, "left butt-end", StockLeftEnd.width},
                                             {StockColumn::RightButtEnd, "right butt-end", StockRightEnd.width},
                                             {StockColumn::Quantity, "quantity", StockQuantity.width},
                                             {StockColumn::Info, "user info", 0}};
const std::vector<ListField> OrderColumns = {{OrderColumn::Length, "length", OrderLength.width},
                                             {OrderColumn::Quantity, "quantity", OrderQuantity.width},
                                             {OrderColumn::Rack, "rack", OrderRack.width},
                                             {OrderColumn::Cell, "cell", OrderCell.width},
                                             {OrderColumn::Info, "user info", 0}};

// A CR or an LF would end the line in the task file and start another one there.
void CheckNoLineBreak(const std::string& where, const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        throw TaskValueError(LineBreakRefusal(where));
}

void CheckRows(const char* list, const ListCells& rows, const std::vector<ListField>& fields)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        for (const ListField& field : fields) {
            const std::string cell = Cell(rows[row], field.column);
            const std::string where = std::string(list) + ", row " + std::to_string(row + 1) + ", " + field.name;
            CheckNoLineBreak(where, cell);
            if (field.chars > 0 && CharCount(cell) > field.chars)
                throw TaskValueError(TooLongRefusal(where, cell, field.chars));
        }
    }
}

// The optimizer expands every quantity above 0 into single bars or pieces and holds at
// most MaxItems of each.
void CheckItemCount(const char* list, const char* items, const ListCells& rows, int quantityColumn)
{
    std::int64_t count = 0;
    for (const auto& row : rows)
        count += ExpandedQuantity(row, quantityColumn);
    if (count > MaxItems)
        throw TaskValueError(TooManyItemsRefusal(list, count, items, MaxItems));
}

void CheckClass(int optimizationClass)
{
    if (optimizationClass < FirstClass || optimizationClass > LastClass)
        throw TaskValueError(ClassRefusal(optimizationClass, FirstClass, LastClass));
}

void CheckCutWidth(const std::string& cutWidth)
{
    CheckNoLineBreak("Cutting mode, cut width", cutWidth);
    const std::optional<std::int32_t> value = TryTextToInt(Trim(cutWidth));
    // NotGiven itself would tell the optimizer that no cut width is given.
    if (CharCount(cutWidth) > CutWidth.width || !value || *value < 0 || *value >= NotGiven)
        throw TaskValueError(CutWidthRefusal(cutWidth, NotGiven - 1, CutWidth.width));
}
} // namespace

std::optional<std::int32_t> TaskNumber(const std::vector<std::string>& row, int column)
{
    return TryTextToInt(Trim(Cell(row, column)));
}

std::int32_t ExpandedQuantity(const std::vector<std::string>& row, int column)
{
    return std::max(TaskNumber(row, column).value_or(0), 0);
}

std::string RunFolderName(int year, int month, int day, int hour, int minute, int second)
{
    return "rk_" + std::to_string(year) + "_" + TwoDigits(month) + "_" + TwoDigits(day) + "_" + TwoDigits(hour) + "_" +
           TwoDigits(minute) + "_" + TwoDigits(second);
}

std::string TaskFileText(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                         const ListCells& orders)
{
    std::string text = ValueLine(ClassCode, Class, std::to_string(optimizationClass));
    text += ValueLine(CutWidthCode, CutWidth, cutWidth);
    for (const auto& row : stock)
        text += FixedLine(StockCode, row, StockFields) + LineEnd;
    for (const auto& row : orders)
        text += FixedLine(OrderCode, row, OrderFields) + LineEnd;
    return text;
}

void CheckTaskValues(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                     const ListCells& orders)
{
    CheckClass(optimizationClass);
    CheckCutWidth(cutWidth);
    CheckRows("Stock list", stock, StockColumns);
    CheckRows("Order list", orders, OrderColumns);
    CheckItemCount("Stock list", "stock bars", stock, StockColumn::Quantity);
    CheckItemCount("Order list", "pieces", orders, OrderColumn::Quantity);
}
