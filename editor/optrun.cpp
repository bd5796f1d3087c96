/*
 * Prepares, starts and collects one optimizer run. MakeRunPaths derives every path from the
 * optimizer folder, the editor folder and a timestamped run folder name. ClearOptimizerFolder
 * refuses a busy optimizer and removes its old result; WriteRunTask creates the run folder and
 * writes the task; StartOptimizer records the log size and launches. Afterwards MoveResultFile
 * takes the result into the run folder, or NoResultError builds a message from the log lines this
 * run added. Failures are thrown as FileError, except a task file that cannot be opened, which is
 * answered as text.
 */
#include "optrun.h"
#include "editorfiles.h"
#include "editortexts.h"
#include "language.h"
#include "launcher.h"
#include "taskfile.h"
#include "uMessage.h"

#include <commandline.h>
#include <resultformat.h>
#include <runlock.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using ResultFormat::LogFileName;
using ResultFormat::ResultFileName;

namespace
{
// At most this many of the optimizer's last log lines tell why it ended without a result.
constexpr int ReasonLines = 5;

QString FolderOf(const QString& path)
{
    return QString::fromStdString(FolderPart(path.toStdString()));
}

// `path` as one parameter of a parameter string, whatever blanks it holds.
QString Quoted(const QString& path)
{
    return QString::fromStdString(QuotedArgument(path.toStdString()));
}

QString SystemReason()
{
    // Reads errno at once, so it is called right after the failing system call.
    return QString::fromLocal8Bit(std::strerror(errno));
}

void MakeFolder(const QString& folder)
{
    // An existing folder is accepted; mkdir runs only when the path is not yet a folder.
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        throw FileError(CreateFolderError(folder, SystemReason()));
}

// The task file, and the run folder where that holds nothing else: what a run whose
// optimizer never started leaves.
void RemoveRunFolder(const RunPaths& paths)
{
    // QDir::rmdir removes only an empty folder, so a run folder holding anything besides the task
    // file stays.
    QFile::remove(paths.taskFile);
    QDir().rmdir(paths.runFolder);
}

qint64 FileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// The last lines written to the file at `path` after its first `start` bytes; all of it
// where it has become shorter since.
QStringList LastLinesAfter(const QString& path, qint64 start)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file now shorter than `start` was replaced or cut, so it is read from its beginning.
    if (file.size() >= start)
        file.seek(start);
    const QStringList lines = SplitLines(file.readAll());
    // Keeps at most the last five lines; with three lines, mid(0) gives all three.
    return lines.mid(std::max(qsizetype(0), lines.size() - ReasonLines));
}
} // namespace

RunPaths MakeRunPaths(const QString& optimizerFolder, const QString& editorFolder, const QString& runFolderName)
{
    RunPaths paths;
    paths.optimizer = OptimizerExecutable(optimizerFolder);
    // The optimizer's result and log sit beside its executable; MoveResultFile later takes the
    // result into the run folder.
    paths.optimizerResult = FolderOf(paths.optimizer) + ResultFileName;
    paths.optimizerLog = FolderOf(paths.optimizer) + LogFileName;
    paths.tasksFolder = editorFolder + "tasks";
    paths.runFolder = editorFolder + "tasks/" + runFolderName;
    paths.taskFile = paths.runFolder + "/task.txt";
    // The task file's folder is the run folder, so the run's result and the report sit inside it.
    paths.runResult = FolderOf(paths.taskFile) + ResultFileName;
    paths.report = FolderOf(paths.taskFile) + "dravik_res.html";
    return paths;
}

QString CurrentRunFolderName()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return QString::fromStdString(
        RunFolderName(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()));
}

void ClearOptimizerFolder(const RunPaths& paths)
{
    // A held run lock on the log means an optimizer is running from that folder, so its result
    // must not be deleted.
    if (RunLockHeld(QFile::encodeName(paths.optimizerLog).toStdString()))
        throw FileError(OptimizerBusyError(FolderOf(paths.optimizer)));
    QFile::remove(paths.optimizerResult);
    // The answer of remove is not used; checking existence afterwards catches a result that could
    // not be deleted, so an earlier result is never taken for this run's.
    if (QFileInfo::exists(paths.optimizerResult))
        throw FileError(EarlierResultStaysError(paths.optimizerResult));
}

void CreateRunFolder(const RunPaths& paths)
{
    // A result already in the run folder belongs to an earlier run with the same name, so the
    // folder is not reused.
    if (QFileInfo::exists(paths.runResult))
        throw FileError(RunFolderHoldsResultError(paths.runFolder));
    // The tasks folder is made first, because mkdir creates only one level.
    MakeFolder(paths.tasksFolder);
    MakeFolder(paths.runFolder);
}

QString WriteTaskFile(const QString& path, const std::string& text)
{
    QFile file(path);
    // An open failure is answered as text rather than thrown, and nothing has been written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    const qint64 size = qint64(text.size());
    const bool written = file.write(text.data(), size) == size && file.flush();
    file.close();
    // A short write, a failed flush or an error at close removes the partial file before throwing.
    if (!written || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.remove();
        throw FileError(FileActionError("write", path, reason));
    }
    return QString();
}

QString WriteRunTask(const RunPaths& paths, const std::string& task)
{
    CreateRunFolder(paths);
    try {
        const QString failure = WriteTaskFile(paths.taskFile, task);
        // rmdir removes the run folder only while it is empty.
        if (!failure.isEmpty())
            QDir().rmdir(paths.runFolder);
        return failure;
    } catch (const FileError&) {
        QDir().rmdir(paths.runFolder);
        throw;
    }
}

RunningOptimizer StartOptimizer(const RunPaths& paths)
{
    RunningOptimizer optimizer;
    // The log size is taken before launching, so NoResultError reads only the lines this run
    // added; a missing log gives size 0.
    optimizer.logStart = FileSize(paths.optimizerLog);
    // get() waits until the worker thread has made its shell call, not until the optimizer ends.
    optimizer.program = StartOptimizerAsync(paths.optimizer, Quoted(paths.taskFile)).get();
    if (!optimizer.program.failure.isEmpty()) {
        // A failed start removes the task file and the then-empty run folder.
        RemoveRunFolder(paths);
        throw FileError(StartFailedError(paths.optimizer, optimizer.program.failure));
    }
    return optimizer;
}

QString NoResultError(const RunPaths& paths, const RunningOptimizer& optimizer)
{
    return NoResultText(paths.optimizer, paths.optimizerLog, LastLinesAfter(paths.optimizerLog, optimizer.logStart));
}

void MoveResultFile(const RunPaths& paths)
{
    QFile result(paths.optimizerResult);
    // The result is moved by renaming; QFile::rename fails when the target already exists.
    if (!result.rename(paths.runResult))
        throw FileError(MoveFileError(paths.optimizerResult, paths.runResult, result.errorString()));
}

void OpenOrNameReport(const QString& report)
{
    // Without automatic opening, the report path is named in a message; otherwise the browser is
    // started only when BrowserPath is an existing file. The texts are joined with carriage
    // returns.
    if (!AutoOpenHtml)
        ShowMessageDialog(Lang(51) + '\r' + Lang(52) + '\r' + report);
    else if (QFileInfo(BrowserPath).isFile())
        OpenReportAsync(BrowserPath, Quoted(report));
    else
        ShowMessageDialog(Lang(50) + '\r' + BrowserPath);
}
