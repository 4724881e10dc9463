#pragma once
// The six-page wizard: every page is a window with the same navigation bar; the frame keeps the page
// position, the flag that lets a page be left, and moves between the pages.
#include <QFrame>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace console {

class WizardPage : public QWidget {
    Q_OBJECT
public:
    // number 1..6; the caption is the page's title.
    WizardPage(int number, const QString& caption);
    int Number() const { return number_; }
    // The page's load: called once when the page is made.
    virtual void Form_Load();

    QFrame* pctNav;
    QPushButton *bttnFirst, *bttnPrevious, *bttnRun, *bttnClose, *bttnHelp, *bttnNext, *bttnLast;
    // The area above the navigation bar where the page puts its controls.
    QWidget* body;

protected:
    // The keys a page sees before its controls (`watched` is the control they are for): Escape opens the
    // page's help and an apostrophe is dropped (true: the key is taken). Any other key while FIRST PAGE
    // is off (an edit) sets *changed. Escape in an open list only closes the list.
    bool PreviewKey(QObject* watched, QEvent* event, bool* changed = nullptr);
    void closeEvent(QCloseEvent* event) override;
    // The default handlers of the bar; pages replace what they do otherwise.
    virtual void bttnClose_Click();
    virtual void bttnRun_Click();
    virtual void bttnLast_Click();

private:
    int number_;
};

// Makes (loads) page n; the pages register how they are made.
WizardPage* CreatePage(int number);
// A page built outside the core takes the place of the core's frame for its number.
using PageMaker = WizardPage* (*)();
void RegisterPage(int number, PageMaker maker);

namespace modContainer {

extern int PageLeft, PageTop;
extern bool Navigating;

// The size of every page, in twips: wide and high enough for the fullest page at the default font.
constexpr int kPageWidth = 11445, kPageHeight = 7410;
QSize PageSize();

void RememberPage(QWidget* page);
void SetUpPage(WizardPage* page);
void SavePagePosition(QWidget* page);
void ShowPage(QWidget* page);
void GoFirstPage(QWidget* leaving);
void GoLastPage(QWidget* leaving);
void GoNextPage(QWidget* leaving);
void GoPriorPage(QWidget* leaving);
void ShowServiceMonitor();
// The open page window of that number, nullptr when none is loaded.
WizardPage* FindPage(int number);

} // namespace modContainer

// Ends the program at once: every window goes, no unload guard holds.
void EndProgram();
// The program's event loop, which EndProgram ends.
int RunMainLoop();
bool ProgramEnded();
void ResetProgramEnded();

} // namespace console
