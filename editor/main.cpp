#include "application.h"
#include "editorfiles.h"
#include "language.h"
#include "umain.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // Without its texts the editor cannot be used: a language file that is missing or
    // cannot be read ends the program before the window opens, which then reads it.
    try {
        CheckLanguageFile(EditorFolder() + "tarvel.lng");
    } catch (const FileError& error) {
        Application::ReportError(QString::fromStdString(error.what()));
        return 1;
    }
    Tfmain fmain;
    fmain.show();
    return app.exec();
}
