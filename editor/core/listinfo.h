#pragma once

// Totals of the stock and order lists and the readiness of an optimization run.
// Cells are read with the one text-to-integer rule (ConvertError on a cell that is
// no whole number). Total lengths are 128-bit, so no list the operator can type
// overflows them.

#include <cstdint>
#include <string>
#include <vector>

// The data rows of one list, each row its cells from column 0 on.
using ListCells = std::vector<std::vector<std::string>>;

// Wide enough for any sum of length times quantity over a list.
using TotalLength = __int128;

struct ListTotals {
    std::int64_t rows = 0;
    std::int64_t count = 0; // bars or pieces
    TotalLength length = 0; // usable stock length or total order length
};

// A total in plain decimal, with a minus sign when negative.
std::string ToDecimal(TotalLength value);

// The totals of the stock list and of the order list (columns as listcolumns.h names them).
ListTotals StockTotals(const ListCells& stock);
ListTotals OrderTotals(const ListCells& orders);

// "<rows word> N; <count word> N; <length word> N;"
std::string TotalsText(const ListTotals& totals, const std::string& rowsWord, const std::string& countWord,
                       const std::string& lengthWord);

// The language entry of the readiness text: the first that holds of 80 (stock
// shorter than the orders), 79 (no stock), 78 (no orders), 77 (no cut width),
// 76 (no minimum length), else 75 (ready).
int ReadinessEntry(const ListTotals& stock, const ListTotals& orders, const std::string& cutWidth,
                   const std::string& minLength);

const int ReadyEntry = 75;
