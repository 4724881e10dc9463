// Page navigation, zoom, the page-title panel and the recent-file list of the main window.
#include "reader/shell/frmMain.h"

#include "reader/grid/AXGridBox.h"
#include "reader/shell/TitleIndex.h"
#include "reader/shell/modMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <zlib.h>
#include <QTimer>

namespace reader {

namespace {

// The title of a stored page, read from its header: only the start of the page is inflated, so a page
// that carries a large picture costs no more than one without. The start grows from 1 KB until the
// header's end is in it, up to 16 KB: a page's header is mostly far shorter.
std::string StoredPageTitle(const StoredPage& page) {
    static constexpr std::string_view kHeaderEnd = "</PAGE_HEADER>";
    if (const std::string* plain = page.PlainText())
        return common::GetValue("PAGE_TITLE", std::string_view(*plain).substr(0, plain->find(kHeaderEnd)));
    constexpr std::size_t kFirst = 1024, kHead = 16384;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(page.CompressedText().data()));
    z.avail_in = static_cast<uInt>(page.CompressedText().size());
    std::string head;
    std::size_t end = std::string::npos;
    int result = Z_OK;
    for (std::size_t size = kFirst; result == Z_OK && end == std::string::npos && head.size() < kHead;
         size *= 2) {
        const std::size_t had = head.size();
        head.resize(size);
        z.next_out = reinterpret_cast<Bytef*>(head.data() + had);
        z.avail_out = static_cast<uInt>(size - had);
        result = inflate(&z, Z_SYNC_FLUSH);
        head.resize(size - z.avail_out);
        // The end tag may straddle what was there and what came.
        end = head.find(kHeaderEnd, had >= kHeaderEnd.size() ? had - kHeaderEnd.size() + 1 : 0);
    }
    inflateEnd(&z);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        return {};
    if (end == std::string::npos) {
        std::string whole; // a header longer than the start read: the whole page, as stated
        return common::TryDecompressPage(page.CompressedText(), page.DecompressedSize, whole)
                   ? common::GetValue("PAGE_TITLE", whole)
                   : std::string();
    }
    return common::GetValue("PAGE_TITLE", head.substr(0, end));
}

std::string ConfigIni() {
    return common::FindFileIgnoringCase(modMain::DataFolder(), "config.ini");
}

} // namespace

// --- navigation --------------------------------------------------------------------------------------

void frmMain::PageNavigate(const QString& how) {
    const std::string sWhere = how.toStdString();
    if (PageStillLoading || !doc_ || !surfaceLoaded_)
        return;
    modMain::WriteSysLog("PageNavigate Begins: " + sWhere);
    const int count = doc_->Pages().Count();
    const int shown = doc_->CurrentPageNumber();
    int target = shown;
    if (sWhere == "first" || sWhere == "previous") {
        if (shown <= 1)
            return;
        target = sWhere == "first" ? 1 : shown - 1;
    } else if (sWhere == "next" || sWhere == "last") {
        if (shown >= count)
            return;
        target = sWhere == "last" ? count : shown + 1;
    } else {
        return;
    }
    EnableNavigation(false);
    {
        const common::WaitCursor busy;
        ReleaseSelection();
        doc_->GoToPage(target);
        EnableNavigation(true);
    }
    modMain::WriteSysLog("PageNavigate Ends");
}

void frmMain::PageNumberNavigation(int iPageNo) {
    if (PageStillLoading || !cmdNext->isEnabled() || !doc_ || !surfaceLoaded_)
        return;
    // The page must exist: a number from a command or a typed text that points past the document is
    // refused rather than shown as an empty page.
    if (iPageNo < 1 || iPageNo > doc_->Pages().Count())
        return;
    ShowPage(iPageNo);
}

void frmMain::ShowPage(int iPageNo) {
    {
        const common::WaitCursor busy;
        PageNavigationBusy = true;
        EnableNavigation(false);
        ReleaseSelection();
        doc_->GoToPage(iPageNo);
        EnableNavigation(true);
    }
    PageNavigationBusy = false;
}

void frmMain::cmbPage_Click() {
    cmbPageKept_ = common::ToAnsi(cmbPage->currentText());
    if (!common::Trim(cmbPageKept_).empty())
        PageNumberNavigation(common::ValInt(cmbPageKept_));
    cmbPage->setEditText(QString::fromStdString(cmbPageKept_));
    tmrTemp->setInterval(2);
    tmrTemp->start();
}

// --- zoom --------------------------------------------------------------------------------------------

void frmMain::ResizeDisplay(int lngFactor) {
    for (QAction* a : zoomItems_)
        a->setChecked(false);
    if (!doc_ || !doc_->HasPage())
        return;
    if (lngFactor <= 0) {
        modMain::WriteSysLog("ResizeDisplay: a zoom of " + std::to_string(lngFactor) + " % is refused");
        return;
    }
    // The rescale lets no other event in, so a zoom or page change cannot meet a half-scaled page.
    doc_->ResizeDisplay(lngFactor);
    // A grid shows every cell in its first cell's size, as the zoom has always drawn grids.
    const float f = doc_->SizeFactor();
    for (auto& grid : doc_->Page().PageControls().GridBoxes()) {
        const std::vector<std::string> sizes = common::SplitBars(grid->values.GridFontSizes);
        if (grid->vbControl && sizes.size() > 1 && grid->vbControl->CellCount() > 0)
            grid->vbControl->GridFontSize(static_cast<int>(
                common::RoundEven(static_cast<double>(common::RoundEven(common::Val(sizes[1]))) * f)));
    }
    surface_->img->setGeometry(0, 0, surface_->width(), surface_->height());
    surface_->img->setScaledContents(true);
    doc_->Page().SelectFirstControl();
    PlaceHandles();
}

void frmMain::ZoomItem_Click(int percent) {
    ResizeDisplay(percent);
    for (auto& [item, p] : zoomPercents_)
        item->setChecked(p == percent);
}

// --- page titles -------------------------------------------------------------------------------------

void frmMain::SetPageTitleIndex() {
    flexPageTitles->ClearList();
    if (!doc_ || !doc_->HasPage())
        return;
    std::vector<std::string> titles{""};
    for (int n = 1; n <= doc_->Pages().Count(); ++n) {
        if (n == doc_->CurrentPageNumber()) {
            titles.push_back(doc_->Page().Header().PageTitle);
            continue;
        }
        titles.push_back(StoredPageTitle(doc_->Pages().Item(n)));
    }
    if (common::Trim(doc_->Page().Header().PageTitle).empty()) {
        mnuViewPageTitles->setVisible(false);
        return;
    }
    pctPageTitleIndex->setFixedWidth(2000 / common::TwipsPerPixel);
    // The panel takes its width now rather than at the next layout, so that its rows are laid out
    // once, at the width they show at.
    centralWidget()->layout()->activate();
    std::vector<TitleIndex::Title> rows;
    for (std::size_t i = 1; i < titles.size(); ++i)
        if (!titles[i].empty())
            rows.push_back({common::FromAnsi(titles[i] + " [" + std::to_string(i) + "]"), static_cast<int>(i)});
    flexPageTitles->AddAll(rows);
    flexPageTitles->SetRow(0);
    pctPageTitleIndex_Resize();
}

void frmMain::pctPageTitleIndex_Resize() {
    const bool open = pctPageTitleIndex->width() * common::TwipsPerPixel > 200;
    bttnTitleIndex->setText(open ? "<< Retract <<" : ">>");
    mnuViewPageTitles->setEnabled(!open);
}

void frmMain::bttnTitleIndex_Click() {
    pctPageTitleIndex->setFixedWidth(1);
    pctPageTitleIndex_Resize();
}

void frmMain::mnuViewPageTitles_Click() {
    pctPageTitleIndex->setFixedWidth(2000 / common::TwipsPerPixel);
    pctPageTitleIndex_Resize();
}

// --- recent files ------------------------------------------------------------------------------------

void frmMain::AddToMRUList(const std::string& title, const std::string& file, bool killTopFile) {
    mru_.Add(title, file, killTopFile);
    ShowMRUList();
    mru_.Save(ConfigIni());
}

void frmMain::LoadMRUList() {
    mru_.Load(ConfigIni());
}

void frmMain::ShowMRUList() {
    cboAddress->setEditText({});
    const std::vector<MRUList::Slot> entries = mru_.MenuSlots();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* slot = mnuFileMMRU[i + 1];
        slot->setText(common::FromAnsi(entries[i].caption));
        slot->setData(QString::fromStdString(entries[i].file));
        slot->setVisible(true);
    }
    if (!mru_.MRUFiles.empty())
        mnuFileBar5->setVisible(true);
    for (const std::string& address : mru_.AddressEntries()) {
        const QString a = common::FromAnsi(address);
        if (cboAddress->findText(a, Qt::MatchFixedString) < 0)
            cboAddress->addItem(a);
    }
}

void frmMain::DeleteFromMRUList(const std::string& name) {
    mru_.Delete(ConfigIni(), name);
    const QString n = QString::fromStdString(name);
    for (int i = cboAddress->count() - 1; i >= 0; --i)
        if (cboAddress->itemText(i) == n) {
            cboAddress->setEditText({});
            cboAddress->removeItem(i);
        }
}

void frmMain::mnuFileMMRU_Click(int index) {
    if (index < 1 || index > MRUList::kMenuSlots || PageStillLoading)
        return;
    const std::string file = mnuFileMMRU[static_cast<std::size_t>(index)]->data().toString().toStdString();
    const QFileInfo info(QString::fromStdString(file));
    if (!info.exists() || !info.isFile()) {
        common::MsgBox("File Not Found", common::MsgButtons::OK, common::MsgIcon::None, "Fillwright Error.", 1, this);
        return;
    }
    // The shown document goes through its save prompt first; Cancel keeps it and opens nothing.
    if (!FileClosingProcedure())
        return;
    PageStillLoading = true;
    for (QPushButton* b : {cmdWB_Next, cmdWB_Back, cmdWB_Refresh, cmdWB_Stop})
        b->setEnabled(false);
    const std::string lowered = common::Lower(file);
    if (lowered.ends_with("htm") || lowered.ends_with("html")) {
        PageStillLoading = false;
        ShowWebPage(QUrl::fromLocalFile(QString::fromStdString(file)));
        return;
    }
    UnloadBrowser();
    NewDocument();
    ResetZoomChecks();
    AnimateBusyIcon(true);
    AddToMRUList(file, file, false);
    AnimateBusyIcon(true);
    EnableNavigation(false);
    DoConnection(file);
    PageStillLoading = false;
    if (!LastOpenResult)
        FileClosingProcedure();
    SetPageTitleIndex();
}

} // namespace reader
