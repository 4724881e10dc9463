// Push-button commands that enter values, run by a mouse click on a compiled form: picked dates and
// times in every format, drop-down entries, and moved fields and labels.
#include "tests/reader/fillin/CommandFixture.h"

#include "reader/fillin/Pickers.h"
#include "reader/grid/AXGridBox.h"
#include "tests/support/WhenModal.h"

#include "common/crypto/PageCompression.h"
#include "common/page/Engine.h"

using namespace fixture;

namespace {

const std::string kFields = TextBox(1, "Due", "L", 30, 40, 40, 1) + TextBox(2, "Start", "L", 30, 40, 80, 2) +
                            Label(1, "Caption", 40) + Grid(1, 40, 200);

// A plain shape, a line and a free line of two segments, drawn by the surface, as the designer writes
// them.
const std::string kDrawn =
    common::page::EntryText(common::page::ArtShapeValues{.Left = 600, .Width = 50, .Top = 300, .Height = 30,
                                                         .BackColor = 0xFFFFFF, .BackStyle = 0},
                            1, common::page::Program::Designer) +
    common::page::EntryText(common::page::StraightLineValues{.X1 = 10, .X2 = 200, .Y1 = 500, .Y2 = 500}, 1,
                            common::page::Program::Designer) +
    common::page::EntryText(common::page::FreeLineValues{.FirstSegment = 1,
                                                         .LastSegment = 2,
                                                         .Segments = {{.X1 = 10, .Y1 = 550, .X2 = 40, .Y2 = 560},
                                                                      {.X1 = 40, .Y1 = 560, .X2 = 80, .Y2 = 550}}},
                            1, common::page::Program::Designer);

// The calendar's day, or the time picker's "hh:mm AP"; neither closes the picker without a choice.
struct Answer {
    // Selects which picker is awaited: date is used when true and time when false. An invalid date
    // or an empty time means that the picker is cancelled.
    bool calendar = true;
    QDate date;
    QString time;
};

// Has to be called before the command runs, because the picker is modal and holds up the command
// until it closes. The date behind openedOn must outlive that run.
void AnswerPicker(const Answer& answer, QDate* openedOn = nullptr) {
    testsupport::WhenModal(answer.calendar ? "frmCalendar" : "frmTime", [answer, openedOn](QWidget* modal) {
        if (auto* calendar = qobject_cast<reader::frmCalendar*>(modal)) {
            // Read before the new day is set, or it would give the picked day.
            if (openedOn)
                *openedOn = calendar->mv->selectedDate();
            if (!answer.date.isValid())
                return calendar->reject();
            calendar->mv->setSelectedDate(answer.date);
            return calendar->Pick();
        }
        // A modal window that is not the calendar has to be the time picker; anything else fails
        // the test here instead of being used through a null pointer.
        auto* time = qobject_cast<reader::frmTime*>(modal);
        ASSERT_NE(time, nullptr);
        if (answer.time.isEmpty())
            return time->reject();
        // The text has fixed places: 02:30 PM gives hours 02, minutes 30 from position 3, and PM
        // from the last two characters.
        time->cboHours->setEditText(answer.time.left(2));
        time->cboMinutes->setEditText(answer.time.mid(3, 2));
        time->cboAmPm->setEditText(answer.time.right(2));
        time->bttnSelect_Click();
    });
}

TEST_F(CommandTest, APickedDateOrTimeIsWrittenInTheFormatItsCodeNames) {
    struct Case {
        std::string list;
        Answer answer;
        QString written, calendar; // calendar "kept": the kept value is not changed
        std::function<QString()> read;
    };
    const QDate march5(2013, 3, 5);
    auto due = [this] { return Text(1).Text(); };
    auto start = [this] { return Text(2).Text(); };
    // The written text depends on the code, but the kept value has one form: 2013-03-05 for a date
    // and 14:30:00 for a time. An unknown code such as american writes the default form and still
    // changes the kept value; with no code at all it stays. A cancelled picker, in the rows with
    // no date or time, leaves both the field and the kept value empty. At 12:05 AM the hour
    // becomes 00.
    const std::vector<Case> cases = {
        {"InsertDate:Due(0)^American (mm/dd/yyyy)", {true, march5, {}}, "03/05/2013", "2013-03-05", due},
        {"InsertDate:Due(0)^European (dd/mm/yyyy)", {true, march5, {}}, "05/03/2013", "2013-03-05", due},
        {"InsertDate:Due(0)^Full", {true, march5, {}}, "March 05, 2013", "2013-03-05", due},
        {"InsertDate:Due(0)^Long", {true, march5, {}}, "Tuesday, March 05, 2013", "2013-03-05", due},
        {"InsertDate:Due(0)^Sortable", {true, march5, {}}, "2013-03-05", "2013-03-05", due},
        {"InsertDate:Due(0)^Default", {true, march5, {}}, "Mar-05-2013", "2013-03-05", due},
        // codes compare exactly; without a code the kept value stays
        {"InsertDate:Due(0)^american", {true, march5, {}}, "Mar-05-2013", "2013-03-05", due},
        {"InsertDate:Due(0)", {true, march5, {}}, "Mar-05-2013", "kept", due},
        {"InsertDate:Due(0)^A", {true, {}, {}}, "", "", due},
        {"InsertDate: Due (0)^S", {true, march5, {}}, "2013-03-05", "2013-03-05", due},
        {"InsertTime:Start(0)^1) Medium", {false, {}, "02:30 PM"}, "02:30 PM", "14:30:00", start},
        {"InsertTime:Start(0)^3) 24-hour (Hh:Nn)", {false, {}, "02:30 PM"}, "14:30", "14:30:00", start},
        {"InsertTime:Start(0)^4) 24-hour (Hh:Nn:Ss)", {false, {}, "12:05 AM"}, "00:05:00", "00:05:00", start},
        {"InsertTime:Start(0)", {false, {}, "02:30 PM"}, "02:30 PM", "kept", start},
        {"InsertTime:Start(0)^3", {false, {}, {}}, "", "", start},
        {"InsertDate:lab(1)^S", {true, march5, {}}, "2013-03-05", "2013-03-05",
         [this] { return surface->lab(1).text(); }},
        {"InsertDate:Item(2)^S", {true, march5, {}}, "2013-03-05", "2013-03-05", [this] {
             // The number in brackets is the grid row here, so Item(2) is the second row of the
             // Item column.
             return static_cast<reader::AXGridBox*>(surface->grd[1])->GetCellValueByFieldNameAndRow("Item", 2);
         }},
    };
    OpenPages(kFields);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Due starts with a date so that a cancelled picker visibly empties it, and kept shows
        // whether the variable was touched.
        Text(1).SetText("01/02/2020");
        Text(2).SetText("");
        state.SysVarCalDate = "kept";
        page().SetIsDirty(false);
        AnswerPicker(c.answer);
        Run(c.list);
        EXPECT_EQ(c.read(), c.written);
        EXPECT_EQ(state.SysVarCalDate, c.calendar);
        // Holds for the cancelled rows too, where the field ends up empty.
        EXPECT_TRUE(page().IsDirty());
    }
}

TEST_F(CommandTest, TheCalendarOpensOnTheFieldsDateOrOnToday) {
    OpenPages(kFields);
    struct Case {
        QString held;
        QDate opened;
    };
    // The field may hold the default form or the sortable one; an empty field gives today.
    for (const Case& c : {Case{"Mar-07-2024", {2024, 3, 7}}, Case{"2024-03-07", {2024, 3, 7}},
                          Case{"", QDate::currentDate()}}) {
        Text(1).SetText(c.held);
        QDate opened;
        AnswerPicker({true, QDate(2013, 3, 5), {}}, &opened);
        Run("InsertDate:Due(0)^S");
        EXPECT_EQ(opened, c.opened) << c.held.toStdString();
    }
}

TEST_F(CommandTest, ADateForATargetThatIsNoFieldIsReportedByTheCommand) {
    OpenPages(kFields);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    AnswerPicker({true, QDate(2013, 3, 5), {}});
    // The target matches nothing on the page, so the date has nowhere to go; the one box shown
    // names the command, and the next statement runs.
    Run("InsertDate:Nothing(0)^S|InsertText:Start(0)^after");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "PutTheDate command");
    EXPECT_EQ(Text(2).Text(), "after"); // the list goes on
}

TEST_F(CommandTest, ADropDownTakesNewEntriesAndKeepsItsText) {
    // The second drop-down gets its own name, Size, so that Colour(0) finds only the first.
    OpenPages(kFields + DropDown(1, "Old") + With(DropDown(2, "Old"), {{"FieldName", "Size"}, {"Top", "120"}}));
    state.SysVarSession = "Blue";
    surface->cbo(1).SetText("Old");
    // A tilde parts the entries, and a variable among them is replaced by its value, so List gives
    // Red|Green|Blue. The target may be a field name or the control's own name, as in cbo(2).
    Run("InsertDropDownList:Colour(0)^Red~Green~[SysVarSession]|InsertDropDownList:cbo(2)^S~M");
    EXPECT_EQ(surface->cbo(1).List(), "Red|Green|Blue");
    // Old is not among the new entries, yet the text stays.
    EXPECT_EQ(surface->cbo(1).Text(), "Old");
    EXPECT_EQ(surface->cbo(2).List(), "S|M");

    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    // Due is a text box and there is no drop-down 7; each statement raises its own box and leaves
    // the first list as it was.
    Run("InsertDropDownList:Due(0)^A~B|InsertDropDownList:cbo(7)^A");
    ASSERT_EQ(script.asked().size(), 2u);
    for (const auto& box : script.asked())
        EXPECT_EQ(box.title, " command");
    EXPECT_EQ(surface->cbo(1).List(), "Red|Green|Blue");
}

// What the fill-in code changes on an element, by a command or through its control's setters, is the
// element's: the page saved on leaving it holds the change, and the page shown again shows it.
TEST_F(CommandTest, AFieldsChangeIsSavedWithThePageAndShownWhenItComesBack) {
    // The change acts on page 1. With block and tag the value is then found in the stored page
    // text, where it must equal saved; shown reads the control after page 1 has come back, and
    // must give want.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string block, tag, saved;
        std::function<QString()> shown;
        QString want;
    };
    // Looks the grid up at each call, because the page is left and shown again between a change
    // and its check.
    auto grid = [this] { return static_cast<reader::AXGridBox*>(surface->grd[1]); };
    // Gives the background and text colour as Qt writes them. The colour numbers hold red in the
    // lowest byte: 0x0000FF is saved as 255 and reads #ff0000, and 0x00FFFF is saved as 65535 and
    // reads #ffff00.
    auto colours = [](QWidget* w) {
        const QPalette& p = w->palette();
        return p.color(QPalette::Base).name() + " " + p.color(QPalette::Text).name();
    };
    auto labelColours = [this] {
        const QPalette& p = surface->lab[1]->palette();
        return p.color(QPalette::Window).name() + " " + p.color(QPalette::WindowText).name();
    };
    // The rows run in this order on one page and build on each other. Pen from the grid cell row
    // is still in ||Ink||Pen later, even though the row count was cut to 1 in between, and the
    // label's red text is expected again after its back colour changes. Moving a row therefore
    // changes what others must expect.
    const std::vector<Case> cases = {
        {"entries", [this] { Run("InsertDropDownList:Colour(0)^Red~Green"); }, "DropDownBox_1", "List",
         "Red|Green", [this] { return surface->cbo(1).List(); }, "Red|Green"},
        {"drop-down text colour", [this] { surface->cbo(1).SetForeColor(0x0000FF); }, "DropDownBox_1",
         "FontColor", "255", [&] { return colours(surface->cbo(1).lblCaption); }, "#ffffff #ff0000"},
        {"grid cell", [this] { Run("InsertText:Item(2)^Pen"); }, "GridBox_1", "CellValues", "||||Pen",
         [&] { return grid()->GetCellValueByFieldNameAndRow("Item", 2); }, "Pen"},
        {"grid rows", [&] { grid()->GridNumOfRows = 1; }, "GridBox_1", "NumberOfRows", "1",
         [&] { return QString::number(grid()->GridNumOfRows); }, "1"},
        {"typed grid cell",
         [&] {
             // Opens the editor of cell 2, which is row 1 of the Item column, and types into it,
             // so this change comes by the keyboard rather than by a command.
             grid()->SetTextBox(2);
             QTest::keyClicks(grid()->axText, "Ink");
         },
         "GridBox_1", "CellValues", "||Ink||Pen", [&] { return grid()->GetCellValueByFieldNameAndRow("Item", 1); },
         "Ink"},
        {"cleared grid", [this] { Run("GridClear:Items"); }, "GridBox_1", "CellValues", "||||",
         [&] { return grid()->GetCellValueByFieldNameAndRow("Item", 1); }, ""},
        {"hidden grid", [this] { Run("SetControlVisibility:False^GridBox_1"); }, "GridBox_1", "IsVisible", "False",
         [&] { return grid()->isHidden() ? "hidden" : "shown"; }, "hidden"},
        {"back colour", [this] { Text(1).SetBackColor(0x00FFFF); }, "TextBox_1", "BackColor", "65535",
         [&] { return QString::number(Text(1).BackColor()) + " " + colours(Text(1).axText()); },
         "65535 #ffff00 #000000"},
        {"read-only", [this] { Text(1).SetIsReadOnly(1); }, "TextBox_1", "IsReadOnly", "1",
         [this] { return QString::number(Text(1).IsReadOnly()) + (Text(1).axText()->isReadOnly() ? " locked" : ""); },
         "1 locked"},
        {"frame", [this] { Text(1).SetBorderStyle(0); }, "TextBox_1", "BorderStyle", "0",
         [this] { return QString::number(Text(1).axText()->frameShape()); }, QString::number(QFrame::NoFrame)},
        {"length", [this] { Text(2).SetMaxNumOfChars(12); }, "TextBox_2", "MaxNumOfChars", "12",
         [this] { return QString::number(Text(2).MaxNumOfChars()); }, "12"},
        {"mask", [this] { Text(2).SetConcealChar("#"); }, "TextBox_2", "ConcealChar", "#",
         [this] {
             // With a mask set, focus must go to the control's axSecret child, so the focus proxy
             // is compared with it.
             return Text(2).ConcealChar() + (Text(2).focusProxy() == Text(2).findChild<QWidget*>("axSecret")
                                                  ? " concealed"
                                                  : "");
         },
         "# concealed"},
        {"check box colour", [this] { surface->chk(1).SetBackColor(0xC0C0C0); }, "CheckBox_1", "BackColor",
         "12632256", [this] { return QString::number(surface->chk(1).BackColor()); }, "12632256"},
        {"label caption", [this] { Run("InsertText:lab(1)^Hello"); }, "LabelBox_1", "Text", "Hello",
         [this] { return surface->lab[1]->text(); }, "Hello"},
        {"label text colour", [this] { surface->lab[1]->SetForeColor(0x0000FF); }, "LabelBox_1", "FontColor",
         "255", [&] { return labelColours(); }, "#ffffff #ff0000"},
        {"label back colour", [this] { surface->lab[1]->SetBackColor(0x00FF00); }, "LabelBox_1", "BackColor",
         "65280", [&] { return labelColours(); }, "#00ff00 #ff0000"},
        {"label frame", [this] { surface->lab[1]->SetBorderStyle(1); }, "LabelBox_1", "BorderStyle", "1",
         [this] { return QString::number(surface->lab[1]->frameShape()); }, QString::number(QFrame::Box)},
        {"hidden button", [this] { Run("HideButton:Other"); }, "PushButton_2", "IsVisible", "False",
         [this] { return surface->cmd[2]->isHidden() ? "hidden" : "shown"; }, "hidden"},
        {"button caption", [this] { surface->cmd[2]->SetText("Later"); }, "PushButton_2", "Text", "Later",
         [this] { return surface->cmd[2]->text(); }, "Later"},
        {"shape colour", [this] { surface->shp[1]->Values().FillColor = 0xFF; }, "ArtShape_1", "FillColor", "255",
         [this] { return QString::number(surface->shp[1]->Values().FillColor); }, "255"},
        {"line place", [this] { surface->lin[1]->Values().Y2 = 520; }, "StraightLine_1", "Y2", "520",
         [this] { return QString::number(surface->lin[1]->Values().Y2); }, "520"},
        {"hidden line", [this] { Run("SetControlVisibility:False^StraightLine_1"); }, "StraightLine_1", "IsVisible",
         "False", [this] { return surface->lin[1]->Values().IsVisible ? "shown" : "hidden"; }, "hidden"},
        // The page reads no free line's visibility back: the line shows again.
        {"hidden free line", [this] { Run("SetControlVisibility:False^FreeLine_1"); }, "FreeLine_1", "IsVisible",
         "False", [this] { return surface->fln[2]->Values().IsVisible ? "shown" : "hidden"; }, "shown"},
        {"free line colour", [this] { surface->fln[1]->Values().BorderColor = 0xFF; }, "Segment_1", "BorderColor",
         "255", [this] { return QString::number(surface->fln[1]->Values().BorderColor); }, "255"},
    };
    // The second page is there so that page 1 can be left.
    OpenPages(kFields + DropDown(1, "A|B") + CheckBox(1, "Agree", "", 300) + Button(2, "Other", "", 450) + kDrawn,
              {Label(1, "Second", 40)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Some changes here go straight into an element's values or through a setter, so the page
        // is marked by hand to make sure that leaving it saves it.
        page().SetIsDirty(true);
        doc->GoToPage(2);
        const reader::StoredPage& stored = doc->Pages().Item(1);
        // The stored page is compressed, and its recorded full size is passed along to unpack it.
        // It is read while page 2 is shown, so it is the text stored on leaving page 1.
        const std::string text = common::DecompressPage(stored.CompressedText(), stored.DecompressedSize);
        // The inner GetValue cuts out the element's block and the outer one takes the tag from it,
        // as the same tag occurs in several blocks.
        EXPECT_EQ(common::GetValue(c.tag, common::GetValue(c.block, text)), c.saved);
        doc->GoToPage(1);
        EXPECT_EQ(c.shown(), c.want);
    }
}

TEST_F(CommandTest, APositionMovesTheFirstMatchingFieldOrLabelInElementAndControl) {
    // Colour(0) answers as a drop-down and as a text box; the drop-down comes first.
    const std::string controls = kFields + DropDown(1, "A|B") +
                                 With(TextBox(3, "Colour", "L", 30, 40, 160, 3), {{"Top", "160"}});
    struct Case {
        std::string list;
        std::string kind; // "txt", "cbo", "lab" with `index`; empty: nothing moves
        int index;
        // In Qt's order of left, top, width, height, whereas the command takes left, width, top,
        // height: 10^200^40^22 becomes 10, 40, 200, 22.
        QRect moved;
        bool failed = false;
    };
    // Due without brackets and due in lower case match nothing and move nothing. Nothing(1) is no
    // field, and its number then picks label 1. In the last row the 10 is set before x fails as a
    // width, but Due is already at 10 from the first row, so no box changes.
    const std::vector<Case> cases = {
        {"SetControlPosition:Due(0)^10^200^40^22", "txt", 1, {10, 40, 200, 22}},
        {"SetControlPosition:Colour(0)^5^150^300^30", "cbo", 1, {5, 300, 150, 30}},
        {"SetControlPosition:lab(1)^0^100^0^20", "lab", 1, {0, 0, 100, 20}},
        {"SetControlPosition:Nothing(1)^1^101^2^21", "lab", 1, {1, 2, 101, 21}},
        {"SetControlPosition:Due^10^200^40^22", "", 0, {}},
        {"SetControlPosition:due(0)^10^200^40^22", "", 0, {}},
        {"SetControlPosition:Due(0)^10^x^40^22", "", 0, {}, true},
    };
    OpenPages(controls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto geometry = [this]() {
            std::vector<QRect> all;
            auto add = [&all](const auto& collection) {
                for (auto& e : collection)
                    all.push_back(reader::ScaledBox(e->values, 1.0f));
            };
            add(page().PageControls().TextBoxes());
            add(page().PageControls().DropDownBoxes());
            add(page().PageControls().LabelBoxes());
            return all;
        };
        const std::vector<QRect> before = geometry();
        page().SetIsDirty(false);
        common::DialogScript script;
        if (c.failed)
            script.answer(common::MsgAnswer::OK);
        Run(c.list);
        // A command that matches nothing still marks the page; one that fails does not.
        EXPECT_EQ(page().IsDirty(), !c.failed);
        if (c.kind.empty()) {
            EXPECT_EQ(geometry(), before);
            continue;
        }
        QWidget* control = c.kind == "txt"   ? static_cast<QWidget*>(surface->txt[c.index])
                           : c.kind == "cbo" ? static_cast<QWidget*>(surface->cbo[c.index])
                                             : static_cast<QWidget*>(surface->lab[c.index]);
        EXPECT_EQ(control->geometry(), c.moved);
        int changed = 0;
        const std::vector<QRect> after = geometry();
        for (std::size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        // Exactly one element may differ, which works because each moving row gives its target a
        // box it did not have before.
        EXPECT_EQ(changed, 1);
        EXPECT_NE(std::find(after.begin(), after.end(), c.moved), after.end());
    }
}

TEST_F(CommandTest, APositionWithFieldsMissingStopsAfterSettingWhatItHad) {
    OpenPages(kFields);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // Values are set one at a time from the left: 10 and 200 are in place when the missing third
    // one stops the command. Top keeps its 40, and the page is not marked as changed.
    Run("SetControlPosition:Due(0)^10^200");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Macro Switch Procedure");
    const auto& e = page().PageControls().TextBoxes().Item(1);
    EXPECT_EQ(e->values.Left, 10);
    EXPECT_EQ(e->values.Width, 200);
    EXPECT_EQ(e->values.Top, 40);
    EXPECT_FALSE(page().IsDirty());
}

TEST_F(CommandTest, AMovedFieldIsSavedWhereItWasMoved) {
    OpenPages(kFields);
    Run("SetControlPosition:Due(0)^12^210^44^24");
    SaveAndReopen();
    // Fetched after reopening, so the box comes from the saved form and not from the element that
    // was moved.
    const auto& e = page().PageControls().TextBoxes().Item(1);
    EXPECT_EQ(reader::ScaledBox(e->values, 1.0f), QRect(12, 44, 210, 24));
}

} // namespace
