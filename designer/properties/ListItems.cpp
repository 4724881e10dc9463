/*
 * Appends entries to a list box, each converted by common::FromAnsi.
 */
#include "designer/properties/ListItems.h"

#include "common/text/Text.h"

namespace designer {

void ListWidgetItems::AddItem(const std::string& item) {
    list_.addItem(common::FromAnsi(item));
}

} // namespace designer
