/*
 * Shows the captions of a "^"-joined list in a small window and turns the chosen caption back into
 * the index of a push button. A double-click and the button both end in cmdSelect_Click, which
 * searches the surface for the caption, hides the window, runs the press callback and closes. F1
 * is caught on its way to the list, the button or the window itself and asks for help instead.
 */
#include "reader/fillin/frmOptions.h"

#include "reader/document/HelpContext.h"
#include "reader/document/PageContext.h"
#include "reader/elements/frmDesign.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace reader {

// "Save^^Save As^Save" gives "Save" and "Save As".
QStringList frmOptions::OptionCaptions(const QString& optionList) {
    QStringList captions;
    // Whole captions only: "Save" after "Save As" is a caption of its own.
    for (const QString& part : optionList.split('^'))
        if (!part.isEmpty() && !captions.contains(part))
            captions << part;
    return captions;
}

frmOptions::frmOptions(QWidget* owner, frmDesign& surface, PageContext& context, const QString& optionList,
                       std::function<void(int)> press)
    : QDialog(owner), surface_(surface), context_(context), press_(std::move(press)) {
    setObjectName("frmOptions");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("   Please Double-Click on an Option to Select It");
    // The window deletes itself when closed, so it has to be created with new, and a pointer to it
    // must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(377, 260);
    LstOptions = new QListWidget(this);
    LstOptions->setObjectName("LstOptions");
    cmdSelect = new QPushButton("Press Here to Select", this);
    cmdSelect->setObjectName("cmdSelect");
    // Otherwise Enter in the list would press this button, as a dialog does with its auto-default
    // buttons.
    cmdSelect->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LstOptions, 1);
    layout->addWidget(cmdSelect);
    LstOptions->addItems(OptionCaptions(optionList));
    LstOptions->setFocus();
    LstOptions->installEventFilter(this);
    cmdSelect->installEventFilter(this);
    connect(LstOptions, &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmOptions::cmdSelect_Click);
}

namespace {

bool IsF1(const QEvent* event) {
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
           static_cast<const QKeyEvent*>(event)->key() == Qt::Key_F1;
}

} // namespace

// The owner's F1 shortcut would otherwise take the key, as a tool window shares its owner's shortcuts:
// the override is accepted so that F1 arrives here as a key.
bool frmOptions::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsF1(event)) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == LstOptions || watched == cmdSelect) && IsF1(event)) {
        // The override is merely claimed; help is asked for on the key press that follows, so one
        // press asks once.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            GetHelpContext(cmdSelect);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        GetHelpContext(cmdSelect);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOptions::cmdSelect_Click() {
    const QListWidgetItem* item = LstOptions->currentItem();
    const QString chosen = item ? item->text() : QString();
    int index = 0;
    // Indexes start at 1, which leaves 0 for no match. Find may come back null for an index, and
    // the first button with the caption wins.
    for (int i = 1; i <= surface_.cmd.UBound() && index == 0; ++i)
        if (ButtonControl* button = surface_.cmd.Find(i); button && button->Text() == chosen)
            index = i;
    // the window goes first: the button's list may close the document and its surface
    hide();
    if (index > 0 && press_)
        press_(index);
    // surface_ may be gone by now and is not touched after the callback.
    context_.DiscardSelection();
    close();
}

} // namespace reader
