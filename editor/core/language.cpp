/*
 * Holds the language lines in one file-local list that Lang reads by index. It also checks or
 * reads the language file, testing for existence first so that a missing file gets its own message
 * before any open is tried.
 */
#include "language.h"
#include "editorfiles.h"
#include "editortexts.h"

#include <QFile>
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
    // QList::value gives an empty QString for any index out of range, negative ones included.
    return languageList.value(entry);
}

void CheckLanguageFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw FileError(MissingLanguageFileError(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileActionError("read", path, file.errorString()));
}

QStringList ReadLanguageFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw FileError(MissingLanguageFileError(path));
    return ReadLines(path);
}
