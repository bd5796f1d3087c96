#include "optrun.h"
#include "editorfiles.h"
#include "editortexts.h"
#include "language.h"
#include "launcher.h"
#include "taskfile.h"
#include "uMessage.h"

#include <commandline.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
QString FolderOf(const QString& path)
{
    return QString::fromStdString(FolderPart(path.toStdString()));
}

// `path` as one parameter of a parameter string, whatever blanks it holds.
QString Quoted(const QString& path)
{
    return QString::fromStdString(QuotedArgument(path.toStdString()));
}

void MakeFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        throw FileError(CreateFolderError(folder));
}
} // namespace

RunPaths MakeRunPaths(const QString& optimizerFolder, const QString& editorFolder, const QString& runFolderName)
{
    RunPaths paths;
    paths.optimizer = OptimizerExecutable(optimizerFolder);
    paths.optimizerResult = FolderOf(paths.optimizer) + "dravik.res";
    paths.tasksFolder = editorFolder + "tasks";
    paths.runFolder = editorFolder + "tasks/" + runFolderName;
    paths.taskFile = paths.runFolder + "/task.txt";
    paths.runResult = FolderOf(paths.taskFile) + "dravik.res";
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

void CreateRunFolder(const RunPaths& paths)
{
    if (QFileInfo::exists(paths.runResult))
        throw FileError(RunFolderHoldsResultError(paths.runFolder));
    MakeFolder(paths.tasksFolder);
    MakeFolder(paths.runFolder);
}

bool WriteTaskFile(const QString& path, const std::string& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 size = qint64(text.size());
    const bool written = file.write(text.data(), size) == size && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw FileError(FileActionError("write", path, file.errorString()));
    return true;
}

std::future<StartedProgram> StartOptimizer(const RunPaths& paths)
{
    QFile::remove(paths.optimizerResult);
    if (QFileInfo::exists(paths.optimizerResult))
        throw FileError(EarlierResultStaysError(paths.optimizerResult));
    return StartOptimizerAsync(paths.optimizer, Quoted(paths.taskFile));
}

void MoveResultFile(const RunPaths& paths)
{
    QFile result(paths.optimizerResult);
    if (!result.rename(paths.runResult))
        throw FileError(MoveFileError(paths.optimizerResult, paths.runResult, result.errorString()));
}

void OpenOrNameReport(const QString& report)
{
    if (!AutoOpenHtml)
        ShowMessageDialog(Lang(51) + '\r' + Lang(52) + '\r' + report);
    else if (QFileInfo(BrowserPath).isFile())
        OpenReportAsync(BrowserPath, Quoted(report));
    else
        ShowMessageDialog(Lang(50) + '\r' + BrowserPath);
}
