#pragma once
// The look of a concealed field's box: the application's style, with the box's mask character in place
// of each typed one.
#include <QChar>

class QStyle;

namespace reader {

// One style per mask character, made when first asked and kept for the application's life: given to
// every box with that mask, where a style sheet of its own would give each box a style made and
// polished for it alone.
QStyle* MaskStyle(QChar mask);

} // namespace reader
