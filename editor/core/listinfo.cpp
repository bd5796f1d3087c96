/*
 * Sums the stock and order lists into row counts, bar or piece counts and 128-bit total lengths.
 * It also formats those totals as text and picks the readiness language entry from them. Every
 * cell goes through Cell, which reads a missing column as an empty text.
 */
#include "listinfo.h"
#include "fixedcolumn.h"
#include "listcolumns.h"

namespace
{
// A row with fewer cells than `col` reads an empty text instead of indexing past its end.
std::int64_t Cell(const std::vector<std::string>& row, int col)
{
    return TextToInt(col < int(row.size()) ? row[col] : std::string());
}
} // namespace

ListTotals StockTotals(const ListCells& stock)
{
    ListTotals totals;
    totals.rows = std::int64_t(stock.size());
    for (const auto& row : stock) {
        const std::int64_t quantity = Cell(row, StockColumn::Quantity);
        const std::int64_t usable =
            Cell(row, StockColumn::Length) - Cell(row, StockColumn::LeftButtEnd) - Cell(row, StockColumn::RightButtEnd);
        totals.count += quantity;
        // The quantity is widened before the multiplication so the product is 128-bit; e.g. length
        // 6000, ends 10 and 15, quantity 4 add 4 × 5975 = 23900.
        totals.length += TotalLength(quantity) * usable;
    }
    return totals;
}

ListTotals OrderTotals(const ListCells& orders)
{
    ListTotals totals;
    totals.rows = std::int64_t(orders.size());
    for (const auto& row : orders) {
        const std::int64_t quantity = Cell(row, OrderColumn::Quantity);
        totals.count += quantity;
        totals.length += TotalLength(Cell(row, OrderColumn::Length)) * quantity;
    }
    return totals;
}

// There is no std::to_string for __int128, so the digits are built one at a time. For a negative
// value, % gives a negative remainder that is negated digit by digit, so the whole value is never
// negated: -42 gives '2', then '4', then "-42". The do-while loop makes zero "0".
std::string ToDecimal(TotalLength value)
{
    const bool negative = value < 0;
    std::string digits;
    do {
        const int digit = int(value % 10);
        digits.insert(digits.begin(), char('0' + (negative ? -digit : digit)));
        value /= 10;
    } while (value != 0);
    return negative ? "-" + digits : digits;
}

std::string TotalsText(const ListTotals& totals, const std::string& rowsWord, const std::string& countWord,
                       const std::string& lengthWord)
{
    return rowsWord + " " + std::to_string(totals.rows) + "; " + countWord + " " + std::to_string(totals.count) + "; " +
           lengthWord + " " + ToDecimal(totals.length) + ";";
}

int ReadinessEntry(const ListTotals& stock, const ListTotals& orders, const std::string& cutWidth,
                   const std::string& minLength)
{
    // The checks run in order and the first that holds wins: stock 0 and orders 100 give 80, not
    // 79.
    if (stock.length < orders.length)
        return 80;
    if (stock.length <= 0)
        return 79;
    if (orders.length <= 0)
        return 78;
    if (Trim(cutWidth).empty())
        return 77;
    if (Trim(minLength).empty())
        return 76;
    return ReadyEntry;
}
