// Startwright: offers to start the reader once setup has finished.
#include "helpers/startwright/frmScript.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    helpers::frmScript window(QCoreApplication::applicationDirPath() + "/");
    // The program lasts as long as its one window: YES, OK and closing it all end it.
    window.exec();
    return 0;
}
