#include "reader/shell/DeferredIconStyle.h"
#include "reader/shell/FontConfiguration.h"
#include "reader/shell/StartUp.h"
#include "reader/shell/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto fonts = reader::ReadFontConfigurationAside();
    QApplication app(argc, argv);
    QApplication::setStyle(new reader::DeferredIconStyle);
    QApplication::setApplicationName("Fillwright");
    QApplication::setApplicationVersion("3.1.0");
    // The window's first text needs the font configuration: should the helper not have read it yet, the
    // rest of its reading is shorter than Qt reading it all again beside it.
    fonts.wait();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    int exitCode = 0;
    std::unique_ptr<reader::frmMain> window = reader::Start(reader::JoinArguments(arguments), exitCode);
    if (!window)
        return exitCode;
    return QApplication::exec();
}
