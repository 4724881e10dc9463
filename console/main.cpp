#include "console/core/StartUp.h"
#ifdef VELMORA_CONFIGURATIONS
#include "console/configurations/frmPage03.h"
#endif

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Routewright");
    QApplication::setApplicationVersion("3.1.0");
#ifdef VELMORA_CONFIGURATIONS
    console::configs::RegisterConfigurationPages();
#endif
    return console::Main();
}
