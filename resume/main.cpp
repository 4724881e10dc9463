// Tallywright: takes in returned resumes and reports on them.
#include "resume/StartUp.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/WindowPlacement.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion("3.1.0");
    common::SetApplicationTitle("Tallywright");
    // Must come after the QApplication, which applicationDirPath relies on, and before
    // StartTallywright, which is passed the folder set here.
    common::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString() + "/data/");
    auto window = resume::StartTallywright(common::ProgramFolder(), resume::ResumeDataFolder(), 2000);
    // No window means the start failed: the program ends with code 1 without entering the event
    // loop.
    if (!window)
        return 1;
    common::ShowInFront(*window, true);
    return app.exec();
}
