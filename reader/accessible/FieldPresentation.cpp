// One field at a time: finding the field of a tab order, showing it in the window's own controls with
// its spoken description, reading label references, and clearing what a field showed.
#include "reader/accessible/frm508.h"

#include "reader/document/ActiveDocument.h"
#include "reader/fillin/FieldReferences.h"
#include "reader/grid/AXGridBox.h"

#include "common/text/FieldWords.h"
#include "common/text/Text.h"

#include <stdexcept>

namespace reader {

namespace {

constexpr double kTwips = common::TwipsPerPixel;

QString Proper(const QString& fieldName) {
    QString words = fieldName;
    words.replace('_', ' ');
    return common::FromAnsi(common::ProperCase(common::ToAnsi(words)));
}

QString FieldNameToWords(const QString& fieldName) {
    return common::FromAnsi(common::FieldNameToWords(common::ToAnsi(fieldName)));
}

// Gives one attribute for the whole grid. Index 0 is the part before the first bar and belongs to
// no cell, so cell i is found at index i whichever attribute is asked for.
QStringList Cells(const AXGridBox& grid, const char* attribute) {
    return common::FromAnsi(grid.GetArrayString(attribute)).split('|');
}

// A missing or non-numeric entry counts as 0, and fractions are rounded: "12.6" gives 13. Only the
// upper end is checked, so i must not be negative.
int Whole(const QStringList& list, int i) {
    return i < list.size() ? static_cast<int>(std::lround(list[i].trimmed().toDouble())) : 0;
}

Qt::Alignment CellAlignment(int alignment) {
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// QPlainTextEdit has no alignment setting of its own, so this goes through the document's default
// text option, changed on a copy to keep its other settings.
void AlignText(QPlainTextEdit* box, int alignment) {
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(CellAlignment(alignment));
    box->document()->setDefaultTextOption(option);
}

// The value a field shows, without its placeholder.
QString OwnText(const QString& text, const QString& tipText) {
    return text == tipText ? QString() : text;
}

} // namespace

// Finds the highest tab order among the surface's fields, grids and push buttons and returns one
// more. Orders 1, 2 and 5 give 6, so gaps are not filled; without a page or a field it gives 1.
// Element 0 of the control arrays is not counted.
int frm508::GetNextTabIndex() {
    ActiveDocument* doc = host_.Document();
    if (!doc || !doc->HasPage())
        return 1;
    frmDesign& s = doc->Surface();
    int highest = 0;
    const auto take = [&highest](int tab) { highest = std::max(highest, tab); };
    for (auto& [i, c] : s.txt)
        if (i > 0)
            take(c->TabOrder());
    for (auto& [i, c] : s.cbo)
        if (i > 0)
            take(c->TabOrder());
    for (auto& [i, c] : s.chk)
        if (i > 0)
            take(c->TabOrder());
    for (auto& [i, c] : s.sgn)
        if (i > 0)
            take(c->TabOrder());
    for (auto& [i, c] : s.grd)
        if (auto* grid = qobject_cast<AXGridBox*>(c); grid && i > 0)
            take(grid->TabOrder());
    for (auto& button : doc->Page().PageControls().PushButtons())
        take(static_cast<int>(button->values.TabIndex));
    return highest + 1;
}

// Looks for the page element with this tab order and hands it to ControlSetup. The kinds are
// searched in a fixed order, text boxes first and push buttons last, so the first match wins if
// two share a number. With no match the window stays as it is, since prepare runs only after a
// match.
void frm508::LoadControl(int iTab, const QString& iRow) {
    Q_UNUSED(iRow);
    Step("LoadControl", [&] {
        ActiveDocument* doc = host_.Document();
        if (!doc || !doc->HasPage())
            return;
        frmDesign& s = doc->Surface();
        const auto prepare = [this] {
            cmd(0).hide();
            txt(0).hide();
            cbo(0).hide();
            chk(0).hide();
            SetInstruction({});
        };
        const auto present = [&](QWidget* control, int row) {
            prepare();
            ControlSetup(control, row);
            Log("LoadControl exits");
        };
        for (auto& [i, c] : s.txt)
            if (i > 0 && c->TabOrder() == iTab)
                return present(c, 0);
        for (auto& [i, c] : s.cbo)
            if (i > 0 && c->TabOrder() == iTab)
                return present(c, 0);
        for (auto& [i, c] : s.chk)
            if (i > 0 && c->TabOrder() == iTab)
                return present(c, 0);
        for (auto& [i, c] : s.sgn)
            if (i > 0 && c->TabOrder() == iTab)
                return present(c, 0);
        // A grid opens at its first row; ControlSetup shows nothing of a grid for row 0, which the
        // other kinds pass.
        for (auto& [i, c] : s.grd)
            if (auto* grid = qobject_cast<AXGridBox*>(c); grid && i > 0 && grid->TabOrder() == iTab)
                return present(grid, 1);
        int position = 0;
        for (auto& button : doc->Page().PageControls().PushButtons()) {
            // Counts the buttons passed over too, since cmd_Click takes the tag as a position in
            // the whole collection: the third button gets "3" even if it is the first to match.
            ++position;
            if (button->values.TabIndex == iTab && button->vbControl) {
                prepare();
                cmd(0).setProperty("Tag", QString::number(position));
                ControlSetup(button->vbControl, 0);
                return;
            }
        }
    });
}

// Shows one field in the window's controls. CurrentField is set first because the key and button
// handlers read it to know where an answer goes; a null control therefore clears it and shows
// nothing. The branch for the field's kind fills the controls, then sets the instruction, which
// gets the focus at the end.
void frm508::ControlSetup(QWidget* control, int row) {
    Log("Beginning ControlSetup Procedure");
    lbx(0).setProperty("TabIndex", 0);
    CurrentField = control;
    if (!control)
        return;
    const std::optional<common::page::Kind> kind = KindOfControl(control);
    // Puts the one control of a simple field at a fixed place. The position is in twips: at 15
    // twips a pixel, 500 and 1800 would come to 33 and 120 pixels.
    const auto single = [](QWidget* w) {
        w->setFocusPolicy(Qt::StrongFocus);
        w->setProperty("TabIndex", 1);
        w->move(static_cast<int>(std::lround(500 / kTwips)), static_cast<int>(std::lround(1800 / kTwips)));
        w->show();
    };
    const auto sizeOf = [control](QWidget* w) { w->resize(control->width(), control->height()); };
    // Reads the referenced labels; when they give no text and fallback is set, the field's name is
    // spoken instead. The audio signature passes false and goes without that name.
    const auto labels = [&](const QString& refs, const QString& fieldName, bool fallback) {
        QString l;
        Step("ControlSetup", [&] { l = ReadLabels(refs); });
        if (fallback && l.isEmpty())
            l = Proper(fieldName) + ". ";
        return l;
    };
    const QString keys = "Press F4 to skip this question. Press F3 to go back. Press F6 to repeat these instructions.";

    if (auto* field = qobject_cast<AXTextBox*>(control); field && kind == common::page::Kind::TextBox) {
        const QString l = labels(field->Sec508Refs(), field->FieldName(), true);
        Step("ControlSetup", [&] {
            // The placeholder is left out, so that Enter on an untouched box does not store it as
            // an answer.
            QString text = OwnText(field->Text(), field->TipText());
            text.replace("\r\n", "\n");
            txt(0).setPlainText(text);
            sizeOf(&txt(0));
            single(&txt(0));
        });
        SetInstruction("This text box is " + l +
                       "Press F2 to enter it. When you are finished typing, you can save your answer and go to the "
                       "next question by pressing enter. " + keys);
    } else if (auto* field = qobject_cast<AXCombo*>(control);
               field && kind == common::page::Kind::DropDownBox) {
        const QString l = labels(field->Sec508Refs(), field->FieldName(), true);
        Step("ControlSetup", [&] {
            QComboBox& box = cbo(0);
            box.clear();
            // A list ending in a bar, such as "Red|Blue|", splits into three parts; the empty one
            // is dropped so that it is not offered as a choice.
            QStringList entries = field->List().split('|');
            if (!entries.isEmpty() && entries.last().isEmpty())
                entries.removeLast();
            box.addItems(entries);
            box.setEditText(OwnText(field->Text(), field->TipText()));
            box.resize(control->width(), box.sizeHint().height());
            single(&box);
        });
        SetInstruction("This drop down box is " + l +
                       "Press F2 to enter it. When you are finished typing, press the down arrow key to browse the "
                       "available choices. Save your answer and go to the next question by pressing enter. " + keys);
    } else if (auto* field = qobject_cast<AXCheckBox*>(control);
               field && kind == common::page::Kind::CheckBox) {
        const QString l = labels(field->Sec508Refs(), field->FieldName(), true);
        Step("ControlSetup", [&] {
            // The box shows the field's state, so that Enter stores what the recipient hears.
            chk(0).setChecked(field->Value() != 0);
            single(&chk(0));
        });
        SetInstruction("This check box is " + l +
                       "Press F2 to enter it. When you are finished typing, press down on the space bar if you want "
                       "to check it. Save your answer and go to the next question by pressing enter. " + keys);
    } else if (auto* button = qobject_cast<ButtonControl*>(control);
               button && kind == common::page::Kind::PushButton) {
        Step("ControlSetup", [&] {
            cmd(0).setText(button->Text());
            sizeOf(&cmd(0));
            single(&cmd(0));
        });
        SetInstruction("This button is: " + button->Text() +
                       ". Press the space bar to activate this button. Press F4 to go to the next control. Press F3 "
                       "to go back. ");
    } else if (auto* field = qobject_cast<AudioSign*>(control);
               field && kind == common::page::Kind::AudioSignBox) {
        const QString l = labels(field->Sec508Refs(), field->FieldName(), false);
        Step("ControlSetup", [&] {
            cmd(0).setText(field->Text());
            cmd(0).setProperty("Tag", QStringLiteral("AudioSign"));
            sizeOf(&cmd(0));
            single(&cmd(0));
        });
        SetInstruction("This audio signature control is " + l + ". Its caption is: " + field->Text() +
                       ". Press the space bar to activate this signing control.");
    } else if (auto* grid = qobject_cast<AXGridBox*>(control); grid && kind == common::page::Kind::GridBox) {
        if (row == 0)
            return;
        Step("ControlSetup", [&] {
            const QStringList values = Cells(*grid, "Value"), fields = Cells(*grid, "FieldName"),
                              aligns = Cells(*grid, "Alignment"), widths = Cells(*grid, "Width"),
                              heights = Cells(*grid, "Height"), tags = Cells(*grid, "Tag"),
                              rows = Cells(*grid, "RowNum");
            const int windowWidth = WindowWidthTwips();
            int x = 500, y = 1800, t = 0, k = 0;
            // The lists run over the cells of the whole grid, so those of other rows are skipped.
            // The cell number i also serves as the index of the cell's label and answer box.
            for (int i = 1; i < values.size(); ++i) {
                if (Whole(rows, i) != row)
                    continue;
                ++k;
                ++t;
                QPlainTextEdit* label = lbx.Load(i);
                const int w = Whole(widths, i), h = Whole(heights, i);
                // A cell that comes too near the right edge starts a new line. With x at 5000, a
                // width of 2000 and a window of 9000, 4000 + 5000 + 300 reaches 9300, so it wraps:
                // k = 1 sends x back to 500. With a height of 300, y goes from 1800 to 2500.
                if (w * 2 + x + 300 >= windowWidth) {
                    y += h * 2 + 100;
                    k = 1;
                }
                x = k == 1 ? 500 : x + Whole(widths, i - 1);
                PlaceTwips(label, x, y, w, h);
                label->setPlainText(FieldNameToWords(i < fields.size() ? fields[i] : QString()) + " field");
                SetBackColor(label, BackColor());
                AlignText(label, Whole(aligns, i));
                // Label and answer take consecutive numbers; txt_KeyPress adds 1 to an answer's
                // number to reach the next label.
                label->setProperty("TabIndex", t);
                label->show();

                QPlainTextEdit* answer = txt.Load(i);
                ++t;
                PlaceTwips(answer, x, y + h + 30, w, h);
                AlignText(answer, Whole(aligns, i));
                answer->setProperty("TabIndex", t);
                answer->setProperty("Tag", i < tags.size() ? tags[i] : QString());
                SetBackColor(answer, kWhite);
                // The box starts with what the cell holds, so that Enter keeps an answer given before.
                answer->setPlainText(i < values.size() ? values[i] : QString());
                answer->show();
            }
            // The row's last label sets where the row buttons begin and how high they are. Qt
            // gives its size in pixels, so it is turned back into twips.
            QPlainTextEdit* last = lbx[lbx.UBound()];
            const int lastWidth = static_cast<int>(last->width() * kTwips);
            const int lastHeight = static_cast<int>(last->height() * kTwips);
            struct RowButton {
                const char *caption, *tag;
            };
            const RowButton buttons[] = {{"Fir&st Row", "FirstRow"},
                                         {"Pre&vious Row", "PrevRow"},
                                         {"Ne&xt Row", "NextRow"},
                                         {"L&ast Row", "LastRow"}};
            QPushButton* before = nullptr;
            for (const RowButton& b : buttons) {
                ++t;
                ++k;
                // The first button follows the last cell, by that cell's width; the later ones
                // follow the button before, by the 1500 twips that a button is wide.
                if (!before) {
                    if (lastWidth * 2 + x + 300 >= windowWidth) {
                        y += lastHeight * 2 + 100;
                        k = 1;
                    }
                    x = k == 1 ? 500 : x + lastWidth;
                } else {
                    const int w = static_cast<int>(before->width() * kTwips);
                    const int h = static_cast<int>(before->height() * kTwips);
                    if (w * 2 + x >= windowWidth) {
                        y += h * 2 + 100;
                        k = 1;
                    }
                    x = k == 1 ? 500 : x + 1500;
                }
                // The new button goes above the highest index, which keeps element 0 for the
                // fields that need a single button.
                QPushButton* button = cmd.Load(cmd.UBound() + 1);
                PlaceTwips(button, x, y, 1500, lastHeight);
                button->setFocusPolicy(Qt::StrongFocus);
                button->setProperty("TabIndex", t);
                button->setText(b.caption);
                button->setProperty("Tag", QString::fromLatin1(b.tag));
                button->show();
                before = button;
            }
        });
        QString text;
        // The keys are explained on row 1; moving to another row gives just its number, which
        // keeps the spoken text short.
        if (row == 1) {
            QString l;
            Step("ControlSetup", [&] { l = ReadLabels(grid->GridSec508Refs()); });
            text = l + " Grid Box " + grid->GridName() + ", Row " + QString::number(row) + ". " +
                   "Press F2 to navigate through this row. " +
                   "Press ENTER to save a cell edit and go to the next column. " +
                   "Press the DOWN Arrow for the next row. " + "Press the UP Arrow for the previous row. " +
                   "Press F4 to leave this grid and go to the next field. " +
                   "Press F3 to leave this grid and go to the previous field. " +
                   "Press F6 to repeat these instructions.";
        } else {
            text = "Row " + QString::number(row);
        }
        SetInstruction(text);
    }
    // The focus goes here last, when the controls are filled and shown, so that the description is
    // met before the answer control.
    FocusInstruction();
    Log("Exiting ControlSetup Procedure");
}

// Turns references into spoken text. Entries are separated by "|" and have a kind and an argument
// around "^": "OTH^Total|LBL^LabelBox(2)" gives "Label: Total. " and then "Label: " with the text
// of that label box. An entry of another kind adds nothing, and one whose element is missing
// throws before it adds to spoken.
QString frm508::ReadLabels(const QString& refs) {
    QString spoken;
    if (refs.trimmed().isEmpty())
        return spoken;
    const QStringList entries = refs.contains('|') ? refs.split('|') : QStringList{refs};
    for (const QString& entry : entries) {
        Step("ReadLabels", [&] {
            const QStringList parts = entry.trimmed().split('^');
            const QString kind = parts.value(0), argument = parts.value(1);
            if (kind == "LBL") {
                const ReferencedElement e = Get508Object(argument);
                if (!e.label)
                    throw std::runtime_error("There is no label " + common::ToAnsi(argument) + " on this page.");
                spoken += "Label: " + e.label->Text() + ". ";
            } else if (kind == "BMP") {
                const ReferencedElement e = Get508Object(argument);
                if (!e.bitmap)
                    throw std::runtime_error("There is no picture " + common::ToAnsi(argument) + " on this page.");
                spoken += "Image Caption: " + common::FromAnsi(e.bitmap->values.Caption) + ". ";
            } else if (kind == "OTH") {
                spoken += "Label: " + argument + ". ";
            }
        });
    }
    return spoken;
}

// Splits a name such as "LabelBox(3)" into the kind "LabelBox" and the number 3, then searches the
// page's elements of that kind for that ArrayNum. With -1 from GetRowNumber the whole name is
// taken as the kind. At most one pointer of the result is set, and none when nothing matches, so
// callers have to test it first.
ReferencedElement frm508::Get508Object(const QString& strCtrlName) {
    ReferencedElement found;
    Step("Get508Object", [&] {
        ActiveDocument* doc = host_.Document();
        if (!doc || !doc->HasPage())
            return;
        const int n = GetRowNumber(strCtrlName);
        const QString kind = n == -1 ? strCtrlName : strCtrlName.left(strCtrlName.indexOf('(')).trimmed();
        PageControls& controls = doc->Page().PageControls();
        if (kind == "LabelBox") {
            for (auto& e : controls.LabelBoxes())
                if (e->ArrayNum == n) {
                    found.label = e->vbControl;
                    return;
                }
        } else if (kind == "Bitmap") {
            for (auto& e : controls.Bitmaps())
                if (e->ArrayNum == n) {
                    found.bitmap = e.get();
                    return;
                }
        } else if (kind == "PushButton") {
            for (auto& e : controls.PushButtons())
                if (e->ArrayNum == n) {
                    found.pushButton = e.get();
                    return;
                }
        }
    });
    return found;
}

// Takes away the controls loaded for a grid row and then hides the element 0 ones, which stay for
// reuse. CurrentField is not touched. cmd_Click calls this before showing another row, as
// ControlSetup loads controls without removing the old ones.
void frm508::UnloadControls() {
    Step("UnloadControls", [this] {
        txt.UnloadAll();
        cbo.UnloadAll();
        cmd.UnloadAll();
        lbx.UnloadAll();
        chk.UnloadAll();
    });
    Step("UnloadControls", [this] {
        txt(0).hide();
        cbo(0).hide();
        cmd(0).hide();
        chk(0).hide();
        SetInstruction({});
    });
}

} // namespace reader
