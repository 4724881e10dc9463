#include "console/core/StartUp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Routewright");
    QApplication::setApplicationVersion("3.1.0");
    return console::Main();
}
