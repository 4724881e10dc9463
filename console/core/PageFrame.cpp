#include "console/core/PageFrame.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/frmService.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace console {

namespace {

bool ended = false;
bool mainLoop = false;

int Px(int twips) {
    return static_cast<int>(std::lround(common::TwipsToPixels(twips)));
}

const char* kNames[] = {"", "frmPage01", "frmPage02", "frmPage03", "frmPage04", "frmPage05", "frmPage06"};

int PageNumberOf(QWidget* w) {
    const QString name = w ? w->objectName() : QString();
    for (int n = 1; n <= 6; ++n)
        if (name == kNames[n])
            return n;
    return 0;
}

QPushButton* NavButton(QWidget* parent, const char* name, const char* caption, int left) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(Px(left), 0, Px(1625), Px(510));
    return b;
}

void Paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void Hint(const QString& sentence) {
    common::MsgBox(sentence + "\r\n\r\nPress the OK button below to continue.", common::MsgButtons::OK,
                   common::MsgIcon::Information, "Helpful Hint");
}

// Shows the target before the leaving page goes, so the new page is on the screen at the saved place.
void MoveTo(QWidget* leaving, int target, bool record) {
    WizardPage* page = CreatePage(target);
    if (record)
        modContainer::ShowPage(page);
    else
        page->show();
    if (leaving) {
        leaving->close();
        leaving->deleteLater();
    }
}

template <typename Body>
void Navigation(QWidget* leaving, Body body) {
    modContainer::RememberPage(leaving);
    struct Clear {
        ~Clear() { modContainer::Navigating = false; }
    } clear;
    body(PageNumberOf(leaving));
}

} // namespace

WizardPage::WizardPage(int number, const QString& caption) : QWidget(nullptr, Qt::Dialog), number_(number) {
    setObjectName(kNames[number]);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    body = new QWidget(this);
    body->setObjectName("body");
    box->addWidget(body, 1);
    pctNav = new QFrame(this);
    pctNav->setObjectName("pctNav");
    pctNav->setFixedHeight(Px(525));
    // Colours go through palettes: a style sheet puts a style object of its own on the frame and every
    // button under it, which each page would pay for when it opens.
    Paint(pctNav, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    box->addWidget(pctNav);
    bttnFirst = NavButton(pctNav, "bttnFirst", "FIRST PAGE", 0);
    bttnPrevious = NavButton(pctNav, "bttnPrevious", "PRIOR PAGE", 1620);
    bttnRun = NavButton(pctNav, "bttnRun", "SERVICE", 3240);
    bttnClose = NavButton(pctNav, "bttnClose", "CLOSE", 4860);
    bttnHelp = NavButton(pctNav, "bttnHelp", "HELP", 6480);
    bttnNext = NavButton(pctNav, "bttnNext", "NEXT PAGE", 8100);
    bttnLast = NavButton(pctNav, "bttnLast", "LAST PAGE", 9720);
    Paint(bttnRun, QPalette::Button, QColor(0x80, 0xFF, 0xFF));
    Paint(bttnClose, QPalette::Button, QColor(0xFF, 0xFF, 0xC0));
    for (QPushButton* b : {bttnRun, bttnClose}) {
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
    }
    auto guard = [](const char* name, auto fn) {
        return [name, fn] {
            try {
                fn();
            } catch (const std::exception& e) {
                ReportHandlerError(name, e.what());
            }
        };
    };
    connect(bttnFirst, &QPushButton::clicked, this, guard("bttnFirst_Click", [this] { modContainer::GoFirstPage(this); }));
    connect(bttnPrevious, &QPushButton::clicked, this,
            guard("bttnPrevious_Click", [this] { modContainer::GoPriorPage(this); }));
    connect(bttnNext, &QPushButton::clicked, this, guard("bttnNext_Click", [this] { modContainer::GoNextPage(this); }));
    connect(bttnLast, &QPushButton::clicked, this, guard("bttnLast_Click", [this] { bttnLast_Click(); }));
    connect(bttnRun, &QPushButton::clicked, this, guard("bttnRun_Click", [this] { bttnRun_Click(); }));
    connect(bttnClose, &QPushButton::clicked, this, guard("bttnClose_Click", [this] { bttnClose_Click(); }));
    connect(bttnHelp, &QPushButton::clicked, this, guard("bttnHelp_Click", [this] {
                QWidget* focus = QApplication::focusWidget();
                GetHelpContext(focus && focus->window() == this ? focus : bttnHelp);
            }));
}

void WizardPage::Form_Load() {
    modContainer::SetUpPage(this);
}

bool WizardPage::PreviewKey(QObject* watched, QEvent* event, bool* changed) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A combo box's list is a pop-up window of its own, which the key has closed by the time it is seen here.
    auto* control = qobject_cast<QWidget*>(watched);
    const bool inList = control && control->window()->windowType() == Qt::Popup;
    if (key->key() == Qt::Key_Escape && !inList) {
        if (AsksForHelp(*key))
            bttnHelp->click();
        return true;
    }
    if (changed && !bttnFirst->isEnabled())
        *changed = true;
    return key->text() == "'";
}

void WizardPage::closeEvent(QCloseEvent* event) {
    // Pages 1 to 5 are left only through the navigation (or the program's end).
    if (number_ <= 5 && !modContainer::Navigating && !ended)
        event->ignore();
    else
        event->accept();
}

void WizardPage::bttnClose_Click() {
    modContainer::SavePagePosition(this);
    EndProgram();
}

void WizardPage::bttnRun_Click() {
    modContainer::ShowServiceMonitor();
}

void WizardPage::bttnLast_Click() {
    modContainer::GoLastPage(this);
}

namespace modContainer {

int PageLeft = 0, PageTop = 0;
bool Navigating = false;

// The place of a page is that of its contents, without the frame the desktop draws around it: a new
// window's frame is not known before it is shown, so a place that included it would move each page by
// the height of its title bar.
void RememberPage(QWidget* page) {
    Navigating = true;
    if (page)
        SavePagePosition(page);
}

QSize PageSize() {
    return {Px(kPageWidth), Px(kPageHeight)};
}

void SetUpPage(WizardPage* page) {
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    // Every page has the same size, so that the wizard reads as one window that changes its contents.
    const QSize size = PageSize();
    if (PageLeft == 0)
        PageLeft = common::PixelsToTwips(screen.width() / 2.0 - size.width() / 2.0);
    if (PageTop == 0)
        PageTop = common::PixelsToTwips(screen.height() / 2.0 - size.height() / 2.0);
    page->setFixedSize(size);
    page->setGeometry(QRect(QPoint(Px(PageLeft), Px(PageTop)), size));
    const char* captions[] = {"&FIRST PAGE", "&PRIOR PAGE", "&NEXT PAGE", "&LAST PAGE"};
    QPushButton* buttons[] = {page->bttnFirst, page->bttnPrevious, page->bttnNext, page->bttnLast};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setText(captions[i]);
        QFont f("MS Sans Serif", 10);
        f.setBold(true);
        buttons[i]->setFont(f);
    }
}

void SavePagePosition(QWidget* page) {
    PageLeft = common::PixelsToTwips(page->geometry().x());
    PageTop = common::PixelsToTwips(page->geometry().y());
}

void ShowPage(QWidget* page) {
    const common::WaitCursor busy;
    page->show();
    CurrentPage = page;
}

void GoFirstPage(QWidget* leaving) {
    Navigation(leaving, [&](int n) {
        if (n == 1)
            Hint("You are already on the first page.");
        else
            MoveTo(leaving, 1, false);
    });
}

void GoLastPage(QWidget* leaving) {
    Navigation(leaving, [&](int n) {
        if (n == 6)
            Hint("You are already on the last page.");
        else
            MoveTo(leaving, 6, false);
    });
}

void GoNextPage(QWidget* leaving) {
    Navigation(leaving, [&](int n) {
        if (n == 6)
            Hint("You are already on the last page.");
        else if (n >= 1)
            MoveTo(leaving, n + 1, true);
    });
}

void GoPriorPage(QWidget* leaving) {
    Navigation(leaving, [&](int n) {
        if (n == 1)
            Hint("You are already on the first page.");
        else if (n >= 2)
            MoveTo(leaving, n - 1, true);
    });
}

void ShowServiceMonitor() {
    try {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith("Service Monitor")) {
                w->raise();
                w->activateWindow();
                return;
            }
        auto* monitor = new frmService;
        monitor->setAttribute(Qt::WA_DeleteOnClose);
        monitor->show();
    } catch (...) {
        // the monitor is a convenience: a failure to open it is not reported
    }
}

WizardPage* FindPage(int number) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* page = qobject_cast<WizardPage*>(w); page && page->Number() == number && page->isVisible())
            return page;
    return nullptr;
}

} // namespace modContainer

void EndProgram() {
    ended = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The start's splash closes itself when its tick returns.
        if (w->property("startingUp").toBool())
            continue;
        if (w->isVisible())
            w->close();
        // The pages are the frame's own, also one its own window button has hidden; other windows belong
        // to whoever made them.
        if (qobject_cast<WizardPage*>(w))
            w->deleteLater();
    }
    // Only the program's own loop is told to end: a nested loop (a dialog) ends with its window, and an
    // exit asked for while no loop runs would make the next loop end at once.
    if (mainLoop)
        QCoreApplication::exit(0);
}

int RunMainLoop() {
    mainLoop = true;
    const int code = QApplication::exec();
    mainLoop = false;
    return code;
}

bool ProgramEnded() {
    return ended;
}

void ResetProgramEnded() {
    ended = false;
}

} // namespace console
