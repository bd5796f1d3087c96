#pragma once

#include <QApplication>

// The application object. An exception that an event handler lets through ends that
// handler only: its text is shown in a plain error box and the program goes on.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the default error report for an exception no handler caught.
    static void ReportError(const QString& text);
};
