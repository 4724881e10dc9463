#include "reader/document/ActiveDocument.h"

#include "reader/elements/AXTextBox.h"
#include "reader/elements/Session.h"
#include "reader/elements/SurfaceControls.h"

#include "common/dialogs/Dialogs.h"
#include "common/Log.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QFile>
#include <QUuid>

namespace reader {

namespace {

// Keeps only a file's base name: a name from a document never reaches another folder.
std::string BaseName(const std::string& name) {
    std::string s = name;
    const std::size_t cut = s.find_last_of("/\\");
    if (cut != std::string::npos)
        s = s.substr(cut + 1);
    std::size_t dots;
    while ((dots = s.find("..")) != std::string::npos)
        s.erase(dots, 2);
    return s;
}

} // namespace

std::string NewGUID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

ActiveDocument::ActiveDocument(DocumentShell& shell, frmDesign& surface)
    : ActiveDocument(shell, surface, std::make_unique<PageContext>(surface.session()), nullptr) {}

ActiveDocument::ActiveDocument(DocumentShell& shell, frmDesign& surface, PageContext& context)
    : ActiveDocument(shell, surface, nullptr, &context) {}

ActiveDocument::ActiveDocument(DocumentShell& shell, frmDesign& surface, std::unique_ptr<PageContext> own,
                               PageContext* context)
    : shell_(shell), surface_(surface), ownContext_(std::move(own)),
      context_(context ? *context : *ownContext_) {
    // The controls mark the surface's session; a context over another would never hear of them.
    if (&context_.session() != &surface_.session())
        throw std::invalid_argument("The document's context works in another session than its page surface");
    WriteSysLog("acdoc_Class_Initialize begins and ends");
    Session& s = context_.session();
    s = Session();
    s.markDocumentDirty = [this] { isDirty_ = true; };
    s.markPageDirty = [this] { Page().SetIsDirty(true); };
    s.defaultControlChanged = [this](QWidget* w) {
        if (page_)
            page_->DefaultControl = w;
    };
    s.titleChanged = [this](const QString& t) { shell_.setCaption(t); };
    s.hintShown = [this](const QString& t) { shell_.showStatus(t); };
    s.returnNumber = [this] { return ReturnNumber; };
    s.lockDocument = [this](bool locked) { SetIsLocked(locked ? -1 : 0); };
    s.writeLog = [this](const std::string& line) { WriteSysLog(line); };
}

ActiveDocument::~ActiveDocument() {
    WriteSysLog("acdoc_terminate begins");
    page_.reset();
    Session& s = context_.session();
    s = Session();
    WriteSysLog("acdoc_terminate ends");
}

void ActiveDocument::WriteSysLog(const std::string& text) {
    if (common::WorkingFolder().empty() || !(sessionLogOn_ ? *sessionLogOn_ : shell_.sessionLogOn()))
        return;
    common::AppendSessionLog(common::WorkingFolder() + "SysLog.log", text);
}

ActivePage& ActiveDocument::Page() {
    if (!page_)
        page_ = std::make_unique<ActivePage>(*this, surface_);
    // Whoever reaches the page reaches every control of it: those still waiting out of view are set
    // up first.
    surface_.later.SetUpAll();
    return *page_;
}

frmDesign& ActiveDocument::Surface() {
    surface_.later.SetUpAll();
    return surface_;
}

void ActiveDocument::SetIsLocked(int value) {
    Locked = value;
    // Any value but 0 locks the fields: a return that makes the document read-only sets 1, a document
    // opened locked reads -1. Only -1 hides the import entry.
    context_.session().IsLocked = value != 0;
    shell_.setImportMenuVisible(value != -1);
}

void ActiveDocument::SetReturnFTPDirectory(const std::string& value) {
    std::string v = value;
    common::TrimWhiteSpace(v);
    if (!v.empty()) {
        for (char& c : v)
            if (c == '/')
                c = '\\';
        if (v.front() != '\\')
            v.insert(v.begin(), '\\');
        if (v.back() != '\\')
            v.push_back('\\');
    }
    FTPDirectory = v;
}

void ActiveDocument::SetNameOfDocument(const std::string& value) {
    std::string v = BaseName(value);
    if (v.find(".kwf") == std::string::npos) {
        const std::size_t dot = v.find('.');
        v = dot != std::string::npos ? v.substr(0, dot + 1) + "kwf" : v + ".kwf";
    }
    Name = v;
    context_.session().DocumentName = common::FromAnsi(v);
    shell_.setCaption(common::FromAnsi(v) + " -- Page 1");
}

void ActiveDocument::SetSizeFactor(float f) {
    sizeFactor_ = f;
    context_.session().SizeFactor = f;
}

void ActiveDocument::SetCurrentPageNumber(int v) {
    if (page_ && page_->IsDirty()) {
        if (currentPageNumber_ == 0)
            currentPageNumber_ = 1;
        page_->PageSave();
    }
    if (currentPageNumber_ == v)
        return;
    currentPageNumber_ = v;
    context_.session().CurrentPageNumber = v;
    const int count = pages_.Count();
    shell_.setCaption(common::FromAnsi(Name) + " -- Page " + QString::number(v));
    shell_.setPageLabel(QString::number(v) + " of " + QString::number(v > count ? v : count));
    shell_.setPageList(count, v);
}

void ActiveDocument::GoToPage(int n) {
    WriteSysLog("Page Navigate to: " + std::to_string(n));
    if (page_ && page_->IsDirty())
        page_->PageSave();
    // The next page is built over the one in sight; a build that does not get as far as showing it
    // leaves the surface hidden.
    struct Hold {
        frmDesign& surface;
        explicit Hold(frmDesign& s) : surface(s) { surface.HoldForNextPage(); }
        ~Hold() { surface.EndHold(); }
    } hold{surface_};
    page_.reset();
    SetCurrentPageNumber(n);
    Page().Retrieve(n, "");
}

void ActiveDocument::ResizeDisplay(int percent) {
    SetSizeFactor(static_cast<float>(percent) / 100.0f);
    ActivePage& page = Page();
    surface_.resize(static_cast<int>(page.Width() * sizeFactor_),
                    static_cast<int>(page.Height() * sizeFactor_));
    page.ApplyZoom(sizeFactor_);
}

bool ActiveDocument::DocumentSetUp(const std::string& pathAndFile, int) {
    struct LogSettingOnce {
        std::optional<bool>& setting;
        ~LogSettingOnce() { setting.reset(); }
    } logSettingOnce{sessionLogOn_};
    sessionLogOn_ = shell_.sessionLogOn();
    WriteSysLog("DocumentSetUp begins");
    WriteSysLog("Document = " + pathAndFile);
    bool result = false;
    if (GetWholeDocument(pathAndFile) && !DocumentText.empty()) {
        LoadDocHeaderData(pathAndFile);
        if (!DocumentText.empty()) {
            try {
                // The pages share the body's memory; the document text gives it up to them.
                const std::shared_ptr<const void> memory = std::move(documentMemory_);
                const std::string_view body = DocumentText;
                DropDocumentText();
                LoadStoredPages(memory, body);
                SetCurrentPageNumber(1);
                // The save writes CR LF TAB before the footer and TAB after it; they are not content.
                // The footer closes the document: sought from the end, not across every page.
                std::string footer;
                const std::size_t open = body.find("<DOCUMENT_FOOTER>", footerSearchFrom_);
                const std::size_t close = body.rfind("</DOCUMENT_FOOTER>");
                if (open != std::string::npos && close != std::string::npos && close >= open + 17)
                    footer = body.substr(open + 17, close - open - 17);
                if (footer.rfind("\r\n", 0) == 0)
                    footer.erase(0, 2);
                if (!footer.empty() && footer.front() == '\t')
                    footer.erase(0, 1);
                if (!footer.empty() && footer.back() == '\t')
                    footer.pop_back();
                DocumentFooter = std::move(footer);
                Page().Retrieve(1, "");
                ownFile_ = pathAndFile;
                shell_.setBackupInterval(60000);
                common::WriteIniValue("GENERAL", "Status", "ON");
                result = true;
            } catch (const NotAFormError& e) {
                WriteSysLog(std::string("Document cannot be displayed: ") + e.what());
                common::MsgBox("This is not a Velmora Form.", common::MsgButtons::OK,
                               common::MsgIcon::Critical, "Document cannot be displayed.");
                pages_.Clear();
                DropDocumentText();
            }
        }
    }
    shell_.addToAddressHistory(pathAndFile + "|");
    WriteSysLog("DocumentSetUp ends");
    return result;
}

void ActiveDocument::CloseDocument() {
    UnblockMenuItems();
    shell_.setBackupInterval(0);
    common::WriteIniValue("GENERAL", "Status", "OFF");
    const QString backup = QString::fromStdString(common::WorkingFolder() + "Backup.kwf");
    if (QFile::exists(backup))
        QFile::remove(backup);
    page_.reset();
    shell_.setCaption("Velmora Veruz -- Tarvelle");
    shell_.setPageList(0, 0);
    pages_.Clear();
    LastSent.reset();
    ownFile_.clear();
    // A closed document's values are kept nowhere: not its pages' readings or blocks written, nor its
    // boxes' faces or its captions.
    readings_.Clear();
    aheadPage_ = {};
    writings_.Clear();
    AXTextBox::ForgetFaces();
    LabelControl::ForgetPictures();
}

} // namespace reader
