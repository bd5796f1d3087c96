#include "application.h"
#include "resultformat.h"
#include "runlock.h"
#include "uDravMain.h"

#include <QFile>
#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit fails as a write error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Application app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + "/";
    // Shows the editor that an optimizer works in this folder until this process ends.
    HoldRunLock(QFile::encodeName(folder + ResultFormat::LogFileName).toStdString());
    TfDrav fDrav(folder, Application::Parameters());
    fDrav.show();
    return app.exec();
}
