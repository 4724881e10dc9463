#pragma once
// Turns one page of a form document into the HTML of a data page: every element absolutely placed at
// its spot on the form, pages stacked one below the other with a rule between them. The state that
// runs from page to page (extents, tab order, the lists of rendered fields) lives in RenderState.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace console::webfront {

enum class PageMode { Entry, View, Add };
// "Entry", "View", "Add".
std::string ModeName(PageMode mode);

struct RenderState {
    PageMode mode = PageMode::Entry;
    long pageTop = 0;      // y of the current form page on the data page
    long lowestBottom = 0; // lowest bottom edge placed so far
    long pageGap = 0;      // 5 % of the current page's height
    long leftEdge = 0;     // smallest x of the current page's elements
    long tabIndexBase = 0; // added to every tab index of the page
    // One entry "table_xqx_field_xqx_row|" per input field, in the order rendered.
    std::string fieldList;
    std::string checkBoxList;
};

// Writes the pictures of a run as JPEG files into the site folder. A picture whose name and bytes were
// written already in this run is not converted again (the three data pages share them).
class PictureStore {
public:
    // Puts a converted picture's JPEG bytes into the site folder under its name; throws on failure.
    using Writer = std::function<void(const std::string& name, std::string_view jpeg)>;
    // Without a writer each picture is written through the checked durable write.
    explicit PictureStore(std::string targetFolder, Writer write = {});
    // Converts the image bytes (a bitmap or any format QImage reads) to `name` in the site folder.
    // Throws std::runtime_error when the bytes hold no readable picture or the file cannot be written.
    // With `once` the caller saves these bytes under this name only once (it keeps track itself):
    // they are not fingerprinted, which for a background means a pass through megabytes, and a later
    // Save of the name converts again.
    void Save(const std::string& name, std::string_view imageBytes, bool once = false);
    int conversions() const { return conversions_; }

private:
    std::string folder_;
    Writer write_;
    std::map<std::string, std::optional<std::size_t>> written_; // name -> hash of the bytes written, if taken
    int conversions_ = 0;
};

// What the data pages drawn from one page text share: its background and its controls, found once
// (finding them means a search through megabytes of picture). One per page text, dropped after it.
struct PageScan {
    std::optional<std::string_view> backImage; // into the page text
    bool backImageSaved = false;
    std::optional<std::string> controls;
};

struct RenderOptions {
    bool drawLines = false; // the page's "Add Lines" box
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    PictureStore* pictures = nullptr; // no store: picture lines are written, no file
    PageScan* scan = nullptr;         // the page text's, when it is drawn for more than one data page
    // The onBlur attribute of a field with a validation on leaving it, with a blank on each side; or "".
    std::function<std::string(const std::string& table, const std::string& field, int row)> lostFocus;
    // A failed step: the error's number and description. Without one the step's box is shown (the
    // number as title, the critical icon); rendering goes on either way.
    std::function<void(int number, const std::string& description)> report;
};

// Appends the lines of one page (uncompressed page text) to `out`, each ended by CR LF. `lastIndex` is
// the last index of the document's page-size list: every page before it gets a separating rule.
void RenderPage(RenderState& state, const RenderOptions& options, int pageNumber, std::string_view pageText,
                int lastIndex, std::string& out);

// The suffix of a field's server variable: "0" for row 0 (or no number), else "(" + row + ")".
std::string GetRowText(std::string_view row);
// Numbers written into a page: plain decimal, at most 15 significant digits.
std::string PageNumber(double value);
// Replaces every occurrence, from the start, letter case counting; a replacement is not searched again.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);
// The inline script that writes a server variable's value, encoded for HTML.
std::string ValueBlock(const std::string& variable);

} // namespace console::webfront
