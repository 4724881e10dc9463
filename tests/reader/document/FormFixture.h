/*
 * Builds the text of form pages from tagged element blocks, has the designer's code compile them,
 * and supplies the fixture in which reader tests open the result. A test joins the strings from
 * the element functions, wraps them with PageText and hands the page texts to CompileForm, which
 * returns the path of the compiled document. Parameters exist for what tests vary; the remaining
 * tags have fixed values. The suite keys and the working folder are set through common, so they
 * have to be in place before CompileForm runs; ReaderTest::SetUp sees to that.
 */
#pragma once
// A form document compiled by the designer's code in a temporary working folder, with a page-surface
// and a document shell for the reader to open it in.
#include "designer/document/ActiveDocument.h"
#include "reader/document/ActiveDocument.h"
#include "tests/support/TempFolder.h"

#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fixture {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Writes the tags in the order given, one to a line, and ends with CRLF, so that blocks can be
// joined with + and go straight into PageText. Names and values are copied without escaping: an
// angle bracket or a line break in a value lands in the page text as it is. A block with a single
// tag comes out as three lines: the opening name, the tag, the closing name.
inline std::string ElementBlock(const std::string& name, const Tags& tags) {
    std::string s = "\t<" + name + ">\r\n";
    for (auto& [t, v] : tags)
        s += "\t\t<" + t + ">" + v + "</" + t + ">\r\n";
    return s + "\t</" + name + ">\r\n";
}

// The closing CONTROLS tag follows `controls` directly, so the string must end in CRLF, as the
// blocks of ElementBlock do; an empty string gives a page without elements. The IS_ADD_PAGE tag
// stays False here whatever the test wants: CompileForm marks add pages on the designer's document
// instead.
inline std::string PageText(const std::string& controls, int width = 768, int height = 1024) {
    return "\t<PAGE_HEADER>\r\n\t\t<WIDTH>" + std::to_string(width) + "</WIDTH>\r\n\t\t<HEIGHT>" +
           std::to_string(height) +
           "</HEIGHT>\r\n\t\t<BACK_COLOR>16777215</BACK_COLOR>\r\n\t\t<BACK_IMAGE></BACK_IMAGE>\r\n"
           "\t\t<HEADER_TEXT></HEADER_TEXT>\r\n\t\t<IS_ADD_PAGE>False</IS_ADD_PAGE>\r\n"
           "\t\t<SEC_508_REFS></SEC_508_REFS>\r\n\t\t<PAGE_TITLE>Title</PAGE_TITLE>\r\n\t</PAGE_HEADER>\r\n"
           "\t<CONTROLS>\r\n" +
           controls + "</CONTROLS>\r\n";
}

// The six font tags that end the blocks of text boxes, drop-downs, signature fields, buttons and
// labels. Those functions pass no size, so their elements are written with size 10.
inline Tags FontTags(int size = 10) {
    return {{"FontName", "Arial"},   {"FontSize", std::to_string(size)}, {"FontBold", "False"},
            {"FontItalic", "False"}, {"FontUnderline", "False"},         {"FontStrikethrough", "False"}};
}

// Takes the first list by value, so a temporary list is extended in place and the caller's own
// list stays unchanged. Duplicates are not merged: a tag present in both lists is written twice.
inline Tags Join(Tags a, const Tags& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string TextBox(int n, const std::string& field, const std::string& type, int maxChars, int left,
                           int top, int tab, const std::string& text = "") {
    // The number goes into the block name alone, so 3 gives TextBox_3; the data field comes from
    // `field`, in the table Person. `type`, `maxChars` and `text` are written unchecked, which
    // lets a test combine a text with a limit it exceeds.
    return ElementBlock("TextBox_" + std::to_string(n), Join({{"Name", "txt"},
                                                              {"Height", "21"},
                                                              {"Width", "121"},
                                                              {"Left", std::to_string(left)},
                                                              {"Top", std::to_string(top)},
                                                              {"TabIndex", std::to_string(tab)},
                                                              {"BackColor", "16777215"},
                                                              {"Appearance", "1"},
                                                              {"Text", text},
                                                              {"TipText", ""},
                                                              {"FontColor", "0"},
                                                              {"Alignment", "0"},
                                                              {"BorderStyle", "1"},
                                                              {"IsMandatory", "0"},
                                                              {"IsReadOnly", "0"},
                                                              {"CanStretch", "0"},
                                                              {"ConcealChar", ""},
                                                              {"PrintBorder", "0"},
                                                              {"FieldName", field},
                                                              {"IsRepeatingField", "0"},
                                                              {"RowNumber", "0"},
                                                              {"TableName", "Person"},
                                                              {"FieldType", type},
                                                              {"DecimalPlaces", "2"},
                                                              {"MaxNumOfChars", std::to_string(maxChars)},
                                                              {"Sec508Refs", ""},
                                                              {"IsVisible", "True"}},
                                                             FontTags()));
}

// Position, tab order 2 and the field Colour are fixed, so two drop-downs on one page lie on top
// of each other and share a tab number. `list` goes into the List tag unchanged and must already
// have the form the reader splits.
inline std::string DropDown(int n, const std::string& list) {
    return ElementBlock("DropDownBox_" + std::to_string(n), Join({{"Name", "cbo"},
                                                                  {"Height", "21"},
                                                                  {"Width", "121"},
                                                                  {"Left", "40"},
                                                                  {"Top", "80"},
                                                                  {"TabIndex", "2"},
                                                                  {"BackColor", "16777215"},
                                                                  {"Style", "1"},
                                                                  {"Appearance", "1"},
                                                                  {"Text", ""},
                                                                  {"TipText", ""},
                                                                  {"WhichValue", "0"},
                                                                  {"SelectValue", ""},
                                                                  {"PressButton", ""},
                                                                  {"List", list},
                                                                  {"FontColor", "0"},
                                                                  {"IsMandatory", "0"},
                                                                  {"FieldName", "Colour"},
                                                                  {"IsRepeatingField", "0"},
                                                                  {"PrintBorder", "0"},
                                                                  {"RowNumber", "0"},
                                                                  {"Sec508Refs", ""},
                                                                  {"TableName", "Person"},
                                                                  {"FieldType", "L"},
                                                                  {"DecimalPlaces", "0"},
                                                                  {"IsVisible", "True"}},
                                                                 FontTags()));
}

// The tab order follows from the number: box 1 gets 3 and box 2 gets 4, which keeps them behind a
// drop-down at 2. The top is fixed at 120, so boxes on one page need different `left` values to
// stand apart. Boxes that share `group` carry the same OptionGroup.
inline std::string CheckBox(int n, const std::string& field, const std::string& group, int left) {
    return ElementBlock("CheckBox_" + std::to_string(n), {{"Name", "chk"},
                                                          {"Appearance", "1"},
                                                          {"Height", "16"},
                                                          {"Width", "16"},
                                                          {"Left", std::to_string(left)},
                                                          {"Top", "120"},
                                                          {"TabIndex", std::to_string(2 + n)},
                                                          {"BackColor", "16777215"},
                                                          {"Value", "0"},
                                                          {"IsMandatory", "0"},
                                                          {"FieldName", field},
                                                          {"OptionGroup", group},
                                                          {"IsRepeatingField", "0"},
                                                          {"RowNumber", "0"},
                                                          {"Sec508Refs", ""},
                                                          {"TableName", "Person"},
                                                          {"IsVisible", "True"}});
}

// A grid of two rows: column 1 integer (limit 4), column 2 limited text (limit 10). Column 2 starts at
// half the width, in whole pixels; `cellWidth` in twips (the designer's grid wizard adds one pixel to
// half the width, so that neighbouring cells share a border).
inline std::string Grid(int n, int left = 40, int top = 160, int width = 200, int cellWidth = 1500) {
    // Cell measures are in twips at 15 to the pixel, while the position and size of the grid are
    // in pixels. With the default width of 200 the second column starts at 200 * 15 / 2 = 1500;
    // for 201 the half is 1507, and dividing by 15 and multiplying again cuts it to 1500, a whole
    // pixel. `cellWidth` does not follow `width`: a grid 300 wide starts column 2 at 2250, so a
    // caller must pass a matching cell width or the columns leave a gap.
    const std::string w = std::to_string(cellWidth), second = std::to_string(width * 15 / 2 / 15 * 15);
    // The cell lists begin with a separator and run row by row: row 1 column 1, row 1 column 2,
    // then row 2. They must have the same number of entries, four here, so the four bars of
    // CellValues stand for four empty cells. The two rows of 300 twips are 20 pixels each and fill
    // the height of 40.
    return ElementBlock("GridBox_" + std::to_string(n),
                        {{"Left", std::to_string(left)},
                         {"Width", std::to_string(width)},
                         {"Top", std::to_string(top)},
                         {"Height", "40"},
                         {"NumberOfColumns", "2"},
                         {"NumberOfRows", "2"},
                         {"TabIndex", "6"},
                         {"IsVisible", "True"},
                         {"Name", "grd"},
                         {"GridName", "Items"},
                         {"CellFieldNames", "|Qty|Item|Qty|Item"},
                         {"CellHeights", "|300|300|300|300"},
                         {"CellWidths", "|" + w + "|" + w + "|" + w + "|" + w},
                         {"CellLefts", "|0|" + second + "|0|" + second},
                         {"CellTops", "|0|0|300|300"},
                         {"CellValues", "||||"},
                         {"ColCharWidth", "|4|10|4|10"},
                         {"CellDataType", "|I|L|I|L"},
                         {"CellAlignments", "|1|0|1|0"},
                         {"CellBackColors", "|12910591|12910591|12910591|12910591"},
                         {"GridFontSizes", "|8.25|8.25|8.25|8.25"},
                         {"GridFontNames", "|Arial|Arial|Arial|Arial"},
                         {"GridFontBolds", "|False|False|False|False"},
                         {"GridFontItalics", "|False|False|False|False"},
                         {"CellsAreMandatory", "|0|0|0|0"},
                         {"CellsAreLocked", "|0|0|0|0"},
                         {"CellsAreExcluded", "|0|0|0|0"},
                         {"CellTip", "|Row1,Col1|Row1,Col2|Row2,Col1|Row2,Col2"},
                         {"CellTag", "|1~1|1~2|2~1|2~2"},
                         {"GridSec508Refs", ""}});
}

// The rich text has two runs of different size, 12 and 10.5 points, because RTF counts font sizes
// in half points. The plain text holds the first run alone, so the result shows which of the two
// tags was read.
inline std::string RichText(int n) {
    return ElementBlock("RichTextBox_" + std::to_string(n),
                        {{"Name", "rtb"},
                         {"Height", "60"},
                         {"Width", "300"},
                         {"Left", "300"},
                         {"Top", "300"},
                         {"PlainText", "Terms"},
                         {"TextRTF", "{\\rtf1\\ansi{\\fs24 Terms}{\\fs21 apply}}"},
                         {"BackColor", "16777215"},
                         {"Appearance", "1"},
                         {"BorderStyle", "0"},
                         {"IsVisible", "True"}});
}

using NullWindow = designer::NullDocumentWindow;

using CleanPage = designer::StoredPageView;

// Keeps the last caption, page label and status text the reader sent, so a test can compare them
// after an action; an earlier text is overwritten, not collected. Session logging is switched on.
class RecordingShell : public reader::DocumentShell {
public:
    QString caption, pageLabel, status;
    // A fixed address makes results that depend on it the same on every machine; a test may assign
    // another before the reader asks for it.
    std::string mac = "00-1A-2B-3C-4D-5E";
    void setCaption(const QString& c) override { caption = c; }
    void showStatus(const QString& s) override { status = s; }
    void setPageLabel(const QString& l) override { pageLabel = l; }
    std::string macAddress() override { return mac; }
    bool sessionLogOn() override { return true; }
};

// Installs one set of four different keys, so the designer's code that writes a form and the
// reader's code that opens it work with the same ones. Call it before a form is compiled; a form
// written under other keys does not belong to this set.
inline void UseSuiteKeys() {
    common::SuiteKeys keys;
    keys.FormDocumentKey = "Tp6@wQ2!mZ8&cN5^yL7*eR";
    keys.PageSizeKey = "Qm4&Zr2#Lw7$Kp9!xd";
    keys.DesignFileKey = "Hv3#Nd8!Wq5&Ts1^Bk";
    keys.PasswordListKey = "Jx7$Fm2@Rc9*Gu4!Pz6";
    common::SetKeys(keys);
}

// A voice-signature field; `top` 0 puts field n at 40 n.
inline std::string Signature(int n, const std::string& whichReturn, bool signedField, const std::string& lock,
                             int width = 100, int top = 0) {
    // `signedField` sets three tags together, AudioSignature, IsSaved and IsSigned, so the field
    // is either signed and saved or neither. The sound is just the four letters a WAV file begins
    // with, enough to be non-empty but not playable. Field 2 with `top` left out stands at 80, has
    // tab order 2 and is bound to Voice2; since 0 selects that default, a field cannot be placed
    // at top 0.
    return ElementBlock("AudioSignBox_" + std::to_string(n),
                        Join({{"Name", "sgn"},
                              {"Height", "24"},
                              {"Width", std::to_string(width)},
                              {"Left", "40"},
                              {"Top", std::to_string(top ? top : 40 * n)},
                              {"TabIndex", std::to_string(n)},
                              {"AudioSignature", signedField ? "RIFF" : ""},
                              {"BackColor", "16777215"},
                              {"IsSaved", signedField ? "True" : "False"},
                              {"WhichReturn", whichReturn},
                              {"MessageToBeRead", "I agree"},
                              {"IsSigned", signedField ? "True" : "False"},
                              {"IsMandatory", "0"},
                              {"FieldName", "Voice" + std::to_string(n)},
                              {"LockFields", lock},
                              {"Sec508Refs", ""},
                              {"Text", ""},
                              {"IsVisible", "True"}},
                             FontTags()));
}

// A push button as the designer writes it; a tab order of 0 gives 20 + n.
struct ButtonSpec {
    // The members have defaults so that a test sets just what it is about. Several buttons on one
    // page need different numbers, and different positions if they are not to overlap.
    int n = 1;
    std::string caption = "Go";
    std::string formula;
    int left = 400, top = 300, width = 100, tab = 0, fixed = 0, shouldHide = 0;
    // Written out as text, unlike `fixed` and `shouldHide`, which are numbers: a hidden button
    // needs the string False here.
    std::string visible = "True";
};

// Because 0 in `tab` means "derive it", a button cannot be given tab order 0; button 3 without a
// tab gets 23. The formula is copied as it stands and not checked here.
inline std::string PushButton(const ButtonSpec& b) {
    return ElementBlock("PushButton_" + std::to_string(b.n),
                        Join({{"Name", "cmd"},
                              {"Height", "25"},
                              {"Width", std::to_string(b.width)},
                              {"Left", std::to_string(b.left)},
                              {"Top", std::to_string(b.top)},
                              {"TabIndex", std::to_string(b.tab ? b.tab : 20 + b.n)},
                              {"BackColor", "12632256"},
                              {"Appearance", "1"},
                              {"Text", b.caption},
                              {"Purpose", ""},
                              {"Formula", b.formula},
                              {"FixedPosition", std::to_string(b.fixed)},
                              {"ShouldHide", std::to_string(b.shouldHide)},
                              {"IsVisible", b.visible}},
                             FontTags()));
}

// A label as the designer writes it.
struct LabelSpec {
    // Zero is an ordinary value for `left` and `top` here, not a request for a default as it is
    // for a button's tab order.
    int n = 1;
    int left = 0, top = 0, width = 200, height = 40;
    std::string text = "Label";
};

// The block has no tab order and no field name, so a label is bound to no data.
inline std::string LabelBox(const LabelSpec& l) {
    return ElementBlock("LabelBox_" + std::to_string(l.n), Join({{"Name", "lab"},
                                                                 {"Height", std::to_string(l.height)},
                                                                 {"Width", std::to_string(l.width)},
                                                                 {"Left", std::to_string(l.left)},
                                                                 {"Top", std::to_string(l.top)},
                                                                 {"BackColor", "16777215"},
                                                                 {"Appearance", "1"},
                                                                 {"Text", l.text},
                                                                 {"FontColor", "0"},
                                                                 {"Alignment", "0"},
                                                                 {"BorderStyle", "0"},
                                                                 {"IsVisible", "True"}},
                                                                FontTags()));
}

// Neither argument is opened or checked: `file` is written as a name and `data` as the picture's
// content, in whatever encoding the caller chose. The place is fixed, so two pictures on a page
// coincide.
inline std::string Picture(int n, const std::string& file, const std::string& data) {
    return ElementBlock("Bitmap_" + std::to_string(n), {{"Name", "pic"},
                                                        {"Height", "30"},
                                                        {"Width", "40"},
                                                        {"Left", "600"},
                                                        {"Top", "80"},
                                                        {"ImageFile", file},
                                                        {"Data", data},
                                                        {"Appearance", "1"},
                                                        {"BorderStyle", "1"},
                                                        {"Caption", "Logo"},
                                                        {"IsVisible", "True"}});
}

// Compiles the page texts into TempFile.kwf of the working folder with the designer's code and
// returns its path. `addPages` marks the pages (numbers from 1) that are add pages; `header` sets further
// properties of the document (its return addresses) before it is compiled.
inline std::string CompileForm(const std::vector<std::string>& pages, const std::string& workflow = "Intake",
                               int protectionLevel = 1, const std::string& password = {},
                               const std::vector<int>& addPages = {},
                               const std::function<void(designer::ActiveDocument&)>& header = {}) {
    // Declared before the document that is given it, so it is destroyed after the document.
    NullWindow window;
    designer::ActiveDocument doc(window,
                                 [](designer::ActiveDocument&) { return std::make_unique<CleanPage>(); });
    // Pages are numbered from 1 while the vector starts at 0, so pages[0] becomes page 1.
    // `addPages` uses the page numbers, not the vector positions.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        // The length passed along is that of the uncompressed text, taken before CompressPage: a
        // page of 2000 characters is entered with 2000, however short the compressed data turns
        // out.
        doc.Pages()
            .Add(n, static_cast<long>(pages[i].size()), common::CompressPage(pages[i]))
            .SetIsAddPage(std::find(addPages.begin(), addPages.end(), n) != addPages.end());
    }
    doc.SetWorkflowName(workflow);
    doc.SetNameOfDocument("Intake");
    doc.SetAuthor("Author");
    doc.SetProtectionLevel(protectionLevel);
    // An empty password means that none is set at all, which is not the same as setting an empty
    // one.
    if (!password.empty())
        doc.SetNewPassword(password);
    // Runs after the fixed properties, so the callback can override the workflow, name, author or
    // protection level as well as add to them. The default is an empty function, and calling that
    // would throw.
    if (header)
        header(doc);
    // A failed compile is recorded as a test failure but does not stop the function, since the
    // fatal ASSERT form cannot be used in a function that returns a value. The caller gets the
    // path even then.
    EXPECT_TRUE(doc.MakeVelmoraForm(1));
    // The name is fixed, so two calls in one working folder return the same path; a test that
    // needs two forms side by side has to move the first away before compiling the second.
    return common::WorkingFolder() + "TempFile.kwf";
}

// Google Test creates a new fixture object for each test, so the folder, the shell's recorded
// texts and the surface do not carry over from one test to the next.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSuiteKeys();
        // The slash is needed because CompileForm appends the file name to the working folder
        // without a separator.
        common::SetWorkingFolder(folder.str() + "/");
    }
    // Declared first and so destroyed last, after the surface and the shell.
    testsupport::TempFolder folder;
    RecordingShell shell;
    reader::frmDesign surface;
};

} // namespace fixture
