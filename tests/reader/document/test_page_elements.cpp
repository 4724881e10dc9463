// Push buttons, voice-signature fields, pictures and option groups as a compiled form shows them when
// the reader's document model opens it.
#include "FormFixture.h"

#include "common/text/TagText.h"
#include "common/page/Engine.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace fixture;
using reader::ActiveDocument;

namespace {

// The two flags go into the block as raw text, so a test can try any spelling of them. Left grows
// by 90 for a width of 80: button 1 starts at 110 and button 2 at 200, which leaves a gap of 10
// and no overlap.
std::string Button(int n, const std::string& shouldHide, const std::string& visible) {
    return ElementBlock("PushButton_" + std::to_string(n), Join({{"Name", "cmd"},
                                                                 {"Height", "25"},
                                                                 {"Width", "80"},
                                                                 {"Left", std::to_string(20 + 90 * n)},
                                                                 {"Top", "300"},
                                                                 {"TabIndex", std::to_string(n)},
                                                                 {"BackColor", "12632256"},
                                                                 {"Appearance", "1"},
                                                                 {"Text", "Go"},
                                                                 {"FixedPosition", "0"},
                                                                 {"Purpose", ""},
                                                                 {"Formula", ""},
                                                                 {"ShouldHide", shouldHide},
                                                                 {"IsVisible", visible}},
                                                                FontTags()));
}

// Compiles a one-page form from the given control blocks and opens it in a document that lives as
// long as the test.
class PageElementsTest : public ReaderTest {
protected:
    // Closes the document before setting it up again, so a test may call this repeatedly, as the
    // signature table does. The check is an EXPECT because an ASSERT can't be used in a function
    // that returns a value; a failed opening is reported and the test runs on.
    ActiveDocument& Open(const std::string& controls) {
        const std::string form = CompileForm({PageText(controls)});
        doc.CloseDocument();
        EXPECT_TRUE(doc.DocumentSetUp(form));
        return doc;
    }
    // Built after the ReaderTest part and destroyed before it, so what the base class holds is
    // there for the document's whole life.
    ActiveDocument doc{shell, surface};
};

// A button shows only if IsVisible is True and ShouldHide is 0 or 2. Both -1 and 1 hide it, and
// with IsVisible False no listed ShouldHide value brings it back.
TEST_F(PageElementsTest, PushButtonsAreShownOnlyWhenVisibleAndNotHidden) {
    struct Case {
        const char* shouldHide;
        const char* visible;
        bool shown;
    } cases[] = {
        {"-1", "True", false}, {"2", "True", true},  {"0", "True", true},  {"1", "True", false},
        {"-1", "False", false}, {"2", "False", false}, {"0", "False", false},
    };
    std::string controls;
    int n = 0;
    // Buttons are numbered from 1 in table order, which is why the check below matches button i
    // with cases[i - 1].
    for (const Case& c : cases)
        controls += Button(++n, c.shouldHide, c.visible);
    Open(controls);
    // An ASSERT in here leaves only the lambda, not the test, so the save and reopening still run
    // after a wrong count.
    auto check = [&](const char* when) {
        auto& buttons = doc.Page().PageControls().PushButtons();
        ASSERT_EQ(buttons.Count(), n) << when;
        for (int i = 1; i <= n; ++i) {
            const Case& c = cases[i - 1];
            // isHidden tells the control's own state; isVisible would also be false just because a
            // parent window isn't on screen.
            EXPECT_EQ(!buttons.Item(i)->vbControl->isHidden(), c.shown)
                << when << ": ShouldHide " << c.shouldHide << ", IsVisible " << c.visible;
        }
    };
    check("opened");
    // A hidden button stays hidden through a save and a reopening.
    doc.Page().SetIsDirty(true);
    // The folder ends in a slash and the name has no extension; the saved file is then opened as
    // Buttons.kwf in that folder.
    doc.PathOfDocument = folder.str() + "/";
    doc.SetNameOfDocument("Buttons");
    ASSERT_TRUE(doc.DocumentSave(4));
    doc.CloseDocument();
    ASSERT_TRUE(doc.DocumentSetUp(folder.str() + "/Buttons.kwf"));
    check("reopened");
}

// The second argument of Signature is the return from which the field shows. Field 1 has 2, so it
// is hidden at returns 0 and 1 and shown at 2 and 3; field 2 has 0 and shows at each of them.
TEST_F(PageElementsTest, SignatureFieldsAreShownFromTheirReturnOn) {
    Open(Signature(1, "2", false, "0") + Signature(2, "0", false, "0"));
    for (int returnNumber : {0, 1, 2, 3}) {
        // The return number is set before going to the page, since the visibility is read from the
        // page as that call leaves it.
        doc.ReturnNumber = returnNumber;
        doc.GoToPage(1);
        auto& fields = doc.Page().PageControls().AudioSignBoxes();
        EXPECT_EQ(!fields.Item(1)->vbControl->isHidden(), returnNumber >= 2) << "return " << returnNumber;
        EXPECT_FALSE(fields.Item(2)->vbControl->isHidden()) << "return " << returnNumber;
    }
}

// A signed field sets the lock from its LockFields: 1 gives -1, while 0, an empty text or a word
// gives 0. With several signed fields the last decides, so 1 followed by 0 ends unlocked. An
// unsigned field leaves the lock as it was.
TEST_F(PageElementsTest, ASignedSignatureLocksOrFreesTheDocument) {
    struct Case {
        const char* what;
        std::string controls;
        int lockedBefore, lockedAfter;
    } cases[] = {
        {"signed, LockFields 1", Signature(1, "0", true, "1"), 0, -1},
        {"signed 1 then signed 0", Signature(1, "0", true, "1") + Signature(2, "0", true, "0"), 0, 0},
        {"signed, LockFields 0 frees", Signature(1, "0", true, "0"), -1, 0},
        {"signed, LockFields not a number", Signature(1, "0", true, "yes"), -1, 0},
        {"signed, LockFields empty", Signature(1, "0", true, ""), -1, 0},
        {"unsigned, LockFields 1", Signature(1, "0", false, "1"), 0, 0},
        {"unsigned, LockFields 0", Signature(1, "0", false, "0"), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.controls);
        // Set after opening, so the starting lock is the table's, whatever the opening did to it,
        // and the change seen afterwards comes from GoToPage.
        doc.SetIsLocked(c.lockedBefore);
        doc.GoToPage(1);
        EXPECT_EQ(doc.IsLocked(), c.lockedAfter);
    }
}

// At 1501 and 3000 the label takes 80% of the width, at 1000 half of it. The button starts 15
// after the label and fills the rest: for 1501 that is 1200.8, then 1215.8, then 1501 - 1215.8 =
// 285.2.
TEST_F(PageElementsTest, TheSignatureFieldHasItsButtonLaidOutByItsWidth) {
    struct Case {
        double width, label, buttonLeft, button;
    } cases[] = {
        {1501, 1200.8, 1215.8, 285.2},
        {1000, 500, 515, 485},
        {3000, 2400, 2415, 585},
    };
    for (const Case& c : cases) {
        const auto l = reader::AudioSignLayout::For(c.width, {});
        EXPECT_NEAR(l.labelWidth, c.label, 1e-9) << c.width;
        EXPECT_NEAR(l.buttonLeft, c.buttonLeft, 1e-9) << c.width;
        EXPECT_NEAR(l.buttonWidth, c.button, 1e-9) << c.width;
    }
    // A width of exactly 1500 keeps the layout passed in: the result is still 500, 515 and 485,
    // neither half of 1500 nor 80% of it.
    const auto before = reader::AudioSignLayout::For(1000, {});
    const auto same = reader::AudioSignLayout::For(1500, before);
    EXPECT_EQ(same.labelWidth, before.labelWidth);
    EXPECT_EQ(same.buttonLeft, before.buttonLeft);
    EXPECT_EQ(same.buttonWidth, before.buttonWidth);

    // 120 pixels are 1800 twips: a label of 1440 (96 px), the button 345 (23 px) at 1455 (97 px).
    Open(Signature(1, "0", false, "0", 120));
    reader::AudioSign* field = doc.Page().PageControls().AudioSignBoxes().Item(1)->vbControl;
    ASSERT_NE(field->cmdGO, nullptr);
    EXPECT_EQ(field->lblMessage->width(), 96);
    EXPECT_EQ(field->cmdGO->geometry().left(), 97);
    EXPECT_EQ(field->cmdGO->width(), 23);
    // The spy must be connected before the click. The click goes to the inner button, and the
    // field has to pass it on as one Click of its own.
    QSignalSpy clicks(field, &reader::AudioSign::Click);
    QTest::mouseClick(field->cmdGO, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

// Picture data of nothing but spaces counts as empty. The picture is logged, yet stays in the
// collection as item 1 with its file name.
TEST_F(PageElementsTest, APictureWithoutDataIsLoggedAndOneWithoutNumberKeepsNoFile) {
    Open(Picture(1, "logo.bmp", "   "));
    const std::string log = common::GetFileData(common::WorkingFolder() + "SysLog.log");
    EXPECT_NE(log.find(" -- Empty Bitmap 1: logo.bmp"), std::string::npos) << log;

    auto& pictures = doc.Page().PageControls().Bitmaps();
    common::page::BitmapValues p;
    p.ImageFile = "pen.bmp";
    // Both calls pass the same values; only the number differs. With 0 the file name is dropped,
    // with 5 it is kept.
    EXPECT_EQ(pictures.Add(0, p)->values.ImageFile, "");
    EXPECT_EQ(pictures.Add(5, p)->values.ImageFile, "pen.bmp");
    EXPECT_EQ(pictures.Item(1)->values.ImageFile, "logo.bmp");
}

// The element keeps the values its page gave it; what a person changes in the control is what the
// saved page holds.
TEST_F(PageElementsTest, AValueChangedInTheControlIsTheOneSaved) {
    using namespace common::page;
    Open("");
    reader::PageControls& pc = doc.Page().PageControls();
    // Each case pairs an edit made through the live control with a check on values read back from
    // page text. The lambdas hold pc by reference, so the page must stay open while the cases run.
    struct Case {
        Kind kind;
        std::function<void()> addAndChange;
        std::function<void(const Values&)> check;
    };
    const Case cases[] = {
        {Kind::TextBox,
         [&] {
             const TextBoxValues v{.Width = 100, .Height = 20, .Text = "before"};
             pc.TextBoxes().Add(0, v)->vbControl->SetText("typed");
         },
         [](const Values& v) { EXPECT_EQ(std::get<TextBoxValues>(v).Text, "typed"); }},
        {Kind::CheckBox,
         [&] {
             const CheckBoxValues v{.Width = 16, .Height = 16, .Value = 0};
             pc.CheckBoxes().Add(0, v)->vbControl->SetValue(-1);
         },
         [](const Values& v) { EXPECT_EQ(std::get<CheckBoxValues>(v).Value, -1); }},
        {Kind::DropDownBox,
         [&] {
             // Entries are parted by a bar, each a code and a label around ":=". Choose counts
             // from 0, so Choose(1) takes the second entry: Text becomes the label Green,
             // SelectValue the whole entry G:=Green.
             const DropDownBoxValues v{.Width = 100, .Height = 20, .Text = "Red", .List = "R:=Red|G:=Green"};
             pc.DropDownBoxes().Add(0, v)->vbControl->Choose(1);
         },
         [](const Values& v) {
             EXPECT_EQ(std::get<DropDownBoxValues>(v).Text, "Green");
             EXPECT_EQ(std::get<DropDownBoxValues>(v).SelectValue, "G:=Green");
         }},
        {Kind::AudioSignBox,
         [&] {
             const AudioSignBoxValues v{.Width = 100, .Height = 30};
             reader::AudioSign& c = *pc.AudioSignBoxes().Add(0, v)->vbControl;
             c.AudioSignature = "RIFF";
             c.IsSigned = true;
         },
         [](const Values& v) {
             EXPECT_EQ(std::get<AudioSignBoxValues>(v).AudioSignature, "RIFF");
             EXPECT_TRUE(std::get<AudioSignBoxValues>(v).IsSigned);
         }},
        {Kind::RichTextBox,
         [&] {
             const RichTextBoxValues v{.Width = 100, .Height = 40, .PlainText = "before"};
             pc.RichTextBoxes().Add(0, v)->vbControl->setPlainText("typed");
         },
         [](const Values& v) { EXPECT_EQ(std::get<RichTextBoxValues>(v).PlainText, "typed"); }},
        {Kind::GridBox,
         [&] {
             // Each list of the grid puts a bar before every value, so one row and one column need
             // exactly one "|value" per list. The edited cell is therefore saved as "|typed".
             GridBoxValues v{.Width = 100, .Height = 20, .NumberOfColumns = 1, .NumberOfRows = 1};
             v.GridFontNames = "|Arial";
             v.GridFontSizes = "|8";
             v.GridFontBolds = v.GridFontItalics = "|False";
             v.GridName = "Items";
             v.CellFieldNames = "|Name";
             v.CellDataType = "|L";
             v.ColCharWidth = "|5";
             v.CellWidths = "|1500";
             v.CellLefts = v.CellTops = "|0";
             v.CellHeights = "|300";
             v.CellValues = "|before";
             v.CellAlignments = v.CellsAreMandatory = v.CellBackColors = v.CellsAreLocked = v.CellsAreExcluded = "|0";
             v.CellTip = "|Name";
             v.CellTag = "|1~1";
             pc.GridBoxes().Add(0, v)->vbControl->SetCellValue("Row1,Col1", "typed");
         },
         [](const Values& v) { EXPECT_EQ(std::get<GridBoxValues>(v).CellValues, "|typed"); }},
    };
    for (const Case& c : cases) {
        // Each kind is added once to the same page, so its block ends in _1 even though Add was
        // handed 0.
        const std::string block = std::string(Facts(c.kind).block) + "_1";
        SCOPED_TRACE(block);
        c.addAndChange();
        // The values are parsed from freshly built page text, not taken from the element, which
        // still holds what it was given.
        const std::string entry = common::GetValue(block, doc.Page().BuildPageText());
        ASSERT_FALSE(entry.empty());
        const ReadOutcome read = ReadEntry(c.kind, entry, Program::Reader);
        ASSERT_FALSE(read.problem) << read.problem->Text();
        c.check(read.values);
    }
}

TEST_F(PageElementsTest, AKeyInUseIsRefusedBeforeAControlIsLoaded) {
    Open("");
    auto& boxes = doc.Page().PageControls().TextBoxes();
    common::page::TextBoxValues p;
    p.Text = "first";
    // The returned element is kept to show later that the key still leads to this same one after
    // the refusal.
    const auto first = boxes.Add(0, p, "Name");
    const int loaded = surface.txt.Count();
    p.Text = "second";
    EXPECT_THROW(boxes.Add(0, p, "Name"), common::KeyTaken);
    EXPECT_EQ(surface.txt.Count(), loaded) << "a refused element leaves no control on the page";
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Item("Name"), first);
    EXPECT_EQ(boxes.Item("Name")->vbControl->Text(), QString("first"));

    // Elements without a key never clash, and a removed element's key is free again.
    boxes.Add(0, p);
    boxes.Add(0, p);
    EXPECT_EQ(boxes.Count(), 3);
    boxes.Remove(1);
    EXPECT_THROW(boxes.Item("Name"), std::out_of_range);
    EXPECT_NO_THROW(boxes.Add(0, p, "Name"));
    // Two boxes are left after the removal, so the new one gets 3, not the 4 that counting every
    // successful Add would give.
    EXPECT_EQ(boxes.Item("Name")->ArrayNum, 3);

    auto& lines = doc.Page().PageControls().FreeLines();
    lines.Add(1, 0, 0, "", 0, "Line");
    EXPECT_THROW(lines.Add(1, 0, 0, "", 0, "Line"), common::KeyTaken);
    EXPECT_EQ(lines.Count(), 1);
}

TEST_F(PageElementsTest, ABoxOfAnOptionGroupClearsTheOthersOfItsGroup) {
    Open(CheckBox(1, "Yes", "G", 40) + CheckBox(2, "No", "G", 80) + CheckBox(3, "Maybe", "g", 120) +
         CheckBox(4, "Other", "", 160));
    auto& boxes = doc.Page().PageControls().CheckBoxes();
    auto value = [&](int i) { return boxes.Item(i)->vbControl->Value(); };
    // Boxes 3 and 4 are ticked first, so that the later clicks on 1 and 2 have something to clear
    // if groups were mixed up. Group "g" is not "G", and an empty group name ties a box to
    // nothing.
    QTest::mouseClick(boxes.Item(3)->vbControl, Qt::LeftButton);
    QTest::mouseClick(boxes.Item(4)->vbControl, Qt::LeftButton);
    QTest::mouseClick(boxes.Item(1)->vbControl, Qt::LeftButton);
    EXPECT_EQ(value(1), -1);
    QTest::mouseClick(boxes.Item(2)->vbControl, Qt::LeftButton);
    EXPECT_EQ(value(1), 0) << "the other box of the group is cleared";
    EXPECT_EQ(value(2), -1);
    EXPECT_EQ(value(3), -1) << "group names compare with their letter case";
    EXPECT_EQ(value(4), -1) << "a box of no group is left alone";
}

} // namespace
