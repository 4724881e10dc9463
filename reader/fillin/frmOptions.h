#pragma once
// The option list: captions of push buttons gathered behind one list; picking one presses the button
// of that caption. Shown modeless over the main window; it closes itself after a choice.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace reader {

class frmDesign;
class PageContext;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // `optionList` holds the captions joined by "^"; `press` runs the list of the button with that
    // control index (0 when no button has the chosen caption: nothing runs). A choice lets go of the
    // selection of `context`.
    frmOptions(QWidget* owner, frmDesign& surface, PageContext& context, const QString& optionList,
               std::function<void(int)> press);

    QListWidget* LstOptions;
    QPushButton* cmdSelect;

    // Lists each caption once, in order; empty entries are left out.
    static QStringList OptionCaptions(const QString& optionList);
    void cmdSelect_Click();

protected:
    // F1 anywhere in the window asks for its help: the window sees the keys before the list and the button.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmDesign& surface_;
    PageContext& context_;
    std::function<void(int)> press_;
};

} // namespace reader
