#include "fuzz/Harnesses.h"

#include "common/text/TagText.h"

#include <cctype>
#include <vector>

namespace fuzz {

namespace {

// Tag names in page text are letters, digits and "_"; a path joins them with "|".
std::string NameCharacters(std::string_view line, bool path) {
    std::string name;
    for (const char c : line)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (path && c == '|'))
            name += c;
    return name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', from)) {
        lines.push_back(text.substr(from, lf - from));
        from = lf + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

} // namespace

int FuzzTagText(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string input = Bytes(data, size);
    const std::size_t lf = input.find('\n');
    const std::string first = input.substr(0, lf);
    const std::string text = lf == std::string::npos ? std::string() : input.substr(lf + 1);
    const std::string tag = NameCharacters(first, false), path = NameCharacters(first, true);
    // A value as a typed value may stand: no "<", so it opens and closes no tag.
    const std::string value = "written 1 > 0";

    (void)common::GetValue(tag, text);
    std::string set = text;
    common::SetValue(set, tag, value);
    if (set != text && common::GetValue(tag, set) != value)
        throw HarnessFailure("a value written with SetValue does not read back");

    (void)common::GetDeepValue(path, text);
    std::string deep = text;
    if (common::SetDeepValue(path, value, deep) && common::GetDeepValue(path, deep) != value)
        throw HarnessFailure("a value written with SetDeepValue does not read back");

    try {
        (void)common::GetPageCount(text);
    } catch (const std::runtime_error&) {
        // a damaged page tag is reported to the caller
    }
    (void)common::ListControlTags(Lines(text));
    return 0;
}

} // namespace fuzz
