// The value list laid over a row of the Properties window, its preselection, and the dialog button.
#include "tests/designer/properties/PropertiesFixture.h"

#include "common/system/FileWrite.h"

#include <QFontDatabase>

using common::page::Kind;
using propstest::PropertiesFixture;

namespace {

// Its tests work in two ways: OneRow lays out an invented row to look only at the list or button
// it brings up, while Activate selects the real text box added here, so that a commit can be read
// back from the page.
class ValuePickers : public PropertiesFixture {
protected:
    void SetUp() override {
        PropertiesFixture::SetUp();
        pc().TextBoxes().Add(0, {.Left = 10, .Top = 30, .Width = 120, .Height = 21, .Alignment = 1});
        Open();
    }
    // The window showing one row of the given name and value, the chooser naming `shown`.
    void OneRow(const QString& name, const QString& value, const QString& shown) {
        // Row 0 is a plain neighbour and the row under test is row 1. The chooser text has to be
        // set before the press, because the list depends on it: BorderStyle gives six items under
        // ArtShape(2) but two under TextBox(1).
        window->Populate("FakeBox");
        window->AddPropertyRow(0, "Top", "", "1");
        window->AddPropertyRow(1, common::ToAnsi(name), "", common::ToAnsi(value));
        window->cboObjects->setEditText(shown);
        Press(name);
    }
    // Reads the list in its shown order, so comparing the result checks the order and number of
    // items as well as their text.
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < window->cboValues->count(); ++i)
            items << window->cboValues->itemText(i);
        return items;
    }
};

TEST_F(ValuePickers, TheListPreselectsTheCurrentValue) {
    const QStringList patterns{"1 - Solid", "2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot", "6 - Inside Solid"};
    const QStringList types{"Currency", "Decimal", "Integer", "Limited", "Unlimited"};
    const QStringList twoBorders{"0 - None", "1 - Solid"};
    const QStringList sixBorders{"0 - None", "1 - Solid", "2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot"};
    const QStringList truth{"False", "True"};
    struct Case {
        QString name, value, shown;
        QStringList items;
        QString selected;
    };
    // A value selects an item by its leading number or letter, so "6" gives "6 - Inside Solid" and
    // "D" gives "Decimal", but "D-2" matches nothing. Booleans accept "-1" as well as "false" in
    // lower case. An empty value, as a multiple selection has when its members differ or have
    // none, must leave the list filled with nothing selected.
    const Case cases[] = {
        {"LinePattern", "1", "TextBox(1)", patterns, "1 - Solid"},
        {"LinePattern", "6", "TextBox(1)", patterns, "6 - Inside Solid"},
        {"FieldType", "D", "TextBox(1)", types, "Decimal"},
        {"FieldType", "D-2", "TextBox(1)", types, ""},
        {"ColDataType", "L", "GridBox(1)", types, "Limited"},
        {"Alignment", "2", "TextBox(1)", {"0 - Left", "1 - Right", "2 - Center"}, "2 - Center"},
        {"BorderStyle", "1", "ArtShape(2)", sixBorders, "1 - Solid"},
        {"BorderStyle", "1", "TextBox(1)", twoBorders, "1 - Solid"},
        {"BorderStyle", "", "Multiple Selection", twoBorders, ""},
        {"IsBold", "-1", "TextBox(1)", truth, "True"},
        {"IsVisible", "false", "TextBox(1)", truth, "False"},
        {"IsMandatory", "", "Multiple Selection", truth, ""},
        {"Shape", "4", "ArtShape(1)",
         {"0 - Rectangle", "1 - Square", "2 - Oval", "3 - Circle", "4 - RoundedRectangle", "5 - RoundedSquare"},
         "4 - RoundedRectangle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " " + c.value + " " + c.shown).toStdString());
        OneRow(c.name, c.value, c.shown);
        EXPECT_TRUE(window->cboValues->isVisible());
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(window->cboValues->currentText(), c.selected);
        EXPECT_FALSE(window->bttnValues->isVisible());
    }
    EXPECT_FALSE(page().IsDirty()); // preselecting never commits
    EXPECT_EQ(context.repaints, 0);
}

TEST_F(ValuePickers, AFontRowPreselectsTheFontByItsWholeName) {
    const QStringList families = QFontDatabase::families();
    QString font;
    // Keeps the last family whose name has at least two characters, so that cutting off one
    // character below still leaves a name to look for.
    for (const QString& f : families)
        if (f.size() > 1)
            font = f;
    if (font.isEmpty())
        GTEST_SKIP() << "no fonts installed";
    OneRow("GridFontName", font, "GridBox(1)");
    EXPECT_EQ(window->cboValues->currentText(), font);
    // The name short of its last letter must select nothing, which shows that a mere prefix is not
    // accepted as a match.
    OneRow("FontName", font.left(font.size() - 1), "TextBox(1)");
    EXPECT_EQ(window->cboValues->currentText(), "");
}

TEST_F(ValuePickers, AValueThatIsNoBooleanIsReportedAndTheListStays) {
    // The answer has to be queued before OneRow, since the message appears while the row is being
    // pressed.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    OneRow("IsBold", "maybe", "TextBox(1)");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in cboValTrueFalse");
    EXPECT_EQ(Items(), (QStringList{"False", "True"}));
    EXPECT_EQ(window->cboValues->currentText(), "");
}

TEST_F(ValuePickers, DialogRowsShowTheButtonAndNoList) {
    for (const char* name : {"BackColor", "FontColor", "LineColor", "PictureFile", "FieldName", "Sec508Refs"}) {
        SCOPED_TRACE(name);
        OneRow("Appearance", "1", "TextBox(1)"); // a list first: the next row must not leave it showing
        ASSERT_TRUE(window->cboValues->isVisible());
        // This row is added after the two of OneRow, so its index is 2, the one used for the name
        // cell below.
        window->AddPropertyRow(2, name, "", "");
        Press(name);
        EXPECT_FALSE(window->cboValues->isVisible());
        EXPECT_TRUE(window->bttnValues->isVisible());
        const QLineEdit* nameCell = window->txtProp[2];
        // The button sits one pixel below the top of its row's name cell, so it has to follow the
        // row that was pressed.
        EXPECT_EQ(window->bttnValues->y(), nameCell->y() + 1);
    }
    // Top is typed in directly, so moving to it must take the button away again.
    Press("Top");
    EXPECT_FALSE(window->bttnValues->isVisible());
}

TEST_F(ValuePickers, AChoiceInTheListCommitsAtOnce) {
    Activate(Kind::TextBox, 1);
    page().SetIsDirty(false);
    Press("Alignment");
    EXPECT_EQ(window->cboValues->currentText(), "1 - Right");
    EXPECT_FALSE(page().IsDirty());
    const int center = window->cboValues->findText("2 - Center");
    window->cboValues->setCurrentIndex(center);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // by hand. The index is set first so that a handler reading the current item finds the new
    // one.
    emit window->cboValues->activated(center);
    EXPECT_EQ(Value("Alignment")->text(), "2 - Center");
    EXPECT_TRUE(page().IsDirty());
    // The cell shows the whole item, "2 - Center", while the page keeps just the number in front
    // of it.
    EXPECT_EQ(Reread("Alignment"), "2");
}

TEST_F(ValuePickers, TheColourButtonWritesTheChosenColourAndCommits) {
    Activate(Kind::TextBox, 1);
    page().SetIsDirty(false);
    Value("BackColor")->setText("255");
    Press("BackColor");
    common::DialogScript script;
    // The colour is written as one number with red in the lowest byte and blue in the third, so
    // pure blue is 255 * 65536 = 16711680. The answers are used in order, one for each click of
    // the button.
    script.answer(std::optional<QColor>(QColor(0, 0, 255)));
    script.answer(std::optional<QColor>()); // cancelled: the colour it showed stays
    window->bttnValues->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(Value("BackColor")->text(), "16711680");
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(Reread("BackColor"), "16711680");
    Press("BackColor");
    window->bttnValues->click();
    EXPECT_EQ(Value("BackColor")->text(), "16711680");
}

} // namespace

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class PickerDialogs : public PropertiesFixture {
protected:
    void SetUp() override {
        PropertiesFixture::SetUp();
        // The field list offers LASTNAME and CITY, while the text box starts with AMOUNT, which is
        // in neither place, so a value left alone cannot be mistaken for a pick.
        common::WriteFileAtomically(folder.str() + "/Commands.xml",
                                    "<ROOT><PropertyFieldList>LASTNAME|CITY</PropertyFieldList></ROOT>\r\n");
        pc().TextBoxes().Add(0, {.Left = 10, .Top = 30, .Width = 120, .Height = 21, .FieldName = "AMOUNT"});
        pc().Bitmaps().Add(1, {.Left = 60, .Width = 40, .Top = 80, .Height = 30,
                               .ImageFile = "/pictures/logo.bmp", .Data = pagetest::PictureBytes(Qt::red)});
        Open();
    }
    // Closes the modal window that opens next, after `act` ran on it.
    static void WhenModal(std::function<void(QWidget&)> act) {
        // The click that opens a modal window does not return until that window closes, so this
        // must be called before the click. The zero timer then fires inside the window's own event
        // loop. The action is captured by value because this function has returned by then.
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no modal window showed";
                return;
            }
            // The action itself has to end the window, by closing it or pressing a button that
            // does; otherwise the click that opened it stays blocked.
            act(*modal);
        });
    }
};

TEST_F(PickerDialogs, AFieldListClosedWithoutAChoiceLeavesTheValueAndAChoiceCommitsIt) {
    Activate(Kind::TextBox, 1);
    page().SetIsDirty(false);
    Press("FieldName");
    ASSERT_TRUE(window->bttnValues->isVisible());
    WhenModal([](QWidget& list) { list.close(); });
    window->bttnValues->click();
    EXPECT_EQ(Value("FieldName")->text(), "AMOUNT");
    EXPECT_FALSE(page().IsDirty());

    WhenModal([](QWidget& list) {
        auto* names = list.findChild<QListWidget*>("LstFields");
        ASSERT_TRUE(names);
        // Rows count from 0, so row 1 is CITY.
        names->setCurrentRow(1);
        list.findChild<QPushButton*>("cmdSelect")->click();
    });
    window->bttnValues->click();
    EXPECT_EQ(Value("FieldName")->text(), "CITY");
    EXPECT_EQ(Reread("FieldName"), "CITY");

    // The pick above left the page dirty; clearing the flag lets the last check speak for this
    // round alone.
    page().SetIsDirty(false);
    Press("FieldName");
    WhenModal([](QWidget& list) { list.close(); }); // right after a pick, still nothing
    window->bttnValues->click();
    EXPECT_EQ(Value("FieldName")->text(), "CITY");
    EXPECT_FALSE(page().IsDirty());
}

TEST_F(PickerDialogs, ACancelledImageDialogCommitsNothingThePictureTakes) {
    Activate(Kind::Bitmap, 1);
    Press("PictureFile");
    ASSERT_TRUE(window->bttnValues->isVisible());
    common::DialogScript script;
    // An empty optional stands for a cancelled file dialog.
    script.answer(std::optional<QString>());
    window->bttnValues->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Please Select an Image File");
    EXPECT_EQ(Reread("PictureFile"), "/pictures/logo.bmp");
}

} // namespace
