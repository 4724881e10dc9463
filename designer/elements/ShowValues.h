#pragma once

// Steps that every boxed kind's Show takes alike: its place and size, and its font; and the keeping of
// a new element's values.
namespace designer {

// A new element holds its values and its control shows them; the values then take back what the
// control settles itself (see TakeBack).
template <class Control, class V, class E> void Keep(Control& c, const V& v, E& e) {
    e.SetValues(v);
    Show(c, v, e);
    TakeBack(e, c);
}

template <class Control, class Values>
void ShowBox(Control& c, const Values& v) {
    c.SetBounds(v.Left, v.Top, v.Width, v.Height);
}

template <class Control, class Values>
void ShowFont(Control& c, const Values& v) {
    c.SetFontName(v.FontName);
    c.SetFontSize(v.FontSize);
    c.SetFontBold(v.FontBold);
    c.SetFontItalic(v.FontItalic);
    c.SetFontStrikethrough(v.FontStrikethrough);
    c.SetFontUnderline(v.FontUnderline);
}

} // namespace designer
