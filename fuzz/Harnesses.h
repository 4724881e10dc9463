#pragma once
// The harnesses that feed hostile bytes to the readers of outside input. Each takes one input and
// returns 0; a fault of the reader shows as a sanitizer report or as an exception that escapes: the
// reader's own, or HarnessFailure when an answer breaks a promise of the reader (two evaluations of one
// expression that differ, a value written that does not read back). libFuzzer runs them through
// EntryPoint.cpp, the regression tests replay a corpus through them.
#include "common/crypto/Container.h"
#include "common/dialogs/Dialogs.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

class HarnessFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

using Harness = int (*)(const std::uint8_t* data, std::size_t size);

// The file text of a design file or form document: marker tests, cutting and decryption; then the
// decrypted body, or the input itself when it does not open, goes to the body readers.
int FuzzContainer(const std::uint8_t* data, std::size_t size);
// Four bytes of stated size (little-endian, signed), then compressed page text.
int FuzzPageCompression(const std::uint8_t* data, std::size_t size);
// The first line is a tag or a "|"-path, the rest the tag text it is read from and written into.
int FuzzTagText(const std::uint8_t* data, std::size_t size);
// The first byte chooses a section and key, the rest is the config.ini read and written.
int FuzzIni(const std::uint8_t* data, std::size_t size);
// The first byte's lowest bit wraps the rest in "{\rtf1 ... }"; that RTF text is read into a text
// document, written back and read again.
int FuzzRtf(const std::uint8_t* data, std::size_t size);
// The first byte chooses the angle unit and the options, the rest is the expression.
int FuzzGridMath(const std::uint8_t* data, std::size_t size);
// A page text of the designer: rebuilt on the design surface, then written back.
int FuzzDesignerPage(const std::uint8_t* data, std::size_t size);
// A page text of a form document: page 1 built on the reader's surface, then written back.
int FuzzReaderPage(const std::uint8_t* data, std::size_t size);
// The decrypted body of a returned form document, sealed into a document file and read by Sortwright.
int FuzzReturnedDocument(const std::uint8_t* data, std::size_t size);

// The harnesses of the document readers below take a variant byte first (see Sealed), then the
// decrypted body, which they seal into a file.
// A form document read by the console to learn its fields.
int FuzzConsoleForm(const std::uint8_t* data, std::size_t size);
// A returned resume read by the resume tool's intake.
int FuzzResumeDocument(const std::uint8_t* data, std::size_t size);
// A design file opened by the designer at page 1, then saved.
int FuzzDesignFile(const std::uint8_t* data, std::size_t size);
// Values imported into a shown page of the reader: from another form document, or with the variant
// byte's second bit from a web service's reply (the rest of the input, as it came).
int FuzzImport(const std::uint8_t* data, std::size_t size);
// A mail message as fetched from the mailbox: taken apart, named and its form attachments found.
int FuzzMailMessage(const std::uint8_t* data, std::size_t size);
// A control-group copy file pasted onto a designer page, which is then written back.
int FuzzClipboard(const std::uint8_t* data, std::size_t size);
// Sendwright's command line, "URL|path".
int FuzzSendwrightCommandLine(const std::uint8_t* data, std::size_t size);
// An upload page for Sendwright: the first line is the page's address, the rest the page.
int FuzzUploadPage(const std::uint8_t* data, std::size_t size);

// --- Shared by the harnesses -------------------------------------------------------------------

std::string Bytes(const std::uint8_t* data, std::size_t size);
// Loads the suite keys of common/data/keys.ini once.
void UseSuiteKeys();
// A folder of this process for the files a harness writes, with a trailing "/", in memory where the
// system has a folder there; it is also made the working folder.
const std::string& ScratchFolder();
// A body whose page-size list stands in plain text, with that list encrypted under the page-size key
// as writers store it, so that the readers behind the decryption are reached.
std::string SealPageSizeList(std::string body);

// The document password of the protected variant.
inline constexpr const char* kDocumentPassword = "secret";

// An input of a document reader: its first byte chooses the variant, the rest is the decrypted body.
struct Sealed {
    bool passwordProtected = false; // lowest bit of the first byte
    bool secondBit = false;         // the harness's own choice
    std::string body;               // page-size list sealed as writers seal it
};
Sealed ReadSealed(const std::uint8_t* data, std::size_t size);
// The file text around `body`: encrypted with the suite key of its kind, or in the protected variant
// with kDocumentPassword and the protection mark in the marker. A form document's marker names the
// configuration its header names.
std::string SealDocument(const std::string& body, common::ContainerKind kind, bool passwordProtected);
// Writes `text` into the scratch folder under `name` and gives its path.
std::string WriteScratchFile(const std::string& name, std::string_view text);
// The compressed form of a page text as a page store takes it, in zlib's stored blocks: the readers
// inflate it as they inflate any level, where compressing it, at every input, costs a page harness a
// tenth of its inputs a second.
std::string StoredPageBytes(std::string_view text);

// Answers every box a reader shows with Cancel (every harness installs one): a clear message is a
// right answer to bad input, and a box must not wait for a click. For a protected document the first
// two questions, the password of the body and the one of the header that a reader asks in turn, are
// answered with kDocumentPassword; a box that comes before them takes an answer it cannot use and
// counts as cancelled.
struct QuietDialogs : common::DialogScript {
    explicit QuietDialogs(bool answerPasswords = false) {
        onUnanswered = [](const common::DialogRequest&) {};
        if (answerPasswords) {
            const std::optional<QString> password = QString::fromLatin1(kDocumentPassword);
            answer(password).answer(password);
        }
    }
};

} // namespace fuzz
