// Lists filled from the seed Commands.xml and the document footer, and the help keys of controls.
#include "designer/support/Help.h"
#include "designer/support/ShellLists.h"

#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Records what the fill functions do to a list. Clear really empties the vector, so a test that
// puts an entry in beforehand can tell whether the function under test clears the list first.
struct Items : designer::ItemList {
    std::vector<std::string> items;
    void Clear() override { items.clear(); }
    void AddItem(const std::string& item) override { items.push_back(item); }
};

// Each test works on its own copies of Commands.xml and config.ini, so it may overwrite them
// without touching the seed files.
class SeedData : public ::testing::Test {
protected:
    void SetUp() override {
        // QFile::copy does not overwrite and returns false if the target exists, so the folder
        // must not hold these files yet. A failed copy ends SetUp, and the test body does not run.
        for (const char* f : {"Commands.xml", "config.ini"})
            ASSERT_TRUE(QFile::copy(QString(VELMORA_DESIGNER_DATA) + "/" + f,
                                    folder.file(f)));
        common::SetWorkingFolder(folder.str() + "/");
        common::SetProgramFolder(folder.str() + "/");
    }
    testsupport::TempFolder folder;
};

// Every word the button wizard knows how to compose is offered, and each has a help text and a topic.
TEST_F(SeedData, CommandListOffersEveryWordWithHelp) {
    // The check runs one way: a word listed here must be offered, but an extra word in
    // Commands.xml passes unnoticed. A new command is covered only once it is added here.
    const std::vector<std::string> catalogue = {
        "AppendText", "Calculate", "CalculateInGrid", "CheckMandatoryFields", "ControlGroupInsert",
        "ControlGroupRemove", "ExportDataToPage", "FillPageFromWebService", "GetFromWeb",
        "GetValueFromEncryptedHTTPPost", "GetValueFromHTTPPost", "GoToHTTPAddress", "GridClear", "HideButton",
        "HTTPFileUpload", "HTTPPost", "HTTPShellOut", "ImportDataFromPage", "InputBoxToVariable",
        "InsertContinuationPage", "InsertContinuationPageNoNav", "InsertDate", "InsertDropDownList",
        "InsertText", "InsertTime", "LockForm", "MacroStopCondition", "MenuEditClearForm",
        "MenuEditFillRedundantDataFields", "MenuEditImportFormData", "MenuEditImportSpecificFormData",
        "MenuFileClose", "MenuFileDocumentProperties", "MenuFileEmail", "MenuFileExit", "MenuFileOpen",
        "MenuFileOpenRedundantDataScreen", "MenuFilePrint", "MenuFilePrinterSetup", "MenuFileReturnToSender",
        "MenuFileSave", "MenuFileSaveAs", "MenuHelp", "MenuHelpItem", "MenuViewZoom", "OptionListBox",
        "PageFirst", "PageGoToNumber", "PageHeight", "PageLast", "PageNext", "PagePrevious", "PageWidth",
        "PostFile", "RevealPushButton", "SaveFileWithoutPrompts", "SetControlPosition", "SetControlVisibility",
        "ShowMessageBox"};
    Items offered;
    offered.items.push_back("kept"); // the list is not emptied first
    designer::FillCommandList(offered);
    ASSERT_EQ(offered.items.front(), "kept");
    for (const std::string& word : catalogue) {
        SCOPED_TRACE(word);
        EXPECT_NE(std::find(offered.items.begin(), offered.items.end(), word), offered.items.end());
        const std::string help = common::GetCommandsValue(word);
        EXPECT_FALSE(help.empty());
        EXPECT_EQ(help.find('<'), std::string::npos); // no word's help runs into another's tag
        EXPECT_FALSE(common::ReadIniValue("HELP_CONTEXT", word).empty());
    }
    // These tags hold lists, not commands, so they need a value but no help topic.
    for (const char* tag : {"PropertyFieldList", "CheckBoxFieldList", "ComboFieldList", "ReservedWords"})
        EXPECT_FALSE(common::GetCommandsValue(tag).empty()) << tag;
    EXPECT_FALSE(common::GetValue("Arithmetic_Functions", common::GetFileData(folder.str() + "/config.ini")).empty());
}

TEST_F(SeedData, FieldListKeepsEmptyPiecesAndAddsNothingForNoValue) {
    QFile file(folder.file("Commands.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Opening with WriteOnly truncates the copied seed, so these two tags are all that is left.
    // The bars cut the first value into four pieces: "A", an empty one, "B", and the empty one
    // after the last bar.
    file.write("<PropertyFieldList>A||B|</PropertyFieldList><ListOfAllCommands></ListOfAllCommands>");
    file.close();
    Items list;
    designer::FillPropertyFieldList(list);
    EXPECT_EQ(list.items, (std::vector<std::string>{"A", "", "B", ""}));
    list.items.clear();
    designer::FillCommandList(list);
    // An empty value adds no entry at all, not even one empty piece.
    EXPECT_TRUE(list.items.empty());
}

TEST(ControlGroupList, NamesInOrderOfTheirClosingMarkers) {
    struct Case {
        const char* footer;
        std::vector<std::string> names;
    };
    // In the second row "Add" is listed although it begins "Address". In the third, the repeated
    // "A" is listed once while "a" counts as another name. A name of blanks only is left out.
    const Case cases[] = {
        {"", {}},
        {"<@#$%Address>\r\nx\r\n</@#$%Address>\r\n<@#$%Add>\r\ny\r\n</@#$%Add>\r\n", {"Address", "Add"}},
        {"<@#$%A>a</@#$%A>\r\n<@#$%A>b</@#$%A>\r\n<@#$%a>c</@#$%a>", {"A", "a"}},
        {"<@#$%  >a</@#$%  >", {}},
        {"</@#$%First>", {}}, // the search starts at the second character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footer);
        Items list;
        // Unlike the command list, this one is emptied first, even when the footer is empty.
        list.items.push_back("stale");
        designer::FillControlGroupList(list, c.footer);
        EXPECT_EQ(list.items, c.names);
    }
    Items list;
    // A closing marker without its ">" throws. The leading line break moves the marker past the
    // first character, where the search would miss it.
    EXPECT_THROW(designer::FillControlGroupList(list, "\r\n</@#$%Broken"), std::runtime_error);
}

TEST_F(SeedData, HelpOpensTheTopicOfTheButtonsWindow) {
    std::vector<QString> opened;
    designer::SetHelpOpener([&](const QString& path) { opened.push_back(path); });
    QDialog text;
    text.setObjectName("frmTextWiz");
    auto* help = new QPushButton(&text);
    help->setObjectName("bttnHelp");
    QDialog button;
    button.setObjectName("frmButtonWiz");
    auto* task = new QComboBox(&button);
    task->setObjectName("cboTask");
    // The combo box has no entries, and setEditText has an effect only once the box is editable.
    task->setEditable(true);
    task->setEditText("Calculate");
    auto* buttonHelp = new QPushButton(&button);
    buttonHelp->setObjectName("bttnHelp");
    QLineEdit prop;
    prop.setObjectName("txtProp");
    prop.setText("FieldName");
    QLineEdit other;

    EXPECT_EQ(designer::HelpKeyOf(help), "frmTextWiz");
    // Both buttons are named bttnHelp, so the window decides: here the command in cboTask is the
    // key, not the window's own name.
    EXPECT_EQ(designer::HelpKeyOf(buttonHelp), "Calculate");
    EXPECT_EQ(designer::HelpKeyOf(&prop), "FieldName Property");
    EXPECT_EQ(designer::HelpKeyOf(&other), "");

    designer::GetHelpContext(help);
    designer::GetHelpContext(buttonHelp);
    ASSERT_EQ(opened.size(), 2u);
    // The key's topic becomes the file name, between "plotwright_" and ".html". SetUp copies no
    // pages, so the opener is given the path even though no such file is there.
    EXPECT_EQ(opened[0].toStdString(), folder.str() + "/plotwright_textwiz.html");
    EXPECT_EQ(opened[1].toStdString(), folder.str() + "/plotwright_command_calculate.html");
    // The opener refers to the local vector, so it must not outlive this test.
    designer::SetHelpOpener(nullptr);
}

} // namespace
