#pragma once
// The page object of the shown page: its header values, its element collections, its changed flag
// and tab list. Retrieve builds the page on the surface from page text; PageSave writes it back, with
// every filled-in value, into the page store. Ending the page clears the surface.
#include "reader/document/PageControls.h"

#include "common/page/Engine.h"
#include "common/page/Header.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reader {

class ActiveDocument;

// Set on a grid control that a layout change moved: the page save then takes its place from the control.
inline constexpr const char* kMovedByLayout = "MovedByLayout";

class ActivePage {
public:
    ActivePage(ActiveDocument& document, frmDesign& surface);
    ~ActivePage();
    ActivePage(const ActivePage&) = delete;
    ActivePage& operator=(const ActivePage&) = delete;

    // The controls text the page was last built from.
    std::string_view ControlData() const { return controlData_; }
    bool ShiftDown = false;
    int PageNumber = 0;
    QPointer<QWidget> DefaultControl; // gone when a layout change removes its control

    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool value); // true also marks the document changed
    long Height() const { return static_cast<long>(header_.Height); }
    void SetHeight(long value);
    long Width() const { return static_cast<long>(header_.Width); }
    void SetWidth(long value);
    long BackColor() const { return static_cast<long>(header_.BackColor); }
    void SetBackColor(long value);
    void SetShift(int shift) { ShiftDown = shift == 1; }
    // The page header's values; its size and colour change through the setters above, which size and
    // paint the surface with them.
    const common::page::PageHeaderValues& Header() const { return header_; }

    reader::PageControls& PageControls() { return controls_; }
    // The surface, every control of the page set up on it.
    frmDesign& Surface();
    ActiveDocument& Document() { return document_; }

    // Keeps the field or push button with tab number n, or the first after it (wrapping round to 1),
    // as the control the next tab move goes to; nothing found keeps the one before.
    void SetControlByTab(int n);
    QWidget* ControlByTab() const { return controlByTab_.data(); }
    // Makes DefaultControl the current element; nothing without one.
    void SelectFirstControl();
    const std::string& TabList() const { return tabList_; }
    // Sets the controls' tab indexes (tab number + 8) and tab stops from TabList and focuses the one
    // with the lowest tab number.
    void DoTabs();
    // Numbers the fields and push buttons from top to bottom, left to right within a row.
    void SetTabs();
    // Switches the view that shows each field's tab number in place of its text on or off. Leaving the
    // view, and saving the page while it is on, keep every field's own text.
    void ShowTabs();
    bool TabsShown() const { return tabsShown_; }

    // Empty text: builds stored page `page`; otherwise adds the text's element blocks to this page.
    void Retrieve(int page, const std::string& text);
    // Writes the shown page into the page store entry of the document's current page.
    void PageSave();
    // The page text of the shown page as PageSave writes it (nothing is stored).
    std::string BuildPageText();

    // Shows every element at a zoom factor from its values at 100 %.
    void ApplyZoom(float factor);

private:
    // Takes the header values of the page text in, each on its own: a value that does not convert is
    // logged and keeps what it was.
    void TakeHeader(std::string_view text);
    void BuildElements();
    void ClosePage();
    int SegmentPlaces(int first, int last) const;
    void AddFreeLine(const common::page::FreeLineValues& line, const std::optional<common::page::Problem>& problem);
    void LoadFreeLineSegments(int first, const std::vector<common::page::SegmentValues>& segments);
    void Log(const std::string& line);
    QWidget* TabControl(std::optional<common::page::Kind> kind, int index);
    void ShowOwnTexts();
    void ShowTabNumbers();

    ActiveDocument& document_;
    frmDesign& surface_;
    reader::PageControls controls_;
    bool isDirty_ = false;
    common::page::PageHeaderValues header_;
    std::string tabList_;
    // The controls text lies in a page text held here, mostly the one the page store holds: a page of
    // hundreds of elements is not copied to be built.
    std::shared_ptr<const std::string> controlText_;
    std::string_view controlData_;
    QPointer<QWidget> controlByTab_;
    bool tabsShown_ = false;
    std::vector<std::pair<QPointer<QWidget>, QString>> ownTexts_; // while the tab view is on
};

} // namespace reader
