#include "common/page/TagIndex.h"

#include "common/TagText.h"
#include "common/page/TagScan.h"

namespace common::page {
namespace {
// Names longer than this are never asked for; a "<" in a value then costs no more than this.
constexpr std::size_t kLongestName = 64;
// Past this many names a run is looked up by hash rather than read in order. The widest entry (a text
// box's properties) stays below it: building a hash for every entry of a page costs more than it saves.
constexpr std::size_t kShortRun = 48;

} // namespace

TagIndex::TagIndex(std::string_view text, Scan scan) : text_(text) {
    runs_.reserve(kShortRun);
    if (scan == Scan::Runs) {
        ScanRuns();
        return;
    }
    for (ShortTag t = NextShortTag(text, 0); t.lt != std::string_view::npos; t = NextShortTag(text, t.lt + 1)) {
        Tag* tag = const_cast<Tag*>(FindRun(t.name));
        if (!tag)
            tag = &AddRun(t.name);
        std::size_t& at = t.closing ? tag->close : tag->open;
        if (at == std::string_view::npos)
            at = t.lt;
    }
}

void TagIndex::ScanRuns() {
    const std::string_view text = text_;
    constexpr std::size_t npos = std::string_view::npos;
    for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
        const TagAt at = ReadTagAt(text, lt);
        if (at.gt == npos)
            break;
        const std::string_view name = at.name;
        if (name.empty() || name.size() > kLongestName)
            continue;
        Tag* tag = const_cast<Tag*>(FindRun(name));
        if (!tag)
            tag = &AddRun(name);
        if (at.closing) {
            if (tag->close == npos)
                tag->close = lt;
            continue;
        }
        if (tag->open == npos)
            tag->open = lt;
        const std::size_t end = FindClosingTag(text, name, at.gt + 1);
        if (end == npos)
            continue; // never closed: the scan goes on from here
        if (tag->close == npos)
            tag->close = end;
        lt = end + name.size() + 2;
    }
}

TagIndex::Tag& TagIndex::AddRun(std::string_view name) {
    runs_.push_back(Tag{name, std::string_view::npos, std::string_view::npos});
    if (!runAt_.empty())
        runAt_.emplace(name, runs_.size() - 1);
    else if (runs_.size() > kShortRun)
        for (std::size_t i = 0; i < runs_.size(); ++i)
            runAt_.emplace(runs_[i].name, i);
    return runs_.back();
}

const TagIndex::Tag* TagIndex::FindRun(std::string_view name) const {
    if (!runAt_.empty()) {
        const auto at = runAt_.find(name);
        return at == runAt_.end() ? nullptr : &runs_[at->second];
    }
    // Most names of an entry differ in length or first letter; only the rest are compared in full.
    for (const Tag& t : runs_)
        if (t.name.size() == name.size() && t.name.front() == name.front() && t.name == name)
            return &t;
    return nullptr;
}

std::string_view TagIndex::Value(std::string_view tag) const {
    const Tag* t = FindRun(tag);
    if (!t || t->close == std::string_view::npos)
        return {};
    if (t->open != std::string_view::npos && t->open < t->close) {
        const std::size_t start = t->open + tag.size() + 2;
        return text_.substr(start, t->close - start);
    }
    fallback_ = common::GetValue(tag, text_);
    return fallback_;
}

bool TagIndex::Has(std::string_view tag) const {
    const Tag* t = FindRun(tag);
    return t && t->open != std::string_view::npos && t->close != std::string_view::npos;
}

} // namespace common::page
