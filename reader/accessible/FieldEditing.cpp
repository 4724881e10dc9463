// Answers: Enter in the window's answer controls writes the value into the presented field of the page
// surface (a grid cell by cell) and walks on; the window's buttons press the page's push buttons,
// start signing and move through a grid's rows. An answer passes the field's own rules first.
#include "reader/accessible/frm508.h"

#include "reader/document/ActiveDocument.h"
#include "reader/elements/FieldRules.h"
#include "reader/elements/Session.h"
#include "reader/grid/AXGridBox.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"

namespace reader {

namespace {

// The filled-in rule: a text that is neither blank nor the placeholder.
bool FilledIn(const QString& text, const QString& tipText) {
    const QString t = text.trimmed();
    return t != tipText.trimmed() && !t.isEmpty();
}

void Tell(const QString& text, QWidget* parent) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Information, {}, 1, parent);
}

bool IsOn(const QString& flag) {
    const QString f = flag.trimmed();
    return f.compare("True", Qt::CaseInsensitive) == 0 || (f.toDouble() != 0 && !f.isEmpty());
}

} // namespace

// The answers go to the shown document: its lock and its changed flag; with none there is nothing to mark.
bool frm508::DocumentLocked() const {
    ActiveDocument* doc = host_.Document();
    return doc && doc->Context().session().IsLocked;
}

void frm508::PageChanged() {
    if (ActiveDocument* doc = host_.Document())
        doc->Context().session().PageDirty();
}

// Tries the lock, then the reserved characters, then the shared value rules; the first that
// refuses ends the test. True means that the answer must not be stored, and the callers return
// with their box still filled so that it can be corrected.
bool frm508::AnswerRefused(const QString& answer, bool cellEntry) {
    if (DocumentLocked()) {
        Tell(kLockedDocumentMessage, this);
        return true;
    }
    // Cell values are read back by splitting one string at "|", so a bar inside an answer would
    // shift the cells after it; label references are split at "^" in the same way.
    for (char reserved : {'|', '^'})
        if (answer.contains(QLatin1Char(reserved))) {
            common::MsgBox(common::FromAnsi(common::ReservedCharacterMessage(reserved)), common::MsgButtons::OK,
                           common::MsgIcon::Information, "Reserved Character.", 1, this);
            return true;
        }
    return common::RefuseReservedValue(common::ToAnsi(answer), cellEntry);
}

bool frm508::CellRefuses(AXGridBox& grid, const QString& tag, const QString& value) {
    int cell = 0;
    for (int i = 1; i <= grid.CellCount(); ++i)
        if (grid.Cell(i).Tag == tag) {
            cell = i;
            break;
        }
    if (cell == 0)
        return false; // the grid changes nothing for a tag it lacks
    // An attribute comes as one string for the whole grid, with nothing of a cell before the first
    // bar, so the cell number is also the index. value() gives an empty string past the end, which
    // reads below as unlocked and without a limit.
    const auto entry = [&grid, cell](const char* attribute) {
        return common::FromAnsi(grid.GetArrayString(attribute)).split('|').value(cell);
    };
    if (IsOn(entry("IsLocked"))) {
        Tell("This cell is locked and cannot be changed.", this);
        return true;
    }
    bool ok = false;
    const int limit = entry("CharWidth").trimmed().toInt(&ok);
    if (ok && limit > 0 && value.size() > limit) {
        Tell("Sorry, this field is only " + QString::number(limit) + " characters long.", this);
        return true;
    }
    const QString type = grid.Cell(cell).DataType.left(1);
    for (QChar c : value) {
        const bool digit = c >= '0' && c <= '9';
        if ((type == "I" && !digit) || ((type == "D" || type == "C") && !digit && c != '.')) {
            Tell("Sorry, this field only accepts numbers.", this);
            return true;
        }
    }
    return false;
}

void frm508::txt_KeyPress(int index, int& keyAscii) {
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    QPlainTextEdit* box = txt.Find(index);
    if (!box)
        return;
    const QString tag = box->property("Tag").toString();
    QString answer = box->toPlainText();
    // Line ends are "\n" in the box and "\r\n" in the field; ControlSetup makes the opposite
    // change when it shows a text field.
    answer.replace("\n", "\r\n");
    if (tag.contains('~')) {
        auto* grid = qobject_cast<AXGridBox*>(CurrentField.data());
        if (!grid)
            return;
        if (AnswerRefused(answer, true) || CellRefuses(*grid, tag, answer))
            return;
        Step("txt_KeyPress", [&] {
            grid->SetCellValueByTagData(tag, answer);
            PageChanged();
        });
        common::Delay(0.1);
        Step("txt_KeyPress", [&] {
            // ControlSetup numbers labels and answers in turn: labels 1 and 3, answers 2 and 4.
            // From answer 2 the focus goes to label 3; after the last answer the next number
            // belongs to a row button, no label matches and the focus stays.
            const int next = box->property("TabIndex").toInt() + 1;
            for (auto& [i, label] : lbx)
                if (i > 0 && label->property("TabIndex").toInt() == next) {
                    label->setFocus(Qt::OtherFocusReason);
                    break;
                }
        });
        return;
    }
    auto* field = qobject_cast<AXTextBox*>(CurrentField.data());
    if (field && KindOfControl(field) == common::page::Kind::TextBox) {
        if (field->IsReadOnly()) {
            Tell("This field cannot be changed.", this);
            return;
        }
        if (AnswerRefused(answer, false))
            return;
        Step("txt_KeyPress", [&] {
            ActiveDocument* doc = host_.Document();
            if (!doc || !doc->HasPage())
                return;
            const int own = field->property("Index").toInt();
            for (auto& element : doc->Page().PageControls().TextBoxes()) {
                if (element->vbIndex != own)
                    continue;
                AXTextBox* control = element->vbControl;
                control->SetText(answer);
                bool cancel = false;
                control->axText_Validate(cancel); // the field's type: its limit and number formats
                if (FilledIn(control->Text(), control->TipText()))
                    control->SetForeColor(0);
                PageChanged();
                break;
            }
        });
    }
    // The box is shared by the text fields, so it is emptied before moving on; doing it afterwards
    // would wipe what the next field had put there.
    box->clear();
    bttnNext_Click();
}

void frm508::cbo_KeyPress(int index, int& keyAscii) {
    if (keyAscii != 13)
        return;
    QComboBox* box = cbo.Find(index);
    auto* field = qobject_cast<AXCombo*>(CurrentField.data());
    if (!box || !field)
        return;
    const QString answer = box->currentText();
    if (AnswerRefused(answer, false))
        return;
    // Without this, the empty part after a closing bar would count as an entry, and a blank answer
    // would be taken for choosing it.
    QStringList entries = field->List().split('|');
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    const int entry = entries.indexOf(answer);
    const QStringList shown = field->ShownEntries();
    // With style 1 an answer must match a list entry or a shown one. A blank answer passes, so the
    // choice can be cleared; other styles take free text.
    if (field->Style() == 1 && entry < 0 && !answer.trimmed().isEmpty() && !shown.contains(answer)) {
        Tell("Please choose one of the answers in the list.", this);
        return;
    }
    Step("cbo_KeyPress", [&] {
        // A list entry stores what the page's own list stores for it: its shown part, the entry kept
        // as the chosen value.
        if (entry >= 0)
            field->Choose(entry);
        else
            field->SetText(answer);
        if (FilledIn(field->Text(), field->TipText()))
            field->SetForeColor(0);
        PageChanged();
    });
    common::Delay(0.3);
    box->setEditText({});
    bttnNext_Click();
    common::Delay(0.3);
}

void frm508::chk_KeyPress(int index, int& keyAscii) {
    if (keyAscii != 13)
        return;
    QCheckBox* box = chk.Find(index);
    auto* field = qobject_cast<AXCheckBox*>(CurrentField.data());
    if (!box || !field)
        return;
    // A tick has no text to test, so only the lock matters. AnswerRefused is called for its
    // message and returns at its first test.
    if (DocumentLocked()) {
        AnswerRefused({}, false);
        return;
    }
    Step("chk_KeyPress", [&] {
        field->SetValue(box->isChecked() ? 1 : 0);
        PageChanged();
    });
    common::Delay(0.3);
    box->setChecked(false);
    bttnNext_Click();
}

// The tag decides what a press does: "AudioSign", one of the four row names, or the 1-based
// position of a page push button, set by LoadControl.
void frm508::cmd_Click(int index) {
    QPushButton* button = cmd.Find(index);
    ActiveDocument* doc = host_.Document();
    if (!button || !doc || !doc->HasPage())
        return;
    const QString tag = button->property("Tag").toString();
    frmDesign& surface = doc->Surface();
    auto* grid = qobject_cast<AXGridBox*>(CurrentField.data());
    const auto show = [this, grid] {
        UnloadControls();
        ControlSetup(grid, GridRow);
    };
    if (tag == "AudioSign") {
        auto* field = qobject_cast<AudioSign*>(CurrentField.data());
        if (!field)
            return;
        // The index is kept before the press, and the control is looked up again afterwards; if it
        // is gone, nothing is set up.
        const int own = field->property("Index").toInt();
        emit field->Click(); // the page's own press of the field's button: the voice recorder, modal
        if (AudioSign* again = surface.sgn.Find(own))
            ControlSetup(again, 0);
    } else if (tag == "FirstRow" || tag == "PrevRow" || tag == "NextRow" || tag == "LastRow") {
        if (!grid)
            return;
        if (tag == "FirstRow") {
            GridRow = 1;
        } else if (tag == "PrevRow") {
            if (GridRow < 2)
                return;
            --GridRow;
        } else if (tag == "NextRow") {
            if (GridRow >= grid->GridNumOfRows)
                return;
            GridRow = std::max(GridRow, 1) + 1;
        } else {
            GridRow = grid->GridNumOfRows;
        }
        show();
    } else {
        bool ok = false;
        const int position = tag.toInt(&ok);
        if (!ok)
            return;
        PushButtons& buttons = doc->Page().PageControls().PushButtons();
        // The page may have fewer buttons now than when the tag was set, so the position is
        // checked before Item() uses it.
        if (position < 1 || position > buttons.Count())
            return;
        // The page runs a push button by its control's index, which removals of elements do not shift.
        emit surface.OptionClick(buttons.Item(position)->vbIndex);
    }
}

} // namespace reader
