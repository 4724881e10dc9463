/*
 * Builds form pages as tag text, compiles and opens them, and runs push-button command lists
 * against the opened document. A test calls OpenPages first, then Run, which stores a list in the
 * page's button and clicks it. The click travels through the surface's OptionClick signal to the
 * interpreter, which acts on the host double. The test then reads the host's vectors, the shared
 * command state or the document itself. The fixture, the shell and the host all point at one
 * document, so replacing it means updating each of them.
 */
#pragma once
// A compiled form opened on the fill-in surface with the push-button interpreter wired to its presses,
// as the main window wires it, and a main-window double that turns pages for real and records the rest.
#include "tests/reader/fillin/FillInFixture.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/Mandatory.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <functional>

namespace fixture {

class RecordingCommandHost : public reader::CommandHost {
public:
    reader::ActiveDocument* document = nullptr;
    std::vector<QString> navigated;
    std::vector<int> zooms;
    std::vector<MenuCommand> menus;
    std::vector<QString> helpPages, addresses;

    // Gives null both when no document is set and when the document has no page.
    reader::ActiveDocument* CommandDocument() override {
        return document && document->HasPage() ? document : nullptr;
    }
    void NavigatePage(const QString& how) override {
        navigated.push_back(how);
        const int count = document->Pages().Count(), now = document->CurrentPageNumber();
        // Any word other than first, last or next counts as a step back. Steps stop at the ends:
        // on page 3 of 3, "next" gives min(3, 4) = 3, and on page 1 a step back gives max(1, 0) =
        // 1.
        const int to = how == "first" ? 1 : how == "last" ? count : how == "next" ? std::min(count, now + 1)
                                                                                   : std::max(1, now - 1);
        document->GoToPage(to);
    }
    void NavigateToPage(int page) override { document->GoToPage(page); }
    void Zoom(int percent) override { zooms.push_back(percent); }
    void OpenDocument(const std::string&) override {}
    void RunMenu(MenuCommand menu) override { menus.push_back(menu); }
    // Runs the reader's real check on the document, so the answer depends on what the test filled
    // in.
    bool MandatoryFieldsComplete() override { return reader::EnforceAllMandatoryFields(*document); }
    void EnableCommands(bool) override {}
    void ShowProgress(int) override {}
    void ShowHelpPage(const QString& page) override { helpPages.push_back(page); }
    void GoToAddress(const QString& address) override { addresses.push_back(address); }
};

// The block with some of its child tags given other values.
inline std::string With(std::string block, const Tags& values) {
    // The block was taken by value, so the caller's text stays as it was and can serve for several
    // variants.
    for (auto& [tag, value] : values)
        common::SetValue(block, tag, value);
    return block;
}

inline std::string Label(int n, const std::string& caption, int top) {
    return ElementBlock("LabelBox_" + std::to_string(n), Join({{"Name", "lab"},
                                                               {"Height", "20"},
                                                               {"Width", "100"},
                                                               {"Left", "300"},
                                                               {"Top", std::to_string(top)},
                                                               {"BackColor", "16777215"},
                                                               {"Appearance", "0"},
                                                               {"Text", caption},
                                                               {"FontColor", "0"},
                                                               {"Alignment", "0"},
                                                               {"BorderStyle", "0"},
                                                               {"IsVisible", "True"}},
                                                              FontTags()));
}

// Buttons share one left edge and a default top, so a second button on a page needs its own top to
// avoid covering the first. The tab place follows the number: button 2 gets 42.
inline std::string Button(int n, const std::string& caption, const std::string& formula, int top = 400) {
    return PushButton({.n = n, .caption = caption, .formula = formula, .left = 500, .top = top, .tab = 40 + n});
}

class CommandTest : public FillInTest {
protected:
    void SetUp() override {
        FillInTest::SetUp();
        // Fixes the default locale so that results do not vary with the machine's regional
        // settings; TearDown puts the system locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        host.document = doc.get();
        commands = std::make_unique<reader::CommandInterpreter>(host, state);
        QObject::connect(surface, &reader::frmDesign::OptionClick, surface,
                         [this](int index) { commands->ButtonPressed(index); });
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        FillInTest::TearDown();
    }

    // Page 1 holds the controls and the button "Run" (control index 1) that Run() gives its list; the
    // other pages are shown by the page commands.
    void OpenPages(const std::string& controls, const std::vector<std::string>& more = {}) {
        std::vector<std::string> pages{PageText(controls + Button(1, "Run", ""), 700, 600)};
        for (const std::string& p : more)
            pages.push_back(PageText(p, 700, 600));
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(doc->DocumentSetUp(CompileForm(pages)));
        events = std::make_unique<reader::SurfaceEvents>(*surface, shell);
        surface->show();
        shell.window.show();
        shell.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window));
    }

    // Saves the document as Filled.kwf of the test folder and opens the saved file in a fresh document.
    void SaveAndReopen() {
        doc->PathOfDocument = folder.str() + "/";
        doc->SetNameOfDocument("Filled");
        ASSERT_TRUE(doc->DocumentSave(4));
        // The old events and document go before the new document is made. Assigning make_unique
        // directly would build the second document on the surface while the first still existed.
        events.reset();
        doc.reset();
        doc = std::make_unique<reader::ActiveDocument>(shell, *surface);
        // Both held the address of the document just destroyed, so they are repointed before the
        // set-up runs.
        shell.document = host.document = doc.get();
        ASSERT_TRUE(doc->DocumentSetUp(folder.str() + "/Filled.kwf"));
        events = std::make_unique<reader::SurfaceEvents>(*surface, shell);
    }

    // Gives the button "Run" the command list and clicks it with the mouse.
    void Run(const std::string& list) {
        for (auto& e : page().PageControls().PushButtons())
            if (e->vbControl && e->vbControl->text() == "Run") {
                // The list must be in place before the click, because mouseClick delivers its
                // events before returning.
                e->values.Formula = list;
                QTest::mouseClick(e->vbControl, Qt::LeftButton);
                // Leaves at once, since the commands may have turned the page whose buttons the
                // loop was walking.
                return;
            }
        ADD_FAILURE() << "the page has no Run button";
    }

    reader::AXTextBox& Text(int index) { return (*surface).txt(index); }

    // Members are destroyed in reverse order, so the interpreter goes before the host and state it
    // was built with.
    reader::CommandState state;
    RecordingCommandHost host;
    std::unique_ptr<reader::CommandInterpreter> commands;
};

} // namespace fixture
