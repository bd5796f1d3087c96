#include "application.h"
#include "editorfiles.h"
#include "umain.h"

#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv)
{
    Application app(argc, argv);
    const QString languageFile = EditorFolder() + "tarvel.lng";
    if (!QFileInfo::exists(languageFile)) {
        Application::ReportError("The language file is missing: " + QDir::toNativeSeparators(languageFile));
        return 1;
    }
    Tfmain fmain;
    fmain.show();
    return app.exec();
}
