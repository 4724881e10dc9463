// Writes the sample returned resume that Tallywright's first start puts into its inbox, so that a new
// user sees a resume taken in at once: a three-page resume form compiled by the designer's own code,
// holding what a candidate typed, under the suite keys of the program's seed settings.
//
//   resume_make_samples <Config.in_> <output folder>
#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"
#include "designer/document/SamplePages.h"

#include "common/crypto/Crypto.h"
#include "common/page/Engine.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace common::page;
using designer::samples::Arial;
using designer::samples::Place;

// Makes a caption in the left column. Left 30 plus width 120 ends at 150, ten short of the 160
// where the controls start, and a caption given the same top as its control reads as one row with
// it.
std::string Label(int n, float top, const std::string& text) {
    LabelBoxValues v;
    Place(v, 30, top, 120, 21);
    Arial(v);
    v.BackColor = 16777215;
    v.Text = text;
    return EntryText(v, n, Program::Designer);
}

// Makes a text box in the right column. The number n serves twice, as the entry's number and as
// its place in the tab order, so the boxes of a page should be numbered in the order they are to
// be filled in.
std::string InputBox(int n, float top, const std::string& field, int size, const std::string& text) {
    TextBoxValues v;
    Place(v, 160, top, 240, 21);
    Arial(v);
    v.FieldName = field;
    v.TableName = "Tallywright";
    v.FieldType = "L";
    v.TabIndex = n;
    v.BackColor = 16777215;
    v.Appearance = v.BorderStyle = 1;
    v.MaxNumOfChars = size;
    v.Text = text;
    return EntryText(v, n, Program::Designer);
}

// The 1 handed to EntryText counts drop-downs alone: the "Contact" page also has a label 1 and a
// check box 1. The tab order runs across the kinds instead, with this list first and the Relocate
// box second.
std::string PhoneType() {
    DropDownBoxValues v;
    Place(v, 160, 40, 160, 21);
    Arial(v);
    v.FieldName = "BestPhoneType";
    v.TableName = "Tallywright";
    v.FieldType = "L";
    v.TabIndex = 1;
    v.BackColor = 16777215;
    v.Appearance = v.Style = 1;
    v.List = "H:=Home|W:=Work|M:=Mobile|";
    // The selection repeats the whole "code:=caption" entry of the list, while Text holds just the
    // caption, so a change of the preselected entry has to be made in both.
    v.SelectValue = "H:=Home";
    v.Text = "Home";
    return EntryText(v, 1, Program::Designer);
}

std::string Relocate() {
    CheckBoxValues v;
    Place(v, 160, 80, 16, 16);
    v.FieldName = "Relocate";
    v.TableName = "Tallywright";
    v.TabIndex = 2;
    v.BackColor = 16777215;
    v.Appearance = 1;
    v.Value = -1; // ticked, as the reader saves it
    return EntryText(v, 1, Program::Designer);
}

// Makes a grid of two rows by two columns. Each "|" list below names the cells row by row, so the
// third entry belongs to row 2, column 1: "City Technical School", at left 0 and top 300. A list
// that gains or loses an entry no longer lines up with the others.
std::string Education() {
    const std::string t = "tallywright_education";
    GridBoxValues v;
    Place(v, 30, 40, 400, 40);
    v.NumberOfColumns = v.NumberOfRows = 2;
    v.TabIndex = 1;
    v.GridName = t;
    v.CellFieldNames = "|Ed_Inst_Name|Ed_Inst_Year|Ed_Inst_Name|Ed_Inst_Year";
    v.CellTableNames = "|" + t + "|" + t + "|" + t + "|" + t;
    v.CellRowNums = "|1|1|2|2";
    v.CellColNums = "|1|2|1|2";
    // Cell sizes use a finer unit than Place, 15 to one: the widths 4500 + 1500 = 6000 match the
    // grid's 400, and the heights 300 + 300 = 600 match its 40.
    v.CellHeights = "|300|300|300|300";
    v.CellWidths = "|4500|1500|4500|1500";
    v.CellLefts = "|0|4500|0|4500";
    v.CellTops = "|0|0|300|300";
    v.CellValues = "|Northfield College|2004|City Technical School|2001";
    v.ColCharWidth = "|80|4|80|4";
    v.CellDataType = "|L|I|L|I";
    v.CellAlignments = "|0|1|0|1";
    v.CellBackColors = "|16777215|16777215|16777215|16777215";
    v.GridFontSizes = "|8.25|8.25|8.25|8.25";
    v.GridFontNames = "|Arial|Arial|Arial|Arial";
    v.GridFontBolds = v.GridFontItalics = "|False|False|False|False";
    v.CellsAreMandatory = v.CellsAreLocked = v.CellsAreExcluded = "|0|0|0|0";
    v.CellTip = "|School|Year|School|Year";
    v.CellTag = "|1~1|1~2|2~1|2~2";
    return EntryText(v, 1, Program::Designer);
}

} // namespace

// Returns 2 for a wrong call, 1 when a step fails and 0 once the sample stands in the output
// folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: resume_make_samples <Config.in_> <output folder>\n");
        return 2;
    }
    if (!designer::samples::UseSeedKeys("resume_make_samples", argv[1]))
        return 1;
    // The folder is deleted with this object when main returns, so the compiled form has to be
    // copied out before then. mkpath also succeeds when the output folder is already there.
    QTemporaryDir work;
    if (!work.isValid() || !QDir().mkpath(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "resume_make_samples: no folder to work in\n");
        return 1;
    }
    common::SetWorkingFolder(work.path().toStdString() + "/");

    // Rows stand 40 apart, and each caption shares its top with the control beside it.
    const std::vector<std::string> pages = {
        designer::samples::PageText("About You", Label(1, 40, "Full name") + InputBox(1, 40, "FullName", 80, "Sample O'Candidate") +
                              Label(2, 80, "E-mail") + InputBox(2, 80, "HomeEmail", 80, "sample@example.org") +
                              Label(3, 120, "City") + InputBox(3, 120, "HomeCity", 40, "Dover")),
        designer::samples::PageText("Contact", Label(1, 40, "Best phone") + PhoneType() + Label(2, 80, "Will relocate") + Relocate()),
        designer::samples::PageText("Education", Education()),
    };
    // The document is reached through this object, which therefore has to outlive every use of
    // doc.
    designer::samples::StoredDocument stored(pages);
    designer::ActiveDocument& doc = *stored;
    doc.SetWorkflowName("Tallywright");
    doc.SetNameOfDocument("SampleResume");
    doc.SetAuthor("Tallywright");
    doc.SetProtectionLevel(1);
    if (!doc.MakeVelmoraForm(1)) {
        std::fprintf(stderr, "resume_make_samples: the sample resume could not be compiled\n");
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[2]) + "/SampleResume.kwf";
    // QFile::copy refuses to overwrite, so a sample from an earlier run is removed first. The
    // result of the removal is not needed: a missing file is normal, and one that cannot be
    // removed makes the copy fail.
    QFile::remove(target);
    if (!QFile::copy(work.path() + "/TempFile.kwf", target)) {
        std::fprintf(stderr, "resume_make_samples: %s could not be written\n", target.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
