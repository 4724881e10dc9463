/*
 * Keeps the evaluator's failure messages in a table indexed by number and fills their "$" marks
 * with details. BuildMessage copies the text that MessageText returns and hands it to
 * FillPlaceholder once for each detail, so the shared table is never changed.
 */
#include "reader/gridmath/ErrorTexts.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace reader::gridmath {

namespace {

// The argument separator is "," for every evaluator, so message 15 is fixed text.
std::array<std::string, 51> LoadErrorTexts() {
    // Slot 0 is unused so that a message number is its own index; slots not set here stay empty.
    std::array<std::string, 51> t;
    t[1] = "too many variables";
    t[2] = "Variable not found";
    t[4] = "abs symbols |.| mismatch";
    t[5] = "Syntax error at pos: $";
    t[6] = "Function < $ > unknown at pos: $";
    t[7] = "Too many closing brackets at pos: $";
    t[8] = "missing argument";
    t[9] = "Too many arguments at pos: $";
    t[11] = "Not enough closing brackets";
    t[12] = "Syntax error: $";
    t[13] = "Function < $ > missing?";
    t[14] = "Evaluation error < $($) > at pos: $";
    t[15] = std::string("Evaluation error < $($") + "," + " $) > at pos: $";
    t[16] = "Evaluation error < $ $ $ > at pos: $";
    t[17] = "Evaluation error < $($) > at pos: $";
    t[18] = "Variable < $ > not assigned";
    t[19] = "Constant unknown: $";
    t[20] = "Too many operations";
    t[21] = "Wrong DMS format";
    t[22] = "No DMS format";
    return t;
}

} // namespace

Detail::Detail(double v) : text(NumberForMessage(v)) {}

const std::string& MessageText(int id) {
    static const std::array<std::string, 51> texts = LoadErrorTexts();
    if (id < 1 || id > 50)
        throw std::out_of_range("no such message number");
    return texts[static_cast<size_t>(id)];
}

std::string FillPlaceholder(std::string_view value, std::string text) {
    const auto at = text.find('$');
    if (at != std::string::npos)
        text.replace(at, 1, value);
    return text;
}

std::string BuildMessage(int id, std::initializer_list<Detail> details) {
    std::string text = MessageText(id);
    // Each pass fills the leftmost mark still open, so the order of details matters: message 6
    // with "foo" and 4 becomes "Function < foo > unknown at pos: 4". Details beyond the last mark
    // are dropped.
    for (const Detail& d : details)
        text = FillPlaceholder(d.text, std::move(text));
    return text;
}

std::string NumberForMessage(double value) {
    char buf[64];
    // The conversion ignores the locale, and 15 digits hide binary rounding noise: 0.1 + 0.2 reads
    // 0.3, while 1e20 becomes 1E+20 after the loop below.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return "?";
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

} // namespace reader::gridmath
