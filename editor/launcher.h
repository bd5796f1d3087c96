#pragma once

#include <QString>
#include <QThread>

// A short-lived worker thread that makes one shell "open" call and ends. Each thread
// carries its own copies of the texts, so a later launch cannot change what an earlier
// one passes on. Nobody waits for it; it deletes itself when it has finished.
class TMyThread : public QThread
{
    Q_OBJECT
public:
    TMyThread(const QString& command, const QString& target, const QString& argument);

    const QString LaunchCommand;  // "executeopt" or "openhtml"
    const QString LaunchTarget;   // the program to start; its folder is the working folder
    const QString LaunchArgument; // the parameter string, passed unchanged

protected:
    void run() override;

private:
    void RunShellOpen();
};

// Starts the optimizer `target` with the task file path `argument` and returns at once.
void StartOptimizerAsync(const QString& target, const QString& argument);
// Opens the report `argument` with the browser `target` and returns at once.
void OpenReportAsync(const QString& target, const QString& argument);
