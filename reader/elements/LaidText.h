#pragma once
// Text blocks laid out once and kept: a page paints the same texts in the same fonts each time it is
// shown, scrolled or uncovered, and laying a block out (itemising and shaping it) costs several times
// what drawing it does. A block is kept by its text, font, options, line width and the resolution it
// was laid out for; the blocks used longest ago go once too many are kept, or too much text.
#include "reader/elements/KeptByUse.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <cstddef>
#include <memory>

class QPaintDevice;

namespace reader {

struct LaidBlock {
    std::shared_ptr<const QTextLayout> layout; // its lines placed from the top left of the block
    qreal height = 0;                          // how far the next block starts below this one
};

// Lays `text` out in lines `lineWidth` wide, each placed `margin` in from the left; a line whose
// leading is negative takes that much less room below it.
using LayOut = LaidBlock (*)(const QString& text, const QFont& font, const QTextOption& option, qreal lineWidth,
                             qreal margin, const QPaintDevice* device);

class LaidText {
public:
    explicit LaidText(std::size_t blocks = 4096, std::size_t characters = std::size_t{1} << 18)
        : kept_(blocks, characters) {}
    // The block laid out by `lay`, or the one kept from the same text laid out the same way.
    LaidBlock Of(const QString& text, const QFont& font, const QTextOption& option, qreal lineWidth, qreal margin,
                 const QPaintDevice* device, LayOut lay);
    void Clear() { kept_.Clear(); }

    // The one the text box faces share.
    static LaidText& Shared();

private:
    struct Key {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        QTextOption::WrapMode wrap;
        QTextOption::Flags flags;
        Qt::LayoutDirection direction;
        qreal tabStop, lineWidth, margin;
        QList<QTextOption::Tab> tabs;
        bool designMetrics;
        int dpiX, dpiY;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    KeptByUse<Key, LaidBlock, KeyHash> kept_;
};

} // namespace reader
