/*
 * Copies RTF through in one pass, replacing only the digits that directly follow each \fs.
 */
#include "reader/elements/RtfScale.h"

#include "common/text/Text.h"

namespace reader {

std::string ScaleRtfFontSizes(std::string_view rtf, double factor) {
    if (factor == 1.0)
        return std::string(rtf);
    std::string out;
    out.reserve(rtf.size());
    std::size_t i = 0;
    while (i < rtf.size()) {
        std::size_t at = rtf.find("\\fs", i);
        if (at == std::string_view::npos) {
            out.append(rtf.substr(i));
            break;
        }
        out.append(rtf.substr(i, at + 3 - i));
        std::size_t d = at + 3;
        while (d < rtf.size() && rtf[d] >= '0' && rtf[d] <= '9')
            ++d;
        // Without digits, as in a longer control word that begins with \fs, nothing is added and
        // the text stays as it was.
        if (d > at + 3) {
            double size = std::stod(std::string(rtf.substr(at + 3, d - at - 3)));
            // At factor 1.25, \fs18 comes to 22.5 and is written as \fs22.
            out += std::to_string(common::RoundEven(size * factor));
        }
        // Going on after the old digits keeps them out of the copy.
        i = d;
    }
    return out;
}

} // namespace reader
