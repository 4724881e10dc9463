// The metafile module: hands the programs emf2svg's conversion, so that only this module links the
// converter.
#include "common/richtext/Metafile.h"

#include <emf2svg.h>

namespace {

int Convert(char* contents, std::size_t length, char** out, std::size_t* outLength) {
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    return emf2svg(contents, length, out, outLength, &options);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const common::MetafileCalls* velmora_metafile_calls() {
    static const common::MetafileCalls calls = {.convert = Convert};
    return &calls;
}
