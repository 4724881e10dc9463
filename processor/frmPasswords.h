#pragma once
// The dialog that edits the form-password list; every change is written to the list file at once.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace processor {

class PasswordList;

class frmPasswords : public QDialog {
    Q_OBJECT
public:
    explicit frmPasswords(PasswordList& list, QWidget* parent = nullptr);
    QString EditState() const { return state_; }
    void SetEditState(const QString& state);
    bool IsDirty() const { return dirty_; }

    QListWidget* LstItems;
    QLabel* Label1;
    QLineEdit *txtCfg, *txtPW1, *txtPW2;
    QPushButton *bttnAdd, *bttnEdit, *bttnSave, *bttnDelete, *bttnHelp, *bttnClose;

    static QString RowText(const QString& name, const QString& password);

private:
    void ShowRow();
    void RebuildLists();
    void Save();
    void Delete();
    PasswordList& list_;
    QString state_;
    bool dirty_ = false;
};

} // namespace processor
