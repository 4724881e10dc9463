// Startwright: offers to start the reader once setup has finished.
#include "helpers/startwright/frmScript.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    helpers::frmScript window(QCoreApplication::applicationDirPath() + "/");
    // The program lasts as long as its one window: YES, OK and closing it all end it. A YES that started
    // nothing ends it with a failure, so that an installer running it learns so.
    window.exec();
    return window.failed() ? 1 : 0;
}
