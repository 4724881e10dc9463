#include "processor/CommandLine.h"

#include "common/text/Text.h"

#include <algorithm>

namespace processor {

namespace {

using common::Lower;

// Replaces `what` (found without case) by its first four characters as written followed by "|": the
// extension keeps its own spelling, so the path still names the file.
std::string SeamAfterExtension(const std::string& text, const std::string& what) {
    std::string out;
    const std::string lower = Lower(text);
    std::size_t from = 0;
    for (std::size_t at = lower.find(what); at != std::string::npos; at = lower.find(what, from)) {
        out += text.substr(from, at - from) + text.substr(at, 4) + "|";
        from = at + what.size();
    }
    return out + text.substr(from);
}
} // namespace

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments)
        text += (text.empty() ? "\"" : " \"") + a + "\"";
    return text;
}

bool IsDocumentPath(const std::string& piece) {
    return piece.size() >= 4 && Lower(piece.substr(piece.size() - 4)) == ".kwf";
}

std::vector<std::string> SplitCommandLine(const std::string& raw) {
    std::string text = SeamAfterExtension(raw, ".kwf\" \"");
    text = SeamAfterExtension(text, ".kwf ");
    std::erase(text, '"');
    if (text.find_first_not_of(' ') == std::string::npos)
        return {};
    return common::SplitBars(text);
}

} // namespace processor
