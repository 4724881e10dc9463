// The document header: its lines, their order, and what reading them back gives.
#include "DocumentFixture.h"
#include "tests/support/DocumentHeaderTags.h"

#include <QLocale>
#include <QRegularExpression>

namespace doctest {
namespace {

// Checks the header text that a document writes and what a second document makes of it. Lines
// splits the written text into pairs, which are compared with the shared tag list for order and
// with expected values for content. For reading, BodyWith puts a header into a whole document
// text, which goes to SetDocumentText before LoadDocHeaderData reads it. The reading tests use a
// separate document, so a value left in the first cannot pass for one that was read. The last two
// tests cover values that do not convert and the password question.
const std::vector<std::string>& kTags = testsupport::kDesignerDocumentHeaderTags;

// The header as (tag, value) pairs, checking that every line has the one layout.
std::vector<std::pair<std::string, std::string>> Lines(const std::string& header) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos < header.size()) {
        EXPECT_EQ(header.substr(pos, 3), "\t\t<");
        const std::size_t gt = header.find('>', pos);
        const std::string tag = header.substr(pos + 3, gt - pos - 3);
        const std::string close = "</" + tag + ">\r\n";
        // A value ends at its own closing tag and not at the next line break, so "two\r\nlines"
        // stays one value.
        const std::size_t c = header.find(close, gt);
        if (c == std::string::npos) {
            ADD_FAILURE() << "line " << tag << " is not closed";
            // Without a closing tag there is no place to go on from. The pairs found so far are
            // still returned.
            break;
        }
        out.emplace_back(tag, header.substr(gt + 1, c - gt - 1));
        // The closing text includes the line break, so this lands on the tabs of the next line.
        pos = c + close.size();
    }
    return out;
}

TEST_F(DocumentTest, HeaderHasItsLinesInOrder) {
    MakeDocument({"p"});
    doc.SetSuspendMoves(true);
    doc.SetProtectionLevel(4);
    doc.SetIsLocked(false);
    doc.SetDefaultPageWidth(816);
    doc.SetDescription("two\r\nlines");
    doc.SetDateLastModified("|1/1/2026 1:00:00 AM");
    const auto lines = Lines(doc.WriteDocHeader());
    // Has to stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(lines.size(), kTags.size());
    std::map<std::string, std::string> value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, kTags[i]) << "line " << i + 1;
        value[lines[i].first] = lines[i].second;
    }
    EXPECT_EQ(value["DESIGNER_VERSION"], "3.1");
    EXPECT_EQ(value["PROTECTION_LEVEL"], "4");
    EXPECT_EQ(value["IS_LOCKED"], "False");
    EXPECT_EQ(value["DEFAULT_PAGE_WIDTH"], "816");
    EXPECT_EQ(value["NAME"], "Order.dsgn");
    EXPECT_EQ(value["WORKFLOW_NAME"], "order");
    EXPECT_EQ(value["RETURN_NUMBER"], "0");
    // The two flags are written differently: a true SUSPEND_MOVES is -1, while IS_LOCKED is
    // spelled out as a word.
    EXPECT_EQ(value["SUSPEND_MOVES"], "-1");
    EXPECT_EQ(value["DESCRIPTION"], "two\r\nlines");
    EXPECT_EQ(value["PAGE_SIZES"], "");
    EXPECT_EQ(value["PAGE_KEY"], "");
    // The property as it was, plus one stamp for this save; the property itself is not changed.
    EXPECT_TRUE(
        QString::fromStdString(value["DATE_LAST_MODIFIED"])
            .contains(QRegularExpression(R"(^\|1/1/2026 1:00:00 AM\|\d+/\d+/\d{4} \d+:\d\d:\d\d (AM|PM)$)")));
    EXPECT_EQ(doc.DateLastModified(), "|1/1/2026 1:00:00 AM");
}

TEST_F(DocumentTest, TheSaveStampFollowsTheUsersDateSettings) {
    MakeDocument({"p"});
    doc.SetDateLastModified("|1/1/2026 1:00:00 AM");
    // A default-constructed QLocale copies the current default. It is put back right after
    // writing, before the checks, so other tests do not run with German settings.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto lines = Lines(doc.WriteDocHeader());
    QLocale::setDefault(before);
    std::string stamps;
    for (const auto& [tag, value] : lines)
        if (tag == "DATE_LAST_MODIFIED")
            stamps = value;
    // Only the new stamp follows the locale, with dots and a 24-hour clock. The stamp already
    // stored keeps its old form.
    EXPECT_TRUE(QString::fromStdString(stamps).contains(
        QRegularExpression(R"(^\|1/1/2026 1:00:00 AM\|\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)")))
        << stamps;
}

// A body around a header; pages and footer as a design file holds them.
std::string BodyWith(const std::string& header) {
    return "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n" + header + "\t</DOCUMENT_HEADER>\r\n</QRN_DOCUMENT>";
}

TEST_F(DocumentTest, HeaderReadsBackEveryProperty) {
    MakeDocument({"p"});
    // The value looks like markup, so reading must not take the bracket for the start of another
    // element.
    doc.SetAuthor("Ann <b>");
    doc.SetDescription("multi\r\nline");
    doc.SetReturnFTPDirectory("in/box");
    doc.SetEnforceMandatoryFields(1);
    doc.SetNoEdits(1);
    doc.SetDefaultPageHeight(1056);
    doc.SetDefaultPageType("Letter");
    doc.SetWorkflowName("Expenses");
    doc.SetSuspendMoves(true);
    doc.SetIsLocked(true);
    const std::string header = doc.WriteDocHeader();

    designer::ActiveDocument other{window,
                                   [](designer::ActiveDocument& d) { return std::make_unique<FakePage>(d); }};
    other.SetDocumentText(BodyWith(header));
    // The name comes from the last part of this path, not from the header: the result is Copy.dsgn
    // although the header says Order.dsgn.
    other.LoadDocHeaderData("/some/where/Copy.dsgn");
    EXPECT_EQ(other.Author(), "Ann <b>");
    EXPECT_EQ(other.Description(), "multi\r\nline");
    EXPECT_EQ(other.ReturnFTPDirectory(), "\\in\\box\\");
    EXPECT_EQ(other.EnforceMandatoryFields(), 1);
    EXPECT_EQ(other.NoEdits(), 1);
    EXPECT_EQ(other.DefaultPageHeight(), 1056);
    // Not set in this test; the width and the protection level show that values the document
    // already had also travel through the header.
    EXPECT_EQ(other.DefaultPageWidth(), 816);
    EXPECT_EQ(other.DefaultPageType(), "Letter");
    EXPECT_EQ(other.WorkflowName(), "Expenses");
    EXPECT_TRUE(other.SuspendMoves());
    EXPECT_TRUE(other.IsLocked());
    EXPECT_EQ(other.ProtectionLevel(), 1);
    EXPECT_EQ(other.NameOfDocument(), "Copy.dsgn");
}

TEST_F(DocumentTest, StrictValuesThatDoNotConvertStopTheReading) {
    MakeDocument({"p"});
    // Each case changes one tag in a copy of this header, so a refusal can only come from that
    // value.
    const std::string good = doc.WriteDocHeader();
    struct Case {
        const char* tag;
        const char* value;
        bool refused;
    };
    // Level and width must be whole numbers, so "8x" is refused while "0" passes. The lock flag
    // accepts capitals but not an empty text, and the mandatory-fields value is read leniently
    // enough for "1 please".
    for (const Case& c :
         {Case{"PROTECTION_LEVEL", "", true}, Case{"PROTECTION_LEVEL", "high", true},
          Case{"PROTECTION_LEVEL", "0", false}, Case{"IS_LOCKED", "", true}, Case{"IS_LOCKED", "TRUE", false},
          Case{"DEFAULT_PAGE_WIDTH", "8x", true}, Case{"ENFORCE_MANDATORY_FIELDS", "1 please", false}}) {
        SCOPED_TRACE(std::string(c.tag) + "=" + c.value);
        std::string header = good;
        common::SetValue(header, c.tag, c.value);
        designer::ActiveDocument other{
            window, [](designer::ActiveDocument& d) { return std::make_unique<FakePage>(d); }};
        other.SetDocumentText(BodyWith(header));
        if (c.refused)
            EXPECT_THROW(other.LoadDocHeaderData("x.dsgn"), std::invalid_argument);
        else
            EXPECT_NO_THROW(other.LoadDocHeaderData("x.dsgn"));
    }
}

TEST_F(DocumentTest, LevelTwoAsksForThePasswordMasked) {
    MakeDocument({"p"});
    doc.SetProtectionLevel(2);
    doc.SetNewPassword("Secret1");
    const std::string header = doc.WriteDocHeader();
    EXPECT_EQ(header.find("Secret1"), std::string::npos) << "the password is stored as a hash only";
    struct Case {
        // No value stands for a cancelled question, which differs from pressing OK on an empty
        // box.
        std::optional<QString> typed;
        bool opens;
    };
    // Outer blanks are dropped before the comparison, but case counts, so "secret1" fails.
    for (const Case& c : {Case{QString("  Secret1 "), true}, Case{QString("secret1"), false},
                          Case{QString(""), false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.typed.value_or("<cancel>").toStdString());
        designer::ActiveDocument other{
            window, [](designer::ActiveDocument& d) { return std::make_unique<FakePage>(d); }};
        other.SetDocumentText(BodyWith(header));
        // Answers are used in the order queued, so the password has to come before the OK for the
        // message.
        dialogs.answer(c.typed);
        // A wrong password is told; a cancel, or nothing typed, is not.
        const bool told = !c.opens && c.typed && !c.typed->isEmpty();
        if (told)
            dialogs.answer(common::MsgAnswer::OK);
        other.LoadDocHeaderData("x.dsgn");
        if (told) {
            EXPECT_EQ(dialogs.asked().back().text, "The password does not open this form.");
            EXPECT_EQ(dialogs.asked().back().title, "PASSWORD INCORRECT");
        }
        // The password question is the last one recorded, or the last but one when the message
        // about a wrong password followed it.
        const common::DialogRequest& asked = dialogs.asked()[dialogs.asked().size() - (told ? 2 : 1)];
        EXPECT_EQ(asked.kind, common::DialogKind::Input);
        EXPECT_EQ(asked.title, "PASSWORD NEEDED");
        EXPECT_EQ(asked.text, "Please enter the password below and press the OK button\r\nor press the "
                              "CANCEL button to escape.");
        EXPECT_TRUE(asked.masked);
        // A refused document is left with an empty text, which is how the refusal shows, as the
        // call itself does not throw here.
        EXPECT_EQ(!other.DocumentText().empty(), c.opens);
        // No answer may be left over, so every expected question was really asked.
        EXPECT_EQ(dialogs.pending(), 0u);
    }
}

} // namespace
} // namespace doctest
