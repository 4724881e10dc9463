#include "reader/fillin/FieldCollection.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"

#include <optional>

namespace reader {

void CollectedFields::Append(const QString& name, const QString& value, const QString& table, const QString& row) {
    FieldNames << name;
    FieldValues << value;
    TableNames << table;
    RowNumbers << row;
}

bool IsRepeatingFieldBlock(const std::string& block, bool repeating) {
    const std::optional<bool> flag = common::ToBoolean(common::GetValue("IsRepeatingField", block));
    return flag && *flag == repeating;
}

void CollectStoredPageFields(const std::string& pageText, bool repeating, CollectedFields& out) {
    const std::string controls = common::GetValue("CONTROLS", pageText);
    auto tag = [](const char* name, const std::string& block) {
        return common::FromAnsi(common::Trim(common::GetValue(name, block)));
    };
    for (const char* kind : {"DropDownBox_", "CheckBox_", "TextBox_"}) {
        const bool checkBox = std::string_view(kind) == "CheckBox_";
        for (int n = 1;; ++n) {
            const std::string block = common::GetValue(kind + std::to_string(n), controls);
            if (block.empty())
                break;
            const QString name = tag("FieldName", block);
            if (name.isEmpty() || !IsRepeatingFieldBlock(block, repeating))
                continue;
            out.Append(name, tag(checkBox ? "Value" : "Text", block), tag("TableName", block),
                       " (" + tag("RowNumber", block) + ")");
        }
    }
}

void CollectCurrentPageFields(ActivePage& page, bool repeating, CollectedFields& out) {
    frmDesign& surface = page.Surface();
    for (int i = 1; i <= surface.cbo.UBound(); ++i)
        if (AXCombo* c = surface.cbo.Find(i); c && (c->IsRepeatingField() != 0) == repeating)
            out.Append(c->FieldName(), c->Text(), c->TableName(), QString::number(c->RowNumber()));
    for (int i = 1; i <= surface.chk.UBound(); ++i)
        if (AXCheckBox* c = surface.chk.Find(i); c && (c->IsRepeatingField() != 0) == repeating)
            out.Append(c->FieldName(), QString::number(c->Value()), c->TableName(),
                       QString::number(c->RowNumber()));
    for (int i = 1; i <= surface.txt.UBound(); ++i)
        if (AXTextBox* c = surface.txt.Find(i); c && (c->IsRepeatingField() != 0) == repeating)
            out.Append(c->FieldName(), c->Text(), c->TableName(), QString::number(c->RowNumber()));
}

void CollectDocumentFields(ActiveDocument& document, bool repeating, CollectedFields& out) {
    out = {};
    StoredPages& pages = document.Pages();
    for (int n = 1; n <= pages.Count(); ++n) {
        if (n == document.CurrentPageNumber() && document.HasPage()) {
            CollectCurrentPageFields(document.Page(), repeating, out);
        } else {
            const StoredPage& stored = pages.Item(n);
            CollectStoredPageFields(common::DecompressPage(stored.CompressedText(), stored.DecompressedSize), repeating,
                                    out);
        }
    }
}

} // namespace reader
