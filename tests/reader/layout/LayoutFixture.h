#pragma once
// A compiled form opened in the reader with the layout commands on its shown page, a main window that
// records what the commands asked of it, and page-text builders for the elements these tests place.
#include "tests/reader/document/FormFixture.h"

#include "reader/layout/PageLayout.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace layoutfixture {

using namespace fixture;

class RecordingWindow : public reader::LayoutWindow {
public:
    explicit RecordingWindow(std::string folder) : folder_(std::move(folder)) {}
    std::vector<int> bars;
    std::vector<bool> navigation;
    std::vector<std::string> logLines;
    int stops = 0;
    std::string focusedTable, focusedField;
    int focusedRow = -1;

    // Runs when a command makes a field the active control; a test makes it fail there.
    std::function<void()> onSetControl;

    void SetBar(int percent) override { bars.push_back(percent); }
    float BarPercent() override { return bars.empty() ? 0.0f : static_cast<float>(bars.back()); }
    void EnableNavigation(bool enabled) override { navigation.push_back(enabled); }
    void WriteSysLog(const std::string& line) override { logLines.push_back(line); }
    std::string DataFolder() override { return folder_; }
    void StopCommands() override { ++stops; }
    void SetControlByTableAndFieldAndRow(const std::string& table, const std::string& field, int row) override {
        if (onSetControl)
            onSetControl();
        focusedTable = table;
        focusedField = field;
        focusedRow = row;
    }

private:
    std::string folder_;
};

// The block with some of its child tags given other values.
inline std::string With(std::string block, const Tags& values) {
    for (auto& [tag, value] : values)
        common::SetValue(block, tag, value);
    return block;
}

inline std::string Label(int n, const std::string& caption, int top, int left = 40, int height = 20) {
    return ElementBlock("LabelBox_" + std::to_string(n), Join({{"Name", "lab"},
                                                               {"Height", std::to_string(height)},
                                                               {"Width", "100"},
                                                               {"Left", std::to_string(left)},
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

inline std::string Button(int n, int top, int fixed, const std::string& formula = "", int shouldHide = 0) {
    return PushButton({.n = n, .formula = formula, .left = 500, .top = top, .width = 80, .fixed = fixed,
                       .shouldHide = shouldHide});
}

inline std::string Shape(int n, int top) {
    return ElementBlock("ArtShape_" + std::to_string(n), {{"Name", "shp"},
                                                          {"Left", "600"},
                                                          {"Width", "50"},
                                                          {"Top", std::to_string(top)},
                                                          {"Height", "30"},
                                                          {"BackColor", "16777215"},
                                                          {"BackStyle", "0"},
                                                          {"BorderColor", "0"},
                                                          {"BorderStyle", "1"},
                                                          {"BorderWidth", "1"},
                                                          {"FillColor", "0"},
                                                          {"FillStyle", "1"},
                                                          {"IsVisible", "True"},
                                                          {"Shape", "0"}});
}

// A repeating field of the child table Items: its row number, at the given place.
inline std::string ItemField(int n, const std::string& field, int left, int top, int height = 60, int row = 1,
                             const std::string& table = "Items") {
    return With(TextBox(n, field, "T", 20, left, top, 10 + n),
                {{"Height", std::to_string(height)},
                 {"TableName", table},
                 {"IsRepeatingField", "1"},
                 {"RowNumber", std::to_string(row)}});
}

// A footer holding one group template; its blocks indented as the designer writes them.
inline std::string Footer(const std::string& group, const std::string& blocks) {
    return "<@#$%" + group + ">\r\n" + blocks + "</@#$%" + group + ">";
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LayoutTest : public ReaderTest {
protected:
    // Opens a one-page form with these controls and the given footer.
    void Open(const std::string& controls, const std::string& footer, std::vector<std::string> more = {}) {
        more.insert(more.begin(), PageText(controls));
        form = CompileForm(more);
        ASSERT_TRUE(doc.DocumentSetUp(form));
        doc.DocumentFooter = footer;
    }
    // Saves the document and opens the saved file again in a fresh document.
    void SaveAndReopen() {
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Filled");
        ASSERT_TRUE(doc.DocumentSave(4));
        doc.CloseDocument();
        ASSERT_TRUE(doc.DocumentSetUp(folder.str() + "/Filled.kwf"));
    }
    // The block of an element of the page text that PageSave writes.
    std::string Block(const std::string& name) { return common::GetValue(name, doc.Page().BuildPageText()); }
    std::string Value(const std::string& name, const std::string& tag) { return common::GetValue(tag, Block(name)); }
    std::string LogText() { return ReadAll(layout.LogPath()); }

    std::string form;
    reader::ActiveDocument doc{shell, surface};
    RecordingWindow window{folder.str() + "/"};
    reader::PageLayout layout{doc, window};
};

} // namespace layoutfixture
