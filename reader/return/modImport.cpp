/*
 * Moves field values into the shown page from another form document or a web reply, and between
 * the shown page and the document's stored pages. The ways in share one ImportLists: its five
 * bar-separated texts are filled first, then Split indexes them for the lookups.
 * FillPageFromImport copies the matches into the controls and empties the lists, while
 * ImportFromPage looks up named pairs and empties them itself. ExportToPage goes the other way
 * without the lists: it edits a stored page's text and compresses it again.
 */
#include "reader/return/modImport.h"

#include "reader/document/ActiveDocument.h"
#include "reader/elements/AXCheckBox.h"
#include "reader/elements/AXCombo.h"
#include "reader/elements/AXTextBox.h"
#include "reader/elements/SurfaceControls.h"
#include "reader/grid/AXGridBox.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "common/page/Fields.h"
#include "common/page/Kinds.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <cmath>

namespace reader {

namespace {

constexpr const char* kPasswordPrompt = "Please enter the document's password.";
constexpr const char* kPasswordTitle = "Password Required";
constexpr const char* kIssueTitle = "We have an issue. . .";

// A row text read as a number; nullopt for an empty or non-numeric text, which matches nothing. It is
// read without a throw: a reply of many fields without rows would cost a thrown error for each.
std::optional<int> RowOf(const std::string& text) {
    // The range is that of a signed 16-bit number and is checked before the cast, which is
    // undefined for a double that does not fit an int. A fraction is refused, not rounded: 2.5 and
    // 40000 both give nothing.
    const std::optional<double> v = common::StrictNumberOrNothing(text);
    if (!v || *v != std::floor(*v) || *v < -32768 || *v > 32767)
        return std::nullopt;
    return static_cast<int>(*v);
}

// The separator keeps neighbours apart: field "ab" with table "c" and field "a" with table "bc"
// give different keys. Both names are lowered, so this lookup ignores letter case.
std::string Key3(const std::string& field, const std::string& table, int row) {
    return common::Lower(field) + '\x1f' + common::Lower(table) + '\x1f' + std::to_string(row);
}

// Unlike Key3 this keeps the letter case, so "City" and "city" are two different fields here.
std::string Key2(const std::string& field, int row) {
    return field + '\x1f' + std::to_string(row);
}

std::string Block(const std::string& kind, int n) {
    return kind + "_" + std::to_string(n);
}

// The element blocks of a page's CONTROLS text ("TextBox_3", ...), found in one pass: a block's text is
// what lies between the first "<name>" and the next "</name>". Looking each block up from the start
// would read a page of a few hundred elements once per element.
class Blocks {
public:
    explicit Blocks(const std::string& controls) : text_(controls) {
        // A name is letters, digits and underscores up to ">", with nothing but digits after its
        // last underscore: "<TextBox_3>" is kept, while "<Text>", "<_3>" and "</TextBox_3>" are
        // passed over.
        for (std::size_t at = text_.find('<'); at != std::string::npos; at = text_.find('<', at + 1)) {
            std::size_t end = at + 1;
            while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
                ++end;
            if (end >= text_.size() || text_[end] != '>')
                continue;
            const std::string_view name(text_.data() + at + 1, end - at - 1);
            const auto bar = name.rfind('_');
            if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size() ||
                name.find_first_not_of("0123456789", bar + 1) != std::string_view::npos)
                continue;
            // emplace ignores a name that is already there, so the first block of that name
            // counts. The stored position is the one just behind the ">".
            starts_.emplace(std::string(name), end + 1);
        }
    }
    std::optional<std::string> Find(const std::string& name) const {
        auto it = starts_.find(name);
        if (it == starts_.end())
            return std::nullopt;
        const std::size_t close = text_.find("</" + name + ">", it->second);
        // An opening tag without its end gives an empty text, not nullopt, so a loop that counts
        // blocks up until one is missing still goes on to the next number.
        if (close == std::string::npos)
            return std::string();
        return text_.substr(it->second, close - it->second);
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive this object and
    // stay unchanged, or the stored positions go wrong.
    const std::string& text_;
    std::unordered_map<std::string, std::size_t> starts_;
};

using common::FromAnsi;

std::string B(const QString& text) {
    return common::ToAnsi(text);
}

// Grey tip text in an empty field, black once a value differs from the tip.
template <class Control> void RefreshPlaceholder(Control& c, const QString& tip) {
    if (tip.trimmed().isEmpty())
        return;
    if (c.Text().trimmed().isEmpty()) {
        // The tip is written as the control's own text; the comparison below then finds the two
        // equal and leaves the grey alone.
        c.SetText(tip);
        c.SetForeColor(0x808080);
    }
    if (tip.trimmed() != c.Text().trimmed())
        c.SetForeColor(0);
}

} // namespace

// ---- Import lists ---------------------------------------------------------------------------------

void ImportLists::Append(const std::string& field, const std::string& table, const std::string& row,
                         const std::string& type, const std::string& value) {
    // Each call closes one entry in all five texts, so entry i of each belongs to the same field.
    // A text that holds bars itself adds more entries, and the other four then need the same
    // number to stay aligned.
    FieldList += field + "|";
    TableList += table + "|";
    RowList += row + "|";
    TypeList += type + "|";
    ValueList += value + "|";
}

// Has to run after the five texts are filled and before the lookups, which read only what is built
// here. With fields "City|Zip|", tables "Addr|Addr|" and rows "1|x|", City is indexed under row 1
// and Zip is left out, because x is no row.
void ImportLists::Split() {
    fields_ = common::SplitBars(FieldList);
    tables_ = common::SplitBars(TableList);
    rows_ = common::SplitBars(RowList);
    types_ = common::SplitBars(TypeList);
    values_ = common::SplitBars(ValueList);
    byFieldTableRow_.clear();
    byFieldRow_.clear();
    tables_index_.clear();
    // A column shorter than the field list reads as empty text past its end, instead of reading
    // outside the vector.
    auto at = [](const std::vector<std::string>& column, std::size_t i) {
        return i < column.size() ? column[i] : std::string();
    };
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::string table = at(tables_, i);
        const auto row = RowOf(at(rows_, i));
        if (!row)
            continue;
        // emplace keeps the earlier entry: the first match wins.
        byFieldTableRow_.emplace(Key3(fields_[i], table, *row), i);
        byFieldRow_.emplace(Key2(fields_[i], *row), i);
    }
    // Table names are entered even for entries left out above for their row, so a table can be
    // known here without having a field that matches.
    for (std::size_t i = 0; i < tables_.size(); ++i)
        tables_index_.emplace(tables_[i], i);
    // The indexes hold positions in the field list. Padding a short value list with empty texts
    // keeps values_[it->second] in range for each of them.
    values_.resize(fields_.size());
}

void ImportLists::Clear() {
    FieldList.clear();
    TableList.clear();
    RowList.clear();
    TypeList.clear();
    ValueList.clear();
    fields_.clear();
    tables_.clear();
    rows_.clear();
    types_.clear();
    values_.clear();
    byFieldTableRow_.clear();
    byFieldRow_.clear();
    tables_index_.clear();
}

// Tells a field that came with an empty value from one that did not come at all; GetImportValue
// gives an empty text for both.
bool ImportLists::IsInImport(const std::string& field, const std::string& table, int row) const {
    return byFieldTableRow_.count(Key3(field, table, row)) != 0;
}

std::string ImportLists::GetImportValue(const std::string& field, const std::string& table, int row) const {
    auto it = byFieldTableRow_.find(Key3(field, table, row));
    return it == byFieldTableRow_.end() ? std::string() : values_[it->second];
}

// Ignores the table: when two tables have the same field and row, the entry that came first
// answers.
std::optional<std::string> ImportLists::ValueByFieldAndRow(const std::string& field, int row) const {
    auto it = byFieldRow_.find(Key2(field, row));
    if (it == byFieldRow_.end())
        return std::nullopt;
    return values_[it->second];
}

// Compares the name exactly, letter case included. The empty name is refused because a field
// without a table can put an empty entry in the index.
bool ImportLists::IsImportTable(const std::string& name) const {
    return !name.empty() && tables_index_.count(name) != 0;
}

// ---- Collecting a page ------------------------------------------------------------------------------

namespace {

// The rows of a page join the import's lists; a grid's whole cell lists stand as one row.
class ImportRows final : public common::page::RowSink {
public:
    explicit ImportRows(ImportLists& lists) : lists_(lists) {}
    void Take(const common::page::PageField&, common::page::FieldRow&& row) override {
        lists_.Append(row.name, row.table, row.row, row.type, row.value);
    }

private:
    ImportLists& lists_;
};

} // namespace

// Only adds to the texts in lists, so several pages can be gathered one after another. The caller
// clears the lists before the first page and calls Split after the last.
void CollectPageText(int pageNumber, const std::string& pageText, ImportLists& lists) {
    const std::string controlsText = common::GetValue("CONTROLS", pageText);
    const common::page::PageFields fields(controlsText, common::page::ReadingOf(common::page::FieldUse::Import));
    ImportRows rows(lists);
    common::page::Rows(fields, pageNumber, rows);
}

// Turns a "<" that is followed by a letter, "/" or "@" into "(", so that the value cannot be taken
// for a tag: "a</Text>" becomes "a(/Text>". A "<" before a digit or a space stays. A value that
// BreaksTagText does not report comes back as it was, and changed may be null.
std::string DefuseTagStarts(const std::string& value, bool* changed) {
    if (changed)
        *changed = false;
    if (!common::BreaksTagText(value))
        return value;
    std::string out = value;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const unsigned char next = static_cast<unsigned char>(out[i + 1]);
        if (out[i] == '<' && (std::isalpha(next) || next == '/' || next == '@'))
            out[i] = '(';
    }
    if (changed)
        *changed = true;
    return out;
}

// Row -1 stands for no usable row, and then the whole text is the name: "Total(3)" gives the name
// "Total" and row 3, while "Total(x)" keeps "Total(x)" as its name. A written row of -1 counts as
// none too.
FieldReference ParseReference(const std::string& reference) {
    FieldReference r;
    const auto open = reference.find('(');
    const auto close = open == std::string::npos ? std::string::npos : reference.find(')', open);
    if (close != std::string::npos) {
        if (auto row = RowOf(common::Trim(reference.substr(open + 1, close - open - 1))))
            r.row = *row;
    }
    r.name = r.row == -1 ? reference : common::Trim(reference.substr(0, open));
    return r;
}

// ---- Reading another document -------------------------------------------------------------------------

void modImport::Log(const std::string& line) {
    doc_.WriteSysLog(line);
}

// The chosen path is written back through the pointer, so the next dialog starts from it. Cancel
// returns before anything is read, and MenuPopulate then leaves the page as it is.
bool modImport::OpenImportDocument() {
    auto chosen = common::OpenFileDialog("Open", FromAnsi(*dialogFile_), "Velmora Veruz (*.kwf)");
    if (!chosen || chosen->isEmpty())
        return false;
    *dialogFile_ = B(*chosen);
    return ExtractFormData(*dialogFile_);
}

void modImport::MenuPopulate() {
    if (OpenImportDocument())
        FillPageFromImport();
}

// The file name is filled in only when values were read, which has to be asked before
// FillPageFromImport empties the lists. ExtractFormData resets refused_ at its start, so the
// copied flag belongs to this call.
modImport::ButtonImport modImport::ImportSpecificFormData(const std::string& parameter) {
    ButtonImport read;
    if (ExtractFormData(parameter, true) && !lists_.Empty())
        read.file = lastRead_;
    read.refused = refused_;
    FillPageFromImport();
    return read;
}

void modImport::FillPageFromWebService(const std::string& parameter,
                                       const std::function<std::string(const std::string&)>& fetch) {
    std::string reply;
    try {
        reply = fetch(doc_.Shell().substituteVariables(parameter, false));
    } catch (const std::exception& e) {
        Log(std::string("Error in FillPageFromWebService: ") + e.what());
    }
    // After a failed fetch the reply is still empty, so ImportWebReply shows its message that
    // nothing was retrieved and the fill runs with empty lists.
    ImportWebReply(reply);
    FillPageFromImport();
}

// Returns an existing file's path with single forward slashes, or an empty text. With the working
// folder "/data/", the path "[SysPath]\forms\a.kwf" becomes "/data/forms/a.kwf".
std::string modImport::ResolveImportPath(const std::string& path, bool confined) {
    std::string data = common::WorkingFolder();
    if (!data.empty() && data.back() == '/')
        data.pop_back();
    std::string resolved;
    for (std::size_t i = 0; i < path.size();) {
        if (path.compare(i, 9, "[SysPath]") == 0) {
            resolved += data;
            i += 9;
        } else {
            resolved += path[i] == '\\' ? '/' : path[i];
            ++i;
        }
    }
    // A path without any folder part names a file beside the open document.
    if (resolved.find('/') == std::string::npos)
        resolved = doc_.PathOfDocument + "/" + resolved;
    std::string single;
    for (char c : resolved)
        if (!(c == '/' && !single.empty() && single.back() == '/'))
            single += c;
    const QFileInfo file(FromAnsi(single));
    if (!file.isFile())
        return {};
    if (!confined)
        return single;
    // A button's path names a file among the reader's own or beside the open document, nowhere else.
    const QString real = file.canonicalFilePath();
    // Both sides are canonical, with ".." and links resolved, so the path is judged by where it
    // really ends. The added "/" keeps a neighbour such as "/data/forms2" from passing for
    // "/data/forms". A folder that does not exist has an empty canonical path and is passed over.
    for (const std::string& folder : {data, doc_.Shell().documentsFolder(), doc_.PathOfDocument}) {
        const QString root = QFileInfo(FromAnsi(folder)).canonicalFilePath();
        if (!root.isEmpty() && real.startsWith(root + "/"))
            return single;
    }
    Log("The import path lies outside the reader's folders: " + single);
    return {};
}

// Either mark is enough, the same GUID or the same workflow name, compared exactly after trimming.
// An empty one in the file matches nothing, so two forms without a GUID are not taken for copies.
bool modImport::IsCopyOfThisForm(const std::string& header) const {
    const std::string guid = common::Trim(common::GetValue("GUID", header));
    const std::string workflow = common::Trim(common::GetValue("WORKFLOW_NAME", header));
    return (!guid.empty() && guid == common::Trim(doc_.DocumentGUID)) ||
           (!workflow.empty() && workflow == common::Trim(doc_.WorkflowName));
}

// True means that a file was found and not refused, not that it held values: after a password that
// was cancelled or wrong the lists are empty and the result is still true. A caller that needs
// values has to ask lists_.Empty() as well.
bool modImport::ExtractFormData(const std::string& path, bool confined) {
    // Reset first, so that an early return cannot leave the outcome of a former import behind.
    refused_ = false;
    lastRead_.clear();
    const std::string resolved = ResolveImportPath(path, confined);
    if (resolved.empty()) {
        common::MsgBox("File Not Found", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Extract Unsuccessful");
        return false;
    }
    std::string text = ReadImportDocument(resolved);
    // A button's form may be anyone's: it reads only the earlier copies of its own form, never the
    // person's other filled forms that lie in the same folders.
    if (confined && !text.empty() && !IsCopyOfThisForm(common::GetValue("DOCUMENT_HEADER", text))) {
        refused_ = true;
        lists_.Clear();
        Log("A button's import of another form was refused: " + resolved);
        common::MsgBox(FromAnsi("The file " + B(QFileInfo(FromAnsi(resolved)).fileName()) +
                                " is not a copy of this form; its values were not imported."),
                       common::MsgButtons::OK, common::MsgIcon::Exclamation, "Extract Unsuccessful");
        return false;
    }
    std::string pageSizes;
    // A failed header check drops the text, which skips the page loop below and leaves the lists
    // empty.
    if (!text.empty() && !ReadImportHeader(text, pageSizes))
        text.clear();
    lists_.Clear();
    if (!text.empty()) {
        const auto sizes = common::SplitBarList(pageSizes);
        for (const auto& page : common::PageBlockViews(text)) {
            if (page.addPage)
                continue;
            // The page number indexes the size list directly, so page 2 takes its size from
            // sizes[2] and entry 0 is not used. A number outside the list ends the loop, and the
            // pages after it are left out.
            const int i = page.number;
            if (i < 1 || static_cast<std::size_t>(i) >= sizes.size())
                break;
            std::string plain, error;
            // A page that does not unpack is logged and passed over; the pages after it are still
            // read.
            if (!common::TryDecompressPage(page.compressed, common::RoundEven(common::Val(sizes[i])), plain,
                                           &error)) {
                Log("Import of page " + std::to_string(i) + " skipped: " + error);
                continue;
            }
            CollectPageText(i, plain, lists_);
        }
    }
    // Runs once after the last page, because the indexes are built from the complete texts.
    lists_.Split();
    lastRead_ = resolved;
    return true;
}

// An empty result stands for a file that is no form document, has no cipher text, or was given up
// at the question below. The root tag in the decrypted text is the test of the key: without it the
// person may go round again with OK, and any other answer ends the loop.
std::string modImport::ReadImportDocument(const std::string& path) {
    const std::string file = common::GetFileData(path);
    const auto cipher = common::CutCipherText(file);
    if (!common::IsFormDocument(file) || !cipher)
        return {};
    const bool isProtected = common::HasProtectionMark(file);
    for (;;) {
        std::string plain;
        if (isProtected) {
            // A cancelled prompt gives an empty text, which goes through the same root tag test as
            // a wrong password.
            auto answer = common::InputBox(kPasswordPrompt, kPasswordTitle, {}, true);
            plain = answer ? common::DecryptString(*cipher, B(*answer)) : std::string();
        } else {
            plain = common::DecryptString(*cipher, common::Keys().FormDocumentKey);
        }
        if (common::HasRootTag(plain))
            return plain;
        if (common::MsgBox("You may either try again or cancel.", common::MsgButtons::OKCancel,
                           common::MsgIcon::Critical, "PASSWORD INCORRECT") != common::MsgAnswer::OK)
            return {};
    }
}

// Sets pageSizes only when it returns true. Protection level 2 asks for a password first; with any
// other level the page sizes are decrypted at once.
bool modImport::ReadImportHeader(std::string& text, std::string& pageSizes) {
    const std::string header = common::GetValue("DOCUMENT_HEADER", text);
    const int level = static_cast<int>(common::RoundEven(common::Val(common::GetValue("PROTECTION_LEVEL", header))));
    if (level == 2) {
        // The header keeps only the password's hash; the typed answer is checked against it.
        auto answer = common::InputBox(kPasswordPrompt, kPasswordTitle, {}, true);
        if (!answer || !common::VerifyPassword(common::GetValue("PASSWORD", header), B(*answer)))
            return false;
    }
    pageSizes = common::DecryptString(common::GetValue("PAGE_KEY", header), common::Keys().PageSizeKey);
    return true;
}

// ---- The fill step -------------------------------------------------------------------------------------

void modImport::FillPageFromImport() {
    // Without a page the lists are emptied all the same, so the values of this import cannot turn
    // up in a later one.
    if (!doc_.HasPage()) {
        lists_.Clear();
        return;
    }
    auto& controls = doc_.Page().PageControls();
    // Text from outside goes through DefuseTagStarts before a control takes it, because stored
    // page texts mark their parts with tags.
    auto outside = [&](const std::string& value) {
        bool changed = false;
        std::string safe = DefuseTagStarts(value, &changed);
        if (changed) {
            Log("An imported value had a tag start replaced by \"(\": " + value);
        }
        return FromAnsi(safe);
    };
    // nullopt means that the import does not have the field, and the control keeps its value. A
    // field that came with an empty value does overwrite it.
    auto match = [&](const QString& field, const QString& table, int row) -> std::optional<std::string> {
        if (!lists_.IsInImport(B(field), B(table), row))
            return std::nullopt;
        return lists_.GetImportValue(B(field), B(table), row);
    };
    for (const auto& box : controls.DropDownBoxes()) {
        if (AXCombo* c = box->vbControl)
            if (auto v = match(c->FieldName(), c->TableName(), c->RowNumber())) {
                c->SetText(outside(*v));
                // Runs after SetText because it judges the new text: an empty imported value
                // brings back the grey tip.
                RefreshPlaceholder(*c, c->TipText());
            }
    }
    for (const auto& box : controls.TextBoxes()) {
        if (AXTextBox* c = box->vbControl)
            if (auto v = match(c->FieldName(), c->TableName(), c->RowNumber())) {
                c->SetText(outside(*v));
                RefreshPlaceholder(*c, c->TipText());
            }
    }
    for (const auto& box : controls.CheckBoxes()) {
        if (AXCheckBox* c = box->vbControl)
            if (auto v = match(c->FieldName(), c->TableName(), c->RowNumber())) {
                try {
                    // An empty value unticks the box; other text goes to SetValue, which may throw
                    // when it cannot read it.
                    c->SetValue(v->empty() ? QString("False") : FromAnsi(*v));
                } catch (const std::exception&) {
                    // A value that is no truth value leaves the box as it was.
                    Log("Import: no truth value for check box " + B(c->FieldName()) + ": " + *v);
                }
            }
    }
    for (const auto& box : controls.GridBoxes()) {
        AXGridBox* g = box->vbControl;
        // Spares a grid the walk over its cells when no table of the import bears its name. This
        // test minds the letter case of the name, while match does not.
        if (!g || !lists_.IsImportTable(B(g->GridName())))
            continue;
        const int cells = g->GridNumOfRows * g->GridNumOfCols;
        // Cells are numbered from 1 across all rows: 3 rows and 4 columns give k from 1 to 12.
        // GetRow and GetCol turn k into the address that SetCellValue takes, such as "Row2,Col3".
        for (int k = 1; k <= cells; ++k) {
            // The try stands inside the loop, so after a cell that throws the remaining cells are
            // still filled.
            try {
                const int row = g->GetRow(k);
                if (auto v = match(g->ColGetName(k), g->GridName(), row))
                    g->SetCellValue(QString("Row%1,Col%2").arg(row).arg(g->GetCol(k)), outside(*v));
            } catch (const std::exception& e) {
                Log(std::string("Import: grid cell skipped: ") + e.what());
            }
        }
    }
    lists_.Clear();
    doc_.Page().SetIsDirty(true);
    doc_.SetIsDirty(true);
}

// ---- Web-service replies ---------------------------------------------------------------------------------

bool modImport::ImportWebReply(const std::string& reply) {
    // Emptied before the checks, so after a false result the fill finds nothing left from an
    // earlier import.
    lists_.Clear();
    std::string trimmed = reply;
    if (common::TrimWhiteSpace(trimmed).empty()) {
        common::MsgBox("Nothing was retrieved from the internet.", common::MsgButtons::OK,
                       common::MsgIcon::Information, kIssueTitle);
        return false;
    }
    // Bars separate the entries of each list, so a reply without one cannot be split into fields;
    // it is shown to the person as it came.
    if (reply.find('|') == std::string::npos) {
        common::MsgBox("Something was retrieved from the internet, but it has an improper format.",
                       common::MsgButtons::OK, common::MsgIcon::Information, kIssueTitle);
        common::MsgBox(FromAnsi(reply));
        return false;
    }
    // The reply brings the same five texts that Append builds for a document. FieldList "City|",
    // TableList "Addr|", RowList "1|" and ValueList "Rome|" put Rome into field City of table Addr
    // in row 1. With an empty RowList no entry has a row, and no field matches.
    lists_.FieldList = common::GetValue("FieldList", reply);
    lists_.TableList = common::GetValue("TableList", reply);
    lists_.RowList = common::GetValue("RowList", reply);
    lists_.TypeList = common::GetValue("TypeList", reply);
    lists_.ValueList = common::GetValue("ValueList", reply);
    lists_.Split();
    return true;
}

// ---- Exchange between pages -------------------------------------------------------------------------------

namespace {

// A control of the shown page named by a reference: field names compared ignoring case, the row exactly;
// "lab(n)" is label n; a grid is found by one of its column names.
struct ShownControl {
    // FindShownControl sets at most one of these. They point at controls of the page and do not
    // own them.
    AXTextBox* txt = nullptr;
    AXCombo* cbo = nullptr;
    AXCheckBox* chk = nullptr;
    AXGridBox* grd = nullptr;
    LabelControl* lab = nullptr;
    explicit operator bool() const { return txt || cbo || chk || grd || lab; }
};

bool SameName(const QString& a, const std::string& b) {
    return common::Lower(B(a)) == common::Lower(b);
}

ShownControl FindShownControl(PageControls& controls, const FieldReference& ref) {
    ShownControl found;
    if (common::page::KindOfArray(common::Lower(ref.name)) == common::page::Kind::LabelBox) {
        auto& labels = controls.LabelBoxes();
        // Labels count from 1. A number outside the range leaves the result empty, and the other
        // kinds of control are not tried.
        if (ref.row >= 1 && ref.row <= labels.Count())
            found.lab = labels.Item(ref.row)->vbControl;
        return found;
    }
    // Text boxes are searched first, then drop-downs, check boxes and grids. When two kinds share
    // a name and row, the earlier kind wins.
    for (const auto& e : controls.TextBoxes())
        if (e->vbControl && SameName(e->vbControl->FieldName(), ref.name) &&
            e->vbControl->RowNumber() == ref.row) {
            found.txt = e->vbControl;
            return found;
        }
    for (const auto& e : controls.DropDownBoxes())
        if (e->vbControl && SameName(e->vbControl->FieldName(), ref.name) &&
            e->vbControl->RowNumber() == ref.row) {
            found.cbo = e->vbControl;
            return found;
        }
    for (const auto& e : controls.CheckBoxes())
        if (e->vbControl && SameName(e->vbControl->FieldName(), ref.name) &&
            e->vbControl->RowNumber() == ref.row) {
            found.chk = e->vbControl;
            return found;
        }
    for (const auto& e : controls.GridBoxes()) {
        AXGridBox* g = e->vbControl;
        if (!g)
            continue;
        // The first GridNumOfCols cells name each column once. The row of the reference plays no
        // part here; the caller picks the cell.
        for (int k = 1; k <= g->GridNumOfCols; ++k)
            if (SameName(g->ColGetName(k), ref.name)) {
                found.grd = g;
                return found;
            }
    }
    return found;
}

// Keeps empty parts and gives one part even for an empty text, so parts[0] exists. "2^A(1)~B(3)"
// split at "^" gives "2" and "A(1)~B(3)".
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Builds the error and leaves the throw to the caller. ExportToPage and ImportFromPage catch it
// for a single pair, show its text and go on with the next pair.
std::runtime_error NoControl(const std::string& reference) {
    return std::runtime_error("No field \"" + reference + "\" on this page.");
}

} // namespace

// The number stands before the first "^". Without a "^" find gives npos, and substr then takes the
// whole text.
int modImport::StoredPageNumber(const std::string& parameter) const {
    const std::string first = parameter.substr(0, parameter.find('^'));
    return static_cast<int>(common::RoundEven(common::Val(first)));
}

// The parameter is a page number followed by pairs: "2^City(1)~Town(3)" copies City in row 1 of
// the shown page to Town in row 3 of stored page 2. The pairs work on the same text in order, and
// each result is stored before the next pair begins, so a failing pair does not undo the earlier
// ones.
void modImport::ExportToPage(const std::string& parameter) {
    const auto parts = SplitAt(parameter, '^');
    StoredPage& stored = doc_.Pages().Item(StoredPageNumber(parameter));
    std::string pageText = common::DecompressPage(stored.CompressedText(), stored.DecompressedSize);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        try {
            ExportPairToPage(parts[i], pageText);
        } catch (const std::exception& e) {
            common::MsgBox(FromAnsi(e.what()));
            continue;
        }
        std::string trimmed = common::Trim(pageText);
        stored.SetCompressedText(common::CompressPage(trimmed));
        // Has to be the size of the very text that was compressed, since DecompressPage is given
        // it when the page is read again.
        stored.DecompressedSize = static_cast<long long>(trimmed.size());
        pageText = std::move(trimmed);
    }
    if (doc_.HasPage())
        doc_.Page().SetIsDirty(true);
    doc_.SetIsDirty(true);
}

// Reads the value from the shown control first and then writes it into the blocks of pageText that
// carry the target's name and row. NoControl is thrown in the first half, while pageText is still
// untouched. A pair without "~" has an empty target name.
void modImport::ExportPairToPage(const std::string& pair, std::string& pageText) {
    const auto tilde = pair.find('~');
    const std::string source = pair.substr(0, tilde);
    const FieldReference target = ParseReference(tilde == std::string::npos ? std::string() : pair.substr(tilde + 1));
    const FieldReference from = ParseReference(source);
    if (!doc_.HasPage())
        throw NoControl(source);
    const ShownControl c = FindShownControl(doc_.Page().PageControls(), from);
    if (!c)
        throw NoControl(source);
    // A ticked check box is exported as "-1" and an unticked one as "0", the numbers that
    // ImportPairFromPage sets. A grid gives the cell whose column name and row fit the source;
    // without such a cell the value stays empty.
    std::string value;
    if (c.txt)
        value = B(c.txt->Text());
    else if (c.cbo)
        value = B(c.cbo->Text());
    else if (c.lab)
        value = B(c.lab->text());
    else if (c.chk)
        value = c.chk->Value() ? "-1" : "0";
    else
        for (int k = 1; k <= c.grd->GridNumOfCols * c.grd->GridNumOfRows; ++k)
            if (B(c.grd->ColGetName(k)) == from.name && c.grd->GetRow(k) == from.row) {
                value = B(c.grd->CellGetValue(k));
                break;
            }

    const std::string controlsText = common::GetValue("CONTROLS", pageText);
    if (controlsText.empty())
        return;
    // The blocks are read from controlsText, a copy taken before any write, so their positions
    // stay right while set changes pageText.
    const Blocks controls(controlsText);
    // Rows are compared as numbers after trimming. A block without a readable row gives nullopt
    // and matches no target.
    auto matches = [&](const std::string& block) {
        return common::GetValue("FieldName", block) == target.name &&
               RowOf(common::Trim(common::GetValue("RowNumber", block))) == std::optional<int>(target.row);
    };
    // The path names the block and then the tag inside it, such as "TextBox_3|Text".
    auto set = [&](const std::string& blockName, const char* tag) {
        common::SetDeepValue(blockName + "|" + tag, value, pageText);
    };
    // The first missing number ends the search, so a block behind a gap is not reached. Only the
    // first matching drop-down is written.
    for (int n = 1;; ++n) {
        auto block = controls.Find(Block("DropDownBox", n));
        if (!block)
            break;
        if (matches(*block)) {
            set(Block("DropDownBox", n), "Text");
            break;
        }
    }
    if (common::page::KindOfArray(target.name) == common::page::Kind::LabelBox &&
        controls.Find(Block("LabelBox", target.row)))
        set(Block("LabelBox", target.row), "Text");
    for (int n = 1;; ++n) {
        const std::string name = Block("GridBox", n);
        auto block = controls.Find(name);
        if (!block)
            break;
        // A plain text search passes over grids that cannot hold the name before their three lists
        // are split; the exact comparison follows cell by cell.
        if (common::GetValue("CellFieldNames", *block).find(target.name) == std::string::npos)
            continue;
        const auto fields = common::SplitBars(common::GetValue("CellFieldNames", *block));
        const auto values = common::SplitBars(common::GetValue("CellValues", *block));
        const auto rows = common::SplitBars(common::GetValue("CellRowNums", *block));
        std::string rebuilt;
        // Entry 0 is what stands before the first bar, so the cells start at 1. With names "|A|B",
        // rows "|1|1" and values "|5|6", a value of 9 for B in row 1 gives "|5|9". Missing values
        // become empty entries, which keeps each value in the place of its name.
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const bool hit = fields[i] == target.name && i < rows.size() &&
                             RowOf(rows[i]) == std::optional<int>(target.row);
            rebuilt += "|" + (hit ? value : (i < values.size() ? values[i] : std::string()));
        }
        common::SetDeepValue(name + "|CellValues", rebuilt, pageText);
        break;
    }
    // There is no break after a match, so all check boxes and text boxes with this name and row
    // that the count reaches take the value.
    for (const char* kind : {"CheckBox", "TextBox"}) {
        for (int n = 1;; ++n) {
            auto block = controls.Find(Block(kind, n));
            if (!block)
                break;
            if (matches(*block))
                set(Block(kind, n), std::string(kind) == "CheckBox" ? "Value" : "Text");
        }
    }
}

// Takes the same form of parameter as ExportToPage with the roles turned round: in
// "2^Town(3)~City(1)" the source Town is on stored page 2 and the target City on the shown page.
// The stored page's fields replace whatever lists_ held and are cleared once the pairs are done.
void modImport::ImportFromPage(const std::string& parameter) {
    const auto parts = SplitAt(parameter, '^');
    const int number = StoredPageNumber(parameter);
    const StoredPage& stored = doc_.Pages().Item(number);
    lists_.Clear();
    CollectPageText(number, common::DecompressPage(stored.CompressedText(), stored.DecompressedSize), lists_);
    lists_.Split();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        try {
            ImportPairFromPage(parts[i]);
        } catch (const std::exception& e) {
            common::MsgBox(FromAnsi(e.what()));
        }
    }
    lists_.Clear();
    if (doc_.HasPage())
        doc_.Page().SetIsDirty(true);
    doc_.SetIsDirty(true);
}

// The source is looked up by name and row without a table. A source that is not found gives an
// empty value, so the target is overwritten with it and not left alone.
void modImport::ImportPairFromPage(const std::string& pair) {
    const auto tilde = pair.find('~');
    const FieldReference source = ParseReference(pair.substr(0, tilde));
    const std::string targetText = tilde == std::string::npos ? std::string() : pair.substr(tilde + 1);
    const FieldReference target = ParseReference(targetText);
    const std::string value = lists_.ValueByFieldAndRow(source.name, source.row).value_or(std::string());
    if (!doc_.HasPage())
        throw NoControl(targetText);
    const ShownControl c = FindShownControl(doc_.Page().PageControls(), target);
    if (!c)
        throw NoControl(targetText);
    if (c.cbo) {
        c.cbo->SetText(FromAnsi(value));
        RefreshPlaceholder(*c.cbo, c.cbo->TipText());
    } else if (c.txt) {
        c.txt->SetText(FromAnsi(value));
        bool cancel = false;
        // Validation runs before RefreshPlaceholder, so it sees the imported text and not a tip
        // that was put in for an empty one.
        c.txt->axText_Validate(cancel);
        RefreshPlaceholder(*c.txt, c.txt->TipText());
    } else if (c.lab) {
        c.lab->SetText(FromAnsi(value));
    } else if (c.chk) {
        // Any number other than 0 ticks the box, so "1" does so as well as the "-1" that an export
        // writes.
        c.chk->SetValue(common::Val(value) != 0 ? -1 : 0);
    } else {
        // Within the first row k is also the column number of the cell address: source row 4 and a
        // match at k = 2 give "Row4,Col2".
        for (int k = 1; k <= c.grd->GridNumOfCols; ++k)
            if (SameName(c.grd->ColGetName(k), target.name)) {
                // The row comes from the source reference: a column is filled where the other page kept it.
                c.grd->SetCellValue(QString("Row%1,Col%2").arg(source.row).arg(k), FromAnsi(value));
                break;
            }
    }
}

} // namespace reader
