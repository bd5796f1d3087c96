#pragma once

#include <shell.h>

#include <QString>
#include <QThread>

#include <future>

// A short-lived worker thread that makes one shell "open" call and ends. Each thread
// carries its own copies of the texts, so a later launch cannot change what an earlier
// one passes on. Nobody waits for it; it deletes itself when it has finished. What it
// started is handed on through `started`.
class TMyThread : public QThread
{
    Q_OBJECT
public:
    TMyThread(const QString& command, const QString& target, const QString& argument);

    const QString LaunchCommand;  // "executeopt" or "openhtml"
    const QString LaunchTarget;   // the program to start; its folder is the working folder
    const QString LaunchArgument; // the parameter string, passed unchanged
    std::promise<StartedProgram> started;

protected:
    void run() override;

private:
    void RunShellOpen();
};

// Starts the optimizer `target` with the parameter string `argument` and returns at once;
// the optimizer started is answered once the thread has made its call.
std::future<StartedProgram> StartOptimizerAsync(const QString& target, const QString& argument);
// Opens the report with the browser `target`, `argument` its parameter string, and
// returns at once.
void OpenReportAsync(const QString& target, const QString& argument);
