/*
 * Turns a StringGrid's data rows into texts of cells joined by '|', leaving out the header row 0.
 * FillGrid goes the other way and sizes the grid to one data row per text plus the header row.
 */
#pragma once

#include "stringgrid.h"

#include <QStringList>

// A list's data rows as texts "cell|cell|...", and the other way round.

inline QStringList GridRows(const StringGrid& grid)
{
    QStringList rows;
    for (int row = 1; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.ColCount(); ++col)
            cells << grid.Cells(col, row);
        rows << cells.join('|');
    }
    return rows;
}

inline void FillGrid(StringGrid& grid, const QStringList& rows)
{
    grid.SetRowCount(rows.size() + 1);
    for (int row = 1; row <= rows.size(); ++row) {
        const QStringList cells = rows[row - 1].split('|');
        for (int col = 0; col < cells.size(); ++col)
            grid.SetCells(col, row, cells[col]);
    }
}
