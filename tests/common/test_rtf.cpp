// The RTF layer: what the reader makes of rich text boxes' RTF, and the writer's way back.
#include "common/richtext/Rtf.h"

#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// Texts in failures as a person reads them.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Holds copies of a fragment's text and character format, so that a run can still be checked after
// the iterator that found it has moved on. Qt starts a new fragment where the character format
// changes, so a run's text depends on the formats around it.
struct TextRun {
    QString text;
    QTextCharFormat format;
};

// Walks the blocks in document order, those inside table cells included, and puts their fragments
// in one flat list. Paragraph borders leave no trace in the list and an empty paragraph adds
// nothing to it, so a document without text gives an empty list: check for that before reading
// runs[0].
std::vector<TextRun> Runs(const QTextDocument& doc) {
    std::vector<TextRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// One line per paragraph and table cell, each run with the formats it has beyond the plain ones (a run
// without a font of its own shows the document's): two documents are the same when their descriptions are.
QString Describe(const QTextBlock& block) {
    // The line starts with the alignment's number and, where the block starts a page, the word
    // page: a centred paragraph gives "p4:" and one that also starts a page "p4 page:". An empty
    // paragraph still gives its own line, "p1:" when left-aligned, so a lost or added paragraph
    // changes the description.
    const QTextBlockFormat bf = block.blockFormat();
    // A run without a family is described with the document's default font, so a run that names
    // that same font outright compares as equal to it. Without this the two would differ although
    // they look the same.
    const QString shownFamily = block.document()->defaultFont().family();
    QString out = QString("p%1%2:")
                      .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                      .arg(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? " page" : "");
    // Fragments are written in order as text and then formats in braces, for instance "bold"{Arial
    // 12 b}. The borders between runs are part of the result, so two documents with equal text but
    // differently split runs do not compare as equal.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        const QStringList families = f.fontFamilies().toStringList();
        out += " \"" + it.fragment().text() + "\"{" +
               (families.isEmpty() ? shownFamily : families.join(',')) + " " +
               QString::number(f.fontPointSize());
        if (f.fontWeight() >= QFont::Bold)
            out += " b";
        if (f.fontItalic())
            out += " i";
        // The style's number is written, not just that there is a line, so a wavy underline that
        // came back as a plain one would show as a difference.
        if (f.underlineStyle() != QTextCharFormat::NoUnderline)
            out += QString(" u%1").arg(int(f.underlineStyle()));
        if (f.fontStrikeOut())
            out += " s";
        if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
            out += QString(" v%1").arg(int(f.verticalAlignment()));
        if (f.fontCapitalization() != QFont::MixedCase)
            out += QString(" caps%1").arg(int(f.fontCapitalization()));
        // Asks for the property and not for the colour, because foreground() gives a default brush
        // when none is set. A run with black set outright and a run with no colour therefore
        // differ here. The background below is handled in the same way.
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            out += " fg" + f.foreground().color().name();
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            out += " bg" + f.background().color().name();
        // For a run that stands for an object, the object's type alone would not tell two of them
        // apart, so the text kept in its user property is written as well.
        if (f.objectType() != QTextFormat::NoObject)
            out += QString(" object%1 \"%2\"").arg(f.objectType()).arg(f.property(QTextFormat::UserProperty + 17).toString());
        out += "}";
    }
    return out + "\n";
}

// Follows the frame's own iterator, which stands either on a child frame or on a block, so tables
// keep their place between the paragraphs. Tables are written cell by cell, and another kind of
// frame is described by calling this function again.
QString Describe(const QTextFrame* frame) {
    QString out;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            out += QString("table %1x%2\n").arg(table->rows()).arg(table->columns());
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    // For a merged cell cellAt gives the same cell at each position it covers, so
                    // its text is described once per position. A change in the merging thus shows
                    // in the description even when rows and columns stay the same in number.
                    const QTextTableCell cell = table->cellAt(r, c);
                    out += QString("  cell %1,%2:\n").arg(r).arg(c);
                    // The blocks of a cell are followed through the document's own block chain,
                    // which runs on into the next cell. The test for the cell's last block has to
                    // come after the block was described: before it, the last paragraph would be
                    // missed, and without it the walk would go on to the end of the document.
                    for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                        out += "    " + Describe(b);
                        if (b == cell.lastCursorPosition().block())
                            break;
                    }
                }
            out += "end table\n";
        } else if (it.currentFrame()) {
            out += Describe(it.currentFrame());
        } else {
            out += Describe(it.currentBlock());
        }
    }
    return out;
}

// Gives a std::string and not a QString, so that a failed comparison prints the line breaks of the
// description in a readable form.
std::string Describe(const QTextDocument& doc) {
    return Describe(doc.rootFrame()).toStdString();
}

// The tables of a document as text: cells of a row joined by "|", rows by "/", tables by "#".
QString Tables(const QTextDocument& doc) {
    QStringList tables;
    // Looks at the direct children of the root frame, so a table nested in another one would not
    // be listed. Two rows of two cells give "r1c1|r1c2/r2c1|r2c2", and a document without tables
    // gives an empty string.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            QStringList rows;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    // A merged cell is found again at each position it covers, so its text is
                    // repeated: a cell over two columns followed by "c" gives "wide|wide|c".
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor text(cell.firstCursorPosition());
                    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    // selectedText() marks the border between two paragraphs with U+2029, which
                    // becomes "~" here, so a cell of two paragraphs reads "one~two". The
                    // placeholder character that stands for an object is taken out, as it is no
                    // text a reader would see.
                    cells << text.selectedText().replace(QChar::ParagraphSeparator, '~').remove(QChar::ObjectReplacementCharacter);
                }
                rows << cells.join('|');
            }
            tables << rows.join('/');
        }
    return tables.join('#');
}

// The paragraphs outside tables, joined by "~".
QString Paragraphs(const QTextDocument& doc) {
    QStringList out;
    // Child frames are passed over without leaving a mark, while empty paragraphs count. "~after~"
    // is therefore an empty paragraph, then "after", then another empty one. Qt keeps a block
    // ahead of a table, which is why a document that opens with a table has a leading "~" in its
    // expected text.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (!it.currentFrame())
            out << it.currentBlock().text().remove(QChar::ObjectReplacementCharacter);
    return out.join('~');
}

// The format of the first run whose text is the given one.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text) {
    // The text has to be the whole run, not a part of it: "Centred" would not find the run
    // "Centred " with its closing space. With equal runs the first one counts, so in "x2 H2O" the
    // text "2" means the raised one and not the lowered one.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
    // This failure does not stop the test. The caller goes on with an empty format, so a check
    // that some property is absent passes on it, and the failure recorded here is what tells that
    // the run was missing.
    ADD_FAILURE() << "no run \"" << text.toStdString() << "\"";
    return {};
}

// Read, written and read again: the same document.
void ExpectWrittenReadsTheSame(const QTextDocument& doc) {
    // Needs both comparisons below. Equal RTF from two writes does not prove enough, since a
    // writer that dropped bold would drop it both times and still be stable; the descriptions
    // catch that. Comparing the RTF in turn catches output that grows or shifts from one round to
    // the next, even if the description does not show it.
    const std::string written = common::DocumentToRtf(doc);
    EXPECT_EQ(written.find('<'), std::string::npos);
    QTextDocument again;
    common::RtfToDocument(written, again);
    EXPECT_EQ(Describe(again), Describe(doc)) << written;
    EXPECT_EQ(common::DocumentToRtf(again), written);
}

// Sizes are in half points, so \fs24 is 12 points and \fs32 is 16. The first space after a control
// word ends that word and a second one is text, hence the double spaces after \b0 and \i0. The
// colour table opens with an empty entry 0, which makes \cf1 red and \cf2 blue. \'e9 is é in code
// page 1252, and \{ and \} are braces in the text.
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
    // Stops the test here, because the lines below read the second block without asking whether it
    // is there.
    ASSERT_GE(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), "Centred bold italic under gone");
    EXPECT_EQ(doc.begin().next().text(), QString::fromUtf8("red blue café {x}"));
    EXPECT_TRUE(doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(doc.begin().next().blockFormat().alignment() & Qt::AlignRight);

    struct Expect {
        const char* text;
        std::function<bool(const QTextCharFormat&)> holds;
    };
    // The texts must match whole runs, so the spaces matter: "Centred " and "red " keep theirs
    // because the format changes after the space, while "bold" has none because \b0 comes before
    // it. Some conditions also ask that a format has ended, such as the italic run not being bold
    // any more.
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
        // Goes through the whole list without stopping at the first match, so that a second run
        // with the same text has to meet the condition too. The flag catches a run that was not
        // found, which would otherwise pass without a check.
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
    // rfind with start position 0 can match just at the beginning, so this asks that the RTF
    // starts with its header.
    EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(written.find('<'), std::string::npos);
    QTextDocument again;
    common::RtfToDocument(written, again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    EXPECT_EQ(common::DocumentToRtf(again), written); // stable from the first write on
    const std::vector<TextRun> a = Runs(doc), b = Runs(again);
    // The loop below reads both lists with the same index, so different lengths have to stop the
    // test before one of them is read past its end.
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
    // Holds a closing tag, a backslash, braces and two characters beyond ASCII in a single run, so
    // the escapes are tested next to each other.
    cursor.insertText(QString::fromUtf8("a</TextRTF>b \\ {c} é €"));
    const std::string rtf = common::DocumentToRtf(doc);
    EXPECT_EQ(rtf.find("</TextRTF>"), std::string::npos);
    // The "<" is written by its code, \'3c, while ">" stays as it is. That is enough to keep a
    // closing tag from appearing in the RTF, and an RTF reader turns the code back into "<".
    EXPECT_NE(rtf.find("\\'3c/TextRTF>"), std::string::npos);
    EXPECT_NE(rtf.find("\\\\ \\{c\\}"), std::string::npos);
    QTextDocument back;
    common::RtfToDocument(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

TEST(Rtf, TextWithoutAnRtfHeaderIsPlainTextAndBrokenGroupsStop) {
    QTextDocument doc;
    // Without the {\rtf header the braces are ordinary characters and stay in the text.
    common::RtfToDocument("just {words}", doc);
    EXPECT_EQ(doc.toPlainText(), "just {words}");
    // Reads into the document that already holds the first text. The expected "open still" shows
    // that a read replaces what was there, and that the end of the input closes the two groups
    // left open without losing their text.
    common::RtfToDocument("{\\rtf1 open {\\b still", doc);
    EXPECT_EQ(doc.toPlainText(), "open still");
}

TEST(Rtf, NumbersBeyondTheirRangeAreClampedNotThrown) {
    // An invalid colour, which is what {} gives, means that the run must have no text colour at
    // all, not that the colour is left unchecked.
    struct Case {
        const char* what;
        std::string rtf;
        QString text;
        double points; // of the first run
        QColor colour; // of the first run; invalid: none set
    };
    // Sizes show the two ends of the range: twenty digits end at 1638 points, and \fs1, half a
    // point, is raised to 1, while \fs0 counts as no size and gives 12. Colours differ by where
    // the number stands: a component of 99999999999 ends at 255, but a colour number beyond the
    // table picks no entry and sets no colour.
    const std::vector<Case> cases = {
        {"a size of twenty digits", "{\\rtf1 \\fs99999999999999999999 x}", "x", 1638, {}},
        {"a size of 0 is the default size", "{\\rtf1 \\fs0 x}", "x", 12, {}},
        {"a size of one half point", "{\\rtf1 \\fs1 x}", "x", 1, {}},
        {"a font number that is a lone minus", "{\\rtf1{\\fonttbl{\\f- Arial;}}x}", "x", 12, {}},
        {"a font number of twenty digits",
         "{\\rtf1{\\fonttbl{\\f99999999999999999999 Arial;}}\\f99999999999999999999 x}",
         "x",
         12,
         {}},
        {"a colour component of eleven digits", "{\\rtf1{\\colortbl;\\red99999999999;}\\cf1 x}", "x", 12,
         QColor(255, 0, 0)},
        {"a colour number of twenty digits",
         "{\\rtf1{\\colortbl;\\red1;}\\cf99999999999999999999 x}",
         "x",
         12,
         {}},
        {"a unicode skip count of twenty digits", "{\\rtf1 \\uc99999999999999999999 x}", "x", 12, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        // An exception would come from turning the digits into a number. Stopping here keeps the
        // checks below from running on a half-read document.
        ASSERT_NO_THROW(common::RtfToDocument(c.rtf, doc));
        EXPECT_EQ(doc.toPlainText(), c.text);
        const auto runs = Runs(doc);
        // runs[0] is read next, so an empty list has to end the test first.
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].format.fontPointSize(), c.points);
        if (c.colour.isValid())
            EXPECT_EQ(runs[0].format.foreground().color(), c.colour);
        else
            EXPECT_FALSE(runs[0].format.hasProperty(QTextFormat::ForegroundBrush));
    }
}

// Takes small pieces of RTF, one construct at a time, through the same steps: the paragraphs, the
// tables, an optional closer look, and then a round trip through the writer.
TEST(Rtf, EachEdgeOfOutsideWritersReadsAsMeantAndWritesBack) {
    using F = QTextCharFormat;
    struct Case {
        const char* what;
        std::string rtf;
        QString paragraphs; // outside tables, "~" between them
        QString tables;
        std::function<void(const QTextDocument&)> check;
    };
    // Makes a check that runs long after this call has returned, so the inner function copies what
    // it uses. The text is copied as a pointer, so pass a string literal, not the characters of a
    // temporary string.
    const auto runIs = [](const char* text, std::function<bool(const F&)> holds) {
        return [=](const QTextDocument& doc) { EXPECT_TRUE(holds(FormatOf(doc, text))) << text; };
    };
    const auto underline = [&](const char* word, F::UnderlineStyle style) {
        return Case{word, std::string("{\\rtf1 a{\\") + word + " u}}", "au", "",
                    runIs("u", [=](const F& f) { return f.underlineStyle() == style; })};
    };
    // Looks at the whole document, so a break on a wrong block fails as well as a missing one.
    // Blocks count from 0: breakBefore(1) wants the break on the second paragraph, and
    // breakBefore(-1) matches no block, so it wants no break anywhere.
    const auto breakBefore = [](int block) {
        return [=](const QTextDocument& doc) {
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                EXPECT_EQ(bool(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore),
                          b.blockNumber() == block)
                    << b.blockNumber();
        };
    };
    // The empty entry before the first semicolon is number 0, so yellow is number 1 in the cases
    // that use this table.
    const std::string colours = "{\\colortbl;\\red255\\green255\\blue0;}";
    const auto yellow = [](const F& f) { return f.background().color() == QColor(255, 255, 0); };
    // The expected texts count empty paragraphs and empty cells. In the case with a row of more
    // cells, the first row has one cell and the second two, so the table is two columns wide and
    // reads "one~two|/a|": the first row is filled up with an empty cell, and the mark after "two"
    // adds no third paragraph to its cell.
    const std::vector<Case> cases = {
        {"a table between paragraphs",
         "{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\intbl r1c1\\cell r1c2\\cell\\row"
         "\\intbl r2c1\\cell r2c2\\cell\\row\\pard after\\par}",
         "before~after~",
         "r1c1|r1c2/r2c1|r2c2",
         {}},
        {"a table with no paragraph mark after its last row",
         "{\\rtf1\\trowd\\cellx1000\\pard\\intbl only\\cell\\row\\pard after}",
         "~after",
         "only",
         {}},
        {"cells whose paragraphs each end with a mark, and a row of more cells",
         "{\\rtf1\\trowd\\cellx1000{\\pard\\intbl one\\par two\\par}\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell\\cell\\row}",
         "~",
         "one~two|/a|",
         {}},
        {"a row whose definition is given again before its end",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl {a\\cell}{b\\cell}"
         "\\pard\\intbl{\\trowd\\cellx1000\\cellx2000\\row}\\pard after\\par}",
         "~after~",
         "a|b",
         {}},
        {"paragraph properties given before a cell or the paragraph after a table",
         "{\\rtf1\\trowd\\cellx1\\cellx2\\pard\\intbl a\\cell\\pard\\intbl\\qc "
         "b\\cell\\row\\pard\\qr\\pagebb after}",
         "~after", "a|b",
         [](const QTextDocument& doc) {
             // Walks cells and paragraphs alike, the empty one ahead of the table included. \qc
             // may reach just "b", and \qr with \pagebb just "after"; a property that leaked into
             // a neighbour would fail on that neighbour's text.
             for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
                 const QTextBlockFormat f = b.blockFormat();
                 EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, b.text() == "b"       ? Qt::AlignHCenter
                                                                     : b.text() == "after" ? Qt::AlignRight
                                                                                           : Qt::AlignLeft)
                     << b.text().toStdString();
                 EXPECT_EQ(bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore),
                           b.text() == "after")
                     << b.text().toStdString();
             }
         }},
        {"a font's other name",
         "{\\rtf1{\\fonttbl{\\f0\\fmodern Liberation Mono{\\*\\falt Courier New};}}\\f0 x}", "x", "",
         runIs("x",
               [](const F& f) { return f.fontFamilies().toStringList() == QStringList{"Liberation Mono"}; })},
        {"hidden text, kept unseen for writing back", "{\\rtf1 seen{\\v HIDDEN} too\\v  gone\\v0 .}", "seen too.", "",
         [](const QTextDocument& doc) {
             // Asked separately from Paragraphs, which removes object placeholders before
             // comparing and so would not show one left in the text.
             EXPECT_EQ(common::ShownText(doc), "seen too.");
             const std::string written = common::DocumentToRtf(doc);
             EXPECT_NE(written.find("\\v HIDDEN}"), std::string::npos) << written;
             // Two spaces are right here: the first ends the control word \v, the second belongs
             // to the hidden text " gone". With one space the hidden text would have lost its own.
             EXPECT_NE(written.find("\\v  gone}"), std::string::npos) << written;
         }},
        underline("ul", F::SingleUnderline),
        underline("uldb", F::SingleUnderline),
        underline("ulw", F::SingleUnderline),
        underline("uld", F::DotLine),
        underline("uldash", F::DashUnderline),
        underline("uldashd", F::DashDotLine),
        underline("uldashdd", F::DashDotDotLine),
        underline("ulwave", F::WaveUnderline),
        {"underline off", "{\\rtf1\\ul a{\\ul0 u}}", "au", "",
         runIs("u", [](const F& f) { return f.underlineStyle() == F::NoUnderline; })},
        {"underline ended", "{\\rtf1\\uldb a\\ulnone u}", "au", "",
         runIs("u", [](const F& f) { return f.underlineStyle() == F::NoUnderline; })},
        {"superscript", "{\\rtf1 x{\\super 2}}", "x2", "",
         runIs("2", [](const F& f) { return f.verticalAlignment() == F::AlignSuperScript; })},
        {"subscript", "{\\rtf1 H{\\sub 2}O}", "H2O", "",
         runIs("2", [](const F& f) { return f.verticalAlignment() == F::AlignSubScript; })},
        {"a raised run", "{\\rtf1 x{\\up6 2}\\dn4 l\\dn0 n}", "x2ln", "",
         [&](const QTextDocument& doc) {
             EXPECT_EQ(FormatOf(doc, "2").verticalAlignment(), F::AlignSuperScript);
             EXPECT_EQ(FormatOf(doc, "l").verticalAlignment(), F::AlignSubScript);
             EXPECT_EQ(FormatOf(doc, "n").verticalAlignment(), F::AlignNormal);
         }},
        {"capitals keep the letters typed", "{\\rtf1 {\\caps shout} {\\scaps small}}", "shout small", "",
         [&](const QTextDocument& doc) {
             // The runs are looked up by their small letters, so this also proves that capitals
             // are kept as a format and the text itself is not changed.
             EXPECT_EQ(FormatOf(doc, "shout").fontCapitalization(), QFont::AllUppercase);
             EXPECT_EQ(FormatOf(doc, "small").fontCapitalization(), QFont::SmallCaps);
         }},
        {"highlight", "{\\rtf1" + colours + "{\\highlight1 h}{\\highlight0 n}}", "hn", "",
         [&](const QTextDocument& doc) {
             EXPECT_TRUE(yellow(FormatOf(doc, "h")));
             // Colour 0 must leave the property out altogether. A background set to some default
             // colour would be written back as a highlight the source did not have.
             EXPECT_FALSE(FormatOf(doc, "n").hasProperty(QTextFormat::BackgroundBrush));
         }},
        {"background colour", "{\\rtf1" + colours + "{\\cb1 b}}", "b", "", runIs("b", yellow)},
        {"character shading", "{\\rtf1" + colours + "{\\chcbpat1 s}}", "s", "", runIs("s", yellow)},
        {"a page break", "{\\rtf1 one\\page two}", "one~two", "", breakBefore(1)},
        {"a page break after a paragraph mark", "{\\rtf1 one\\par\\page two}", "one~two", "", breakBefore(1)},
        {"a paragraph starting a page", "{\\rtf1 one\\par\\pard\\pagebb two}", "one~two", "", breakBefore(1)},
        {"a column break", "{\\rtf1 one\\column two}", "one~two", "", breakBefore(1)},
        {"a section break", "{\\rtf1 one\\sect two}", "one~two", "", breakBefore(1)},
        {"a section that runs on", "{\\rtf1 one\\sect\\sectd\\sbknone two}", "one~two", "", breakBefore(-1)},
        {"a line break", "{\\rtf1 one\\line two}", QString("one") + QChar(0x2028) + "two", "", {}},
        {"a non-breaking hyphen and space",
         "{\\rtf1 a\\_b\\~c}",
         QString("a") + QChar(0x2011) + "b" + QChar(0xA0) + "c",
         "",
         {}},
        {"a Cyrillic font",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial CYR;}}"
         "\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0  caf\\'e9}",
         QString::fromUtf8("Привет café"),
         "",
         {}},
        {"Greek, Central European and Turkish fonts",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset161 A;}{\\f1\\fcharset238 B;}{\\f2\\fcharset162 C;}}"
         "\\f0\\'e1\\'e2 \\f1\\'b9\\'e8 \\f2\\'fe\\'f0}",
         QString::fromUtf8("αβ ąč şğ"),
         "",
         {}},
        {"a Japanese font of two-byte characters",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Mincho;}}\\f0\\'82\\'a0\\'93\\'fa}",
         QString::fromUtf8("あ日"), "",
         runIs("あ日",
               [](const F& f) { return f.fontFamilies().toStringList() == QStringList{"ＭＳ Mincho"}; })},
        {"the document's code page",
         "{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0}",
         QString::fromUtf8("да"),
         "",
         {}},
        {"binary data holding braces", "{\\rtf1 a{\\pict\\bin2 {{} b}", "a b", "", {}},
        {"header and footer destinations of first, left and right pages",
         "{\\rtf1{\\headerf F}{\\headerl L}{\\headerr R}{\\footerf f}{\\footerl l}{\\footerr r}{\\header h}body}",
         "body",
         "",
         {}},
        {"the default font and its code page",
         "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial CYR;}{\\f2 Plain;}}"
         "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 {\\f2\\'e4\\'e0}\\par{\\b\\plain\\'e4}}",
         QString::fromUtf8("Привет да~д"),
         "",
         [](const QTextDocument& doc) {
             // No \f comes before this text, so \deff1 has to supply both the family and the
             // Cyrillic code page that turns \'cf into "П". Font 2 names no character set, and its
             // bytes are expected in Cyrillic too.
             EXPECT_EQ(FormatOf(doc, QString::fromUtf8("Привет ")).fontFamilies().toStringList(),
                       QStringList{"Arial CYR"});
             // This finds the last paragraph and not the "да" before it, since whole runs are
             // compared. \plain has to bring the run back to the default font, not to no font.
             EXPECT_EQ(FormatOf(doc, QString::fromUtf8("д")).fontFamilies().toStringList(),
                       QStringList{"Arial CYR"});
         }},
        {"a double strike-through", "{\\rtf1 a{\\striked1 s}{\\striked0 n}}", "asn", "",
         [](const QTextDocument& doc) {
             EXPECT_TRUE(FormatOf(doc, "s").fontStrikeOut());
             EXPECT_FALSE(FormatOf(doc, "n").fontStrikeOut());
         }},
        {"a unicode character whose fallback its group cuts", "{\\rtf1 {\\u1055}x{\\uc2\\u1076?}yz}",
         QString::fromUtf8("Пxдyz"), "", {}},
        {"the Unicode half of \\upr", "{\\rtf1{\\upr{ANSI ?}{\\*\\ud{U\\u1055?}}}!}", QString::fromUtf8("UП!"), "",
         {}},
        {"a field's instruction without its star",
         "{\\rtf1{\\field{\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} {\\field{\\*\\fldinst PAGE}{\\*\\fldrslt 7}}}",
         "link 7", "", {}},
        {"a symbol font's private character with its fallback",
         "{\\rtf1\\u61589\\'95 one\\par\\u61623\\'3f two\\par\\u57344 x}",
         QString::fromUtf8("• one~• two~x"), "", {}},
        {"cells placed by their edges, a wider one spanning",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl A\\cell B\\cell C\\cell\\row"
         "\\trowd\\cellx2000\\cellx3000\\intbl wide\\cell c\\cell\\row}",
         "~", "A|B|C/wide|wide|c",
         [](const QTextDocument& doc) {
             // value(0) gives null when the document has no child frame and the cast passes that
             // on, so the next line ends this check before the table is used. It ends the check
             // alone; the loop still goes on to the round trip.
             const auto* table = qobject_cast<const QTextTable*>(doc.rootFrame()->childFrames().value(0));
             ASSERT_TRUE(table);
             // The second row's first edge, 2000, lies past the first row's edges 1000 and 2000,
             // so its cell covers two columns. The text "wide|wide|c" would look the same for two
             // separate cells with equal text; the span tells them apart.
             EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
         }},
        {"a later row's edge splitting the columns above",
         "{\\rtf1\\trowd\\cellx2000\\cellx3000\\intbl wide\\cell c\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl A\\cell B\\cell C\\cell\\row"
         "\\trowd\\cellx1000\\cellx3000\\intbl a\\cell bc\\cell\\row}",
         "~", "wide|wide|c/A|B|C/a|bc|bc", {}},
        {"a table inside a cell",
         "{\\rtf1\\trowd\\cellx3000\\pard\\intbl outer\\par\\itap2 a\\nestcell b\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\itap1\\cell\\row}",
         "~", "outer~a\tb\t", {}},
        {"a cell with no end of its row, and the text after it",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\pard after\\par more}",
         "~after~more", "a|b", {}},
        {"a footnote without its star",
         "{\\rtf1 text{\\super\\chftn}{\\footnote\\chftn note} more}",
         "text1 more",
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        common::RtfToDocument(c.rtf, doc);
        EXPECT_EQ(Paragraphs(doc), c.paragraphs);
        EXPECT_EQ(Tables(doc), c.tables);
        // Cases that give {} have an empty function here, and calling that would throw.
        if (c.check)
            c.check(doc);
        ExpectWrittenReadsTheSame(doc);
    }
}

namespace {

// What a program makes of its input, or nothing when it fails.
QByteArray Convert(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    // Runs a program to its end, feeding the input through its standard input. A failure is
    // recorded but does not stop the test, and the result is then empty, so callers have to look
    // at what they got before they build on it.
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(testsupport::kGuardMs)) {
        ADD_FAILURE() << program.toStdString() << " did not start";
        return {};
    }
    p.write(input);
    // Tells the program that its input is complete. One that reads standard input to the end would
    // otherwise keep waiting until the time limit below.
    p.closeWriteChannel();
    if (!p.waitForFinished(testsupport::kGuardMs) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

TEST(Rtf, PandocsRtfReadsAsWritten) {
    // Two spaces at the end of "line one" are Markdown's hard line break, expected below as U+2028
    // inside one paragraph. The other line breaks within the text separate blocks or table rows.
    const QByteArray markdown = "Plain ~~struck~~ x^2^ H~2~O [Small]{.smallcaps} note[^1] end\n\n"
                                "line one  \nline two\n\n"
                                "| A | B |\n|---|---|\n| 1 | 2 |\n"
                                "After table\n\n"
                                "[^1]: The note.\n";
    // With -s pandoc writes a whole document and not just a fragment. The header matters, because
    // text without it is read as plain text, control words and all.
    const QByteArray rtf = Convert("pandoc", {"-f", "markdown", "-t", "rtf", "-s"}, markdown);
    ASSERT_TRUE(rtf.startsWith("{\\rtf")) << rtf.toStdString();
    QTextDocument doc;
    common::RtfToDocument(rtf.toStdString(), doc);
    EXPECT_EQ(Tables(doc), "A|B/1|2");
    // The footnote leaves its number in the text, "note1", while the words of the note itself must
    // not turn up among the paragraphs.
    EXPECT_EQ(Paragraphs(doc), QString("Plain struck x2 H2O Small note1 end~line one") + QChar(0x2028) +
                                   "line two~~After table~");
    EXPECT_TRUE(FormatOf(doc, "struck").fontStrikeOut());
    EXPECT_EQ(FormatOf(doc, "Small").fontCapitalization(), QFont::SmallCaps);
    EXPECT_EQ(FormatOf(doc, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    ExpectWrittenReadsTheSame(doc);
}

TEST(Rtf, LibreOfficesRtfReadsAsWritten) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // LibreOffice may be missing on a machine, and then the test is skipped and does not fail.
    // Pandoc gets no such leave: the test before this one fails without it.
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (Debian's libreoffice-writer-nogui) is not installed";
    testsupport::TempFolder folder;
    QFile input(folder.file("in.fodt"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    // A whole document in one XML file, with a style for each format that is checked further down.
    // Line breaks with the spaces after them count as a single space in this format, so the
    // wrapped lines do not change the expected text.
    input.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Mono" svg:font-family="'Liberation Mono'"
 style:font-family-generic="modern" style:font-pitch="fixed"/></office:font-face-decls>
<office:automatic-styles>
<style:style style:name="Pb" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/></style:style>
<style:style style:name="Dbl" style:family="text"><style:text-properties style:text-underline-style="solid"
 style:text-underline-type="double" style:text-underline-width="auto"/></style:style>
<style:style style:name="Dot" style:family="text"><style:text-properties style:text-underline-style="dotted"
 style:text-underline-width="auto"/></style:style>
<style:style style:name="Wave" style:family="text"><style:text-properties style:text-underline-style="wave"
 style:text-underline-width="auto"/></style:style>
<style:style style:name="Word" style:family="text"><style:text-properties style:text-underline-style="solid"
 style:text-underline-mode="skip-white-space" style:text-underline-width="auto"/></style:style>
<style:style style:name="Sup" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
<style:style style:name="Sub" style:family="text"><style:text-properties style:text-position="sub 58%"/></style:style>
<style:style style:name="Caps" style:family="text"><style:text-properties fo:text-transform="uppercase"/></style:style>
<style:style style:name="Sc" style:family="text"><style:text-properties fo:font-variant="small-caps"/></style:style>
<style:style style:name="Hl" style:family="text"><style:text-properties fo:background-color="#ffff00"/></style:style>
<style:style style:name="Hid" style:family="text"><style:text-properties text:display="none"/></style:style>
<style:style style:name="Mono" style:family="text"><style:text-properties style:font-name="Liberation Mono"/></style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p>Kinds <text:span text:style-name="Dbl">double</text:span> <text:span text:style-name="Dot">dotted</text:span>
 <text:span text:style-name="Wave">wavy</text:span> <text:span text:style-name="Word">two words</text:span></text:p>
<text:p>x<text:span text:style-name="Sup">2</text:span> H<text:span text:style-name="Sub">2</text:span>O
 <text:span text:style-name="Caps">shout</text:span> <text:span text:style-name="Sc">small</text:span>
 <text:span text:style-name="Hl">marked</text:span> seen<text:span text:style-name="Hid">HIDDEN</text:span>
 <text:span text:style-name="Mono">mono</text:span></text:p>
<text:p>one<text:line-break/>two</text:p>
<table:table><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p>r1c1</text:p></table:table-cell>
 <table:table-cell><text:p>r1c2</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell><text:p>r2c1</text:p></table:table-cell>
 <table:table-cell><text:p>r2c2</text:p></table:table-cell></table:table-row>
</table:table>
<text:p>After</text:p>
<text:p text:style-name="Pb">Next page</text:p>
</office:text></office:body></office:document>
)");
    // Has to come before the conversion, as it writes out what is still buffered; the other
    // process could otherwise find an incomplete file.
    input.close();
    // A profile of its own, so that no other LibreOffice running holds this one up.
    Convert(soffice, {"-env:UserInstallation=file://" + folder.file("profile"), "--headless", "--convert-to",
                      "rtf", "--outdir", folder.path(), input.fileName()});
    // The converter keeps the base name, so in.fodt becomes in.rtf in the same folder. Its result
    // is this file and not its standard output, so opening it is also the check that something was
    // converted.
    QFile output(folder.file("in.rtf"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    QTextDocument doc;
    common::RtfToDocument(output.readAll().toStdString(), doc);

    EXPECT_EQ(Tables(doc), "r1c1|r1c2/r2c1|r2c2");
    EXPECT_EQ(Paragraphs(doc),
              QString("Kinds double dotted wavy two words~x2 H2O shout small marked seen mono~one") +
                  QChar(0x2028) + "two~After~Next page~");
    // Qt's character format has no double underline and none that skips spaces, so "double" and
    // "two words" are both expected as a single line, while dots and waves keep their own styles.
    EXPECT_EQ(FormatOf(doc, "double").underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(FormatOf(doc, "dotted").underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(FormatOf(doc, "wavy").underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(FormatOf(doc, "two words").underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(FormatOf(doc, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatOf(doc, "shout").fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(FormatOf(doc, "small").fontCapitalization(), QFont::SmallCaps);
    EXPECT_EQ(FormatOf(doc, "marked").background().color(), QColor(255, 255, 0));
    EXPECT_EQ(FormatOf(doc, "mono").fontFamilies().toStringList(), QStringList{"Liberation Mono"});
    // The text ends in a paragraph mark, which leaves an empty block at the end, the final "~" in
    // the expected paragraphs. The last one with text is therefore the block before it.
    const QTextBlock last = doc.lastBlock().previous();
    EXPECT_EQ(last.text(), "Next page");
    EXPECT_TRUE(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // The paragraph "After" must stay without a break, which shows that the break was put on the
    // paragraph that asked for it and not on its neighbour.
    EXPECT_FALSE(last.previous().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    ExpectWrittenReadsTheSame(doc);
}

namespace {

// A file kept beside the tests: another writer's own output (the commands that made each are kept with them).
std::string Sample(const char* name) {
    // RTF_SAMPLES has to be defined by the build as a string holding the folder of the samples.
    QFile file(QString(RTF_SAMPLES) + "/" + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // The caller goes on with empty RTF, so the text checks of that sample fail as well; this
        // first message names the cause.
        ADD_FAILURE() << "cannot read " << name;
        return {};
    }
    return file.readAll().toStdString();
}

// Gives an empty list when the run sets no family, without falling back to the document's default
// font as Describe does. Comparing with a name therefore asks that the reader put the family on
// the run itself.
QStringList Families(const QTextDocument& doc, const QString& text) {
    return FormatOf(doc, text).fontFamilies().toStringList();
}

} // namespace

TEST(Rtf, KeptOutputOfOtherWritersReadsAsTheyMeantIt) {
    struct Case {
        const char* file;
        QString paragraphs; // outside tables, "~" between them
        QString tables;
        std::function<void(const QTextDocument&)> check;
    };
    // Texts in the checks are whole runs, closing spaces included: "Привет and " ends where the
    // strike-through begins.
    const std::vector<Case> cases = {
        // Its first-page header and footer are no text of the page.
        {"libreoffice-headers.rtf", "Body text~", "",
         [](const QTextDocument& doc) { EXPECT_EQ(Families(doc, "Body text"), QStringList{"Times New Roman"}); }},
        // A cell as wide as two stands under both headings; text in no font of its own takes the default one.
        {"libreoffice-table.rtf",
         QString::fromUtf8("Привет and struck words.~•\tfirst bullet~•\tsecond bullet~After the table.~"),
         "Name|Town|Age/Wide merged cell|Wide merged cell|41/Ann|Oslo|37",
         [](const QTextDocument& doc) {
             EXPECT_EQ(Families(doc, QString::fromUtf8("Привет and ")), QStringList{"Liberation Serif"});
             EXPECT_TRUE(FormatOf(doc, "struck").fontStrikeOut());
             EXPECT_EQ(Families(doc, "Ann"), QStringList{"Liberation Serif"});
         }},
        // Its symbol font's bullet (after a space of its own), and the footnote's mark in the text.
        {"libreoffice-bullets.rtf", QString::fromUtf8(" •\tfirst bullet~ •\tsecond bullet~seen text1 more~"), "",
         [](const QTextDocument& doc) {
             EXPECT_EQ(FormatOf(doc, "1").verticalAlignment(), QTextCharFormat::AlignSuperScript);
             // The hidden word is absent from the expected paragraphs, so the written RTF is where
             // its survival can be seen.
             EXPECT_NE(common::DocumentToRtf(doc).find("\\v HIDDEN}"), std::string::npos);
         }},
        // A link's text inside a destination this reader does not know.
        {"abiword-links.rtf", QString::fromUtf8("See the form page today.~Привет struck end.~~After.~~~~"),
         "Name|Town/Ann|Oslo",
         [](const QTextDocument& doc) { EXPECT_TRUE(FormatOf(doc, "struck").fontStrikeOut()); }},
        {"pandoc-notes.rtf", "Plain struck words and a note1 here.~~", "Name|Town/Ann|Oslo",
         [](const QTextDocument& doc) { EXPECT_TRUE(FormatOf(doc, "struck").fontStrikeOut()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument doc;
        common::RtfToDocument(Sample(c.file), doc);
        EXPECT_EQ(Paragraphs(doc), c.paragraphs);
        EXPECT_EQ(Tables(doc), c.tables);
        if (c.check)
            c.check(doc);
        // The round trip compares the document with itself after writing, so it holds no knowledge
        // of the sample; the checks above it are what tie the first reading to the expected text.
        ExpectWrittenReadsTheSame(doc);
    }
}
