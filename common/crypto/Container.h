#pragma once
// The container that design files (.dsgn) and form documents (.kwf) share: a plain front marker of
// 150 characters, the encrypted body, a plain trailer of 50 characters and a final CR LF. Every program
// that reads a document tests the marker, cuts out the cipher text, decrypts it and checks the root tag
// through these routines. Texts are bytes (one Windows-1252 character a byte); positions count from 1
// in the comments below.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace common {

constexpr std::size_t kMarkerLength = 150;
constexpr std::size_t kTrailerLength = 50;
// The workflow name of a form document's marker starts at position 101 and must end, with chr(2) and
// the three-digit return number, by position 147.
constexpr std::size_t kWorkflowNamePosition = 101;
constexpr std::size_t kMaxWorkflowNameLength = 43;

// The kind words and the protection mark as they stand in a marker (each letter followed by chr(1)).
inline constexpr std::string_view kDesignKindTest{"D\x01S\x01G\x01N", 7};
inline constexpr std::string_view kFormKindTest{"D\x01i\x01s\x01t", 7};
inline constexpr std::string_view kProtectionMark{"~\x01p\x01w\x01p\x01r\x01~", 11};
inline constexpr std::string_view kRootTag{"<QRN_DOCUMENT>"};

enum class ContainerKind { Design, Form };

// Thrown when a container cannot be built (a workflow name over 43 characters, a return number that is
// not three digits); what() is a message for the user.
class ContainerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Writing -------------------------------------------------------------------------------------

// Front marker of a design file: 150 characters; `protectedMark` puts the protection mark right after
// the version (protection level 3). `version` is "major.minor", e.g. "3.1".
std::string DesignMarker(std::string_view version, bool protectedMark);
// Front marker of a form document: the maker name carries the protection mark when `protectedMark`;
// the workflow name starts at position 101, followed by chr(2) and `returnNumber` (three digits).
// Throws ContainerError when the name is over 43 characters or the number is not three digits.
std::string FormMarker(std::string_view version, bool protectedMark, std::string_view workflowName,
                       std::string_view returnNumber = "000");
// The 50-character trailer: chr(7) x3, chr(1) x41, "Q" chr(1) "R" chr(1) "N" chr(1).
std::string Trailer();
// marker + cipher text + trailer + CR LF: the whole file text.
std::string JoinContainer(std::string_view marker, std::string_view cipherText);
// The same for `body` encrypted under `key`, built in one buffer: the body is encrypted straight after
// the marker. Throws std::runtime_error as EncryptString does.
std::string SealContainer(std::string_view marker, std::string_view body, std::string_view key);
// The same for a file text built in one buffer: `text` holds the marker, then from `bodyStart` the body,
// which is sealed where it lies; the trailer follows. A text reserved to SealedContainerBound of its
// marker and body sizes is never copied.
void SealContainerInPlace(std::string& text, std::size_t bodyStart, std::string_view key);
std::size_t SealedContainerBound(std::size_t markerBytes, std::size_t bodyBytes);

// --- Marker tests (on the first 150 characters of a file's text) --------------------------------------

bool IsDesignFile(std::string_view fileText);
bool IsFormDocument(std::string_view fileText);
bool HasProtectionMark(std::string_view fileText);
// The designer version after the first "V" chr(1) "e" chr(1) "r" chr(1): the number in the next five
// characters as text ("3.1"); "0" when there is none.
std::string MarkerVersion(std::string_view fileText);
// A form document's workflow name (from position 101 up to chr(2)) and return number (the three
// characters after chr(2)); empty when the marker holds none.
std::string MarkerWorkflowName(std::string_view fileText);
std::string MarkerReturnNumber(std::string_view fileText);

// --- Reading -------------------------------------------------------------------------------------

// The text from position 151, file length minus 200 characters long: the cipher text and the first two
// trailer characters, which the decryption ignores. std::nullopt when the file is shorter than 200.
std::optional<std::string_view> CutCipherText(std::string_view fileText);
// True when the trailer closes the file (a line end may follow it): a file without it was cut short.
bool EndsWithTrailer(std::string_view fileText);
// True when "<QRN_DOCUMENT>" lies within the first 50 characters of a decrypted body.
bool HasRootTag(std::string_view body);

enum class OpenStatus {
    Opened,      // `body` holds the decrypted body
    NotThisKind, // the marker lacks the kind word (an empty or missing file too)
    TooShort,    // passes the kind test but is shorter than marker and trailer together
    WrongKey     // decrypted text lacks the root tag: wrong key or password, or a damaged file
};
struct OpenedContainer {
    OpenStatus status = OpenStatus::NotThisKind;
    std::string body;
};
// Tests the kind, cuts and decrypts `fileText` with `key` (the caller asks for a password first when
// HasProtectionMark says so). Never throws for bad input.
OpenedContainer OpenContainer(std::string_view fileText, ContainerKind kind, std::string_view key);

// --- The body -----------------------------------------------------------------------------------

// The footer text: content of DOCUMENT_FOOTER less a leading CR LF TAB and a trailing TAB (each only
// where present). For a form document the add-page blocks that open the footer are left out too.
std::string FooterText(std::string_view body, ContainerKind kind);

// One "PAGE_n" block of a body: its number, whether it stood in the footer (an add page of a form
// document) and its compressed page text exactly as stored.
struct ContainerPage {
    int number = 0;
    bool addPage = false;
    std::string compressed;
};
// Every page block of the body: those between the header and DOCUMENT_FOOTER, then those inside the
// footer (add pages), each in the order they stand; a form document's numbers skip its add pages.
std::vector<ContainerPage> ReadPageBlocks(std::string_view body);
// The same blocks as views into `body`, for a reader that inflates them and keeps nothing else.
struct PageBlockView {
    int number = 0;
    bool addPage = false;
    std::string_view compressed;
};
std::vector<PageBlockView> PageBlockViews(std::string_view body);

// Splits a "|"-list at every "|": element 0 is the text before the first "|" (empty in the lists the
// suite writes), element i the i-th entry: "|812|640" gives {"", "812", "640"}.
std::vector<std::string> SplitBarList(std::string_view list);

// One page of a form document, decompressed.
struct FormPage {
    int number = 0;
    bool addPage = false;
    std::string text;
};
// Reads every page of a decrypted form-document body: the body pages with the sizes of the PAGE_KEY
// list (decrypted with `pageSizeKey`, entry i sizing the i-th body page), the footer's add pages with
// no stated size. Throws PageDataError (PageCompression.h) when a page cannot be decompressed or the
// size list does not fit the pages.
std::vector<FormPage> ReadFormPages(std::string_view body, std::string_view pageSizeKey);

} // namespace common
