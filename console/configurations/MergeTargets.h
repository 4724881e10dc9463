#pragma once
// The controls of a target form that a merge can fill: read from the form document in the templates
// folder with the suite's form-document key, page by page, each kind in a fixed order.
#include <optional>
#include <string>
#include <vector>

namespace console {

struct MergeTarget {
    int page = 0;
    std::string id;   // kind, "_" and number: "TextBox_3"; a grid's cells carry the grid's
    std::string name; // bound field; a label's text; a rich text box's RTF
    std::string row;  // empty for labels and rich text boxes
};

// "Page " + page + "|" + id + "|" + name, then " (" + row + ")" unless the id names a label.
std::string TargetEntry(const MergeTarget& target);

struct MergeTargetForm {
    // The configuration the form was made for, from the marker of a form document; none otherwise.
    std::optional<std::string> configName;
    std::vector<MergeTarget> targets;
};

// Reads the document at `path`. A protected document says "You need a password." and lists nothing;
// one whose body does not open asks to try again or cancel; a page that does not open is reported and
// the next page is read. Never throws.
MergeTargetForm ReadMergeTargets(const std::string& path);

} // namespace console
