#pragma once

#include <QString>
#include <QStringList>

// The editor's language list: entry N is line N+1 of tarvel.lng. Loaded once at
// start-up; every window fetches its texts from here each time it uses them.
void SetLanguageList(const QStringList& lines);

// Language entry N, exactly as stored; empty when the file has no such line.
QString Lang(int entry);

// Raises FileError naming the language file `path` when it is missing or cannot be opened
// for reading; reads nothing of it.
void CheckLanguageFile(const QString& path);

// The lines of the language file `path`. Raises FileError naming the file when it is
// missing or cannot be read.
QStringList ReadLanguageFile(const QString& path);
