/*
 * Sets up a real design surface, document and selection context in memory, and replaces the parts
 * around them with doubles that tests can read and set. The context reaches the document, page and
 * active control through pointers and callbacks, and the page calls back into the context to
 * release or select. A test creates elements with the fixture's helpers, which return a control
 * naming the new element by its index on the surface. It then puts that control into the selection
 * with Pick, or goes through Record to imitate a click, and checks the selection, the Shell fields
 * or the files in the working folder.
 */
#pragma once
// A design surface with a page object over a one-page document in a fresh working folder, and the
// selection's context over it with doubles of the canvas, the shell and the active control record.
#include "designer/elements/ActivePage.h"
#include "common/richtext/BitmapBytes.h"
#include "designer/selection/SegmentTag.h"
#include "designer/selection/SelectionContext.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <map>
#include <optional>
#include <vector>

namespace seltest {

// Keeps the latest dirty mark so that a test can read it; everything else is left to the null
// window.
struct Window : designer::NullDocumentWindow {
    QString dirtyMark;
    void setDirtyMark(const QString& m) override { dirtyMark = m; }
};

// The canvas: the handle labels, and fake boxes noted by the rich text box they stand for.
struct Canvas : designer::SelectionSurface {
    designer::HandleLabels handles{"lbl", designer::NewHandleLabel};
    // The pointers are not owned: a noted box must still exist when a test follows its pointer.
    // Unloading only empties this list.
    std::vector<const designer::RichTextControl*> fakeBoxes;
    designer::HandleLabels& lbl() override { return handles; }
    void AddFakeBox(designer::RichTextControl& box) override { fakeBoxes.push_back(&box); }
    void UnloadFakeBoxes() override { fakeBoxes.clear(); }
    void Refresh() override {}
};

// Works in both directions: a test presets fields such as straightDown or grabX for the selection
// to read, and reads back what the selection wrote.
struct Shell : designer::SelectionShell {
    // Holds the last state set for each item; an item that was never set has no entry, which
    // differs from one that was disabled.
    std::map<designer::SelectionMenu, bool> menus;
    bool nameField = false, propertyWindow = false, straightDown = false, autoIncrement = false;
    // Counts the calls of SetProperties, so a test can tell one refresh from several.
    int refreshed = 0;
    std::string fullPath;
    float grabX = 0, grabY = 0;
    void SetMenuEnabled(designer::SelectionMenu item, bool enabled) override { menus[item] = enabled; }
    void SetNameFieldVisible(bool v) override { nameField = v; }
    void SetFullPath(const std::string& text) override { fullPath = text; }
    std::string FullPath() const override { return fullPath; }
    bool PasteStraightDown() const override { return straightDown; }
    bool PasteAutoIncrement() const override { return autoIncrement; }
    float GrabRatioX() const override { return grabX; }
    float GrabRatioY() const override { return grabY; }
    void SetGrabRatioX(float v) override { grabX = v; }
    void SetGrabRatioY(float v) override { grabY = v; }
    bool IsPropertyWindowOpen() const override { return propertyWindow; }
    void SetProperties() override { ++refreshed; }
    // True only when all four menus for multiple selections were set and are enabled. The count
    // comes before the lookup because at() throws for an item without an entry.
    bool MultiMenus() const {
        bool all = true;
        for (auto item : {designer::SelectionMenu::AlignHorizontal, designer::SelectionMenu::AlignVertical,
                          designer::SelectionMenu::SetTabs, designer::SelectionMenu::EditGroupMake})
            all = all && menus.count(item) && menus.at(item);
        return all;
    }
};

// The active control record as far as the selection drives it: a test makes the element active and
// replaces or extends the selection by the page's Shift flag; the hit tests find the newest shape
// whose box holds the point, or the newest line with an end at the point.
struct Record : designer::ActiveControlView {
    // Null until SetUp fills it in; the hit tests and both helpers below go through it.
    designer::SelectionContext* context = nullptr;
    std::string type, name;
    // The first is the control's index on the surface, the second its place in the page's
    // collection, counted from 1. The two numbers can differ for the same element.
    int first = 0, position = 0;

    std::string ControlType() const override { return type; }
    std::string ControlName() const override { return name; }
    int FirstIndex() const override { return first; }
    int CollectionIndex() const override { return position; }

    // Makes the element active and then updates the selection. With A selected, clicking B leaves
    // only B, or A and B if Shift is down; clicking A again changes nothing, so a multiple
    // selection survives a click on one of its members. The block name must be a known one, as its
    // kind is dereferenced unchecked.
    bool Windowed(const std::string& kind, int index) {
        type = kind;
        const designer::CanvasControl control =
            designer::CanvasControl::Of(*common::page::KindOfBlock(kind), index);
        name = control.ArrayName();
        first = index;
        designer::ActivePage& page = context->Page();
        position = page.PageControls().GetNewCollNum(kind, index);
        auto set = context->SelectionRef();
        if (!set->IsAlreadyAdded(control)) {
            if (!page.ShiftDown)
                context->ReleaseSelection();
            // The selection is fetched again so that the element goes into the set the context
            // holds after the release, not the one asked above.
            auto fresh = context->SelectionRef();
            fresh->Add(position, control, index, 0);
            const auto box = designer::BoxOf(context->Surface(), context->Canvas(), control);
            // The element's offsets start from its present left and top on the surface.
            fresh->SetDiffs(box.Left, box.Top, 0);
        }
        return true;
    }
    // Looks at no coordinates: the caller has already decided which element is hit, and the answer
    // is true for any index given.
    bool KindTest(common::page::Kind kind, int i) override {
        return Windowed(std::string(common::page::Facts(kind).block), i);
    }
    // Unlike Windowed, this ignores Shift and releases nothing, so hits on two shapes in turn
    // leave both selected. It also sets no offsets. The caller passes the collection position, as
    // it already knows it from its search.
    bool Drawn(const std::string& kind, int position, int vb) {
        type = kind;
        const designer::CanvasControl control =
            designer::CanvasControl::Of(*common::page::KindOfBlock(kind), vb);
        name = control.ArrayName();
        first = vb;
        this->position = position;
        auto set = context->SelectionRef();
        if (!set->IsAlreadyAdded(control))
            set->Add(position, control, vb, 0);
        return true;
    }
    bool ArtShapeTest(float x, float y) override {
        auto& shapes = context->Page().PageControls().ArtShapes();
        // Counting down from the last position makes the newest of several overlapping shapes win.
        // With no shapes the loop does not run and the test misses, leaving the record and
        // selection as they were.
        for (int p = shapes.Count(); p >= 1; --p) {
            const designer::ShapeControl& c = context->Surface().shp()(shapes.Item(p)->vbIndex());
            // The edges belong to the box: with Left 10 and Width 50, x = 60 hits and x = 61
            // misses.
            if (x >= c.Values().Left && x <= c.Values().Left + c.Values().Width && y >= c.Values().Top &&
                y <= c.Values().Top + c.Values().Height)
                return Drawn("ArtShape", p, shapes.Item(p)->vbIndex());
        }
        return false;
    }
    bool StraightLineTest(float x, float y) override {
        auto& lines = context->Page().PageControls().StraightLines();
        for (int p = lines.Count(); p >= 1; --p) {
            const designer::LineControl& c = context->Surface().lin()(lines.Item(p)->vbIndex());
            // The coordinates are compared exactly, without tolerance. A line from (0, 0) to (100,
            // 0) is hit at (100, 0), but not at (50, 0) or (99, 0).
            if ((c.Values().X1 == x && c.Values().Y1 == y) || (c.Values().X2 == x && c.Values().Y2 == y))
                return Drawn("StraightLine", p, lines.Item(p)->vbIndex());
        }
        return false;
    }
};

// The context comes before the document: the page's release clears the selection through it.
class SelectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetWorkingFolder(folder.str() + "/");
        // The page's session writes its undo files here and Snapshots counts them, so the folder
        // has to match the one given to the session below.
        QDir().mkpath(folder.file("Undos/1"));
        const std::string empty = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
        // The length handed over is that of the plain text, not of the compressed bytes.
        doc.Pages().Add(1, static_cast<long>(empty.size()), common::CompressPage(empty));
        doc.SetCurrentPageNumberNoNav(1);
        doc.SetPathOfDocument("/forms/");
        doc.SetNameOfDocument("order.dsgn");
        record.context = &context;
        // page() needs a current page, so the size can be set only after the page has been added
        // and selected.
        page().SetWidth(850);
        page().SetHeight(1100);
    }

    // The cast holds because the document's page factory, at the end of this class, makes nothing
    // but ActivePage objects.
    designer::ActivePage& page() { return static_cast<designer::ActivePage&>(doc.Page()); }
    designer::PageControls& pc() { return page().PageControls(); }
    designer::SelectedObjects& sel() { return context.Selection(); }

    designer::CanvasControl Text(float left, float top, float width = 80, float height = 20) {
        // The index is taken from the new element after Add rather than assumed, so the returned
        // control names the right one however many exist already.
        designer::TextBox* t = pc().TextBoxes().Add(0, {.Left = left, .Top = top, .Width = width, .Height = height});
        return designer::CanvasControl::Of(common::page::Kind::TextBox, t->vbIndex());
    }
    designer::CanvasControl Label(float left, float top, const std::string& caption = "Label") {
        designer::LabelBox* l =
            pc().LabelBoxes().Add(0, {.Left = left, .Top = top, .Width = 60, .Height = 15, .Text = caption});
        return designer::CanvasControl::Of(common::page::Kind::LabelBox, l->vbIndex());
    }
    designer::CanvasControl Line(float x1, float y1, float x2, float y2) {
        // C++ wants designated initialisers in the order of the members, hence X2 before Y1,
        // unlike the parameters.
        designer::StraightLine* l = pc().StraightLines().Add(0, {.X1 = x1, .X2 = x2, .Y1 = y1, .Y2 = y2});
        return designer::CanvasControl::Of(common::page::Kind::StraightLine, l->vbIndex());
    }
    designer::CanvasControl Shape(float left, float top, float width, float height, int shape = 0) {
        designer::ArtShape* s =
            pc().ArtShapes().Add(0, {.Left = left, .Width = width, .Top = top, .Height = height, .Shape = shape});
        return designer::CanvasControl::Of(common::page::Kind::ArtShape, s->vbIndex());
    }
    designer::CanvasControl Picture(float left, float top, float width, float height) {
        // The picture is a real, tiny bitmap; its 4 by 3 pixels are independent of the size of the
        // element showing it.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        designer::Bitmap* b = pc().Bitmaps().Add(0, {.Left = left,
                                                     .Width = width,
                                                     .Top = top,
                                                     .Height = height,
                                                     .Data = common::BitmapBytes(image)});
        return designer::CanvasControl::Of(common::page::Kind::Bitmap, b->vbIndex());
    }
    designer::CanvasControl Rich(float left, float top, float width, float height) {
        designer::RichTextBox* r = pc().RichTextBoxes().Add(
            0, {.Left = left, .Top = top, .Width = width, .Height = height, .PlainText = "Terms",
                .TextRTF = "{\\rtf1 Terms}"});
        return designer::CanvasControl::Of(common::page::Kind::RichTextBox, r->vbIndex());
    }
    // A free line through the points; its segments carry the new line's group number.
    designer::FreeLine& Free(std::vector<std::pair<float, float>> points) {
        auto& fln = surface.fln();
        // Both numbers are taken before anything is loaded. With UBound at 4 and two lines
        // present, three points load segments 5 and 6 tagged with group 3, and the line is then
        // added over the range 5 to 6.
        const int first = fln.UBound() + 1;
        const int group = pc().FreeLines().Count() + 1;
        // Each pair of neighbouring points makes one segment. Writing i + 1 < size() avoids the
        // unsigned wrap of size() - 1 for an empty list. At least two points are needed, or the
        // range given to Add ends before it starts.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            designer::LineControl* c = fln.Load(fln.UBound() + 1);
            c->Values().X1 = points[i].first, c->Values().Y1 = points[i].second;
            c->Values().X2 = points[i + 1].first, c->Values().Y2 = points[i + 1].second;
            c->Visible = true;
            c->Tag = designer::SegmentTag(0, 0, 0, 0, group);
        }
        return *pc().FreeLines().Add(first, fln.UBound(), 0, 1);
    }
    // Adds an element to the selection as a plain click would: its position and control.
    designer::SelectedObject& Pick(const designer::CanvasControl& c) {
        const std::optional<common::page::Kind> kind = c.KindShown();
        // Nothing is released first, so several picks in a row build a multiple selection. A
        // control without a kind is added at position 0. Record is not touched, so a test that
        // needs an active control must set that separately.
        return sel().Add(kind ? pc().Position(*kind, c.Index) : 0, c, c.Index, 0);
    }
    designer::ControlBox Box(const designer::CanvasControl& c) { return designer::BoxOf(surface, canvas, c); }
    std::string Read(const std::string& path) const {
        QFile f(QString::fromStdString(path));
        // The file is read in binary, so line ends stay as written. A file that cannot be opened
        // gives the same empty string as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // The undo snapshots kept of the page so far.
    int Snapshots() const {
        int n = 0;
        // Counts the files directly in the folder; subfolders are neither counted nor entered.
        for (QDirIterator it(folder.file("Undos/1"), QDir::Files); it.hasNext(); it.next())
            ++n;
        return n;
    }
    std::string CopyFile() const { return Read(folder.str() + "/copy.xml"); }

    // Members are destroyed in reverse order, so the folder, declared first, outlives everything
    // that was given its path.
    testsupport::TempFolder folder;
    Window window;
    designer::frmDesign surface;
    Canvas canvas;
    Shell shell;
    Record record;
    designer::SelectionContext context{{.surface = &surface,
                                        .document = &doc,
                                        .page = [this]() -> designer::ActivePage* {
                                            // Null as long as the document has no page, which is
                                            // the case until SetUp has added one. The document is
                                            // declared after the context, so this must not be
                                            // called while the context is being constructed.
                                            return doc.HasPage() ? &page() : nullptr;
                                        },
                                        .canvas = &canvas,
                                        .shell = &shell,
                                        .activeControl = [this]() -> designer::ActiveControlView* { return &record; },
                                        .workingFolder = folder.str() + "/"}};
    designer::ActiveDocument doc{window, [this](designer::ActiveDocument& d) {
                                     designer::PageSession session;
                                     // Each page gets a fresh session, whose callbacks lead back
                                     // to this fixture's context.
                                     session.undoFolder = folder.str() + "/Undos/1/";
                                     session.graphicsFolder = folder.str() + "/Graphics/";
                                     session.selectPasted = [this](common::page::Kind k, int i) {
                                         context.SelectPasted(k, i);
                                     };
                                     session.releaseSelection = [this] { context.ReleaseSelection(); };
                                     return std::make_unique<designer::ActivePage>(d, window, surface, session);
                                 }};
};

} // namespace seltest
