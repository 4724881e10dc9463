/*
 * Gives a canvas context something to talk to, so tests can set what it is told and read what it
 * did. Shell answers from plain fields, Props counts calls, and Link keeps a working list of
 * selected records beside a log of calls written as short strings. A test fills these public
 * fields, sends a press or calls the active control record, then compares the same fields.
 * CanvasFixture holds one of each and joins them to the page, and its setup has to run before the
 * context is used.
 */
#pragma once
// Stand-ins for what the canvas takes from the main window, the Properties window and the selection,
// each recording what it was asked, over a real page in a fresh working folder.
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/CanvasShell.h"
#include "designer/canvas/CtlPropsWindow.h"
#include "designer/canvas/InsertTool.h"
#include "designer/canvas/SelectionLink.h"
#include "tests/designer/elements/PageFixture.h"

#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace canvastest {

struct Shell : designer::CanvasShell {
    // A bare pointer to a tool that lives elsewhere. Tests may assign it directly, which picks a
    // tool without the pointer change that SetInsertTool makes.
    const designer::InsertTool* tool = &designer::InsertTool::Pointer();
    bool mouseDown = false, toolsEnabled = true;
    float grabX = 0, grabY = 0;
    std::string propertyKind, fullPath, pageIndicator = "Page 1";
    designer::ShellPointer pointer = designer::ShellPointer::Default;
    std::map<designer::ShellMenuItem, bool> menus;
    bool fieldsVisible = false, straightDown = false, autoIncrement = false;
    int bar = 0, fieldWindowsUnloaded = 0;
    std::vector<std::string> helpTopics;
    std::vector<int> dots;
    std::vector<std::string> rules;
    QWidget main;

    const designer::InsertTool& GetInsertTool() const override { return *tool; }
    // Keeps the address, so the tool passed in has to outlive the shell. The mouse pointer follows
    // from the tool: the default shape for the pointer tool, a cross for the others.
    void SetInsertTool(const designer::InsertTool& t) override {
        tool = &t;
        pointer = t.IsPointer() ? designer::ShellPointer::Default : designer::ShellPointer::Cross;
    }
    bool GetMouseIsDown() const override { return mouseDown; }
    void SetMouseIsDown(bool d) override { mouseDown = d; }
    bool GetToolsEnabled() const override { return toolsEnabled; }
    void EnableDocumentTools(bool e) override { toolsEnabled = e; }
    float GetGrabRatioX() const override { return grabX; }
    float GetGrabRatioY() const override { return grabY; }
    void SetGrabRatioX(float r) override { grabX = r; }
    void SetGrabRatioY(float r) override { grabY = r; }
    std::string PropertyWindowKind() const override { return propertyKind; }
    void SetPropertyWindowKind(const std::string& k) override { propertyKind = k; }
    void SetMousePointer(designer::ShellPointer p) override { pointer = p; }
    QWidget* MainWindow() override { return &main; }
    // An item that was never set reads as disabled, so a true answer proves it was enabled, while
    // a false one may mean it was never touched.
    bool MenuEnabled(designer::ShellMenuItem i) const override {
        auto it = menus.find(i);
        return it != menus.end() && it->second;
    }
    void SetMenuEnabled(designer::ShellMenuItem i, bool e) override { menus[i] = e; }
    bool FieldsButtonVisible() const override { return fieldsVisible; }
    void SetFieldsButtonVisible(bool v) override { fieldsVisible = v; }
    std::string FullPathText() const override { return fullPath; }
    void SetPageIndicator(const std::string& c) override { pageIndicator = c; }
    void SetBar(int v) override { bar = v; }
    bool PasteStraightDown() const override { return straightDown; }
    bool PasteAutoIncrement() const override { return autoIncrement; }
    void UnloadFieldWindows() override { ++fieldWindowsUnloaded; }
    int GetHighestRowNumber(const std::string&) override { return 0; }
    void ShowHelpTopic(const std::string& key) override { helpTopics.push_back(key); }
    void DrawGridDots(int density) override { dots.push_back(density); }
    void DrawRuleLines(const std::string& kind) override { rules.push_back(kind); }
};

// Tests can set loaded by hand to stand for a window already open. Show sets both flags and Unload
// clears both, but the two counters only grow.
struct Props : designer::CtlPropsWindow {
    bool loaded = false, shown = false;
    int refreshes = 0, backToItem = 0;
    bool IsLoaded() const override { return loaded; }
    void Show() override { loaded = shown = true; }
    void SetProperties() override { ++refreshes; }
    void GetBackToItem() override { ++backToItem; }
    void Unload() override { loaded = shown = false; }
};

// The selection as a list of records, with the offsets that SetDiffs would give every record.
struct Link : designer::SelectionLink {
    struct Record {
        int collectionIndex;
        designer::CanvasControl control;
        long first, last;
    };
    std::vector<Record> records;
    bool multiSelect = false;
    int releases = 0;
    std::vector<std::string> calls; // the calls other than the set's own, in order
    struct Diffs {
        float x, y;
        int group;
    };
    std::vector<Diffs> diffs;
    // Returned by First exactly as the test left it. Nothing here works it out from records or
    // from SetDiffs, so a test that drags a line has to fill it in.
    designer::SelectionOffsets first;

    // Drops the collection index and the range, so that tests can compare just the controls, in
    // the order they were added.
    std::vector<designer::CanvasControl> Selected() const {
        std::vector<designer::CanvasControl> out;
        for (const Record& r : records)
            out.push_back(r.control);
        return out;
    }
    bool IsAlreadyAdded(const designer::CanvasControl& c) override {
        return std::any_of(records.begin(), records.end(), [&](const Record& r) { return r.control == c; });
    }
    // Appends without looking for a duplicate. The caller has to ask IsAlreadyAdded first, or the
    // element is listed twice.
    void Add(int ci, const designer::CanvasControl& c, long f, long l) override {
        records.push_back({ci, c, f, l});
    }
    void Remove(const designer::CanvasControl& c) override {
        std::erase_if(records, [&](const Record& r) { return r.control == c; });
    }
    bool MultiSelectMode() override { return multiSelect; }
    int Count() override { return static_cast<int>(records.size()); }
    designer::SelectionOffsets First() override { return first; }
    // Empties the list even in multi-select mode. Keeping the selection in that mode is therefore
    // up to the caller, which must not get here.
    void Release() override {
        ++releases;
        records.clear();
    }
    void SetShouldHide(bool hide) override { calls.push_back(hide ? "hide" : "unhide"); }
    void SetDiffs(float x, float y, int group) override { diffs.push_back({x, y, group}); }
    // Logs, for example, "down txt1 b1 s0" for a left press without Shift on text box 1. The two
    // reference arguments are left as they came.
    void SingleMouseDown(const designer::CanvasControl& c, int, int button, int shift, float&, float&) override {
        calls.push_back("down " + c.ArrayName() + std::to_string(c.Index) + " b" + std::to_string(button) +
                        " s" + std::to_string(shift));
    }
    void MouseMoveEventForHeavyObjects(const designer::CanvasControl& c, int, int button, int, float, float) override {
        calls.push_back("heavy " + c.ArrayName() + std::to_string(c.Index) + " b" + std::to_string(button));
    }
    void MultiMoveFromLightObject(float x, float y) override {
        calls.push_back("light " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    // The casts cut off fractions, so the log holds whole pixels, as in "band 10,20,110,90".
    void MultiSelect(float l, float t, float r, float b) override {
        calls.push_back("band " + std::to_string(int(l)) + "," + std::to_string(int(t)) + "," +
                        std::to_string(int(r)) + "," + std::to_string(int(b)));
    }
    void DeleteSelection() override { calls.push_back("delete"); }
    void HandleMouseMove(int index, int button, int, float, float) override {
        calls.push_back("handle " + std::to_string(index) + " b" + std::to_string(button));
    }
};

// A page with the canvas's context over it and the stand-ins above.
class CanvasFixture : public pagetest::PageFixture {
protected:
    // The base setup comes first, since the page and document handed to the context belong to it.
    void SetUp() override {
        PageFixture::SetUp();
        context.SetSelectionLink(link);
        context.SetPage(&page(), &doc);
    }
    // Releases the record while the link, the page and the other members it may reach are still
    // alive.
    void TearDown() override { context.ReleaseActiveControl(); }

    Shell shell;
    Props props;
    Link link;
    // Declared last because it is built from the shell and the props: members are constructed in
    // order of declaration and destroyed in reverse, so the context goes before they do.
    designer::CanvasContext context{shell, props, surface};
};

} // namespace canvastest
