// The element protocol: index choice, property lists and rows, property edits and their refusals,
// and the rebuild of a collection after a delete.
#include "tests/designer/elements/PagePopulate.h"

#include "designer/elements/TakeBack.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <set>

using namespace pagetest;

using ElementTest = PageFixture;

TEST_F(ElementTest, PropertyListsNameTheKindsProperties) {
    EXPECT_EQ(
        designer::TextBox(page()).PropertyList(),
        "Appearance|Alignment|BackColor|BorderStyle|CanStretch|ConcealChar|DecimalPlaces|FieldName|FieldType|"
        "FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsReadOnly|"
        "IsVisible|Left|IsRepeatingField|MaxNumOfChars|PrintBorder|RowNumber|Sec508Refs|TableName|Text|"
        "TipText|Top|Width");
    EXPECT_EQ(
        designer::PushButton(page()).PropertyList(),
        "BackColor|FixedPosition|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|"
        "Formula|Left|Text|Top|Width|ShouldHide");
}

TEST_F(ElementTest, AddTakesTheRequestedIndexOrTheNextFreeOne) {
    struct Case {
        std::vector<int> loaded;
        int iArray, expected;
    };
    for (const Case& c :
         std::vector<Case>{{{1, 2}, 0, 3}, {{2, 3}, 2, 4}, {{}, 0, 1}, {{1, 5}, 3, 3}, {{1, 5}, -1, 6}}) {
        doc.ReplacePage();
        for (int i : c.loaded)
            surface.txt().Load(i);
        designer::TextBox* t = pc().TextBoxes().Add(c.iArray, {.Width = 10, .Height = 10});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->vbIndex(), c.expected);
        EXPECT_EQ(t->ArrayNum(), 1);
        EXPECT_THROW(surface.txt().Load(c.expected), designer::ControlAlreadyLoaded);
    }
}

TEST_F(ElementTest, CollectionsFindByPositionAndKeyAndCloseGapsOnRemove) {
    auto& boxes = pc().LabelBoxes();
    boxes.Add(0, {.Width = 1}, "first");
    boxes.Add(0, {.Width = 2});
    boxes.Add(0, {.Width = 3});
    EXPECT_EQ(boxes.Add(0, {.Width = 4}, "first"), nullptr); // a key in use
    EXPECT_EQ(surface.lab().Count(), 4);                     // template and three: nothing was left loaded
    EXPECT_EQ(boxes.Item(0), nullptr);
    EXPECT_EQ(boxes.Item(4), nullptr);
    EXPECT_EQ(boxes.Item("first"), boxes.Item(1));
    boxes.Remove(2);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Item(2)->ArrayNum(), 3); // until the rebuild
    EXPECT_FALSE(surface.lab().IsLoaded(2));
    pc().Reorder(common::page::Kind::LabelBox);
    EXPECT_EQ(pc().LabelBoxes().Item(2)->ArrayNum(), 2);
    EXPECT_EQ(pc().LabelBoxes().Item(2)->vbIndex(), 3);
    EXPECT_EQ(pc().GetNewCollNum("LabelBox", 3), 2);
    EXPECT_EQ(pc().GetNewCollNum("labelbox", 3), 0);
    EXPECT_EQ(pc().GetNewCollNum("LabelBox", 2), 0);
}

TEST_F(ElementTest, TextBoxAddMapsOlderFieldTypeCodes) {
    struct Case {
        const char* code;
        int places, limit;
        const char* type;
        int placesAfter, limitAfter;
    };
    for (const Case& c : std::vector<Case>{{"0", 3, 0, "L", 0, 250},
                                           {"0", 3, 30, "L", 0, 30},
                                           {"1", 2, 9, "I", 0, 0},
                                           {"2", 2, 9, "U", 0, 0},
                                           {"D", 2, 12, "D", 2, 12}}) {
        designer::TextBox* t = pc().TextBoxes().Add(
            0, {.FieldType = c.code, .DecimalPlaces = c.places, .MaxNumOfChars = c.limit});
        const designer::AXTextBox& box = surface.txt()(t->vbIndex());
        EXPECT_EQ(box.FieldType(), c.type) << c.code;
        EXPECT_EQ(box.DecimalPlaces(), c.placesAfter) << c.code;
        EXPECT_EQ(t->Values().MaxNumOfChars, c.limitAfter) << c.code;
    }
}

TEST_F(ElementTest, PropertyEditsConvertOrLeaveTheValueAndAlwaysSnapshot) {
    designer::TextBox* t =
        pc().TextBoxes().Add(0, {.Width = 10, .Height = 10, .Text = "keep", .MaxNumOfChars = 20});
    const int i = t->vbIndex();
    designer::AXTextBox& box = surface.txt()(i);
    const common::page::TextBoxValues& v = t->Values();
    page().SetLastUndo(-1);
    struct Case {
        const char* name;
        const char* value;
        std::function<bool()> holds;
    };
    const std::vector<Case> cases = {
        {"FieldType", "Currency", [&] { return box.FieldType() == "C"; }},
        {"Appearance", "1 - Inset", [&] { return box.Appearance() == 1; }},
        {"IsReadOnly", "True", [&] { return v.IsReadOnly == -1; }},
        {"IsReadOnly", "maybe", [&] { return v.IsReadOnly == -1; }},
        {"IsReadOnly", "False", [&] { return v.IsReadOnly == 0; }},
        {"MaxNumOfChars", "   ", [&] { return v.MaxNumOfChars == 20; }},
        {"Height", "12.5", [&] { return box.Height() == 12.5f; }},
        {"Height", "abc", [&] { return box.Height() == 12.5f; }},
        {"TipText", "", [&] { return box.TipText().empty(); }},
        {"Text", "", [&] { return box.Text().empty(); }},
        {"Nonsense", "1", [] { return true; }},
    };
    int snapshots = 0;
    for (const Case& c : cases) {
        t->MakePropSetting(i, c.name, c.value);
        EXPECT_TRUE(c.holds()) << c.name << " = " << c.value;
        snapshots = page().LastUndo;
    }
    EXPECT_EQ(snapshots, 5); // one snapshot for each edit that changed the page text
}

// The font and the place take the same conversions in every kind that shows them; the Properties window
// shows what an edit left.
TEST_F(ElementTest, FontAndPlaceEditsConvertAlikeInEveryKind) {
    const std::vector<designer::Element*> elements = {
        pc().TextBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().DropDownBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().LabelBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().AudioSignBoxes().Add(0, {.Width = 10, .Height = 10}),
    };
    struct Case {
        const char *row, *value, *shown;
    };
    const std::vector<Case> cases = {
        {"FontSize", "14", "14"},    {"FontSize", "large", "14"}, {"IsBold", "True", "True"},
        {"IsBold", "perhaps", "True"}, {"IsBold", "0", "False"},   {"Height", "12.5", "12.5"},
        {"Height", "tall", "12.5"},  {"Left", "7.25", "7.25"},    {"Left", "  ", "7.25"},
        {"FontName", "Arial", "Arial"},
    };
    for (designer::Element* e : elements) {
        ASSERT_NE(e, nullptr);
        for (const Case& c : cases) {
            e->MakePropSetting(e->vbIndex(), c.row, c.value);
            rows.rows.clear();
            e->MakePropWindow();
            const Rows::Row* row = rows.Find(c.row);
            ASSERT_NE(row, nullptr) << e->objName() << " " << c.row;
            EXPECT_EQ(row->value, c.shown) << e->objName() << " " << c.row << " = " << c.value;
        }
    }
}

// A value that does not convert is passed over without a word; an edit that fails for any other reason
// (here: a control index that is not loaded) is reported under the kind's edit, never dropped.
TEST_F(ElementTest, PropertyEditsReportFailuresOtherThanARefusedValue) {
    std::vector<designer::Element*> elements = {
        pc().TextBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().DropDownBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().AudioSignBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().LabelBoxes().Add(0, {.Width = 10, .Height = 10}),
        pc().PushButtons().Add(0, {.Width = 10, .Height = 10}),
    };
    for (designer::Element* e : elements) {
        ASSERT_NE(e, nullptr);
        common::DialogScript script;
        e->MakePropSetting(e->vbIndex(), "Height", "abc");
        EXPECT_TRUE(script.asked().empty()) << e->objName();

        script.answer(common::MsgAnswer::OK);
        e->MakePropSetting(99, "Height", "12");
        ASSERT_EQ(script.asked().size(), 1u) << e->objName();
        EXPECT_EQ(script.asked()[0].title.toStdString(), "Error in " + e->objName() + ".MakePropSetting");
        EXPECT_NE(script.asked()[0].text.toStdString().find("'99'"), std::string::npos)
            << script.asked()[0].text.toStdString();
    }
}

// No code per kind: every editable row of every kind's element, typed over through the element's edit,
// is shown by its control as the page model took it, a refused text leaves it as it was without a
// word, and an edit of a control that is not loaded is reported under the kind's edit.
TEST_F(ElementTest, EditsOfEveryKindAreShownAsThePageModelTakesThem) {
    namespace pg = common::page;
    Populate(page());
    static const std::set<std::string_view> places = {"Left", "Top", "Width", "Height", "X1", "Y1", "X2", "Y2"};
    struct Typed {
        const char *text, *shown;
    };
    // What is typed into a row by its editor, and what the row then shows; a second text that is
    // refused follows where the editor refuses any.
    const auto typed = [&](const pg::Row& row) -> std::vector<Typed> {
        switch (row.editor) {
        case pg::Editor::Number:
            if (places.count(row.tag))
                return {{"12.5", "12.5"}, {"ten", "12.5"}};
            return {{"12", "12"}, {"40000", "12"}};
        case pg::Editor::List:
            if (row.tag == "FieldType")
                return {{"Currency", "C"}, {" ", "C"}};
            return {{"1 - Inset", "1"}, {"x", "1"}};
        case pg::Editor::Colour:
            return {{"255", "255"}, {"red", "255"}};
        case pg::Editor::YesNo:
            return {{"0", "False"}, {"-1", "True"}};
        case pg::Editor::Font:
            if (row.tag == "FontName")
                return {{"Arial", "Arial"}, {" ", "Arial"}};
            return {{"14", "14"}, {"large", "14"}};
        default:
            return {{"AB", "AB"}};
        }
    };
    const std::string text = Rewritten();
    for (pg::Kind kind : pg::AllKinds()) {
        const std::string block(pg::Facts(kind).block);
        designer::Element* e = pc().Item(kind, 2);
        ASSERT_NE(e, nullptr) << block;
        const int index = e->vbIndex();
        for (const pg::Row& row : pg::Rows(pg::ReadEntry(kind, common::GetValue(block + "_2", text)).values)) {
            // A picker's text comes from its dialog: a file that is read, a list of commands.
            if (row.editor == pg::Editor::None || row.editor == pg::Editor::Picker)
                continue;
            for (const Typed& t : typed(row)) {
                SCOPED_TRACE(block + " " + row.name + " = '" + t.text + "'");
                common::DialogScript script;
                e->MakePropSetting(index, row.name, t.text);
                EXPECT_TRUE(script.asked().empty());
                rows.rows.clear();
                e->MakePropWindow();
                const Rows::Row* shown = rows.Find(row.name);
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->value, t.shown);
            }
        }
        if (pg::Facts(kind).placing == pg::Placing::Segments)
            continue; // a free line edits its own segments, whatever the index
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        e->MakePropSetting(99, "Top", "12");
        ASSERT_EQ(script.asked().size(), 1u) << block;
        EXPECT_EQ(script.asked()[0].title.toStdString(), "Error in " + e->objName() + ".MakePropSetting");
    }
}

TEST_F(ElementTest, DropDownSelectValueAndAudioSignatureAreNeverCut) {
    designer::DropDownBox* d =
        pc().DropDownBoxes().Add(0, {.List = "1:=a|12:=b", .WhichValue = 1, .SelectValue = 12});
    d->MakePropSetting(d->vbIndex(), "SelectValue", "125");
    EXPECT_EQ(surface.cbo()(d->vbIndex()).SelectValue(), 125);
    EXPECT_EQ(surface.cbo()(d->vbIndex()).Style(), 1); // hidden values go with select-only

    designer::AudioSignBox* a = pc().AudioSignBoxes().Add(0, {.AudioSignature = "RIFFdata", .Text = "Sign"});
    a->MakePropSetting(a->vbIndex(), "AudioSignature", "Xyz");
    EXPECT_EQ(surface.sgn()(a->vbIndex()).AudioSignature(), "RIFFdata");
    EXPECT_EQ(a->PropertyList().find("AudioSignature"), 0u); // still named for a multiple selection
    a->MakePropSetting(a->vbIndex(), "LockAfterSign", "True");
    EXPECT_EQ(surface.sgn()(a->vbIndex()).LockFields(), -1);
    a->MakePropSetting(a->vbIndex(), "Text", "  ");
    EXPECT_EQ(surface.sgn()(a->vbIndex()).Text(), "Sign");
}

// A typed value that would start a tag is refused with the reserved-character message.
// A field control reads and writes its element's values: after a delete rebuilds the collection, the
// control of a remaining field shows the new element's values, a tab number given through the control
// lands in them, and an edit of a row is read through the control at once and saved. The template
// shows no element and stays blank.
TEST_F(ElementTest, FieldControlsShowTheirElementsValuesAcrossARebuild) {
    const auto check = [&](auto collection, common::page::Kind kind, auto& controls) {
        const std::string array(common::page::Facts(kind).array);
        SCOPED_TRACE(array);
        for (const char* refs : {"LabelBox(1)", "LabelBox(2)"})
            (pc().*collection)().Add(0, {.Width = 20, .Height = 20, .Sec508Refs = refs});
        (pc().*collection)().Remove(1);
        pc().Reorder(kind);
        auto& e = *(pc().*collection)().Item(1);
        auto& control = controls(e.vbIndex());
        EXPECT_EQ(control.Sec508Refs(), "LabelBox(2)");
        control.SetTabOrder(7);
        EXPECT_EQ(e.Values().TabIndex, 7);
        e.MakePropSetting(e.vbIndex(), "Sec508Refs", "LabelBox(9)");
        EXPECT_EQ(control.Sec508Refs(), "LabelBox(9)");
        designer::TakeBack(pc(), kind, e.vbIndex());
        const std::string block(common::page::Facts(kind).block);
        const std::string entry = common::GetValue(block + "_1", page().PageText());
        EXPECT_NE(entry.find("<Sec508Refs>LabelBox(9)</Sec508Refs>"), std::string::npos);
        EXPECT_NE(entry.find("<TabIndex>7</TabIndex>"), std::string::npos);
        EXPECT_EQ(controls(0).Sec508Refs(), "");
    };
    namespace pg = common::page;
    check(&designer::PageControls::TextBoxes, pg::Kind::TextBox, surface.txt());
    check(&designer::PageControls::DropDownBoxes, pg::Kind::DropDownBox, surface.cbo());
    check(&designer::PageControls::CheckBoxes, pg::Kind::CheckBox, surface.chk());
    check(&designer::PageControls::AudioSignBoxes, pg::Kind::AudioSignBox, surface.sgn());
}

// The undo of an edit rebuilds the page from the snapshot before it: the control shows the value
// the field had, not the one the edit gave.
TEST_F(ElementTest, UndoOfAFieldEditShowsTheValueBeforeIt) {
    page().SetLastUndo(-1);
    designer::DropDownBox* d = pc().DropDownBoxes().Add(
        0, {.Width = 20, .Height = 20, .List = "a|b", .FieldName = "SIZE", .TableName = "MAIN"});
    page().PageSave(true);
    d->MakePropSetting(d->vbIndex(), "TableName", "ORDERS");
    d->MakePropSetting(d->vbIndex(), "List", "a|b|c");
    EXPECT_EQ(surface.cbo()(d->vbIndex()).TableName(), "ORDERS");
    EXPECT_EQ(surface.cbo()(d->vbIndex()).List(), "a|b|c");
    doc.ReplacePage();
    page().Retrieve(1, Undo("Page1No0.xml"), "");
    const designer::AXCombo& undone = surface.cbo()(pc().DropDownBoxes().Item(1)->vbIndex());
    EXPECT_EQ(std::make_tuple(undone.TableName(), undone.List(), undone.FieldName()),
              std::make_tuple("MAIN", "a|b", "SIZE"));
}

TEST_F(ElementTest, ValuesThatWouldBreakTheTagTextAreRefused) {
    designer::LabelBox* l = pc().LabelBoxes().Add(0, {.Text = "old"});
    designer::PushButton* b = pc().PushButtons().Add(0, {.Text = "Go"});
    struct Case {
        designer::Element* element;
        const char* name;
        const char* value;
        bool refused;
    };
    const std::vector<Case> cases = {{l, "Text", "a </Text> b", true},
                                     {l, "Text", "<b>bold", true},
                                     {l, "Text", "<@group", true},
                                     {l, "Text", "a < b and x<5", false},
                                     {b, "Formula", "Calc:</Formula>", true}};
    for (const Case& c : cases) {
        common::DialogScript script;
        if (c.refused)
            script.answer(common::MsgAnswer::OK);
        c.element->MakePropSetting(c.element->vbIndex(), c.name, c.value);
        ASSERT_EQ(script.asked().size(), c.refused ? 1u : 0u) << c.value;
        if (c.refused) {
            EXPECT_EQ(script.asked()[0].text,
                      "The character, ''<'',  is reserved. Please substitute it with another one.");
        }
    }
    EXPECT_EQ(surface.lab()(l->vbIndex()).Caption(), "a < b and x<5");
    EXPECT_EQ(surface.cmd()(b->vbIndex()).Formula(), "");
}

TEST_F(ElementTest, RowsOfTheTextBoxWindow) {
    designer::TextBox* t =
        pc().TextBoxes().Add(0, {.Width = 100, .Height = 20.5f, .TabIndex = 4, .CanStretch = -1});
    t->MakePropWindow();
    ASSERT_EQ(rows.rows.size(), 32u);
    EXPECT_EQ(rows.rows[26].name, "TabIndex");
    EXPECT_EQ(rows.rows[26].value, "4");
    EXPECT_EQ(rows.Find("CanStretch")->value, "True");
    EXPECT_EQ(rows.Find("Height")->value, "20.5");
    EXPECT_EQ(rows.Find("IsVisible")->note, "EXECUTED ONLY IN THE FILLWRIGHT");
    EXPECT_EQ(
        rows.Find("Sec508Refs")->note,
        "Reference to the label or bitmap caption that the text reader for the visually impaired will read. "
        "(i.e., ''LabelBox(3)|Bitmap(1)'') Separate all items with a \"|\" symbol");
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        EXPECT_EQ(rows.rows[r].row, static_cast<int>(r));
}

// No code per kind: every element's Properties window shows the rows the engine lists from the
// element's entry in the page text, in the same order, and every row that the page text holds with the
// engine's note and value. The rows it does not hold (a grid's current cell, a free line's segment count)
// are the kind's own.
TEST_F(ElementTest, PropertiesWindowOfEveryKindShowsWhatThePageTextHolds) {
    namespace pg = common::page;
    Populate(page());
    const std::string text = Rewritten(); // the elements as a stored page gives them back
    for (pg::Kind kind : pg::AllKinds()) {
        const std::string block(pg::Facts(kind).block);
        SCOPED_TRACE(block);
        designer::Element* e = pc().Item(kind, 2);
        ASSERT_NE(e, nullptr);
        const std::vector<pg::Row> expected =
            pg::Rows(pg::ReadEntry(kind, common::GetValue(block + "_2", text)).values);
        rows.rows.clear();
        e->MakePropWindow();
        ASSERT_EQ(rows.rows.size(), expected.size());
        for (std::size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(rows.rows[r].row, static_cast<int>(r));
            EXPECT_EQ(rows.rows[r].name, expected[r].name);
            if (expected[r].tag.empty())
                continue;
            EXPECT_EQ(rows.rows[r].note, expected[r].note) << expected[r].name;
            EXPECT_EQ(rows.rows[r].value, expected[r].value) << expected[r].name;
        }
    }
}

// What only the element objects hold survives the rebuild of their collection.
TEST_F(ElementTest, RebuildAfterDeleteKeepsWhatOnlyTheElementsHold) {
    const std::string original = PictureBytes(Qt::red, "PNG");
    for (int k = 1; k <= 3; ++k) {
        pc().Bitmaps().Add(0, {.Width = 4,
                               .Height = 3,
                               .ImageFile = "/p/signa" + std::to_string(k) + ".png",
                               .Caption = "c" + std::to_string(k),
                               .IsVisible = k != 3,
                               .Data = original});
        pc().StraightLines().Add(0, {.X2 = 10, .Orientation = k});
    }
    pc().Bitmaps().Remove(1);
    pc().Reorder(common::page::Kind::Bitmap);
    pc().StraightLines().Remove(1);
    pc().Reorder(common::page::Kind::StraightLine);
    const designer::Bitmap* b = pc().Bitmaps().Item(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PictureFile(), "/p/signa3.png");
    EXPECT_EQ(b->Caption(), "c3");
    EXPECT_EQ(b->Data(), original); // the bytes first chosen, not the picture saved again
    EXPECT_FALSE(b->IsVisible());
    EXPECT_EQ(pc().StraightLines().Item(1)->Orientation(), 2);
    EXPECT_EQ(pc().StraightLines().Item(2)->Orientation(), 3);
}

TEST_F(ElementTest, FreeLinesLoadedFromPageTextSurviveARebuild) {
    Populate(page());
    Load(page().PageText());
    ASSERT_EQ(pc().FreeLines().Count(), 3);
    pc().Reorder(common::page::Kind::FreeLine);
    ASSERT_EQ(pc().FreeLines().Count(), 3);
    EXPECT_EQ(pc().FreeLines().Item(2)->FirstSegment, 4);
    EXPECT_EQ(pc().FreeLines().Item(2)->LastSegment, 7);
    // Segments tagged by the surface are grouped by their code.
    for (int k = 1; k <= 3; ++k)
        surface.fln()(k).Tag = "1|2|3|4|007";
    pc().Reorder(common::page::Kind::FreeLine);
    EXPECT_EQ(pc().FreeLines().Count(), 3);
    EXPECT_EQ(pc().FreeLines().Item(1)->FirstSegment, 1);
    EXPECT_EQ(pc().FreeLines().Item(1)->LastSegment, 3);
}

// Picture bytes that hold their own closing tag are saved again before any page text can hold them.
TEST_F(ElementTest, PictureBytesHoldingTheirClosingTagAreReEncoded) {
    std::string bytes = PictureBytes(Qt::blue, "BMP");
    bytes += "</Data>"; // trailing bytes a BMP reader ignores
    designer::Bitmap* b = pc().Bitmaps().Add(0, {.Width = 4, .Height = 3, .Data = bytes});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Data().find("</Data>"), std::string::npos);
    EXPECT_TRUE(surface.pic()(b->vbIndex()).HasPicture());
    const std::string text = Rewritten();
    EXPECT_EQ(common::GetValue("Data", text), pc().Bitmaps().Item(1)->Data());

    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_EQ(pc().Bitmaps().Add(0, {.Width = 4, .Data = "not a picture </Data>"}), nullptr);
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(ElementTest, StraightLineOrientationStraightensAboutTheMidpoint) {
    struct Case {
        float x1, y1, x2, y2;
        const char* value;
        float ex1, ey1, ex2, ey2;
    };
    for (const Case& c : std::vector<Case>{{10, 10, 40, 50, "2 - Vertical", 25, 5, 25, 55},
                                           {0, 0, 3, 4, "1 - Horizontal", 0, 2, 4, 2},
                                           {1, 2, 3, 4, "0 - None Set", 1, 2, 3, 4}}) {
        designer::StraightLine* l =
            pc().StraightLines().Add(0, {.X1 = c.x1, .X2 = c.x2, .Y1 = c.y1, .Y2 = c.y2});
        l->MakePropSetting(l->vbIndex(), "Orientation", c.value);
        const designer::LineControl& line = surface.lin()(l->vbIndex());
        EXPECT_EQ(line.Values().X1, c.ex1) << c.value;
        EXPECT_EQ(line.Values().Y1, c.ey1) << c.value;
        EXPECT_EQ(line.Values().X2, c.ex2) << c.value;
        EXPECT_EQ(line.Values().Y2, c.ey2) << c.value;
    }
}

// A straight line's and a rich text box's colour are taken only as a whole number through and through:
// any other text gives no element of the two, and the rebuild goes on with the next entries.
TEST_F(ElementTest, AColourThatIsNoWholeNumberGivesNoLineOrRichTextBox) {
    const auto line = [](int n, const std::string& colour) {
        const std::string name = "StraightLine_" + std::to_string(n);
        return "\t<" + name + ">\r\n\t\t<BorderWidth>2</BorderWidth>\r\n\t\t<BorderStyle>1</BorderStyle>\r\n"
               "\t\t<BorderColor>" + colour + "</BorderColor>\r\n\t\t<X1>1</X1>\r\n\t\t<Y1>2</Y1>\r\n"
               "\t\t<X2>30</X2>\r\n\t\t<Y2>4</Y2>\r\n\t</" + name + ">\r\n";
    };
    const auto richText = [](const std::string& colour) {
        return "\t<RichTextBox_1>\r\n\t\t<Height>20</Height>\r\n\t\t<Width>50</Width>\r\n\t\t<Left>5</Left>\r\n"
               "\t\t<Top>6</Top>\r\n\t\t<TextRTF>{\\rtf1 x}</TextRTF>\r\n\t\t<BackColor>" + colour +
               "</BackColor>\r\n\t\t<BorderStyle>1</BorderStyle>\r\n\t</RichTextBox_1>\r\n";
    };
    struct Case {
        std::string colour;
        std::optional<long long> taken; // nothing: no element
    };
    for (const Case& c : std::vector<Case>{{"255", 255},
                                           {" 7 ", 7},
                                           {"12.5", 12},
                                           {"12x", std::nullopt},
                                           {"", std::nullopt},
                                           {"99999999999", std::nullopt}}) {
        SCOPED_TRACE("colour \"" + c.colour + "\"");
        Load("<PAGE_HEADER>\r\n\t<WIDTH>768</WIDTH>\r\n\t<HEIGHT>1024</HEIGHT>\r\n\t<BACK_COLOR>0</BACK_COLOR>\r\n"
             "</PAGE_HEADER>\r\n<CONTROLS>\r\n" +
             line(1, c.colour) + line(2, "65280") +
             richText(c.colour) + "</CONTROLS>\r\n");
        ASSERT_EQ(pc().StraightLines().Count(), c.taken ? 2 : 1);
        ASSERT_EQ(pc().RichTextBoxes().Count(), c.taken ? 1 : 0);
        const designer::StraightLine* last = pc().StraightLines().Item(pc().StraightLines().Count());
        EXPECT_EQ(surface.lin()(last->vbIndex()).Values().BorderColor, 65280);
        if (c.taken) {
            EXPECT_EQ(surface.lin()(pc().StraightLines().Item(1)->vbIndex()).Values().BorderColor, *c.taken);
            EXPECT_EQ(surface.rtb()(pc().RichTextBoxes().Item(1)->vbIndex()).BackColor(), *c.taken);
        }
    }
}
