#pragma once
// The page header that opens every page text and the document header that opens every document,
// described as the kinds are: one values struct each and one constant list of its properties in the
// order the designer writes them (Describe), the reader's own order and rules beside it (ReaderLines).
// Each program writes and reads a header through these lists alone.
#include "common/page/Description.h"
#include "common/page/Engine.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common::page {

struct PageHeaderValues {
    long long Width = 0, Height = 0, BackColor = 0;
    std::string BackImage{}, HeaderText{};
    bool IsAddPage = false;
    std::string Sec508Refs{}, PageTitle{};
};

// Truths stored as numbers hold -1 or 0 (a lock may hold 1 while a return is sent). The page-size
// lists are written empty: the caller places them once the pages are counted.
struct DocumentHeaderValues {
    std::string AddPageList{}, Author{}, BackEndType{}, BlockedMenuItems{}, DesignerVersion{}, ID_Code{},
        DocumentGUID{};
    long long ProtectionLevel = 0, Locked = 0, EnforceMandatoryFields = 0, DeleteFormAfterReturn = 0;
    std::string Password{};
    long long NoEdits = 0;
    std::string DatabaseName{}, DatabaseUserID{}, DatabasePassword{}, DatabaseTableName{}, DateCreated{},
        DateLastModified{};
    long long DefaultPageHeight = 0, DefaultPageWidth = 0;
    std::string DefaultPageType{}, Description{}, Name{}, Organization{}, Origin{}, PageSizes{}, PageKey{},
        PathOfDocument{}, ReturnURLAddress{}, ReturnFTPUserID{}, ReturnFTPPassword{}, FTPDirectory{},
        ReturnURLUserID{}, ReturnURLPassword{}, ReturnEmailAddress{}, ReturnLANAddress{}, ReturnFTPAddress{},
        WorkflowName{};
    long long ReturnNumber = 0;
    std::string Subject{};
    long long SuspendMoves = 0;
};

template <> std::span<const Property<PageHeaderValues>> Describe<PageHeaderValues>();
template <> std::span<const ReaderLine> ReaderLines<PageHeaderValues>();
template <> std::span<const Property<DocumentHeaderValues>> Describe<DocumentHeaderValues>();
template <> std::span<const ReaderLine> ReaderLines<DocumentHeaderValues>();

// Appends "<PAGE_HEADER>", one line per value and "</PAGE_HEADER>", as the program writes them.
void WritePageHeader(std::string& out, const PageHeaderValues& values, Program program);
// Appends the document header's lines, as the program writes them.
void WriteDocumentHeader(std::string& out, const DocumentHeaderValues& values, Program program);

// Reads the header values the program reads back from the text, each from its tag's first occurrence
// anywhere in the text; a missing tag reads as the empty text. A value that its rule refuses stays as
// it was: the designer stops at the first refusal, so that the values read before it are kept and
// the rest are not read; the reader goes on with the next. The refusals come back in reading order.
std::vector<Problem> ReadPageHeader(PageHeaderValues& values, std::string_view text, Program program);
// A page text given as a file brings only its size, colour and background along, and only where it
// states its width.
bool StatesPageSize(std::string_view text);
std::vector<Problem> ReadPageSurface(PageHeaderValues& values, std::string_view text, Program program);

// A protected document asks for its password once the lock values are read; a refused password leaves
// the rest unread.
enum class HeaderStage { Lock, Rest };
// Reads one stage of the document header text (the content of DOCUMENT_HEADER), as ReadPageHeader.
std::vector<Problem> ReadDocumentHeader(DocumentHeaderValues& values, std::string_view header,
                                        Program program, HeaderStage stage);

// Whether a reading refused the value that the header keeps in `member`, for a caller that gives a
// value taken its effects.
template <class V, class M> bool Refused(const std::vector<Problem>& problems, M V::*member) {
    for (const Property<V>& p : Describe<V>())
        if (const auto* m = std::get_if<M V::*>(&p.member); m && *m == member)
            return std::any_of(problems.begin(), problems.end(),
                               [&](const Problem& problem) { return problem.property == p.tag; });
    return false;
}

} // namespace common::page
