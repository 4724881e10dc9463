/*
 * Gives fill-in tests a working reader without its real main window. SetUp puts a design surface
 * in the recording shell's window and builds a document on both; Open then loads a compiled form,
 * connects the surface's events and waits until the window is active. From there a test acts on
 * the page, a control or the focus and reads what the shell has stored in its public fields. Open
 * must come before anything that needs a page or keyboard focus.
 */
#pragma once
// A form opened by the reader's document model on a surface inside a stand-in main window that
// records what the fill-in handlers ask of it.
#include "reader/fillin/SurfaceEvents.h"
#include "tests/reader/document/FormFixture.h"

#include "reader/document/ActiveControl.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

namespace fixture {

class RecordingFillInShell : public reader::FillInShell {
public:
    RecordingFillInShell() {
        window.setObjectName("frmMain");
        window.resize(1000, 900);
    }

    QWidget window;
    // Not owned; null until SetUp has built the document, which itself needs the shell first.
    reader::ActiveDocument* document = nullptr;
    std::vector<Command> commands;
    std::vector<QString> focused, navigated;
    std::vector<int> scrolled;
    std::vector<int> bars;
    bool toolsEnabled = false, mouseDown = false, documentButtons = false, keypad = false;
    int insertMode = 0;
    QString pageLabel = "1 of 1";

    reader::ActiveDocument* Document() override { return document; }
    QWidget* mainWindow() override { return &window; }
    void RunCommand(Command c) override { commands.push_back(c); }
    // The name is kept even when no widget has it; focus moves only if a child of the window has
    // that object name.
    void FocusControl(const QString& name) override {
        focused.push_back(name);
        if (auto* w = window.findChild<QWidget*>(name))
            w->setFocus();
    }
    void PageNavigate(const QString& how) override { navigated.push_back(how); }
    void ScrollPage(int direction) override { scrolled.push_back(direction); }
    void EnableDocumentTools(bool enabled) override { toolsEnabled = enabled; }
    bool GetToolsEnabled() override { return toolsEnabled; }
    int GetInsertMode() override { return insertMode; }
    void SetInsertMode(int mode) override { insertMode = mode; }
    void SetMouseIsDown(bool down) override { mouseDown = down; }
    void ShowDocumentButtons(bool shown) override { documentButtons = shown; }
    bool KeypadOn() override { return keypad; }
    QString WorkingFolder() override { return QString::fromStdString(common::WorkingFolder()); }
    void setPageLabel(const QString& l) override { pageLabel = l; }
    void setBar(int value) override { bars.push_back(value); }
    bool sessionLogOn() override { return true; }
};

class FillInTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSuiteKeys();
        common::SetWorkingFolder(folder.str() + "/");
        surface = new reader::frmDesign(&shell.window);
        doc = std::make_unique<reader::ActiveDocument>(shell, *surface);
        shell.document = doc.get();
    }
    void TearDown() override {
        // The events were made from the surface and the shell, so they go first, then the
        // document; the surface goes later, with the shell's window.
        events.reset();
        doc.reset();
    }

    // Opens the page text as page 1 of a compiled form and shows it in the active main window.
    void Open(const std::string& controls, int pageHeight = 600) {
        // A failed assertion leaves only this helper, so the calling test carries on unless it
        // checks for the failure.
        ASSERT_TRUE(doc->DocumentSetUp(CompileForm({PageText(controls, 700, pageHeight)})));
        events = std::make_unique<reader::SurfaceEvents>(*surface, shell);
        surface->show();
        shell.window.show();
        shell.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window));
    }

    reader::ActivePage& page() { return doc->Page(); }
    reader::ActiveControl& current() { return doc->Context().Active(); }
    QWidget* focus() { return QApplication::focusWidget(); }
    // The surface's control that holds the focus, or none.
    QWidget* focusedControl() {
        // Focus may sit on an inner editor, so this climbs to the ancestor that is a direct child
        // of the surface. From a widget outside the surface it climbs to the top and ends at null.
        QWidget* w = focus();
        while (w && w->parentWidget() != surface)
            w = w->parentWidget();
        return w;
    }

    testsupport::TempFolder folder;
    RecordingFillInShell shell;
    reader::frmDesign* surface = nullptr; // owned by the window
    std::unique_ptr<reader::ActiveDocument> doc;
    std::unique_ptr<reader::SurfaceEvents> events;
};

} // namespace fixture
