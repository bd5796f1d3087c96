/*
 * Sums the stock and order lists into 64-bit totals, formats them as text and picks the readiness
 * message. Each cell is read through TextToInt. Every addition and multiplication goes through
 * checked helpers that throw std::overflow_error instead of wrapping.
 */
#include "listinfo.h"
#include "fixedcolumn.h"

#include <stdexcept>

namespace
{
void RaiseOverflow()
{
    throw std::overflow_error("Arithmetic overflow");
}

std::int64_t Add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // The GCC/Clang builtin stores the wrapped result and returns true when the true sum does not
    // fit.
    if (__builtin_add_overflow(a, b, &sum))
        RaiseOverflow();
    return sum;
}

std::int64_t Multiply(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        RaiseOverflow();
    return product;
}

std::int64_t Cell(const std::vector<std::string>& row, int col)
{
    // A column past the end of a short row is read as empty text.
    return TextToInt(col < int(row.size()) ? row[col] : std::string());
}
} // namespace

ListTotals StockTotals(const ListCells& stock)
{
    ListTotals totals;
    totals.rows = std::int64_t(stock.size());
    for (const auto& row : stock) {
        const std::int64_t quantity = Cell(row, 3);
        // Usable length is the length minus both butt-ends. Example: length 6000, butt-ends 10 and
        // 20, quantity 3 adds 3 to count and 3 × 5970 = 17910 to length.
        const std::int64_t usable = Cell(row, 0) - Cell(row, 1) - Cell(row, 2);
        totals.count = Add(totals.count, quantity);
        totals.length = Add(totals.length, Multiply(quantity, usable));
    }
    return totals;
}

ListTotals OrderTotals(const ListCells& orders)
{
    ListTotals totals;
    totals.rows = std::int64_t(orders.size());
    for (const auto& row : orders) {
        const std::int64_t quantity = Cell(row, 1);
        totals.count = Add(totals.count, quantity);
        totals.length = Add(totals.length, Multiply(Cell(row, 0), quantity));
    }
    return totals;
}

std::string TotalsText(const ListTotals& totals, const std::string& rowsWord, const std::string& countWord,
                       const std::string& lengthWord)
{
    return rowsWord + " " + std::to_string(totals.rows) + "; " + countWord + " " + std::to_string(totals.count) + "; " +
           lengthWord + " " + std::to_string(totals.length) + ";";
}

int ReadinessEntry(const ListTotals& stock, const ListTotals& orders, const std::string& cutWidth,
                   const std::string& minLength)
{
    // The comparison comes first, so no stock with some orders answers 80, not 79.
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
