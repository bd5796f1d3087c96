#pragma once

#include "language.h"

#include <QStringList>

// A language list whose entry N reads "entry N", so tests see which entry a text is.
inline QStringList NumberedLanguageLines()
{
    QStringList lines;
    for (int entry = 0; entry < 167; ++entry)
        lines << QString("entry %1").arg(entry);
    return lines;
}

inline void SetNumberedLanguageList()
{
    SetLanguageList(NumberedLanguageLines());
}
