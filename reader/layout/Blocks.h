#pragma once
// Control-group blocks: the templates the document footer holds, the pasted copies on the page (their
// BlockName and BlockNum), and the page checks around them.
#include "reader/elements/KindTraits.h"

#include <string>
#include <vector>

namespace reader {

class ActiveDocument;
class frmDesign;

// Calls f with the control array of every kind of repeating field on the surface (a frmDesign), in
// the order the arrays are made.
template <class Surface, class F> void ForEachRowFamily(Surface& surface, F&& f) {
    surface.ForEachArray([&](auto& family) {
        if constexpr (requires { family[1]->TableName(), family[1]->RowNumber(), family[1]->IsRepeatingField(); })
            if (family.Kind() && Traits(*family.Kind()).inTableRows)
                f(family);
    });
}

// The parts of a text between the separators; a text without one is one part.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

// ---- Templates ----
// The template of a group in the footer, tab characters removed; empty when the footer has none.
std::string TemplateText(const std::string& footer, const std::string& groupName);
std::vector<std::string> TemplateLines(const std::string& templateText);
// The element block names of the template ("TextBox_1", ...), free lines left out.
std::vector<std::string> ElementTags(const std::vector<std::string>& lines);
// The first non-empty TableName of the template's blocks, in order; empty when none.
std::string GroupTable(const std::vector<std::string>& tags, const std::string& templateText);

// Geometry of a template. `surfaceTwips` is the surface's height (top) or width (left) in twips,
// the start value that any pixel value is below. A value that is no number throws.
int GetTemplateTop(const std::vector<std::string>& lines, int surfaceTwips);
int GetTemplateLeft(const std::vector<std::string>& lines, int surfaceTwips);
int GetTemplateBottom(const std::vector<std::string>& lines);
int GetTemplateRight(const std::vector<std::string>& lines);
// The FieldName of the template's upper-left element.
std::string GetFirstGroupField(const std::vector<std::string>& tags, const std::string& templateText,
                               int surfaceHeightTwips, int surfaceWidthTwips);

// Empty BlockName and BlockNum tags before the closing tag of every block that has no BlockName.
void AddBlockPlaceholders(std::string& templateText);

// ---- The shown page ----
int GetHighestBlockNum(ActiveDocument& document, const std::string& groupName);
void RemoveBlockElements(ActiveDocument& document, const std::string& groupName, int blockNum);
// A text, drop-down or check box control (any index) of that table.
bool IsTableOnPage(frmDesign& surface, const std::string& tableName);
// A label (any index) captioned as the text's first "Anchor=" value up to the next "^".
bool IsAnchorOnPage(frmDesign& surface, const std::string& text);
// The smallest RowNumber of the table's fields on the surface, 1000 when none.
int GetLowestTableRow(frmDesign& surface, const std::string& tableName);
// Distance from the table's lowest row to the next, measured by the first field of the lowest row.
float FindRowControls(frmDesign& surface, const std::string& tableName);

} // namespace reader
