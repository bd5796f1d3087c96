#pragma once

// What a run of the optimizer leaves in its folder, read back for the tests.

#include <QDir>
#include <QFile>
#include <QStringList>

inline QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The messages of the log in `folder`, each line without its date and time up to ": ".
inline QStringList LogMessages(const QString& folder)
{
    QStringList messages;
    const QByteArray log = ReadWholeFile(QDir(folder).filePath("dravik.log"));
    for (const QByteArray& line : log.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
        messages << text.mid(text.indexOf(": ") + 2);
    }
    return messages;
}

// Writes `content` to `path`, creating its folder.
inline bool WriteWholeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
