#pragma once
// The evaluator's failure messages by number and the builder that fills their "$" marks.
#include <initializer_list>
#include <string>
#include <string_view>

namespace reader::gridmath {

// One value put into a message: a text, or a number converted to its text form.
struct Detail {
    std::string text;
    Detail(std::string_view t) : text(t) {}
    Detail(const char* t) : text(t) {}
    Detail(const std::string& t) : text(t) {}
    Detail(int n) : text(std::to_string(n)) {}
    Detail(double v);
};

// The message text of a failure number, 1 to 50; numbers without a message give the empty text.
const std::string& MessageText(int id);

// Replaces the first "$" of text by value; a text without "$" stays as it is.
std::string FillPlaceholder(std::string_view value, std::string text);

// The message of id with its "$" marks filled from the left by the details given; marks left over stay "$".
std::string BuildMessage(int id, std::initializer_list<Detail> details = {});

// General decimal text of a value with "." as the decimal point and at most 15 significant digits.
std::string NumberForMessage(double value);

} // namespace reader::gridmath
