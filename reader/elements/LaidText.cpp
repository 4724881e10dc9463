#include "reader/elements/LaidText.h"

#include <QHashFunctions>
#include <QPaintDevice>

#include <algorithm>
#include <vector>

namespace reader {

std::size_t LaidText::KeyHash::operator()(const Key& key) const {
    std::size_t seed = qHash(key.text);
    seed = qHashMulti(seed, key.font, key.lineWidth, key.margin, key.dpiX, key.dpiY,
                      static_cast<int>(key.alignment), static_cast<int>(key.wrap));
    return seed;
}

LaidText& LaidText::Shared() {
    static LaidText shared;
    return shared;
}

LaidBlock LaidText::Of(const QString& text, const QFont& font, const QTextOption& option, qreal lineWidth,
                       qreal margin, const QPaintDevice* device, LayOut lay) {
    Key key{text,
            font,
            option.alignment(),
            option.wrapMode(),
            option.flags(),
            option.textDirection(),
            option.tabStopDistance(),
            lineWidth,
            margin,
            option.tabs(),
            option.useDesignMetrics(),
            device ? device->logicalDpiX() : 0,
            device ? device->logicalDpiY() : 0};
    if (const auto kept = kept_.find(key); kept != kept_.end()) {
        kept->second.used = ++clock_;
        return kept->second.block;
    }
    LaidBlock block = lay(text, font, option, lineWidth, margin, device);
    const auto length = static_cast<std::size_t>(text.size());
    if (length > characters_ / 2)
        return block; // kept, it would soon be all there is
    while (!kept_.empty() && (kept_.size() >= blocks_ || keptCharacters_ + length > characters_))
        DropOldest();
    keptCharacters_ += length;
    kept_.emplace(std::move(key), Kept{block, ++clock_});
    return block;
}

// Drops the half of the blocks used longest ago, so that a full store is cleared now and then rather
// than at every new block.
void LaidText::DropOldest() {
    std::vector<std::uint64_t> uses;
    uses.reserve(kept_.size());
    for (const auto& [key, kept] : kept_)
        uses.push_back(kept.used);
    const auto middle = uses.begin() + static_cast<std::ptrdiff_t>((uses.size() - 1) / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const std::uint64_t newestDropped = *middle;
    std::erase_if(kept_, [&](const auto& entry) {
        if (entry.second.used > newestDropped)
            return false;
        keptCharacters_ -= static_cast<std::size_t>(entry.first.text.size());
        return true;
    });
}

} // namespace reader
