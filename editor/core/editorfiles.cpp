/*
 * Editor-wide settings, the folder lookup, and line-based file reading and writing. Reads go
 * through ReadBytes, which opens the file itself and uses ReadSettled so that an in-place write
 * cut short shows up finished or undone. Writes build CR LF text and hand it to ReplaceFile.
 * Settings travel as a fixed five-line list, which SettingsLines produces and ApplySettingsLines
 * consumes in the same order.
 */
#include "editorfiles.h"
#include "durablefile.h"
#include "editortexts.h"

#include <fixedcolumn.h>
#include <textbytes.h>
#include <textlines.h>

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString OptimizerFolder;
int OptimizationClass = 0;
int HtmlColumns = 0;
bool AutoOpenHtml = false;
QString BrowserPath;
QString StartupImportFile;
bool SilentDelete = false;

namespace
{
QString editorFolderOverride;
}

FileError::FileError(const QString& text) : std::runtime_error(text.toStdString()) {}

QString EditorFolder()
{
    // A folder set through SetEditorFolder wins; otherwise the executable's folder is used, given
    // the same trailing slash that SetEditorFolder ensures.
    if (!editorFolderOverride.isEmpty())
        return editorFolderOverride;
    return QCoreApplication::applicationDirPath() + '/';
}

void SetEditorFolder(const QString& folder)
{
    editorFolderOverride = folder.endsWith('/') ? folder : folder + '/';
}

QString OptimizerExecutable(const QString& folder)
{
    return folder + "/dravik";
}

QString TrimText(const QString& text)
{
    return QString::fromStdString(Trim(text.toStdString()));
}

namespace
{
// The error of `action` ("read", "write") on `path` for the system's error number `error`.
FileError ActionError(const char* action, const QString& path, int error)
{
    return FileError(FileActionError(action, path, QString::fromLocal8Bit(std::strerror(error))));
}

// The bytes of the file at `path`, as a write in place that a crash cut short leaves them
// once finished or undone.
QByteArray ReadBytes(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ActionError("read", path, errno);
    // The descriptor is closed on both the success path and the FileFault path, and the fault's
    // error number becomes the message, as it does for a failed open.
    try {
        const std::string bytes = ReadSettled(fd, false);
        ::close(fd);
        return QByteArray::fromStdString(bytes);
    } catch (const FileFault& fault) {
        ::close(fd);
        throw ActionError("read", path, fault.error);
    }
}
} // namespace

QStringList SplitLines(const QByteArray& data)
{
    QStringList lines;
    for (const std::string& line : SplitAtLineEnds(data.toStdString()))
        lines << QString::fromStdString(TextFromBytes(line));
    return lines;
}

QStringList ReadLines(const QString& path)
{
    return SplitLines(ReadBytes(path));
}

std::vector<std::string> ReadByteLines(const QString& path)
{
    return SplitAtLineEnds(ReadBytes(path).toStdString());
}

void WriteLines(const QString& path, const QStringList& lines)
{
    std::string data;
    // Every line, the last included, ends in CR LF; an empty list hands an empty string to
    // ReplaceFile.
    for (const QString& line : lines)
        data += line.toStdString() + "\r\n";
    try {
        ::close(ReplaceFile(QFile::encodeName(path).toStdString(), -1, data));
    } catch (const FileFault& fault) {
        throw ActionError("write", path, fault.error);
    }
}

QStringList SettingsLines()
{
    return {TrimText(OptimizerFolder), QString::number(OptimizationClass), QString::number(HtmlColumns),
            AutoOpenHtml ? "1" : "0", TrimText(BrowserPath)};
}

static bool ApplyInteger(const QString& line, int& setting)
{
    const auto value = TryTextToInt(line.toStdString());
    if (value)
        setting = *value;
    return value.has_value();
}

QList<int> ApplySettingsLines(const QStringList& lines)
{
    QList<int> failed;
    // A failed integer keeps its old value and is reported by its 1-based line number, 2 or 3.
    // Lines past the end read as empty through value(), and the text and flag settings are always
    // overwritten.
    OptimizerFolder = TrimText(lines.value(0));
    if (!ApplyInteger(lines.value(1), OptimizationClass))
        failed << 2;
    if (!ApplyInteger(lines.value(2), HtmlColumns))
        failed << 3;
    // Only exactly "1" turns it on.
    AutoOpenHtml = lines.value(3) == "1";
    BrowserPath = TrimText(lines.value(4));
    return failed;
}

QStringList LastSelectionFields(const QStringList& lines)
{
    QStringList fields;
    for (int line = 0; line < 4; ++line)
        fields << TrimText(lines.value(line));
    return fields;
}

QString CommandLineFileName(const QStringList& parameters)
{
    // The parameters are joined with spaces and then trimmed, so a path split across arguments
    // comes back whole: {"my", "file.txt"} gives "my file.txt".
    QString joined;
    for (const QString& parameter : parameters)
        joined += parameter + ' ';
    return TrimText(joined);
}
