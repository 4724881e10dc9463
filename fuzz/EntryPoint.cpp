// The libFuzzer entry point of one harness: FUZZ_HARNESS names it when this file is compiled.
#include "fuzz/Harnesses.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Widgets need an application; the offscreen platform needs no display. Qt gets a copy of the
    // program name only, so that it takes none of libFuzzer's options for its own. The application is
    // never destroyed: libFuzzer ends the process from inside exit handlers, after Qt's own statics.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::FUZZ_HARNESS(data, size);
}
