#pragma once

// The files of one optimization run: where they lie, the run folder, the task file, the
// hand-over of the result file and the opening of the report.

#include <shell.h>

#include <QString>
#include <future>
#include <string>

struct RunPaths {
    QString optimizer;       // the optimizer executable
    QString optimizerResult; // its result file, beside it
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

// Creates the tasks folder and the run folder where missing; an existing run folder is
// reused. Raises FileError when a folder cannot be created, or when the run folder holds
// a result already (a clock set back), so that nothing of an earlier run is overwritten.
void CreateRunFolder(const RunPaths& paths);

// Writes `text` as the task file at `path`, replacing any file there. False when the file
// cannot be created; raises FileError when writing or closing it fails.
bool WriteTaskFile(const QString& path, const std::string& text);

// Removes an earlier result from the optimizer folder and starts the optimizer with the
// task file, its path quoted as one parameter. A result that cannot be removed raises
// FileError before anything is started, so the wait can end only with a result of this
// start. Answers the optimizer started, once the launch has been made.
std::future<StartedProgram> StartOptimizer(const RunPaths& paths);

// Moves the optimizer's result file into the run folder. When that fails (the run folder
// already holds a result file, for one) it raises FileError naming both paths, so no
// report or write-off is made from a result this run did not produce; the new result
// stays where the optimizer wrote it.
void MoveResultFile(const RunPaths& paths);

// Opens the report in the configured browser, or tells the operator where it is.
void OpenOrNameReport(const QString& report);
