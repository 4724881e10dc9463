#pragma once
// The metafile converter (emf2svg) that turns enhanced-metafile pictures into SVG, reached through a
// module of its own loaded on the first conversion: the converter and the library behind it stay out of
// every start of a program that has drawn no metafile picture yet.
#include <QByteArray>
#include <string>

namespace common {

// The converter's one function, as its library names it without the prefix.
struct MetafileCalls {
    // Converts `length` bytes of `contents` to SVG text in `*out` (freed with free()), of `*outLength`
    // bytes, as the suite draws metafiles: no name space on the elements, the SVG delimiters, the EMF+
    // records read. Nonzero when it converted.
    int (*convert)(char* contents, std::size_t length, char** out, std::size_t* outLength);
};

// The calls, from the module, loaded on the first use and kept to the end of the program. Without the
// module every conversion fails; the loader's reasons go to standard error once.
const MetafileCalls& Metafile();

// The metafile `contents` as SVG text, unchecked: the converter reads the records by their own sizes.
// Empty when it could not convert them.
QByteArray ConvertMetafile(std::string contents);

// The name of the module's one exported function, which returns its table.
inline constexpr const char* kMetafileEntryName = "velmora_metafile_calls";

} // namespace common
