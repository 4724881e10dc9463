#pragma once

// Steps that every boxed kind's Show takes alike: its place and size, and its font.
namespace designer {

template <class Control, class Values>
void ShowBox(Control& c, const Values& v) {
    c.SetLeft(v.Left);
    c.SetTop(v.Top);
    c.SetWidth(v.Width);
    c.SetHeight(v.Height);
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
