#include "console/core/FormReader.h"

#include "console/core/TargetDatabase.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/Dialogs.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/ControlScan.h"
#include "common/page/Kinds.h"
#include "common/page/TagIndex.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace console {

FormReaderState Reader;

namespace {

using common::page::Kind;
using common::page::TagIndex;

// The value less the line breaks, tabs and spaces around it.
std::string Cleaned(std::string_view text) {
    constexpr std::string_view white = "\r\n\t ";
    const std::size_t last = text.find_last_not_of(white);
    if (last == std::string_view::npos)
        return {};
    const std::size_t first = text.find_first_not_of(white);
    return std::string(text.substr(first, last - first + 1));
}

bool HasPasswordMarker(std::string_view text) {
    const std::string_view front = text.substr(0, common::kMarkerLength);
    return front.find("~pwpr~") != std::string_view::npos ||
           front.find(common::kProtectionMark) != std::string_view::npos;
}

std::vector<std::string> Cells(std::string_view list) {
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

std::string NameOr(std::string_view name, int page, const char* kind, int n) {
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

// The properties the field lists take from an entry: every kind with a field asks the same names, so
// one set of positions reads them; a grid asks for its cell lists.
namespace asked {
enum Field { FieldName, TableName, RowNumber, FieldType, MaxNumOfChars, List, WhichValue };
enum Cell { CellFieldNames, CellTableNames, CellRowNums, CellDataType, ColCharWidth };
} // namespace asked

using common::page::AskedProperties;
const std::vector<AskedProperties>& AskedOfEntries() {
    static const std::vector<std::string_view> fields = {"FieldName",     "TableName", "RowNumber", "FieldType",
                                                          "MaxNumOfChars", "List",      "WhichValue"};
    static const std::vector<AskedProperties> asked = {
        {Kind::AudioSignBox, fields},
        {Kind::DropDownBox, fields},
        {Kind::CheckBox, fields},
        {Kind::TextBox, fields},
        {Kind::GridBox, {"CellFieldNames", "CellTableNames", "CellRowNums", "CellDataType", "ColCharWidth"}},
    };
    return asked;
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

void GetWholeDocument(const std::string& pathAndFile) {
    // The file's text is kept while it is decrypted, so that only the text kept after it is copied.
    const std::string file = common::GetFileData(pathAndFile);
    const bool marked = HasPasswordMarker(file);
    const std::string_view cipherText = common::CutCipherText(file).value_or(file);
    if (marked) {
        Reader.DocumentText = std::string(cipherText);
        common::MsgBox("You need a password.");
        return;
    }
    for (;;) {
        Reader.DocumentText = common::DecryptString(cipherText, common::Keys().FormDocumentKey);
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
        ReadPageControls(static_cast<int>(n), pages.Value(tag), size);
    }
}

void ReadPageControls(int page, std::string_view compressedText, long pageSize) {
    std::string text;
    std::string error;
    if (!common::TryDecompressPage(compressedText, pageSize, text, &error)) {
        ShowReadError(error);
        return;
    }
    const common::page::ControlScan blocks(text, AskedOfEntries(), common::page::ControlScan::Text::Page);
    using Entry = common::page::ControlScan::Entry;
    auto each = [&](Kind kind, auto&& add) {
        int n = 0;
        for (const Entry& entry : blocks.Entries(kind))
            add(entry, ++n);
    };
    auto get = [](int k, const Entry& entry) { return entry.values[static_cast<std::size_t>(k)]; };
    auto& fields = Reader.Fields;

    each(Kind::AudioSignBox, [&](const Entry& b, int n) {
        fields.push_back({NameOr(get(asked::FieldName, b), page, "AudioSignBox_", n), Cleaned(get(asked::TableName, b)),
                          "0", "L", "50"});
    });
    each(Kind::DropDownBox, [&](const Entry& b, int n) {
             const std::vector<std::string> items = common::SplitBarList(common::Trim(get(asked::List, b)));
             std::size_t width = 0;
             for (const std::string& item : items)
                 width = std::max(width, item.size());
             DocumentField f{NameOr(get(asked::FieldName, b), page, "DropDownBox_", n),
                             Cleaned(get(asked::TableName, b)), common::Trim(get(asked::RowNumber, b)),
                             common::Trim(get(asked::FieldType, b)), std::to_string(width)};
             fields.push_back(f);
             const std::string which = common::Trim(get(asked::WhichValue, b));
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
    each(Kind::CheckBox, [&](const Entry& b, int n) {
        fields.push_back({NameOr(get(asked::FieldName, b), page, "CheckBox_", n), Cleaned(get(asked::TableName, b)),
                          common::Trim(get(asked::RowNumber, b)), "I", "0"});
    });
    each(Kind::TextBox, [&](const Entry& b, int n) {
             const std::string type = common::Trim(get(asked::FieldType, b));
             fields.push_back({NameOr(get(asked::FieldName, b), page, "TextBox_", n), Cleaned(get(asked::TableName, b)),
                               common::Trim(get(asked::RowNumber, b)), type,
                               type == "L" ? common::Trim(get(asked::MaxNumOfChars, b)) : std::string("0")});
         });
    each(Kind::GridBox, [&](const Entry& b, int) {
             const auto names = Cells(get(asked::CellFieldNames, b)), tables = Cells(get(asked::CellTableNames, b)),
                        rows = Cells(get(asked::CellRowNums, b)), types = Cells(get(asked::CellDataType, b)),
                        widths = Cells(get(asked::ColCharWidth, b));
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
