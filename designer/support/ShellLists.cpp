/*
 * Fills item lists from two sources: bar-separated values of the commands file, and the closing
 * markers of control groups found by scanning the footer text. The lists are reached only through
 * ItemList, so the same code serves a combo box or any other list.
 */
#include "designer/support/ShellLists.h"

#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QComboBox>
#include <stdexcept>
#include <vector>

namespace designer {

void ComboItems::Clear() {
    box_.clear();
}

void ComboItems::AddItem(const std::string& item) {
    box_.addItem(common::FromAnsi(item));
}

void FillFromCommands(ItemList& list, const std::string& tag) {
    const std::string value = common::GetCommandsValue(tag);
    if (value.empty())
        return;
    for (const std::string& item : common::SplitBars(value))
        list.AddItem(item);
}

void FillCommandList(ItemList& list) {
    FillFromCommands(list, "ListOfAllCommands");
}

void FillPropertyFieldList(ItemList& list) {
    FillFromCommands(list, "PropertyFieldList");
}

void FillControlGroupList(ItemList& list, const std::string& footerText) {
    list.Clear();
    static const std::string marker = "</@#$%";
    std::vector<std::string> added;
    for (std::size_t at = footerText.find(marker, 1); at != std::string::npos;
         at = footerText.find(marker, at + 1)) {
        const std::size_t close = footerText.find('>', at);
        if (close == std::string::npos)
            throw std::runtime_error("A control group's closing marker has no \">\".");
        // The name is what stands between the marker's six characters and the ">": in
        // "</@#$%Address>" with the marker at 10 and the ">" at 23, 23 - 10 - 6 gives the seven
        // letters of "Address".
        const std::string name = footerText.substr(at + marker.size(), close - at - marker.size());
        // Blank names are passed over, but the others are added untrimmed, and the comparison
        // below is exact, so "A" and "A " are two entries.
        if (common::Trim(name).empty())
            continue;
        bool seen = false;
        for (const std::string& n : added)
            seen = seen || n == name;
        if (!seen) {
            added.push_back(name);
            list.AddItem(name);
        }
    }
}

} // namespace designer
