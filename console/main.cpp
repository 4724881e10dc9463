/*
 * Creates the Qt application, sets the version that the splash displays, registers the pages and
 * then hands over to console::Main, whose result becomes the exit code.
 */
#include "console/core/StartUp.h"
#include "console/configurations/frmPage03.h"
#include "console/returnscripts/frmPage04.h"
#include "console/webfrontend/frmPage05.h"
#include "console/webreports/frmPage06.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Routewright");
    QApplication::setApplicationVersion("3.1.0");
    console::configs::RegisterConfigurationPages();
    console::scripts::RegisterPage04();
    console::webfront::RegisterPage05();
    console::reports::RegisterPage06();
    return console::Main();
}
