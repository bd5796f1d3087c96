#include "application.h"
#include "uDravMain.h"

int main(int argc, char** argv)
{
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters << QString::fromLocal8Bit(argv[i]);
    Application app(argc, argv);
    TfDrav fDrav(QCoreApplication::applicationDirPath() + "/", parameters);
    fDrav.show();
    return app.exec();
}
