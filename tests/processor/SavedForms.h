#pragma once
// Returned form documents as the suite's own programs write them: a form compiled by the designer's
// code, then opened, filled in and saved by the reader.
#include "tests/reader/document/FormFixture.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saved {

using fixture::CheckBox;
using fixture::DropDown;
using fixture::PageText;
using fixture::TextBox;

// The two-row grid of the reader's fixture with the cell lists the designer writes beside it: the
// table of every cell and its row and column.
inline std::string Grid(int n) {
    std::string block = fixture::Grid(n);
    const std::string end = "\t</GridBox_" + std::to_string(n) + ">";
    block.insert(block.rfind(end),
                 "\t\t<CellTableNames>|Items|Items|Items|Items</CellTableNames>\r\n"
                 "\t\t<CellRowNums>|1|1|2|2</CellRowNums>\r\n\t\t<CellColNums>|1|2|1|2</CellColNums>\r\n");
    return block;
}

// What the person filling in the form does before saving.
using FillIn = std::function<void(reader::ActiveDocument&, reader::frmDesign&)>;

inline void Type(reader::ActiveDocument& doc, int textBox, const QString& text) {
    QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(textBox)->vbControl->axText(), text);
}

inline void Choose(reader::ActiveDocument& doc, reader::frmDesign& surface, int dropDown, int row) {
    QTest::mousePress(doc.Page().PageControls().DropDownBoxes().Item(dropDown)->vbControl->pctButton,
                      Qt::LeftButton);
    surface.ChooseFromList(row);
}

inline void Tick(reader::ActiveDocument& doc, int checkBox) {
    QTest::mouseClick(doc.Page().PageControls().CheckBoxes().Item(checkBox)->vbControl, Qt::LeftButton);
}

inline void TypeInCell(reader::ActiveDocument& doc, int grid, int cell, const QString& text) {
    auto* g = doc.Page().PageControls().GridBoxes().Item(grid)->vbControl;
    const auto& c = g->Cell(cell);
    const QPoint mid(static_cast<int>((c.Left + c.Width / 2) / 15),
                     static_cast<int>((c.Top + c.Height / 2) / 15));
    QMouseEvent move(QEvent::MouseMove, mid, g->mapToGlobal(mid), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g, &move);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, mid);
    QTest::keyClicks(g->axText, text);
}

struct Form {
    std::vector<std::string> pages; // page texts
    std::string workflow = "Intake";
    int level = 1;
    std::string password; // set by the designer; typed again to open the form at levels 2 and 3
    std::vector<int> addPages; // pages (from 1) the form carries as add pages
    FillIn fill;
};

// Compiles, fills in and saves the form as `folder` + `name` (+ ".kwf"); returns the saved path, or
// empty when a step failed (the test has then failed already).
inline std::string Save(const Form& form, const std::string& folder, const std::string& name) {
    fixture::UseSuiteKeys();
    const std::string compiled = fixture::CompileForm(form.pages, form.workflow, form.level, form.password, form.addPages);
    fixture::RecordingShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc(shell, surface);
    {
        common::DialogScript script;
        if (form.level >= 2)
            script.answer(std::optional<QString>(QString::fromStdString(form.password)));
        if (!doc.DocumentSetUp(compiled)) {
            ADD_FAILURE() << "the reader did not open the compiled form";
            return {};
        }
    }
    if (form.fill)
        form.fill(doc, surface);
    doc.PathOfDocument = folder;
    doc.SetNameOfDocument(name);
    if (!doc.DocumentSave(4)) {
        ADD_FAILURE() << "the reader did not save " << name;
        return {};
    }
    return folder + doc.NameOfDocument();
}

} // namespace saved
