#pragma once

#include "tasktables.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The optimizer's one window: it shows the progress of the run, offers Cancel, and runs
// the task named on the command line half a second after it appears. It is the host of
// the run: the log, the progress bar, message processing and the run flag.
class TfDrav : public QWidget, public Host
{
public:
    // `folder` holds the language file, the log and the result file and ends with a
    // separator; `parameters` are the command-line parameters after the program name.
    TfDrav(const QString& folder, const QStringList& parameters, QWidget* parent = nullptr);

    void WriteLog(const std::string& message) override;
    void SetProgressRange(std::int64_t maximum) override;
    void SetProgressPosition(std::int64_t position) override;
    void ProcessMessages() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void ReadLanguageFile();
    void tmainTimer();
    void LogFailure(const std::string& reason);
    void bCancelClick();
    void StartRun();
    void RunTask(const std::string& taskPath);
    void CloseMainWindow();

    QPushButton* bCancel;
    QLabel* lOpt;
    QProgressBar* PBmain;
    QTimer* tmain;

    QString folder;
    QStringList parameters;
    MessageTexts messages;
    bool languageRead = false;
    // True from the timer event until the run closes the window or stops with an error.
    bool running = false;
    std::int64_t progressScale = 1;
    TaskTables tables;
};
