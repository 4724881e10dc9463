// The Properties window's two pickers: standard field names and read-aloud reference lists.
#include "tests/designer/properties/DialogFixture.h"

#include "common/text/ValueRules.h"
#include "designer/elements/ActivePage.h"
#include "designer/properties/frmFieldList.h"
#include "designer/properties/frmSec508Refs.h"

#include <QElapsedTimer>
#include <QTest>

using designer::frmFieldList;
using designer::frmSec508Refs;

namespace {

// Drives two modal pickers from the inside and checks the string each hands back. WhenShown
// registers a function first; the Pick call then opens the dialog, the function acts on its
// widgets while it is open, and the result is compared once the call returns. An empty string
// stands for leaving without a choice. One fixture feeds the field list from a Commands.xml in the
// working folder, the other fills a page with labels and a bitmap for the reference list. Where
// message boxes are expected, their answers are queued before the dialog opens.
class FieldList : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The names sit in one element, divided by '|'. The doubled bar between FIRSTNAME and CITY
        // makes an empty entry at row 2, which later tests rely on by number.
        WriteWorkingFile("Commands.xml", "<ROOT>\r\n<PropertyFieldList>LASTNAME|FIRSTNAME||CITY</PropertyFieldList>\r\n</ROOT>\r\n");
    }
    static QStringList Items(const frmFieldList& w) {
        QStringList items;
        for (int i = 0; i < w.LstFields->count(); ++i)
            items << w.LstFields->item(i)->text();
        return items;
    }
    static void DoubleClick(frmFieldList& w, int row) {
        QWidget* viewport = w.LstFields->viewport();
        // A negative row asks for a click on no item: the point lies 3 pixels above the viewport's
        // bottom edge. That misses the items only while the list is short enough to leave empty
        // space below them, as four entries do here.
        const QPoint at = row >= 0 ? w.LstFields->visualItemRect(w.LstFields->item(row)).center()
                                   : QPoint(5, viewport->height() - 3);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
};

TEST_F(FieldList, ADoubleClickHandsBackTheNameAboutAFifthOfASecondLater) {
    QWidget owner;
    owner.setObjectName("frmCtlProps");
    QElapsedTimer clock;
    bool stillOpenAfterClick = false;
    // The function must be registered before PickFieldName is called, because that call does not
    // return until the dialog is gone. The clock and the flag live outside the function so that
    // they can be checked afterwards.
    WhenShown<frmFieldList>([&](frmFieldList& w) {
        EXPECT_EQ(w.windowTitle(), "Field List");
        EXPECT_EQ(w.Label1->text(), "Double-click on any item below in order to select it.");
        EXPECT_EQ(Items(w), (QStringList{"LASTNAME", "FIRSTNAME", "", "CITY"})); // file order, the empty one kept
        DoubleClick(w, 3);
        clock.start();
        // Read straight after the click, before control goes back to the event loop, so a true
        // value shows that the close is deferred and not done inside the double-click.
        stillOpenAfterClick = w.isVisible();
    });
    EXPECT_EQ(designer::PickFieldName(&owner), "CITY");
    EXPECT_TRUE(stillOpenAfterClick);
    // A timer never comes early; how late it comes is up to the machine, so the upper bound only catches
    // a wait in the wrong unit.
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_LT(clock.elapsed(), 30000);
}

// Each case first makes a successful pick and then opens a second picker and leaves it in its own
// way. The empty string from the second shows both that the way of leaving gives no name and that
// nothing is carried over.
TEST_F(FieldList, WaysOfLeavingWithoutAName) {
    struct Case {
        const char* what;
        std::function<void(frmFieldList&)> act;
    };
    const Case cases[] = {
        {"close box", [](frmFieldList& w) { w.close(); }},
        {"double-click on the empty entry", [](frmFieldList& w) { DoubleClick(w, 2); }},
        {"double-click below the items, none selected", [](frmFieldList& w) { DoubleClick(w, -1); }},
        {"Select with nothing selected stays open, then the close box",
         [](frmFieldList& w) {
             w.cmdSelect->click();
             // 300 ms is longer than the fifth of a second a pick takes to close the window, so a
             // close wrongly started by Select would have happened by the time visibility is
             // checked.
             QTest::qWait(300);
             EXPECT_TRUE(w.isVisible());
             w.close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier pick must not leak into a picker closed without one.
        WhenShown<frmFieldList>([](frmFieldList& w) {
            w.LstFields->setCurrentRow(0);
            w.cmdSelect->click();
        });
        // Fatal on purpose: if the first pick did not yield LASTNAME, an empty result from the
        // second would prove nothing about a leftover value.
        ASSERT_EQ(designer::PickFieldName(nullptr), "LASTNAME");
        WhenShown<frmFieldList>(c.act);
        EXPECT_EQ(designer::PickFieldName(nullptr), "");
    }
}

TEST_F(FieldList, NoCommandsFileGivesAnEmptyList) {
    // SetUp has already written the file, so it has to be removed again before the picker opens
    // and reads its names.
    QFile::remove(folder.file("Commands.xml"));
    WhenShown<frmFieldList>([](frmFieldList& w) {
        EXPECT_EQ(w.LstFields->count(), 0);
        w.close();
    });
    EXPECT_EQ(designer::PickFieldName(nullptr), "");
}

class References : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The three labels share one position, since the picker lists them by number and caption.
        // The order of adding gives the numbers: "Age" becomes LabelBox (3), which the expected
        // values below depend on.
        for (const char* caption : {"First name", "Last name", "Age"})
            pc().LabelBoxes().Add(0, {.Left = 5, .Top = 20, .Width = 80, .Height = 18, .Text = caption});
        pc().Bitmaps().Add(0, {.Width = 4, .Height = 3, .Caption = "Logo", .Data = pagetest::PictureBytes(Qt::red)});
    }
    static QStringList Rows(const frmSec508Refs& w) {
        QStringList rows;
        // A table cell may have no item at all, and calling text() on a null item would crash.
        // Such a cell counts as an empty string, so an untouched row and an emptied row compare
        // alike.
        for (int r = 0; r < w.lstLabels->rowCount(); ++r)
            rows << (w.lstLabels->item(r, 0) ? w.lstLabels->item(r, 0)->text() : QString());
        return rows;
    }
    static void Add(frmSec508Refs& w, const QString& text) {
        // Sets the editable text and not the index, so the entry need not be among the listed
        // choices. This is the way free text gets into the list.
        w.cboLabels->setEditText(text);
        w.cmdAdd->click();
    }
};

// Follows a value from the choices through the rows to the stored property. The third choice shows
// as "LabelBox (3) -- Age" but is handed back as "LBL^LabelBox (3)": a kind code, a caret, and the
// text up to the closing bracket. Typed text goes whole behind OTH^, and '|' joins the entries in
// row order.
TEST_F(References, ThreeEntriesAreHandedBackAndReachThePageText) {
    WhenShown<frmSec508Refs>([](frmSec508Refs& w) {
        EXPECT_EQ(w.windowTitle(),
                  "Please select the label(s) that you want to be read whenever this field is selected.");
        QStringList choices;
        for (int i = 0; i < w.cboLabels->count(); ++i)
            choices << w.cboLabels->itemText(i);
        EXPECT_EQ(choices, (QStringList{"LabelBox (1) -- First name", "LabelBox (2) -- Last name",
                                        "LabelBox (3) -- Age", "Bitmap (1) -- Logo"}));
        EXPECT_EQ(Rows(w), QStringList{""}); // every opening starts empty
        w.cboLabels->setCurrentIndex(2);
        w.cmdAdd->click();
        EXPECT_EQ(Rows(w), QStringList{"LabelBox (3) -- Age"}); // the first ADD fills the empty row
        w.cboLabels->setCurrentIndex(3);
        w.cmdAdd->click();
        Add(w, "Please give your age in years");
        // ADD also clears the edit field, so the next entry starts from nothing and a second click
        // would not add the same text twice.
        EXPECT_EQ(w.cboLabels->currentText(), "");
        w.cmdSave->click();
    });
    const std::string value = designer::PickSec508Refs(nullptr);
    EXPECT_EQ(value, "LBL^LabelBox (3)|BMP^Bitmap (1)|OTH^Please give your age in years");

    designer::TextBox* box = pc().TextBoxes().Add(0, {.Left = 10, .Top = 10, .Width = 100, .Height = 20, .FieldName = "AGE"});
    box->MakePropSetting(box->vbIndex(), "Sec508Refs", value);
    // The value has to appear in the page text exactly as the picker returned it, with its carets
    // and bars unchanged.
    EXPECT_NE(Rewritten().find("<Sec508Refs>" + value + "</Sec508Refs>"), std::string::npos);
}

// BuildValue is called without a window, so rows can be given that the dialog itself would not
// offer. "Bitmap (7) typed" is cut after the bracket to "Bitmap (7)"; a LabelBox text with no
// bracket keeps its kind and leaves nothing after the caret. Rows that are empty or hold just
// blanks are skipped, yet the blanks around real text are kept.
TEST_F(References, EachRowsKindComesFromItsOwnText) {
    struct Case {
        std::vector<std::string> rows;
        std::string value;
    };
    const Case cases[] = {
        {{"LabelBox (1) -- First name", "say this", "Bitmap (1) -- Logo"}, "LBL^LabelBox (1)|OTH^say this|BMP^Bitmap (1)"},
        {{"LabelBox typed without a bracket"}, "LBL^"},
        {{"Bitmap (7) typed"}, "BMP^Bitmap (7)"},
        {{"", "  ", " padded text "}, "OTH^ padded text "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmSec508Refs::BuildValue(c.rows), c.value);
}

TEST_F(References, RefusalsLeaveTheListAsItWas) {
    struct Case {
        const char* typed;
        const char* title;
        std::string text;
    };
    // The bar separates entries in the saved value and '<' opens a tag in the page text, so
    // neither may be part of an entry. Blanks alone count as no entry and get the same message as
    // an empty field.
    const Case cases[] = {
        {"", "Not so fast . . .", "First you must select a command"},
        {"   ", "Not so fast . . .", "First you must select a command"},
        {"Say A|B", "Reserved Character.", common::ReservedCharacterMessage('|')},
        {"read <b>this</b>", "Reserved Character.", common::ReservedCharacterMessage('<')},
        {"a <@#$%G1> marker", "Reserved Character.", common::ReservedCharacterMessage('<')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        common::DialogScript script;
        // One answer for one box: "kept" must go in silently and the second Add must raise the
        // message. The size check after the pick confirms that exactly one box was shown.
        script.answer(common::MsgAnswer::OK);
        WhenShown<frmSec508Refs>([&](frmSec508Refs& w) {
            Add(w, "kept");
            Add(w, c.typed);
            EXPECT_EQ(Rows(w), QStringList{"kept"});
            w.cmdCancel->click();
        });
        EXPECT_EQ(designer::PickSec508Refs(nullptr), "");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, c.title);
        EXPECT_EQ(script.asked()[0].text, common::FromAnsi(c.text));
    }
}

// Save with nothing listed is refused and leaves the window open, so the same window can go on to
// test Delete. The two messages differ slightly in wording, and they are checked in the order of
// the clicks.
TEST_F(References, SaveAndDeleteOnAnEmptyListSayWhatIsMissing) {
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    WhenShown<frmSec508Refs>([](frmSec508Refs& w) {
        w.cmdSave->click();
        w.cmdDelete->click();
        EXPECT_TRUE(w.isVisible());
        Add(w, "one");
        w.cmdDelete->click(); // a single row with text is emptied, not removed
        EXPECT_EQ(Rows(w), QStringList{""});
        w.cmdCancel->click();
    });
    EXPECT_EQ(designer::PickSec508Refs(nullptr), "");
    // Still two after the later Add and Delete, which shows that emptying a row with text raises
    // no box.
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].text, "First you must have selected a command");
    EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Critical);
    EXPECT_EQ(script.asked()[1].text, "First you must select a command");
}

// The steps build on each other: a b c becomes b a c, then b c a, and deleting row 0 leaves c a.
// Moves past either end change nothing and raise no error.
TEST_F(References, MovingAndDeletingRows) {
    WhenShown<frmSec508Refs>([](frmSec508Refs& w) {
        for (const char* t : {"a", "b", "c"})
            Add(w, t);
        w.lstLabels->setCurrentCell(0, 0);
        w.cmdMoveUp->click(); // already first
        EXPECT_EQ(Rows(w), (QStringList{"a", "b", "c"}));
        w.cmdMoveDown->click();
        EXPECT_EQ(Rows(w), (QStringList{"b", "a", "c"}));
        EXPECT_EQ(w.lstLabels->currentRow(), 1); // the moved entry stays current
        w.lstLabels->setCurrentCell(2, 0);
        w.cmdMoveDown->click(); // already last
        w.cmdMoveUp->click();
        EXPECT_EQ(Rows(w), (QStringList{"b", "c", "a"}));
        w.lstLabels->setCurrentCell(0, 0);
        w.cmdDelete->click();
        EXPECT_EQ(Rows(w), (QStringList{"c", "a"}));
        // The current row is set to the last one just before saving, yet both rows are handed
        // back: Save takes the whole list and not the current entry.
        w.lstLabels->setCurrentCell(1, 0);
        w.cmdSave->click();
    });
    EXPECT_EQ(designer::PickSec508Refs(nullptr), "OTH^c|OTH^a");
}

} // namespace
