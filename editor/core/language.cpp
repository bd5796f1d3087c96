#include "language.h"
#include "editorfiles.h"
#include "editortexts.h"

#include <QFileInfo>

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

QStringList ReadLanguageFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw FileError(MissingLanguageFileError(path));
    return ReadLines(path);
}
