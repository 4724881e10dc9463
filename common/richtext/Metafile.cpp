/*
 * Passes metafile bytes to a converter in a separately loaded module and copies its SVG into a
 * QByteArray. Metafile() loads the table of calls once, and ConvertMetafile goes through it.
 */
#include "common/richtext/Metafile.h"

#include "common/system/ModuleEntry.h"

#include <cstdlib>

namespace common {

namespace {

int NoConversion(char*, std::size_t, char**, std::size_t*) {
    return 0;
}

const MetafileCalls kWithoutModule = {.convert = NoConversion};

const MetafileCalls& Load() {
    return ModuleCallsOrSay(QStringLiteral(VELMORA_METAFILE_MODULE), kMetafileEntryName, kWithoutModule,
                            "metafile");
}

} // namespace

const MetafileCalls& Metafile() {
    static const MetafileCalls& calls = Load();
    return calls;
}

QByteArray ConvertMetafile(std::string contents) {
    char* out = nullptr;
    std::size_t outLength = 0;
    QByteArray svg;
    if (Metafile().convert(contents.data(), contents.size(), &out, &outLength) && out)
        svg = QByteArray(out, static_cast<qsizetype>(outLength));
    // Runs after a failed conversion too, so a buffer left in `out` is released; free() accepts
    // null.
    std::free(out);
    return svg;
}

} // namespace common
