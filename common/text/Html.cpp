/*
 * Works in a single pass, so the ampersands of the references it writes are not escaped again.
 */
#include "common/text/Html.h"

namespace common {

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Apostrophes pass unchanged, so an attribute holding this text needs double quotes.
        default: out += ch;
        }
    }
    return out;
}

} // namespace common
