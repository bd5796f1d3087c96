#include "taskfile.h"
#include "editortexts.h"
#include "listcolumns.h"

#include <taskformat.h>

#include <algorithm>
#include <array>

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

using ListFields = std::array<ListField, 5>;

const ListFields StockColumns = {{{StockColumn::Length, "length", StockLength.width},
                                  {StockColumn::LeftButtEnd, "left butt-end", StockLeftEnd.width},
                                  {StockColumn::RightButtEnd, "right butt-end", StockRightEnd.width},
                                  {StockColumn::Quantity, "quantity", StockQuantity.width},
                                  {StockColumn::Info, "user info", 0}}};
const ListFields OrderColumns = {{{OrderColumn::Length, "length", OrderLength.width},
                                  {OrderColumn::Quantity, "quantity", OrderQuantity.width},
                                  {OrderColumn::Rack, "rack", OrderRack.width},
                                  {OrderColumn::Cell, "cell", OrderCell.width},
                                  {OrderColumn::Info, "user info", 0}}};

// A CR or an LF would end the line in the task file and start another one there.
void CheckNoLineBreak(const std::string& where, const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        throw TaskValueError(LineBreakRefusal(where));
}

// The number in a row's field as the optimizer reads it; a field that is no number
// would make the optimizer reject the task.
std::int32_t ReadNumber(const std::string& place, const std::vector<std::string>& row, const ListField& field)
{
    const std::optional<std::int32_t> value = TaskNumber(row, field.column);
    if (!value)
        throw TaskValueError(NotANumberRefusal(place + ", " + field.name, Cell(row, field.column)));
    return *value;
}

// A length the optimizer reads from a row: it must be above 0.
std::int32_t ReadLength(const std::string& place, const std::vector<std::string>& row, const ListField& field)
{
    const std::int32_t length = ReadNumber(place, row, field);
    if (!LengthAccepted(length))
        throw TaskValueError(NotAboveZeroRefusal(place + ", " + field.name, Cell(row, field.column)));
    return length;
}

// The optimizer reads a row's quantity first and the rest of it only for a quantity above
// 0: each bar needs a length and a usable length above 0.
void CheckStockValues(const std::string& place, const std::vector<std::string>& row)
{
    const auto& [length, leftEnd, rightEnd, quantity, info] = StockColumns;
    if (ReadNumber(place, row, quantity) <= 0)
        return;
    const std::int32_t fullLength = ReadLength(place, row, length);
    const std::int32_t left = ReadNumber(place, row, leftEnd);
    const std::int32_t right = ReadNumber(place, row, rightEnd);
    if (!LengthAccepted(UsableLength(fullLength, left, right)))
        throw TaskValueError(NoUsableLengthRefusal(place + ", butt-ends", Cell(row, length.column),
                                                   Cell(row, leftEnd.column), Cell(row, rightEnd.column)));
}

// Each piece needs a length above 0.
void CheckOrderValues(const std::string& place, const std::vector<std::string>& row)
{
    const auto& [length, quantity, rack, cell, info] = OrderColumns;
    if (ReadNumber(place, row, quantity) > 0)
        ReadLength(place, row, length);
}

// Every field first fits the task file, then the row's values pass the optimizer's
// checks (`checkValues`).
void CheckRows(const char* list, const ListCells& rows, const ListFields& fields,
               void (*checkValues)(const std::string&, const std::vector<std::string>&))
{
    for (size_t row = 0; row < rows.size(); ++row) {
        const std::string place = std::string(list) + ", row " + std::to_string(row + 1);
        for (const ListField& field : fields) {
            const std::string cell = Cell(rows[row], field.column);
            const std::string where = place + ", " + field.name;
            CheckNoLineBreak(where, cell);
            if (field.chars > 0 && CharCount(cell) > field.chars)
                throw TaskValueError(TooLongRefusal(where, cell, field.chars));
        }
        checkValues(place, rows[row]);
    }
}

// The optimizer expands every quantity above 0 into single bars or pieces; it holds at
// most MaxItems of each and needs at least MinItems.
void CheckItemCount(const char* list, const char* items, const ListCells& rows, int quantityColumn)
{
    std::int64_t count = 0;
    for (const auto& row : rows)
        count += ExpandedQuantity(row, quantityColumn);
    if (count > MaxItems)
        throw TaskValueError(TooManyItemsRefusal(list, count, items, MaxItems));
    if (count < MinItems)
        throw TaskValueError(NoItemsRefusal(list, items));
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
    CheckRows("Stock list", stock, StockColumns, CheckStockValues);
    CheckRows("Order list", orders, OrderColumns, CheckOrderValues);
    CheckItemCount("Stock list", "stock bars", stock, StockColumn::Quantity);
    CheckItemCount("Order list", "pieces", orders, OrderColumn::Quantity);
}
