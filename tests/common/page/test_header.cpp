// The page header and the document header through their descriptions: what each program writes, in
// which order, and what it reads back, a missing or damaged value included.
#include "common/page/Header.h"
#include "common/page/ValueText.h"

#include "common/text/TagText.h"
#include "tests/support/DocumentHeaderTags.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <optional>

using namespace common::page;

namespace {

const char* NameOf(Program program) {
    return program == Program::Reader ? "reader" : "designer";
}

template <class V> const Property<V>& Described(std::string_view tag) {
    const auto list = Describe<V>();
    const auto p = std::find_if(list.begin(), list.end(), [&](const Property<V>& q) { return q.tag == tag; });
    EXPECT_NE(p, list.end()) << tag;
    return *p;
}

template <class V> std::string TextOf(const V& values, std::string_view tag) {
    return MemberText(values, Described<V>(tag).member, {});
}

// Values in which every property holds a value of its own, each read back as it was written: texts
// named after their tags, numbers counting up from 2 within 16 bits, truths true (-1 where numbers).
template <class V> V Distinct() {
    V v;
    long long n = 2;
    for (const Property<V>& p : Describe<V>())
        std::visit(
            [&](auto m) {
                if constexpr (std::is_same_v<decltype(m), std::string V::*>)
                    v.*m = "v " + std::string(p.tag);
                else if constexpr (std::is_same_v<decltype(m), bool V::*>)
                    v.*m = true;
                else if constexpr (std::is_same_v<decltype(m), long long V::*>)
                    v.*m = p.codec == Codec::Truth || p.codec == Codec::Nonzero ? -1 : n++;
            },
            p.member);
    return v;
}

// The tags of the lines of a header text, in order.
std::vector<std::string> TagsOf(const std::string& text) {
    std::vector<std::string> tags;
    for (std::size_t at = text.find("\t<"); at != std::string::npos; at = text.find("\r\n\t", at)) {
        const std::size_t from = text.find('<', at) + 1, to = text.find('>', from);
        if (text[from] != '/' && text.compare(from, to - from, "PAGE_HEADER") != 0)
            tags.push_back(text.substr(from, to - from));
        at = to;
    }
    return tags;
}

template <class V> std::string Written(const V& values, Program program) {
    std::string out;
    if constexpr (std::is_same_v<V, PageHeaderValues>)
        WritePageHeader(out, values, program);
    else
        WriteDocumentHeader(out, values, program);
    return out;
}

template <class V> std::vector<Problem> Read(V& values, const std::string& text, Program program) {
    if constexpr (std::is_same_v<V, PageHeaderValues>) {
        return ReadPageHeader(values, text, program);
    } else {
        std::vector<Problem> problems = ReadDocumentHeader(values, text, program, HeaderStage::Lock);
        if (problems.empty() || program == Program::Reader)
            for (const Problem& p : ReadDocumentHeader(values, text, program, HeaderStage::Rest))
                problems.push_back(p);
        return problems;
    }
}

// What each program writes, in its order, and reads back. The page-size lists are written empty for
// the caller to fill in.
struct RoundTrip {
    Program program;
    std::vector<std::string> tags;   // written, in this order
    std::vector<std::string> unread; // written but not read back: they keep the values they had
};

template <class V> void ExpectRoundTrip(const RoundTrip& c) {
    const V given = Distinct<V>();
    const std::string text = Written(given, c.program);
    EXPECT_EQ(TagsOf(text), c.tags);
    V read;
    const std::vector<Problem> problems = Read(read, text, c.program);
    EXPECT_TRUE(problems.empty()) << problems.front().Text();
    const V fresh{};
    for (const std::string& tag : c.tags) {
        SCOPED_TRACE(tag);
        const bool kept = std::find(c.unread.begin(), c.unread.end(), tag) != c.unread.end();
        if (tag == "PAGE_SIZES" || tag == "PAGE_KEY")
            EXPECT_EQ(common::GetValue(tag, text), "");
        else
            EXPECT_EQ(TextOf(read, tag), TextOf(kept ? fresh : given, tag));
    }
}

const std::vector<std::string> kPageTags = {"WIDTH",       "HEIGHT",      "BACK_COLOR",   "BACK_IMAGE",
                                            "HEADER_TEXT", "IS_ADD_PAGE", "SEC_508_REFS", "PAGE_TITLE"};

std::string Golden(const char* name) {
    QFile file(QString(VELMORA_GOLDEN_DIR) + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A missing tag or a value as given, as a program takes it from `before`: the value afterwards, whether
// it was refused, and whether `later`, a value read after it, was read (the designer stops at a
// refusal, the reader goes on).
struct Damage {
    Program program;
    const char* tag;
    std::optional<const char*> text; // nothing: the line is left out
    const char* value;               // the value afterwards
    bool refused;
};

template <class V>
void ExpectDamage(const V& before, const V& given, std::string_view later, const std::vector<Damage>& cases) {
    for (const Damage& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.program)) + " " + c.tag + "=" + c.text.value_or("<missing>"));
        std::string text = Written(given, c.program);
        if (c.text) {
            common::SetValue(text, c.tag, *c.text);
        } else {
            const std::string line =
                "<" + std::string(c.tag) + ">" + common::GetValue(c.tag, text) + "</" + c.tag + ">";
            text.erase(text.find(line), line.size());
        }
        V values = before;
        const std::vector<Problem> problems = Read(values, text, c.program);
        EXPECT_EQ(TextOf(values, c.tag), c.value);
        ASSERT_EQ(problems.size(), c.refused ? 1u : 0u);
        if (c.refused)
            EXPECT_EQ(problems.front().property, c.tag);
        const bool stopped = c.refused && c.program == Program::Designer;
        EXPECT_EQ(TextOf(values, later), TextOf(stopped ? before : given, later));
    }
}

} // namespace

TEST(Header, EveryPageHeaderTagIsWrittenAndReadBackByEachProgram) {
    for (const RoundTrip& c : {RoundTrip{Program::Designer, kPageTags, {"HEADER_TEXT"}},
                               RoundTrip{Program::Reader, kPageTags, {"HEADER_TEXT"}}}) {
        SCOPED_TRACE(NameOf(c.program));
        ExpectRoundTrip<PageHeaderValues>(c);
    }
}

TEST(Header, EveryDocumentHeaderTagIsWrittenAndReadBackByEachProgram) {
    const RoundTrip designer{Program::Designer,
                             testsupport::kDesignerDocumentHeaderTags,
                             {"DESIGNER_VERSION", "NAME", "PAGE_KEY", "PATH_OF_DOCUMENT", "RETURN_NUMBER"}};
    const RoundTrip reader{Program::Reader,
                           {"AUTHOR",
                            "BACK_END_TYPE",
                            "BLOCKED_MENU_ITEMS",
                            "DESIGNER_VERSION",
                            "ID_CODE",
                            "GUID",
                            "IS_LOCKED",
                            "PROTECTION_LEVEL",
                            "ENFORCE_MANDATORY_FIELDS",
                            "DELETE_FORM_AFTER_RETURN",
                            "PASSWORD",
                            "NO_EDITS",
                            "DATABASE_NAME",
                            "DATABASE_USER_ID",
                            "DATABASE_PASSWORD",
                            "DATABASE_TABLE_NAME",
                            "DATE_CREATED",
                            "DATE_LAST_MODIFIED",
                            "DEFAULT_PAGE_HEIGHT",
                            "DEFAULT_PAGE_WIDTH",
                            "DEFAULT_PAGE_TYPE",
                            "DESCRIPTION",
                            "NAME",
                            "ORGANIZATION",
                            "ORIGIN",
                            "PAGE_KEY",
                            "PATH_OF_DOCUMENT",
                            "RETURN_URL_ADDRESS",
                            "RETURN_FTP_USER_ID",
                            "RETURN_FTP_PASSWORD",
                            "RETURN_FTP_DIRECTORY",
                            "RETURN_URL_USER_ID",
                            "RETURN_URL_PASSWORD",
                            "RETURN_EMAIL_ADDRESS",
                            "RETURN_LAN_ADDRESS",
                            "RETURN_FTP_ADDRESS",
                            "WORKFLOW_NAME",
                            "RETURN_NUMBER",
                            "SUBJECT"},
                           {"PATH_OF_DOCUMENT", "RETURN_NUMBER"}};
    for (const RoundTrip& c : {designer, reader}) {
        SCOPED_TRACE(NameOf(c.program));
        ExpectRoundTrip<DocumentHeaderValues>(c);
    }
}

// The page headers of the golden pages come out again byte for byte, each in its program's layout.
TEST(Header, GoldenPageHeadersAreWrittenAgainByteForByte) {
    struct Case {
        const char* file;
        Program program;
    };
    for (const Case& c : {Case{"designer.txt", Program::Designer}, Case{"reader.txt", Program::Reader}}) {
        SCOPED_TRACE(c.file);
        const std::string page = Golden(c.file);
        const std::string close = "</PAGE_HEADER>\r\n";
        const std::size_t end = page.find(close);
        ASSERT_NE(end, std::string::npos);
        PageHeaderValues read;
        EXPECT_TRUE(ReadPageHeader(read, page, c.program).empty());
        EXPECT_EQ(Written(read, c.program), page.substr(0, end + close.size()));
    }
}

// A missing tag and a value that does not convert, as each program takes them.
TEST(Header, MissingAndDamagedPageHeaderValues) {
    const PageHeaderValues before{
        .Width = 5, .Height = 6, .BackColor = 7, .IsAddPage = true, .PageTitle = "old"};
    const PageHeaderValues given{.Width = 850, .Height = 1100, .BackColor = 255, .PageTitle = "new"};
    ExpectDamage(before, given, "PAGE_TITLE",
                 {
                     {Program::Designer, "WIDTH", std::nullopt, "5", true},
                     {Program::Reader, "WIDTH", std::nullopt, "5", true},
                     {Program::Designer, "HEIGHT", "11x", "6", true},
                     {Program::Reader, "HEIGHT", "11x", "6", true},
                     {Program::Designer, "BACK_COLOR", " 12.5 ", "12", false},
                     {Program::Designer, "BACK_COLOR", "99999999999", "7", true},
                     {Program::Designer, "IS_ADD_PAGE", std::nullopt, "True", false},
                     {Program::Reader, "IS_ADD_PAGE", std::nullopt, "False", false},
                     {Program::Designer, "IS_ADD_PAGE", "-1", "True", false},
                     {Program::Reader, "IS_ADD_PAGE", "maybe", "True", true},
                     {Program::Designer, "IS_ADD_PAGE", "maybe", "True", true},
                 });
    // A page text given as a file brings its size, colour and background only, where it states a width.
    PageHeaderValues values = before;
    const std::string text = Written(given, Program::Designer);
    EXPECT_TRUE(StatesPageSize(text));
    EXPECT_FALSE(StatesPageSize("<CONTROLS></CONTROLS>"));
    EXPECT_TRUE(ReadPageSurface(values, text, Program::Designer).empty());
    EXPECT_EQ(values.Width, 850);
    EXPECT_EQ(values.BackColor, 255);
    EXPECT_EQ(values.PageTitle, "old");
    EXPECT_TRUE(values.IsAddPage);
}

// The document header's numbers by each program's rules, a missing tag included.
TEST(Header, DocumentHeaderNumbersByEachProgramsRules) {
    DocumentHeaderValues before;
    before.NoEdits = 7;
    before.DefaultPageWidth = 9;
    before.Locked = -1;
    before.Subject = "old";
    DocumentHeaderValues given;
    given.Subject = "new";
    ExpectDamage(before, given, "SUBJECT",
                 {
                     {Program::Designer, "NO_EDITS", "", "0", false},
                     {Program::Reader, "NO_EDITS", "", "7", true},
                     {Program::Designer, "NO_EDITS", "70000", "0", false},
                     {Program::Reader, "NO_EDITS", "70000", "32767", false},
                     {Program::Reader, "NO_EDITS", "2 please", "2", false},
                     {Program::Designer, "DEFAULT_PAGE_WIDTH", "8x", "9", true},
                     {Program::Reader, "DEFAULT_PAGE_WIDTH", "8x", "8", false},
                     {Program::Reader, "DEFAULT_PAGE_WIDTH", "99999999999", "9", true},
                     {Program::Designer, "PROTECTION_LEVEL", "70000", "0", true},
                     {Program::Designer, "IS_LOCKED", std::nullopt, "-1", true},
                     {Program::Reader, "IS_LOCKED", "FALSE", "0", false},
                     {Program::Designer, "SUSPEND_MOVES", "0.5", "-1", false},
                 });
    // A caller asks by the value whether it was refused.
    DocumentHeaderValues values;
    const std::vector<Problem> problems =
        ReadDocumentHeader(values, "<IS_LOCKED>maybe</IS_LOCKED>", Program::Reader, HeaderStage::Lock);
    EXPECT_TRUE(Refused(problems, &DocumentHeaderValues::Locked));
    EXPECT_TRUE(Refused(problems, &DocumentHeaderValues::NoEdits));
    EXPECT_FALSE(Refused(problems, &DocumentHeaderValues::Author));
    EXPECT_FALSE(Refused(problems, &DocumentHeaderValues::Subject));
}

// What a protected document's password check needs is read first; the rest only once it passes.
TEST(Header, LockValuesAreReadBeforeTheRest) {
    DocumentHeaderValues given;
    given.Author = "Ann";
    given.ProtectionLevel = 2;
    given.Password = "hash";
    given.NoEdits = 1;
    given.Subject = "Orders";
    struct Case {
        Program program;
        long long noEditsFirst; // the reader takes the lock on edits with the lock values
    };
    for (const Case& c : {Case{Program::Designer, 0}, Case{Program::Reader, 1}}) {
        SCOPED_TRACE(NameOf(c.program));
        const std::string text = Written(given, c.program);
        DocumentHeaderValues values;
        EXPECT_TRUE(ReadDocumentHeader(values, text, c.program, HeaderStage::Lock).empty());
        EXPECT_EQ(values.Author, "Ann");
        EXPECT_EQ(values.ProtectionLevel, 2);
        EXPECT_EQ(values.Password, "hash");
        EXPECT_EQ(values.NoEdits, c.noEditsFirst);
        EXPECT_EQ(values.Subject, "");
        values.Author = "kept";
        EXPECT_TRUE(ReadDocumentHeader(values, text, c.program, HeaderStage::Rest).empty());
        EXPECT_EQ(values.Author, "kept");
        EXPECT_EQ(values.NoEdits, 1);
        EXPECT_EQ(values.Subject, "Orders");
    }
}
