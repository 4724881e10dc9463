#include "reader/elements/Session.h"
#include "reader/elements/FieldRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace reader {

void Session::SetTitle(const QString& text) {
    Title = text;
    if (titleChanged)
        titleChanged(text);
}

void Session::ResetTitleToPage() {
    SetTitle(DocumentName + " -- Page " + QString::number(CurrentPageNumber));
}

namespace {

// A tip at the field for the key refused last. It is shown again once that key is up, as a tip may go
// at a key's release, and goes at the next key, click or change of focus.
class TipAfterKey;
QPointer<TipAfterKey>& Pending() {
    static QPointer<TipAfterKey> pending;
    return pending;
}

class TipAfterKey : public QObject {
public:
    TipAfterKey(QWidget* field, const QString& text) : QObject(field), field_(field), text_(text) {
        qApp->installEventFilter(this);
        ShowAt(field_, text_);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (!released_ && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                released_ = true;
                QTimer::singleShot(0, field_, [field = field_, text = text_] { ShowAt(field, text); });
            }
            break;
        case QEvent::KeyPress:
            if (released_)
                Done();
            break;
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
            Done();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void ShowAt(QWidget* field, const QString& text) {
        if (field->isVisible())
            QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
    }
    void Done() {
        done_ = true;
        qApp->removeEventFilter(this);
        deleteLater();
        // Hidden unless the key that ended it was refused in its turn and brought a tip of its own.
        QTimer::singleShot(0, qApp, [] {
            if (!Pending() || Pending()->done_)
                QToolTip::hideText();
        });
    }
    QWidget* field_;
    QString text_;
    bool released_ = false, done_ = false;
};

} // namespace

void Session::Hint(const QString& text, QWidget* field) {
    Title = text;
    if (hintShown)
        hintShown(text);
    if (field) {
        delete Pending().data();
        Pending() = new TipAfterKey(field, text);
    }
}

bool Session::RefusedAsLocked(QWidget* field) {
    if (!IsLocked)
        return false;
    Hint(kLockedDocumentMessage, field);
    return true;
}

void Session::ClearHint() {
    if (DocumentName.isEmpty())
        SetTitle(kProductCaption);
    else
        ResetTitleToPage();
    if (hintShown)
        hintShown(QString());
}

void Session::PageDirty() {
    if (markPageDirty)
        markPageDirty();
    else
        DocumentDirty();
}

void Session::DocumentDirty() {
    if (markDocumentDirty)
        markDocumentDirty();
}

void Session::SetDefaultControl(QWidget* control) {
    if (defaultControlChanged)
        defaultControlChanged(control);
}

void Session::Log(const std::string& line) {
    if (writeLog)
        writeLog(line);
}

} // namespace reader
