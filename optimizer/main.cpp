#include "application.h"
#include "resultformat.h"
#include "runlock.h"
#include "uDravMain.h"

#include <QFile>

int main(int argc, char** argv)
{
    Application app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + "/";
    // Shows the editor that an optimizer works in this folder until this process ends.
    HoldRunLock(QFile::encodeName(folder + ResultFormat::LogFileName).toStdString());
    TfDrav fDrav(folder, Application::Parameters());
    fDrav.show();
    return app.exec();
}
