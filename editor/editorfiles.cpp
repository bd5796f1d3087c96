/*
 * Holds the editor's settings as globals, along with the file helpers around them: the editor
 * folder, which SetEditorFolder can override, and reading and writing files by lines. Reading
 * splits at CR LF, LF or CR and drops one final line end. Writing stores UTF-8 with CR LF after
 * each line through QSaveFile. SettingsLines writes the five settings lines in a fixed order, and
 * ApplySettingsLines reads them back in that order. A file that cannot be read or written raises
 * FileError naming its path.
 */
#include "editorfiles.h"

#include <fixedcolumn.h>
#include <textbytes.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

QString OptimizerFolder;
int OptimizationClass = 0;
int HtmlColumns = 0;
bool AutoOpenHtml = false;
QString BrowserPath;
QString StartupImportFile;
bool SilentDelete = false;

namespace
{
// Empty until SetEditorFolder runs; while empty, EditorFolder answers the executable's folder.
QString editorFolderOverride;
}

FileError::FileError(const QString& text) : std::runtime_error(text.toStdString()) {}

QString EditorFolder()
{
    if (!editorFolderOverride.isEmpty())
        return editorFolderOverride;
    return QCoreApplication::applicationDirPath() + '/';
}

void SetEditorFolder(const QString& folder)
{
    // Ends with a slash so that names can be appended directly, as EditorFolder() + "stock.dbf"
    // does.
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
// `text` cut into lines at CR LF, LF or CR; for QString or QByteArray.
template <typename Text> QList<Text> SplitAtLineEnds(Text text)
{
    // Empty text gives no lines rather than one empty line.
    if (text.isEmpty())
        return {};
    // CR LF must become LF before lone CRs do, or "a\r\nb" would split into "a", "" and "b".
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    // A final line end closes the last line instead of opening an empty one: "a\nb\n" gives two
    // lines.
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QString("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}
} // namespace

QStringList SplitLines(const QByteArray& data)
{
    QStringList lines;
    for (const QByteArray& line : SplitAtLineEnds(data))
        lines << QString::fromStdString(TextFromBytes(line.toStdString()));
    return lines;
}

QStringList ReadLines(const QString& path)
{
    return SplitLines(ReadBytes(path));
}

QByteArrayList ReadByteLines(const QString& path)
{
    return SplitAtLineEnds(ReadBytes(path));
}

void WriteLines(const QString& path, const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n";
    QSaveFile file(path);
    // A writable file in a folder that is not writable is still replaced in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw FileError(QString("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

QStringList SettingsLines()
{
    return {TrimText(OptimizerFolder), QString::number(OptimizationClass), QString::number(HtmlColumns),
            AutoOpenHtml ? "1" : "0", TrimText(BrowserPath)};
}

// When the line is no integer, `setting` keeps its old value.
static bool ApplyInteger(const QString& line, int& setting)
{
    const auto value = TryTextToInt(line.toStdString());
    if (value)
        setting = *value;
    return value.has_value();
}

// Missing lines read as empty; the answer lists the 1-based numbers of integer lines that could
// not be read, such as 3 for a bad HTML column count.
QList<int> ApplySettingsLines(const QStringList& lines)
{
    QList<int> failed;
    OptimizerFolder = TrimText(lines.value(0));
    if (!ApplyInteger(lines.value(1), OptimizationClass))
        failed << 2;
    if (!ApplyInteger(lines.value(2), HtmlColumns))
        failed << 3;
    // Only the exact text "1" turns it on; " 1" or "true" turns it off.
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
    QString joined;
    for (const QString& parameter : parameters)
        joined += parameter + ' ';
    // Trimming drops the space added after the last parameter.
    return TrimText(joined);
}
