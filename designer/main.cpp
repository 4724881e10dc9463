/*
 * Starts the Qt application, then hands the command-line arguments, without the program name, to
 * the designer, whose result becomes the exit code.
 */
#include "designer/shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Plotwright");
    QApplication::setApplicationVersion("3.1.0");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return designer::RunDesigner(arguments);
}
