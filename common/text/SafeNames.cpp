/*
 * Makes file names that the file system can take and finds a free path for them. SafeBaseName
 * reduces a name to its last path part and a small character set. UniquePath splits a name at its
 * last dot and uses FittedName to keep each numbered candidate within the length limit.
 */
#include "common/text/SafeNames.h"

#include "common/text/Text.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace common {

std::string SafeBaseName(const std::string& name) {
    const std::size_t cut = name.find_last_of("/\\");
    std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    for (char& c : base)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    // A name of dots only gives npos here, which erases it all and leads to the default name.
    base.erase(0, base.find_first_not_of('.'));
    if (base.empty())
        return "document.kwf";
    return base;
}

std::string FittedName(const std::string& head, const std::string& tail, std::size_t longest) {
    if (tail.size() >= longest) {
        std::size_t cut = longest;
        while (cut > 0 && (static_cast<unsigned char>(tail[cut]) & 0xC0) == 0x80)
            --cut;
        return tail.substr(0, cut);
    }
    std::size_t cut = std::min(head.size(), longest - tail.size());
    // Steps back from a continuation byte to the character's first byte, so that the whole
    // character is left out.
    while (cut > 0 && cut < head.size() && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80)
        --cut;
    return head.substr(0, cut) + tail;
}

std::string UniquePath(const std::string& folder, const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    std::string path = folder + FittedName(stem, ext);
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    // Nothing is created here: the path stays free only until someone writes it.
    for (int n = 1; std::filesystem::exists(path) || std::filesystem::is_symlink(path); ++n) {
        if (n > kMostNumberedNames) {
            std::string shown = name;
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20)
                    c = '?';
            throw std::runtime_error("No free name for " + shown + " is left in " + folder + ": " +
                                     std::to_string(kMostNumberedNames) + " numbered names are taken.");
        }
        path = folder + FittedName(stem, "_" + std::to_string(n) + ext);
    }
    return path;
}

bool HasFormExtension(const std::string& name) {
    // The size test keeps size() - 3 from wrapping. No dot is asked for, so "mykwf" passes.
    return name.size() >= 3 && common::Lower(std::string_view(name).substr(name.size() - 3)) == "kwf";
}

} // namespace common
