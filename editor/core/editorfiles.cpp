#include "editorfiles.h"
#include "durablefile.h"
#include "editortexts.h"

#include <fixedcolumn.h>
#include <textbytes.h>
#include <textlines.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
[[noreturn]] void WriteFailure(const QString& path)
{
    throw FileError(FileActionError("write", path, QString::fromLocal8Bit(std::strerror(errno))));
}

// Closes `fd`, removes `temporary` and raises the error that stopped the write.
[[noreturn]] void AbandonWrite(int fd, const QByteArray& temporary, const QString& path)
{
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    errno = error;
    WriteFailure(path);
}

// Writes `data` completely into a new file beside `path`, synced, and renames it over
// `path`, so `path` holds the old text or the new one whatever fails. False, with nothing
// changed, where the folder takes no new file but `path` exists.
bool ReplaceByNewFile(const QString& path, const std::string& data)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new";
    int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        // Only a file that exists can still be rewritten in place; a new one is refused
        // for the folder's reason.
        if (RefusesNewFile(error) && ::access(target.constData(), F_OK) == 0)
            return false;
        errno = error;
        WriteFailure(path);
    }
    // The new file keeps the old one's access rights.
    struct stat old {
    };
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, 0, data) || ::fsync(fd) != 0 || ::close(std::exchange(fd, -1)) != 0 ||
        ::rename(temporary.constData(), target.constData()) != 0)
        AbandonWrite(fd, temporary, path);
    SyncFolder(std::filesystem::path(target.constData()).parent_path());
    return true;
}

// Rewrites the file at `path` in place, for a folder that takes no new file. The space
// for the new text is taken first, so a full disk stops the write before the old text
// changes.
void WriteInPlace(const QString& path, const std::string& data)
{
    int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        WriteFailure(path);
    const bool reserved = data.empty() || ::fallocate(fd, 0, 0, data.size()) == 0 || errno == EOPNOTSUPP;
    if (!reserved || !WriteAll(fd, 0, data) || ::ftruncate(fd, data.size()) != 0 || ::fsync(fd) != 0 ||
        ::close(std::exchange(fd, -1)) != 0)
        AbandonWrite(fd, QByteArray(), path);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileActionError("read", path, file.errorString()));
    return file.readAll();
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
    for (const QString& line : lines)
        data += line.toStdString() + "\r\n";
    // A file reached through a symbolic link is replaced where the link points.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString file = canonical.isEmpty() ? path : canonical;
    // A writable file in a folder that is not writable is still replaced in place.
    if (!ReplaceByNewFile(file, data))
        WriteInPlace(file, data);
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
    OptimizerFolder = TrimText(lines.value(0));
    if (!ApplyInteger(lines.value(1), OptimizationClass))
        failed << 2;
    if (!ApplyInteger(lines.value(2), HtmlColumns))
        failed << 3;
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
    return TrimText(joined);
}
