// The RTF layer: what the reader makes of rich text boxes' RTF, and the writer's way back.
#include "common/Rtf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

struct TextRun {
    QString text;
    QTextCharFormat format;
};

std::vector<TextRun> Runs(const QTextDocument& doc) {
    std::vector<TextRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

const char* kSample = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                      "Arial;}{\\f1\\froman Times New Roman;}}\r\n"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                      "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\r\n"
                      "\\pard\\qc\\f0\\fs24 Centred \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  "
                      "\\strike gone\\strike0\\par\r\n"
                      "\\pard\\qr\\f1\\fs32\\cf1 red \\cf2 blue\\cf0  caf\\'e9 \\{x\\}\\par\r\n"
                      "}\r\n";

} // namespace

TEST(Rtf, ReadsFontsSizesStylesColoursAndAlignment) {
    QTextDocument doc;
    common::RtfToDocument(kSample, doc);
    ASSERT_GE(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), "Centred bold italic under gone");
    EXPECT_EQ(doc.begin().next().text(), QString::fromUtf8("red blue café {x}"));
    EXPECT_TRUE(doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(doc.begin().next().blockFormat().alignment() & Qt::AlignRight);

    struct Expect {
        const char* text;
        std::function<bool(const QTextCharFormat&)> holds;
    };
    const std::vector<Expect> expects = {
        {"Centred ", [](auto& f) { return f.fontWeight() < QFont::Bold && f.fontPointSize() == 12; }},
        {"bold", [](auto& f) { return f.fontWeight() >= QFont::Bold; }},
        {"italic", [](auto& f) { return f.fontItalic() && f.fontWeight() < QFont::Bold; }},
        {"under", [](auto& f) { return f.fontUnderline(); }},
        {"gone", [](auto& f) { return f.fontStrikeOut(); }},
        {"red ",
         [](auto& f) {
             return f.foreground().color() == QColor(255, 0, 0) && f.fontPointSize() == 16 &&
                    f.fontFamilies().toStringList().value(0) == "Times New Roman";
         }},
        {"blue", [](auto& f) { return f.foreground().color() == QColor(0, 0, 255); }},
    };
    const std::vector<TextRun> runs = Runs(doc);
    for (const Expect& e : expects) {
        bool found = false;
        for (const TextRun& r : runs)
            if (r.text == e.text) {
                found = true;
                EXPECT_TRUE(e.holds(r.format)) << e.text;
            }
        EXPECT_TRUE(found) << e.text;
    }
}

TEST(Rtf, WrittenRtfReadsBackToTheSameDocument) {
    QTextDocument doc;
    common::RtfToDocument(kSample, doc);
    const std::string written = common::DocumentToRtf(doc);
    EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(written.find('<'), std::string::npos);
    QTextDocument again;
    common::RtfToDocument(written, again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    EXPECT_EQ(common::DocumentToRtf(again), written); // stable from the first write on
    const std::vector<TextRun> a = Runs(doc), b = Runs(again);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].format.fontWeight() >= QFont::Bold, b[i].format.fontWeight() >= QFont::Bold) << i;
        EXPECT_EQ(a[i].format.fontItalic(), b[i].format.fontItalic()) << i;
        EXPECT_EQ(a[i].format.fontPointSize(), b[i].format.fontPointSize()) << i;
        EXPECT_EQ(a[i].format.foreground().color(), b[i].format.foreground().color()) << i;
    }
}

TEST(Rtf, EscapesWhatWouldBreakPageTextOrTheRtf) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QString::fromUtf8("a</TextRTF>b \\ {c} é €"));
    const std::string rtf = common::DocumentToRtf(doc);
    EXPECT_EQ(rtf.find("</TextRTF>"), std::string::npos);
    EXPECT_NE(rtf.find("\\'3c/TextRTF>"), std::string::npos);
    EXPECT_NE(rtf.find("\\\\ \\{c\\}"), std::string::npos);
    QTextDocument back;
    common::RtfToDocument(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

TEST(Rtf, TextWithoutAnRtfHeaderIsPlainTextAndBrokenGroupsStop) {
    QTextDocument doc;
    common::RtfToDocument("just {words}", doc);
    EXPECT_EQ(doc.toPlainText(), "just {words}");
    common::RtfToDocument("{\\rtf1 open {\\b still", doc);
    EXPECT_EQ(doc.toPlainText(), "open still");
}

TEST(Rtf, NumbersBeyondTheirRangeAreClampedNotThrown) {
    struct Case {
        const char* what;
        std::string rtf;
        QString text;
        double points; // of the first run
        QColor colour; // of the first run; invalid: none set
    };
    const std::vector<Case> cases = {
        {"a size of twenty digits", "{\\rtf1 \\fs99999999999999999999 x}", "x", 1638, {}},
        {"a size of 0", "{\\rtf1 \\fs0 x}", "x", 1, {}},
        {"a font number that is a lone minus", "{\\rtf1{\\fonttbl{\\f- Arial;}}x}", "x", 12, {}},
        {"a font number of twenty digits",
         "{\\rtf1{\\fonttbl{\\f99999999999999999999 Arial;}}\\f99999999999999999999 x}", "x", 12, {}},
        {"a colour component of eleven digits", "{\\rtf1{\\colortbl;\\red99999999999;}\\cf1 x}", "x", 12,
         QColor(255, 0, 0)},
        {"a colour number of twenty digits", "{\\rtf1{\\colortbl;\\red1;}\\cf99999999999999999999 x}", "x", 12, {}},
        {"a unicode skip count of twenty digits", "{\\rtf1 \\uc99999999999999999999 x}", "x", 12, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        ASSERT_NO_THROW(common::RtfToDocument(c.rtf, doc));
        EXPECT_EQ(doc.toPlainText(), c.text);
        const auto runs = Runs(doc);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].format.fontPointSize(), c.points);
        if (c.colour.isValid())
            EXPECT_EQ(runs[0].format.foreground().color(), c.colour);
        else
            EXPECT_FALSE(runs[0].format.hasProperty(QTextFormat::ForegroundBrush));
    }
}
