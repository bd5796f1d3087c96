#include "taskfile.h"
#include "editortexts.h"

#include <fixedcolumn.h>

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

// A list row under its line code, its five cells padded to the widths 8, 6, 6, 6, 50.
std::string RowLine(const char* code, const std::vector<std::string>& cells)
{
    const int widths[] = {8, 6, 6, 6, 50};
    std::string line = code;
    for (int col = 0; col < 5; ++col)
        line += PadRight(Cell(cells, col), widths[col]);
    return line + LineEnd;
}

// A list column as the task file carries it: a number the optimizer reads from
// `chars` columns, or a text of any length (`chars` 0).
struct ListField {
    int column;
    const char* name;
    int chars;
};

const std::vector<ListField> StockFields = {
    {0, "length", 7}, {1, "left butt-end", 5}, {2, "right butt-end", 5}, {3, "quantity", 5}, {4, "user info", 0}};
const std::vector<ListField> OrderFields = {
    {0, "length", 7}, {1, "quantity", 5}, {2, "rack", 0}, {3, "cell", 0}, {4, "user info", 0}};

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
// most MaxTaskItems of each.
void CheckItemCount(const char* list, const char* items, const ListCells& rows, int quantityColumn)
{
    std::int64_t count = 0;
    for (const auto& row : rows) {
        const std::optional<std::int32_t> quantity = TryTextToInt(Trim(Cell(row, quantityColumn)));
        if (quantity && *quantity > 0)
            count += *quantity;
    }
    if (count > MaxTaskItems)
        throw TaskValueError(TooManyItemsRefusal(list, count, items, MaxTaskItems));
}

void CheckClass(int optimizationClass)
{
    if (optimizationClass < 1 || optimizationClass > 3)
        throw TaskValueError(ClassRefusal(optimizationClass, 1, 3));
}

void CheckCutWidth(const std::string& cutWidth)
{
    CheckNoLineBreak("Cutting mode, cut width", cutWidth);
    const std::optional<std::int32_t> value = TryTextToInt(Trim(cutWidth));
    if (CharCount(cutWidth) > 3 || !value || *value < 0 || *value > 998)
        throw TaskValueError(CutWidthRefusal(cutWidth, 998, 3));
}
} // namespace

std::string RunFolderName(int year, int month, int day, int hour, int minute, int second)
{
    return "rk_" + std::to_string(year) + "_" + TwoDigits(month) + "_" + TwoDigits(day) + "_" + TwoDigits(hour) + "_" +
           TwoDigits(minute) + "_" + TwoDigits(second);
}

std::string TaskFileText(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                         const ListCells& orders)
{
    std::string text = "90 " + std::to_string(optimizationClass) + LineEnd;
    text += "91 " + cutWidth + LineEnd;
    for (const auto& row : stock)
        text += RowLine("01 ", row);
    for (const auto& row : orders)
        text += RowLine("11 ", row);
    return text;
}

void CheckTaskValues(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                     const ListCells& orders)
{
    CheckClass(optimizationClass);
    CheckCutWidth(cutWidth);
    CheckRows("Stock list", stock, StockFields);
    CheckRows("Order list", orders, OrderFields);
    CheckItemCount("Stock list", "stock bars", stock, 3);
    CheckItemCount("Order list", "pieces", orders, 1);
}
