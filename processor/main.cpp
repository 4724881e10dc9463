/*
 * Creates the Qt application, sets its name and version, and hands the arguments after argv[0] to
 * processor::Main.
 */
#include "processor/StartUp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sortwright");
    QApplication::setApplicationVersion("3.1.0");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return processor::Main(arguments);
}
