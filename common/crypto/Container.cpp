/*
 * Builds, recognises and opens the two container kinds, design files and form documents: a
 * fixed-length plain marker, the cipher text of a tagged body, a fixed-length trailer and CR LF.
 * The writers make a marker and seal a body behind it; the readers test the marker, cut the cipher
 * text out by position, decrypt it and accept it if the root tag shows near its start. The opened
 * body is then taken apart into page blocks and footer text. Since the cutting goes by position,
 * marker and trailer lengths must match their constants exactly.
 */
#include "common/crypto/Container.h"

#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/Text.h"

#include <algorithm>
#include <cctype>

namespace common {

namespace {

constexpr char kSep = '\x01';
constexpr char kBell = '\x07';
// The literal is split because a hex escape takes in every hex digit after it: "\x01e" would be
// read as one character. The explicit length 6 covers three letters, each with its chr(1).
constexpr std::string_view kVersionTag{"V\x01"
                                       "e\x01"
                                       "r\x01",
                                       6};
constexpr std::string_view kFooterOpen = "<DOCUMENT_FOOTER>";
constexpr std::string_view kFooterClose = "</DOCUMENT_FOOTER>";

// Each letter followed by chr(1).
std::string Spaced(std::string_view letters) {
    std::string out;
    out.reserve(letters.size() * 2);
    for (char c : letters) {
        out += c;
        out += kSep;
    }
    return out;
}

// The marker up to and including the two chr(1) after the version: the same for both kinds but for the
// kind word and the maker name.
std::string MarkerStart(std::string_view kindWord, std::string_view makerField, std::string_view version) {
    std::string m;
    m.reserve(kMarkerLength);
    m += "\xA7\xA5\xB5\xA3";
    m += std::string(2, kSep);
    m += Spaced("KWF");
    m += kSep;
    m += Spaced(kindWord);
    m += kSep;
    m += makerField;
    m += kSep;
    // Spaced("Ver") yields the same six characters as kVersionTag, with the version straight after
    // them; MarkerVersion depends on that.
    m += Spaced("Ver");
    m += version;
    m += std::string(2, kSep);
    return m;
}

// Pads with chr(1) to 147 characters and ends with three chr(7).
std::string FinishMarker(std::string m) {
    // Besides reporting the error, this keeps the unsigned subtraction below from wrapping round
    // to a huge padding length.
    if (m.size() > kMarkerLength - 3)
        throw ContainerError("The document marker cannot be built: its fields are too long.");
    m.append(kMarkerLength - 3 - m.size(), kSep);
    m.append(3, kBell);
    return m;
}

// Confines the kind and protection tests to the marker, so that a chance match in the cipher text
// does not count. A shorter text is returned whole.
std::string_view Front(std::string_view fileText) {
    return fileText.substr(0, kMarkerLength);
}

// Content of the first <tag>...</tag> pair searched from `from`; npos-safe.
struct Block {
    std::size_t contentStart = std::string_view::npos;
    std::size_t contentEnd = std::string_view::npos;
    bool found() const { return contentStart != std::string_view::npos; }
};

// The opening tag must start before `limit` and the closing tag no later than at it. A missing or
// late tag gives a Block whose found() is false.
Block FindBlock(std::string_view text, std::string_view open, std::string_view close, std::size_t from,
                std::size_t limit) {
    Block b;
    const std::size_t o = text.find(open, from);
    if (o == std::string_view::npos || o >= limit)
        return b;
    const std::size_t start = o + open.size();
    const std::size_t c = text.find(close, start);
    if (c == std::string_view::npos || c > limit)
        return b;
    b.contentStart = start;
    b.contentEnd = c;
    return b;
}

// The page blocks "<PAGE_n>...</PAGE_n>" that follow one another in [from, end), in the order they
// stand; only layout characters lie between them. Each block is looked for after the previous one, so a
// large body is scanned once.
void ScanBlocks(std::string_view body, std::size_t from, std::size_t end, bool addPages,
                std::vector<PageBlockView>& pages) {
    // Stops at the first block that is malformed or runs past `end`; the blocks gathered before it
    // stay in `pages`, and no error is raised.
    for (;;) {
        const std::size_t o = body.find("<PAGE_", from);
        if (o == std::string_view::npos || o >= end)
            return;
        const std::size_t gt = body.find('>', o);
        if (gt == std::string_view::npos || gt >= end)
            return;
        const std::string_view digits = body.substr(o + 6, gt - o - 6);
        // At most five digits, so the std::stoi below cannot overflow.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        // Built from the digits as written, so "<PAGE_07>" is closed by "</PAGE_07>" and not by
        // "</PAGE_7>".
        const std::string close = "</PAGE_" + std::string(digits) + ">";
        const std::size_t c = body.find(close, gt + 1);
        if (c == std::string_view::npos || c + close.size() > end)
            return;
        pages.push_back({std::stoi(std::string(digits)), addPages, body.substr(gt + 1, c - gt - 1)});
        from = c + close.size();
    }
}

} // namespace

std::string DesignMarker(std::string_view version, bool protectedMark) {
    std::string m = MarkerStart("DSGN", Spaced("Tarvelle"), version);
    if (protectedMark)
        m += kProtectionMark;
    return FinishMarker(std::move(m));
}

std::string FormMarker(std::string_view version, bool protectedMark, std::string_view workflowName,
                       std::string_view returnNumber) {
    if (workflowName.size() > kMaxWorkflowNameLength)
        throw ContainerError("The workflow name \"" + std::string(workflowName) + "\" is longer than " +
                             std::to_string(kMaxWorkflowNameLength) +
                             " characters; the form document cannot be written.");
    // The field has no end mark of its own: MarkerReturnNumber takes exactly three characters
    // after chr(2).
    if (returnNumber.size() != 3 ||
        !std::all_of(returnNumber.begin(), returnNumber.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw ContainerError("The return number must be three digits; the form document cannot be written.");
    std::string maker = Spaced("Tarvelle");
    // In a protected form the mark takes the place of the maker name's remaining letters, whereas
    // DesignMarker adds it after the version.
    if (protectedMark)
        maker = Spaced("Ta") + std::string(kProtectionMark) + kSep;
    std::string m = MarkerStart("Dist", maker, version);
    if (m.size() > kWorkflowNamePosition - 1)
        throw ContainerError("The document marker cannot be built: its fields are too long.");
    // kWorkflowNamePosition counts from 1, so one character fewer goes before the name.
    // MarkerWorkflowName starts reading at the same offset and stops at the chr(2) written below.
    m.append(kWorkflowNamePosition - 1 - m.size(), kSep);
    m += workflowName;
    m += '\x02';
    m += returnNumber;
    return FinishMarker(std::move(m));
}

// 3 + 41 + 6 = 50 characters, the last six being three letters with a chr(1) each. A change here
// must go together with kTrailerLength, which the readers cut by.
std::string Trailer() {
    std::string t(3, kBell);
    t.append(41, kSep);
    t += Spaced("QRN");
    return t;
}

std::string JoinContainer(std::string_view marker, std::string_view cipherText) {
    std::string out;
    out.reserve(marker.size() + cipherText.size() + kTrailerLength + 2);
    out += marker;
    out += cipherText;
    out += Trailer();
    out += "\r\n";
    return out;
}

std::string SealContainer(std::string_view marker, std::string_view body, std::string_view key) {
    std::string out;
    // Room for the cipher text's prefix, header and tag too, so that nothing is moved while it grows.
    out.reserve(marker.size() + 4 + (body.size() + 64 + 2) / 3 * 4 + kTrailerLength + 2);
    out += marker;
    AppendEncryptedString(out, body, key);
    out += Trailer();
    out += "\r\n";
    return out;
}

// The final 2 is the CR LF, which kTrailerLength does not include.
std::size_t SealedContainerBound(std::size_t markerBytes, std::size_t bodyBytes) {
    return markerBytes + EncryptedLengthBound(bodyBytes) + kTrailerLength + 2;
}

// The marker must already stand in `text` before `bodyStart`; this routine adds just what follows
// the body.
void SealContainerInPlace(std::string& text, std::size_t bodyStart, std::string_view key) {
    EncryptInPlace(text, bodyStart, key);
    text += Trailer();
    text += "\r\n";
}

bool IsDesignFile(std::string_view fileText) {
    return Front(fileText).find(kDesignKindTest) != std::string_view::npos;
}

bool IsFormDocument(std::string_view fileText) {
    return Front(fileText).find(kFormKindTest) != std::string_view::npos;
}

bool HasProtectionMark(std::string_view fileText) {
    return Front(fileText).find(kProtectionMark) != std::string_view::npos;
}

std::string MarkerVersion(std::string_view fileText) {
    const std::size_t p = fileText.find(kVersionTag);
    if (p == std::string_view::npos)
        return "0";
    // Looks at no more than five characters after the tag. A text without the tag gives "0", not
    // an error.
    return NumberText(Val(fileText.substr(p + kVersionTag.size(), 5)));
}

std::string MarkerWorkflowName(std::string_view fileText) {
    const std::string_view front = Front(fileText);
    if (front.size() < kWorkflowNamePosition)
        return {};
    const std::string_view rest = front.substr(kWorkflowNamePosition - 1);
    const std::size_t end = rest.find('\x02');
    return end == std::string_view::npos ? std::string() : std::string(rest.substr(0, end));
}

std::string MarkerReturnNumber(std::string_view fileText) {
    const std::string_view front = Front(fileText);
    if (front.size() < kWorkflowNamePosition)
        return {};
    const std::size_t end = front.find('\x02', kWorkflowNamePosition - 1);
    return end == std::string_view::npos ? std::string() : std::string(front.substr(end + 1, 3));
}

std::optional<std::string_view> CutCipherText(std::string_view fileText) {
    if (fileText.size() < kMarkerLength + kTrailerLength)
        return std::nullopt;
    // A CR LF at the end of the file is not discounted. With it, the cut falls two characters late
    // and the result ends in the trailer's first two chr(7); DecodeBase64Run stops at the end of
    // the base64 run and does not read them.
    return fileText.substr(kMarkerLength, fileText.size() - kMarkerLength - kTrailerLength);
}

bool EndsWithTrailer(std::string_view fileText) {
    static const std::string trailer = Trailer();
    // The line end is optional here: a file that lost its CR LF still passes.
    if (fileText.size() >= 2 && fileText.substr(fileText.size() - 2) == "\r\n")
        fileText.remove_suffix(2);
    return fileText.size() >= kMarkerLength + kTrailerLength &&
           fileText.substr(fileText.size() - kTrailerLength) == trailer;
}

bool HasRootTag(std::string_view body) {
    // The root tag has to lie wholly within the first 50 characters; OpenContainer uses this as
    // its sign that the decryption gave a real body.
    return body.substr(0, 50).find(kRootTag) != std::string_view::npos;
}

// The checks run from cheap to costly: kind, then length, then decryption. The body is filled in
// for status Opened alone.
OpenedContainer OpenContainer(std::string_view fileText, ContainerKind kind, std::string_view key) {
    OpenedContainer result;
    const bool rightKind = kind == ContainerKind::Design ? IsDesignFile(fileText) : IsFormDocument(fileText);
    if (!rightKind) {
        result.status = OpenStatus::NotThisKind;
        return result;
    }
    const std::optional<std::string_view> cipher = CutCipherText(fileText);
    if (!cipher) {
        result.status = OpenStatus::TooShort;
        return result;
    }
    std::string body = DecryptString(*cipher, key, 0);
    // Any decrypted text without the root tag is reported as WrongKey, so damaged cipher text can
    // end up with this status as well.
    if (!HasRootTag(body)) {
        result.status = OpenStatus::WrongKey;
        return result;
    }
    result.status = OpenStatus::Opened;
    result.body = std::move(body);
    return result;
}

std::string FooterText(std::string_view body, ContainerKind kind) {
    const Block f = FindBlock(body, kFooterOpen, kFooterClose, 0, body.size());
    if (!f.found())
        return {};
    std::string_view text = body.substr(f.contentStart, f.contentEnd - f.contentStart);
    if (kind == ContainerKind::Design) {
        // In a design the layout before the footer text is CR LF TAB, removed as a unit or not at
        // all.
        if (text.substr(0, 3) == "\r\n\t")
            text.remove_prefix(3);
    } else {
        // CR LF, then the add-page blocks, each TAB <PAGE_n>...</PAGE_n> CR LF, then the footer text.
        if (text.substr(0, 2) == "\r\n")
            text.remove_prefix(2);
        while (text.substr(0, 7) == "\t<PAGE_") {
            const std::size_t gt = text.find('>');
            if (gt == std::string_view::npos)
                break;
            // For "\t<PAGE_3>" the ">" is at index 8, so substr(2, 6) gives "PAGE_3" and the block
            // ends at "</PAGE_3>" with its CR LF. A block without that ending stops the loop and
            // stays in the footer text.
            const std::string close = "</" + std::string(text.substr(2, gt - 2)) + ">\r\n";
            const std::size_t c = text.find(close);
            if (c == std::string_view::npos)
                break;
            text.remove_prefix(c + close.size());
        }
    }
    // One TAB at the end is taken as the indent of the closing footer tag; further ones belong to
    // the text.
    if (!text.empty() && text.back() == '\t')
        text.remove_suffix(1);
    return std::string(text);
}

std::vector<ContainerPage> ReadPageBlocks(std::string_view body) {
    std::vector<ContainerPage> pages;
    // Copies each page's data, so the result may outlive `body`, unlike the views of
    // PageBlockViews.
    for (const PageBlockView& view : PageBlockViews(body))
        pages.push_back({view.number, view.addPage, std::string(view.compressed)});
    return pages;
}

// The views point into `body`, which must stay alive and unchanged while they are in use.
std::vector<PageBlockView> PageBlockViews(std::string_view body) {
    std::vector<PageBlockView> pages;
    const std::size_t headerEnd = body.find("</DOCUMENT_HEADER>");
    const std::size_t from = headerEnd == std::string_view::npos ? 0 : headerEnd;
    const std::size_t footer = body.find(kFooterOpen, from);
    // Blocks between header and footer are body pages; those found inside the footer are
    // add-pages. Without a footer the rest of the body is scanned and no add-pages are returned.
    ScanBlocks(body, from, footer == std::string_view::npos ? body.size() : footer, false, pages);
    if (footer == std::string_view::npos)
        return pages;
    const std::size_t footerEnd = body.find(kFooterClose, footer);
    ScanBlocks(body, footer + kFooterOpen.size(),
               footerEnd == std::string_view::npos ? body.size() : footerEnd, true, pages);
    return pages;
}

std::vector<std::string> SplitBarList(std::string_view list) {
    return SplitBars(list);
}

std::vector<FormPage> ReadFormPages(std::string_view body, std::string_view pageSizeKey) {
    const std::size_t headerEnd = body.find("</DOCUMENT_HEADER>");
    const std::string_view header = body.substr(0, headerEnd);
    std::string sealed;
    const std::size_t k = header.find("<PAGE_KEY>");
    const std::size_t kc = header.find("</PAGE_KEY>");
    if (k != std::string_view::npos && kc != std::string_view::npos && kc > k)
        sealed = std::string(header.substr(k + 10, kc - k - 10));
    // The size list is encrypted separately inside the header, under its own key, so it needs this
    // second decryption after the body has been opened.
    const std::string sizeList = sealed.empty() ? std::string() : DecryptString(sealed, pageSizeKey, 0);
    const std::vector<std::string> sizes = SplitBarList(sizeList);

    std::vector<FormPage> pages;
    // For the list "|1200|3400" the first body page takes 1200 and the second 3400. Sizes go by
    // the order of the blocks, not by page number, and add-pages do not use one up.
    std::size_t bodyIndex = 1; // element 0 precedes the first "|"
    for (const PageBlockView& block : PageBlockViews(body)) {
        FormPage page{block.number, block.addPage, {}};
        if (block.addPage) {
            page.text = DecompressPageUnsized(block.compressed);
        } else {
            // Too few sizes is an error; sizes left over after the last page are ignored.
            if (bodyIndex >= sizes.size())
                throw PageDataError("The page size list of the document does not name page " +
                                    std::to_string(block.number) + ".");
            const std::string& size = sizes[bodyIndex++];
            // Digits alone and at most 12 of them, so std::stoll below can neither fail to parse
            // nor overflow.
            if (size.empty() ||
                !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                size.size() > 12)
                throw PageDataError("The page size list of the document is damaged at page " +
                                    std::to_string(block.number) + ".");
            page.text = DecompressPage(block.compressed, std::stoll(size));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace common
