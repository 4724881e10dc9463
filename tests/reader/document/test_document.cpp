// Opening a compiled form document, filling it in, moving between pages, saving and reopening it.
#include "FormFixture.h"

#include "tests/support/KilledWrite.h"

#include "reader/elements/Session.h"

#include "common/crypto/Container.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <csignal>
#include <sys/resource.h>

using namespace fixture;
using reader::ActiveDocument;

namespace {

std::string ReadAll(const std::string& path) {
    return common::GetFileData(path);
}

// The default key opens a form that has no password of its own. For a level 3 form the caller
// passes the typed password instead. The result is the decrypted body, and
// PasswordLevelsAskAndCheck tells a right key from a wrong one by looking for the root tag in it.
std::string Body(const std::string& fileText, const std::string& key = "Tp6@wQ2!mZ8&cN5^yL7*eR") {
    return common::OpenContainer(fileText, common::ContainerKind::Form, key).body;
}

// Reads the page's text as the document holds it, not what the controls show. An edit on the shown
// page is therefore missing here until a page change or a full save has written it back, and the
// backup test relies on that difference.
std::string StoredText(ActiveDocument& doc, int page) {
    const auto& p = doc.Pages().Item(page);
    return common::DecompressPage(p.CompressedText(), p.DecompressedSize);
}

// Sends the move straight to the widget with no button held, so the handler has run by the time
// this returns and the real pointer plays no part.
void Hover(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Cell geometry is kept in fifteenths of a pixel: cell 2 starts at 1500 and is 1500 wide, so its
// middle is (1500 + 750) / 15 = 150 pixels. The keys go to axText, which belongs to the grid and
// not to a cell, so the pointer has to be moved to the wanted cell and pressed there before
// anything is typed.
void TypeInCell(reader::AXGridBox* grid, int cell, const QString& text) {
    const auto& c = grid->Cell(cell);
    const QPoint mid(static_cast<int>((c.Left + c.Width / 2) / 15),
                     static_cast<int>((c.Top + c.Height / 2) / 15));
    Hover(grid, mid);
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, mid);
    QTest::keyClicks(grid->axText, text);
}

// Several tests depend on these exact values: the text box's left of 40, the two drop-down
// entries, the group "G" shared by check boxes 2 and 3 while box 1 has none, and the grid and rich
// text whose sizes the zoom tests compare. Changing one means changing their expectations.
const std::string kPage1 = TextBox(1, "FirstName", "L", 20, 40, 40, 1) + DropDown(1, "A:=Alpha|B:=Beta|") +
                           CheckBox(1, "Agree", "", 40) + CheckBox(2, "Yes", "G", 80) +
                           CheckBox(3, "No", "G", 120) + Grid(1) + RichText(1);
const std::string kPage2 = TextBox(1, "City", "L", 30, 60, 60, 1);

class DocumentTest : public ReaderTest {};

// Fills one control of several kinds, checks the values after a page change, then checks the saved
// file twice: byte by byte against the layout, and by opening it in a second document. The inner
// block ends the first document before its file is read, so everything below it rests on the file
// alone.
TEST_F(DocumentTest, FilledInValuesSurvivePageChangesAndSaveAndReopen) {
    const std::string form = CompileForm({PageText(kPage1), PageText(kPage2)});
    std::string saved;
    std::string guid;
    {
        ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(form));
        EXPECT_EQ(doc.Pages().Count(), 2);
        EXPECT_EQ(doc.WorkflowName, "Intake");
        auto& pc = doc.Page().PageControls();
        QTest::keyClicks(pc.TextBoxes().Item(1)->vbControl->axText(), "Ada");
        auto* combo = pc.DropDownBoxes().Item(1)->vbControl;
        QTest::mousePress(combo->pctButton, Qt::LeftButton);
        ASSERT_TRUE(surface.LstMenu->isVisible());
        // The list text is "A:=Alpha|B:=Beta|", so a count of two shows that the closing bar makes
        // no empty third entry. List rows count from 0, which makes row 1 Beta, while the
        // controls' Item calls count from 1.
        ASSERT_EQ(surface.LstMenu->count(), 2);
        EXPECT_EQ(surface.LstMenu->item(1)->text(), "Beta");
        surface.ChooseFromList(1);
        QTest::mouseClick(pc.CheckBoxes().Item(1)->vbControl, Qt::LeftButton);
        QTest::mouseClick(pc.CheckBoxes().Item(3)->vbControl, Qt::LeftButton);
        auto* grid = pc.GridBoxes().Item(1)->vbControl;
        // Cells are numbered from 1 along the rows. In this grid of two columns, cell 1 is Qty of
        // row 1, cell 2 is Item of row 1 and cell 3 is Qty of row 2. Cell 4 stays empty on
        // purpose, as the stored list is checked for that further down.
        TypeInCell(grid, 1, "12");
        TypeInCell(grid, 2, "Pens");
        TypeInCell(grid, 3, "3");
        EXPECT_TRUE(doc.IsDirty());

        // Leaving a page is what writes its controls' values back into the stored text. The
        // controls are fetched anew after each change of page, and pc is not used again.
        doc.GoToPage(2);
        QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(), "Paris");
        doc.GoToPage(1);
        auto& back = doc.Page().PageControls();
        EXPECT_EQ(back.TextBoxes().Item(1)->vbControl->Text(), "Ada");
        EXPECT_EQ(back.DropDownBoxes().Item(1)->vbControl->Text(), "Beta");
        EXPECT_EQ(back.CheckBoxes().Item(1)->vbControl->Value(), -1);

        // The path carries its own closing slash and the name is set without an ending. The file
        // is expected at the two joined together, with .kwf added by SetNameOfDocument.
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Filled");
        guid = doc.DocumentGUID;
        ASSERT_TRUE(doc.DocumentSave(4));
        EXPECT_FALSE(doc.IsDirty());
        saved = folder.str() + "/Filled.kwf";
        EXPECT_EQ(doc.ReturnedSavedTo, saved + "|");
    }

    const std::string file = ReadAll(saved);
    ASSERT_GT(file.size(), 200u);
    EXPECT_EQ(file.substr(0, 4), "\xA7\xA5\xB5\xA3");
    // Writes a word the way the marker does: a chr(1) after each letter and one more after the
    // word. With the two chr(1) in front, the compared stretch is 2 + 7 + 9 + 17 = 35 bytes for
    // words of three, four and eight letters, hence the length given to substr.
    auto spaced = [](const std::string& w) {
        std::string out;
        for (char c : w)
            out += std::string(1, c) + '\x01';
        return out + '\x01';
    };
    EXPECT_EQ(file.substr(4, 35),
              std::string(2, '\x01') + spaced("KWF") + spaced("Dist") + spaced("Tarvelle"));
    EXPECT_EQ(file.find(std::string("V\x01e\x01r\x01", 6)), std::string::npos);
    // The workflow name starts at offset 100 and is ended by a chr(2). As "Intake" has six
    // letters, the chr(2) stands at 106 and the three-digit return number at 107 to 109. A form
    // compiled with a longer name would move both.
    EXPECT_EQ(file.substr(100, 6), "Intake");
    // The literal is in two pieces because a hex escape takes every hex digit that follows it:
    // written as one piece, the zeros would become part of the escape.
    EXPECT_EQ(file.substr(106, 4), "\x02"
                                   "000");
    // These three bytes at 147 to 149 are the last of the 150 that Reseal carries over unchanged
    // as the marker.
    EXPECT_EQ(file.substr(147, 3), "\x07\x07\x07");
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    const std::string body = Body(file);
    ASSERT_FALSE(body.empty());
    const std::string header = common::GetValue("DOCUMENT_HEADER", body);
    EXPECT_EQ(header.substr(0, 12), "\r\n\t\t<AUTHOR>");
    EXPECT_EQ(common::GetValue("NAME", header), "Filled.kwf");
    EXPECT_EQ(common::GetValue("GUID", header), guid);
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(common::GetValue("ID_CODE", header), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(common::GetValue("DESIGNER_VERSION", header), "3.1");
    EXPECT_EQ(common::GetValue("RETURN_NUMBER", header), "0");
    EXPECT_EQ(common::GetValue("IS_LOCKED", header), "False");
    // The closing tag is 15 characters long. Finding it at the very end shows that decryption
    // leaves no padding or trailer behind the body.
    EXPECT_EQ(body.substr(body.size() - 15), "</QRN_DOCUMENT>");

    ActiveDocument again(shell, surface);
    ASSERT_TRUE(again.DocumentSetUp(saved));
    EXPECT_EQ(again.DocumentGUID, guid);
    EXPECT_EQ(again.NameOfDocument(), "Filled.kwf");
    auto& pc = again.Page().PageControls();
    EXPECT_EQ(pc.TextBoxes().Item(1)->vbControl->Text(), "Ada");
    EXPECT_EQ(pc.DropDownBoxes().Item(1)->vbControl->Text(), "Beta");
    EXPECT_EQ(pc.DropDownBoxes().Item(1)->vbControl->SelectValue(), "B:=Beta");
    EXPECT_EQ(pc.CheckBoxes().Item(1)->vbControl->Value(), -1);
    EXPECT_EQ(pc.CheckBoxes().Item(2)->vbControl->Value(), 0);
    EXPECT_EQ(pc.CheckBoxes().Item(3)->vbControl->Value(), -1);
    auto* grid = pc.GridBoxes().Item(1)->vbControl;
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Qty", 1), "12");
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Item", 1), "Pens");
    // The field name is given in lower case with a blank after it, so this also checks that the
    // lookup ignores both.
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("qty ", 2), "3");
    // Each cell's value has a bar in front of it, so the last bar with nothing after it is the
    // empty cell 4. Without it the list would be one cell short for a grid of four.
    EXPECT_NE(StoredText(again, 1).find("<CellValues>|12|Pens|3|</CellValues>"), std::string::npos);
    again.GoToPage(2);
    EXPECT_EQ(again.Page().PageControls().TextBoxes().Item(1)->vbControl->Text(), "Paris");
}

// The designer's stamps and the reader's stand in one history: each save adds one in the same form.
TEST_F(DocumentTest, TheReadersSaveStampHasTheFormOfTheDesignersStamps) {
    struct Case {
        QLocale locale;
        const char* stamp;
    };
    const Case cases[] = {
        {QLocale::c(), R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d (AM|PM))"},
        {QLocale(QLocale::German, QLocale::Germany), R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)"},
    };
    // A default-built QLocale is a copy of the current default, so this keeps the setting to go
    // back to. The default is shared by the whole process and would otherwise leak into later
    // tests.
    const QLocale before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // The form is compiled after the locale is switched, because the loop below holds the
        // compile's stamp to the same pattern as the save's.
        const std::string form = CompileForm({PageText(kPage2)});
        // The outcome is kept in a flag and asserted only after the locale is restored. An ASSERT
        // inside the block would leave the test at once, with the changed locale still in force.
        bool saved = false;
        {
            ActiveDocument doc(shell, surface);
            if (doc.DocumentSetUp(form)) {
                doc.PathOfDocument = folder.str() + "/";
                doc.SetNameOfDocument("Stamped.kwf");
                saved = doc.DocumentSave(4);
            }
        }
        QLocale::setDefault(before);
        ASSERT_TRUE(saved);
        ActiveDocument reopened(shell, surface);
        ASSERT_TRUE(reopened.DocumentSetUp(folder.str() + "/Stamped.kwf"));
        // "|" and the compile's stamp, then "|" and the save's.
        const QStringList stamps = common::FromAnsi(reopened.DateLastModified).split('|');
        // The history starts with a bar, so splitting "|compile|save" gives an empty part and two
        // stamps: three parts for one compile and one save.
        ASSERT_EQ(stamps.size(), 3) << reopened.DateLastModified;
        EXPECT_EQ(stamps[0], "");
        const QRegularExpression pattern(QStringLiteral("^") + c.stamp + "$");
        for (const QString& stamp : stamps.mid(1))
            EXPECT_TRUE(pattern.match(stamp).hasMatch()) << stamp.toStdString();
    }
}

TEST_F(DocumentTest, ZoomedSavesKeepGeometryGridListsAndRichTextAtFullSize) {
    const std::string form = CompileForm({PageText(kPage1)});
    std::string path = form;
    std::string first;
    // Each round opens what the round before it saved, so a rounding error that one save hides
    // would add up. Round 0 is checked value by value and becomes the reference, and rounds 1 and
    // 2 must match its page text exactly.
    for (int round = 0; round < 3; ++round) {
        ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(path));
        doc.ResizeDisplay(150);
        auto& pc = doc.Page().PageControls();
        // At 150 % the left of 40 pixels is shown at 60, and the second cell's left of 1500 at
        // 2250. These two checks make sure the zoom really is in force when the save is made.
        EXPECT_EQ(pc.TextBoxes().Item(1)->vbControl->x(), 60);
        EXPECT_EQ(pc.GridBoxes().Item(1)->vbControl->Cell(2).Left, 2250);
        // Zooming does not count as an edit, so the page is marked changed by hand. This way the
        // save deals with a changed page while its controls stand at 150 %.
        doc.Page().SetIsDirty(true);
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Zoomed");
        ASSERT_TRUE(doc.DocumentSave(4));
        path = folder.str() + "/Zoomed.kwf";
        ActiveDocument check(shell, surface);
        ASSERT_TRUE(check.DocumentSetUp(path));
        const std::string text = StoredText(check, 1);
        if (round == 0) {
            first = text;
            const std::string grid = common::GetValue("GridBox_1", text);
            EXPECT_EQ(common::GetValue("Left", grid), "40");
            EXPECT_EQ(common::GetValue("Width", grid), "200");
            // Two columns of 1500 make 3000 fifteenths of a pixel, which is the 200 pixels stored
            // as Width. The cell lists and the outer size use different units but have to agree at
            // 100 %.
            EXPECT_EQ(common::GetValue("CellWidths", grid), "|1500|1500|1500|1500");
            EXPECT_EQ(common::GetValue("CellLefts", grid), "|0|1500|0|1500");
            EXPECT_EQ(common::GetValue("CellTops", grid), "|0|0|300|300");
            EXPECT_EQ(common::GetValue("GridFontSizes", grid), "|8|8|8|8");
            // The 21 is the telling value: at 150 % it is 31.5, which is shown as 32, yet 21 has
            // to be stored. A size that shrinks or grows by one here would drift further with each
            // save.
            EXPECT_EQ(common::GetValue("TextRTF", common::GetValue("RichTextBox_1", text)),
                      "{\\rtf1\\ansi{\\fs24 Terms}{\\fs21 apply}}");
            EXPECT_EQ(common::GetValue("Left", common::GetValue("TextBox_1", text)), "40");
            EXPECT_EQ(common::GetValue("FontSize", common::GetValue("TextBox_1", text)), "10");
        } else {
            EXPECT_EQ(text, first) << "round " << round;
        }
    }
}

// The rich text box shows the stored formatting at the zoom; an edit made at 150 % marks the page
// changed, survives a zoom change and a page change, and is stored with its sizes at 100 %.
TEST_F(DocumentTest, RichTextShowsItsFormattingAndKeepsEditsAtFullSize) {
    const std::string form = CompileForm({PageText(kPage1), PageText(kPage2)});
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(form));
    doc.ResizeDisplay(150);
    // The control is looked up on every call because the checks run on both sides of zoom and page
    // changes. A cursor reports the format of the character before it, so position 2 lies in
    // "Terms" (characters 0 to 4) and position 8 in "apply" (5 to 9).
    auto sizeAt = [&](int position) {
        QTextCursor cursor(doc.Page().PageControls().RichTextBoxes().Item(1)->vbControl->document());
        cursor.setPosition(position);
        return cursor.charFormat().fontPointSize();
    };
    // The two words run together because the blank after \fs24 or \fs21 only ends the control word
    // and is not part of the text.
    EXPECT_EQ(doc.Page().PageControls().RichTextBoxes().Item(1)->vbControl->PlainText(), "Termsapply");
    EXPECT_DOUBLE_EQ(sizeAt(2), 18.0); // 24 half-points at 150 %
    EXPECT_DOUBLE_EQ(sizeAt(8), 16.0); // 21 at 150 % is 31.5, even 32
    EXPECT_FALSE(doc.Page().IsDirty());

    reader::RichTextControl* box = doc.Page().PageControls().RichTextBoxes().Item(1)->vbControl;
    // The edit goes through a cursor on the document instead of key presses, so the page has to
    // notice a change of the text itself, whichever way it came about.
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(" now");
    EXPECT_TRUE(doc.Page().IsDirty());
    doc.ResizeDisplay(100);
    doc.ResizeDisplay(150);
    EXPECT_EQ(doc.Page().PageControls().RichTextBoxes().Item(1)->vbControl->PlainText(), "Termsapply now");

    // Going to page 2 writes the rich text back into page 1's stored text, which is read just
    // below. A \fs36 there would be the 24 half-points stored at their zoomed size.
    doc.GoToPage(2);
    doc.GoToPage(1);
    const std::string rtf =
        common::GetValue("TextRTF", common::GetValue("RichTextBox_1", StoredText(doc, 1)));
    EXPECT_NE(rtf.find("apply now"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\fs24"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\fs36"), std::string::npos) << rtf;
    EXPECT_EQ(doc.Page().PageControls().RichTextBoxes().Item(1)->vbControl->PlainText(), "Termsapply now");
    EXPECT_DOUBLE_EQ(sizeAt(2), 18.0);
}

struct DamagedCase {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
};

// Changes the header inside a properly encrypted file: the body is opened, its header replaced,
// and the whole sealed again under the same key behind the old 150-byte marker. The file still
// decrypts, so a refusal can only come from the edited value. The unedited header is kept because
// it is needed to find the place and the length to replace, and the edit may change the length.
std::string Reseal(const std::string& good, const std::function<void(std::string& header)>& edit) {
    std::string body = Body(good);
    std::string header = common::GetValue("DOCUMENT_HEADER", body);
    std::string changed = header;
    edit(changed);
    body.replace(body.find(header), header.size(), changed);
    return common::JoinContainer(good.substr(0, 150), common::EncryptString(body, "Tp6@wQ2!mZ8&cN5^yL7*eR"));
}

TEST_F(DocumentTest, DamagedDocumentsAreRefusedAsNoForm) {
    const std::string good = ReadAll(CompileForm({PageText(kPage1), PageText(kPage2)}));
    const std::vector<DamagedCase> cases = {
        {"shorter than marker and trailer", [](const std::string& g) { return g.substr(0, 180); }},
        {"no chr(2) in the marker",
         [](const std::string& g) {
             // Only the chr(2) bytes between offsets 99 and 149 are changed, so the file keeps its
             // length and its encrypted body. What is lost is the mark that ends the workflow
             // name.
             std::string d = g;
             for (std::size_t i = 99; i < 150; ++i)
                 if (d[i] == '\x02')
                     d[i] = '\x01';
             return d;
         }},
        {"page-size list shorter than the pages",
         [](const std::string& g) {
             // The form has two pages but the list now gives a size for one, so page 2 has no size
             // to be unpacked with.
             return Reseal(g, [](std::string& h) {
                 common::SetValue(h, "PAGE_KEY", common::EncryptString("|100", "Qm4&Zr2#Lw7$Kp9!xd"));
             });
         }},
        {"page larger than its data can hold",
         [](const std::string& g) {
             return Reseal(g, [](std::string& h) {
                 common::SetValue(h, "PAGE_KEY",
                                  common::EncryptString("|2000000000|100", "Qm4&Zr2#Lw7$Kp9!xd"));
             });
         }},
        {"page size that is no number",
         [](const std::string& g) {
             return Reseal(g, [](std::string& h) {
                 common::SetValue(h, "PAGE_KEY", common::EncryptString("|-5|x", "Qm4&Zr2#Lw7$Kp9!xd"));
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.str() + "/damaged.kwf";
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = c.damage(good);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // The file is closed before the document opens it, since bytes still in QFile's buffer
        // would be missing and every case would look like a cut file.
        f.close();
        common::DialogScript script;
        // One answer is scripted and exactly one question is expected, so a second message about
        // the same file would fail the test.
        script.answer(common::MsgAnswer::OK);
        ActiveDocument doc(shell, surface);
        EXPECT_FALSE(doc.DocumentSetUp(path));
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Document cannot be displayed.");
        EXPECT_EQ(script.asked()[0].text, "This is not a Velmora Form.");
        EXPECT_EQ(doc.Pages().Count(), 0);
    }
}

TEST_F(DocumentTest, BackupHoldsTheShownPagesEditsAndLeavesItChanged) {
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1)})));
    QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(), "Unsaved");
    // Mode 1 writes Backup.kwf with the shown page's edit in it, but leaves the document as it
    // was: still changed, no saved path reported, and the stored page text without the edit. Mode
    // 4, used by the other tests, writes under the document's own name and clears the changed
    // state.
    ASSERT_TRUE(doc.DocumentSave(1));
    EXPECT_TRUE(doc.Page().IsDirty());
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_TRUE(doc.ReturnedSavedTo.empty());
    EXPECT_EQ(StoredText(doc, 1).find("Unsaved"), std::string::npos);

    // The backup gets a surface of its own because the first document is still open on the shared
    // one.
    reader::frmDesign other;
    ActiveDocument backup(shell, other);
    ASSERT_TRUE(backup.DocumentSetUp(folder.str() + "/Backup.kwf"));
    EXPECT_EQ(backup.Page().PageControls().TextBoxes().Item(1)->vbControl->Text(), "Unsaved");
}

TEST_F(DocumentTest, TheIdentifierAndTheFooterStayTheSameAcrossSaves) {
    std::string path = CompileForm({PageText(kPage1)});
    std::string guid, footer;
    for (int round = 0; round < 3; ++round) {
        ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(path));
        // Round 0 takes both values from the freshly compiled form. Rounds 1 and 2 compare them
        // with what the earlier saves wrote.
        if (round == 0) {
            guid = doc.DocumentGUID;
            footer = doc.DocumentFooter;
        }
        EXPECT_EQ(doc.DocumentGUID, guid);
        EXPECT_EQ(doc.DocumentFooter, footer);
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Again");
        ASSERT_TRUE(doc.DocumentSave(4));
        path = folder.str() + "/Again.kwf";
    }
}

TEST_F(DocumentTest, ASaveRemovesWhatASaveKilledMidwayLeftInItsFolder) {
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1)})));
    doc.PathOfDocument = folder.str() + "/";
    doc.SetNameOfDocument("Again");
    ASSERT_TRUE(doc.DocumentSave(4));
    // Two saves killed in this folder: one of this document, one of another.
    const std::string other = folder.str() + "/Other.kwf";
    QFile::copy(QString::fromStdString(folder.str() + "/Again.kwf"), QString::fromStdString(other));
    std::vector<std::string> left = testsupport::LeaveKilledWrite(folder.str() + "/Again.kwf");
    for (const std::string& name : testsupport::LeaveKilledWrite(other))
        left.push_back(name);
    // Makes sure that each killed write really left two files behind. Without this the loop below
    // could pass with nothing to look for.
    ASSERT_EQ(left.size(), 4u);
    ASSERT_TRUE(doc.DocumentSave(4));
    for (const std::string& name : left)
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.str() + "/" + name))) << name;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(other)));
}

TEST_F(DocumentTest, AFailedWriteIsReportedAndKeepsTheDocumentChanged) {
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1)})));
    QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(), "x");
    doc.PathOfDocument = folder.str() + "/missing/folder/";
    doc.SetNameOfDocument("Lost");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(doc.DocumentSave(4));
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in DocumentSave");
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_TRUE(doc.ReturnedSavedTo.empty());
}

// A save whose bytes are read while it is sealed: what a reader takes in small steps is the file that
// lands on the disk, and that file holds what a plain save writes, under either kind of key.
TEST_F(DocumentTest, ASaveReadWhileItIsSealedIsTheFileItWrites) {
    // The steps vary how the reader falls behind or runs ahead of the sealing: 300'000 can ask for
    // more than is left, which must give the rest of the file. Level 3 has the body sealed under
    // the typed password instead of the suite key.
    struct Case {
        const char* name;
        int level;
        const char* password;
        std::size_t step;
    } cases[] = {{"suite key, odd steps", 0, "", 1001}, {"suite key, large steps", 0, "", 300'000},
                 {"password", 3, "s3cret", 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::DialogScript script;
        if (c.level == 3)
            script.answer(std::optional<QString>(QString(c.password)));
        ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1), PageText(kPage2)}, "Intake", c.level,
                                                  c.password)));
        QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(), "Ann");
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Streamed");
        auto save = doc.BeginSave();
        ASSERT_TRUE(save);
        std::string taken;
        while (taken.size() < save->Size()) {
            // The argument is a total counted from the start of the file, and so is the result.
            // With a step of 1001 and 1001 bytes taken, it asks for 2002; if 5000 are ready, only
            // min(5000, 2002) - 1001 = 1001 are appended. A failed save returns 0, which the next
            // check turns into a test failure instead of an endless loop.
            const std::size_t ready = save->WaitForBytes(taken.size() + c.step);
            ASSERT_GT(ready, taken.size());
            ASSERT_TRUE(ready >= std::min(taken.size() + c.step, save->Size()));
            taken.append(save->Data() + taken.size(), std::min(ready, taken.size() + c.step) - taken.size());
        }
        ASSERT_TRUE(save->Finish());
        EXPECT_FALSE(doc.IsDirty());
        const std::string written = ReadAll(folder.str() + "/Streamed.kwf");
        EXPECT_EQ(taken, written);
        EXPECT_EQ(std::string(save->Bytes()), written);
        save.reset();
        // The file that was replaced is let go once the save is done: no second name of it stays behind.
        EXPECT_FALSE(QFileInfo::exists(folder.path() + "/.Streamed.kwf.replaced"));

        const std::string key = c.level == 3 ? c.password : "Tp6@wQ2!mZ8&cN5^yL7*eR";
        std::string streamed = Body(written, key);
        ASSERT_TRUE(common::HasRootTag(streamed));
        ASSERT_TRUE(doc.DocumentSave(4));
        const std::string plain = ReadAll(folder.str() + "/Streamed.kwf");
        EXPECT_EQ(written.substr(0, common::kMarkerLength), plain.substr(0, common::kMarkerLength));
        std::string saved = Body(plain, key);
        // Only the save's time stamp and the freshly salted page-size list may differ between the two.
        for (const char* tag : {"DATE_LAST_MODIFIED", "PAGE_KEY"}) {
            common::SetValue(streamed, tag, "");
            common::SetValue(saved, tag, "");
        }
        EXPECT_EQ(streamed, saved);
    }
}

TEST_F(DocumentTest, ASaveBegunWhereNoFileCanBeMadeIsReportedAtOnce) {
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1)})));
    // Nothing was typed, so the changed state is set by hand. Otherwise the last check could not
    // show that a failed start leaves it alone.
    doc.SetIsDirty(true);
    doc.PathOfDocument = folder.str() + "/missing/folder/";
    doc.SetNameOfDocument("Lost");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(doc.BeginSave());
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in DocumentSave");
    EXPECT_TRUE(doc.IsDirty());
}

// The disk gives up part way (the file system refuses the file past its first bytes, as a full disk
// does): whoever follows the bytes learns at once that they are no file, the person is told, and the
// file that was there stays whole with nothing left beside it.
TEST_F(DocumentTest, ASaveWhoseDiskGivesUpStopsItsReadersAndKeepsTheOldFile) {
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1), PageText(kPage2)})));
    // The saves get a folder of their own because the last check lists everything in it, and the
    // fixture's folder also receives files such as the session log.
    const QString saves = folder.path() + "/saves";
    ASSERT_TRUE(QDir().mkpath(saves));
    doc.PathOfDocument = saves.toStdString() + "/";
    doc.SetNameOfDocument("Kept");
    ASSERT_TRUE(doc.DocumentSave(4));
    const std::string before = ReadAll(doc.PathOfDocument + "Kept.kwf");
    QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(), "Ann");

    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error, as it does on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &usual), 0);
    rlimit small = usual;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto save = doc.BeginSave();
    // The result is kept and checked only after the limit is back. An ASSERT while the limit is in
    // force would leave the test early, and every later file write of the process would stop at
    // 512 bytes.
    const bool saved = save && save->Finish();
    ::setrlimit(RLIMIT_FSIZE, &usual);

    ASSERT_TRUE(save);
    EXPECT_FALSE(saved);
    EXPECT_EQ(save->WaitForBytes(save->Size()), 0u);
    EXPECT_TRUE(save->Bytes().empty());
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in DocumentSave");
    EXPECT_TRUE(script.asked()[0].text.contains("could not be written")) << script.asked()[0].text.toStdString();
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_EQ(ReadAll(doc.PathOfDocument + "Kept.kwf"), before);
    save.reset(); // its threads are done
    // Hidden entries are listed too, because files left by a save can have names that start with a
    // dot, like the .replaced one looked for in the streamed save.
    EXPECT_EQ(QDir(saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Kept.kwf"});
}

TEST_F(DocumentTest, AReturnNumberOverThreeDigitsIsRefusedNotCut) {
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({PageText(kPage1)})));
    // The marker has room for three digits, so 1234 cannot be stored in full. The save has to fail
    // and leave no file, while 7 is filled up to 007 and saved by the same document.
    doc.ReturnNumber = 1234;
    doc.PathOfDocument = folder.str() + "/";
    doc.SetNameOfDocument("Numbered");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(doc.DocumentSave(4));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.str() + "/Numbered.kwf")));
    doc.ReturnNumber = 7;
    ASSERT_TRUE(doc.DocumentSave(4));
    EXPECT_EQ(ReadAll(folder.str() + "/Numbered.kwf").substr(106, 4), "\x02"
                                                                      "007");
}

TEST_F(DocumentTest, PasswordLevelsAskAndCheck) {
    // Level 3: the body is encrypted with the password as typed.
    const std::string form = CompileForm({PageText(kPage1)}, "Intake", 3, "s3cret");
    {
        // Answers are used in the order they are asked for: a wrong password, OK to the message
        // about it, then the right one. Three questions in all show that level 3 asks again after
        // a wrong password.
        common::DialogScript script;
        script.answer(std::optional<QString>("wrong"))
            .answer(common::MsgAnswer::OK)
            .answer(std::optional<QString>("s3cret"));
        ActiveDocument doc(shell, surface);
        EXPECT_TRUE(doc.DocumentSetUp(form));
        ASSERT_EQ(script.asked().size(), 3u);
        EXPECT_EQ(script.asked()[1].title, "PASSWORD INCORRECT");
        // Saved again, the body stays under the typed password, never under the header's hash.
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Protected");
        ASSERT_TRUE(doc.DocumentSave(4));
        const std::string saved = ReadAll(folder.str() + "/Protected.kwf");
        EXPECT_TRUE(common::HasRootTag(Body(saved, "s3cret")));
        EXPECT_FALSE(common::HasRootTag(Body(saved, doc.Password)));
    }
    // Level 2: the typed password is checked against the stored hash; blanks around it do not count.
    const std::string level2 = CompileForm({PageText(kPage1)}, "Intake", 2, "open up");
    for (const auto& [typed, opens] :
         std::vector<std::pair<QString, bool>>{{"  open up ", true}, {"Open up", false}}) {
        common::DialogScript script;
        script.answer(std::optional<QString>(typed));
        // Only the refused password leads to a message, so only that case gets an OK to answer it
        // with. Two questions there show that level 2 does not ask a second time, and "Open up"
        // being refused shows that case counts.
        if (!opens)
            script.answer(common::MsgAnswer::OK);
        ActiveDocument doc(shell, surface);
        EXPECT_EQ(doc.DocumentSetUp(level2), opens) << typed.toStdString();
        EXPECT_EQ(script.asked()[0].title, "PASSWORD NEEDED");
        // A wrong password is told, not met with an empty window.
        if (!opens) {
            ASSERT_EQ(script.asked().size(), 2u);
            EXPECT_EQ(script.asked()[1].text, "The password does not open this form.");
        }
    }
}

// A shell whose session log setting can be switched, counting how often it is asked.
class SwitchedLogShell : public RecordingShell {
public:
    bool on = true;
    int asked = 0;
    bool sessionLogOn() override {
        ++asked;
        return on;
    }
};

// An open reads the session log setting once for all its lines; once it is done, every line follows the
// setting as it stands again.
TEST_F(DocumentTest, AnOpenReadsTheLogSettingOnceAndLaterLinesFollowItAgain) {
    const std::string form = CompileForm({PageText(kPage1), PageText(kPage2)});
    const std::string log = folder.str() + "/SysLog.log";
    SwitchedLogShell logShell;
    ActiveDocument doc(logShell, surface);
    // The count starts again here so that anything asked while the document was being built is not
    // charged to the open.
    logShell.asked = 0;
    ASSERT_TRUE(doc.DocumentSetUp(form));
    EXPECT_EQ(logShell.asked, 1);
    const std::string opened = ReadAll(log);
    EXPECT_NE(opened.find("DocumentSetUp ends"), std::string::npos);

    logShell.on = false;
    doc.GoToPage(2);
    // With the setting off, the log must be byte for byte what it was after the open, so the page
    // change added no line at all.
    EXPECT_EQ(ReadAll(log), opened);
    logShell.on = true;
    doc.GoToPage(1);
    EXPECT_NE(ReadAll(log).find("Page Navigate to: 1"), std::string::npos);
}

// The name is what follows the last slash or backslash, without leading dots, cut at the first dot
// left, with .kwf added. So "a.b.c" becomes a.kwf, "..evil.kwf" becomes evil.kwf, and
// "../../etc/passwd" becomes passwd.kwf, which keeps a name from leading out of the document's
// folder.
TEST(DocumentName, BecomesABaseNameEndingInKwf) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Form1", "Form1.kwf"},          {"Form1.xyz", "Form1.kwf"}, {"a.b.c", "a.kwf"},
        {"Done.kwf", "Done.kwf"},        {"Up.KWF", "Up.kwf"},       {"../../etc/passwd", "passwd.kwf"},
        {"..\\..\\win\\x.kwf", "x.kwf"}, {"..evil.kwf", "evil.kwf"},
    };
    reader::frmDesign surface;
    RecordingShell shell;
    for (const auto& [in, out] : cases) {
        ActiveDocument doc(shell, surface);
        doc.SetNameOfDocument(in);
        EXPECT_EQ(doc.NameOfDocument(), out) << in;
    }
}

} // namespace
