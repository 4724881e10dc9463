/*
 * Collects the settings of a drop-down box: its data field and type, its item list, its style and
 * an optional default item. The list is edited as plain text, read back through ListText with CR
 * LF line ends, and split by Lines wherever it is checked or stored. A line may hold a hidden
 * value as "value:=text", and Finish accepts that form on all non-blank lines or on none. Whether
 * a default is set is kept in the caption of cmdDefault, which both cmdDefault_Click and
 * bttnFinish_Click read. Finish first offers to save a new list, then runs its checks, and fills
 * the record in CurrentWizard() last.
 */
#include "designer/wizards/frmComboWiz.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "designer/support/ShellLists.h"
#include "designer/wizards/ActiveWizard.h"
#include "designer/wizards/SavedLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextCursor>
#include <vector>

namespace designer {

namespace {
// These captions also serve as state: cmdDefault showing kClearDefault means that a default is
// set. Code that changes the button's text must keep to these two strings.
const char* kSetDefault = "Click to set default item, if needed";
const char* kClearDefault = "Click to clear defaults";

// Splits at CR LF and keeps empty lines: "a\r\nb" gives "a" and "b", "a\r\n" gives "a" and "", and
// an empty text gives one empty line, so the result is never empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}
// The list box's text with CR LF line ends, as Lists.xml and the record keep it.
std::string ListText(const QPlainTextEdit* box) {
    // The edit box gives its lines with a bare LF, and each one is widened to CR LF here. Lines
    // and the searches for line ends below rely on that pair.
    std::string text = common::ToAnsi(box->toPlainText()), out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}
} // namespace

frmComboWiz::frmComboWiz(ActiveDocument& document, QWidget* owner)
    : WizardForm("frmComboWiz", "The Most Important Drop-Down Box Options", 9000, 6000, owner), document_(document) {
    // A fresh record, so that fields which Finish sets under a condition, such as DefaultVal and
    // DefaultText, cannot hold values from an earlier wizard.
    CurrentWizard() = std::make_unique<ActiveWizard>();
    Frame1 = MakeRepeatingFrame("This Is a Repeating Field   ",
                                "Select or type a table name for this grid. Answer CANNOT be the Main table.",
                                chkIsRepeatingField, cboTableName, cboRowNum);
    cboLists = MakeCombo(this, "cboLists", true);
    cboStyle = MakeCombo(this, "cboStyle", false);
    cmdDefault = MakeButton(this, "cmdDefault", kSetDefault);
    lblDefaultText = MakeLabel(this, "Default Text:", "lblDefaultText");
    txtDefaultText = new QLineEdit(this);
    txtDefaultText->setObjectName("txtDefaultText");
    lblDefaultVal = MakeLabel(this, "Default Value:", "lblDefaultVal");
    txtDefaultVal = new QLineEdit(this);
    txtDefaultVal->setObjectName("txtDefaultVal");
    auto* note = MakeNote(this, "To change other features of this object, please double-click on it in the main window");
    cboFieldType = MakeCombo(this, "cboFieldType", false);
    lblLength = MakeLabel(this, {}, "lblLength");
    cboPlaces = MakeCombo(this, "cboPlaces", false);
    cboFieldName = MakeCombo(this, "cboFieldName", true);
    txtList = new QPlainTextEdit(this);
    txtList->setObjectName("txtList");
    txtList->setLineWrapMode(QPlainTextEdit::NoWrap);
    MakeNoShow();
    bttnCancel = MakeButton(this, "bttnCancel", "Cancel");
    MakeHelpButton();
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame1, 0, 0, 3, 2);
    grid->addWidget(MakeLabel(this, "You may select a ready-made list from the options below. . . "), 3, 0, 1, 2);
    grid->addWidget(cboLists, 4, 0, 1, 2);
    grid->addWidget(MakeLabel(this, "Box Style"), 5, 0);
    grid->addWidget(cboStyle, 5, 1);
    grid->addWidget(cmdDefault, 6, 0, 1, 2);
    grid->addWidget(lblDefaultText, 7, 0);
    grid->addWidget(txtDefaultText, 8, 0);
    grid->addWidget(lblDefaultVal, 7, 1);
    grid->addWidget(txtDefaultVal, 8, 1);
    grid->addWidget(note, 9, 0, 1, 4);
    grid->addWidget(MakeLabel(this, "Select a field type"), 0, 2);
    grid->addWidget(cboFieldType, 1, 2);
    grid->addWidget(lblLength, 0, 3);
    grid->addWidget(cboPlaces, 1, 3);
    grid->addWidget(MakeLabel(this, "Select or type a field name"), 2, 2, 1, 2);
    grid->addWidget(cboFieldName, 3, 2, 1, 2);
    grid->addWidget(MakeLabel(this, ". . . OR type your list items as a vertical column below. NOTE: If your list uses "
                                  "hidden values, separate them on every line with a \":=\" (excluding quotes). Please "
                                  "see the hidden value examples on the left."),
                    4, 2, 1, 2);
    grid->addWidget(txtList, 5, 2, 4, 2);
    grid->addLayout(BottomStrip(bttnCancel, bttnFinish), 10, 0, 1, 4);
    // The default fields stay hidden until cmdDefault_Click has a selected line to put into them.
    ShowDefaults(false);
    cboPlaces->hide();

    Handle("Form_Load", [this] {
        ActiveWizard::SetRowCombo(*cboRowNum);
        ActiveWizard::SetTableList(*cboTableName, document_);
        GetFieldList(*cboLists);
        cboLists->model()->sort(0);
        // Clears the name that the combo took on when its first item was added. The text must
        // start blank, because OfferToSave takes any text here to mean that the list came from a
        // saved one.
        cboLists->setEditText(QString());
        cboFieldName->addItem(QString());
        ComboItems names(*cboFieldName);
        FillFromCommands(names, "ComboFieldList");
        cboFieldName->model()->sort(0);
        cboFieldName->setEditText(QString());
        cboFieldType->addItems({"Limited Text Field", "Integer", "Decimal Number", "Currency"});
        cboFieldType->setCurrentIndex(0);
        // Finish compares the whole second caption when hidden values are used, and stores the
        // style from the leading digit. Changing these texts means changing bttnFinish_Click as
        // well.
        cboStyle->addItems({"0) Select/Write", "1) Select Only"});
        cboStyle->setCurrentIndex(1);
        for (int n = 1; n <= 9; ++n)
            cboPlaces->addItem(QString::number(n));
        cboPlaces->setCurrentIndex(-1);
        ActiveWizard::ControlGridOptions(*this);
    });
    MakePickOnly(cboFieldType);
    MakePickOnly(cboStyle);
    MakePickOnly(cboRowNum, true);
    MakePickOnly(cboPlaces, true);
    FilterFieldName(cboFieldName);
    txtList->installEventFilter(this);
    txtDefaultText->installEventFilter(this);

    connect(cboFieldType, qOverload<int>(&QComboBox::activated), this, [this] {
        Handle("cboFieldType_Click", [this] {
            // An earlier choice of places is dropped at each pick of a type, so an integer or text
            // field does not keep the places of a former decimal one. Currency then starts with 2,
            // while Decimal Number starts with no choice.
            cboPlaces->setCurrentIndex(-1);
            const std::string letter = TextOf(cboFieldType).substr(0, 1);
            const bool places = letter == "D" || letter == "C";
            lblLength->setText(places ? "Num. Places Right of Decimal" : "");
            cboPlaces->setVisible(places);
            if (letter == "C")
                cboPlaces->setCurrentText("2");
        });
    });
    connect(cboTableName, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboTableName_Click", [this] { cboRowNum->setCurrentText("1"); }); });
    connect(cboLists, qOverload<int>(&QComboBox::activated), this, [this] {
        Handle("cboLists_Click", [this] {
            std::string list = ReadSavedList(TextOf(cboLists));
            std::string shown;
            // Drops the CR of each CR LF pair and keeps a CR that stands alone. ListText puts the
            // pair back when the list is read again.
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!(list[i] == '\r' && i + 1 < list.size() && list[i + 1] == '\n'))
                    shown += list[i];
            txtList->setPlainText(common::FromAnsi(shown));
        });
    });
    connect(chkIsRepeatingField, &QCheckBox::clicked, this,
            [this] { Handle("chkIsRepeatingField_Click", [this] { ActiveWizard::ControlGridOptions(*this); }); });
    connect(cboFieldName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        Handle("cboFieldName_Validate", [this] { ActiveWizard::Validate(*this, document_, TextOf(cboRowNum)); });
    });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { Handle("cmdDefault_Click", [this] { cmdDefault_Click(); }); });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    ConnectCancel(bttnCancel, "bttnCancel_Click");
}

// Sees a key before the edit box does, so the text checked here does not yet hold the character
// being typed. The checks do not swallow the key themselves; the event goes on to the base class
// in any case.
bool frmComboWiz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt gives the main Enter key and the one on the keypad different codes, so both are
        // tested. Finishing a line this way checks the whole list, not just the line that holds
        // the caret.
        if (watched == txtList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Numeric())
            Handle("txtList_KeyPress", [this] { CheckLines(); });
        if (watched == txtDefaultText && !key->text().isEmpty()) {
            Handle("txtDefaultText_KeyPress", [this] {
                // The limit is set at each key because the field type may have changed since the
                // last one. Lowering it to 255 also cuts text that is already longer.
                txtDefaultText->setMaxLength(cboFieldType->currentText() == "Limited Text Field" ? 255 : 32767);
                if (!IsCorrectDataType(common::ToAnsi(txtDefaultText->text())))
                    txtDefaultText->clear();
            });
        }
    }
    return WizardForm::eventFilter(watched, event);
}

// An empty type counts as not numeric, so no digit check applies until a type is chosen.
bool frmComboWiz::Numeric() const {
    return !cboFieldType->currentText().isEmpty() && cboFieldType->currentText() != "Limited Text Field";
}

bool frmComboWiz::IsCorrectDataType(const std::string& value) {
    if (!Numeric() || value.empty())
        return true;
    // The part before ":=" is what must be numeric: "12:=Twelve" passes on "12", while
    // "Twelve:=12" fails at "T". Without a separator, find gives npos and the whole text is
    // checked. Digits and "." are accepted, so "-5" fails at the minus sign.
    const std::string text = value.substr(0, value.find(":="));
    for (char c : text)
        if (std::string_view(".1234567890").find(c) == std::string_view::npos) {
            common::MsgBox("You cannot have non-numeric characters in a numeric field.", common::MsgButtons::OK,
                           common::MsgIcon::Critical, "Please fix this.", 1, this);
            return false;
        }
    return true;
}

bool frmComboWiz::CheckLines() {
    // Stops at the first bad line, so a list with several bad lines brings up one message, not one
    // for each. Empty lines pass.
    for (const std::string& line : Lines(ListText(txtList)))
        if (!IsCorrectDataType(line))
            return false;
    return true;
}

void frmComboWiz::ShowDefaults(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblDefaultText, txtDefaultText, lblDefaultVal, txtDefaultVal})
        w->setVisible(on);
}

void frmComboWiz::cmdDefault_Click() {
    // The button is a toggle. This branch undoes a default: it hides and empties both fields and
    // puts back the first caption, by which Finish knows that no default is set.
    if (cmdDefault->text() == kClearDefault) {
        ShowDefaults(false);
        txtDefaultText->clear();
        txtDefaultVal->clear();
        cmdDefault->setText(kSetDefault);
        return;
    }
    auto say = [this](const char* text) { common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this); };
    if (cboStyle->currentText().remove(' ').isEmpty())
        return say("Please select the Box Style Option first.");
    // Line ends are taken out before the test, so a list of nothing but blank lines counts as
    // empty.
    std::string flat = ListText(txtList);
    for (std::size_t at = flat.find("\r\n"); at != std::string::npos; at = flat.find("\r\n"))
        flat.erase(at, 2);
    if (common::Trim(flat).empty())
        return say("Please build your list first, as requested on the left side of this form.");
    const std::string selected = common::ToAnsi(txtList->textCursor().selectedText());
    if (common::Trim(selected).empty())
        return say("Please select a line from your list on the right.");
    if (Numeric())
        CheckLines();
    ShowDefaults(true);
    // With "3:=Red" selected, sep is 1, so the text becomes "Red" and the value "3"; the 2 skips
    // the separator. A line without one gives its trimmed self as the text and leaves the value
    // empty.
    const std::size_t sep = selected.find(":=");
    if (sep != std::string::npos) {
        txtDefaultText->setText(common::FromAnsi(selected.substr(sep + 2)));
        txtDefaultVal->setText(common::FromAnsi(selected.substr(0, sep)));
    } else {
        txtDefaultText->setText(common::FromAnsi(common::Trim(selected)));
        txtDefaultVal->clear();
    }
    if (IsCorrectDataType(common::ToAnsi(txtDefaultText->text())))
        cmdDefault->setText(kClearDefault);
    else
        txtDefaultText->clear();
}

// The outer loop starts again when the name is taken and the user picks Retry, which asks the save
// question anew. The inner loop repeats until the name is usable or the input box is cancelled.
// Every other way out leaves the list unsaved, and Finish goes on regardless.
void frmComboWiz::OfferToSave() {
    for (;;) {
        const std::string list = ListText(txtList);
        std::string flat = list;
        for (std::size_t at = flat.find("\r\n"); at != std::string::npos; at = flat.find("\r\n"))
            flat.erase(at, 2);
        // Offers to save only a list of at least two lines and five characters besides line ends,
        // with no list name chosen. "Red\r\nOK" flattens to five characters and qualifies;
        // "A\r\nBC" flattens to three and does not.
        if (flat.size() < 5 || list.find("\r\n") == std::string::npos || !common::Trim(TextOf(cboLists)).empty())
            return;
        if (common::MsgBox("Would you like to save this list for future use?", common::MsgButtons::YesNo,
                           common::MsgIcon::Question, "New List Created.", 1, this) != common::MsgAnswer::Yes)
            return;
        std::string name;
        for (;;) {
            const auto typed = common::InputBox("Enter your new list name here.", {}, {}, false, this);
            if (!typed)
                return;
            name = common::ToAnsi(*typed);
            if (IsUsableListName(name))
                break;
            // Such a name would break the file for every later reading.
            common::MsgBox("A list name cannot be empty or \"Lists.xml\", and cannot hold \"<\" or \">\".",
                           common::MsgButtons::OK, common::MsgIcon::Information, "Not a usable name.", 1, this);
        }
        // Bars around each name make the search match whole names: "Col" is not found in
        // "|Colours|". The comparison is case-sensitive.
        std::string used = "|";
        for (int i = 0; i < cboLists->count(); ++i)
            used += common::ToAnsi(cboLists->itemText(i)) + "|";
        if (used.find("|" + name + "|") == std::string::npos) {
            SaveList(name, list);
            return;
        }
        if (common::MsgBox("Either try another name, or cancel and move on.", common::MsgButtons::RetryCancel,
                           common::MsgIcon::None, "Not so Fast -- This name is used.", 1, this) != common::MsgAnswer::Retry)
            return;
    }
}

void frmComboWiz::bttnFinish_Click() {
    OfferToSave();
    const std::string list = ListText(txtList);
    const bool hidden = list.find(":=") != std::string::npos;
    // One separator anywhere puts the whole list under this rule. "1:=Red\r\nBlue" is refused
    // because of "Blue", while a blank line between items is let through.
    if (hidden)
        for (const std::string& line : Lines(list))
            if (!line.empty() && line.find(":=") == std::string::npos) {
                common::MsgBox("Either your list must have the hidden value separator (:=) on all lines or on no lines.",
                               common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
                return;
            }
    if (hidden && cboStyle->currentText() != "1) Select Only") {
        common::MsgBox("If you use the hidden value separator (:=) in your list, then the drop-down box style must "
                       "be ''Select only.'' Please change it now.",
                       common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
        return;
    }
    if (Numeric() && !CheckLines())
        return;
    if (!ActiveWizard::FinalCheck(*this))
        return;
    // The list lines and the default text go into the page text.
    for (const std::string& line : Lines(list))
        if (common::RefuseReservedValue(line))
            return;
    const std::string defaultText = common::ToAnsi(txtDefaultText->text());
    if (common::RefuseReservedValue(defaultText))
        return;
    // Both number conversions come before the no-show key and the record are touched, so if one
    // throws, nothing has been half written.
    const int row = common::StrictInt16(TextOf(cboRowNum));
    const bool withDefault = cmdDefault->text() == kClearDefault;
    // The value is converted only when a default is set and the list has hidden values. Otherwise
    // 0 is a filler that the later test keeps out of the record.
    const int defaultVal = withDefault && hidden ? common::StrictInt16(common::ToAnsi(txtDefaultVal->text())) : 0;
    WriteNoShowKey("ForDropDownBox");
    ActiveWizard& w = *CurrentWizard();
    w.IsRepeatingField = chkIsRepeatingField->isChecked() ? 1 : 0;
    w.TableName = TextOf(cboTableName);
    w.RowNumber = row;
    w.FieldName = TextOf(cboFieldName);
    // Stores the first letter of the type, L, I, D or C, which is different for each of the four.
    w.FieldType = TextOf(cboFieldType).substr(0, 1);
    w.List.clear();
    // Joins the lines with bars and none at the front: "Red\r\nBlue" becomes "Red|Blue". Blank
    // lines stay as empty entries, so a line end after "Blue" gives "Red|Blue|".
    const std::vector<std::string> lines = Lines(list);
    for (std::size_t i = 0; i < lines.size(); ++i)
        w.List += (i ? "|" : "") + lines[i];
    w.WhichValue = hidden ? 1 : 0;
    w.Style = TextOf(cboStyle).substr(0, 1) == "1" ? 1 : 0;
    w.DecimalPlaces = static_cast<int>(common::RoundEven(common::Val(TextOf(cboPlaces))));
    if (withDefault && hidden)
        w.DefaultVal = defaultVal;
    // Blank default text leaves the new record's own value in place. Other text is stored as
    // typed, without trimming.
    if (!common::Trim(defaultText).empty())
        w.DefaultText = defaultText;
    done(QDialog::Accepted);
}

} // namespace designer
