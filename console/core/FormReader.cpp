#include "console/core/FormReader.h"

#include "console/core/TargetDatabase.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/Dialogs.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/ControlEntries.h"
#include "common/page/Kinds.h"
#include "common/page/TagIndex.h"
#include "common/page/TagScan.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace console {

FormReaderState Reader;

namespace {

using common::page::Kind;
using common::page::TagIndex;

std::string Cleaned(std::string text) {
    return common::TrimWhiteSpace(text);
}

bool HasPasswordMarker(std::string_view text) {
    const std::string_view front = text.substr(0, common::kMarkerLength);
    return front.find("~pwpr~") != std::string_view::npos ||
           front.find(common::kProtectionMark) != std::string_view::npos;
}

std::vector<std::string> Cells(const std::string& list) {
    if (list.empty())
        return {};
    std::vector<std::string> parts = common::SplitBarList(list);
    parts.erase(parts.begin());
    return parts;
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

std::string NameOr(const std::string& name, int page, const char* kind, int n) {
    const std::string cleaned = Cleaned(name);
    return cleaned.empty() ? "Page" + std::to_string(page) + kind + std::to_string(n) : cleaned;
}

// The page numbers n for which the text holds "/PAGE_n", found in one pass: every digit run after a
// "/PAGE_" holds all its leading parts ("/PAGE_12" holds "/PAGE_1" as well).
std::unordered_set<std::string> PageEnds(std::string_view text) {
    constexpr std::string_view mark = "/PAGE_";
    std::unordered_set<std::string> found;
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        std::size_t end = at + mark.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        for (std::size_t k = at + mark.size() + 1; k <= end; ++k)
            found.emplace(text.substr(at + mark.size(), k - at - mark.size()));
    }
    return found;
}

// The few properties the reader takes from one entry. The entry is scanned as the page's index scans
// a run (each opening tag jumps to its closing tag, first occurrence wins, the damaged cases read as the
// tag routines do), but only the asked names are kept: an entry carries a dozen more that no field
// list needs, and keeping them cost more than the rest of the read.
class EntryProperties {
public:
    EntryProperties(std::string_view text, std::initializer_list<std::string_view> names) : text_(text) {
        for (const std::string_view name : names)
            if (count_ < slots_.size())
                slots_[count_++] = Slot{name, npos, npos};
        Scan();
    }
    std::string Get(std::string_view name) const {
        const Slot* s = Find(name);
        if (!s || s->close == npos)
            return {};
        if (s->open != npos && s->open < s->close) {
            const std::size_t start = s->open + name.size() + 2;
            return std::string(text_.substr(start, s->close - start));
        }
        return common::GetValue(name, text_);
    }

private:
    static constexpr std::size_t npos = std::string_view::npos;
    static constexpr std::size_t kLongestName = 64;
    struct Slot {
        std::string_view name;
        std::size_t open, close;
    };
    // Names are a few letters long: compared in place, most tell apart by length or first letter.
    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    Slot* Find(std::string_view name) {
        for (std::size_t i = 0; i < count_; ++i)
            if (Same(slots_[i].name, name))
                return &slots_[i];
        return nullptr;
    }
    const Slot* Find(std::string_view name) const { return const_cast<EntryProperties*>(this)->Find(name); }
    void Scan() {
        const std::string_view text = text_;
        for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
            const common::page::TagAt at = common::page::ReadTagAt(text, lt);
            if (at.gt == npos)
                break;
            const std::string_view name = at.name;
            if (name.empty() || name.size() > kLongestName)
                continue;
            Slot* slot = Find(name);
            if (at.closing) {
                if (slot && slot->close == npos)
                    slot->close = lt;
                continue;
            }
            if (slot && slot->open == npos)
                slot->open = lt;
            const std::size_t end = common::page::FindClosingTag(text, name, at.gt + 1);
            if (end == npos)
                continue;
            if (slot && slot->close == npos)
                slot->close = end;
            lt = end + name.size() + 2;
        }
    }

    std::string_view text_;
    std::array<Slot, 6> slots_{};
    std::size_t count_ = 0;
};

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

void GetWholeDocument(const std::string& pathAndFile) {
    Reader.DocumentText = common::GetFileData(pathAndFile);
    const bool marked = HasPasswordMarker(Reader.DocumentText);
    if (const auto cipher = common::CutCipherText(Reader.DocumentText))
        Reader.DocumentText = std::string(*cipher);
    if (marked) {
        common::MsgBox("You need a password.");
        return;
    }
    const std::string cipherText = Reader.DocumentText;
    for (;;) {
        Reader.DocumentText = common::DecryptString(cipherText, common::Keys().FormDocumentKey);
        if (common::HasRootTag(Reader.DocumentText))
            return;
        Reader.DocumentText = cipherText;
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
        common::MsgBox("You need a password.");
        return;
    }
    Reader.PageSizeList =
        common::DecryptString(common::GetValue("PAGE_KEY", header), common::Keys().PageSizeKey);
}

void ReadDocumentPages() {
    const std::vector<std::string> sizes =
        Reader.PageSizeList.empty() ? std::vector<std::string>() : common::SplitBarList(Reader.PageSizeList);
    const std::size_t m = sizes.size();
    const TagIndex pages(Reader.DocumentText);
    const std::unordered_set<std::string> ends = PageEnds(Reader.DocumentText);
    for (std::size_t n = 1; n < m; ++n) {
        if (!ends.contains(std::to_string(n)))
            break;
        const std::string tag = "PAGE_" + std::to_string(n);
        const std::string& sizeText = sizes[n];
        bool ok = false;
        const long size = QString::fromStdString(common::Trim(sizeText)).toLong(&ok);
        if (!ok)
            throw std::runtime_error("Type mismatch");
        ReadPageControls(static_cast<int>(n), std::string(pages.Value(tag)), size);
    }
}

void ReadPageControls(int page, const std::string& compressedText, long pageSize) {
    std::string text;
    std::string error;
    if (!common::TryDecompressPage(compressedText, pageSize, text, &error)) {
        ShowReadError(error);
        return;
    }
    const TagIndex pageText(text, TagIndex::Scan::Runs);
    const std::string_view controls = pageText.Value("CONTROLS");
    const common::page::ControlEntries blocks(controls);
    using Names = std::initializer_list<std::string_view>;
    auto each = [&](Kind kind, Names names, auto&& add) {
        blocks.EachText(kind, [&](std::string_view block, int n) { add(EntryProperties(block, names), n); });
    };
    auto get = [](std::string_view tag, const EntryProperties& block) { return block.Get(tag); };
    auto& fields = Reader.Fields;

    each(Kind::AudioSignBox, {"FieldName", "TableName"}, [&](const EntryProperties& b, int n) {
        fields.push_back({NameOr(get("FieldName", b), page, "AudioSignBox_", n), Cleaned(get("TableName", b)),
                          "0", "L", "50"});
    });
    each(Kind::DropDownBox, {"List", "FieldName", "TableName", "RowNumber", "FieldType", "WhichValue"},
         [&](const EntryProperties& b, int n) {
             const std::vector<std::string> items = common::SplitBarList(common::Trim(get("List", b)));
             std::size_t width = 0;
             for (const std::string& item : items)
                 width = std::max(width, item.size());
             DocumentField f{NameOr(get("FieldName", b), page, "DropDownBox_", n),
                             Cleaned(get("TableName", b)), common::Trim(get("RowNumber", b)),
                             common::Trim(get("FieldType", b)), std::to_string(width)};
             fields.push_back(f);
             const std::string which = common::Trim(get("WhichValue", b));
             bool ok = false;
             const double whichValue = QString::fromStdString(which).toDouble(&ok);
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
                 MakeLookupTable(f.name + "_LOOKUP_TABLE", common::CInt(static_cast<double>(codeWidth)),
                                 common::CInt(static_cast<double>(width) - static_cast<double>(codeWidth)),
                                 items, CurrentTargetBrand());
             } catch (const std::exception& e) {
                 ShowReadError(e.what());
             }
         });
    each(Kind::CheckBox, {"FieldName", "TableName", "RowNumber"}, [&](const EntryProperties& b, int n) {
        fields.push_back({NameOr(get("FieldName", b), page, "CheckBox_", n), Cleaned(get("TableName", b)),
                          common::Trim(get("RowNumber", b)), "I", "0"});
    });
    each(Kind::TextBox, {"FieldType", "FieldName", "TableName", "RowNumber", "MaxNumOfChars"},
         [&](const EntryProperties& b, int n) {
             const std::string type = common::Trim(get("FieldType", b));
             fields.push_back({NameOr(get("FieldName", b), page, "TextBox_", n), Cleaned(get("TableName", b)),
                               common::Trim(get("RowNumber", b)), type,
                               type == "L" ? common::Trim(get("MaxNumOfChars", b)) : std::string("0")});
         });
    each(Kind::GridBox, {"CellFieldNames", "CellTableNames", "CellRowNums", "CellDataType", "ColCharWidth"},
         [&](const EntryProperties& b, int) {
             const auto names = Cells(get("CellFieldNames", b)), tables = Cells(get("CellTableNames", b)),
                        rows = Cells(get("CellRowNums", b)), types = Cells(get("CellDataType", b)),
                        widths = Cells(get("ColCharWidth", b));
             // A cell list shorter than the others gets empty entries, so no later field moves up.
             const std::size_t count =
                 std::max({names.size(), tables.size(), rows.size(), types.size(), widths.size()});
             auto at = [](const std::vector<std::string>& v, std::size_t k) {
                 return k < v.size() ? v[k] : std::string();
             };
             for (std::size_t k = 0; k < count; ++k)
                 fields.push_back({at(names, k), at(tables, k), at(rows, k), at(types, k), at(widths, k)});
         });
}

} // namespace console
