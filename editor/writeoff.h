#pragma once

// After an optimization run: writing the used bars off the stock list and putting the
// usable remnants back at its top. Numbers are read with the one text-to-integer rule.

#include "resultreport.h"
#include "stringgrid.h"

#include <QString>
#include <functional>

// Entry 53, then "length: bars <entry 54>" for every kind; every line ends with CR.
QString WriteOffQuestion(const std::vector<UsedBarKind>& kinds);
// Entry 55, then "length;" for every remnant; every line ends with CR.
QString RemnantQuestion(const std::vector<std::int32_t>& remnants);

// Takes each kind's bars from the first stock rows of the same length and butt-ends,
// top to bottom, as many as those rows hold. The kinds keep the bars that found no row.
void WriteOffBars(StringGrid& stock, std::vector<UsedBarKind>& kinds);
// The first data row whose quantity is 0; 0 when there is none.
int FirstEmptyRow(const StringGrid& stock);
// Removes every row whose quantity is 0 in one pass: the other rows move up over them,
// keeping their order, and the list is cut after them, all at once, as removing rows one
// by one costs a pass over the list for each. The last of those rows leaves through
// deleteRow, the list's own deletion of the selected row, with SilentDelete set, so that
// the list refreshes once. The selection ends where deleting the rows one by one from the
// top, each selected in turn, leaves it.
void RemoveEmptyRows(StringGrid& stock, const std::function<void()>& deleteRow);
// Moves the rows down and puts one row per remnant at the top, the first remnant first:
// its length, butt-ends "0", quantity "1" and user info entry 56.
void InsertRemnantRows(StringGrid& stock, const std::vector<std::int32_t>& remnants);

// Asks whether to write the used bars off and whether to add the usable remnants, for
// the lists the last report filled, and calls updateInfo after each question asked.
// Used-up rows leave the list through deleteRow (see RemoveEmptyRows).
void OfferStockChanges(StringGrid& stock, const std::function<void()>& deleteRow,
                       const std::function<void()>& updateInfo);
