#pragma once
// Property settings that several design-time controls take in the same way: the font group and the
// place on the page. Each returns true when it handled the property.
#include "common/ValueRules.h"

#include <string>

namespace designer {

template <class Control> bool SetFontSetting(Control& c, const std::string& n, const std::string& v) {
    if (n == "FontName")
        c.SetFontName(v);
    else if (n == "FontSize")
        c.SetFontSize(common::StrictNumber(v));
    else if (n == "IsBold")
        c.SetFontBold(common::StrictBoolean(v));
    else if (n == "IsItalic")
        c.SetFontItalic(common::StrictBoolean(v));
    else if (n == "IsStricken")
        c.SetFontStrikethrough(common::StrictBoolean(v));
    else if (n == "IsUnderlined")
        c.SetFontUnderline(common::StrictBoolean(v));
    else
        return false;
    return true;
}

template <class Control> bool SetPlaceSetting(Control& c, const std::string& n, const std::string& v) {
    if (n == "Height")
        c.SetHeight(common::StrictSingle(v));
    else if (n == "Width")
        c.SetWidth(common::StrictSingle(v));
    else if (n == "Left")
        c.SetLeft(common::StrictSingle(v));
    else if (n == "Top")
        c.SetTop(common::StrictSingle(v));
    else
        return false;
    return true;
}

} // namespace designer
