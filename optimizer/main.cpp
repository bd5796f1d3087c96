#include "application.h"
#include "uDravMain.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit fails as a write error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Application app(argc, argv);
    TfDrav fDrav(QCoreApplication::applicationDirPath() + "/", Application::Parameters());
    fDrav.show();
    return app.exec();
}
