// Embedded control groups of the document footer: listing, search, save, delete and render.
#include "tests/designer/properties/DialogFixture.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/ControlGroups.h"
#include "designer/properties/frmControlGroups.h"

#include <QTest>

using designer::frmControlGroups;

namespace {

// Each group is its text between an opening and a closing marker that carry its name. The letters
// A, B and C lie outside both groups, so an edit that reaches beyond its own block shows up.
const std::string kFooter = "A<@#$%G1>x</@#$%G1>B<@#$%G2>y</@#$%G2>C";

// Drives the modal control groups window from inside its own event loop. A test sets the footer,
// hands Run the clicks to make, and checks the document once the window has closed.
class ControlGroups : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        doc.SetFooterText(kFooter);
        Clean();
    }
    // Page and document have separate dirty flags, and the window's actions set them differently.
    // Both start false, so a later true comes from the action under test.
    void Clean() {
        page().SetIsDirty(false);
        doc.SetIsDirty(false);
    }
    // Needs exactly one entry of that name. The click goes to the viewport because the item's
    // rectangle is in viewport coordinates. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    static void Choose(frmControlGroups& w, const QString& name) {
        const auto items = w.LstGroups->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        w.LstGroups->setCurrentItem(items[0]);
        QTest::mouseClick(w.LstGroups->viewport(), Qt::LeftButton, {}, w.LstGroups->visualItemRect(items[0]).center());
    }
    static QStringList Names(const frmControlGroups& w) {
        QStringList names;
        for (int i = 0; i < w.LstGroups->count(); ++i)
            names << w.LstGroups->item(i)->text();
        return names;
    }
    // The action has to be queued before the window opens, since EditControlGroups doesn't return
    // until the window is closed. Close is clicked out here, so a failed ASSERT that leaves the
    // action early can't keep the window open.
    void Run(std::function<void(frmControlGroups&)> act) {
        WhenShown<frmControlGroups>([act](frmControlGroups& w) {
            act(w);
            w.cmdClose->click();
        });
        designer::EditControlGroups(nullptr);
    }
};

// A save marks both page and document dirty, even when the text is the same; a delete marks the
// document only. With no group chosen, neither button changes the footer or the flags.
TEST_F(ControlGroups, SaveAndDeleteChangeOnlyTheirBlock) {
    struct Case {
        const char* what;
        const char* group; // nullptr: none chosen
        const char* typed; // nullptr: Delete, else Save of this text
        std::string footer;
        bool pageDirty, documentDirty;
        QStringList names;
    };
    // Deleting G1 takes its markers along with its text, so A and B become neighbours. Saving an
    // empty text keeps the markers, and the group stays listed.
    const Case cases[] = {
        {"save G1", "G1", "z", "A<@#$%G1>z</@#$%G1>B<@#$%G2>y</@#$%G2>C", true, true, {"G1", "G2"}},
        {"save unchanged", "G2", "y", kFooter, true, true, {"G1", "G2"}},
        {"save empty", "G2", "", "A<@#$%G1>x</@#$%G1>B<@#$%G2></@#$%G2>C", true, true, {"G1", "G2"}},
        {"save lines", "G1", "r1\r\nr2", "A<@#$%G1>r1\r\nr2</@#$%G1>B<@#$%G2>y</@#$%G2>C", true, true, {"G1", "G2"}},
        {"save, none chosen", nullptr, "z", kFooter, false, false, {"G1", "G2"}},
        {"delete G1", "G1", nullptr, "AB<@#$%G2>y</@#$%G2>C", false, true, {"G2"}},
        {"delete G2", "G2", nullptr, "A<@#$%G1>x</@#$%G1>BC", false, true, {"G1"}},
        {"delete, none chosen", nullptr, nullptr, kFooter, false, false, {"G1", "G2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document, so each starts again from the full footer and clean flags.
        doc.SetFooterText(kFooter);
        Clean();
        Run([&](frmControlGroups& w) {
            EXPECT_EQ(w.windowTitle(), "WARNING: Please don't edit the XML text if you don't know what you are doing!");
            EXPECT_EQ(Names(w), (QStringList{"G1", "G2"}));
            if (c.group) {
                Choose(w, c.group);
                EXPECT_TRUE(w.txtGroup->isReadOnly());
            }
            // Null means Delete, while an empty string is a real Save of no text; the test must be
            // on the pointer, not on the length.
            if (c.typed) {
                // Edit unlocks the text box even when no group is chosen.
                w.cmdEdit->click();
                EXPECT_FALSE(w.txtGroup->isReadOnly());
                // The text box hands its lines back with a bare line feed, so the "save lines"
                // case shows that Save puts the CR LF pairs back into the footer.
                w.txtGroup->setPlainText(common::FromAnsi(c.typed));
                w.cmdSave->click();
            } else {
                w.cmdDelete->click();
                EXPECT_EQ(w.txtGroup->toPlainText(), "");
            }
            // Read while the window is still open: the list must follow a delete at once, not at
            // the next opening.
            EXPECT_EQ(Names(w), c.names);
        });
        EXPECT_EQ(doc.FooterText(), c.footer);
        EXPECT_EQ(page().IsDirty(), c.pageDirty);
        EXPECT_EQ(doc.IsDirty(), c.documentDirty);
    }
}

// Addr is the beginning of Address, so a group has to be found by its whole marker, closing
// bracket included. Addr also starts at offset 0, which must not be taken for "not found".
TEST_F(ControlGroups, AGroupAtTheStartAndNamesHoldingOneAnother) {
    doc.SetFooterText("<@#$%Addr>a</@#$%Addr>\r\n<@#$%Address>b</@#$%Address>\r\n");
    Run([&](frmControlGroups& w) {
        EXPECT_EQ(Names(w), (QStringList{"Addr", "Address"}));
        Choose(w, "Address");
        EXPECT_EQ(w.txtGroup->toPlainText(), "b");
        Choose(w, "Addr");
        w.cmdDelete->click();
    });
    // Only the block itself goes; the line end after Addr stays and now opens the footer.
    EXPECT_EQ(doc.FooterText(), "\r\n<@#$%Address>b</@#$%Address>\r\n");
}

TEST_F(ControlGroups, SaveRefusesAGroupWhoseMarkerIsMissing) {
    // The opening marker of G1 is gone and its closing one remains. The window still lists G1, so
    // the damage is met only when the group is acted on.
    const std::string damaged = "A x</@#$%G1>B<@#$%G2>y</@#$%G2>C";
    doc.SetFooterText(damaged);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Run([&](frmControlGroups& w) {
        Choose(w, "G1");
        w.cmdEdit->click();
        w.txtGroup->setPlainText("new");
        w.cmdSave->click();
    });
    EXPECT_EQ(doc.FooterText(), damaged);
    // A refused save leaves the flag alone, unlike a save of unchanged text, which sets it.
    EXPECT_FALSE(doc.IsDirty());
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text,
              "The group G1 cannot be saved: its opening or closing marker is missing from this document.");
}

// Delete has no message of its own for a missing marker. The failure reaches the button's error
// handler, which both shows a box and writes to Errors.log, and the footer stays as it was.
TEST_F(ControlGroups, DeleteOfADamagedGroupIsReportedAndChangesNothing) {
    const std::string damaged = "A x</@#$%G1>B";
    doc.SetFooterText(damaged);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Run([&](frmControlGroups& w) {
        Choose(w, "G1");
        w.cmdDelete->click();
    });
    EXPECT_EQ(doc.FooterText(), damaged);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in cmdDelete_Click");
    EXPECT_NE(ErrorsLog().find("Error in cmdDelete_Click: "), std::string::npos);
}

TEST_F(ControlGroups, FindIgnoresCaseAndReachesPastTheShortLimit) {
    // The first match is at 40000, above 32767, the highest 16-bit signed number, so a position
    // kept in a short would fail. "Needle.." is 8 characters, which puts the second match at
    // 40008.
    const std::string text = std::string(40000, '.') + "Needle..needle";
    doc.SetFooterText("<@#$%Big>" + text + "</@#$%Big>");
    struct Step {
        bool next;
        int start; // -1: "Not found."
    };
    // Find starts from the top; Find Next goes on from the last match and doesn't wrap, so it
    // fails twice in a row before Find gets back to 40000.
    const Step steps[] = {{false, 40000}, {true, 40008}, {true, -1}, {true, -1}, {false, 40000}};
    common::DialogScript script;
    // One answer for each of the two failed searches.
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    Run([&](frmControlGroups& w) {
        Choose(w, "Big");
        w.txtTarget->setText("NEEDLE");
        int expectedAt = 0;
        for (const Step& s : steps) {
            (s.next ? w.cmdFindNext : w.cmdFind)->click();
            if (s.start >= 0)
                expectedAt = s.start;
            // A failed search leaves the last match selected.
            EXPECT_EQ(w.txtGroup->textCursor().selectionStart(), expectedAt);
            EXPECT_EQ(w.txtGroup->textCursor().selectedText().size(), 6);
        }
    });
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].text, "Not found.");
    EXPECT_EQ(script.asked()[0].title, common::ApplicationTitle());
}

TEST_F(ControlGroups, RenderPutsTheShownElementsOnThePage) {
    // Kept so the page can be put back to blank after it has served to make a label's record.
    const std::string blank = page().PageText();
    pc().LabelBoxes().Add(0, {.Left = 40, .Top = 50, .Width = 80, .Height = 18, .Text = "Grouped"});
    const std::string pageText = page().PageText();
    const std::size_t from = pageText.find("<LabelBox_1>"), to = pageText.find("</LabelBox_1>");
    ASSERT_NE(to, std::string::npos);
    // 13 is the length of the closing tag, so the record includes it.
    const std::string record = pageText.substr(from, to + 13 - from);
    Load(blank);
    ASSERT_EQ(pc().LabelBoxes().Count(), 0);
    doc.SetFooterText("<@#$%G1>" + record + "</@#$%G1>");
    // Clears the flags after the setup, so the dirty page checked at the end is the work of
    // Render.
    Clean();

    common::DialogScript script;
    // Render asks each time it is clicked: the first answer cancels and must add nothing, the
    // second lets it go on.
    script.answer(common::MsgAnswer::Cancel).answer(common::MsgAnswer::OK);
    Run([&](frmControlGroups& w) {
        Choose(w, "G1");
        w.bttnRender->click(); // cancelled
        EXPECT_EQ(pc().LabelBoxes().Count(), 0);
        w.bttnRender->click();
    });
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "IMPORTANT NOTE");
    EXPECT_EQ(script.asked()[0].text, "You are advised put this on a blank page\r\nPress OK to continue and Cancel to quit.");
    EXPECT_EQ(script.asked()[0].buttons, common::MsgButtons::OKCancel);
    // Render leaves the group's text in Temp.xml in the working folder, with a line end added.
    EXPECT_EQ(common::GetFileData(folder.str() + "/Temp.xml"), record + "\r\n");
    ASSERT_EQ(pc().LabelBoxes().Count(), 1);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_NE(page().PageText().find("Grouped"), std::string::npos);
    EXPECT_NE(page().PageText().find("<LabelBox_1>"), std::string::npos);
}

} // namespace

namespace {

TEST_F(ControlGroups, EscapePressesHelp) {
    // The key is the window's name and the value becomes the last part of the help page's file
    // name.
    common::WriteFileAtomically(folder.str() + "/config.ini", "[HELP_CONTEXT]\r\nfrmControlGroups=controlgroups\r\n");
    Run([](frmControlGroups& w) {
        QTest::keyClick(&w, Qt::Key_Escape);
        // Escape would normally close a dialog; here it opens help and the window stays, so Run
        // still has to click Close.
        EXPECT_TRUE(w.isVisible());
    });
    ASSERT_EQ(helpPages.size(), 1u);
    EXPECT_TRUE(helpPages[0].endsWith("plotwright_controlgroups.html")) << helpPages[0].toStdString();
}

} // namespace
