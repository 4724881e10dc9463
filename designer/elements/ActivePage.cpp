#include "designer/elements/ActivePage.h"
#include "designer/elements/TabNumber.h"
#include "designer/elements/TakeBack.h"

#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <type_traits>

namespace designer {

ActivePage::ActivePage(ActiveDocument& document, DocumentWindow& window, frmDesign& surface,
                       PageSession session)
    : document_(document), window_(window), surface_(surface), session_(std::move(session)),
      controls_(std::make_unique<designer::PageControls>(*this)) {
    PageNumber = document_.CurrentPageNumber();
    // What a person types into a control reaches the element's values.
    surface_.onTextChanged = [this](const CanvasControl& control) {
        if (controls_)
            TakeBack(*controls_, control);
    };
}

ActivePage::~ActivePage() {
    surface_.onTextChanged = nullptr;
    controls_.reset();
    if (session_.releaseSelection)
        session_.releaseSelection();
    ClosePage();
}

void ActivePage::SetIsAddPage(bool v) {
    Header.IsAddPage = v;
    document_.Pages().Item(document_.CurrentPageNumber()).SetIsAddPage(v);
}

void ActivePage::SetIsDirty(bool v) {
    isDirty_ = v;
    if (v) {
        window_.setDirtyMark("*");
        document_.SetIsDirty(true);
    } else {
        window_.setDirtyMark("");
    }
}

void ActivePage::SetBackColor(long v) {
    Header.BackColor = v;
    surface_.SetBackColor(v);
}
void ActivePage::SetHeight(long v) {
    Header.Height = v;
    surface_.SetHeightTwips(v * common::TwipsPerPixel);
}
void ActivePage::SetWidth(long v) {
    Header.Width = v;
    surface_.SetWidthTwips(v * common::TwipsPerPixel);
}

void ActivePage::Progress(int percent) {
    window_.setProgress(percent);
}

// --- Snapshots and the store ---------------------------------------------------------------------

std::string ActivePage::SnapshotPath(int number) const {
    return session_.undoFolder + "Page" + std::to_string(document_.CurrentPageNumber()) + "No" +
           std::to_string(number) + ".xml";
}

// A step that fails is reported and ends the save. A text that could not be built is never stored, the
// stored page and the snapshots already kept stay as they were, and only a store that worked clears
// the page's mark of a change, so that no caller takes a page for stored that was not.
void ActivePage::PageSave(bool forBackup) {
    try {
        if (!forBackup)
            Progress(15);
        const std::string text = PageText();
        if (forBackup)
            KeepSnapshot(text);
        else
            Store(text);
    } catch (const std::exception& e) {
        common::ReportError("PageSave", e.what());
    } catch (...) {
        common::ReportError("PageSave", "The page could not be written.");
    }
}

// The undo number moves on only once its snapshot is written.
void ActivePage::KeepSnapshot(const std::string& text) {
    const int next = LastUndo + 1;
    const std::string path = SnapshotPath(next);
    if (LastUndo < 0) {
        // The first snapshot is written without comparing; a file of its number already there stays.
        if (!QFile::exists(QString::fromStdString(path)))
            common::WriteFileAtomically(path, text);
        LastUndo = next;
        return;
    }
    if (common::GetFileData(SnapshotPath(LastUndo)) == text)
        return;
    QFile::remove(QString::fromStdString(path));
    common::WriteFileAtomically(path, text);
    LastUndo = next;
}

void ActivePage::Store(const std::string& text) {
    // Throws for a page number the store does not hold; the stored text is replaced whole or not at all.
    StoredPage& page = document_.Pages().Item(document_.CurrentPageNumber());
    page.StorePageText(text);
    page.SetIsAddPage(Header.IsAddPage);
    SetIsDirty(false);
}

// --- Properties window ---------------------------------------------------------------------------

void ActivePage::MakePropWindow() {
    PropertyWindow* w = session_.properties;
    if (!w)
        return;
    w->AddPropertyRow(0, "BackColor", "Background color for this page", std::to_string(Header.BackColor));
    w->AddPropertyRow(1, "Height", "Height of the Page in pixels", std::to_string(Header.Height));
    w->AddPropertyRow(2, "IsAddPage",
                      "Designates this page as a continuation page, which can be added repeatedly.",
                      common::BoolText(Header.IsAddPage));
    w->AddPropertyRow(3, "PageNumber", "Read Only", std::to_string(PageNumber));
    w->AddPropertyRow(
        4, "PageTitle",
        "Entering a page title will cause the page guide to appear on the left side of the screen. "
        "The page title will appear as a clickable index option. A form with more than one page is "
        "required in order to see the page guide.",
        Header.PageTitle);
    w->AddPropertyRow(
        5, "Sec508Refs",
        "Enter the name and array number of labels to be read by assistive reading devices when the "
        "page opens. (i.e., ''LabelBox(1)|LabelBox(2)''",
        Header.Sec508Refs);
    w->AddPropertyRow(6, "Width", "Width of the Page in pixels", std::to_string(Header.Width));
}

// A value that does not convert throws to the Properties window, which ends the commit; nothing is
// changed then and the page stays clean.
void ActivePage::MakePropSetting(const std::string& n, const std::string& v) {
    if ((n == "Sec508Refs" || n == "PageTitle") && common::RefuseReservedValue(v))
        return;
    if (n == "BackColor")
        SetBackColor(common::StrictInt32(v));
    else if (n == "Height")
        SetHeight(common::StrictInt32(v));
    else if (n == "PageNumber")
        PageNumber = document_.CurrentPageNumber();
    else if (n == "Width")
        SetWidth(common::StrictInt32(v));
    else if (n == "IsAddPage")
        SetIsAddPage(common::StrictBoolean(v));
    else if (n == "Sec508Refs")
        Header.Sec508Refs = v;
    else if (n == "PageTitle")
        Header.PageTitle = v;
    SetIsDirty(true);
}

void ActivePage::SetShift(int iShift) {
    if (session_.commitPropertyEdit)
        session_.commitPropertyEdit();
    ShiftDown = iShift == 1;
}

void ActivePage::ClosePage() {
    surface_.hide();
    surface_.UnloadElements();
    surface_.ClearPicture();
    surface_.SetBackColor(16777215);
    surface_.show();
}

void ActivePage::ClearPage() {
    controls_ = std::make_unique<designer::PageControls>(*this);
    surface_.UnloadElements();
    Header.BackImage.clear();
    BackImageFile.clear();
    surface_.ClearPicture();
}

// --- Tab order -----------------------------------------------------------------------------------

namespace {

namespace pg = common::page;

// The kinds whose tab numbers the text fields show in place of their text.
constexpr std::array kShowsTabs = {pg::Kind::DropDownBox, pg::Kind::TextBox};
// The kinds whose controls DoTabs gives their tab number and the tab key's focus. The rebuild lists
// the signature boxes too; their controls keep what showing them gave them.
constexpr std::array kTabStops = {pg::Kind::DropDownBox, pg::Kind::PushButton, pg::Kind::CheckBox, pg::Kind::TextBox};

} // namespace

void ActivePage::ShowTabs(bool TabToggle) {
    for (const pg::Kind kind : kShowsTabs)
        controls_->WithCollection(kind, [&](auto& coll) {
            if constexpr (requires { coll.Controls()(1).TabOrder(), coll.Controls()(1).SetText(""); }) {
                auto& controls = coll.Controls();
                for (int i = 1; i <= controls.UBound(); ++i)
                    if (auto* c = controls.Find(i)) {
                        c->SetText(TabToggle ? std::to_string(c->TabOrder()) : std::string());
                        TakeBack(*controls_, kind, i);
                    }
            }
        });
}

void ActivePage::DoTabs() {
    std::size_t start = 0;
    for (std::size_t end = tabList_.find("\r\n"); end != std::string::npos;
         start = end + 2, end = tabList_.find("\r\n", start)) {
        const std::string line = tabList_.substr(start, end - start);
        const std::size_t a = line.find('|'), b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            throw common::ValueError("Type mismatch");
        const std::string array = line.substr(a + 1, b - a - 1);
        const std::optional<pg::Kind> kind = pg::KindOfArray(array);
        if (!kind || std::find(kTabStops.begin(), kTabStops.end(), *kind) == kTabStops.end())
            continue;
        const int tab = common::StrictInt16(line.substr(0, a));
        const int index = common::StrictInt16(line.substr(b + 1));
        controls_->WithCollection(*kind, [&](auto& coll) {
            if constexpr (TabNumberedControls<std::decay_t<decltype(coll)>>) {
                auto& control = coll.Controls()(index);
                SetTabNumber(control, tab);
                control.setFocusPolicy(Qt::StrongFocus);
            }
        });
        TakeBack(*controls_, *kind, index);
    }
    Progress(100);
}

} // namespace designer
