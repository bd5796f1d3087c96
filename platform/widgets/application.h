#pragma once

#include "form.h"

#include <QApplication>
#include <QStringList>

class QPushButton;

// The default error report: the text in a memo that wraps it inside the box, and OK.
class ErrorBox : public Form
{
    Q_OBJECT
public:
    explicit ErrorBox(const QString& text);

    // The text as given.
    QString text() const;

    QPlainTextEdit* memo;
    QPushButton* bOK;

private:
    QString text_;
};

// The application object. An exception that an event handler lets through ends that
// handler only: its text is shown in a plain error box and the program goes on.
// The command line belongs to the program: Qt is handed only the program name, so no
// parameter is taken as one of Qt's own options.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The command-line parameters after the program name, as the program was started.
    static QStringList Parameters();

    // Shows the default error report for an exception no handler caught.
    static void ReportError(const QString& text);
};
