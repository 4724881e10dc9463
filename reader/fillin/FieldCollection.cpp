/*
 * Gathers the fields of a document, page by page, into one flat list of name, value, table and
 * row, keeping those whose repeating flag matches the request. CollectDocumentFields chooses the
 * source for each page: the shown page comes from its live controls or from freshly built page
 * text, the others from their decompressed stored text. Both collectors append to the vector they
 * are given, so the result follows the page order. The row text differs by source, and readers of
 * the list must cope with both forms.
 */
#include "reader/fillin/FieldCollection.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"

#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"

#include <optional>

namespace reader {

namespace {

// A flag that cannot be read as a boolean matches neither request, so such a field is left out of
// both lists.
bool IsRepeatingFlag(std::string_view flag, bool repeating) {
    const std::optional<bool> truth = common::ToBoolean(flag);
    return truth && *truth == repeating;
}

} // namespace

void CollectStoredPageFields(std::string_view pageText, bool repeating, std::vector<DocumentField>& out) {
    using namespace common::page;
    const PageFields fields(common::GetValueView("CONTROLS", pageText), ReadingOf(FieldUse::Collected));
    auto trimmed = [](std::string_view text) { return common::FromAnsi(Cut(text, NameCut::Spaces)); };
    fields.Each([&](const PageField& f) {
        // Names are trimmed before the test, so a name of blanks only counts as empty and the
        // field is dropped.
        const QString name = trimmed(f[Part::Name]);
        if (name.isEmpty() || !IsRepeatingFlag(f.More("IsRepeatingField"), repeating))
            return;
        // The row is wrapped as " (3)" here, while CollectCurrentPageFields gives plain "3".
        // GetHighestRowOnOtherPages strips the wrapping again.
        out.push_back(
            {name, trimmed(f[Part::Value]), trimmed(f[Part::Table]), " (" + trimmed(f[Part::Row]) + ")"});
    });
}

void CollectCurrentPageFields(ActivePage& page, bool repeating, std::vector<DocumentField>& out) {
    frmDesign& surface = page.Surface();
    // The order is drop-down, check and then text boxes, each by control index, and not the order
    // on the page. Fields without a name are kept here, unlike those from stored text.
    for (int i = 1; i <= surface.cbo.UBound(); ++i)
        if (AXCombo* c = surface.cbo.Find(i); c && (c->IsRepeatingField() != 0) == repeating)
            out.push_back({c->FieldName(), c->Text(), c->TableName(), QString::number(c->RowNumber())});
    // A check box contributes its numeric value as text, not a caption.
    for (int i = 1; i <= surface.chk.UBound(); ++i)
        if (AXCheckBox* c = surface.chk.Find(i); c && (c->IsRepeatingField() != 0) == repeating)
            out.push_back({c->FieldName(), QString::number(c->Value()), c->TableName(),
                           QString::number(c->RowNumber())});
    for (int i = 1; i <= surface.txt.UBound(); ++i)
        if (AXTextBox* c = surface.txt.Find(i); c && (c->IsRepeatingField() != 0) == repeating)
            out.push_back({c->FieldName(), c->Text(), c->TableName(), QString::number(c->RowNumber())});
}

std::vector<DocumentField> CollectDocumentFields(ActiveDocument& document, bool repeating, ShownPage shown) {
    std::vector<DocumentField> out;
    StoredPages& pages = document.Pages();
    for (int n = 1; n <= pages.Count(); ++n) {
        // Without a loaded page even the current number is read from storage.
        if (n == document.CurrentPageNumber() && document.HasPage()) {
            if (shown == ShownPage::Controls)
                CollectCurrentPageFields(document.Page(), repeating, out);
            else
                CollectStoredPageFields(document.Page().BuildPageText(), repeating, out);
        } else {
            const StoredPage& stored = pages.Item(n);
            CollectStoredPageFields(common::DecompressPage(stored.CompressedText(), stored.DecompressedSize), repeating,
                                    out);
        }
    }
    return out;
}

} // namespace reader
