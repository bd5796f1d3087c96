#include "uDravMain.h"

#include "application.h"
#include "fixedcolumn.h"
#include "optimize.h"
#include "resultformat.h"
#include "searches.h"
#include "taskreader.h"
#include "textbytes.h"
#include "textfile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <climits>
#include <stdexcept>

TfDrav::TfDrav(const QString& folder, const QStringList& parameters, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      folder(folder), parameters(parameters)
{
    setObjectName("fDrav");
    setWindowTitle("zelmo dravik 1.01.00.0");
    setFixedSize(403, 90);

    bCancel = new QPushButton("Cancel", this);
    bCancel->setObjectName("bCancel");
    bCancel->setGeometry(317, 56, 75, 25);
    bCancel->setFocusPolicy(Qt::ClickFocus);
    bCancel->setFocus();
    ConnectHandler(bCancel, &QPushButton::clicked, this, &TfDrav::bCancelClick);

    lOpt = new QLabel("Optimization...", this);
    lOpt->setObjectName("lOpt");
    lOpt->setGeometry(8, 8, 384, 16);

    PBmain = new QProgressBar(this);
    PBmain->setObjectName("PBmain");
    PBmain->setGeometry(8, 24, 384, 20);
    PBmain->setRange(0, 100);
    PBmain->setValue(0);
    PBmain->setTextVisible(false);

    tmain = new QTimer(this);
    tmain->setObjectName("tmain");
    tmain->setInterval(500);
    tmain->setSingleShot(true);
    ConnectHandler(tmain, &QTimer::timeout, this, &TfDrav::tmainTimer);
    tmain->start();

    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

void TfDrav::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!languageRead)
        FormShow();
}

// The close box during a run acts as Cancel; the window then closes when the run
// stops after the current bar, which ends the program.
void TfDrav::closeEvent(QCloseEvent* event)
{
    if (!running) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    bCancelClick();
}

// A language file that cannot be read ends the program before any run.
void TfDrav::FormShow()
{
    languageRead = true;
    try {
        ReadLanguageFile();
    } catch (const std::exception& error) {
        tmain->stop();
        const QString text = QString::fromStdString(error.what());
        QTimer::singleShot(0, this, [this, text] {
            Application::ReportError(text);
            CloseMainWindow();
        });
    }
}

// Entries 0 to 25 are the message texts; 26 and 27 are the label's and the window's captions.
// Each line is UTF-8 where it is, else Windows-1252; a missing line is an empty text.
void TfDrav::ReadLanguageFile()
{
    const std::string path = (folder + "dravik.lng").toStdString();
    std::ifstream in = OpenForReading(path);
    std::string line;
    const auto nextText = [&] { return ReadLine(in, line, path) ? TextFromBytes(line) : std::string(); };
    for (std::string& text : messages)
        text = nextText();
    lOpt->setText(QString::fromStdString(nextText()));
    setWindowTitle(QString::fromStdString(nextText()));
}

// The whole run takes place inside this one timer event.
void TfDrav::tmainTimer()
{
    tmain->stop();
    running = true;
    try {
        StartRun();
    } catch (const std::exception& error) {
        running = false;
        LogFailure(error.what());
        Application::ReportError(QString::fromStdString(error.what()));
    }
}

// The reason of a failed step goes to the log as well, where the log takes it, so that
// a caller that reads only the log learns it.
void TfDrav::LogFailure(const std::string& reason)
{
    try {
        WriteLog(reason);
    } catch (const std::exception&) {
    }
}

// The run stops even where the log cannot take the cancel line.
void TfDrav::bCancelClick()
{
    runFlag = false;
    WriteLog(messages[0]);
}

// The parameters joined with single blanks name the task file; a path with single blanks
// that arrived as several parameters is rebuilt unchanged.
void TfDrav::StartRun()
{
    std::string path;
    for (const QString& parameter : parameters) {
        path += ' ';
        path += parameter.toStdString();
    }
    path = Trim(path);
    if (QFileInfo(QString::fromStdString(path)).isFile()) {
        runFlag = true;
        RunTask(path);
    } else {
        WriteLog(messages[1]);
        CloseMainWindow();
    }
}

void TfDrav::RunTask(const std::string& taskPath)
{
    Job job{tables, *this, messages, folder.toStdString()};
    ReadTask(job, taskPath);
    if (runFlag) {
        SortPieces(tables);
        Optimize(job);
        if (!runFlag)
            WriteLog(messages[23]);
    } else {
        WriteLog(messages[24]);
    }
    CloseMainWindow();
}

// Appends one line: the local date and time, ": " and the trimmed message. The file is
// opened and closed for every line, so each line is on disk when this returns.
void TfDrav::WriteLog(const std::string& message)
{
    QFile file(folder + ResultFormat::LogFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("Cannot write to file " + file.fileName().toStdString());
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp =
        locale.toString(now.date(), QLocale::ShortFormat) + " " + locale.toString(now.time(), QLocale::LongFormat);
    const QByteArray line = stamp.toUtf8() + ": " + QByteArray::fromStdString(Trim(message)) + "\r\n";
    if (file.write(line) != line.size() || !file.flush())
        throw std::runtime_error("Cannot write to file " + file.fileName().toStdString());
}

// The progress bar counts in int; longer totals are shown in coarser steps.
void TfDrav::SetProgressRange(std::int64_t maximum)
{
    progressScale = maximum / INT_MAX + 1;
    PBmain->setMaximum(int(maximum / progressScale));
    PBmain->setMinimum(0);
}

void TfDrav::SetProgressPosition(std::int64_t position)
{
    PBmain->setValue(int(position / progressScale));
}

void TfDrav::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TfDrav::CloseMainWindow()
{
    running = false;
    close();
}
