#pragma once
// The field validation dialog of Page 5: a validation from the catalogue on the left, the fields it
// applies to ticked on the right. Every tick is stored the moment it is made.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <string>

namespace console::webfront {

// The text a field row is listed under ("qty [07]"); empty for a row the list cannot show.
QString FieldItemText(const std::string& field, int row);

class frmAttributes : public QDialog {
    Q_OBJECT
public:
    explicit frmAttributes(QWidget* parent = nullptr);
    void Form_Load();
    void LstMain_Click();
    // Stores the tick of the current field item; the list calls it when a mouse button is released over it.
    void LstFields_MouseUp();
    // The column of the catalogue entry with this number; "-1" when there is none, "" after a failure.
    std::string GetFieldName(short number);

    QLabel* lblExplanation;
    QListWidget* LstMain;
    QSplitter* pct;
    QListWidget* LstFields;
    QPushButton *cmdHelp, *cmdClose;
};

} // namespace console::webfront
