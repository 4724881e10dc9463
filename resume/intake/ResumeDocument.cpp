/*
 * Turns the file of one returned resume into a ResumeDocument: the decrypted body, the header
 * values and a flat list of fields. ReadResumeDocument runs three stages in order,
 * GetWholeDocument, LoadDocHeaderData and SplitPages, and each needs what the one before left in
 * the document. The stages report trouble through doc.failure instead of throwing it, and a
 * non-empty failure stops the later ones. SplitPages pairs the page blocks with the decrypted size
 * list and hands them to ParsePageControls, which collects the rows through ResumeRows.
 */
#include "resume/intake/ResumeDocument.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/DocumentCaps.h"
#include "common/page/Fields.h"

#include <QString>
#include <QTime>
#include <array>
#include <cmath>
#include <string_view>

namespace resume {

namespace {

using common::Trim;
// Looks for either mark only within the first kMarkerLength characters, so the same text further
// down the body does not make a document count as protected.
bool Protected(const std::string& text) {
    const std::string_view front = std::string_view(text).substr(0, common::kMarkerLength);
    return front.find(common::kProtectionMark) != std::string_view::npos ||
           front.find("~pwpr~") != std::string_view::npos;
}

// Shared by the body stage and the header stage. Clearing the text and setting the failure
// together keeps a half-read body from being used once the document is unreadable.
void NeedPassword(ResumeDocument& doc) {
    common::MsgBox("You need a password.", common::MsgButtons::OK, common::MsgIcon::None,
                   common::ApplicationTitle());
    doc.text.clear();
    doc.failure = "The resume is protected and no document password is set";
}

// Ends each entry with "|", the last one too, so splitting the result leaves one extra piece at
// the end; GetPrimaryTable stops before that piece. No fields give an empty text.
template <class Get> std::string List(const std::vector<Field>& fields, Get get) {
    std::string out;
    for (const Field& f : fields)
        out += get(f) + "|";
    return out;
}

} // namespace

std::string ResumeDocument::TableNameList() const {
    return List(fields, [](const Field& f) { return f.table; });
}

std::string ResumeDocument::RowNumberList() const {
    return List(fields, [](const Field& f) { return f.row; });
}

// A missing answer means cancel and ends the retry loop in GetWholeDocument; any text that comes
// back is tried as the next key.
std::optional<std::string> AskDocumentPassword() {
    const auto typed =
        common::InputBox("Please type the password of this resume.", "PASSWORD INCORRECT", {}, true);
    if (!typed)
        return std::nullopt;
    return common::ToAnsi(*typed);
}

void ReadResumeDocument(ResumeDocument& doc, const std::string& path, const std::string& password,
                        const PasswordPrompt& prompt) {
    GetWholeDocument(doc, path, password, prompt);
    // Readable is asked again before each stage, because the header stage can fail after the body
    // was read well.
    if (doc.Readable())
        LoadDocHeaderData(doc, password);
    if (doc.Readable())
        SplitPages(doc);
}

// Cuts the marker and the trailer off the file and decrypts what lies between. A body counts as
// decrypted when it has its root tag; that is the only sign here that the key was right.
void GetWholeDocument(ResumeDocument& doc, const std::string& path, const std::string& password,
                      const PasswordPrompt& prompt) {
    doc = ResumeDocument();
    doc.text = common::GetFileData(path);
    // Must come before the substr below: the lengths are unsigned, so a shorter file would make
    // the subtraction wrap round to a huge count.
    if (doc.text.size() < common::kMarkerLength + common::kTrailerLength) {
        doc.failure = "The file holds " + std::to_string(doc.text.size()) +
                      " characters, too few for a returned resume";
        doc.text.clear();
        return;
    }
    const bool isProtected = Protected(doc.text);
    const std::string body = doc.text.substr(common::kMarkerLength, doc.text.size() - common::kMarkerLength -
                                                                        common::kTrailerLength);
    // Without a configured password a protected resume fails here at once; the prompt is reached
    // only after a password was tried and did not fit.
    if (isProtected && password.empty()) {
        NeedPassword(doc);
        return;
    }
    std::string key = isProtected ? password : common::Keys().FormDocumentKey;
    for (;;) {
        // Decrypts from body, which stays unchanged, and not from doc.text, which holds the result
        // of the last attempt. Each new key therefore starts from the same encrypted text.
        doc.text = common::DecryptString(body, key);
        if (common::HasRootTag(doc.text))
            return;
        doc.text.clear();
        if (!isProtected) {
            // The built-in key always fits an intact document: asking for another would not help.
            doc.failure = "The resume is damaged and cannot be decrypted";
            return;
        }
        const auto answer =
            common::MsgBox("You may either try again or cancel.", common::MsgButtons::OKCancel,
                           common::MsgIcon::Critical, "PASSWORD INCORRECT");
        // An empty prompt function is treated like a cancel, so a caller without a user to ask
        // still leaves the loop.
        const std::optional<std::string> typed =
            answer == common::MsgAnswer::OK && prompt ? prompt() : std::nullopt;
        if (!typed) {
            doc.failure = "The document password is incorrect";
            return;
        }
        key = *typed;
    }
}

// Needs the decrypted body in doc.text. A protection level that is not a number is taken as a sign
// of a damaged header and ends the reading before any other value is used.
void LoadDocHeaderData(ResumeDocument& doc, const std::string& password) {
    const std::string header = common::GetValue("DOCUMENT_HEADER", doc.text);
    const auto value = [&header](std::string_view tag) { return common::page::HeaderValue(tag, header); };
    bool numeric = false;
    const double levelValue = QString::fromStdString(Trim(value("PROTECTION_LEVEL"))).toDouble(&numeric);
    if (!numeric) {
        doc.text.clear();
        doc.failure = "The resume's header is damaged";
        return;
    }
    std::string seconds = common::NumberText(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
    // Dropping the point leaves digits only: a time text of 45296.789 is added to the ID code as
    // 45296789.
    std::erase(seconds, '.');
    doc.returnerId = value("ID_CODE") + seconds;
    // The level is rounded before the comparison, so "2" and "2.0" both ask for the password
    // check. Other levels skip it.
    if (std::lround(levelValue) == 2) {
        if (password.empty()) {
            NeedPassword(doc);
            return;
        }
        const std::string stored = value("PASSWORD");
        // The header keeps a hash of the password; older documents keep the password itself.
        const bool matches = stored.rfind("$argon2", 0) == 0 ? common::VerifyPassword(stored, password)
                                                             : common::SecretsEqual(stored, password);
        if (!matches) {
            doc.text.clear();
            doc.failure = "The document password does not match the resume's";
            return;
        }
    }
    // The size list is itself encrypted, under a key of its own. It must be in place before
    // SplitPages, which reads no page when the list is empty.
    doc.pageSizes = common::DecryptString(value("PAGE_KEY"), common::Keys().PageSizeKey);
    doc.databaseName = value("DATABASE_NAME");
}

// Expects a readable document, since the cap check below overwrites doc.failure. Pages are matched
// to sizes by position: with "|1200|800" the first page gets 1200, the second 800, and a third
// would end the loop.
void SplitPages(ResumeDocument& doc) {
    doc.fields.clear();
    const std::vector<std::string> sizes =
        doc.pageSizes.empty() ? std::vector<std::string>() : common::SplitBars(doc.pageSizes);
    std::size_t i = 1; // entry 0 precedes the first "|"
    const std::vector<common::PageBlockView> pages = common::PageBlockViews(doc.text);
    doc.failure = common::page::PagesPastCap(pages.size(), sizes);
    for (const common::PageBlockView& page : pages) {
        // This ends the reading and does not skip one page: blocks after an added page are not
        // read either. The Readable test also stops the loop when the cap check or the page before
        // has failed.
        if (page.addPage || i >= sizes.size() || !doc.Readable())
            break;
        const std::string& sizeText = sizes[i++];
        // At most nine digits are let through, so the largest value is 999999999. That fits a
        // 32-bit long, and std::stol below can neither overflow nor meet a character it cannot
        // read.
        if (sizeText.empty() || sizeText.size() > 9 ||
            sizeText.find_first_not_of("0123456789") != std::string::npos) {
            doc.failure = "Page " + std::to_string(page.number) + " has no usable size";
            break;
        }
        ParsePageControls(doc, page.number, page.compressed, std::stol(sizeText));
    }
}

namespace {

// A page past the document's caps makes no field: the document fails for `why`, when it says one.
bool PastCap(ResumeDocument& doc, std::string why) {
    // An empty reason leaves the document as it is. Otherwise the fields of earlier pages go too,
    // not just those of the page that went past the cap.
    if (!why.empty()) {
        doc.failure = std::move(why);
        doc.fields.clear();
    }
    return !doc.Readable();
}

// The rows of a page go into the resume's fields.
class ResumeRows final : public common::page::RowSink {
public:
    // Keeps a reference to the document, so the sink must not outlive it; ParsePageControls makes
    // one for each page on its stack.
    ResumeRows(ResumeDocument& doc, int page) : doc_(doc), page_(page) {}
    void Take(const common::page::PageField&, common::page::FieldRow&& row) override {
        doc_.fields.push_back({std::move(row.name), std::move(row.table), std::move(row.type), std::move(row.row),
                               std::move(row.value)});
    }
    // Turns false as soon as a failure is set, for example by Misaligned or by a grid that does
    // not fit.
    bool Reading() const override { return doc_.Readable(); }
    bool GridFits(const common::page::PageField& f, const std::array<std::string_view, 5>& lists) override {
        // The fields already taken count as well, so the cap holds for the whole document and not
        // for one grid.
        return !PastCap(doc_, common::page::GridPastCap(page_, f.number, lists, doc_.fields.size()));
    }
    // Lists that do not line up would put values under the wrong columns.
    void Misaligned(const common::page::PageField& f) override {
        doc_.failure = "The cell lists of grid " + std::to_string(f.number) + " on page " + std::to_string(page_) +
                       " do not line up";
    }

private:
    ResumeDocument& doc_;
    int page_;
};

} // namespace

// Adds the fields of one page to those already in the document. When the page cannot be
// decompressed, the fields of earlier pages stay in the list, so callers must check Readable
// before they use them.
void ParsePageControls(ResumeDocument& doc, int page, std::string_view compressedText, long pageSize) {
    std::string text, error;
    if (!common::TryDecompressPage(compressedText, pageSize, text, &error)) {
        doc.failure = "Page " + std::to_string(page) + " is damaged: " + error;
        return;
    }
    // This is a view and no copy, so text has to stay alive and unchanged until Rows has finished.
    const std::string_view controls = common::GetValueView("CONTROLS", text);
    // The pass over the page's controls counts their entry tags, and the count is checked before any
    // field is made.
    const common::page::PageFields fields(controls, common::page::ReadingOf(common::page::FieldUse::Resume),
                                          common::page::ControlScan::Text::Controls,
                                          common::page::PageFieldsRoom(doc.fields.size()));
    if (PastCap(doc, common::page::PageFieldsPastCap(page, fields, doc.fields.size())))
        return;
    ResumeRows rows(doc, page);
    common::page::Rows(fields, page, rows);
}

// Walks both lists side by side. With tables "Skills|Main|" and rows "1|0|", entry 0 has row 1 and
// is passed over, entry 1 has row 0, and the result is "Main".
std::string GetPrimaryTable(const std::string& tables, const std::string& rows,
                            const std::string& databaseName) {
    const auto t = common::SplitBars(tables);
    const auto r = common::SplitBars(rows);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        bool ok = false;
        // A row list shorter than the table list leaves ok false, as a blank entry does, and both
        // end in the message below. The number is checked before the table name, so a blank table
        // still needs a numeric row.
        const double n = i < r.size() ? QString::fromStdString(Trim(r[i])).toDouble(&ok) : 0;
        if (!ok) {
            common::MsgBox("The row list holds an entry that is no number.", common::MsgButtons::OK,
                           common::MsgIcon::Information, "Error in GetPrimaryTable");
            return {};
        }
        if (!Trim(t[i]).empty() && n == 0)
            return Trim(t[i]);
    }
    return databaseName;
}

} // namespace resume
