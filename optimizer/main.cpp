#include "application.h"
#include "uDravMain.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TfDrav fDrav(QCoreApplication::applicationDirPath() + "/", Application::Parameters());
    fDrav.show();
    return app.exec();
}
