#pragma once
// The font family that a label, a button and a voice signature keep: the one their shown font reads
// back, which is how their page has it from then on (a name that lists several families keeps the
// first).
#include "common/page/Values.h"
#include "common/text/Text.h"

#include <QFont>

namespace reader {

template <common::page::Fonted V>
void KeepShownFamily(V& v, const QFont& shown) {
    v.FontName = common::ToAnsi(shown.family());
}

} // namespace reader
