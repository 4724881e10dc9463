/*
 * Opens a form document and lists the controls that a merge can fill. Control runs from
 * ReadMergeTargets through OpenBody, which yields decrypted text or nothing, to ReadPage for the
 * pages that decompress; TargetRows then appends their rows to the one list in MergeTargetForm. An
 * empty body is the signal to stop, as no DOCUMENT_HEADER is found in it. TargetEntry turns a
 * finished target into the line that the wizard shows and stores in a link.
 */
#include "console/configurations/MergeTargets.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"
#include "common/page/TagIndex.h"

#include <exception>

namespace console {

namespace {

using common::page::TagIndex;

// Only the first kMarkerLength characters count, so the same letters further on in the document do
// not mark it as protected.
bool HasPasswordMarker(std::string_view text) {
    const std::string_view front = text.substr(0, common::kMarkerLength);
    return front.find("~pwpr~") != std::string_view::npos || front.find(common::kProtectionMark) != std::string_view::npos;
}

// The decrypted body, or empty when the document is protected or the user gave up on it.
std::string OpenBody(const std::string& path, MergeTargetForm& form) {
    const std::string file = common::GetFileData(path);
    // The configuration name is taken before the password check, so it reaches the caller even for
    // a protected document.
    if (common::IsFormDocument(file.substr(0, 100)))
        form.configName = common::Trim(common::MarkerWorkflowName(file));
    if (HasPasswordMarker(file)) {
        common::MsgBox("You need a password.");
        return {};
    }
    const auto cipher = common::CutCipherText(file);
    // text is only a view: file and cipher must stay alive as long as the loop uses it.
    const std::string_view text = cipher ? *cipher : std::string_view();
    for (;;) {
        std::string body = common::DecryptString(text, common::Keys().FormDocumentKey);
        if (common::HasRootTag(body))
            return body;
        if (common::MsgBox("You may either try again or cancel.", common::MsgButtons::OKCancel, common::MsgIcon::Critical,
                           "PASSWORD INCORRECT") != common::MsgAnswer::OK)
            return {};
    }
}

// The rows of a page go into the targets, each under its entry's kind and number; a grid's cells
// carry the grid's.
class TargetRows final : public common::page::RowSink {
public:
    TargetRows(int page, std::vector<MergeTarget>& out) : page_(page), out_(out) {}
    void Take(const common::page::PageField& f, common::page::FieldRow&& row) override {
        out_.push_back({page_, std::string(common::page::Facts(f.kind).block) + "_" + std::to_string(f.number),
                        std::move(row.name), std::move(row.row)});
    }
    // out_ is shared by the pages, so the count includes the targets of earlier pages.
    std::size_t Held() const override { return out_.size(); }

private:
    int page_;
    std::vector<MergeTarget>& out_;
};

void ReadPage(int page, const std::string& pageText, std::vector<MergeTarget>& out) {
    const common::page::PageFields fields(pageText, common::page::ReadingOf(common::page::FieldUse::MergeTargets),
                                          common::page::ControlScan::Text::Page);
    TargetRows rows(page, out);
    common::page::Rows(fields, page, rows);
}

} // namespace

// Page 2, id TextBox_3, name City and row 1 give "Page 2|TextBox_3|City (1)"; an id such as
// Label_4 gets no brackets. The wizard passes this text on as the target of a link, so its form
// matters beyond the display.
std::string TargetEntry(const MergeTarget& t) {
    std::string entry = "Page " + std::to_string(t.page) + "|" + t.id + "|" + t.name;
    if (t.id.find("Label") == std::string::npos)
        entry += " (" + t.row + ")";
    return entry;
}

MergeTargetForm ReadMergeTargets(const std::string& path) {
    // The form lives outside the try, so an exception on page 3 still returns the targets of pages
    // 1 and 2.
    MergeTargetForm form;
    try {
        const std::string body = OpenBody(path, form);
        const std::string header = common::GetValue("DOCUMENT_HEADER", body);
        if (header.empty())
            return form;
        bool ok = false;
        const double level = QString::fromStdString(common::Trim(common::GetValue("PROTECTION_LEVEL", header))).toDouble(&ok);
        // A missing or unreadable level leaves ok false and is not taken as level 2.
        if (ok && level == 2) {
            common::MsgBox("You need a password.");
            return form;
        }
        const std::string sizeList =
            common::DecryptString(common::GetValue("PAGE_KEY", header), common::Keys().PageSizeKey);
        const std::vector<std::string> sizes = sizeList.empty() ? std::vector<std::string>() : common::SplitBarList(sizeList);
        const TagIndex pages(body);
        // Entry 0 is skipped and entry n is the size of page n: "0|1200|900" gives 1200 for page 1
        // and 900 for page 2. The first page without a closing tag in the body ends the reading.
        for (std::size_t n = 1; n < sizes.size(); ++n) {
            if (body.find("/PAGE_" + std::to_string(n)) == std::string::npos)
                break;
            std::string text, error;
            bool sized = false;
            const long long size = QString::fromStdString(common::Trim(sizes[n])).toLongLong(&sized);
            if (!sized || !common::TryDecompressPage(pages.Value("PAGE_" + std::to_string(n)), size, text, &error)) {
                common::MsgBox(common::FromAnsi(sized ? error : "Page " + std::to_string(n) + " has no readable size."),
                               common::MsgButtons::OK, common::MsgIcon::Critical, "Error");
                continue;
            }
            ReadPage(static_cast<int>(n), text, form.targets);
        }
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::None, "GetWholeDocument");
    }
    return form;
}

} // namespace console
