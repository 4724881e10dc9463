#pragma once
// Lists that the designer's windows fill from Commands.xml and from the document footer.
#include "designer/elements/PageControls.h"

#include <string>

class QComboBox;

namespace designer {

// ItemList over a combo box (texts shown as Windows-1252 bytes).
class ComboItems : public ItemList {
public:
    explicit ComboItems(QComboBox& box) : box_(box) {}
    void Clear() override;
    void AddItem(const std::string& item) override;

private:
    QComboBox& box_;
};

// Adds every "|"-piece of a Commands.xml tag's value, in order, empty pieces included; adds nothing
// when the value is empty. The list is not emptied first.
void FillFromCommands(ItemList& list, const std::string& tag);
// The button wizard's command words (ListOfAllCommands).
void FillCommandList(ItemList& list);
// The standard field names (PropertyFieldList).
void FillPropertyFieldList(ItemList& list);
// Empties the list, then adds the name of every embedded control group of the footer text, in the
// order of the closing markers, each name once. Throws std::runtime_error for a closing marker
// without its ">".
void FillControlGroupList(ItemList& list, const std::string& footerText);

} // namespace designer
