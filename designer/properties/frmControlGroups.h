#pragma once
// The embedded control groups of the open document: read, search, edit, save, delete and render a
// group's element records onto the page being edited.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace designer {

class frmControlGroups : public QDialog {
public:
    explicit frmControlGroups(QWidget* owner);
    QLabel* Label1;
    QLineEdit* txtTarget;
    QPushButton *cmdFind, *cmdFindNext, *bttnRender, *cmdEdit, *cmdSave, *cmdDelete, *cmdClose, *bttnHelp;
    QListWidget* LstGroups;
    QPlainTextEdit* txtGroup;

protected:
    // Help is the window's cancel button: Esc presses it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillList();
    void ViewMode();
    void EditMode();
    std::string SelectedGroup() const;
    void FindText(long start);
    long lastMatch_ = 0; // position (from 1) of the last match
};

void EditControlGroups(QWidget* owner);

} // namespace designer
