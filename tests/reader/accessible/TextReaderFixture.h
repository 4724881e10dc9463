/*
 * Gives the text-reader tests a real document and page surface, a reader window over them, and
 * builders that patch an element's text before a page is compiled. SetUp installs the speech
 * listener and shows the owner; the test then calls Open, which loads the pages, creates the
 * window and waits until its instruction box has the focus. Press sends keys to whichever widget
 * has the focus, and outcomes are read from the page's fields, from the speech heard and from the
 * stub's records. Open must run before w() or Instruction(), because the window does not exist
 * until then.
 */
#pragma once
// A compiled form opened by the reader's document model on a surface inside a stand-in main window,
// and the text-reader window over it, driven by keys as a recipient would.
#include "reader/accessible/ReadAloud.h"
#include "reader/accessible/frm508.h"
#include "reader/grid/AXGridBox.h"
#include "tests/reader/document/FormFixture.h"

#include "reader/document/ActiveDocument.h"
#include "reader/fillin/KeyboardEvents.h"

#include "common/dialogs/Dialogs.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

// Texts read as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace readerfixture {

using namespace fixture;

// The main window as the text reader sees it: it records the File commands and help topics and moves
// between the document's pages.
class MainWindowStub : public QWidget, public RecordingShell, public reader::TextReaderHost {
public:
    MainWindowStub() { setObjectName("frmMain"); }

    reader::ActiveDocument* doc = nullptr;
    bool navigation = true;
    std::vector<std::string> calls, log, help;

    reader::ActiveDocument* Document() override { return doc; }
    // False until Open has set doc, whatever the flag says; a test clears the flag to switch the
    // keys off.
    bool NavigationOn() override { return navigation && doc; }
    void PageNavigate(const QString& direction) override {
        calls.push_back("PageNavigate " + direction.toStdString());
        const int now = doc->CurrentPageNumber(), last = doc->Pages().Count();
        const int to = direction == "next" ? now + 1 : direction == "previous" ? now - 1 : direction == "first" ? 1 : last;
        // On page 2 of 2, next gives 3 and fails the range check, so the page stays, yet the call
        // is already recorded.
        if (to >= 1 && to <= last && to != now)
            doc->GoToPage(to);
    }
    void FileOpen() override { calls.push_back("FileOpen"); }
    // Really saves, unlike the other File commands, so that a test can reopen the document and
    // read the answers back.
    void FileSave() override {
        calls.push_back("FileSave");
        doc->DocumentSave(4);
    }
    void FileSaveAs() override { calls.push_back("FileSaveAs"); }
    void FileClose() override { calls.push_back("FileClose"); }
    void FilePrint() override { calls.push_back("FilePrint"); }
    void WriteSysLog(const std::string& text) override { log.push_back(text); }
    void showHelp(const std::string& window) override { help.push_back(window); }
};

// A field's label references written into its block.
inline std::string WithRefs(std::string block, const std::string& refs) {
    const std::string empty = "<Sec508Refs></Sec508Refs>";
    // The block must still hold the empty pair: otherwise find gives npos and replace throws
    // std::out_of_range.
    block.replace(block.find(empty), empty.size(), "<Sec508Refs>" + refs + "</Sec508Refs>");
    return block;
}

// The page's own label references.
inline std::string WithPageRefs(std::string page, const std::string& refs) {
    const std::string empty = "<SEC_508_REFS></SEC_508_REFS>";
    page.replace(page.find(empty), empty.size(), "<SEC_508_REFS>" + refs + "</SEC_508_REFS>");
    return page;
}

// Overwrites whatever stands between the first opening tag of that name and the closing tag after
// it. The block must already contain the tag, since nothing is added for a missing one.
inline std::string Tagged(std::string block, const std::string& tag, const std::string& value) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const std::size_t at = block.find(open) + open.size();
    block.replace(at, block.find(close, at) - at, value);
    return block;
}

// Only number, text and top vary; label references name the element by its number, as in LabelBox
// (1).
inline std::string Label(int n, const std::string& text, int top) {
    return ElementBlock("LabelBox_" + std::to_string(n), Join({{"Name", "lab"},
                                                               {"Height", "20"},
                                                               {"Width", "150"},
                                                               {"Left", "400"},
                                                               {"Top", std::to_string(top)},
                                                               {"BackColor", "16777215"},
                                                               {"Appearance", "0"},
                                                               {"Text", text},
                                                               {"FontColor", "0"},
                                                               {"Alignment", "0"},
                                                               {"BorderStyle", "0"},
                                                               {"IsVisible", "True"}},
                                                              FontTags()));
}

inline std::string Button(int n, int tab, const std::string& caption, int top) {
    return PushButton({.n = n, .caption = caption, .left = 500, .top = top, .width = 80, .tab = tab, .fixed = 1});
}

class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSuiteKeys();
        common::SetWorkingFolder(folder.str() + "/");
        reader::SetSpeechListener([this](const QString& text) { heard.push_back(text); });
        owner.resize(1000, 800);
        owner.show();
    }
    // The window goes while owner and doc still exist; if a test has closed it, the QPointer is
    // null and the delete does nothing. The listener captures this, so it is cleared before the
    // fixture is destroyed.
    void TearDown() override {
        delete window.data();
        reader::SetSpeechListener({});
    }
    // Opens the pages and the window over them, maximised as the main window shows it.
    void Open(const std::vector<std::string>& pages) {
        path = CompileForm(pages);
        ASSERT_TRUE(doc.DocumentSetUp(path));
        surface.show();
        owner.doc = &doc;
        window = new reader::frm508(owner, &owner);
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        // Activation and focus arrive through the event loop. Press picks the focused widget at
        // the moment of the call, so a key sent before both waits are over could go elsewhere.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.data(); },
                                    testsupport::kGuardMs));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &window->lbx(0); },
                                    testsupport::kGuardMs));
        if (waitForFill)
            EXPECT_TRUE(testsupport::TimerFired(window->tmr)); // the first fill comes 100 ms after the window
    }
    // The window without waiting for its first fill.
    void OpenAtOnce(const std::vector<std::string>& pages) {
        waitForFill = false;
        Open(pages);
    }
    reader::frm508& w() { return *window; }
    QString Instruction() { return w().lbx(0).toPlainText(); }
    // A key pressed wherever the window's focus is.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.data(), key, modifiers);
    }
    QWidget* Focused() {
        QWidget* f = QApplication::focusWidget();
        return f;
    }
    // Asked of doc at each call, so it also serves after a test has closed and reopened the
    // document.
    reader::PageControls& page() { return doc.Page().PageControls(); }

    testsupport::TempFolder folder;
    MainWindowStub owner;
    reader::frmDesign& surface = *new reader::frmDesign(&owner);
    // Declared after owner and surface because it is built on both; members are destroyed in
    // reverse, so doc goes while they still exist.
    reader::ActiveDocument doc{owner, surface};
    QPointer<reader::frm508> window;
    std::vector<QString> heard;
    std::string path;
    // OpenAtOnce clears it and nothing sets it again, which suffices because GoogleTest builds a
    // new fixture for each test.
    bool waitForFill = true;
};

// Follows the field's name in a text box's instruction and is compared word for word, so a change
// of wording in the window must be made here too.
inline const QString kTextKeys = "Press F2 to enter it. When you are finished typing, you can save your answer and go to "
                                 "the next question by pressing enter. Press F4 to skip this question. Press F3 to go "
                                 "back. Press F6 to repeat these instructions.";

} // namespace readerfixture
