#pragma once
// The help window: one topic page of the program folder shown at a time. Links to other topic pages
// stay in the window; web links go to the browser, and only over http or https.
#include <QDialog>

class QTextBrowser;

namespace designer {

class frmHelp : public QDialog {
public:
    explicit frmHelp(QWidget* owner = nullptr);
    QTextBrowser* txtPage = nullptr;
    // False, with the window showing why, when there is no such page.
    bool ShowPage(const QString& path);
};

// The help window of the program, made on first use; help topics open in it.
frmHelp& HelpWindow(QWidget* owner);

} // namespace designer
