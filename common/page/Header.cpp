// The page header and the document header: their properties in the order the designer writes them,
// the reader's lines in its own order, and the one routine each that writes and reads them.
#include "common/page/Header.h"
#include "common/page/ValueText.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace common::page {
namespace {

using C = Codec;
using W = Writer;
using R = ReaderLine;

// The header text is written by both programs but read by neither; the designer keeps a stored
// page's add-page flag where the page text has none.
using PH = PageHeaderValues;
const std::array kPageHeader = {
    Property<PH>{"WIDTH", &PH::Width, C::Strict},
    Property<PH>{"HEIGHT", &PH::Height, C::Strict},
    Property<PH>{"BACK_COLOR", &PH::BackColor, C::Strict},
    Property<PH>{"BACK_IMAGE", &PH::BackImage},
    Property<PH>{"HEADER_TEXT", &PH::HeaderText, C::Unread},
    Property<PH>{"IS_ADD_PAGE", &PH::IsAddPage, C::TruthIfAny},
    Property<PH>{"SEC_508_REFS", &PH::Sec508Refs},
    Property<PH>{"PAGE_TITLE", &PH::PageTitle},
};

// The reader takes a page without an add-page flag for no add page.
constexpr std::array kReaderPageHeader = {
    R{"WIDTH"},        R{"HEIGHT"},      R{"BACK_COLOR"},
    R{"BACK_IMAGE"},   R{"HEADER_TEXT"}, R{"IS_ADD_PAGE", C::TruthOrFalse},
    R{"SEC_508_REFS"}, R{"PAGE_TITLE"},
};

// What a page text given as a file brings along.
constexpr std::array<std::string_view, 4> kPageSurface = {"WIDTH", "HEIGHT", "BACK_COLOR", "BACK_IMAGE"};

// The designer writes its own version, the lists the other programs need from it and the lock on
// moving elements; it reads none of what it writes for the others (its version, the document's name,
// which is the file's, the page key, the folder and the return number). The reader writes the
// document's identifier and reads its numbers by rules of its own, a bad one keeping its value.
using DH = DocumentHeaderValues;
const std::array kDocumentHeader = {
    Property<DH>{"ADD_PAGE_LIST", &DH::AddPageList, C::Text, W::Designer},
    Property<DH>{"AUTHOR", &DH::Author},
    Property<DH>{"BACK_END_TYPE", &DH::BackEndType},
    Property<DH>{"BLOCKED_MENU_ITEMS", &DH::BlockedMenuItems},
    Property<DH>{"DESIGNER_VERSION", &DH::DesignerVersion, C::Unread},
    Property<DH>{"ID_CODE", &DH::ID_Code},
    Property<DH>{"GUID", &DH::DocumentGUID, C::Unread, W::Reader},
    Property<DH>{"PROTECTION_LEVEL", &DH::ProtectionLevel, C::Strict16},
    Property<DH>{"IS_LOCKED", &DH::Locked, C::Truth},
    Property<DH>{"ENFORCE_MANDATORY_FIELDS", &DH::EnforceMandatoryFields, C::Leading16},
    Property<DH>{"DELETE_FORM_AFTER_RETURN", &DH::DeleteFormAfterReturn, C::Leading16},
    Property<DH>{"PASSWORD", &DH::Password},
    Property<DH>{"NO_EDITS", &DH::NoEdits, C::Leading16},
    Property<DH>{"DATABASE_NAME", &DH::DatabaseName},
    Property<DH>{"DATABASE_USER_ID", &DH::DatabaseUserID},
    Property<DH>{"DATABASE_PASSWORD", &DH::DatabasePassword},
    Property<DH>{"DATABASE_TABLE_NAME", &DH::DatabaseTableName},
    Property<DH>{"DATE_CREATED", &DH::DateCreated},
    Property<DH>{"DATE_LAST_MODIFIED", &DH::DateLastModified},
    Property<DH>{"DEFAULT_PAGE_HEIGHT", &DH::DefaultPageHeight, C::Strict},
    Property<DH>{"DEFAULT_PAGE_WIDTH", &DH::DefaultPageWidth, C::Strict},
    Property<DH>{"DEFAULT_PAGE_TYPE", &DH::DefaultPageType},
    Property<DH>{"DESCRIPTION", &DH::Description},
    Property<DH>{"NAME", &DH::Name, C::Unread},
    Property<DH>{"ORGANIZATION", &DH::Organization},
    Property<DH>{"ORIGIN", &DH::Origin},
    Property<DH>{"PAGE_SIZES", &DH::PageSizes, C::Text, W::Designer},
    Property<DH>{"PAGE_KEY", &DH::PageKey, C::Unread},
    Property<DH>{"PATH_OF_DOCUMENT", &DH::PathOfDocument, C::Unread},
    Property<DH>{"RETURN_URL_ADDRESS", &DH::ReturnURLAddress},
    Property<DH>{"RETURN_FTP_USER_ID", &DH::ReturnFTPUserID},
    Property<DH>{"RETURN_FTP_PASSWORD", &DH::ReturnFTPPassword},
    Property<DH>{"RETURN_FTP_DIRECTORY", &DH::FTPDirectory},
    Property<DH>{"RETURN_URL_USER_ID", &DH::ReturnURLUserID},
    Property<DH>{"RETURN_URL_PASSWORD", &DH::ReturnURLPassword},
    Property<DH>{"RETURN_EMAIL_ADDRESS", &DH::ReturnEmailAddress},
    Property<DH>{"RETURN_LAN_ADDRESS", &DH::ReturnLANAddress},
    Property<DH>{"RETURN_FTP_ADDRESS", &DH::ReturnFTPAddress},
    Property<DH>{"WORKFLOW_NAME", &DH::WorkflowName},
    Property<DH>{"RETURN_NUMBER", &DH::ReturnNumber, C::Unread},
    Property<DH>{"SUBJECT", &DH::Subject},
    Property<DH>{"SUSPEND_MOVES", &DH::SuspendMoves, C::Nonzero, W::Designer},
};

// The reader's numbers read as their leading part, a blank one refused; its version, name and page
// key are read back.
constexpr std::array kReaderDocumentHeader = {
    R{"AUTHOR"},
    R{"BACK_END_TYPE"},
    R{"BLOCKED_MENU_ITEMS"},
    R{"DESIGNER_VERSION", C::Text},
    R{"ID_CODE"},
    R{"GUID", C::Text},
    R{"IS_LOCKED"},
    R{"PROTECTION_LEVEL", C::Clamped16},
    R{"ENFORCE_MANDATORY_FIELDS", C::Clamped16},
    R{"DELETE_FORM_AFTER_RETURN", C::Clamped16},
    R{"PASSWORD"},
    R{"NO_EDITS", C::Clamped16},
    R{"DATABASE_NAME"},
    R{"DATABASE_USER_ID"},
    R{"DATABASE_PASSWORD"},
    R{"DATABASE_TABLE_NAME"},
    R{"DATE_CREATED"},
    R{"DATE_LAST_MODIFIED"},
    R{"DEFAULT_PAGE_HEIGHT", C::Leading32},
    R{"DEFAULT_PAGE_WIDTH", C::Leading32},
    R{"DEFAULT_PAGE_TYPE"},
    R{"DESCRIPTION"},
    R{"NAME", C::Text},
    R{"ORGANIZATION"},
    R{"ORIGIN"},
    R{"PAGE_KEY", C::Text},
    R{"PATH_OF_DOCUMENT"},
    R{"RETURN_URL_ADDRESS"},
    R{"RETURN_FTP_USER_ID"},
    R{"RETURN_FTP_PASSWORD"},
    R{"RETURN_FTP_DIRECTORY"},
    R{"RETURN_URL_USER_ID"},
    R{"RETURN_URL_PASSWORD"},
    R{"RETURN_EMAIL_ADDRESS"},
    R{"RETURN_LAN_ADDRESS"},
    R{"RETURN_FTP_ADDRESS"},
    R{"WORKFLOW_NAME"},
    R{"RETURN_NUMBER"},
    R{"SUBJECT"},
};

// What the password check needs, read before it in this order; the reader takes the lock on edits
// with it.
struct LockValue {
    std::string_view tag;
    std::optional<Program> only = std::nullopt;
};
constexpr std::array kLockValues = {
    LockValue{"ADD_PAGE_LIST"},
    LockValue{"AUTHOR"},
    LockValue{"ID_CODE"},
    LockValue{"IS_LOCKED"},
    LockValue{"NO_EDITS", Program::Reader},
    LockValue{"PROTECTION_LEVEL"},
    LockValue{"PASSWORD"},
};

// What a header writes differently from its values, in one place.
std::string FixUp(const PageHeaderValues&, std::string_view, std::string text) {
    return text;
}
std::string FixUp(const DocumentHeaderValues& values, std::string_view tag, std::string text) {
    // The lock is written as a truth, whatever number it holds.
    if (tag == "IS_LOCKED")
        return common::BoolText(values.Locked != 0);
    // The page-size lists go in once the pages are counted.
    if (tag == "PAGE_SIZES" || tag == "PAGE_KEY")
        return {};
    return text;
}

// One line of a header as a program writes and reads it.
template <class V> struct Line {
    const Property<V>* property;
    Codec codec; // Unread where the program does not read it
    bool written;
};

template <class V> const Property<V>& Described(std::string_view tag) {
    const auto list = Describe<V>();
    const auto p = std::find_if(list.begin(), list.end(), [&](const Property<V>& q) { return q.tag == tag; });
    if (p == list.end())
        throw std::logic_error("The header does not describe " + std::string(tag));
    return *p;
}

// The program's lines in its order: the reader's as its lines say, the designer's as described.
template <class V> std::vector<Line<V>> MakeLines(Program program) {
    std::vector<Line<V>> lines;
    if (program == Program::Reader) {
        for (const ReaderLine& r : ReaderLines<V>()) {
            const Property<V>& p = Described<V>(r.tag);
            lines.push_back({&p, r.read ? r.codec.value_or(p.codec) : Codec::Unread, true});
        }
        return lines;
    }
    for (const Property<V>& p : Describe<V>())
        lines.push_back({&p, p.codec, p.writer != Writer::Reader});
    return lines;
}
template <class V> const std::vector<Line<V>>& LinesOf(Program program) {
    static const std::vector<Line<V>> reader = MakeLines<V>(Program::Reader);
    static const std::vector<Line<V>> designer = MakeLines<V>(Program::Designer);
    return program == Program::Reader ? reader : designer;
}

template <class V> void WriteLines(std::string& out, const V& values, Program program, int tabs) {
    for (const Line<V>& line : LinesOf<V>(program))
        if (line.written) {
            const std::string_view tag = line.property->tag;
            common::AppendTagLine(out, tag, FixUp(values, tag, MemberText(values, line.property->member, {})),
                                  tabs);
        }
}

// Reads one line; false where the program stops at the refusal.
template <class V>
bool ReadLine(V& values, const Line<V>& line, std::string_view text, Program program,
              std::vector<Problem>& problems) {
    if (line.codec == Codec::Unread)
        return true;
    const std::string_view tag = line.property->tag;
    std::string why;
    if (TakeMember(values, line.property->member, common::GetValue(tag, text), line.codec, why))
        return true;
    problems.push_back({std::string(tag), why});
    return program == Program::Reader;
}

template <class V, class Wanted>
std::vector<Problem> ReadLines(V& values, std::string_view text, Program program, Wanted wanted) {
    std::vector<Problem> problems;
    for (const Line<V>& line : LinesOf<V>(program))
        if (wanted(line.property->tag) && !ReadLine(values, line, text, program, problems))
            break;
    return problems;
}

bool IsLockValue(std::string_view tag, Program program) {
    return std::any_of(kLockValues.begin(), kLockValues.end(),
                       [&](const LockValue& v) { return v.tag == tag && (!v.only || *v.only == program); });
}

} // namespace

template <> std::span<const Property<PageHeaderValues>> Describe<PageHeaderValues>() {
    return kPageHeader;
}
template <> std::span<const ReaderLine> ReaderLines<PageHeaderValues>() {
    return kReaderPageHeader;
}
template <> std::span<const Property<DocumentHeaderValues>> Describe<DocumentHeaderValues>() {
    return kDocumentHeader;
}
template <> std::span<const ReaderLine> ReaderLines<DocumentHeaderValues>() {
    return kReaderDocumentHeader;
}

void WritePageHeader(std::string& out, const PageHeaderValues& values, Program program) {
    // The reader's page text stands one level deeper than the designer's.
    const int depth = program == Program::Reader ? 1 : 0;
    out.append(static_cast<std::size_t>(depth), '\t');
    out += "<PAGE_HEADER>\r\n";
    WriteLines(out, values, program, depth + 1);
    out.append(static_cast<std::size_t>(depth), '\t');
    out += "</PAGE_HEADER>\r\n";
}

void WriteDocumentHeader(std::string& out, const DocumentHeaderValues& values, Program program) {
    WriteLines(out, values, program, 2);
}

std::vector<Problem> ReadPageHeader(PageHeaderValues& values, std::string_view text, Program program) {
    return ReadLines(values, text, program, [](std::string_view) { return true; });
}

bool StatesPageSize(std::string_view text) {
    return !common::GetValueView(kPageSurface.front(), text).empty();
}

std::vector<Problem> ReadPageSurface(PageHeaderValues& values, std::string_view text, Program program) {
    return ReadLines(values, text, program, [](std::string_view tag) {
        return std::find(kPageSurface.begin(), kPageSurface.end(), tag) != kPageSurface.end();
    });
}

std::vector<Problem> ReadDocumentHeader(DocumentHeaderValues& values, std::string_view header,
                                        Program program, HeaderStage stage) {
    std::vector<Problem> problems;
    if (stage == HeaderStage::Rest)
        return ReadLines(values, header, program,
                         [&](std::string_view tag) { return !IsLockValue(tag, program); });
    // The lock values in their own order.
    const auto& lines = LinesOf<DocumentHeaderValues>(program);
    for (const LockValue& v : kLockValues) {
        if (!IsLockValue(v.tag, program))
            continue;
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const Line<DocumentHeaderValues>& l) {
            return l.property->tag == v.tag;
        });
        if (line != lines.end() && !ReadLine(values, *line, header, program, problems))
            break;
    }
    return problems;
}

} // namespace common::page
