// Writes the sample design and the settings template that a first start of Plotwright copies into the
// working folder's Documents and Templates folders, so that a new author has a design to open and a
// template to retrieve at once. The design is saved and the template written by the designer's own
// code, under the suite keys of the program's seed settings, so that no design file is kept in the tree.
//
//   designer_make_samples <seed data folder> <output folder>
#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"
#include "designer/document/SamplePages.h"
#include "designer/document/frmFormProperties.h"

#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"
#include "common/page/Engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace common::page;

using designer::samples::Arial;
using designer::samples::Place;

// The box height follows the text size: the heading at 14 gets 28, the captions at the default 10
// get 21. Labels are numbered per page, so the first page uses 1 to 6 and the second starts again
// at 1.
std::string Label(int n, float left, float top, float width, const std::string& text, double size = 10) {
    LabelBoxValues v;
    Place(v, left, top, width, size > 10 ? 28 : 21);
    Arial(v, size);
    v.BackColor = 16777215;
    v.Text = text;
    return EntryText(v, n, Program::Designer);
}

// Captions start at 40 and are 150 wide, ending at 190, so the fixed left of 200 leaves a gap of
// 10. The top must equal that of the caption beside it: the first name passes 120 to both.
std::string Input(int n, float top, const std::string& field, int size, int tab) {
    TextBoxValues v;
    Place(v, 200, top, 300, 21);
    Arial(v);
    v.FieldName = field;
    v.TableName = "REGISTRATION";
    v.FieldType = "L";
    v.TabIndex = tab;
    v.BackColor = 16777215;
    v.Appearance = v.BorderStyle = 1;
    v.MaxNumOfChars = size;
    return EntryText(v, n, Program::Designer);
}

// Number 1 does not clash with the first input, because entries are numbered within their kind.
// Tab position 4 follows the three inputs.
std::string Visit() {
    DropDownBoxValues v;
    Place(v, 200, 240, 200, 21);
    Arial(v);
    v.FieldName = "VISIT_DAY";
    v.TableName = "REGISTRATION";
    v.FieldType = "L";
    v.TabIndex = 4;
    v.BackColor = 16777215;
    v.Appearance = v.Style = 1;
    // Each choice ends with a bar, the last one too, and := parts the short value from the words
    // beside it.
    v.List = "SAT:=Saturday|SUN:=Sunday|";
    return EntryText(v, 1, Program::Designer);
}

std::string Newsletter() {
    CheckBoxValues v;
    Place(v, 200, 280, 16, 16);
    v.FieldName = "NEWSLETTER";
    v.TableName = "REGISTRATION";
    v.TabIndex = 5;
    v.BackColor = 16777215;
    v.Appearance = 1;
    return EntryText(v, 1, Program::Designer);
}

// Tab positions start again at 1 on the second page. The box reaches from 40 to 740 across, inside
// the page width of 768 that WriteDesign sets.
std::string Comments() {
    TextBoxValues v;
    Place(v, 40, 80, 700, 200);
    Arial(v);
    v.FieldName = "COMMENTS";
    v.TableName = "REGISTRATION";
    v.FieldType = "L";
    v.TabIndex = 1;
    v.BackColor = 16777215;
    v.Appearance = v.BorderStyle = 1;
    v.MaxNumOfChars = 2000;
    return EntryText(v, 1, Program::Designer);
}

bool WriteDesign(const std::string& documents) {
    const std::vector<std::string> pages = {
        designer::samples::PageText("About You", Label(1, 40, 40, 400, "Open Day Registration", 14) + Label(2, 40, 120, 150, "First name") +
                              Input(1, 120, "FIRST_NAME", 40, 1) + Label(3, 40, 160, 150, "Last name") +
                              Input(2, 160, "LAST_NAME", 40, 2) + Label(4, 40, 200, 150, "E-mail") +
                              Input(3, 200, "EMAIL", 80, 3) + Label(5, 40, 240, 150, "Day of the visit") + Visit() +
                              Label(6, 40, 280, 150, "Send me the newsletter") + Newsletter()),
        designer::samples::PageText("Comments", Label(1, 40, 40, 500, "Anything we should know before your visit?") + Comments()),
    };
    designer::samples::StoredDocument stored(pages);
    designer::ActiveDocument& doc = *stored;
    doc.SetNameOfDocument("Sample Registration");
    doc.SetPathOfDocument(documents);
    doc.SetSubject("A two-page registration form to try the designer on");
    doc.SetAuthor("Plotwright");
    doc.SetDatabaseTableName("REGISTRATION");
    doc.SetProtectionLevel(1);
    doc.SetDefaultPageWidth(768);
    doc.SetDefaultPageHeight(1024);
    // The save is given no path, so the name and folder must already be set on the document. Its
    // result decides whether main goes on.
    return doc.DocumentSave(2);
}

// The template is written by the Document Properties dialog itself, as an author saves one.
bool WriteTemplate() {
    designer::samples::StoredDocument stored;
    designer::ActiveDocument& doc = *stored;
    designer::FormPropertiesSession session;
    // The callbacks hold the document by reference. It is declared before the dialog and so
    // outlives it.
    session.document = [&]() -> designer::ActiveDocument& { return doc; };
    session.replaceDocument = [&]() -> designer::ActiveDocument& { return doc; };
    session.canvasLoaded = [] { return false; };
    session.resizeEditedPage = [](long, long) {};
    session.deleteUndoFiles = [] {};
    session.showHelp = [](const std::string&) {};
    designer::frmFormProperties dialog(session);
    dialog.cboDEFAULT_PAGE_TYPE->setCurrentIndex(0);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to run whatever is connected to it.
    emit dialog.cboDEFAULT_PAGE_TYPE->activated(0);
    dialog.txtAUTHOR->setText("Forms Office");
    dialog.txtORGANIZATION->setText("Forms & Records Office");
    dialog.txtSUBJECT->setText("Returned by e-mail");
    dialog.txtRETURN_EMAIL_ADDRESS->setText("forms@example.org");
    dialog.txtWORKFLOW_NAME->setText("Registrations");
    dialog.chkENFORCE_MANDATORY_FIELDS->setChecked(true);
    dialog.bttnSaveToTemplate->click();
    // The name is entered between the two clicks, and it must match the file name tested below.
    dialog.cboTemplates->setEditText("Return by E-mail");
    dialog.bttnTemplates->click();
    // click() returns nothing, so success is read from the file itself. The working folder is new
    // for each run, so no older template can be mistaken for this one.
    return QFile::exists(QString::fromStdString(common::WorkingFolder() + "Templates/Return by E-mail.xml"));
}

// Takes the files of one folder without its subfolders. The first failure ends the copying and
// leaves the files already copied in place; an empty source folder counts as success.
bool CopyFiles(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        // QFile::copy refuses to overwrite, so a file of the same name from an earlier run must go
        // first.
        QFile::remove(to + "/" + name);
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication has already taken out the arguments it knows itself, such as -platform, so the
    // count covers the program's own.
    if (argc != 3) {
        std::fprintf(stderr, "usage: designer_make_samples <seed data folder> <output folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);
    // The keys must be in place before the design and the template are written under them.
    if (!designer::samples::UseSeedKeys("designer_make_samples", (data + "/config.ini").toLocal8Bit().toStdString()))
        return 1;
    // The folder is deleted with this object when main returns, so the results have to be copied
    // out before that.
    QTemporaryDir work;
    if (!work.isValid() || !QDir(work.path()).mkpath("Documents") || !QDir(work.path()).mkpath("Templates") ||
        !QFile::copy(data + "/Commands.xml", work.path() + "/Commands.xml")) {
        std::fprintf(stderr, "designer_make_samples: no folder to work in\n");
        return 1;
    }
    // The closing slash is needed: WriteTemplate appends "Templates/" straight to this text.
    common::SetWorkingFolder(work.path().toStdString() + "/");
    if (!WriteDesign(work.path().toStdString() + "/Documents/")) {
        std::fprintf(stderr, "designer_make_samples: the sample design could not be saved\n");
        return 1;
    }
    if (!WriteTemplate()) {
        std::fprintf(stderr, "designer_make_samples: the sample template could not be written\n");
        return 1;
    }
    // Reached only when both results were written, so a failed design or template leaves the
    // output folder untouched.
    for (const char* folder : {"Documents", "Templates"})
        if (!CopyFiles(work.path() + "/" + folder, out + "/" + folder)) {
            std::fprintf(stderr, "designer_make_samples: %s could not be written\n", folder);
            return 1;
        }
    return 0;
}
