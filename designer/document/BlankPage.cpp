/*
 * Builds the stored text of a page without controls by appending its header, control and footer
 * blocks in order, each line ending in CR LF.
 */
#include "designer/document/BlankPage.h"

namespace designer {

std::string BlankPageText(long width, long height, long backColor, std::optional<bool> addPageFlag) {
    std::string t;
    t += "\t<PAGE_HEADER>\r\n";
    t += "\t\t<WIDTH>" + std::to_string(width) + "</WIDTH>\r\n";
    t += "\t\t<HEIGHT>" + std::to_string(height) + "</HEIGHT>\r\n";
    t += "\t\t<BACK_COLOR>" + std::to_string(backColor) + "</BACK_COLOR>\r\n";
    t += "\t\t<BACK_IMAGE></BACK_IMAGE>\r\n";
    // Tests whether a flag was given, not its value: false still writes the line, with 0.
    if (addPageFlag)
        t += std::string("\t\t<IS_ADD_PAGE>") + (*addPageFlag ? "-1" : "0") + "</IS_ADD_PAGE>\r\n";
    t += "\t\t<HEADER_TEXT></HEADER_TEXT>\r\n";
    t += "\t</PAGE_HEADER>\r\n";
    t += "\t<CONTROLS>\r\n";
    t += "\t</CONTROLS>\r\n";
    t += "\t<PAGE_FOOTER>\r\n";
    t += "\t</PAGE_FOOTER>\r\n";
    return t;
}

} // namespace designer
