#include "application.h"

#include <QMessageBox>
#include <exception>

namespace
{
// Qt keeps a reference to its argument count for the application's whole life.
int programNameOnly = 1;
QStringList parameters;
} // namespace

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
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(QString::fromStdString(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::ReportError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok);
    box.setObjectName("ErrorReport");
    box.exec();
}
