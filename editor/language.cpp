/*
 * Holds the language lines; Lang(n) answers line n, empty beyond them.
 */
#include "language.h"

namespace
{
QStringList languageList;
}

void SetLanguageList(const QStringList& lines)
{
    languageList = lines;
}

QString Lang(int entry)
{
    return languageList.value(entry);
}
