#include "processor/CommandLine.h"

#include "common/Text.h"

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
    std::vector<std::string> pieces;
    if (text.find_first_not_of(' ') == std::string::npos)
        return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return pieces;
}

} // namespace processor
