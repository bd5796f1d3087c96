#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The two order exchange formats: fixed-column lines with the code "11", one order a
// line. Basic is format 1.01.00.0 (length, quantity, user info), Extended is format
// 1.02.01.5 (length, quantity, rack, cell, user info), the task file's order line.
enum class OrderFormat { Basic, Extended };

// The file line of an order list row (length, quantity, rack, cell, user info): every
// cell written as it stands, padded to its field width and never cut.
QString OrderFileLine(const QStringList& cells, OrderFormat format);

// A line that stopped the import: language entry `entry` for the 1-based `lineNumber`.
struct OrderFault {
    int entry;
    int lineNumber;
    bool operator==(const OrderFault&) const = default;
};

// What the lines of an order file give: the rows to append (five cells each) and the
// faults of the line that stopped the reading, in the order they are reported. A line
// with a length or quantity of 0 or less still gives its row; one whose numbers do not
// convert gives none.
struct OrderImport {
    QList<QStringList> rows;
    QList<OrderFault> faults;
};
OrderImport ReadOrderLines(const QStringList& lines, OrderFormat format);
