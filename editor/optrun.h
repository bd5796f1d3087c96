#pragma once

// The files of one optimization run: where they lie, the optimizer folder, the run folder,
// the task file, the optimizer's start, the hand-over of the result file and the opening
// of the report.

#include <shell.h>

#include <QString>
#include <string>

struct RunPaths {
    QString optimizer;       // the optimizer executable
    QString optimizerResult; // its result file, beside it
    QString optimizerLog;    // its log, beside it
    QString tasksFolder;
    QString runFolder;
    QString taskFile;
    QString runResult; // the result file once moved into the run folder
    QString report;
};

// The paths of a run, joined plainly: a folder stored with a trailing separator gives a
// doubled one, which the file functions accept. `editorFolder` ends with its separator.
RunPaths MakeRunPaths(const QString& optimizerFolder, const QString& editorFolder, const QString& runFolderName);

// The run-folder name for the local date and time now.
QString CurrentRunFolderName();

// Readies the optimizer folder for this run's optimizer, before anything of the run
// exists. Raises FileError while another optimizer still works there (one whose editor
// ended during its wait, say), since its result could end this run's wait; and where an
// earlier result cannot be removed. So the wait can end only with a result of this run.
void ClearOptimizerFolder(const RunPaths& paths);

// Creates the tasks folder and the run folder where missing; an existing run folder is
// reused. Raises FileError, with the system's reason, when a folder cannot be created; and
// when the run folder holds a result already (a clock set back), before creating anything,
// so that nothing of an earlier run is overwritten.
void CreateRunFolder(const RunPaths& paths);

// Writes `text` as the task file at `path`, replacing any file there. Answers empty, or
// the system's reason where the file cannot be created; raises FileError when writing or
// closing it fails, after removing what was written.
QString WriteTaskFile(const QString& path, const std::string& text);

// Creates the run folder and writes the task file into it, as the two above. Where the
// task file fails, the run leaves no folder that holds nothing else.
QString WriteRunTask(const RunPaths& paths, const std::string& task);

// The optimizer a run started, and how long its log was before the start.
struct RunningOptimizer {
    StartedProgram program;
    qint64 logStart = 0;
};

// Starts the optimizer with the task file, its path quoted as one parameter, and returns
// once the start has been made. Where the optimizer does not start it removes the task
// file and the run folder again and raises FileError naming the optimizer and the
// system's reason.
RunningOptimizer StartOptimizer(const RunPaths& paths);

// The error of an optimizer that ended without a result: its path and the last lines it
// wrote to its log, which tell why.
QString NoResultError(const RunPaths& paths, const RunningOptimizer& optimizer);

// Moves the optimizer's result file into the run folder. When that fails (the run folder
// already holds a result file, for one) it raises FileError naming both paths, so no
// report or write-off is made from a result this run did not produce; the new result
// stays where the optimizer wrote it.
void MoveResultFile(const RunPaths& paths);

// Opens the report in the configured browser, or tells the operator where it is.
void OpenOrNameReport(const QString& report);
