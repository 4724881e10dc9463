// Page navigation, undo of page changes, inserting and deleting pages, and importing a converted HTML
// page into the page shown.
#include "designer/shell/frmMain.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/HtmlImport.h"
#include "designer/shell/ShellState.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace designer {

namespace {

QString SnapshotName(int page, int number) {
    return QStringLiteral("Page%1No%2.xml").arg(page).arg(number);
}

} // namespace

void frmMain::NewUndoBaseline() {
    if (!document_ || !document_->HasPage())
        return;
    // Snapshots left from an earlier visit to this page describe another state of it: they go, so
    // that Undo never returns to a page the author left behind.
    const int page = document_->CurrentPageNumber();
    QDir folder(QString::fromLocal8Bit(UndoFolder().c_str()));
    for (const QString& name : folder.entryList({QStringLiteral("Page%1No*.xml").arg(page)}, QDir::Files))
        folder.remove(name);
    document_->Page().SetLastUndo(-1);
    document_->Page().PageSave(true);
}

bool frmMain::ShowPage(int page) {
    // Stores the page left when it changed, then rebuilds the surface from the stored target.
    if (!document_->GoToPage(page))
        return false;
    NewUndoBaseline();
    return true;
}

void frmMain::PageNavigate(const std::string& direction) {
    if (!document_)
        return;
    const int count = document_->Pages().Count();
    const int current = document_->CurrentPageNumber();
    if ((direction == "first" || direction == "previous") && current == 1)
        return;
    if ((direction == "next" || direction == "last") && current == count)
        return;
    if (document_->PageStillLoading())
        return;
    document_->SetPageStillLoading(true);
    common::WaitCursor busy;
    try {
        // A page that cannot be stored stays shown, with its changes.
        if (!document_->Page().StoreIfDirty()) {
            document_->SetPageStillLoading(false);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmFieldsOnPage")) {
                w->close();
                break;
            }
        int target = current;
        if (direction == "first" && current > 1)
            target = 1;
        else if (direction == "previous" && current > 1)
            target = current - 1;
        else if (direction == "next" && current < count)
            target = current + 1;
        else if (direction == "last" && current < count)
            target = count;
        ShowPage(target);
    } catch (...) {
        document_->SetPageStillLoading(false);
        throw;
    }
    document_->SetPageStillLoading(false);
}

void frmMain::cmbPage_Click() {
    if (!document_)
        return;
    common::WaitCursor busy;
    pageListText_ = cmbPage->currentText().toStdString();
    bool ok = false;
    const int page = cmbPage->currentText().toInt(&ok);
    if (!ok)
        throw std::runtime_error("Type mismatch");
    if (!ShowPage(page))
        pageListText_ = std::to_string(document_->CurrentPageNumber());
    cmbPage->setCurrentText(QString::fromStdString(pageListText_));
    tmrPage->start(2);
}

void frmMain::PageNumberNavigation(int page) {
    common::Guarded("PageNumberNavigation", [&] {
        if (!document_)
            return;
        common::WaitCursor busy;
        ShowPage(page);
    });
}

void frmMain::mnuEditUndo_Click() {
    if (!mnuEditUndo->isEnabled() || !document_)
        return;
    mnuEditUndo->setText(QStringLiteral("Undo (Still executing. Please wait and retry.)"));
    mnuEditUndo->setEnabled(false);
    const auto done = [this] {
        mnuEditUndo->setText(QStringLiteral("&Undo"));
        mnuEditUndo->setEnabled(true);
    };
    try {
        common::WaitCursor busy;
        const int page = document_->CurrentPageNumber();
        const int k = Page().LastUndo - 1;
        const QString folder = QString::fromLocal8Bit(UndoFolder().c_str());
        if (k < 0 || !QFile::exists(folder + SnapshotName(page, k))) {
            // Past the first change of the page shown, a page deleted last comes back.
            if (document_->RestoreDeletedPage()) {
                DeleteUndoFiles();
                NewUndoBaseline();
                done();
                return;
            }
            common::MsgBox(QStringLiteral("Undo Not Available."), common::MsgButtons::OK, common::MsgIcon::Information,
                           {}, 1, this);
            done();
            return;
        }
        document_->ReplacePage();
        document_->Page().Retrieve(page, (folder + SnapshotName(page, k)).toLocal8Bit().toStdString(), {});
        QFile::remove(folder + SnapshotName(page, k + 1));
        document_->Page().SetLastUndo(k);
        // The restored state is a change to the stored page: a page switch must keep it.
        document_->Page().SetIsDirty(true);
    } catch (const std::exception&) {
    }
    done();
}

void frmMain::mnuNewPage_Click() {
    common::Guarded("mnuNewPage_Click", [this] {
        if (!document_)
            return;
        if (!document_->InsertNewPage())
            return;
        document_->SetIsDirty(true);
        // Snapshots are named by page number; the numbers have moved.
        DeleteUndoFiles();
        NewUndoBaseline();
    });
}

void frmMain::mnuPageDelete_Click() {
    common::Guarded("mnuPageDelete_Click", [this] {
        if (!document_)
            return;
        const int before = document_->Pages().Count();
        document_->DeleteCurrentPage();
        if (document_->Pages().Count() != before) {
            DeleteUndoFiles();
            NewUndoBaseline();
        }
    });
}

void frmMain::mnuImportHtmlPage_Click() {
    common::Guarded("mnuImportHtmlPage_Click", [this] {
        if (!document_ || !IsDocumentOpen())
            return;
        const QString title = QStringLiteral("Import HTML Page");
        const std::optional<QString> chosen =
            common::OpenFileDialog(title, QString::fromLocal8Bit(documentsFolder_.c_str()),
                                   QStringLiteral("HTML Files (*.htm *.html)"), this);
        if (!chosen || chosen->trimmed().isEmpty())
            return;
        const common::MsgAnswer cleanUp =
            common::MsgBox(QStringLiteral("Remove the imported text boxes that lie over labels?"),
                           common::MsgButtons::YesNoCancel, common::MsgIcon::Question, title, 1, this);
        if (cleanUp == common::MsgAnswer::Cancel)
            return;
        // A failed import is reported by the import itself and loads nothing.
        if (ImportHtmlPage(Page(), chosen->toLocal8Bit().toStdString(), cleanUp == common::MsgAnswer::Yes))
            Page().PageSave(true);
    });
}

} // namespace designer
