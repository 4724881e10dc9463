/*
 * Finds a text block by the settings its layout depends on, and calls the caller's layout function
 * only when no equal block is kept.
 */
#include "reader/elements/LaidText.h"

#include <QHashFunctions>
#include <QPaintDevice>

#include <optional>
#include <utility>

namespace reader {

std::size_t LaidText::KeyHash::operator()(const Key& key) const {
    std::size_t seed = qHash(key.text);
    // Flags, direction, tabs and design metrics are left out: keys differing only there share a
    // hash and are told apart by Key's ==.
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
    // `lay` is not part of the key, so callers sharing one LaidText must lay out alike.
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
    if (std::optional<LaidBlock> kept = kept_.Find(key))
        return *std::move(kept);
    LaidBlock block = lay(text, font, option, lineWidth, margin, device);
    // The kept copy and the returned block share one layout through its shared_ptr.
    kept_.Keep(std::move(key), block, static_cast<std::size_t>(text.size()));
    return block;
}

} // namespace reader
