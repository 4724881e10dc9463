#pragma once
// One page of converted-document HTML made into page elements: every text run, rule and picture of
// such a page stands on a line of its own, placed by a CSS class rule or an inline style. The lines
// become element entries in Temp.xml of the working folder, which the page then loads.
#include <string>
#include <vector>

namespace designer {

class ActivePage;
class AXTextBox;

// Writes Temp.xml from the HTML file; false for an empty or blank name. Throws std::runtime_error
// (or common::ValueError) with the reason when a line cannot be converted; Temp.xml then holds the
// entries before that line and is not to be loaded. The page is marked changed in every case.
bool ImportCSS(ActivePage& page, const std::string& strFileName);
// The position rule line of a text line among the file's lines; empty when none matches.
std::string GetCoordinates(const std::vector<std::string>& lines, const std::string& line);
// The whole import: ImportCSS, the load of Temp.xml into the page, then, when asked, the removal of
// text boxes that cover labels. Failures are reported under "ImportHtmlPage"; false then.
bool ImportHtmlPage(ActivePage& page, const std::string& path, bool cleanUp);

// Removes every text box of the page that overlaps a label.
void StripBadTextFields(ActivePage& page);
// True when the text box's centre lies in a label or a label's centre lies in the text box, edges included.
bool TextBoxCoversLabel(ActivePage& page, const AXTextBox& box);

// An imported text with its repeated runs collapsed, its runs of one character shortened and its
// character references replaced; "&" is doubled for the label that shows it.
std::string CleanImportedText(std::string text);
// The text without every run from "<" through the next ">".
std::string StripTags(const std::string& text);

} // namespace designer
