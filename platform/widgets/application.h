#pragma once

#include "form.h"

#include <QApplication>
#include <QStringList>

#include <exception>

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

// Runs a handler the operator or a timer started. An exception it throws ends that
// handler only: its text is shown in the error box and the program goes on.
template <typename Handler> void RunHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application::ReportError(QString::fromStdString(error.what()));
    } catch (...) {
        Application::ReportError(QStringLiteral("Unknown error"));
    }
}

// Connects `signal` of `sender` to the member `handler` of `receiver` through RunHandler,
// so that no exception ever passes through the signal.
template <typename Sender, typename Signal, typename Receiver, typename Class, typename... Args>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Class::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler](Args... args) { RunHandler([&] { (receiver->*handler)(args...); }); });
}
