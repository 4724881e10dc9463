#include "console/core/FormReader.h"

#include "console/core/TargetDatabase.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"
#include "common/page/Kinds.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace console {

FormReaderState Reader;

namespace {

using common::page::Kind;

// The value less the spaces around it.
std::string_view Trimmed(std::string_view text) {
    return common::page::Cut(text, common::page::NameCut::Spaces);
}

bool HasPasswordMarker(std::string_view text) {
    const std::string_view front = text.substr(0, common::kMarkerLength);
    return front.find("~pwpr~") != std::string_view::npos ||
           front.find(common::kProtectionMark) != std::string_view::npos;
}

bool Whole(const DocumentField& f) {
    for (const std::string* s : {&f.name, &f.table, &f.row, &f.type, &f.width})
        if (s->find('|') != std::string::npos)
            return false;
    return true;
}

template <typename Member> std::string List(Member member) {
    std::string out;
    for (const DocumentField& f : Reader.Fields)
        if (Whole(f))
            out += f.*member + "|";
    return out;
}

// Which page numbers below `count` the text holds "/PAGE_n" for, found in one pass: every digit run
// after a "/PAGE_" holds all its leading parts ("/PAGE_12" holds "/PAGE_1" as well). A number as
// to_string writes it never starts with 0.
std::vector<bool> PageEnds(std::string_view text, std::size_t count) {
    constexpr std::string_view mark = "/PAGE_";
    std::vector<bool> found(count);
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        std::size_t p = at + mark.size();
        if (p < text.size() && text[p] == '0')
            continue;
        for (std::size_t n = 0; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
            n = n * 10 + static_cast<std::size_t>(text[p] - '0');
            if (n >= count)
                break;
            found[n] = true;
        }
    }
    return found;
}

// Where the first "<PAGE_n>" and the first "</PAGE_n>" of the text stand, for every n below `count`
// (npos where there is none), found in one pass over the text's "<".
struct PageTags {
    std::vector<std::size_t> open, close;
};

PageTags FindPageTags(std::string_view text, std::size_t count) {
    constexpr std::size_t npos = std::string_view::npos;
    constexpr std::string_view mark = "PAGE_";
    PageTags tags{std::vector<std::size_t>(count, npos), std::vector<std::size_t>(count, npos)};
    const std::size_t size = text.size();
    for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
        const bool closing = lt + 1 < size && text[lt + 1] == '/';
        std::size_t p = lt + 1 + (closing ? 1 : 0);
        if (text.substr(p, mark.size()) != mark)
            continue;
        p += mark.size();
        // The name holds n as to_string writes it, and nothing after it.
        if (p >= size || text[p] < '1' || text[p] > '9')
            continue;
        std::size_t n = 0;
        for (; p < size && text[p] >= '0' && text[p] <= '9' && n < count; ++p)
            n = n * 10 + static_cast<std::size_t>(text[p] - '0');
        if (n >= count || p >= size || text[p] != '>')
            continue;
        std::size_t& at = closing ? tags.close[n] : tags.open[n];
        if (at == npos)
            at = lt;
    }
    return tags;
}

// The text of page n's block as the tag routines read it: empty without its closing tag, and read
// from the start of the text when the closing tag comes first (kept in `fallback`).
std::string_view PageBlock(std::string_view text, const PageTags& tags, std::size_t n, std::string& fallback) {
    const std::size_t open = tags.open[n], close = tags.close[n];
    if (close == std::string_view::npos)
        return {};
    const std::string tag = "PAGE_" + std::to_string(n);
    if (open != std::string_view::npos && open < close) {
        const std::size_t start = open + tag.size() + 2;
        return text.substr(start, close - start);
    }
    fallback = common::GetValue(tag, text);
    return fallback;
}

// A page size as QString::toLong reads it; plain digits, as the designer writes them, without it.
bool ReadSize(std::string_view text, long& size) {
    const std::string_view digits = Trimmed(text);
    if (!digits.empty() && digits.size() <= 18 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        size = 0;
        for (const char c : digits)
            size = size * 10 + (c - '0');
        return true;
    }
    bool ok = false;
    size = QString::fromStdString(std::string(digits)).toLong(&ok);
    return ok;
}

void ShowReadError(const std::string& description) {
    common::MsgBox(common::FromAnsi(description), common::MsgButtons::OK, common::MsgIcon::Critical, "Error");
}

} // namespace

void ClearFieldLists() {
    Reader.Fields.clear();
}

std::string FieldNameList() {
    return List(&DocumentField::name);
}
std::string TableNameList() {
    return List(&DocumentField::table);
}
std::string RowNumberList() {
    return List(&DocumentField::row);
}
std::string FieldTypeList() {
    return List(&DocumentField::type);
}
std::string FieldWidthList() {
    return List(&DocumentField::width);
}

void GetWholeDocument(const std::string& pathAndFile, const std::string& formPassword) {
    Reader.FormPassword = formPassword;
    // The file's text is kept while it is decrypted, so that only the text kept after it is copied.
    const std::string file = common::GetFileData(pathAndFile);
    const bool marked = HasPasswordMarker(file);
    const std::string_view cipherText = common::CutCipherText(file).value_or(file);
    if (marked && formPassword.empty()) {
        Reader.DocumentText = std::string(cipherText);
        common::MsgBox("You need a password.");
        return;
    }
    // A protected body is sealed under the form's own password.
    const std::string& key = marked ? formPassword : common::Keys().FormDocumentKey;
    for (;;) {
        Reader.DocumentText = common::DecryptString(cipherText, key);
        if (common::HasRootTag(Reader.DocumentText))
            return;
        Reader.DocumentText = std::string(cipherText);
        if (common::MsgBox("You may either try again or cancel.", common::MsgButtons::OKCancel,
                           common::MsgIcon::Critical, "PASSWORD INCORRECT") != common::MsgAnswer::OK) {
            Reader.DocumentText.clear();
            return;
        }
    }
}

void LoadDocHeaderData() {
    const std::string header = common::GetValue("DOCUMENT_HEADER", Reader.DocumentText);
    const std::string levelText = common::Trim(common::GetValue("PROTECTION_LEVEL", header));
    bool ok = false;
    const double level = QString::fromStdString(levelText).toDouble(&ok);
    if (!ok)
        throw std::runtime_error("Type mismatch");
    if (common::CInt(level) == 2) {
        // The header keeps a hash of the password; older forms keep the password itself.
        const std::string stored = common::GetValue("PASSWORD", header);
        const std::string& typed = Reader.FormPassword;
        const bool matches = !typed.empty() && (stored.rfind("$argon2", 0) == 0 ? common::VerifyPassword(stored, typed)
                                                                                 : common::SecretsEqual(stored, typed));
        if (!matches) {
            // A person who typed a password is told it is the wrong one, not that one is needed. Nothing
            // of the form stays, so that no later step reads it, nor the page sizes of the form before.
            const char* why = typed.empty() ? "You need a password." : "The password does not open this form.";
            Reader.DocumentText.clear();
            Reader.PageSizeList.clear();
            common::MsgBox(why);
            throw FormRefused(why);
        }
    }
    Reader.PageSizeList =
        common::DecryptString(common::GetValue("PAGE_KEY", header), common::Keys().PageSizeKey);
}

namespace {

// A drop-down that gives the codes of its items (its WhichValue 1, an item holding ":=") makes a
// lookup table of them, named after its field.
void MakeLookups(const common::page::PageField& b, std::string name) {
    const std::vector<std::string> items = common::SplitBarList(Trimmed(b.More("List")));
    std::size_t width = 0;
    for (const std::string& item : items)
        width = std::max(width, item.size());
    bool ok = false;
    const double whichValue = QString::fromStdString(std::string(Trimmed(b.More("WhichValue")))).toDouble(&ok);
    if (!ok)
        ShowReadError("Type mismatch");
    if (ok && whichValue != 1)
        return;
    std::size_t codeWidth = 0;
    for (const std::string& item : items)
        if (const std::size_t at = item.find(":="); at != std::string::npos)
            codeWidth = std::max(codeWidth, at + 1);
    if (codeWidth == 0)
        return;
    try {
        MakeLookupTable(name + "_LOOKUP_TABLE", common::CInt(static_cast<double>(codeWidth)),
                        common::CInt(static_cast<double>(width) - static_cast<double>(codeWidth)), items,
                        CurrentTargetBrand());
    } catch (const std::exception& e) {
        ShowReadError(e.what());
    }
}

// The rows of a page go into the form's field list, each with its width in characters.
class FormRows final : public common::page::RowSink {
public:
    void Take(const common::page::PageField& b, common::page::FieldRow&& row) override {
        Reader.Fields.push_back(
            {std::move(row.name), std::move(row.table), std::move(row.row), std::move(row.type), std::move(row.value)});
        if (b.kind == Kind::DropDownBox)
            MakeLookups(b, Reader.Fields.back().name);
    }
};

// Reads one page's fields; `text` holds the page text once inflated, so that the pages of a document
// share one buffer.
void ReadPage(int page, std::string_view compressedText, long pageSize, std::string& text) {
    try {
        common::InflatePageInto(text, compressedText, pageSize);
    } catch (const std::exception& e) {
        ShowReadError(e.what());
        return;
    }
    const common::page::PageFields fields(text, common::page::ReadingOf(common::page::FieldUse::ConsoleForm),
                                          common::page::ControlScan::Text::Page);
    FormRows rows;
    common::page::Rows(fields, page, rows);
}

} // namespace

void ReadDocumentPages() {
    const std::vector<std::string> sizes =
        Reader.PageSizeList.empty() ? std::vector<std::string>() : common::SplitBarList(Reader.PageSizeList);
    const std::size_t m = sizes.size();
    const std::string_view document = Reader.DocumentText;
    const PageTags pages = FindPageTags(document, m);
    const std::vector<bool> ends = PageEnds(document, m);
    std::string text, fallback;
    for (std::size_t n = 1; n < m; ++n) {
        if (!ends[n])
            break;
        long size = 0;
        if (!ReadSize(sizes[n], size))
            throw std::runtime_error("Type mismatch");
        ReadPage(static_cast<int>(n), PageBlock(document, pages, n, fallback), size, text);
    }
}

void ReadPageControls(int page, std::string_view compressedText, long pageSize) {
    std::string text;
    ReadPage(page, compressedText, pageSize, text);
}

} // namespace console
