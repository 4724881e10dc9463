#pragma once
// The steps a kind's TakeBack is made of: its place, the font size its face rounds and the field name
// its control cleaned.
#include "designer/elements/FieldValues.h"

namespace designer {

template <class V, class Control> void TakePlace(V& v, const Control& c) {
    v.Left = c.Left();
    v.Top = c.Top();
    v.Width = c.Width();
    v.Height = c.Height();
}

// A face label keeps its font size rounded to four places.
template <class V, class Control> void TakeFontSize(V& v, const Control& c) {
    v.FontSize = static_cast<float>(c.FontSize());
}

// A data field's name obeys the field-name rule, which its control applies (and explains) when it
// shows a name; an edit's new name comes to the values unchanged and takes the rule here.
template <class V, class Control> void TakeFieldName(V& v, const Control& c) {
    const auto& named = c.LastNaming();
    v.FieldName = v.FieldName == named.given || v.FieldName == named.cleaned
                      ? named.cleaned
                      : CleanedFieldName(v.FieldName, false);
}

// A text or drop-down field: its place, the font size its face rounds, and its name.
template <class V, class Control> void TakeTypedField(V& v, const Control& c) {
    TakePlace(v, c);
    TakeFontSize(v, c);
    TakeFieldName(v, c);
}

} // namespace designer
