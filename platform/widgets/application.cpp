/*
 * Hands Qt only the program name and keeps the rest of the command line for Parameters. Every
 * event passes through RunHandler, so an exception that escapes a handler becomes an error box.
 */
#include "application.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
// Qt keeps a reference to its argument count for the application's whole life.
int programNameOnly = 1;
QStringList parameters;
} // namespace

ErrorBox::ErrorBox(const QString& text) : text_(text)
{
    setObjectName("ErrorReport");
    setWindowTitle(QApplication::applicationName());
    // The 168-pixel memo fills the top, and the OK button sits below it at the right edge (323 +
    // 75 = 398).
    setFixedSize(400, 204);
    memo = CreateDialogMemo(this, 400, 168);
    memo->setPlainText(MemoText(text));
    bOK = new QPushButton("OK", this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(323, 176, 75, 25);
    bOK->setDefault(true);
    bOK->setFocus();
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
}

QString ErrorBox::text() const
{
    return text_;
}

// Qt sees a count of 1, so it reads argv[0] only. The caller's argc still sets how many parameters
// are copied.
Application::Application(int& argc, char** argv) : QApplication(programNameOnly, argv)
{
    parameters.clear();
    for (int i = 1; i < argc; ++i)
        parameters << QString::fromLocal8Bit(argv[i]);
}

QStringList Application::Parameters()
{
    return parameters;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    // Where the handler throws, handled stays false and the event counts as unhandled.
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void Application::ReportError(const QString& text)
{
    ErrorBox box(text);
    box.exec();
}
