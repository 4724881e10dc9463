/*
 * Reads the named fields of the whole document into one flat list, walking the stored pages in
 * order. The page on show is taken from its page object, so edits not yet put back into the store
 * are seen; the others are inflated from their stored form.
 */
#include "reader/return/DocumentFields.h"

#include "reader/document/ActiveDocument.h"
#include "reader/fillin/FieldCollection.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"

namespace reader {

namespace {

void CollectPage(const std::string& pageText, bool repeating, std::vector<DocumentField>& out) {
    const std::string controls = common::GetValue("CONTROLS", pageText);
    for (const char* kind : {"DropDownBox_", "CheckBox_", "TextBox_"}) {
        const bool checkBox = std::string_view(kind) == "CheckBox_";
        // Blocks count up from 1 and the first missing one ends the kind: with TextBox_1 and
        // TextBox_3, just the first is read.
        for (int n = 1;; ++n) {
            const std::string block = common::GetValue(kind + std::to_string(n), controls);
            if (block.empty())
                break;
            const std::string name = common::Trim(common::GetValue("FieldName", block));
            // An unnamed field or one of the other group is skipped without ending the count.
            if (name.empty() || !IsRepeatingFieldBlock(block, repeating))
                continue;
            out.push_back({name, common::Trim(common::GetValue(checkBox ? "Value" : "Text", block))});
        }
    }
}

} // namespace

std::vector<DocumentField> CollectDocumentFields(ActiveDocument& doc, bool repeating) {
    std::vector<DocumentField> fields;
    StoredPages& pages = doc.Pages();
    for (int n = 1; n <= pages.Count(); ++n) {
        if (n == doc.CurrentPageNumber() && doc.HasPage()) {
            CollectPage(doc.Page().BuildPageText(), repeating, fields);
        } else {
            const StoredPage& page = pages.Item(n);
            CollectPage(common::DecompressPage(page.CompressedText(), page.DecompressedSize), repeating, fields);
        }
    }
    return fields;
}

} // namespace reader
