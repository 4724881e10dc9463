// The container every program reads, and the page compression inside it.
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

using namespace common;

// The filler byte 0x01 of the marker and the trailer. It stands after the letters of spaced words,
// between fields, and as padding up to the closing 0x07 bytes.
const char S = '\x01';

// The keys are read back through Keys(), so a test that uses Keys() has to call this first, before
// it builds its case table. The order of the four values is form document, page sizes, design
// file, password list; swapping two of them would seal the test files under the wrong key.
void UseSuiteKeys() {
    SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
}

// Position p (from 1), n characters.
std::string At(const std::string& s, std::size_t p, std::size_t n) {
    // Marker positions are counted from 1 and substr from 0. A count that runs past the end is
    // clipped, which then shows as a failed comparison, but a position of 0 would wrap around and
    // throw.
    return s.substr(p - 1, n);
}

// The result is twice as long as the input and ends in a filler, so "KWF" takes six characters and
// "Tarvelle" sixteen. The field widths passed to At depend on this.
std::string Spaced(const std::string& letters) {
    std::string out;
    for (char c : letters) {
        out += c;
        out += S;
    }
    return out;
}

TEST(ContainerMarker, DesignMarkerLayout) {
    struct Case {
        const char* version;
        bool protectedMark;
    };
    // The third case has a longer version text, to show that whatever follows the version moves
    // along with it and that the total length stays at 150.
    for (const Case c : {Case{"3.1", false}, Case{"3.1", true}, Case{"12.40", true}}) {
        SCOPED_TRACE(std::string(c.version) + (c.protectedMark ? " protected" : ""));
        const std::string m = DesignMarker(c.version, c.protectedMark);
        ASSERT_EQ(m.size(), 150u);
        EXPECT_EQ(At(m, 1, 4), "\xA7\xA5\xB5\xA3");
        EXPECT_EQ(At(m, 5, 2), std::string(2, S));
        // The fixed fields are "KWF" at 7 to 12, one more filler at 13, "DSGN" at 14 to 21, the
        // name at 23 to 38 and "Ver" at 40 to 45. The version therefore starts at 46 whatever its
        // length.
        EXPECT_EQ(At(m, 7, 6), Spaced("KWF"));
        EXPECT_EQ(At(m, 13, 1), std::string(1, S));
        EXPECT_EQ(At(m, 14, 8), Spaced("DSGN"));
        EXPECT_EQ(At(m, 23, 16), Spaced("Tarvelle"));
        EXPECT_EQ(At(m, 40, 6), Spaced("Ver"));
        const std::size_t v = std::string(c.version).size();
        EXPECT_EQ(At(m, 46, v), c.version);
        EXPECT_EQ(At(m, 46 + v, 2), std::string(2, S));
        // Two fillers close the version. For "3.1" the version fills 46 to 48 and the fillers 49
        // and 50, so the next field starts at 51; for "12.40" it starts at 53.
        const std::size_t after = 48 + v;
        if (c.protectedMark) {
            EXPECT_EQ(At(m, after, 11), std::string(kProtectionMark));
        }
        // The padding takes up what the optional fields leave. With "3.1" and the 11 characters of
        // the protection mark it starts at 62 and is 86 long, which ends it at 147, right before
        // the three 0x07 bytes.
        const std::size_t padFrom = after + (c.protectedMark ? 11 : 0);
        EXPECT_EQ(At(m, padFrom, 148 - padFrom), std::string(148 - padFrom, S));
        EXPECT_EQ(At(m, 148, 3), "\x07\x07\x07");
        EXPECT_TRUE(IsDesignFile(m));
        EXPECT_FALSE(IsFormDocument(m));
        EXPECT_EQ(HasProtectionMark(m), c.protectedMark);
        // The version comes back without its trailing zero, "12.40" as "12.4", so what is read
        // need not equal the text that was written.
        EXPECT_EQ(MarkerVersion(m), c.version == std::string("12.40") ? "12.4" : c.version);
    }
}

// Unlike the design marker, where fields follow one another, this one keeps the workflow name at
// position 101 whatever the version or protection mark before it. The 43 character name is the
// longest that fits: it fills 101 to 143, the 0x02 and the return number fill 144 to 147, and no
// padding is left before 148. The empty name is allowed too.
TEST(ContainerMarker, FormMarkerPutsTheWorkflowAt101) {
    struct Case {
        const char* version;
        bool protectedMark;
        std::string workflow;
    };
    for (const Case& c : {Case{"3.1", false, "order"}, Case{"3.1", true, "Expenses_2026"},
                          Case{"10.25", false, std::string(43, 'w')}, Case{"3.1", false, ""}}) {
        SCOPED_TRACE(c.workflow);
        const std::string m = FormMarker(c.version, c.protectedMark, c.workflow, "000");
        ASSERT_EQ(m.size(), 150u);
        // The opening 13 characters are shared by both kinds and do not depend on version or
        // protection, so a plain design marker can serve as the reference. The kinds part at
        // position 14, "Dist" here against "DSGN" there.
        EXPECT_EQ(At(m, 1, 13), At(DesignMarker("3.1", false), 1, 13));
        EXPECT_EQ(At(m, 14, 8), Spaced("Dist"));
        // A protected form carries the mark inside the name field instead of after the version.
        // Two spaced letters make 4 characters, the mark 11 and one filler 1, which is again 16,
        // so nothing behind the field shifts.
        EXPECT_EQ(At(m, 23, 16),
                  c.protectedMark ? Spaced("Ta") + std::string(kProtectionMark) + S : Spaced("Tarvelle"));
        EXPECT_EQ(At(m, 101, c.workflow.size()), c.workflow);
        // The byte 0x02 ends the name and tells a reader where the return number begins. The
        // literal is split in two because a hex escape takes in all hex digits that follow it, and
        // would swallow the zeros.
        EXPECT_EQ(At(m, 101 + c.workflow.size(), 4), "\x02"
                                                     "000");
        // For "order" the name ends at 105, the separator and number at 109, and padding runs from
        // 110 to 147.
        const std::size_t padFrom = 105 + c.workflow.size();
        EXPECT_EQ(At(m, padFrom, 148 - padFrom), std::string(148 - padFrom, S));
        EXPECT_EQ(At(m, 148, 3), "\x07\x07\x07");
        EXPECT_TRUE(IsFormDocument(m));
        EXPECT_FALSE(IsDesignFile(m));
        EXPECT_EQ(HasProtectionMark(m), c.protectedMark);
        EXPECT_EQ(MarkerWorkflowName(m), c.workflow);
        EXPECT_EQ(MarkerReturnNumber(m), "000");
    }
}

// A name of 44 characters would push the last digit of the return number to position 148, onto the
// closing 0x07 bytes. The return number must be three digits: "7" is too short and "0a0" holds a
// letter. Each is refused with an exception instead of being cut or padded to fit.
TEST(ContainerMarker, RefusesWhatCannotBeWritten) {
    EXPECT_THROW(FormMarker("3.1", false, std::string(44, 'w')), ContainerError);
    EXPECT_THROW(FormMarker("3.1", false, "order", "7"), ContainerError);
    EXPECT_THROW(FormMarker("3.1", false, "order", "0a0"), ContainerError);
}

TEST(ContainerMarker, TestsLookOnlyAtTheFirst150Characters) {
    // Both search texts start at character 151, just past the marker. The body of a file can
    // contain such text by chance, and it must not change what the file is taken for.
    const std::string late =
        std::string(150, S) + std::string(kDesignKindTest) + std::string(kProtectionMark);
    EXPECT_FALSE(IsDesignFile(late));
    EXPECT_FALSE(HasProtectionMark(late));
    EXPECT_FALSE(IsDesignFile(""));
    // Without a version the answer is the text "0" and not an empty string, so callers get
    // something that still reads as a number.
    EXPECT_EQ(MarkerVersion("no version here"), "0");
}

TEST(ContainerFile, TrailerAndLineEnd) {
    const std::string t = Trailer();
    ASSERT_EQ(t.size(), 50u);
    // The trailer is 3 bytes of 0x07, 41 fillers and the 6 characters of the spaced "QRN", 50 in
    // all. The line end that closes the file is not part of it; JoinContainer adds that.
    EXPECT_EQ(t, std::string(3, '\x07') + std::string(41, S) + Spaced("QRN"));
    const std::string file = JoinContainer(DesignMarker("3.1", false), "VZ1:abc=");
    EXPECT_EQ(file.size(), 150u + 8u + 50u + 2u);
    EXPECT_EQ(file.substr(file.size() - 52), t + "\r\n");
    // The cut reaches two characters into the trailer, so what comes back is the cipher text
    // followed by two 0x07 bytes. DecryptString accepts such a tail, but code that compares or
    // decodes the cut text itself has to allow for it.
    EXPECT_EQ(CutCipherText(file).value(), "VZ1:abc=\x07\x07");
}

// The file built in one buffer is the joined file but for its fresh salt and nonce: same marker, same
// length, same trailer, and it opens.
TEST(ContainerFile, SealedInOneBufferAsJoined) {
    // This has to come before the table, whose entries read Keys() while they are being built.
    UseSuiteKeys();
    const std::string page(300'000, '\x7f');
    // The table covers a large body, a nearly empty one and a key that is not registered. That
    // last one is sealed with the password derivation, whose header is longer, so the size bound
    // is tried on it as well.
    const struct {
        const char* name;
        std::string marker, body, key;
        ContainerKind kind;
    } cases[] = {
        {"design file", DesignMarker("3.1", false), "<QRN_DOCUMENT>" + page + "</QRN_DOCUMENT>",
         Keys().DesignFileKey, ContainerKind::Design},
        {"form document", FormMarker("3.1", false, "order"), "<QRN_DOCUMENT></QRN_DOCUMENT>",
         Keys().FormDocumentKey, ContainerKind::Form},
        {"protected design", DesignMarker("3.1", true), "<QRN_DOCUMENT>x</QRN_DOCUMENT>", "a password",
         ContainerKind::Design},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sealed = SealContainer(c.marker, c.body, c.key);
        const std::string joined = JoinContainer(c.marker, EncryptString(c.body, c.key));
        // Salt and nonce are drawn anew for each sealing, so the two files can't be compared byte
        // for byte. Their lengths can, since these follow from the body length and the kind of
        // key.
        EXPECT_EQ(sealed.size(), joined.size());
        // The comparison stops after the four characters "VZ1:" because the encoded salt comes
        // soon after them and differs from one sealing to the next.
        EXPECT_EQ(sealed.substr(0, kMarkerLength + 4), joined.substr(0, kMarkerLength + 4));
        EXPECT_EQ(sealed.substr(sealed.size() - kTrailerLength - 2), Trailer() + "\r\n");
        const OpenedContainer opened = OpenContainer(sealed, c.kind, c.key);
        EXPECT_EQ(opened.status, OpenStatus::Opened);
        EXPECT_EQ(opened.body, c.body);

        // Marker and body written into one buffer and sealed where they lie: the same file, no copy.
        std::string inPlace;
        // The whole bound is reserved before anything is appended, and the address is taken after
        // that. If the bound were too small, appending or sealing would move the text to a new
        // buffer and the address check below would fail.
        inPlace.reserve(SealedContainerBound(c.marker.size(), c.body.size()));
        const char* buffer = inPlace.data();
        inPlace += c.marker;
        inPlace += c.body;
        // The marker length tells the function where the body begins; the bytes before it stay as
        // they are, and the body is replaced by cipher text, trailer and line end.
        SealContainerInPlace(inPlace, c.marker.size(), c.key);
        EXPECT_EQ(inPlace.data(), buffer);
        EXPECT_EQ(inPlace.size(), joined.size());
        EXPECT_EQ(inPlace.substr(0, kMarkerLength + 4), joined.substr(0, kMarkerLength + 4));
        EXPECT_EQ(inPlace.substr(inPlace.size() - kTrailerLength - 2), Trailer() + "\r\n");
        const OpenedContainer reopened = OpenContainer(inPlace, c.kind, c.key);
        EXPECT_EQ(reopened.status, OpenStatus::Opened);
        EXPECT_EQ(reopened.body, c.body);
    }
}

TEST(ContainerFile, OpenTellsEveryOutcome) {
    UseSuiteKeys();
    const std::string body =
        "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n\t</DOCUMENT_HEADER>\r\n</QRN_DOCUMENT>";
    const std::string design =
        JoinContainer(DesignMarker("3.1", false), EncryptString(body, Keys().DesignFileKey));
    const std::string form =
        JoinContainer(FormMarker("3.1", false, "order"), EncryptString(body, Keys().FormDocumentKey));
    // This text decrypts without error but holds no root tag. OpenContainer reports it as
    // WrongKey, so that status also covers a right key over a body that is not a document.
    const std::string garbage =
        JoinContainer(DesignMarker("3.1", false), EncryptString("no root tag", Keys().DesignFileKey));
    struct Case {
        const char* name;
        std::string file;
        ContainerKind kind;
        std::string key;
        OpenStatus status;
    };
    // The cases follow the order in which a file can fail: the marker decides the kind first, so
    // an empty file is NotThisKind and not TooShort; then there must be enough cipher text; then
    // the key and the root tag are judged.
    const std::vector<Case> cases = {
        {"design file", design, ContainerKind::Design, Keys().DesignFileKey, OpenStatus::Opened},
        {"form document", form, ContainerKind::Form, Keys().FormDocumentKey, OpenStatus::Opened},
        {"form document as design", form, ContainerKind::Design, Keys().DesignFileKey,
         OpenStatus::NotThisKind},
        {"empty file", "", ContainerKind::Design, Keys().DesignFileKey, OpenStatus::NotThisKind},
        {"marker only", DesignMarker("3.1", false) + "VZ1:", ContainerKind::Design, Keys().DesignFileKey,
         OpenStatus::TooShort},
        {"wrong key", design, ContainerKind::Design, Keys().FormDocumentKey, OpenStatus::WrongKey},
        {"no root tag", garbage, ContainerKind::Design, Keys().DesignFileKey, OpenStatus::WrongKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedContainer opened = OpenContainer(c.file, c.kind, c.key);
        EXPECT_EQ(opened.status, c.status);
        // The body is filled in for an opened file and is empty for the other outcomes, so the
        // status has to be looked at before the body is used.
        EXPECT_EQ(opened.body, c.status == OpenStatus::Opened ? body : "");
    }
}

TEST(ContainerBody, FormPagesComeBackWithAddPagesFromTheFooter) {
    UseSuiteKeys();
    // Page 2 is the add page and will stand in the footer. Page 3 is made of zero bytes, which
    // would be lost if a page were handled as a C string.
    const std::string p1 = "page one", p2 = std::string(3000, 'x') + "add page", p3(5000, '\0');
    // The list gives "|8|5000": sizes in the order in which the pages stand in the body, not by
    // page number, so the second entry belongs to page 3. Page 2 has no entry, and its text must
    // be recovered without a stated size.
    const std::string sizes = "|" + std::to_string(p1.size()) + "|" + std::to_string(p3.size());
    const std::string body =
        "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n\t\t<PAGE_SIZES></PAGE_SIZES>\r\n\t\t<PAGE_KEY>" +
        EncryptString(sizes, Keys().PageSizeKey) +
        "</PAGE_KEY>\r\n\t</DOCUMENT_HEADER>\r\n"
        "\t<PAGE_1>" +
        CompressPage(p1) +
        "</PAGE_1>\r\n"
        "\t<PAGE_3>" +
        CompressPage(p3) +
        "</PAGE_3>\r\n"
        "\t<DOCUMENT_FOOTER>\r\n"
        "\t<PAGE_2>" +
        CompressPage(p2) +
        "</PAGE_2>\r\n"
        "<GROUP>g</GROUP>\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
    // The pages come back in the order they stand in, 1, 3, 2, with the footer's page last.
    // Callers who want them by number have to sort.
    const std::vector<FormPage> pages = ReadFormPages(body, Keys().PageSizeKey);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].number, 1);
    EXPECT_EQ(pages[0].text, p1);
    EXPECT_EQ(pages[1].number, 3);
    EXPECT_EQ(pages[1].text, p3);
    EXPECT_EQ(pages[2].number, 2);
    EXPECT_TRUE(pages[2].addPage);
    EXPECT_EQ(pages[2].text, p2);
    // For a form, the footer's pages are taken out along with its line ends and tabs, and what
    // remains is the footer's own content.
    EXPECT_EQ(FooterText(body, ContainerKind::Form), "<GROUP>g</GROUP>");
    // A size list that names fewer pages than the body holds is damage, not a guess.
    EXPECT_THROW(ReadFormPages(body, Keys().FormDocumentKey), PageDataError);
}

TEST(ContainerBody, DesignFooterLosesOnlyItsLayout) {
    // The third footer begins and ends with tabs of its own. Just one layout tab may be removed on
    // either side; trimming all white space would damage this footer while the first two cases
    // still passed.
    for (const std::string& footer :
         {std::string(), std::string("<G>1</G>"), std::string("\tlead and trail\t")}) {
        const std::string body = "<QRN_DOCUMENT>\r\n\t<DOCUMENT_FOOTER>\r\n\t" + footer +
                                 "\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
        EXPECT_EQ(FooterText(body, ContainerKind::Design), footer);
    }
}

TEST(ContainerBody, SplitBarListKeepsElementZero) {
    // The bar in front yields an empty element 0, so the first size is at index 1. An empty text
    // still gives one element, so the result can be indexed at 0 without a check.
    EXPECT_EQ(SplitBarList("|812|640"), (std::vector<std::string>{"", "812", "640"}));
    EXPECT_EQ(SplitBarList(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitBarList("True|False"), (std::vector<std::string>{"True", "False"}));
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// platform and a failure can be repeated. Random bytes hardly compress, which exercises packed
// pages about as long as their text.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Stored pages are zlib's one-call compression at its default level, byte for byte, whatever page the
// thread stored before: a long page, then shorter ones, then an empty one and a long one again.
TEST(PageCompression, RoundTripsAndIsPlainZlib) {
    // The text with a nul is given its length, 12, because a plain literal would end at the nul.
    // The order counts as well: a long page followed by short and empty ones would reveal state
    // left over from the page before.
    const std::vector<std::string> texts = {"", "a", std::string(100000, 'q'), RandomBytes(70000, 1),
                                            std::string("with\0nul\r\n\t\x01", 12), RandomBytes(300, 2),
                                            "", std::string(5000, 'q') + RandomBytes(90000, 3)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string packed = CompressPage(text);
        // compressBound gives the worst case, which can exceed the text itself. compress then
        // replaces the length with the number of bytes written, and the comparison is cut to that.
        uLongf oneCallLength = compressBound(static_cast<uLong>(text.size()));
        std::string oneCall(oneCallLength, '\0');
        ASSERT_EQ(compress(reinterpret_cast<Bytef*>(oneCall.data()), &oneCallLength,
                           reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())),
                  Z_OK);
        EXPECT_EQ(packed, oneCall.substr(0, oneCallLength));
        EXPECT_EQ(DecompressPage(packed, static_cast<long long>(text.size())), text);
        EXPECT_EQ(DecompressPageUnsized(packed), text);
        // One spare byte keeps the buffer from being empty for the empty text, and would let a
        // page that came out one byte too long show up in the comparison.
        uLongf len = static_cast<uLongf>(text.size() + 1);
        std::string raw(len, '\0');
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &len,
                             reinterpret_cast<const Bytef*>(packed.data()),
                             static_cast<uLong>(packed.size())),
                  Z_OK);
        EXPECT_EQ(raw.substr(0, len), text);
    }
}

TEST(PageCompression, RefusesSizesAndDataThatDoNotFit) {
    const std::string text(20000, 'z');
    const std::string packed = CompressPage(text);
    std::string damaged = packed;
    damaged[damaged.size() / 2] ^= 0x5A;
    struct Case {
        const char* name;
        std::string data;
        long long size;
    };
    // The stated size must match exactly, so one more or one less is refused. The 50,000,000 case
    // is refused for another reason: deflate expands by roughly a thousand at most, and the few
    // bytes packed from "ab" could never fill that much.
    const std::vector<Case> cases = {
        {"stated larger", packed, 20001},
        {"stated smaller", packed, 19999},
        {"negative", packed, -1},
        {"above the cap", packed, static_cast<long long>(kMaxPageTextSize) + 1},
        {"more than the data can hold", CompressPage("ab"), 50'000'000},
        {"damaged", damaged, 20000},
        {"cut short", packed.substr(0, packed.size() / 2), 20000},
        {"not zlib", "plain text", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DecompressPage(c.data, c.size), PageDataError);
        std::string out = "untouched", error;
        // The Try form makes the same judgement as DecompressPage but answers with false and a
        // message, so both are run on each case to keep them in step.
        EXPECT_FALSE(TryDecompressPage(c.data, c.size, out, &error));
        EXPECT_FALSE(error.empty());
    }
    // Without a stated size the second argument limits the output: 20000 characters do not fit in
    // 1000. The next line cuts the stream after 10 bytes, which must count as damage and not as a
    // short page.
    EXPECT_THROW(DecompressPageUnsized(packed, 1000), PageDataError);
    EXPECT_THROW(DecompressPageUnsized(packed.substr(0, 10)), PageDataError);
}

// One buffer filled page after page, as a reader of every stored page uses it: each page comes back
// whole and alone whatever the buffer held before, and a page that cannot be read fails as
// DecompressPage fails, with the same message.
TEST(PageCompression, OneBufferServesPagesOfEverySize) {
    const std::string big = RandomBytes(50000, 7), text(20000, 'z');
    std::string damaged = CompressPage(text);
    damaged[damaged.size() / 2] ^= 0x5A;
    struct Case {
        const char* name;
        std::string data;
        long long size;
        std::string text; // what the buffer then holds; unused when the page cannot be read
        bool fails;
    };
    // The order of the cases is part of the test, since they share one buffer. It goes from 50000
    // characters to 10, to none and up to 20000, then through four failures, and the last page
    // shows that a failure leaves the buffer usable.
    const std::vector<Case> cases = {
        {"a long page into an empty buffer", CompressPage(big), 50000, big, false},
        {"a short page after it", CompressPage("short page"), 10, "short page", false},
        {"an empty page", CompressPage(""), 0, "", false},
        {"a longer page after the empty one", CompressPage(text), 20000, text, false},
        {"damaged", damaged, 20000, {}, true},
        {"stated larger", CompressPage("ab"), 3, {}, true},
        {"stated smaller", CompressPage("abc"), 2, {}, true},
        {"impossible size", CompressPage("ab"), -1, {}, true},
        {"a page read after the failures", CompressPage(big.substr(0, 3000)), 3000, big.substr(0, 3000), false},
    };
    std::string buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fails) {
            InflatePageInto(buffer, c.data, c.size);
            EXPECT_EQ(buffer, c.text);
            continue;
        }
        // Both messages start empty. If neither call threw they would be equal, so the check that
        // the expected one is not empty is what proves that the page was refused.
        std::string expected, got;
        try {
            DecompressPage(c.data, c.size);
        } catch (const PageDataError& e) {
            expected = e.what();
        }
        try {
            InflatePageInto(buffer, c.data, c.size);
        } catch (const PageDataError& e) {
            got = e.what();
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(got, expected);
    }
}

// The message tells the user what is wrong with the page, whichever page the thread read before.
TEST(PageCompression, TheMessageNamesTheFault) {
    const std::string text(20000, 'z');
    const std::string packed = CompressPage(text);
    std::string damaged = packed;
    damaged[damaged.size() / 2] ^= 0x5A;
    std::string noDictionary = packed;
    noDictionary[1] = 0x20; // the header asks for a preset dictionary and still checks (0x7820 % 31 == 0)
    std::string wrongCheck = packed;
    wrongCheck.back() ^= 0x01; // the check value that ends the stream
    struct Case {
        const char* name;
        std::string data;
        long long size;
        const char* words;
    };
    // A size that is one too small still gets an exact count, 20000 against 19999, while one that
    // is 1000 too small is just called longer than stated. The various kinds of damage share a
    // single message.
    const std::vector<Case> cases = {
        {"cut short", packed.substr(0, packed.size() / 2), 20000, "the compressed page data is damaged"},
        {"damaged", damaged, 20000, "the compressed page data is damaged"},
        {"not zlib", "plain text", 10, "the compressed page data is damaged"},
        {"asks for a dictionary", noDictionary, 20000, "the compressed page data is damaged"},
        {"a check value that differs", wrongCheck, 20000, "the compressed page data is damaged"},
        {"stated far smaller", packed, 19000, "the page text is longer than the document states"},
        {"stated one smaller", packed, 19999, "it holds 20000 characters where the document states 19999"},
        {"stated larger", packed, 20001, "it holds 20000 characters where the document states 20001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecompressPage(packed, 20000), text); // a good page first, on the same thread
        // The message stays empty when nothing is thrown, and the words are then not found, so a
        // missing exception fails the test too.
        std::string message;
        try {
            DecompressPage(c.data, c.size);
        } catch (const PageDataError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
}

} // namespace
