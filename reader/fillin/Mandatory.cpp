/*
 * Finds mandatory fields left empty and decides whether the form is complete. MandatoryCheck
 * gathers them from all pages into one text of "name (row)|" entries. EnforceAllMandatoryFields
 * splits that text and asks GetFieldValue about each entry, so a field left empty on one page
 * passes when another page holds its value.
 */
#include "reader/fillin/Mandatory.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/FieldReferences.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"

#include <stdexcept>

namespace reader {

namespace {

// EnforceAllMandatoryFields relies on this shape: it splits at the bar and reads the rest with
// GetRowNumber and ReferenceName.
QString Entry(const QString& name, const QString& row) {
    return name + " (" + row + ")|";
}

QString Trimmed(std::string_view text) {
    return common::FromAnsi(common::page::Cut(text, common::page::NameCut::Spaces));
}

} // namespace

QString MandatoryOnCurrentPage(ActivePage& page) {
    QString part;
    PageControls& pc = page.PageControls();
    for (auto& e : pc.DropDownBoxes())
        if (AXCombo* c = e->vbControl; c && c->IsMandatory() != 0 && c->Text().trimmed().isEmpty())
            part += Entry(QString::fromStdString(e->values.FieldName), QString::number(c->RowNumber()));
    for (auto& e : pc.TextBoxes())
        if (AXTextBox* c = e->vbControl; c && c->IsMandatory() != 0 && c->Text().trimmed().isEmpty())
            part += Entry(c->FieldName(), QString::number(c->RowNumber()));
    for (auto& e : pc.AudioSignBoxes())
        if (AudioSign* c = e->vbControl; c && c->IsMandatory() != 0 && c->Text().trimmed().isEmpty())
            part += Entry(c->FieldName(), {});
    return part;
}

QString MandatoryOnStoredPage(const std::string& pageText) {
    using namespace common::page;
    const PageFields fields(common::GetValueView("CONTROLS", pageText), ReadingOf(FieldUse::Mandatory));
    QString part;
    fields.Each([&](const PageField& f) {
        // An empty flag or "0" means not mandatory; any other text makes the field mandatory. A
        // value of spaces alone counts as empty.
        const std::string_view mandatory = Cut(f.More("IsMandatory"), NameCut::Spaces);
        if (mandatory.empty() || mandatory == "0" || !Cut(f[Part::Value], NameCut::Spaces).empty())
            return;
        part += Entry(Trimmed(f[Part::Name]), Trimmed(f[Part::Row]));
    });
    return part;
}

QString MandatoryCheck(ActiveDocument& document) {
    QString list;
    StoredPages& pages = document.Pages();
    for (int p = 1; p <= pages.Count(); ++p) {
        // Each page adds a bar even when nothing is missing, so three complete pages give "|||".
        list += '|';
        if (p == document.CurrentPageNumber() && document.HasPage()) {
            list += MandatoryOnCurrentPage(document.Page());
        } else {
            const StoredPage& stored = pages.Item(p);
            std::string error;
            std::string text;
            // Skipping an unreadable page would let its empty fields go unnoticed, so the whole
            // check fails instead.
            if (!common::TryDecompressPage(stored.CompressedText(), stored.DecompressedSize, text, &error))
                throw std::runtime_error("Page " + std::to_string(p) + " cannot be read: " + error);
            list += MandatoryOnStoredPage(text);
        }
    }
    return list;
}

bool EnforceAllMandatoryFields(ActiveDocument& document) {
    QStringList pieces;
    try {
        const QString list = MandatoryCheck(document);
        // Only page bars are left when nothing is missing, and these must not count as entries.
        if (QString(list).remove('|').trimmed().isEmpty())
            return true;
        pieces = list.split('|', Qt::SkipEmptyParts);
        bool complete = true;
        for (const QString& piece : pieces) {
            QString reference = piece;
            reference.remove(' ');
            // One entry without a value on any page settles the answer, so the loop stops there.
            // The message below still lists every piece, including those filled on another page.
            if (GetFieldValue(document, reference).trimmed().isEmpty()) {
                complete = false;
                break;
            }
        }
        if (complete)
            return true;
    } catch (const std::exception& e) {
        document.WriteSysLog(std::string("Error in modMain_EnforceAllMandatoryFields: ") + e.what());
        // An exception from MandatoryCheck leaves pieces empty: the form is refused with a log
        // entry but no message. A later one still shows the list.
        if (pieces.isEmpty())
            return false;
    }
    QStringList lines;
    for (const QString& piece : pieces) {
        const int row = GetRowNumber(piece);
        QString name = ReferenceName(piece);
        name.replace('_', ' ');
        const int open = piece.indexOf('(');
        // Row 0 is left out of the message: "City (0)" shows as "City", and "Unit_Price (2)" as
        // "Unit Price (2)".
        lines << (row == 0 ? name : name + " " + piece.mid(open).trimmed());
    }
    common::MsgBox("Form is incomplete. You need to complete the following field(s):\r\n\r\n" + lines.join("\r\n"),
                   common::MsgButtons::OK, common::MsgIcon::Exclamation, "Cannot send");
    return false;
}

} // namespace reader
