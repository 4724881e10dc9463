// A design made from a fresh start the way an author makes it: File > New through Document
// Properties, elements drawn by the toolbar and the insert menus, a value typed into the Properties
// window, a move and a handle resize by the mouse, Undo, Save As and Compile; the compiled form is
// then opened by the reader's document code and every value is checked there. A second design holds
// one element of every kind, each drawn by its insert tool, and reads each back after reopening and
// in the compiled form.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/canvas/InsertTool.h"
#include "designer/properties/PropertiesWindowHost.h"
#include "designer/selection/SelectionContext.h"
#include "tests/reader/document/FormFixture.h"

#include "common/text/Ini.h"
#include "designer/wizards/ActiveWizard.h"
#include "designer/wizards/CreationWizard.h"

#include <QImage>
#include <QTest>
#include <array>
#include <map>
#include <sstream>

namespace {

using common::page::Kind;
using designer::InsertTool;
using shelltest::Exists;

// How many elements of each drawn kind a page holds, in the designer or in the reader.
template <class Controls> std::array<int, 7> Kinds(Controls& pc) {
    return {static_cast<int>(pc.TextBoxes().Count()),   static_cast<int>(pc.DropDownBoxes().Count()),
            static_cast<int>(pc.CheckBoxes().Count()),  static_cast<int>(pc.LabelBoxes().Count()),
            static_cast<int>(pc.PushButtons().Count()), static_cast<int>(pc.StraightLines().Count()),
            static_cast<int>(pc.ArtShapes().Count())};
}

// The tools the drawing rows below arm.
using K = common::page::Kind;
const InsertTool& For(K kind) {
    return InsertTool::For(kind);
}
const InsertTool& Signature() {
    return InsertTool::Signature();
}

// One element of every kind, each drawn by its own insert tool on the bare page: the command that arms
// the tool (none where no command arms it: the test arms the tool), the frame dragged, and the element
// as it reads back (place, size, and what the kind holds) after save and reopen and in the compiled form.
struct DrawnKind {
    const char* kind;
    const char* command;
    const designer::InsertTool& tool;
    QPoint from, to;
    const char* readBack;
};
const DrawnKind kDrawnKinds[] = {
    {"TextBox", "TextBox", For(K::TextBox), {40, 40}, {200, 62}, "40,40 160x22 TXT_1 SURVEY"},
    {"DropDownBox", "DropDownBox", For(K::DropDownBox), {40, 100}, {200, 122}, "40,100 160x22 CBO_1 SURVEY"},
    {"CheckBox", "CheckBox", For(K::CheckBox), {40, 160}, {56, 176}, "40,160 16x16 CHK_1 SURVEY"},
    {"LabelBox", "LabelBox", For(K::LabelBox), {260, 40}, {360, 60}, "260,40 100x20"},
    {"PushButton", "PushButton", For(K::PushButton), {260, 100}, {360, 130}, "260,100 100x30"},
    {"StraightLine", "mnuLine", For(K::StraightLine), {40, 300}, {300, 300}, "40,300 300,300"},
    {"ArtShape", "mnuArtShape", For(K::ArtShape), {400, 300}, {480, 360}, "400,300 80x60 shape 0"},
    {"Bitmap", "mnuBitmap", For(K::Bitmap), {40, 400}, {120, 460}, "40,400 80x60 picture 4x3"},
    {"FreeLine", "mnuFreeLine", For(K::FreeLine), {200, 400}, {260, 440}, "200,400 230,420 260,440"},
    {"RichTextBox",
     "mnuRichText",
     For(K::RichTextBox),
     {300, 400},
     {500, 460},
     "300,400 200x60 Terms of sale"},
    {"GridBox", "mnuGrid", For(K::GridBox), {40, 500}, {340, 560}, "40,500 300x60 ITEMS 2x1"},
    {"AudioSignBox", nullptr, For(K::AudioSignBox), {400, 500}, {560, 530}, "400,500 160x30 sgn_1"},
    {"GraphicSignature",
     "mnuGraphicSignBox",
     Signature(),
     {40, 600},
     {211, 634},
     "40,600 171x34 picture 171x34"},
};

std::string Place(double left, double top, double width, double height) {
    std::ostringstream out;
    out << left << "," << top << " " << width << "x" << height;
    return out.str();
}
std::string Place(const QRect& r) {
    return Place(r.left(), r.top(), r.width(), r.height());
}
std::string Point(double x, double y) {
    std::ostringstream out;
    out << x << "," << y;
    return out.str();
}
std::string Picture(const std::string& data) {
    const QImage image = QImage::fromData(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    return "picture " + std::to_string(image.width()) + "x" + std::to_string(image.height());
}
std::string Text(const QString& s) {
    return s.toStdString();
}

// Each kind's element of a designer page as DrawnKind::readBack writes it; a kind missing from the
// page is missing from the result. The first picture is the one chosen from a file, the second the
// signature.
std::map<std::string, std::string> ReadBack(designer::frmDesign& s, designer::SelectionSurface& canvas,
                                            designer::PageControls& pc) {
    std::map<std::string, std::string> out;
    const auto box = [&](const char* array, int vb) {
        const designer::CanvasControl c = designer::CanvasControl::Of(*common::page::KindOfArray(array), vb);
        const designer::ControlBox b = designer::BoxOf(s, canvas, c);
        return Place(b.Left, b.Top, b.Width, b.Height);
    };
    if (pc.TextBoxes().Count() == 1) {
        const designer::AXTextBox& c = s.txt()(pc.TextBoxes().Item(1)->vbIndex());
        out["TextBox"] =
            box("txt", pc.TextBoxes().Item(1)->vbIndex()) + " " + c.FieldName() + " " + c.TableName();
    }
    if (pc.DropDownBoxes().Count() == 1) {
        const designer::AXCombo& c = s.cbo()(pc.DropDownBoxes().Item(1)->vbIndex());
        out["DropDownBox"] =
            box("cbo", pc.DropDownBoxes().Item(1)->vbIndex()) + " " + c.FieldName() + " " + c.TableName();
    }
    if (pc.CheckBoxes().Count() == 1) {
        const designer::AXCheckBox& c = s.chk()(pc.CheckBoxes().Item(1)->vbIndex());
        out["CheckBox"] =
            box("chk", pc.CheckBoxes().Item(1)->vbIndex()) + " " + c.FieldName() + " " + c.TableName();
    }
    if (pc.LabelBoxes().Count() == 1)
        out["LabelBox"] = box("lab", pc.LabelBoxes().Item(1)->vbIndex());
    if (pc.PushButtons().Count() == 1)
        out["PushButton"] = box("cmd", pc.PushButtons().Item(1)->vbIndex());
    if (pc.StraightLines().Count() == 1) {
        const designer::LineControl& l = s.lin()(pc.StraightLines().Item(1)->vbIndex());
        out["StraightLine"] = Point(l.Values().X1, l.Values().Y1) + " " + Point(l.Values().X2, l.Values().Y2);
    }
    if (pc.ArtShapes().Count() == 1) {
        const designer::ShapeControl& c = s.shp()(pc.ArtShapes().Item(1)->vbIndex());
        out["ArtShape"] = Place(c.Values().Left, c.Values().Top, c.Values().Width, c.Values().Height) +
                          " shape " + std::to_string(c.Values().Shape);
    }
    const char* pictures[] = {"Bitmap", "GraphicSignature"};
    for (int p = 1; p <= std::min(pc.Bitmaps().Count(), 2); ++p)
        out[pictures[p - 1]] =
            box("pic", pc.Bitmaps().Item(p)->vbIndex()) + " " + Picture(pc.Bitmaps().Item(p)->Data());
    if (pc.FreeLines().Count() == 1) {
        const designer::FreeLine& f = *pc.FreeLines().Item(1);
        std::string points = Point(s.fln()(f.FirstSegment).Values().X1, s.fln()(f.FirstSegment).Values().Y1);
        for (int k = f.FirstSegment; k <= f.LastSegment; ++k)
            points += " " + Point(s.fln()(k).Values().X2, s.fln()(k).Values().Y2);
        out["FreeLine"] = points;
    }
    if (pc.RichTextBoxes().Count() == 1) {
        const int vb = pc.RichTextBoxes().Item(1)->vbIndex();
        out["RichTextBox"] =
            box("rtb", vb) + " " + QString::fromStdString(s.rtb()(vb).Text()).trimmed().toStdString();
    }
    if (pc.GridBoxes().Count() == 1) {
        const int vb = pc.GridBoxes().Item(1)->vbIndex();
        const designer::AXGridBox& g = s.grd()(vb);
        out["GridBox"] = box("grd", vb) + " " + g.GridName + " " + std::to_string(g.GridNumOfCols) + "x" +
                         std::to_string(g.GridNumOfRows);
    }
    if (pc.AudioSignBoxes().Count() == 1) {
        const int vb = pc.AudioSignBoxes().Item(1)->vbIndex();
        out["AudioSignBox"] = box("sgn", vb) + " " + s.sgn()(vb).FieldName();
    }
    return out;
}

// The same for the compiled form's first page as the reader's document code opened it.
std::map<std::string, std::string> ReadBack(reader::frmDesign& s, reader::PageControls& pc) {
    std::map<std::string, std::string> out;
    if (pc.TextBoxes().Count() == 1) {
        const auto* c = pc.TextBoxes().Item(1)->vbControl;
        out["TextBox"] = Place(c->geometry()) + " " + Text(c->FieldName()) + " " + Text(c->TableName());
    }
    if (pc.DropDownBoxes().Count() == 1) {
        const auto* c = pc.DropDownBoxes().Item(1)->vbControl;
        out["DropDownBox"] = Place(c->geometry()) + " " + Text(c->FieldName()) + " " + Text(c->TableName());
    }
    if (pc.CheckBoxes().Count() == 1) {
        const auto* c = pc.CheckBoxes().Item(1)->vbControl;
        out["CheckBox"] = Place(c->geometry()) + " " + Text(c->FieldName()) + " " + Text(c->TableName());
    }
    if (pc.LabelBoxes().Count() == 1)
        out["LabelBox"] = Place(pc.LabelBoxes().Item(1)->vbControl->geometry());
    if (pc.PushButtons().Count() == 1)
        out["PushButton"] = Place(pc.PushButtons().Item(1)->vbControl->geometry());
    if (pc.StraightLines().Count() == 1) {
        const auto& l = pc.StraightLines().Item(1)->vbControl->Values();
        out["StraightLine"] = Point(l.X1, l.Y1) + " " + Point(l.X2, l.Y2);
    }
    if (pc.ArtShapes().Count() == 1) {
        const auto& c = pc.ArtShapes().Item(1)->vbControl->Values();
        out["ArtShape"] = Place(c.Left, c.Top, c.Width, c.Height) + " shape " + std::to_string(c.Shape);
    }
    const char* pictures[] = {"Bitmap", "GraphicSignature"};
    for (int p = 1; p <= std::min(pc.Bitmaps().Count(), 2); ++p)
        out[pictures[p - 1]] =
            Place(pc.Bitmaps().Item(p)->vbControl->geometry()) + " " + Picture(pc.Bitmaps().Item(p)->values.Data);
    if (pc.FreeLines().Count() == 1) {
        const auto& f = pc.FreeLines().Item(1)->values;
        const auto& first = s.fln(static_cast<int>(f.FirstSegment)).Values();
        std::string points = Point(first.X1, first.Y1);
        for (int k = static_cast<int>(f.FirstSegment); k <= f.LastSegment; ++k)
            points += " " + Point(s.fln(k).Values().X2, s.fln(k).Values().Y2);
        out["FreeLine"] = points;
    }
    if (pc.RichTextBoxes().Count() == 1) {
        const auto* c = pc.RichTextBoxes().Item(1)->vbControl;
        out["RichTextBox"] = Place(c->geometry()) + " " + Text(c->PlainText().trimmed());
    }
    if (pc.GridBoxes().Count() == 1) {
        const auto* g = pc.GridBoxes().Item(1)->vbControl;
        out["GridBox"] = Place(g->geometry()) + " " + Text(g->GridName()) + " " +
                         std::to_string(g->GridNumOfCols) + "x" + std::to_string(g->GridNumOfRows);
    }
    if (pc.AudioSignBoxes().Count() == 1) {
        const auto* c = pc.AudioSignBoxes().Item(1)->vbControl;
        out["AudioSignBox"] = Place(c->geometry()) + " " + Text(c->FieldName());
    }
    return out;
}

// What the grid wizard hands back for a one-row grid of two columns.
designer::ActiveWizard ItemsGrid() {
    designer::ActiveWizard w;
    w.TableName = "ITEMS";
    w.NumCols = 2;
    w.NumRows = 1;
    w.ColName = "|A|B";
    w.ColDataType = "|L|I";
    w.ColMaxChars = "|35|";
    w.Aligns = "|0|1";
    w.CellValue = "|x|5";
    w.CellLefts = "|0|150";
    w.CellTops = "|0|0";
    w.CellWidths = "|150|150";
    w.CellHeights = "|60|60";
    w.CellColors = "|16777215|16777215";
    w.FontNames = "|Arial|Arial";
    w.FontSizes = "|8|8";
    w.Tag = "|1~1|1~2";
    w.Tip = "|Row1,Col1|Row1,Col2";
    w.Formula = "|0|0";
    return w;
}

// A compiled form as the reader opens it.
struct CompiledForm {
    fixture::RecordingShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument reader{shell, surface};
};

class EndToEnd : public shelltest::ShellTest {
protected:
    // Make Form into `form`, answering its file dialog; any other dialog fails the test.
    void Compile(const std::string& form) {
        dialogs.onUnanswered = [](const common::DialogRequest& r) {
            ADD_FAILURE() << "unexpected dialog: " << r.title.toStdString() << ": " << r.text.toStdString();
        };
        dialogs.answer(std::optional<QString>(QString::fromStdString(form)));
        Trigger("mnuMakeForm");
        ASSERT_TRUE(Exists(form));
    }
    void Drag(QWidget* w, QPoint from, QPoint to) {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    // The row of the Properties window that shows `name`; -1 when none does.
    static int Row(const designer::frmCtlProps& w, const QString& name) {
        for (int i = 0; i < w.RowCount(); ++i)
            if (w.txtProp[static_cast<std::size_t>(i)]->text() == name)
                return i;
        return -1;
    }
    // The visible handle of the selection whose position tag is `tag` ("7" bottom right).
    const designer::HandleLabel* Handle(const char* tag) {
        designer::HandleLabels& lbl = window->Canvas().lbl();
        for (int i = 1; i <= lbl.UBound(); ++i)
            if (const designer::HandleLabel* h = lbl.Find(i); h && h->Visible && h->Tag == tag)
                return h;
        return nullptr;
    }
};

TEST_F(EndToEnd, ADesignDrawnTypedMovedUndoneSavedAndCompiledOpensInTheReader) {
    for (const char* key : {"ForTextBox", "ForDropDownBox", "ForCheckBox", "ForButton"})
        common::WriteIniValue("Wizards", key, "1"); // no wizard: each kind takes its built-in values
    window->resize(1200, 900);
    window->show();

    AnswerDocumentProperties([](designer::frmFormProperties& d) {
        PickLetter(d);
        d.txtNAME->setText(QStringLiteral("Survey"));
        d.txtAUTHOR->setText(QStringLiteral("R. Ames"));
        d.txtDATABASE_TABLE_NAME->setText(QStringLiteral("SURVEY"));
    });
    Trigger("mnuFileNew");
    ASSERT_TRUE(answeredProperties);
    ASSERT_TRUE(window->IsDocumentOpen());
    ASSERT_NE(window->SelectionState(), nullptr);
    designer::frmDesign& s = window->Surface();
    ASSERT_EQ(window->CanvasState().Page(), &window->Page());

    // One element of each kind that needs no picture or wizard, by the toolbar buttons (named by their
    // keys) or the insert menus.
    const auto draw = [&](const char* command, QPoint from, QPoint to) {
        Trigger(command);
        Drag(&s, from, to);
        EXPECT_TRUE(designer::GetInsertTool().IsPointer()) << command;
    };
    draw("TextBox", {40, 40}, {200, 62});
    draw("DropDownBox", {40, 100}, {200, 122});
    draw("CheckBox", {40, 160}, {56, 176});
    draw("LabelBox", {260, 40}, {360, 60});
    draw("PushButton", {260, 100}, {360, 130});
    draw("mnuLine", {40, 300}, {300, 300});
    draw("mnuArtShape", {400, 300}, {480, 360});
    designer::PageControls& pc = window->Page().PageControls();
    const std::array<int, 7> oneOfEach{1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(Kinds(pc), oneOfEach);

    // The text box pressed becomes the active element; the Properties window shows it and takes a
    // field name typed into its row.
    designer::AXTextBox& box = s.txt()(pc.TextBoxes().Item(1)->vbIndex());
    QTest::mouseClick(&box, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(window->CanvasState().ActiveControlRecord().ControlType(), "TextBox");
    Trigger("mnuProperties");
    designer::frmCtlProps* props = window->PropertiesWindow().Window();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->isVisible());
    const int fieldRow = Row(*props, QStringLiteral("FieldName"));
    ASSERT_GE(fieldRow, 0);
    QLineEdit* cell = props->txtValue[static_cast<std::size_t>(fieldRow)];
    QTest::mouseClick(props->txtProp[static_cast<std::size_t>(fieldRow)], Qt::LeftButton, {}, {5, 5});
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("CITY"));

    // The next press on the canvas commits the row being edited first; a drag of the box moves it by
    // the pointer's distance.
    const float left = box.Left(), top = box.Top();
    QTest::mousePress(&box, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(box.FieldName(), "CITY");
    QTest::mouseMove(&box, {40, 30});
    QTest::mouseRelease(&box, Qt::LeftButton, {}, {40, 30});
    EXPECT_EQ(std::make_tuple(box.Left(), box.Top()), std::make_tuple(left + 30, top + 20));

    // Its bottom-right handle widens and heightens it; Undo takes the resize back.
    const designer::HandleLabel* h = Handle("7");
    ASSERT_NE(h, nullptr);
    const float width = box.Width(), height = box.Height();
    const QPoint grab(static_cast<int>(h->Left) + 3, static_cast<int>(h->Top) + 3);
    QTest::mousePress(&s, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&s, grab + QPoint(20, 10));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, grab + QPoint(20, 10));
    EXPECT_GT(box.Width(), width);
    EXPECT_GT(box.Height(), height);
    Trigger("mnuEditUndo");
    designer::PageControls& after = window->Page().PageControls();
    ASSERT_EQ(after.TextBoxes().Count(), 1);
    const designer::AXTextBox& undone = s.txt()(after.TextBoxes().Item(1)->vbIndex());
    EXPECT_EQ(std::make_tuple(undone.Left(), undone.Top(), undone.Width(), undone.Height()),
              std::make_tuple(left + 30, top + 20, width, height));
    EXPECT_EQ(undone.FieldName(), "CITY");

    // Save As, then Compile into a form document.
    const std::string design = working + "Documents/Survey Copy.dsgn";
    dialogs.answer(std::optional<QString>(QString::fromStdString(design)));
    Trigger("mnuFileSaveAs");
    EXPECT_TRUE(Exists(design));
    const std::string form = working + "Survey.kwf";
    ASSERT_NO_FATAL_FAILURE(Compile(form));
    CompiledForm compiled;
    ASSERT_TRUE(compiled.reader.DocumentSetUp(form));
    reader::ActiveDocument& reader = compiled.reader;
    EXPECT_EQ(reader.Pages().Count(), 1);
    EXPECT_EQ(reader.Author, "R. Ames");
    reader::PageControls& read = reader.Page().PageControls();
    ASSERT_EQ(read.TextBoxes().Count(), 1);
    const auto* text = read.TextBoxes().Item(1)->vbControl;
    EXPECT_EQ(text->FieldName(), QStringLiteral("CITY"));
    EXPECT_EQ(text->TableName(), QStringLiteral("SURVEY"));
    EXPECT_EQ(text->geometry(), QRect(int(left) + 30, int(top) + 20, int(width), int(height)));
    EXPECT_EQ(Kinds(read), oneOfEach);
}

TEST_F(EndToEnd, EveryKindDrawnByItsInsertModeReadsBackAfterReopeningAndInTheCompiledForm) {
    for (const char* key : {"ForTextBox", "ForDropDownBox", "ForCheckBox", "ForButton", "ForAudioSignBox"})
        common::WriteIniValue("Wizards", key, "1");
    window->resize(1200, 900);
    window->show();
    AnswerDocumentProperties([](designer::frmFormProperties& d) {
        PickLetter(d);
        d.txtNAME->setText(QStringLiteral("Survey"));
        d.txtDATABASE_TABLE_NAME->setText(QStringLiteral("SURVEY"));
    });
    Trigger("mnuFileNew");
    ASSERT_TRUE(window->IsDocumentOpen());
    designer::frmDesign& s = window->Surface();

    // The files the choosers are answered with: a 4 x 3 picture and a rich text file.
    const std::string picture = working + "Documents/logo.bmp", rich = working + "Documents/terms.rtf";
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
    shelltest::WriteAll(rich, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Terms of \\b sale\\b0\\par}");
    // The grid wizard is the one wizard shown whatever its key says: it is answered through the seam.
    int grids = 0;
    window->Canvas().runWizard = [&](designer::WizardKind kind) -> std::optional<designer::ActiveWizard> {
        EXPECT_EQ(kind, designer::WizardKind::GridBox);
        ++grids;
        return ItemsGrid();
    };

    for (const DrawnKind& k : kDrawnKinds) {
        SCOPED_TRACE(k.kind);
        if (k.command)
            Trigger(k.command);
        else
            designer::SetInsertTool(k.tool);
        ASSERT_EQ(designer::GetInsertTool().Name(), k.tool.Name());
        if (&k.tool == &InsertTool::For(Kind::Bitmap))
            dialogs.answer(std::optional<QString>(QString::fromStdString(picture)));
        if (&k.tool == &InsertTool::For(Kind::RichTextBox))
            dialogs.answer(std::optional<QString>(QString::fromStdString(rich)));
        QTest::mousePress(&s, Qt::LeftButton, {}, k.from);
        if (&k.tool == &InsertTool::For(Kind::FreeLine)) // the stroke bends at its midpoint: two segments
            QTest::mouseMove(&s, (k.from + k.to) / 2);
        QTest::mouseMove(&s, k.to);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, k.to);
        EXPECT_TRUE(designer::GetInsertTool().IsPointer());
        EXPECT_EQ(dialogs.pending(), 0u) << "the chooser was asked";
    }
    EXPECT_EQ(grids, 1);
    std::map<std::string, std::string> expected;
    for (const DrawnKind& k : kDrawnKinds)
        expected[k.kind] = k.readBack;
    EXPECT_EQ(ReadBack(s, window->Canvas(), window->Page().PageControls()), expected) << "as drawn";

    const std::string design = working + "Documents/Survey.dsgn";
    dialogs.answer(std::optional<QString>(QString::fromStdString(design)));
    Trigger("mnuFileSaveAs");
    ASSERT_TRUE(Exists(design));
    ASSERT_TRUE(window->mnuFileClose_Click());
    window->InvokeFile(design);
    ASSERT_TRUE(window->IsDocumentOpen());
    EXPECT_EQ(ReadBack(window->Surface(), window->Canvas(), window->Page().PageControls()), expected)
        << "after saving and reopening";

    const std::string form = working + "Survey.kwf";
    ASSERT_NO_FATAL_FAILURE(Compile(form));
    CompiledForm compiled;
    ASSERT_TRUE(compiled.reader.DocumentSetUp(form));
    EXPECT_EQ(ReadBack(compiled.surface, compiled.reader.Page().PageControls()), expected)
        << "in the compiled form";
}

} // namespace
