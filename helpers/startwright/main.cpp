// Startwright: offers to start the reader once setup has finished.
#include "helpers/startwright/frmScript.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    helpers::frmScript window(QCoreApplication::applicationDirPath() + "/");
    window.show();
    return app.exec();
}
