/*
 * Turns one page text into lines of HTML with ASP script blocks, appended to the caller's string,
 * and saves the page's pictures as JPEG files. RenderPage builds a Renderer, which reads the page
 * header, places the page below whatever was drawn before it, writes the background and then makes
 * one pass over the controls for each kind. RenderState carries positions, the tab index base and
 * the field lists from one page to the next, so pages must be rendered in order with the same
 * state. An optional scan in the options keeps what was found in a page text for the next drawing
 * of that text. Work is split into steps whose failures are reported, so one bad control does not
 * stop the page. PictureStore converts and writes pictures, skipping bytes it has already written
 * under the same name.
 */
#include "PageRenderer.h"
#include "PictureImage.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace console::webfront {

namespace {

constexpr char Q = '"';
// These go to the report as they are and match the Visual Basic run-time error numbers for the
// same failures.
constexpr int kOverflow = 6;
constexpr int kSubscript = 9;
constexpr int kTypeMismatch = 13;
constexpr int kBadPicture = 481;
// Entries are numbered in 16 bits: the passes stop at the last such number.
constexpr int kMostEntries = 32767;

namespace pg = common::page;

// A failure with the number under which the step reports it.
struct StepError : std::runtime_error {
    StepError(int n, const std::string& what) : std::runtime_error(what), number(n) {}
    int number;
};

std::string Trimmed(std::string_view text) {
    return common::Trim(text);
}

double Val(std::string_view text) {
    return common::Val(text);
}

// Gives an overflow its own number. Without the translation, Step would catch it as a plain
// exception and report it under 5.
long ToLong(double value) {
    try {
        return common::CLng(value);
    } catch (const std::overflow_error&) {
        throw StepError(kOverflow, "Overflow");
    }
}

int ToInt(double value) {
    try {
        return common::CInt(value);
    } catch (const std::overflow_error&) {
        throw StepError(kOverflow, "Overflow");
    }
}

// A text that must be a number as a whole (a grid's position and its cell sizes).
double StrictNumber(std::string_view text) {
    // The whole text must be used up: "12.5" and "+12.5" pass, while "12px" and an empty text are
    // a type mismatch.
    const std::string t = Trimmed(text);
    double v = 0;
    const char* first = t.data();
    // from_chars accepts a minus sign but not a plus sign, so a leading plus is stepped over
    // first.
    if (!t.empty() && t[0] == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw StepError(kTypeMismatch, "Type mismatch");
    return v;
}

// Keeps empty parts, so positions stay aligned between parallel lists: "a||b" gives "a", "" and
// "b". An empty text gives one empty part, not an empty list.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

const std::string& Entry(const std::vector<std::string>& list, int j) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // The lists of a grid can differ in length, and a missing entry becomes a reported error here.
    if (j < 0 || static_cast<std::size_t>(j) >= list.size())
        throw StepError(kSubscript, "Subscript out of range");
    return list[static_cast<std::size_t>(j)];
}

// Where `needle` first stands in the text; the library's search compares at every "<" of tag text.
std::size_t FindIn(std::string_view text, std::string_view needle) {
    const void* at = memmem(text.data(), text.size(), needle.data(), needle.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

// Where a page text's background and controls stand: the first "<BACK_IMAGE>", "</BACK_IMAGE>",
// "<CONTROLS>" and "</CONTROLS>", each where a search from the start finds it. The background's bytes
// come before the controls and hold few "<", so one pass from "<" to "<" up to the end of the
// background reads them at the pace of a character search, where a substring search for each tag
// would read all the picture's megabytes again for each. What is not found by then is searched for
// from there on, through the controls.
struct PageSpans {
    // Indexes into both `at` and the tag array, so the two must keep the same order. Value also
    // relies on each closing tag coming directly after its opening tag.
    enum { BackOpen, BackClose, ControlsOpen, ControlsClose };
    std::size_t at[4];

    explicit PageSpans(std::string_view text) {
        static constexpr std::string_view tags[] = {"<BACK_IMAGE>", "</BACK_IMAGE>", "<CONTROLS>",
                                                    "</CONTROLS>"};
        constexpr std::size_t npos = std::string_view::npos;
        std::fill(std::begin(at), std::end(at), npos);
        // Stays at the end of the text when the loop runs out without meeting the closing
        // background tag. Every "<" has then been compared with all four tags, and the second
        // search has nothing left to do.
        std::size_t from = text.size();
        for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
            const std::string_view rest = text.substr(lt);
            // The test for npos keeps the first place of each tag; a later copy of the same tag
            // does not replace it.
            for (int i = 0; i < 4; ++i)
                if (at[i] == npos && rest.starts_with(tags[i]))
                    at[i] = lt;
            if (at[BackClose] != npos) {
                // Tags found so far keep their places; the others are searched for after this "<".
                // In "<BACK_IMAGE>BM</BACK_IMAGE><CONTROLS>x</CONTROLS>" the closing background
                // tag is at 14, so the search goes on from 15 and finds the controls at 27 and 38.
                from = lt + 1;
                break;
            }
        }
        for (int i = 0; i < 4; ++i)
            if (at[i] == npos && from < text.size()) {
                // The hit counts from the start of the cut text, so `from` is added to make it a
                // position in the whole text.
                const std::size_t hit = FindIn(text.substr(from), tags[i]);
                if (hit != npos)
                    at[i] = from + hit;
            }
    }

    // The value between the first opening and the first closing tag, when both are there in that
    // order; nothing otherwise, for the tag routines to read and report.
    std::optional<std::string_view> Value(std::string_view text, int open, std::size_t openSize) const {
        // With an opening tag of 12 characters at 0 and its closing tag at 14, the value is the 2
        // characters from 12 on. A closing tag that starts before the opening one ends gives
        // nothing, which also keeps the unsigned subtraction from wrapping.
        const std::size_t p = at[open], c = at[open + 1];
        if (p == std::string_view::npos || c == std::string_view::npos || c < p + openSize)
            return std::nullopt;
        return text.substr(p + openSize, c - p - openSize);
    }
    std::optional<std::string_view> BackImage(std::string_view text) const {
        // The 12, like the 10 for the controls, is the length of the opening tag with its angle
        // brackets, and must change with the tag.
        return Value(text, BackOpen, 12);
    }
    std::optional<std::string_view> Controls(std::string_view text) const {
        return Value(text, ControlsOpen, 10);
    }
};

std::string AlignmentWord(int alignment) {
    // Any number other than 0 and 1 is centred, negative ones included.
    return alignment == 0 ? "left" : alignment == 1 ? "right" : "center";
}

std::string Quoted(std::string_view value) {
    return std::string(1, Q) + std::string(value) + Q;
}

// Draws a single page. It holds references to the state, the options and the output and a view of
// the page text, so these must outlive it. What has to last beyond the page belongs in
// RenderState, not in a member here.
class Renderer {
public:
    Renderer(RenderState& s, const RenderOptions& o, int page, std::string_view text, int last,
             std::string& out)
        : s_(s), o_(o), page_(page), text_(text), last_(last), out_(out) {}

    void Run() {
        std::string header, widthText, heightText;
        Step([&] {
            header = common::GetValue("PAGE_HEADER", text_);
            widthText = common::GetValue("WIDTH", header);
            heightText = common::GetValue("HEIGHT", header);
        });
        // Starts as the page's width. Extend then lowers it to the leftmost control, and the rule
        // drawn at the end of the page uses the result.
        Step([&] { s_.leftEdge = ToLong(Val(widthText)); });
        Step([&] { s_.pageGap = ToLong(Val(heightText) * 0.05); });
        // Uses the lowest bottom left by the pages before, so it must be set before a pass moves
        // that value. With a lowest bottom of 1040 and a header height of 1000, the gap is 50 and
        // this page starts at 1090.
        Step([&] { s_.pageTop = ToLong(static_cast<double>(s_.lowestBottom) + s_.pageGap); });
        // Must run before the passes, because it takes the left edge as the picture's width while
        // that still holds the page width. Written first, the picture also lies beneath the
        // controls, as later positioned elements are painted over earlier ones.
        Background(heightText);
        Step([&] {
            // The kept controls are used without comparing them with the page text, so a scan must
            // belong to one page text and not be shared between different ones.
            if (o_.scan && o_.scan->controls) {
                controls_ = *o_.scan->controls;
                return;
            }
            if (const std::optional<std::string_view> found = Spans().Controls(text_))
                controls_ = *found;
            else
                controls_ = common::GetValue("CONTROLS", text_);
            // An empty value is looked up again, so that a damaged page is reported each time.
            if (o_.scan && !controls_.empty())
                o_.scan->controls = controls_;
        });
        // One scan of the controls serves every element pass, the fields' parts read on its way.
        fields_.emplace(controls_, pg::ReadingOf(pg::FieldUse::WebPage));
        // The passes read `fields_`, so it has to be filled before this point. Their order also
        // fixes the order of the markup and of the field list, and the check boxes take the font
        // that the drop-down pass leaves behind.
        Pictures();
        if (o_.drawLines)
            Lines();
        DropDowns();
        CheckBoxes();
        TextBoxes();
        Labels();
        Grids();
        // The rule separates two pages, so the last page gets none.
        if (page_ < last_) {
            // Moves the bottom down by one gap for the rule, and the next page adds its own gap
            // below that. With a bottom of 1040 and gaps of 50, the rule stands at 1090 and the
            // next page starts at 1140.
            Step([&] { s_.lowestBottom = ToLong(static_cast<double>(s_.lowestBottom) + s_.pageGap); });
            Step([&] {
                Line("<div style=" + std::string(1, Q) +
                     "position: absolute; left: " + PageNumber(s_.leftEdge) +
                     "px; top: " + PageNumber(s_.lowestBottom) + "px; width: " + PageNumber(Val(widthText)) +
                     "; height: " + PageNumber(Val(lastHeight_)) + Q + "><hr></div>");
            });
        }
        // The tabs compared already include the old base, so the highest one is the new base. With
        // a base of 10 and a highest TabIndex of 7, the next page's TabIndex 1 becomes 18.
        s_.tabIndexBase = highestTab_;
    }

private:
    RenderState& s_;
    const RenderOptions& o_;
    int page_;
    std::string_view text_;
    int last_;
    std::string& out_;
    std::string controls_;
    std::optional<pg::PageFields> fields_;
    // Filled on first use. When the scan already holds both the background and the controls, the
    // page text is not searched at all.
    std::optional<PageSpans> spans_;
    int highestTab_ = 0;
    // Carried from one entry to the next, also from hidden entries: the height goes to the rule at
    // the end of the page, the font to the check boxes.
    std::string lastHeight_, lastFontName_, lastFontSize_;

    const PageSpans& Spans() {
        if (!spans_)
            spans_.emplace(text_);
        return *spans_;
    }

    void Line(const std::string& text) {
        out_ += text;
        out_ += "\r\n";
    }

    void Report(int number, const std::string& description) {
        // With a report function set, no message box opens, so a caller can render without anyone
        // there to answer it.
        if (o_.report) {
            o_.report(number, description);
            return;
        }
        common::MsgBox(QString::fromStdString(description), common::MsgButtons::OK, common::MsgIcon::Critical,
                       QString::number(number));
    }

    // Every step of the renderer: a failure is reported and the next step runs.
    void Step(const std::function<void()>& body) {
        // StepError has to be caught first, being itself a std::exception; otherwise its number
        // would be lost. Whatever the body changed before it failed stays changed. The text for a
        // Line is built in full before it is appended, so a failure while building it leaves no
        // half line in the output.
        try {
            body();
        } catch (const StepError& e) {
            Report(e.number, e.what());
        } catch (const std::exception& e) {
            Report(5, e.what());
        }
    }

    // The kind's entries from 1 up to the first that is missing or empty, as far as an entry number goes.
    std::vector<pg::PageField> Entries(pg::Kind kind) const {
        std::vector<pg::PageField> entries;
        // Numbers start at 1 and count hidden entries too. The pictures' file names are built from
        // them, so leaving entries out here would rename the files of the ones that follow.
        int n = 0;
        for (const pg::ControlScan::Entry& e : fields_->Entries(kind)) {
            if (n == kMostEntries)
                break;
            entries.push_back({kind, ++n, e, pg::ReadingOf(pg::FieldUse::WebPage)});
        }
        return entries;
    }

    // Turns a top within the page into one within the whole document: a top of 120 on a page that
    // starts at 1090 gives 1210.
    double Y(const std::string& top) const { return Val(top) + static_cast<double>(s_.pageTop); }

    // Widens the drawn area by one control. The bottom and the left edge are separate steps, so an
    // overflow in one still lets the other count. Straight lines do not call this and so do not
    // push the next page down.
    void Extend(const std::string& top, double height, const std::string& left) {
        Step([&] {
            const double bottom = Val(top) + height + static_cast<double>(s_.pageTop);
            if (bottom > static_cast<double>(s_.lowestBottom))
                s_.lowestBottom = ToLong(bottom);
        });
        Step([&] {
            if (Val(left) < static_cast<double>(s_.leftEdge))
                s_.leftEdge = ToLong(Val(left));
        });
    }

    // Takes the tab with the base already added. The passes call it before they look at
    // visibility, so hidden fields use up tab numbers as well.
    void RaiseTab(double tab) {
        Step([&] {
            if (tab > highestTab_)
                highestTab_ = ToInt(tab);
        });
    }

    // True when the picture is in the site folder.
    bool SavePicture(const std::string& name, std::string_view bytes, bool once = false) {
        // Without a store nothing is written and nothing is reported, but the callers still write
        // the image tag.
        if (!o_.pictures)
            return false;
        bool saved = false;
        Step([&] {
            try {
                o_.pictures->Save(name, bytes, once);
                // Reached only when Save did not throw, so the result is false both after a
                // failure and without a store.
                saved = true;
            } catch (const std::runtime_error& e) {
                // Gives the store's plain runtime errors the picture number; Step would otherwise
                // report them under 5.
                throw StepError(kBadPicture, e.what());
            }
        });
        return saved;
    }

    void Background(const std::string& heightText) {
        // The picture is read in place: a page's background is megabytes, and each page is drawn
        // once per data page.
        std::string held;
        // May point into the page text or into `held`, which is why `held` is declared outside the
        // step: the view is still needed for the conversion further down.
        std::string_view image;
        Step([&] {
            if (o_.scan && o_.scan->backImage) {
                image = *o_.scan->backImage;
                return;
            }
            if (const std::optional<std::string_view> found = Spans().BackImage(text_)) {
                image = *found;
                if (o_.scan)
                    o_.scan->backImage = image;
                return;
            }
            // Taken when a tag is missing or the two stand in the wrong order. The result is not
            // put into the scan, so the lookup is made again on the next drawing.
            held = common::GetValue("BACK_IMAGE", text_);
            image = held;
        });
        // Bitmap files begin with the letters "BM". Anything else, an empty value included, means
        // a page without a background: no file and no tag.
        if (image.substr(0, 2) != "BM")
            return;
        const std::string name = "PageBackImage_" + std::to_string(page_) + ".jpg";
        // Converted once for all the data pages drawn from this page text.
        const bool saved = o_.scan && o_.scan->backImageSaved;
        // The flag is set only after a successful save, so a picture that failed is tried again on
        // the next drawing. With a scan, this flag takes over the store's own check for repeats,
        // and the store is told not to hash the bytes.
        if (!saved && SavePicture(name, image, o_.scan != nullptr) && o_.scan)
            o_.scan->backImageSaved = true;
        Step([&] {
            Line("<img border=" + Quoted("0") + " src=" + Quoted(name) +
                 " width=" + Quoted(PageNumber(s_.leftEdge)) +
                 " height=" + Quoted(PageNumber(Val(heightText))) + " style=" + Q +
                 "left: 0; top: " + PageNumber(s_.pageTop) + "; position: absolute " + Q + ">");
        });
    }

    // The texts go into the tag as they are, so callers pass numbers already formatted, with `top`
    // counted from the start of the document.
    static std::string Image(const std::string& src, const std::string& width, const std::string& height,
                             const std::string& left, const std::string& top, bool border = true) {
        return std::string(border ? "<img border=" + Quoted("0") + " src=" : "<img src=") + Quoted(src) +
               " width=" + Quoted(width) + " height=" + Quoted(height) + " style=" + Q + "left: " + left +
               "; top: " + top + "; position: absolute " + Q + ">";
    }

    void Pictures() {
        for (const pg::PageField& entry : Entries(pg::Kind::Bitmap)) {
            const std::string_view block = entry.entry.text;
            const std::string left = Trimmed(common::GetValue("Left", block));
            const std::string top = Trimmed(common::GetValue("Top", block));
            const std::string width = Trimmed(common::GetValue("Width", block));
            const std::string height = Trimmed(common::GetValue("Height", block));
            lastHeight_ = height;
            // The exact text "False" hides an entry; any other value shows it. The straight lines
            // differ and go through ParseBoolean.
            if (common::GetValue("IsVisible", block) == "False")
                continue;
            const std::string name =
                "Bitmap_" + std::to_string(page_) + "_" + std::to_string(entry.number) + ".jpg";
            // The same picture comes by again for each drawing of the page, and the store compares
            // its bytes to avoid a second conversion. Entry 3 of page 2 is saved as
            // Bitmap_2_3.jpg.
            SavePicture(name, common::GetValue("Data", block));
            Step([&] { Line(Image(name, width, height, left, PageNumber(Y(top)))); });
            Extend(top, Val(height), left);
        }
    }

    // A line is drawn as the picture BlackDot.jpg stretched to size, which this code refers to but
    // does not write. That works for level and upright lines; one that differs by 3 or more in
    // both directions gives no output.
    void Lines() {
        for (const pg::PageField& entry : Entries(pg::Kind::StraightLine)) {
            const std::string_view block = entry.entry.text;
            const std::string x1 = common::GetValue("X1", block), x2 = common::GetValue("X2", block);
            const std::string y1 = common::GetValue("Y1", block), y2 = common::GetValue("Y2", block);
            const std::string border = common::GetValue("BorderWidth", block);
            if (!common::ParseBoolean(common::GetValue("IsVisible", block)))
                continue;
            // Compares as numbers but keeps the text of the smaller X, because the image tag takes
            // its left position as text.
            const std::string leftEnd = Val(x2) > Val(x1) ? x1 : x2;
            const std::string top = PageNumber(Val(y1) + static_cast<double>(s_.pageTop));
            // From 10,50 to 210,51 with a border width of 2, the picture is 200 wide and 2 high. A
            // line shorter than 3 in both directions passes this test and the next one, and gets
            // two pictures.
            if (std::fabs(Val(y1) - Val(y2)) < 3)
                Step([&] {
                    Line(Image("BlackDot.jpg", PageNumber(std::fabs(Val(x2) - Val(x1))), border, leftEnd,
                               top));
                });
            if (std::fabs(Val(x1) - Val(x2)) < 3)
                Step([&] {
                    Line(Image("BlackDot.jpg", border, PageNumber(std::fabs(Val(y2) - Val(y1))), leftEnd,
                               top));
                });
        }
    }

    // The names every input kind derives from its table, field and row.
    struct Field {
        // For table Orders, field City and row 2, the form name is Orders_xqx_City_xqx_2 and the
        // script variable vOrders_xqx_City_xqx_(2), an array element. For row 0 the variable ends
        // in a plain 0 without brackets. The list entry is the form name with "|" after it.
        std::string table, field, row;
        std::string name() const { return table + "_xqx_" + field + "_xqx_" + row; }
        std::string variable() const { return "v" + table + "_xqx_" + field + "_xqx_" + GetRowText(row); }
        std::string entry() const { return name() + "|"; }
    };

    // The parts as the entry holds them, cut of spaces; an empty name stays empty.
    static Field ReadField(const pg::PageField& entry) {
        const auto cut = [&](pg::Part part) {
            return std::string(pg::Cut(entry[part], entry.reading.Cut()));
        };
        return {cut(pg::Part::Table), cut(pg::Part::Name), cut(pg::Part::Row)};
    }

    static std::string Hidden(const Field& f, const std::string& value) {
        return "<input type=" + Quoted("hidden") + " name=" + Quoted(f.name()) + " value=" + Quoted(value) +
               ">";
    }

    // A field that is not shown still travels with the form: its stored value on the entry page,
    // empty on the add page; the view page leaves it out.
    void HiddenField(const Field& f) {
        if (s_.mode == PageMode::Entry)
            Line(Hidden(f, ValueBlock(f.variable())));
        else if (s_.mode == PageMode::Add)
            Line(Hidden(f, ""));
    }

    void DropDowns() {
        for (const pg::PageField& entry : Entries(pg::Kind::DropDownBox)) {
            const std::string_view block = entry.entry.text;
            const Field f = ReadField(entry);
            // Added before the visibility test, so a hidden field is listed as well.
            s_.fieldList += f.entry();
            const std::string left = Trimmed(common::GetValue("Left", block));
            const std::string top = Trimmed(common::GetValue("Top", block));
            const std::string width = Trimmed(common::GetValue("Width", block));
            const double height = Val(Trimmed(common::GetValue("Height", block))) + 2;
            const std::string fontName = common::GetValue("FontName", block);
            const double fontSize = Val(common::GetValue("FontSize", block));
            const std::string list = common::GetValue("List", block);
            const double tab =
                Val(common::GetValue("TabIndex", block)) + static_cast<double>(s_.tabIndexBase);
            const bool visible = common::GetValue("IsVisible", block) != "False";
            // Set before hidden boxes are left out, so the check boxes may take their font from a
            // drop-down that is not drawn.
            lastFontName_ = fontName;
            lastFontSize_ = PageNumber(fontSize);
            lastHeight_ = PageNumber(height);
            RaiseTab(tab);
            if (!visible) {
                Step([&] { HiddenField(f); });
                continue;
            }
            Step([&] {
                Line("<SELECT size=" + Quoted("1") + " name=" + Quoted(f.name()) +
                     " tabindex=" + Quoted(PageNumber(tab)) + " style=" + Q +
                     "position: absolute; left: " + left + "; top: " + PageNumber(Y(top)) +
                     "; width: " + width + "; height: " + PageNumber(height) + "; font-family: " + fontName +
                     "; font-size: " + PageNumber(fontSize + 2) +
                     (s_.mode == PageMode::View ? "; background-color: #FFFFCC" : "") + Q + ">");
            });
            // The empty choice comes first, so a browser shows and posts an empty value as long as
            // no other option is selected.
            Step([&] { Line("<OPTION VALUE=" + Quoted("") + "></OPTION>"); });
            if (!list.empty()) {
                // Items are "code:=description" separated by "|". "1:=Red|Other" gives code 1
                // shown as Red, and Other as both code and description. Each option is its own
                // step, so a failing one leaves the rest of the list in place.
                for (const std::string& item : Split(list, '|')) {
                    const std::size_t at = item.find(":=");
                    const std::string code = at == std::string::npos ? item : item.substr(0, at);
                    const std::string description = at == std::string::npos ? item : item.substr(at + 2);
                    Step([&] {
                        // The add page starts without stored values, so its options carry no test.
                        // On the other pages each option has a script block that writes "
                        // selected" when the variable equals its code; the ">" after "%>" closes
                        // the option tag.
                        if (s_.mode == PageMode::Add)
                            Line("<OPTION VALUE=" + Quoted(code) + ">" + description + "</OPTION>");
                        else
                            Line("<OPTION VALUE=" + Quoted(code) + " <% if " + f.variable() + " = " +
                                 Quoted(code) + " then Response.write " + Quoted(" selected") + "%>>" +
                                 description + "</OPTION>");
                    });
                }
            }
            Step([&] { Line("</SELECT>"); });
            Extend(top, height, left);
        }
    }

    void CheckBoxes() {
        for (const pg::PageField& entry : Entries(pg::Kind::CheckBox)) {
            const std::string_view block = entry.entry.text;
            const Field f = ReadField(entry);
            s_.fieldList += f.entry();
            // Check boxes stand in both lists. A browser posts nothing for an unticked box, so a
            // missing name in the posted form does not mean that the page had no such box.
            s_.checkBoxList += f.entry();
            const std::string left = Trimmed(common::GetValue("Left", block));
            const std::string top = Trimmed(common::GetValue("Top", block));
            const std::string width = Trimmed(common::GetValue("Width", block));
            const std::string height = Trimmed(common::GetValue("Height", block));
            const double tab =
                Val(common::GetValue("TabIndex", block)) + static_cast<double>(s_.tabIndexBase);
            const bool visible = common::GetValue("IsVisible", block) != "False";
            lastHeight_ = height;
            RaiseTab(tab);
            const std::string y = PageNumber(Y(top));
            // The font comes from the last drop-down read on this page and is empty when there was
            // none, since the text boxes and labels come later.
            const std::string style = " style=" + std::string(1, Q) + "position: absolute; left: " + left +
                                      "; top: " + y + "; width: " + width + "; height: " + height +
                                      "; font-family: " + lastFontName_ + "; font-size: " + lastFontSize_ +
                                      "pt; text-align: left" + Q + ">";
            const std::string head = "<input type=" + Quoted("checkbox") + " name=" + Quoted(f.name()) +
                                     " tabindex=" + Quoted(PageNumber(tab));
            Step([&] {
                // An entry or add page draws a real check box, or a hidden input in its place. A
                // view page draws a picture of the box, or nothing when it is hidden.
                switch (s_.mode) {
                case PageMode::Entry:
                    if (!visible)
                        HiddenField(f);
                    else
                        Line(head + " <% if " + f.variable() + " <> 0 then response.Write(" +
                             Quoted("checked") + ") end if  %>" + style);
                    break;
                case PageMode::Add:
                    if (visible)
                        Line(head + style);
                    else
                        HiddenField(f);
                    break;
                case PageMode::View:
                    if (!visible)
                        break;
                    // The server sends just one of the two pictures. Abs lets both 1 and -1 count
                    // as ticked, -1 being VBScript's True.
                    Line("<%If Abs(" + f.variable() + ") = 1 then %>");
                    Line(Image("CheckedBox.jpg", width, height, left, y, false));
                    Line("<%Else%>");
                    Line(Image("UnCheckedBox.jpg", width, height, left, y, false));
                    Line("<%End If %>");
                    break;
                }
            });
            // The pass has no early exit for hidden boxes, so they extend the drawn area too.
            Extend(top, Val(height), left);
        }
    }

    void TextBoxes() {
        int alignment = 0; // a failed conversion keeps the box before it
        for (const pg::PageField& entry : Entries(pg::Kind::TextBox)) {
            const std::string_view block = entry.entry.text;
            const Field f = ReadField(entry);
            const std::string fieldType = Trimmed(entry[pg::Part::Type]);
            s_.fieldList += f.entry();
            const std::string text = Trimmed(entry[pg::Part::Value]);
            const std::string left = Trimmed(common::GetValue("Left", block));
            const std::string top = Trimmed(common::GetValue("Top", block));
            const std::string width = Trimmed(common::GetValue("Width", block));
            const double height = Val(Trimmed(common::GetValue("Height", block))) + 1;
            Step([&] { alignment = ToInt(Val(Trimmed(common::GetValue("Alignment", block)))); });
            const std::string fontName = common::GetValue("FontName", block);
            const double fontSize = Val(common::GetValue("FontSize", block));
            const double maxChars = Val(common::GetValue("MaxNumOfChars", block));
            const double tab =
                Val(common::GetValue("TabIndex", block)) + static_cast<double>(s_.tabIndexBase);
            const bool visible = common::GetValue("IsVisible", block) != "False";
            lastHeight_ = PageNumber(height);
            lastFontName_ = fontName;
            lastFontSize_ = PageNumber(fontSize);
            RaiseTab(tab);
            if (!visible) {
                Step([&] { HiddenField(f); });
                continue;
            }
            Step([&] {
                const bool view = s_.mode == PageMode::View;
                // Decides between a one-line input and a textarea. With a font size of 10 the
                // limit is 40: a stored height of 24 becomes 25 and gives an input, while 60
                // becomes 61 and gives a textarea. A height of exactly 40 after the addition is a
                // textarea.
                const bool oneLine = fontSize * 4 > height;
                // The caller's text goes into the tag unchanged, as ready-made attributes. The row
                // is converted in the same step, so a row number that overflows is reported and
                // the box is left out.
                const std::string lostFocus =
                    o_.lostFocus ? o_.lostFocus(f.table, f.field, ToInt(Val(f.row))) : std::string();
                const std::string readOnly = view ? " readonly=" + Quoted("read-only") : "";
                // Shared by the three forms of the box, which differ in how the style text starts.
                // It ends with the closing quote but not the tag's ">", which each caller adds.
                auto style = [&](const char* start) {
                    return " style=" + std::string(1, Q) + start + left + "; top: " + PageNumber(Y(top)) +
                           "; width: " + width + "; height: " + PageNumber(height) +
                           "; font-family: " + fontName + "; font-size: " + PageNumber(fontSize) +
                           "pt; text-align: " + AlignmentWord(alignment) +
                           (view ? "; background-color: #FFFFCC; border: 1 solid #C0C0C0" : "") + Q;
                };
                const char* start = "position: absolute; left: ";
                if (oneLine) {
                    // The length limit goes only on one-line boxes of type "L"; the textareas
                    // below carry none.
                    const std::string maxLength =
                        fieldType == "L" ? " maxlength=" + Quoted(PageNumber(maxChars)) : std::string();
                    // An add page shows the default text from the page design; the other pages
                    // hold a script block that puts in the stored value when the server runs the
                    // page.
                    const std::string value = s_.mode == PageMode::Add ? text : ValueBlock(f.variable());
                    Line("<input type=" + Quoted("text") + " " + lostFocus + maxLength + " name=" +
                         Quoted(f.name()) + " size=" + Quoted("20") + " tabindex=" + Quoted(PageNumber(tab)) +
                         readOnly + " value=" + Quoted(value) + style(start) + ">");
                } else if (s_.mode == PageMode::Add) {
                    Line("<textarea name=" + Quoted(f.name()) + " " + lostFocus + " size=" + Quoted("20") +
                         " value=" + Quoted("") + " tabindex=" + Quoted(PageNumber(tab)) +
                         style(" position: absolute; left: ") + ">" + text + "</textarea>");
                } else {
                    // A browser shows what stands between the textarea tags, so the stored value
                    // goes there and not into the value attribute.
                    Line("<textarea name=" + Quoted(f.name()) + " " + lostFocus + " size=" + Quoted("20") +
                         readOnly + " value=" + Quoted(text) + " tabindex=" + Quoted(PageNumber(tab)) +
                         style(start) + ">" + ValueBlock(f.variable()) + "</textarea>");
                }
            });
            Extend(top, height, left);
        }
    }

    void Labels() {
        for (const pg::PageField& entry : Entries(pg::Kind::LabelBox)) {
            const std::string_view block = entry.entry.text;
            const std::string alignment = Trimmed(common::GetValue("Alignment", block));
            const std::string text = Trimmed(common::GetValue("Text", block));
            const std::string left = Trimmed(common::GetValue("Left", block));
            const std::string top = Trimmed(common::GetValue("Top", block));
            const std::string width = Trimmed(common::GetValue("Width", block));
            const std::string height = Trimmed(common::GetValue("Height", block));
            const std::string fontName = common::GetValue("FontName", block);
            const double fontSize = Val(common::GetValue("FontSize", block));
            lastHeight_ = height;
            lastFontName_ = fontName;
            lastFontSize_ = PageNumber(fontSize);
            if (common::GetValue("IsVisible", block) == "False")
                continue;
            Step([&] {
                // Converted inside the step that draws, so an overflow leaves out this label; a
                // text box in the same case keeps the alignment of the box before it.
                const std::string align = AlignmentWord(ToInt(Val(alignment)));
                // Doubled ampersands become single ones: "R&&D" is shown as "R&D".
                Line("<div style=" + std::string(1, Q) + "position: absolute; left: " + left +
                     "px; top: " + PageNumber(Y(top)) + "px; width: " + width + "; height: " + height +
                     "; font-family: " + fontName + "; font-size: " + PageNumber(fontSize) +
                     "pt; text-align: " + align + Q + ">" + ReplaceAll(text, "&&", "&") + "</div>");
            });
            Extend(top, Val(height), left);
        }
    }

    // Draws a grid as one text input per cell, built from parallel "|" lists in which the same
    // index means the same cell. The cells get no tabindex and do not raise the highest tab. A
    // hidden grid is left out as a whole: its cells appear neither as hidden inputs nor in the
    // field list.
    void Grids() {
        for (const pg::PageField& entry : Entries(pg::Kind::GridBox)) {
            const std::string_view block = entry.entry.text;
            const std::string left = Trimmed(common::GetValue("Left", block));
            const std::string top = Trimmed(common::GetValue("Top", block));
            const std::string height = Trimmed(common::GetValue("Height", block));
            auto split = [](std::string_view text) {
                // Split would give one empty part for an empty text; an empty list makes the cell
                // count below come out as 0.
                return text.empty() ? std::vector<std::string>{} : Split(text, '|');
            };
            auto list = [&](const char* tag) { return split(common::GetValueView(tag, block)); };
            const auto lefts = list("CellLefts"), tops = list("CellTops"), heights = list("CellHeights"),
                       widths = list("CellWidths"), tables = split(entry[pg::Part::Table]),
                       fields = split(entry[pg::Part::Name]), rows = split(entry[pg::Part::Row]),
                       fonts = list("GridFontNames"), sizes = list("GridFontSizes"),
                       chars = list("ColCharWidth");
            lastHeight_ = height;
            if (common::GetValue("IsVisible", block) == "False")
                continue;
            // Index 0 is not a cell, so the count is one less than the number of parts:
            // "|0|960|1920" has four parts and three cells. The left positions alone set the
            // count, and a shorter list among the others gives a subscript error for the cells it
            // lacks.
            const int cells =
                lefts.empty() ? 0 : static_cast<int>(std::min<std::size_t>(lefts.size() - 1, 32767));
            for (int j = 1; j <= cells; ++j) {
                Step([&] {
                    // Cell positions are in twips and relative to the grid, whose own position is
                    // in pixels. At 15 twips per pixel, a cell left of 960 in a grid at 20 gives
                    // 64 + 20 = 84.
                    const double x =
                        StrictNumber(Entry(lefts, j)) / o_.twipsPerPixelX + ToLong(StrictNumber(left));
                    const double y = StrictNumber(Entry(tops, j)) / o_.twipsPerPixelY +
                                     static_cast<double>(s_.pageTop) + ToLong(StrictNumber(top));
                    const double w = StrictNumber(Entry(widths, j)) / o_.twipsPerPixelX;
                    const double h = StrictNumber(Entry(heights, j)) / o_.twipsPerPixelY;
                    const std::string& t = Entry(tables, j);
                    const std::string& f = Entry(fields, j);
                    const std::string& r = Entry(rows, j);
                    const bool view = s_.mode == PageMode::View;
                    // The view page puts the row in brackets: row 2 gives a name ending in
                    // _xqx_(2) there and in _xqx_2 on the other pages. The field list below uses
                    // the form without brackets.
                    const std::string name =
                        view ? t + "_xqx_" + f + "_xqx_(" + r + ")" : t + "_xqx_" + f + "_xqx_" + r;
                    const std::string value =
                        s_.mode == PageMode::Add
                            ? ""
                            : ValueBlock("v" + t + "_xqx_" + f + "_xqx_" + GetRowText(r));
                    Line("<input type=" + Quoted("text") + " maxlength=" + Quoted(Entry(chars, j)) +
                         " name=" + Quoted(name) + (view ? " readonly=" + Quoted("read-only") : "") +
                         " size=" + Quoted("20") + " value=" + Quoted(value) + " style=" + Q +
                         "position: absolute; left: " + PageNumber(x) + "; top: " + PageNumber(y) +
                         "; width: " + PageNumber(w) + "; height: " + PageNumber(h) +
                         (view ? "; background-color: #FFFFCC" : "") + "; font-family: " + Entry(fonts, j) +
                         "; font-size: " + Entry(sizes, j) + "pt" + Q + ">");
                });
                // A step of its own, so a cell that could not be drawn, for example because of a
                // bad size, is still listed as long as its table, field and row exist.
                Step([&] {
                    s_.fieldList +=
                        Entry(tables, j) + "_xqx_" + Entry(fields, j) + "_xqx_" + Entry(rows, j) + "|";
                });
            }
            Extend(top, Val(height), left);
        }
    }
};

// The standard keeps such a hash stable only within one run of the program, so it may be compared
// in memory but not stored.
std::size_t HashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

} // namespace

std::string ModeName(PageMode mode) {
    switch (mode) {
    case PageMode::Entry:
        return "Entry";
    case PageMode::View:
        return "View";
    case PageMode::Add:
        return "Add";
    }
    // Reached only by a value outside the three modes, and gives an empty name.
    return {};
}

std::string PageNumber(double value) {
    return common::NumberText(value, 15);
}

std::string GetRowText(std::string_view row) {
    const double n = common::Val(row);
    // Gives the end of a script variable's name: row 2 becomes "(2)", an array index, and row 0
    // becomes "0", part of a plain name.
    return n == 0 ? "0" : "(" + PageNumber(n) + ")";
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    // An empty search text is found at every position and would keep the loop going for ever, so
    // it leaves the text unchanged.
    while (!what.empty() && (at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Goes on behind the inserted text, so a replacement is not itself replaced: "&&&&"
        // becomes "&&" and not "&".
        at += with.size();
    }
    return text;
}

std::string ValueBlock(const std::string& variable) {
    // The value is encoded when the server runs the page, so a quote or "<" in stored data does
    // not end the attribute or element it is written into.
    return "<% Response.Write Server.HTMLEncode(" + variable + ") %>";
}

PictureStore::PictureStore(std::string targetFolder, Writer write)
    : folder_(std::move(targetFolder)), write_(std::move(write)) {
    // The file name is appended directly to the folder, so the slash must be there. An empty
    // folder stays empty, as a slash would turn it into the root.
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

void PictureStore::Save(const std::string& name, std::string_view imageBytes, bool once) {
    std::optional<std::size_t> hash;
    // With `once`, the caller itself sees to it that a picture is not saved repeatedly, and the
    // cost of hashing megabytes is saved. No comparison is made, and the picture is converted on
    // each such call.
    if (!once) {
        hash = HashOf(imageBytes);
        auto it = written_.find(name);
        if (it != written_.end() && it->second == hash)
            return;
    }
    const QImage image = PictureImage(imageBytes);
    // Thrown before anything is written, so an unreadable picture leaves a file of that name as it
    // was.
    if (image.isNull())
        throw std::runtime_error("The picture for " + name + " cannot be read.");
    // Counts pictures that could be read and go on to be encoded, including those that then fail
    // to be written; skipped repeats do not count.
    ++conversions_;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        throw std::runtime_error("The picture " + name + " cannot be written.");
    // A view into `jpeg`, valid for as long as that array lives and is unchanged; a writer that
    // needs the bytes later has to copy them.
    const std::string_view bytes(jpeg.constData(), static_cast<std::size_t>(jpeg.size()));
    try {
        if (write_)
            write_(name, bytes);
        else
            common::WriteFileAtomically(folder_ + name, bytes);
    } catch (const std::exception&) {
        // Turns any failure of the writer into the runtime error that SavePicture expects, with
        // the picture's name in it.
        throw std::runtime_error("The picture " + name + " cannot be written.");
    }
    // Recorded only after the write succeeded, so a failed picture is tried again. After a save
    // with `once` the entry is empty; it equals no hash, so a later ordinary save under that name
    // converts again.
    written_[name] = hash;
}

void RenderPage(RenderState& state, const RenderOptions& options, int pageNumber, std::string_view pageText,
                int lastIndex, std::string& out) {
    // The output is appended to, not cleared, so several pages can go into one string. `lastIndex`
    // only decides whether a rule follows this page.
    Renderer(state, options, pageNumber, pageText, lastIndex, out).Run();
}

} // namespace console::webfront
