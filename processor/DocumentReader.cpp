#include "processor/DocumentReader.h"

#include "processor/PasswordList.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/Errors.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/ControlScan.h"
#include "common/page/Engine.h"
#include "common/page/Kinds.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <span>
#include <openssl/evp.h>
#include <string_view>
#include <unordered_map>

namespace processor {

namespace {

using common::Trim;
using common::page::Kind;

bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The leading number of a value in its shortest form ("12", "2.5"); "0" when it has none.
std::string LeadingNumber(const std::string& value) {
    std::string t = Trim(value);
    // A plain whole number (the usual size) is already in its shortest form.
    if (!t.empty() && t.size() <= 9 && (t[0] != '0' || t.size() == 1) &&
        t.find_first_not_of("0123456789") == std::string::npos)
        return t;
    return common::NumberText(common::Val(t));
}

std::string LimitType(std::string_view type, const std::string& dflt, const std::string& sizeText,
                      bool textBox) {
    const std::string t = Trim(type);
    if (t == "L") {
        if (!textBox)
            return "L-250";
        const std::string n = LeadingNumber(sizeText);
        return "L-" + (n == "0" ? std::string("255") : n);
    }
    if (t == "D") {
        const std::string n = LeadingNumber(dflt);
        return "D-" + (n == "0" ? std::string("2") : n);
    }
    return t;
}

// A whole number as a page mostly holds it: digits without a leading zero, or "0", few enough for 16
// bits. Every rule that reads a number reads it as itself, so it is taken without decoding.
bool PlainWhole(std::string_view text) {
    if (text.empty() || text.size() > 4 || (text[0] == '0' && text.size() > 1))
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string NameOr(std::string_view name, int page, const char* kind, int i) {
    std::string cleaned = TrimPlus(name);
    if (cleaned.empty())
        return "Page" + std::to_string(page) + kind + std::to_string(i);
    return cleaned;
}

// Cells of a grid property: every entry preceded by "|".
std::vector<std::string> Cells(std::string_view list) {
    if (list.empty())
        return {};
    std::vector<std::string> parts = SplitBars(std::string(list));
    parts.erase(parts.begin()); // the empty piece before the first "|"
    return parts;
}

// Milliseconds since local midnight by the clock now.
long long MillisecondsToday() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 1000 + now.tv_nsec / 1000000;
}

// The SHA-256 of the file as received, in lower-case hex. The hash runs on the processor's own SHA
// instructions where it has them: it is taken of every document a run reads.
std::string ContentHash(std::string_view bytes) {
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    struct FreeContext {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    thread_local const std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!sha256 || !context || EVP_DigestInit_ex(context.get(), sha256, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                        QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(2 * std::size_t{length}, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0xF];
    }
    return hex;
}

bool HasPasswordMarker(const std::string& text) {
    const std::string_view front = std::string_view(text).substr(0, common::kMarkerLength);
    return common::HasProtectionMark(text) || front.find("~pwpr~") != std::string_view::npos;
}

} // namespace

std::string TrimPlus(std::string_view text) {
    constexpr std::string_view strip = "\r\n\t ";
    const std::size_t first = text.find_first_not_of(strip);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(strip) - first + 1));
}

void ReadReturnedDocument(ReturnedDocument& doc, const std::string& path, const PasswordList& passwords) {
    GetWholeDocument(doc, path, passwords);
    if (doc.status == StatusProcessed)
        LoadDocHeaderData(doc, passwords);
    if (doc.status == StatusProcessed)
        SplitPages(doc);
}

void GetWholeDocument(ReturnedDocument& doc, const std::string& path, const PasswordList& passwords) {
    const std::string file = doc.file;
    doc = ReturnedDocument();
    doc.file = file;
    doc.text = common::GetFileData(path);
    doc.contentHash = ContentHash(doc.text);
    if (Blank(doc.text)) {
        doc.status = StatusNoData;
        return;
    }
    // The head names the configuration between position 101 and chr(2); without chr(2) the document
    // carries no configuration and cannot be filed under one.
    if (doc.text.size() < common::kMarkerLength || doc.text.find('\x02', 99) == std::string::npos ||
        doc.text.find('\x02', 99) >= common::kMarkerLength) {
        doc.status = StatusCorrupt;
        return;
    }
    std::string name = common::MarkerWorkflowName(doc.text);
    std::erase(name, '\0');
    doc.configurationName = Trim(name);
    const bool marked = HasPasswordMarker(doc.text);
    const std::string listPassword = marked ? passwords.LookUpPassword(doc.configurationName) : std::string();
    const auto cipher = common::CutCipherText(doc.text);
    if (marked && listPassword.empty()) {
        doc.status = StatusNeedsPassword;
        return;
    }
    doc.text = cipher ? common::DecryptString(*cipher, marked ? listPassword : common::Keys().FormDocumentKey)
                      : std::string();
    if (!common::HasRootTag(doc.text))
        doc.status = StatusBadPassword;
}

void LoadDocHeaderData(ReturnedDocument& doc, const PasswordList& passwords) {
    const std::string header = common::GetValue("DOCUMENT_HEADER", doc.text);
    // The head stands outside the cipher; the header's name is sealed with the body. A head that names
    // another configuration would file the rows under it.
    std::string sealedName = common::GetValue("WORKFLOW_NAME", header);
    std::erase(sealedName, '\0');
    if (TrimPlus(sealedName) != doc.configurationName) {
        doc.status = StatusCorrupt;
        return;
    }
    const double seconds = static_cast<double>(MillisecondsToday()) / 1000.0;
    std::string digits = common::NumberText(seconds);
    std::erase(digits, '.');
    const std::string guid = common::GetValue("GUID", header);
    doc.returnerId = common::GetValue("ID_CODE", header) + digits + "_" + guid;
    const long level = std::lround(common::Val(common::GetValue("PROTECTION_LEVEL", header)));
    const std::string listPassword = passwords.LookUpPassword(doc.configurationName);
    if (level == 2) {
        if (listPassword.empty()) {
            doc.status = StatusNeedsPassword;
            return;
        }
        const std::string stored = common::GetValue("PASSWORD", header);
        // The header keeps a hash of the password; older documents keep the password itself.
        const bool matches = stored.rfind("$argon2", 0) == 0 ? common::VerifyPassword(stored, listPassword)
                                                             : common::SecretsEqual(stored, listPassword);
        if (!matches) {
            doc.status = StatusBadPassword;
            return;
        }
    }
    doc.pageSizeList =
        common::DecryptString(common::GetValue("PAGE_KEY", header), common::Keys().PageSizeKey);
    doc.databaseName = common::GetValue("DATABASE_NAME", header);
    doc.formId = guid;
}

void SplitPages(ReturnedDocument& doc) {
    const std::vector<std::string> sizes =
        doc.pageSizeList.empty() ? std::vector<std::string>() : SplitBars(doc.pageSizeList);
    doc.fields.clear();
    doc.fieldsMisaligned = false;
    std::size_t i = 1; // entry 0 precedes the first "|"
    const std::vector<common::PageBlockView> pages = common::PageBlockViews(doc.text);
    bool firstRead = false;
    for (const common::PageBlockView& page : pages) {
        if (page.addPage || i >= sizes.size())
            break;
        const std::string& sizeText = sizes[i++];
        if (sizeText.empty() || sizeText.find_first_not_of("0123456789") != std::string::npos ||
            sizeText.size() > 9)
            continue; // a page without a usable size is not read
        ParsePageControls(doc, page.number, page.compressed, std::stol(sizeText));
        // The pages of a form mostly hold alike numbers of fields: room for as many on every page
        // spares the list its growth.
        if (!firstRead && !doc.fields.empty()) {
            firstRead = true;
            doc.fields.reserve(doc.fields.size() * std::min(pages.size(), sizes.size() - 1));
        }
    }
}

void ParsePageControls(ReturnedDocument& doc, int page, std::string_view compressedText, long pageSize) {
    // The page text is inflated into a buffer the thread keeps from page to page; a page far larger
    // than most gives its memory back once it is read.
    thread_local std::string text;
    struct Keep {
        ~Keep() {
            if (text.capacity() > (std::size_t{4} << 20))
                std::string().swap(text);
        }
    } keep;
    try {
        common::InflatePageInto(text, compressedText, pageSize);
    } catch (const std::exception& e) {
        common::ReportError("ParsePageControls", "Page " + std::to_string(page) + ": " + e.what());
        return;
    }
    using namespace common::page;
    // The properties that make a field, read in one pass over the page's controls: the texts are
    // taken as they stand in the page, the numbers after them decoded by the engine's rules.
    static const std::array<AskedProperties, 5> asked = {
        AskedProperties(Kind::DropDownBox,
                        {"FieldName", "TableName", "FieldType", "SelectValue", "Text", "DecimalPlaces", "RowNumber"}),
        AskedProperties(Kind::CheckBox, {"FieldName", "TableName", "RowNumber", "Value"}),
        AskedProperties(Kind::TextBox,
                        {"FieldName", "TableName", "FieldType", "Text", "DecimalPlaces", "MaxNumOfChars", "RowNumber"}),
        AskedProperties(Kind::GridBox, {"CellFieldNames", "CellTableNames", "CellDataType", "CellRowNums", "CellValues"}),
        AskedProperties(Kind::AudioSignBox, {"FieldName", "Text"}),
    };
    // The numbers of each kind: the last of its asked names, in the same order.
    static const PropertySelection dropDownNumbers(Kind::DropDownBox, {"DecimalPlaces", "RowNumber"});
    static const PropertySelection checkBoxNumbers(Kind::CheckBox, {"RowNumber", "Value"});
    static const PropertySelection textBoxNumbers(Kind::TextBox, {"DecimalPlaces", "MaxNumOfChars", "RowNumber"});
    // An entry the pass cannot read plainly is read whole by the engine, as it reads any entry.
    static const PropertySelection dropDown(Kind::DropDownBox, asked[0].names);
    static const PropertySelection checkBox(Kind::CheckBox, asked[1].names);
    static const PropertySelection textBox(Kind::TextBox, asked[2].names);
    static const PropertySelection grid(Kind::GridBox, asked[3].names);
    static const PropertySelection signBox(Kind::AudioSignBox, asked[4].names);

    const ControlScan scan(common::GetValueView("CONTROLS", text), asked);
    std::size_t entries = 0;
    for (const AskedProperties& a : asked)
        entries += scan.Entries(a.kind).size();
    // Every entry of the page makes at most one field, a grid's cells aside.
    if (const std::size_t wanted = doc.fields.size() + entries; wanted > doc.fields.capacity())
        doc.fields.reserve(std::max(wanted, 2 * doc.fields.capacity()));

    // One set of values per kind and thread takes every entry in turn, its texts keeping their memory.
    thread_local Values dropDownValues = MakeValues(Kind::DropDownBox), checkBoxValues = MakeValues(Kind::CheckBox),
                        textBoxValues = MakeValues(Kind::TextBox), gridValues = MakeValues(Kind::GridBox),
                        signBoxValues = MakeValues(Kind::AudioSignBox);
    // The entry's numbers, from the values found in the pass, or the whole entry read by the engine;
    // plain whole numbers need neither.
    auto read = [](const ControlScan::Entry& e, const PropertySelection& whole, const PropertySelection& numbers,
                   Values& values) -> const Values& {
        if (e.onePass)
            ReadSelected(numbers, std::span(e.values + e.asked->names.size() - numbers.Tags().size(),
                                            numbers.Tags().size()),
                         values);
        else
            ReadSelected(whole, e.text, values);
        return values;
    };
    auto number = [](long long v) { return std::to_string(v); };
    int i = 0;

    for (const ControlScan::Entry& e : scan.Entries(Kind::DropDownBox)) {
        const bool plain = e.onePass && PlainWhole(e[5]) && PlainWhole(e[6]);
        const auto* v = plain ? nullptr : &std::get<DropDownBoxValues>(read(e, dropDown, dropDownNumbers, dropDownValues));
        const std::string_view name = e.onePass ? e[0] : v->FieldName, table = e.onePass ? e[1] : v->TableName,
                               type = e.onePass ? e[2] : v->FieldType, select = e.onePass ? e[3] : v->SelectValue,
                               shown = e.onePass ? e[4] : v->Text;
        const std::size_t coded = select.find(":=");
        doc.fields.push_back({NameOr(name, page, "DropDownBox_", ++i), TrimPlus(table),
                                 LimitType(type, plain ? std::string(e[5]) : number(v->DecimalPlaces), {}, false),
                                 plain ? std::string(e[6]) : number(v->RowNumber),
                                 coded != std::string_view::npos ? TrimPlus(select.substr(0, coded)) : TrimPlus(shown)});
    }
    i = 0;
    for (const ControlScan::Entry& e : scan.Entries(Kind::CheckBox)) {
        const bool plain = e.onePass && PlainWhole(e[2]) && PlainWhole(e[3]);
        const auto* v = plain ? nullptr : &std::get<CheckBoxValues>(read(e, checkBox, checkBoxNumbers, checkBoxValues));
        const std::string_view name = e.onePass ? e[0] : v->FieldName, table = e.onePass ? e[1] : v->TableName;
        doc.fields.push_back({NameOr(name, page, "CheckBox_", ++i), TrimPlus(table), "I",
                                 plain ? std::string(e[2]) : number(v->RowNumber),
                                 plain ? std::string(e[3]) : number(v->Value)});
    }
    i = 0;
    for (const ControlScan::Entry& e : scan.Entries(Kind::TextBox)) {
        const bool plain = e.onePass && PlainWhole(e[4]) && PlainWhole(e[5]) && PlainWhole(e[6]);
        const auto* v = plain ? nullptr : &std::get<TextBoxValues>(read(e, textBox, textBoxNumbers, textBoxValues));
        const std::string_view name = e.onePass ? e[0] : v->FieldName, table = e.onePass ? e[1] : v->TableName,
                               type = e.onePass ? e[2] : v->FieldType, shown = e.onePass ? e[3] : v->Text;
        doc.fields.push_back({NameOr(name, page, "TextBox_", ++i), TrimPlus(table),
                                 LimitType(type, plain ? std::string(e[4]) : number(v->DecimalPlaces),
                                          plain ? std::string(e[5]) : number(v->MaxNumOfChars), true),
                                 plain ? std::string(e[6]) : number(v->RowNumber), TrimPlus(shown)});
    }
    for (const ControlScan::Entry& e : scan.Entries(Kind::GridBox)) {
        std::array<std::string_view, 5> lists{e[0], e[1], e[2], e[3], e[4]};
        if (!e.onePass) {
            const auto& v = std::get<GridBoxValues>(read(e, grid, grid, gridValues));
            lists = {v.CellFieldNames, v.CellTableNames, v.CellDataType, v.CellRowNums, v.CellValues};
        }
        const auto names = Cells(lists[0]), tables = Cells(lists[1]), types = Cells(lists[2]),
                   rows = Cells(lists[3]), cellValues = Cells(lists[4]);
        if (tables.size() != names.size() || types.size() != names.size() || rows.size() != names.size() ||
            cellValues.size() != names.size()) {
            doc.fieldsMisaligned = true; // a cell list that does not line up would shift every later field
            continue;
        }
        // A grid that opens the lists leaves an empty first entry in every list.
        if (doc.fields.empty())
            doc.fields.push_back({});
        for (std::size_t k = 0; k < names.size(); ++k)
            doc.fields.push_back({names[k], tables[k], types[k], rows[k], cellValues[k]});
    }
    // The parent table is looked for only on a page that has a signature box: building the lists for
    // it costs as much as the page itself.
    const std::span<const ControlScan::Entry> signBoxes = scan.Entries(Kind::AudioSignBox);
    if (signBoxes.empty())
        return;
    const std::string primary = GetPrimaryTable(doc.TableNameList(), doc.RowNumberList(), doc.databaseName);
    i = 0;
    for (const ControlScan::Entry& e : signBoxes) {
        std::string_view name = e[0], shown = e[1];
        if (!e.onePass) {
            const auto& v = std::get<AudioSignBoxValues>(read(e, signBox, signBox, signBoxValues));
            name = v.FieldName;
            shown = v.Text;
        }
        std::string value = TrimPlus(shown);
        for (std::size_t at; (at = value.find("Press to Sign -->")) != std::string::npos;)
            value.erase(at, 17);
        doc.fields.push_back({NameOr(name, page, "AudioSignBox_", ++i), primary, "L", "0", value});
    }
}

std::string GetPrimaryTable(const std::string& tables, const std::string& rows,
                            const std::string& databaseName) {
    const auto t = SplitBars(tables);
    const auto r = SplitBars(rows);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (i >= r.size()) {
            common::ReportError("GetPrimaryTable", "The row list is shorter than the table list");
            return {};
        }
        const std::string row = Trim(r[i]);
        if (Trim(t[i]).empty() || row.empty())
            continue;
        bool ok = false;
        const double n = QString::fromStdString(row).toDouble(&ok);
        if (ok && n == 0)
            return Trim(t[i]);
    }
    return databaseName;
}

} // namespace processor
