#pragma once
// The read-only Document Properties window: the open document's header values as a listing.
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace reader {

class ActiveDocument;

// The listing, one entry a line: label, tabs, value, CR LF.
std::string PropertiesListing(const ActiveDocument& doc);

class frmFormProperties : public QDialog {
    Q_OBJECT
public:
    // With no document (no page shown) the window keeps its plain caption and an empty listing.
    frmFormProperties(const ActiveDocument* doc, QWidget* parent = nullptr);

    QPlainTextEdit* txtProperties = nullptr;
    QPushButton *bttnHelp = nullptr, *bttnCancel = nullptr;
    // Runs the help button's topic; the main window sets it.
    std::function<void()> onHelp;
};

} // namespace reader
