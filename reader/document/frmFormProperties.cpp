/*
 * Turns a document's header values into a tabbed text listing and shows it in a read-only dialog.
 * The listing is built whole as one string in the document's own encoding, with CR LF line ends;
 * the constructor then changes the line ends and converts it for the text box. The values are read
 * once, at construction, so an open window does not follow later changes to the document.
 */
#include "reader/document/frmFormProperties.h"

#include "reader/document/ActiveDocument.h"

#include "common/text/Text.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace reader {

namespace {

// Any non-zero value counts as true, so -1 and 1 both give "True".
std::string Flag(int value) {
    return value == 0 ? "False" : "True";
}

} // namespace

std::string PropertiesListing(const ActiveDocument& doc) {
    std::string out;
    // The tab count is set by hand for each label, so that values after short and long labels
    // start at about the same column; a reworded label may need another count.
    auto entry = [&out](const std::string& label, int tabs, const std::string& value) {
        out += label;
        out.append(static_cast<std::size_t>(tabs), '\t');
        out += value + "\r\n";
    };
    const char* levels[] = {"", "None", "Standard", "High"};
    std::string workflow = doc.WorkflowName;
    // Indents the continuation lines of a workflow name by three tabs. Stepping on by 5, the
    // length of the replacement, passes the CR LF just written; without it the same one would be
    // found forever.
    for (std::size_t p = 0; (p = workflow.find("\r\n", p)) != std::string::npos; p += 5)
        workflow.replace(p, 2, "\r\n\t\t\t");
    entry("Author: ", 3, doc.Author);
    entry("Document GUID: ", 2, doc.DocumentGUID);
    entry("Default Table Name: ", 1, doc.DatabaseTableName);
    entry("Default Page Height: ", 1, std::to_string(doc.DefaultPageHeight));
    entry("Default Page Width: ", 2, std::to_string(doc.DefaultPageWidth));
    // Drops the first three characters of the type, so a value of eight shows its last five; one
    // of three or fewer shows as empty, which also keeps substr within range.
    entry("Default Page Type: ", 2, doc.DefaultPageType.size() > 3 ? doc.DefaultPageType.substr(3) : std::string());
    entry("Description: ", 2, doc.Description);
    // Levels 1 to 3 index the names directly, 2 giving "Standard"; any other number shows an empty
    // value instead of reading past the array.
    entry("Document Protection Level: ", 1,
          doc.ProtectionLevel >= 1 && doc.ProtectionLevel <= 3 ? levels[doc.ProtectionLevel] : "");
    entry("Enforce Mandatory Fields \r\n when SAVING this file? \r\n (It always does on Return)", 1,
          Flag(doc.EnforceMandatoryFields));
    entry("Plotwright Ver.: ", 1, doc.DesignerVersion);
    entry("Full Path:", 3, doc.PathOfDocument + doc.NameOfDocument());
    entry("Is the document locked?  ", 1, Flag(doc.IsLocked()));
    entry("Is the document read-only\r\n upon return transmission?  ", 1, Flag(doc.NoEdits));
    entry("Organization:  ", 2, doc.Organization);
    entry("Return Email Address: ", 1, doc.ReturnEmailAddress);
    entry("Return LAN Address: ", 1, doc.ReturnLANAddress);
    entry("Return FTP Address: ", 1, doc.ReturnFTPAddress);
    entry("Return Number: ", 2, std::to_string(doc.ReturnNumber));
    entry("Subject: ", 3, doc.Subject);
    entry("Workflow Configuration:  ", 1, workflow);
    return out;
}

frmFormProperties::frmFormProperties(const ActiveDocument* doc, QWidget* parent) : QDialog(parent) {
    setObjectName("frmFormProperties");
    setWindowTitle("Document Properties");
    // Comes to 500 by 339 pixels.
    resize(7500 / 15, 5085 / 15);
    auto* layout = new QVBoxLayout(this);
    txtProperties = new QPlainTextEdit(this);
    txtProperties->setObjectName("txtProperties");
    txtProperties->setReadOnly(true);
    txtProperties->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtProperties->setFont(QFont("Arial", 9));
    layout->addWidget(txtProperties);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bttnHelp = new QPushButton("&Help", this);
    bttnHelp->setObjectName("bttnHelp");
    bttnCancel = new QPushButton("&Close", this);
    bttnCancel->setObjectName("bttnCancel");
    buttons->addWidget(bttnHelp);
    buttons->addWidget(bttnCancel);
    layout->addLayout(buttons);
    connect(bttnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The handler is looked up at the click, so it can be set after construction; until then the
    // button does nothing.
    connect(bttnHelp, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp();
    });
    // Leaves only once the buttons are connected, so Close works without a document too.
    if (!doc)
        return;
    setWindowTitle("Document properties for " + common::FromAnsi(doc->NameOfDocument()));
    // The box shows line ends as its own; the listing's CR LF become plain line breaks there.
    std::string listing = PropertiesListing(*doc);
    // Each search starts again from the front, which is sound because every replacement shortens
    // the text by one character.
    for (std::size_t p; (p = listing.find("\r\n")) != std::string::npos;)
        listing.replace(p, 2, "\n");
    txtProperties->setPlainText(common::FromAnsi(listing));
}

} // namespace reader
