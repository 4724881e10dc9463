#include "common/page/TagIndex.h"

#include "common/TagText.h"

namespace common::page {
namespace {
// Names longer than this are never asked for; a "<" in a value then costs no more than this.
constexpr std::size_t kLongestName = 64;
} // namespace

TagIndex::TagIndex(std::string_view text) : text_(text) {
    const std::size_t n = text.size();
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const std::size_t limit = std::min(n, i + 2 + kLongestName);
        std::size_t j = i + 1;
        while (j < limit && text[j] != '>' && text[j] != '<')
            ++j;
        if (j >= limit || text[j] != '>' || j == i + 1)
            continue;
        std::string_view name = text.substr(i + 1, j - i - 1);
        if (name.front() == '/') {
            if (name.size() > 1)
                close_.try_emplace(name.substr(1), i);
        } else {
            open_.try_emplace(name, i);
        }
    }
}

std::string_view TagIndex::Value(std::string_view tag) const {
    const auto c = close_.find(tag);
    if (c == close_.end())
        return {};
    const auto o = open_.find(tag);
    if (o != open_.end() && o->second < c->second) {
        const std::size_t start = o->second + tag.size() + 2;
        return text_.substr(start, c->second - start);
    }
    fallback_ = common::GetValue(tag, text_);
    return fallback_;
}

bool TagIndex::Has(std::string_view tag) const {
    return open_.contains(tag) && close_.contains(tag);
}

} // namespace common::page
