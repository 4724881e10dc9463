// Every window the designer opens, opened in turn as a person opens it: its texts fit their controls at
// the default font, its controls lie inside it, and every box belongs to the window that opened it.
#include "tests/designer/shell/ShellFixture.h"
#include "tests/support/WindowCheck.h"

#include "designer/canvas/DesignCanvas.h"
#include "designer/elements/frmRtbCtls.h"
#include "designer/properties/PropertiesWindowHost.h"
#include "designer/properties/frmCtlProps.h"
#include "designer/properties/frmDirectory.h"
#include "designer/properties/frmFieldList.h"
#include "designer/properties/frmImage.h"
#include "designer/properties/frmImageEditor.h"
#include "designer/properties/frmSec508Refs.h"
#include "designer/shell/frmHelp.h"
#include "designer/support/Help.h"
#include "designer/wizards/CreationWizard.h"

#include "common/richtext/BitmapBytes.h"
#include "common/dialogs/FolderPicker.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

using shelltest::Field;

namespace {

class Windows : public shelltest::ShellTest {};

} // namespace

TEST_F(Windows, EveryWindowShowsItsTextsWholeAndEveryBoxHasAnOwner) {
    dialogs.onUnanswered = [](const common::DialogRequest&) {}; // boxes after a closed window say no
    // The scanner chooser asks SANE for its scanners: here no backend is loaded, so none is left behind.
    testsupport::TempFolder sane;
    shelltest::WriteAll(sane.str() + "/dll.conf", "");
    qputenv("SANE_CONFIG_DIR", sane.path().toLocal8Bit());
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The help pages open in the designer's own help window, as at its start.
    designer::frmMain* const main = window.get();
    designer::SetHelpOpener([main](const QString& path) { designer::HelpWindow(main).ShowPage(path); });
    designer::InstallLanFolderPicker();
    const auto menu = [this](const char* action) {
        return [this, action]() -> std::shared_ptr<QWidget> {
            Trigger(action);
            return nullptr;
        };
    };
    // The Properties window of the text box, which the pickers belong to.
    const auto properties = [this]() -> QWidget* {
        designer::PageControls& pc = page().PageControls();
        QTest::mouseClick(&window->Surface().txt()(pc.TextBoxes().Item(1)->vbIndex()), Qt::LeftButton, {}, {5, 5});
        Trigger("mnuProperties");
        return window->PropertiesWindow().Window();
    };
    std::vector<testsupport::WindowRow> rows = {
        {"the splash window (Help, About)", menu("mnuHelpAbout")},
        {"the help window (Help, Contents)", menu("mnuHelpContents")},
        {"Document Properties (File, Properties)", menu("mnuFileProperties")},
        {"the wizard options (View, Wizards)", menu("mnuWizards")},
        {"the fields on the page", menu("mnuPageFields")},
        {"the scanner chooser (File, Scanner)", menu("mnuScanner")},
        {"the control groups (Edit, View Groups)", menu("mnuEditGroupView")},
        {"the Properties window of a text box",
         [&] {
             properties();
             return std::shared_ptr<QWidget>();
         }},
        {"the field name picker of the Properties window",
         [&] {
             designer::PickFieldName(properties());
             return std::shared_ptr<QWidget>();
         },
         {},
         "frmFieldList"},
        {"the read-aloud references picker of the Properties window",
         [&] {
             designer::PickSec508Refs(properties());
             return std::shared_ptr<QWidget>();
         },
         {},
         "frmSec508Refs"},
        {"the LAN folder picker",
         [this] {
             QLineEdit box(window.get());
             common::PickFolderIntoBox(&box, window.get());
             return std::shared_ptr<QWidget>();
         }},
    };
    // A wizard opens when an element of its kind is drawn, over the main window.
    for (const auto& [kind, name] : {std::pair{designer::WizardKind::TextBox, "the text box wizard"},
                                     {designer::WizardKind::DropDownBox, "the drop-down box wizard"},
                                     {designer::WizardKind::CheckBox, "the check box wizard"},
                                     {designer::WizardKind::Button, "the button wizard"},
                                     {designer::WizardKind::AudioSignBox, "the audio sign wizard"},
                                     {designer::WizardKind::GridBox, "the grid wizard"}})
        rows.push_back({name, [this, kind = kind] {
                            designer::RunCreationWizard(kind, {40, 40}, {300, 200}, window.get(), doc());
                            return std::shared_ptr<QWidget>();
                        }});
    rows.push_back({"the background image editor (Page, Edit Image)",
                    [this] {
                        QImage picture(40, 30, QImage::Format_RGB32);
                        picture.fill(Qt::gray);
                        page().Header.BackImage = common::BitmapBytes(picture);
                        Trigger("mnuImageEdit");
                        // The surface opens first and brings up the editor a moment later.
                        EXPECT_TRUE(QTest::qWaitFor([] { return designer::OpenImageEditor() != nullptr; },
                                                    testsupport::kGuardMs));
                        return std::shared_ptr<QWidget>();
                    },
                    {},
                    "frmImageEditor"});
    rows.push_back({"the rich text tools, shown while a rich text box is edited",
                    [this] {
                        QWidget& tools = window->Canvas().RichTextTools();
                        tools.show();
                        return std::shared_ptr<QWidget>(&tools, [](QWidget* w) { w->hide(); });
                    }});
    rows.push_back({"the main window", [this] { return std::shared_ptr<QWidget>(window.get(), [](QWidget*) {}); }});
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.wrapped = true; // every wrapped caption shows all its lines
        EXPECT_EQ(testsupport::OpenedWindowFindings(row), std::vector<std::string>{});
    }
    if (designer::frmImage* surface = designer::OpenImageSurface())
        surface->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    designer::SetHelpOpener([](const QString&) {});
}
