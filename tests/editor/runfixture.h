#pragma once

// Helpers of the optimization-run tests: the lists as "cell|cell|..." rows, a language
// list whose entry N reads "entry N", and a step that answers a message or question.

#include "language.h"
#include "modalscript.h"
#include "stringgrid.h"

#include <QPlainTextEdit>
#include <QPushButton>

inline void FillGrid(StringGrid& grid, const QStringList& rows)
{
    grid.SetRowCount(rows.size() + 1);
    for (int row = 1; row <= rows.size(); ++row) {
        const QStringList cells = rows[row - 1].split('|');
        for (int col = 0; col < cells.size(); ++col)
            grid.SetCells(col, row, cells[col]);
    }
}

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

inline void SetNumberedLanguageList()
{
    QStringList lines;
    for (int entry = 0; entry < 167; ++entry)
        lines << QString("entry %1").arg(entry);
    SetLanguageList(lines);
}

// Notes the text a message or question shows and clicks OK (true) or Cancel (false).
inline ModalScript::Step Answer(QStringList& log, bool ok)
{
    return [&log, ok](QDialog* dialog) {
        log << dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        dialog->findChild<QPushButton*>(ok ? "bOK" : "bCancel")->click();
    };
}
