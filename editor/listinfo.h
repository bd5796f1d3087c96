#pragma once

// Totals of the stock and order lists and the readiness of an optimization run.
// Cells are read with the one text-to-integer rule (ConvertError on a cell that is
// no whole number); totals are 64-bit and raise std::overflow_error beyond that.

#include <cstdint>
#include <string>
#include <vector>

// The data rows of one list, each row its cells from column 0 on.
using ListCells = std::vector<std::vector<std::string>>;

struct ListTotals {
    std::int64_t rows = 0;
    std::int64_t count = 0;  // bars or pieces
    std::int64_t length = 0; // usable stock length or total order length
};

// Stock columns: 0 length, 1 left butt-end, 2 right butt-end, 3 quantity.
ListTotals StockTotals(const ListCells& stock);
// Order columns: 0 length, 1 quantity.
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
