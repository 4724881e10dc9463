#include "console/core/ChoiceBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace console {

namespace {

class ListChoice : public QObject {
public:
    ListChoice(QComboBox* box, QLineEdit* edit, TextClick click) : QObject(box), box_(box), edit_(edit), click_(click) {}

    // Only keys and clicks are looked at: the edit field also sees events while the box is destroyed.
    // A key that a person types goes to the box, which has the focus and hands it to the edit field
    // without its filters; so the box is watched as well as the field.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease && watched != edit_ && watched != box_)
            return ReleaseAfterOpening(watched, *static_cast<QMouseEvent*>(event));
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        QLineEdit* edit = edit_;
        if (!edit || box_->lineEdit() != edit)
            return false;
        if (type == QEvent::KeyPress && (watched == edit || watched == box_))
            return Typed(*static_cast<QKeyEvent*>(event), *edit);
        // A box for typing keeps a click on its text for placing the cursor: its list opens from its arrow,
        // so that what is typed after the click goes into the box and not to the list.
        if (watched != edit || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || box_->count() == 0 ||
            click_ == TextClick::PlacesCursor)
            return false;
        box_->showPopup();
        WatchList();
        openedBy_ = static_cast<QMouseEvent*>(event)->timestamp();
        opened_ = true;
        return true;
    }

private:
    // The list opens on the press; the release of that same click then comes to the list, which would
    // take it as a choice of the entry under the pointer and close again at once. It is dropped when it
    // was made within the double-click interval of the press, as the box does for a press on its arrow
    // (the events' own times: a busy program may take them much later).
    void WatchList() {
        QWidget* viewport = box_->view()->viewport();
        QWidget* list = box_->view()->window();
        for (QWidget* w : {viewport, list})
            if (w && !w->property("choiceBoxRelease").toBool()) {
                w->setProperty("choiceBoxRelease", true);
                w->installEventFilter(this);
            }
    }

    bool ReleaseAfterOpening(QObject* watched, const QMouseEvent& release) {
        if (!opened_ || (watched != box_->view()->viewport() && watched != box_->view()->window()))
            return false;
        opened_ = false;
        return release.timestamp() - openedBy_ < static_cast<quint64>(QApplication::doubleClickInterval());
    }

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
    TextClick click_;
    QString letters_;
    QElapsedTimer typedAt_;
    bool opened_ = false; // by a press on the text, whose release has not come yet
    quint64 openedBy_ = 0; // the time of that press
};

} // namespace

void ChooseFromList(QComboBox* box, TextClick click) {
    QLineEdit* edit = box->lineEdit();
    if (!edit || edit->property("choosesFromList").toBool())
        return;
    edit->setProperty("choosesFromList", true);
    auto* choice = new ListChoice(box, edit, click);
    edit->installEventFilter(choice);
    box->installEventFilter(choice);
}

} // namespace console
