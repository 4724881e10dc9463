// The File menu: new, open, close, save, backup, document properties, printing, exit, the recent
// files and the command line.
#include "designer/shell/frmMain.h"

#include "designer/elements/ActivePage.h"
#include "designer/shell/Instances.h"
#include "designer/shell/ShellSeams.h"
#include "designer/shell/ShellState.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Ini.h"
#include "common/text/TagText.h"
#include "common/system/SameFile.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollArea>
#include <QTimer>

namespace designer {

namespace {

// A folder does not count as existing here, and neither does an empty path.
bool Exists(const std::string& path) {
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// A design file that another designer may be asked to open: an existing file named *.dsgn.
bool IsDesignFilePath(const std::string& path) {
    // The suffix is what follows the last dot, compared without case: "plan.v2.DSGN" passes,
    // "plan.dsgn.bak" does not.
    return Exists(path) && QFileInfo(QString::fromStdString(path))
                                   .suffix()
                                   .compare(QLatin1String("dsgn"), Qt::CaseInsensitive) == 0;
}

// StripFileName changes its argument in place, so it works on a copy and the caller's path stays
// whole.
std::string FolderOf(const std::string& path) {
    std::string folder = path;
    common::StripFileName(folder);
    return folder;
}

QString ThisProgram() {
    return QCoreApplication::applicationFilePath();
}

// The argument after a design's path that opens it read only.
constexpr const char* kReadOnlyArgument = "-r";

} // namespace

// --- New, open, close ------------------------------------------------------------------------------

void frmMain::mnuFileNew_Click() {
    common::Guarded("mnuFileNew_Click", [this] {
        // One window holds one document, so a new design beside an open one gets a designer of its
        // own.
        if (IsDocumentOpen()) {
            StartProgram(ThisProgram(), {QStringLiteral("-n")});
            return;
        }
        // The object has to exist before the properties dialog, which works on it. If the dialog
        // is given up, the object is released again and the window stays empty.
        ActiveDocument& doc = NewDocumentObject();
        if (!ShowDocumentProperties(doc, true)) {
            ReleaseDocumentObject();
            return;
        }
        // The old undo files go before the new baseline is made; in the other order the deletion
        // could take the baseline with it.
        DeleteUndoFiles();
        ShowSurface();
        NewUndoBaseline();
        EnableDocumentTools(true);
        bringCloseButtonToFront();
    });
}

// Needs a document object from NewDocumentObject. On failure it releases that object, so a caller
// may use document_ afterwards only when the result is true. The recent files menu is refreshed
// either way.
bool frmMain::OpenDesignFile(const std::string& path) {
    if (!document_->DocumentSetUp(path, 1)) {
        ReleaseDocumentObject();
        UseMRU();
        return false;
    }
    document_->SetPathOfDocument(FolderOf(path));
    mnuEditGroupView->setEnabled(true);
    UseMRU();
    ShowSurface();
    return true;
}

// Decides what to do with a design that may be open already: Here when no window holds it, Nothing
// when this window does, and the person's choice when another window does.
frmMain::OpenChoice frmMain::ChooseHowToOpen(const std::string& path) {
    const QString file = QString::fromLocal8Bit(path.c_str());
    const QString shown = common::FromAnsi(path);
    if (document_ && IsDocumentOpen() && common::IsSameExistingFile(QString::fromLocal8Bit(document_->OwnFile().c_str()), file)) {
        common::MsgBox(QStringLiteral("The design ") + shown + QStringLiteral(" is already open in this window."),
                       common::MsgButtons::OK, common::MsgIcon::Information, QStringLiteral("Design Already Open"), 1,
                       this);
        return OpenChoice::Nothing;
    }
    // An empty holder means that no other designer has the design, so it opens here without a
    // question.
    const QString holder = instances_->Holder(file);
    if (holder.isEmpty())
        return OpenChoice::Here;
    // A designer started with a file can ask this before its window is shown, and then the box
    // gets no parent.
    const common::MsgAnswer answer = common::MsgBox(
        QStringLiteral("The design ") + shown +
            QStringLiteral(" is already open in another Plotwright window.\r\n\r\n"
                           "Yes switches to that window, No opens the design here read only, Cancel opens nothing."),
        common::MsgButtons::YesNoCancel, common::MsgIcon::Question, QStringLiteral("Design Already Open"), 1,
        isVisible() ? this : nullptr);
    if (answer == common::MsgAnswer::No)
        return OpenChoice::ReadOnly;
    // Yes leads to Nothing once the other window has been raised; Cancel falls through to the same
    // result.
    if (answer == common::MsgAnswer::Yes && !instances_->Raise(holder))
        return OpenChoice::Here; // that window closed in the meantime
    return OpenChoice::Nothing;
}

void frmMain::OpenOrStartDesigner(const std::string& path) {
    const OpenChoice choice = ChooseHowToOpen(path);
    if (choice == OpenChoice::Nothing)
        return;
    if (IsDocumentOpen()) {
        // One window holds one document: another designer opens this one.
        if (IsDesignFilePath(path)) {
            // The path is an element of its own in the list, so blanks in it do not split it. The
            // read only mark follows the path, the order in which InvokeFile looks for it.
            QStringList arguments{QString::fromStdString(path)};
            if (choice == OpenChoice::ReadOnly)
                arguments << QString::fromLatin1(kReadOnlyArgument);
            StartProgram(ThisProgram(), arguments);
        }
        return;
    }
    DeleteUndoFiles();
    NewDocumentObject();
    // The path is recorded before opening because OpenDesignFile refills the menu from the stored
    // list, and the new entry should be there by then.
    SetMRU(path);
    // Read only is set after a successful open only, as a failed one has already released the
    // document.
    if (OpenDesignFile(path) && choice == OpenChoice::ReadOnly)
        document_->SetReadOnly(true);
}

void frmMain::mnuFileOpen_Click() {
    try {
        const std::string remembered = common::ReadIniValue("GENERAL", "DefaultOpen");
        // The remembered value is the whole path of the last file chosen, so it is cut down to its
        // folder; without one the dialog starts in documentsFolder_.
        const std::string start = remembered.empty() ? documentsFolder_ : common::GetFolder(remembered);
        const std::optional<QString> chosen =
            common::OpenFileDialog(QStringLiteral("Open"), QString::fromStdString(start),
                                   QStringLiteral("Form Design Documents (*.dsgn)"), this);
        const std::string path = chosen ? chosen->toLocal8Bit().toStdString() : std::string();
        // A cancelled dialog gives an empty path, which ends here before the remembered path is
        // overwritten.
        if (common::Trim(path).size() < 5)
            return;
        common::WriteIniValue("GENERAL", "DefaultOpen", path);
        OpenOrStartDesigner(path);
    } catch (const std::exception&) {
        // Open ends quietly at its first failure.
    }
}

// Returns true once the document is gone and false when it stays open. closeCancelled_ is set when
// the person cancels or the save does not succeed, but not when a page is still loading.
bool frmMain::bttnClose_Click() {
    if (document_ && IsDocumentOpen() && document_->IsDirty()) {
        const common::MsgAnswer answer =
            common::MsgBox(QStringLiteral("Do you want to save this document before you close it?"),
                           common::MsgButtons::YesNoCancel, common::MsgIcon::None,
                           QStringLiteral("Document Created or Modified"), 1, this);
        if (answer == common::MsgAnswer::Cancel) {
            closeCancelled_ = true;
            return false;
        }
        if (answer == common::MsgAnswer::Yes) {
            // A document whose file exists is saved with the type the Save command uses, and one
            // without a file with the type of Save As.
            const bool inPlace = Exists(document_->PathOfDocument() + document_->NameOfDocument());
            const bool saved = document_->DocumentSave(inPlace ? 2 : 3);
            SetBar(100);
            // A save that was abandoned or failed keeps the document, and its changes, open.
            if (!saved) {
                closeCancelled_ = true;
                return false;
            }
        }
    }
    // Closing is refused while a page is still loading, even if the save above went through.
    if (document_ && document_->PageStillLoading())
        return false;
    // The surface goes first, while the document it shows still exists; then the document is
    // closed, and its object is released last.
    UnloadSurface();
    if (document_)
        document_->CloseDocument();
    ReleaseDocumentObject();
    lblStatus->clear();
    return true;
}

bool frmMain::mnuFileClose_Click() {
    bool closed = false;
    common::Guarded("mnuFileClose_Click", [&] {
        // Asked here as well as in bttnClose_Click, so the person is not asked about saving for a
        // close that would be refused anyway. The result stays false then.
        if (document_ && document_->PageStillLoading())
            return;
        closed = bttnClose_Click();
    });
    return closed;
}

void frmMain::mnuFileExit_Click() {
    // close() goes through the window's close event, which can still refuse it.
    common::Guarded("mnuFileExit_Click", [this] { close(); });
}

// --- Save and backup -------------------------------------------------------------------------------

void frmMain::SaveCommand(const char* procedure, int saveType) {
    common::Guarded(procedure, [this, saveType] {
        if (!document_)
            return;
        SetBar(0);
        document_->DocumentSave(saveType);
        SetBar(100);
    });
}

void frmMain::mnuFileSave_Click() {
    SaveCommand("mnuFileSave_Click", 2);
}

void frmMain::mnuFileSaveAs_Click() {
    SaveCommand("mnuFileSaveAs_Click", 3);
}

void frmMain::mnuBackup_Click() {
    const std::optional<QString> answer = common::InputBox(
        QStringLiteral("How many minutes do you want to pass between document backups?\r\n"
                       "NOTE: Setting this feature to 0 will deactivate it."),
        QStringLiteral("Backup Interval"), QString::number(backupInterval), false, this);
    if (!answer)
        return;
    bool ok = false;
    const int minutes = answer->trimmed().toInt(&ok);
    // Text that is not a whole number, such as "5.5", and numbers outside the signed 16-bit range,
    // such as 40000, leave the old interval in place without a message.
    if (!ok || minutes < -32768 || minutes > 32767)
        return;
    // The new interval counts from the next timer tick, and the minutes already counted are kept.
    backupInterval = minutes;
    common::WriteIniValue("GENERAL", "BackupInterval", std::to_string(minutes));
}

void frmMain::tmrBackup_Timer() {
    common::Guarded("tmrBackup_Timer", [this] {
        // QTimer counts in milliseconds, so 60000 makes one tick a minute and the counter below a
        // count of minutes.
        if (tmrBackup->interval() != 60000)
            return;
        // With an interval of 10 the document is saved when the counter reaches 10, 20 and so on.
        // The test for 0 has to stand before the remainder, which would otherwise divide by zero.
        ++backupMinuteCounter;
        // The remainder takes the counter's sign, so a negative interval counts as its size.
        if (backupInterval == 0 || backupMinuteCounter % backupInterval != 0)
            return;
        if (document_)
            document_->DocumentSave(1);
        SetBar(100);
    });
}

// --- Properties and printing -------------------------------------------------------------------------

void frmMain::mnuFileProperties_Click() {
    common::Guarded("mnuFileProperties_Click", [this] {
        if (document_ && IsDocumentOpen())
            ShowDocumentProperties(*document_, false);
    });
}

void frmMain::mnuFilePageSetup_Click() {
    // The settings stay in printer_, so a later print starts from them.
    common::Guarded("mnuFilePageSetup_Click", [this] { common::PrintDialog(&printer_, this); });
}

void frmMain::mnuFilePrint_Click() {
    try {
        // The dialog appears only when a document is open, and cancelling it prints nothing.
        if (!IsDocumentOpen() || !common::PrintDialog(&printer_, this))
            return;
        // A surface 850 wide and 1100 high gives about 1.29 and prints upright; a square one gives
        // 1 and prints landscape, as does one without width, where the division is avoided. It is
        // set after the dialog, so it overrides an orientation chosen there.
        const double ratio = surface_->width() > 0 ? double(surface_->height()) / surface_->width() : 1;
        printer_.setPageOrientation(ratio > 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
        PrintPages({document_->CurrentPageNumber()});
        // A page printed into a file: the status strip says where it went.
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
            lblStatus->setText(QStringLiteral("The page was printed to ") + printer_.outputFileName() +
                               QStringLiteral("."));
            lblStatus->setToolTip(lblStatus->text());
        }
    } catch (const std::exception&) {
    }
}

// Prints the pages as one job by bringing each onto the surface in turn, so the window is left on
// the last page printed. A printer that does not start throws, and the callers catch it.
void frmMain::PrintPages(const std::vector<int>& pages) {
    QPainter painter;
    if (!painter.begin(&printer_))
        throw std::runtime_error("The printer could not be started.");
    bool first = true;
    for (int page : pages) {
        if (page != document_->CurrentPageNumber())
            PageNumberNavigation(page);
        // The break comes before each page but the first, so the job does not end with a blank
        // sheet.
        if (!first)
            printer_.newPage();
        first = false;
        const QRect area = painter.viewport();
        // The smaller ratio keeps the whole page on the paper in proportion: an area of 4800 by
        // 6000 and a surface of 800 by 1200 give 6 and 5, so 5 is used. It is worked out per page,
        // after the page has been brought up.
        const double scale = std::min(double(area.width()) / std::max(1, surface_->width()),
                                      double(area.height()) / std::max(1, surface_->height()));
        // scale multiplies the transformation already in force, so without save and restore a
        // second page at factor 5 would be drawn at 25.
        painter.save();
        painter.scale(scale, scale);
        surface_->PrintForm(painter);
        painter.restore();
    }
    painter.end();
}

// --- Recent files ----------------------------------------------------------------------------------

std::string frmMain::GetMRU() {
    std::string list;
    // A failure while reading leaves the list empty, which UseMRU takes as no recent files.
    common::Guarded("GetMRU", [&] {
        list = common::ReadProfileString(common::FindFileIgnoringCase(common::WorkingFolder(), "config.ini"),
                                         "GENERAL", "MostRecentlyUsed", {}, 999);
    });
    return list;
}

void frmMain::UseMRU() {
    const std::string list = GetMRU();
    if (list.empty())
        return;
    const std::vector<std::string> entries = common::SplitBars(list);
    // Entry k belongs to slot k + 1. An entry whose file is gone is skipped without closing the
    // gap: if the second of three is missing, slots 1 and 3 are filled and slot 2 is left as it
    // was.
    for (std::size_t k = 0; k < entries.size() && k < 5; ++k) {
        if (!Exists(entries[k]))
            continue;
        QAction* slot = mnuFileMRU[k + 1];
        slot->setVisible(true);
        slot->setText(QFileInfo(QString::fromStdString(entries[k])).fileName());
        // The text shows the file name only; the full path is kept in the data, where SetMRU and
        // mnuFileMRU_Click read it.
        slot->setData(QString::fromStdString(entries[k]));
        mnuFileBar5->setVisible(true);
    }
}

void frmMain::SetMRU(const std::string& path) {
    std::string gathered;
    for (int i = 1; i <= 5; ++i) {
        std::string tag = mnuFileMRU[i]->data().toString().toLocal8Bit().toStdString();
        if (tag.empty() || gathered.find(tag) != std::string::npos)
            continue;
        // Doubled backslashes are reduced to single ones, so C:\\Forms\\a.dsgn is stored as
        // C:\Forms\a.dsgn.
        for (std::size_t at = tag.find("\\\\"); at != std::string::npos; at = tag.find("\\\\", at + 1))
            tag.replace(at, 2, "\\");
        gathered += tag + "|";
    }
    if (gathered.find(path) != std::string::npos)
        return;
    // The new path goes in front. With five slots filled this writes six entries, of which UseMRU
    // looks at the first five.
    common::WriteIniValue("GENERAL", "MostRecentlyUsed", path + "|" + gathered);
}

void frmMain::mnuFileMRU_Click(int index) {
    try {
        const std::string path = mnuFileMRU[index]->data().toString().toLocal8Bit().toStdString();
        const OpenChoice choice = ChooseHowToOpen(path);
        if (choice == OpenChoice::Nothing)
            return;
        if (IsDocumentOpen()) {
            // The file may have gone since the menu was filled, and then no second designer is
            // started.
            if (IsDesignFilePath(path))
                StartProgram(ThisProgram(), choice == OpenChoice::ReadOnly
                                                ? QStringList{QString::fromStdString(path), QString::fromLatin1(kReadOnlyArgument)}
                                                : QStringList{QString::fromStdString(path)});
            return;
        }
        NewDocumentObject();
        if (OpenDesignFile(path) && choice == OpenChoice::ReadOnly)
            document_->SetReadOnly(true);
    } catch (const std::exception&) {
    }
}

// --- Command line ----------------------------------------------------------------------------------

void frmMain::InvokeFile(std::string path) {
    try {
        // Quotes are removed first, so that the marks looked for below stand at the very end of
        // the text.
        std::erase(path, '"');
        if (IsDocumentOpen()) {
            UnloadSurface();
            document_->CloseDocument();
            ReleaseDocumentObject();
        }
        bool print = false;
        if (path.size() >= 2 && path.compare(path.size() - 2, 2, "-p") == 0) {
            print = true;
            path.resize(path.size() - 2);
        }
        // A designer started by another one for a design that window found open elsewhere.
        bool readOnly = false;
        // The blank is part of the test, so a file name that merely ends in "-r" is not cut.
        if (path.size() >= 3 && path.compare(path.size() - 3, 3, std::string(" ") + kReadOnlyArgument) == 0) {
            readOnly = true;
            path.resize(path.size() - 3);
        }
        // Removing "-p" from "a.dsgn -p" leaves a blank at the end, which goes here.
        path = common::Trim(path);
        // A read only start comes from a window where the question was already answered, so it is
        // not asked again; a print run does not ask either.
        if (!readOnly && !print) {
            const OpenChoice choice = ChooseHowToOpen(path);
            // The quit is queued because it has no effect before the event loop runs, and this may
            // be called during the start.
            if (choice == OpenChoice::Nothing) {
                // The design is shown in the window the person chose: this designer has nothing to show.
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                return;
            }
            readOnly = choice == OpenChoice::ReadOnly;
        }
        NewDocumentObject();
        if (!OpenDesignFile(path)) {
            // A failed open leaves the empty window, as a start without a file does.
            show();
            return;
        }
        if (readOnly)
            document_->SetReadOnly(true);
        if (print) {
            std::vector<int> pages;
            for (int p = 1; p <= document_->Pages().Count(); ++p)
                pages.push_back(p);
            PrintPages(pages);
        }
    } catch (const std::exception&) {
        // A failure on the way, such as PrintPages finding that the printer does not start, still
        // brings up the window.
        show();
    }
}

} // namespace designer
