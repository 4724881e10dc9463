#include "console/core/ChoiceBox.h"

#include "common/dialogs/ListOnClick.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace console {

namespace {

class ListChoice : public QObject {
public:
    ListChoice(QComboBox* box, QLineEdit* edit) : QObject(box), box_(box), edit_(edit) {}

    // Only keys are looked at: the edit field also sees events while the box is destroyed. A key that a
    // person types goes to the box, which has the focus and hands it to the edit field without its
    // filters; so the box is watched as well as the field.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        QLineEdit* edit = edit_;
        if (!edit || box_->lineEdit() != edit || (watched != edit && watched != box_))
            return false;
        return Typed(*static_cast<QKeyEvent*>(event), *edit);
    }

private:
    // The first entry from `from` on (round the list) that begins with `letters`, -1 when none does.
    int Find(const QString& letters, int from) const {
        const int n = box_->count();
        for (int k = 0; k < n; ++k) {
            const int i = ((from < 0 ? 0 : from) + k) % n;
            if (box_->itemText(i).startsWith(letters, Qt::CaseInsensitive))
                return i;
        }
        return -1;
    }

    bool Typed(const QKeyEvent& key, QLineEdit& edit) {
        const QString letter = key.text();
        const bool printable = letter.size() == 1 && letter.at(0).isPrint() &&
                               !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!printable) {
            letters_.clear();
            return false;
        }
        // Once the box holds a text of the person's own, the keys go on typing it.
        const bool showsChoice = edit.text().isEmpty() || edit.selectedText() == edit.text() ||
                                 box_->findText(edit.text(), Qt::MatchFixedString) >= 0;
        if (!showsChoice)
            return false;
        const bool goesOn = typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
        const QString run = (goesOn ? letters_ : QString()) + letter;
        letters_ = run;
        typedAt_.start();
        // One letter, or the same letter again and again, steps through the entries it begins; more
        // letters narrow the choice from the entry shown on.
        const bool stepping = letters_.count(letters_.at(0)) == letters_.size();
        int at = stepping ? -1 : Find(letters_, box_->currentIndex());
        if (at < 0) {
            letters_ = letter;
            at = Find(letters_, box_->currentIndex() + 1);
        }
        if (at < 0) {
            letters_.clear();
            if (edit.isReadOnly())
                return true;
            // Letters that began an entry and then went on past every one were the start of a text of the
            // person's own ("Dover" after an entry "Date"): the box shows them all, not the last alone.
            if (run.size() > 1 && !edit.text().isEmpty()) {
                edit.setText(run);
                return true;
            }
            return false;
        }
        box_->setCurrentIndex(at);
        if (edit.text() != box_->itemText(at))
            edit.setText(box_->itemText(at));
        edit.selectAll();
        emit box_->activated(at);
        emit box_->textActivated(box_->itemText(at));
        return true;
    }

    QComboBox* box_;
    QPointer<QLineEdit> edit_;
    QString letters_;
    QElapsedTimer typedAt_;
};

} // namespace

void ChooseFromList(QComboBox* box, TextClick click) {
    QLineEdit* edit = box->lineEdit();
    if (!edit || edit->property("choosesFromList").toBool())
        return;
    edit->setProperty("choosesFromList", true);
    auto* choice = new ListChoice(box, edit);
    edit->installEventFilter(choice);
    box->installEventFilter(choice);
    // A box for typing keeps a click on its text for placing the cursor: its list opens from its arrow,
    // so that what is typed after the click goes into the box and not to the list.
    if (click == TextClick::OpensList)
        common::OpenListOnClick(box);
}

QComboBox* NewChoiceBox(QWidget* parent, const char* name, Typing typing) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(typing != Typing::None);
    if (typing == Typing::Unlisted || typing == Typing::Refused)
        box->setInsertPolicy(QComboBox::NoInsert);
    if (typing == Typing::Refused)
        box->lineEdit()->setReadOnly(true);
    ChooseFromList(box);
    return box;
}

} // namespace console
