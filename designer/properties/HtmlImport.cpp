/*
 * Turns an HTML page made of positioned lines into the page entries of Temp.xml and loads them
 * into the page being edited. ImportHtmlPage drives it: ImportCSS runs one Import, which splits
 * the file into lines, takes scale and fonts from the style rules, and writes one or more entries
 * for each text, rule or picture line; Retrieve then reads Temp.xml back. The current font and the
 * entry counters carry over from line to line, so the lines must be handled in file order. An
 * optional last step removes text boxes that lie over labels.
 */
#include "designer/properties/HtmlImport.h"

#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/Log.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "common/page/ImportLayout.h"
#include "designer/document/LoggedStep.h"
#include "designer/elements/ActivePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace designer {

namespace {

// A text shorter than the prefix simply compares unequal, so callers need no length check.
bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}
bool Holds(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// The text after the first occurrence of `property` up to its terminator, sought from the property's
// last character. A property that is not there reads as no value.
std::string Value(const std::string& text, const std::string& property, const std::string& terminator) {
    const std::size_t at = text.find(property);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + property.size();
    // Starting at the property's last character lets a terminator that overlaps it be found; that
    // case gives an end before the start and is refused like a missing terminator.
    const std::size_t end = text.find(terminator, start - 1);
    if (end == std::string::npos || end < start)
        throw std::runtime_error("The value of " + property + " has no closing " + terminator + ": " + text);
    return text.substr(start, end - start);
}

// Reads the unsigned number at the front after blanks and ignores what follows: "12.5px" gives
// 12.5 and "1.2.3" gives 1.2. Empty text, a lone point or text that starts otherwise gives 0,
// which is how a missing property becomes 0.
double Leading(const std::string& value) {
    std::size_t i = value.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0;
    const std::size_t start = i;
    bool point = false;
    while (i < value.size() && (std::isdigit(static_cast<unsigned char>(value[i])) || (value[i] == '.' && !point))) {
        point = point || value[i] == '.';
        ++i;
    }
    const std::string number = value.substr(start, i - start);
    return number.empty() || number == "." ? 0 : std::strtod(number.c_str(), nullptr);
}

long long Whole(const std::string& value) {
    return common::RoundEven(common::StrictNumber(value));
}

long long Nearest(double x) {
    return common::RoundEven(x);
}

// Fifteen significant digits, with no padding zeros and a point whatever the locale: 95.0 is
// written "95", and 94.99999880790710 is written "94.9999988079071".
std::string Decimal(double x) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string Int(long long v) {
    return std::to_string(v);
}

using Tags = std::vector<std::pair<const char*, std::string>>;
using common::page::Kind;

// Where an entry of Temp.xml breaks its lines. Most entries put every tag on a line of its own; a
// picture runs its tags together except after its size, as these entries have always been laid out.
// The page loader finds tags by name, so both load alike.
enum class Breaks { EveryLine, Bitmap };

bool BreaksAfter(Breaks breaks, std::string_view tag) {
    return breaks == Breaks::EveryLine || tag == "Width" || tag == "Height";
}

// Builds one numbered entry with its tags in the order given. The number is the caller's counter,
// so it must be unique within its kind.
std::string Entry(const std::string& kind, int number, const Tags& tags, Breaks breaks = Breaks::EveryLine) {
    const std::string name = kind + "_" + std::to_string(number);
    std::string out = "\t<" + name + ">";
    if (breaks != Breaks::Bitmap)
        out += "\r\n";
    for (const auto& [tag, value] : tags) {
        common::AppendTagLine(out, tag, value, 2);
        // Takes the two line-break characters off again, so that the next tag follows on the same
        // line.
        if (!BreaksAfter(breaks, tag))
            out.resize(out.size() - 2);
    }
    out += "\t</" + name + ">";
    if (breaks != Breaks::Bitmap)
        out += "\r\n";
    return out;
}

// A "<" that would open a tag or a group marker in an imported text becomes "(".
std::string DefuseTagStarts(std::string text) {
    if (!common::BreaksTagText(text))
        return text;
    const std::string before = text;
    // "a<b" becomes "a(b", while "a < b" keeps its sign because a blank follows it. The last
    // character has no successor and is left alone.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (text[i] == '<' && (std::isalpha(next) || next == '/' || next == '@'))
            text[i] = '(';
    }
    common::WriteErrorLog("ImportCSS: a tag start in an imported text was replaced by \"(\": " + before);
    return text;
}

// Height and size are whole numbers held as text, because they go into the tags as they are; Whole
// turns them back where a position or width is worked out.
struct Font {
    std::string height, size, name;
};

// The state of a single import. Use a new object for each file, since the counters, the current
// font and the collected lines are never reset. The page is held by reference and must outlive it.
class Import {
public:
    Import(ActivePage& page, std::string fileName) : page_(page), fileName_(std::move(fileName)) {}

    // Needs the page scale and the font rules before any line is converted, because positions,
    // heights and measured widths depend on them. A file without a font rule is refused before the
    // old Temp.xml is touched.
    void Run() {
        std::string text = common::GetFileData(fileName_);
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                break; // the piece after the last line break is never looked at
            lines_.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        PageSize();
        for (const std::string& line : lines_)
            if (StartsWith(line, ".wordfont"))
                fontRules_.push_back(line);
        if (fontRules_.empty())
            throw std::runtime_error("The file holds no font rule: " + fileName_);
        // The font in force until a label names another one. It is taken at scale 1, whereas the
        // fonts that LabelFont picks up are taken at the page scale.
        font_ = FontOf(fontRules_.front(), 1);

        const std::string temp = common::WorkingFolder() + "Temp.xml";
        // Removed before the conversion, so that the result of an earlier import is not left
        // behind to be taken for this one's.
        QFile::remove(QString::fromStdString(temp));
        std::string out;
        try {
            for (const std::string& line : lines_) {
                // A double underscore marks a line with blanks to fill in, which is split into
                // words and underlines; any other text line becomes one label. Lines that match
                // none of these cases are skipped.
                if (StartsWith(line, "<SPAN CLASS"))
                    out += (Holds(line, "__") ? FieldLine(line) : Label(line)) + "\r\n";
                else if (StartsWith(line, "<DIV STYLE"))
                    out += Rule(line) + "\r\n";
                else if (StartsWith(line, "<DIV CLASS") && Holds(line, "IMG SRC"))
                    out += Image(line) + "\r\n";
            }
        } catch (...) {
            // Keeps the entries made before the failing line, then passes the failure on to the
            // caller.
            common::TryWriteFileAtomically(temp, out);
            throw;
        }
        common::WriteFileAtomically(temp, out);
    }

private:
    // Only the first page-size rule counts. At 1055 by 815, either way round, positions shrink to
    // 0.95, so 200 becomes about 190; the landscape form also sets the page to 1024 by 768. Any
    // other size keeps scale 1 and leaves the page's size alone.
    void PageSize() {
        long long height = 0, width = 0;
        for (const std::string& line : lines_)
            if (StartsWith(line, ".pagesize")) {
                height = Whole(Value(line, "height:", "px"));
                width = Whole(Value(line, "width:", "px"));
                break;
            }
        if (height == 1055 && width == 815) {
            scale_ = 0.95f;
        } else if (height == 815 && width == 1055) {
            page_.SetHeight(768);
            page_.SetWidth(1024);
            scale_ = 0.95f;
        }
    }

    // Widened from float, so 0.95 is really 0.949999988...; a position of 100 is therefore written
    // as 94.9999988079071.
    double S() const { return static_cast<double>(scale_); }

    // The scale acts on the height but not on the font size. For 16px at 0.95 the height is 16 *
    // 1.35 * 0.95 = 20.52, so 21, and the size is 16 * 0.8 = 12.8, so 13.
    Font FontOf(const std::string& rule, double scale) const {
        const std::string size = Value(rule, "font-size:", "px");
        return {Int(Nearest(static_cast<double>(Whole(size)) * 1.35 * scale)),
                Int(Nearest(static_cast<double>(Nearest(Leading(size))) * 0.8)), Value(rule, "fontfamily:", ";")};
    }

    // The font tags of a label: the rule its font class names, else the current font. A class without
    // a rule gives no font tags and keeps the current font.
    void LabelFont(const std::string& text, Tags& tags) {
        if (Holds(text, "wordfont")) {
            const std::string key = "wordfont" + Value(text, "wordfont", "\"");
            const auto rule = std::find_if(fontRules_.begin(), fontRules_.end(),
                                           [&](const std::string& r) { return Holds(r, key); });
            if (rule == fontRules_.end())
                return;
            // Stays current for the lines that follow, so a later label without a font class, and
            // the words of a field line, take over this font.
            font_ = FontOf(*rule, S());
        }
        tags.insert(tags.end(), {{"Height", font_.height}, {"FontSize", font_.size}, {"FontName", font_.name}});
    }

    // Measures in the surface's own font and scales by the ratio of the sizes: an advance of 55 at
    // 8.25 points gives 12 / 8.25 * 55 = 80 for size 12. Qt reports no point size for a font set
    // in pixels, hence the fallback.
    double Measure(const std::string& text, const std::string& size) const {
        const QFont font = page_.Surface().font();
        const double surfaceSize = font.pointSizeF() > 0 ? font.pointSizeF() : 8.25;
        const double width = QFontMetricsF(font).horizontalAdvance(common::FromAnsi(text));
        return static_cast<double>(Nearest(static_cast<double>(Whole(size)) / surfaceSize * width));
    }

    // Turns the empty answer of GetCoordinates into an error, because a text without a position
    // cannot be placed.
    std::string Coordinates(const std::string& line) const {
        std::string rule = GetCoordinates(lines_, line);
        if (rule.empty())
            throw std::runtime_error("The text line's position class has no rule: " + line);
        return rule;
    }

    static Tags PlainFontTags() {
        return {{"FontColor", "0"}, {"FontBold", "0"}, {"FontItalic", "0"}, {"FontUnderline", "0"},
                {"FontStrikethrough", "0"}, {"Alignment", "0"}, {"BorderStyle", "0"}};
    }

    // Joins the text pieces of the line's inner spans into one label. The font must be settled
    // before the width is measured, since Measure uses the current size; the width then gets a
    // tenth more, so 80 becomes 88.
    std::string Label(const std::string& line) {
        const int n = ++labels_;
        const std::string r = Coordinates(line);
        const std::string content = common::GetValue("NOBR", line);
        Tags tags{{"Name", ArrayName(Kind::LabelBox)},
                  {"Top", Decimal(Leading(Value(r, "top:", "px")) * S())},
                  {"Left", Decimal(Leading(Value(r, "left:", "px")) * S())},
                  {"BackColor", "16777215"},
                  {"Appearance", "0"}};
        LabelFont(content, tags);
        std::string text;
        for (std::size_t at = content.find("<SPAN"); at != std::string::npos; at = content.find("<SPAN", at + 1)) {
            const std::size_t gt = content.find('>', at);
            // Hands "not found" on from the first search, so a span tag that is never closed adds
            // no text.
            const std::size_t lt = gt == std::string::npos ? gt : content.find('<', gt + 1);
            if (lt != std::string::npos)
                text += content.substr(gt + 1, lt - gt - 1);
        }
        // Without spans, or when they hold nothing, the whole content is the text.
        if (text.empty())
            text = content;
        text = DefuseTagStarts(CleanImportedText(text));
        tags.insert(tags.end(), {{"Text", text}, {"Width", Decimal(Measure(text, font_.size) * 1.1)}});
        const Tags plain = PlainFontTags();
        tags.insert(tags.end(), plain.begin(), plain.end());
        return Entry("LabelBox", n, tags);
    }

    // Lays the words of one line side by side: a word with an underscore becomes a line shape with
    // a text box above it, any other word a label. Each starts where the one before it ended. From
    // left 100, a word measured at 40 gets width 46, so the next one starts at 146.
    std::string FieldLine(const std::string& line) {
        const std::string r = Coordinates(line);
        const std::string words = StripTags(common::GetValue("NOBR", CleanImportedText(line)));
        const double top = Leading(Value(r, "top:", "px")) * S();
        std::string out;
        long long left = Nearest(Leading(Value(r, "left:", "px")) * S());
        long long width = 0;
        bool first = true;
        for (std::size_t start = 0;;) {
            const std::size_t blank = words.find(' ', start);
            // For the last word no blank is found, and the huge length that results makes substr
            // take everything up to the end.
            const std::string word = words.substr(start, blank - start);
            if (!first)
                left += width;
            first = false;
            if (!Holds(word, "_")) {
                width = Nearest(Measure(word, font_.size) * 1.15);
                Tags tags{{"Name", ArrayName(Kind::LabelBox)}, {"Top", Int(Nearest(top))}, {"Width", Int(width)}, {"Left", Int(left)},
                          {"BackColor", "16777215"}, {"Appearance", "0"}};
                LabelFont(word, tags);
                tags.emplace_back("Text", DefuseTagStarts(word));
                const Tags plain = PlainFontTags();
                tags.insert(tags.end(), plain.begin(), plain.end());
                out += Entry("LabelBox", ++labels_, tags);
            } else {
                // One number serves the shape and its text box, which uses it in its field name
                // and tab index.
                const int m = ++shapes_;
                // Puts the line under the text: a top of 100 and a font height of 22 give 122, and
                // FieldBox then places its box from 106 to 120.
                const long long shapeTop = Nearest(top + static_cast<double>(Whole(font_.height)));
                width = static_cast<long long>(Measure(word, font_.size));
                const long long border = std::max<long long>(2, Nearest(Leading(Value(r, "border-top-width:", "px"))));
                out += Entry("ArtShape", m,
                             {{"Name", ArrayName(Kind::ArtShape)}, {"Top", Int(shapeTop)}, {"Width", Int(width)}, {"Left", Int(left)},
                              {"BackColor", "0"}, {"Appearance", "0"}, {"Height", "2"}, {"BorderStyle", "0"},
                              {"FillColor", "0"}, {"FillStyle", "0"}, {"BorderWidth", Int(border)},
                              {"BorderColor", "0"}, {"BackStyle", "1"}, {"Shape", "0"}});
                out += FieldBox(m, left, width, shapeTop, false);
            }
            if (blank == std::string::npos)
                break;
            start = blank + 1;
        }
        return out;
    }

    // The data-entry text box above an underline (a field line's) or above a thin rule.
    std::string FieldBox(int m, long long left, long long width, long long top, bool rule) {
        // The box ends 2 above the line it belongs to (16 up, 14 high). Names follow the shape's
        // number, TextBox7 or TextBox_x7x, and shapes of both origins share one counter, so the
        // names do not clash. The entry number comes from a separate counter, so the two can
        // differ.
        const common::page::TextBoxValues box{.Left = static_cast<float>(left),
                                              .Top = static_cast<float>(top - 16),
                                              .Width = static_cast<float>(width),
                                              .Height = 14,
                                              .BackColor = rule ? 15269887 : 12648447,
                                              .FontName = "Times New Roman",
                                              .FontSize = 10,
                                              .FieldType = "L",
                                              .TableName = "Main",
                                              .FieldName = rule ? "TextBox_x" + Int(m) + "x" : "TextBox" + Int(m),
                                              .TabIndex = m,
                                              .MaxNumOfChars = 250,
                                              .ConcealChar = "0"};
        return common::page::EntryText(box, ++textBoxes_, common::page::ImportedTextBoxLayout(rule));
    }

    // Draws a rule as a shape. A missing or zero height becomes 2, and a width below 2 becomes 2;
    // wider ones are scaled, so 400 gives 380 on a page scaled by 0.95. The height itself is not
    // scaled.
    std::string Rule(const std::string& line) {
        const int m = ++shapes_;
        long long h = Nearest(Leading(Value(line, "height:", "px")));
        if (h == 0)
            h = 2;
        const long long w0 = Nearest(Leading(Value(line, "width:", "px")));
        const long long w = w0 < 2 ? 2 : Nearest(S() * static_cast<double>(w0));
        const double left = Leading(Value(line, "left:", "px")), top = Leading(Value(line, "top:", "px"));
        std::string out = Entry(
            "ArtShape", m,
            {{"Name", ArrayName(Kind::ArtShape)}, {"Height", Int(h)}, {"Width", Int(w)}, {"Left", Decimal(left * S())},
             {"Top", Decimal(top * S())}, {"BackColor", Decimal(Leading(Value(line, "color:", ";")))},
             {"FillColor", "0"}, {"FillStyle", "0"}, {"BorderStyle", "0"}, {"BorderColor", "0"},
             {"Orientation", "0"},
             {"BorderWidth", Int(std::max<long long>(2, Nearest(Leading(Value(line, "border-top-width:", "px")))))},
             {"BackStyle", "1"}, {"Shape", "0"}});
        // Only a flat rule counts as a place to write on: height 2 and width 3 or more after the
        // adjustments above. An upright rule, or one of another height, stays a plain line.
        if (h == 2 && w >= 3)
            out += FieldBox(m, Nearest(left * S()), w, Nearest(top * S()), true);
        return out;
    }

    // The picture file of a picture line: only the base name of what the line names, in the img folder
    // beside the HTML file's folder, so that the page cannot point the import at any other file.
    std::string PicturePath(const std::string& line) const {
        std::size_t at = line.find("..\\img\\");
        if (at == std::string::npos)
            at = line.find("../img/");
        if (at == std::string::npos)
            throw std::runtime_error("The picture line names no picture in the img folder: " + line);
        // Both spellings of the folder prefix are 7 characters long, so one offset fits either.
        const std::size_t start = at + 7, quote = line.find('"', start);
        if (quote == std::string::npos)
            throw std::runtime_error("The picture name has no closing quote: " + line);
        std::string raw = line.substr(start, quote - start);
        // Makes both kinds of slash alike before the base name is taken, so that folder parts
        // written with backslashes are cut off too.
        std::replace(raw.begin(), raw.end(), '\\', '/');
        const std::string name = common::GetFileName(raw);
        if (name.empty() || name == "." || name == "..")
            throw std::runtime_error("The picture line names no picture: " + line);
        // The trailing slashes go first, because the second GetFolder call is there to step up
        // from the HTML file's folder to the one that holds it.
        std::string htmlFolder = common::GetFolder(fileName_);
        while (!htmlFolder.empty() && htmlFolder.back() == '/')
            htmlFolder.pop_back();
        return common::GetFolder(htmlFolder) + "/img/" + name;
    }

    // Each call overwrites the same temp.bmp, so a caller must use or read the file before it
    // converts the next picture.
    static std::string ConvertImageToBitmap(const std::string& picture) {
        QImage image;
        if (!image.load(QString::fromStdString(picture)))
            throw std::runtime_error("The picture cannot be loaded: " + picture);
        const std::string temp = common::WorkingFolder() + "temp.bmp";
        QByteArray bytes;
        {
            // Encoding in memory first means that a failed save leaves the previous temp.bmp as it
            // was. The inner block closes the buffer before its bytes are read.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "BMP"))
                throw std::runtime_error("The picture cannot be written as a bitmap: " + picture);
        }
        common::WriteFileAtomically(temp, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Lets waiting Qt events run between pictures, so handlers can be called while the import
        // is still under way.
        QCoreApplication::processEvents();
        return temp;
    }

    std::string Image(const std::string& line) {
        const std::string picture = PicturePath(line);
        // A picture of full page size becomes the surface's background. It yields no entry and
        // uses up no bitmap number.
        if (Holds(line, "HEIGHT=1055 WIDTH=815")) {
            page_.Surface().LoadPicture(ConvertImageToBitmap(picture));
            return {};
        }
        const int k = ++bitmaps_;
        // Position 14 lies just behind the opening of the tag and the class's first two letters,
        // so class "im3" gives "3" and the rule sought begins ".im3{".
        const std::size_t quote = line.find('"', 14);
        if (line.size() <= 14 || quote == std::string::npos)
            throw std::runtime_error("The picture line's class has no closing quote: " + line);
        const std::string cls = line.substr(14, quote - 14);
        const auto rule = std::find_if(lines_.begin(), lines_.end(),
                                       [&](const std::string& l) { return StartsWith(l, ".im" + cls + "{"); });
        if (rule == lines_.end())
            throw std::runtime_error("The picture line's class has no rule: " + line);
        const std::size_t h = line.find("HEIGHT=");
        const std::size_t blank = h == std::string::npos ? h : line.find(' ', h + 7);
        if (blank == std::string::npos)
            throw std::runtime_error("The picture line's height is not followed by a blank: " + line);
        // Converted only after the class, its rule and the height have been found. The entry
        // stores the bitmap's content as well as its path, since the next picture replaces the
        // file.
        const std::string bitmap = ConvertImageToBitmap(picture);
        return Entry("Bitmap", k,
                     {{"Name", ArrayName(Kind::Bitmap)}, {"Left", Decimal(Leading(Value(*rule, "left:", "px")) * S())},
                      {"Width", Decimal(Leading(Value(*rule, "width:", "px")))},
                      {"Height", Decimal(Leading(line.substr(h + 7, blank - h - 7)))},
                      {"Top", Decimal(Leading(Value(*rule, "top:", "px")) * S())}, {"ImageFile", bitmap},
                      {"Data", common::GetFileData(bitmap)}, {"BackColor", "16777215"}, {"FillColor", "0"},
                      {"FillStyle", "0"}, {"Appearance", "0"}, {"Alignment", "0"}, {"BorderStyle", "0"},
                      {"Caption", ""}},
                     Breaks::Bitmap);
    }

    ActivePage& page_;
    std::string fileName_;
    // Holds the complete lines in file order; the font rules are copies of some of them in the
    // same order, so the front one is the file's first.
    std::vector<std::string> lines_, fontRules_;
    float scale_ = 1;
    Font font_;
    // Counts per entry kind, raised before use, so numbering starts at 1. Labels from plain text
    // lines and from field lines share one counter, as do the shapes of underlines and rules.
    int labels_ = 0, textBoxes_ = 0, shapes_ = 0, bitmaps_ = 0;
};

// Replaces every copy of `from`, left to right and without overlap.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || text.find(from) == std::string::npos)
        return;
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size())
        out.append(text, start, at - start).append(to);
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// Compares in place without copying. The length test comes first because compare throws when the
// position lies beyond the end.
bool SameAt(const std::string& text, std::size_t at, std::size_t from, std::size_t length) {
    return at + length <= text.size() && text.compare(at, length, text, from, length) == 0;
}

} // namespace

// Finds the style rule that positions a text line. The class name is read from position 15, behind
// its first two letters, so "ps12" looks for ".ps12{"; the brace keeps "ps1" from matching "ps12".
// A line that is too short, or a class without a rule, gives an empty text.
std::string GetCoordinates(const std::vector<std::string>& lines, const std::string& line) {
    if (line.size() < 15)
        return {};
    const std::size_t quote = line.find('"', 15);
    if (quote == std::string::npos)
        throw std::runtime_error("The text line's class has no closing quote: " + line);
    const std::string prefix = ".ps" + line.substr(15, quote - 15) + "{";
    for (const std::string& l : lines)
        if (StartsWith(l, prefix))
            return l;
    return {};
}

// Meant to run once per text, since a second pass would double each "&" again. The steps depend on
// their order: repeats are collapsed first, then character codes are replaced, and "&" is doubled
// last.
std::string CleanImportedText(std::string text) {
    // Repeated runs: a candidate c = text[s..j] (0-based, length k) collapses when the text goes on with
    // two more copies of it right away and holds one more copy further on. Each test looks only at the
    // places it names instead of searching the rest of the text again, and a candidate that holds "__"
    // ends its pass, since every longer one from the same start holds it too.
    const std::size_t L0 = text.size();
    for (std::size_t i = 0; i < L0; ++i) {
        const std::size_t bound = text.size();
        std::size_t s = i;
        // The text can shrink during a pass, so its current size is tested along with the size at
        // the start.
        for (std::size_t j = i; j < bound && j < text.size(); ++j) {
            const std::size_t k = j - s + 1;
            if (k >= 2 && text[j] == '_' && text[j - 1] == '_')
                break;
            // The first copy at or after j starts at j + 1: none at j, one at j + 1.
            if (j + 1 + k > text.size())
                break; // no longer candidate from s fits either
            // A candidate of one character equals itself at j and is passed over here; runs of a
            // single character are left to the later loop.
            if (SameAt(text, j, s, k) || !SameAt(text, j + 1, s, k))
                continue;
            if (SameAt(text, j + k, s, k) || !SameAt(text, j + k + 1, s, k))
                continue;
            const std::string c = text.substr(s, k);
            const std::size_t further = text.find(c, j + 2 * k);
            if (further == std::string::npos || further == j + 2 * k)
                continue;
            // Longer runs go first, since a replaced run is not searched again. In "ab ab ab ab
            // ab" the candidate is "ab " with its blank: four copies shrink to one, which leaves
            // "ab ab".
            for (int copies = 5; copies >= 2; --copies) {
                std::string run;
                for (int n = 0; n < copies; ++n)
                    run += c;
                ReplaceAll(text, run, c);
            }
            std::string trimmed = c;
            while (!trimmed.empty() && trimmed.back() == ' ')
                trimmed.pop_back();
            // Catches a last copy that lacks the trailing blanks: "ab ab" from the example above
            // becomes "ab".
            ReplaceAll(text, c + trimmed, trimmed);
            // The pass goes on from the first character of the text.
            s = 0;
            // The loop's increment wraps this round to 0, so the next candidate is the first
            // character alone.
            j = static_cast<std::size_t>(-1);
        }
    }
    // Skipped when the text holds a double underscore, because the length of an underline sets the
    // width of its field. Otherwise runs of three or more shrink: seven dots become three and then
    // one, six become two. Pairs stay, and blanks are not included.
    if (text.find("__") == std::string::npos)
        for (int code = 33; code <= 126; ++code)
            for (int run = 5; run >= 3; --run)
                ReplaceAll(text, std::string(static_cast<std::size_t>(run), static_cast<char>(code)),
                           std::string(1, static_cast<char>(code)));
    ReplaceAll(text, "&#145;", "'");
    ReplaceAll(text, "&#146;", "'");
    ReplaceAll(text, "&#147;", "\"");
    ReplaceAll(text, "&#148;", "\"");
    ReplaceAll(text, "&#150;", "--");
    ReplaceAll(text, "&#160;", " ");
    // Must follow the replacements above, which would no longer find their codes once the "&" in
    // them had been doubled.
    ReplaceAll(text, "&", "&&");
    return text;
}

// Drops everything from a "<" to the next ">". When a tag is not closed, the rest of the text is
// dropped with it.
std::string StripTags(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t gt = text.find('>', i);
            if (gt == std::string::npos)
                break;
            i = gt;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Only writes Temp.xml; loading it is left to the caller. The page is marked as changed before
// anything else, so it stays marked even when a blank file name returns false or the import
// throws.
bool ImportCSS(ActivePage& page, const std::string& strFileName) {
    page.SetIsDirty(true);
    if (common::Trim(strFileName).empty())
        return false;
    Import(page, strFileName).Run();
    return true;
}

bool ImportHtmlPage(ActivePage& page, const std::string& path, bool cleanUp) {
    bool loaded = false;
    common::Guarded("ImportHtmlPage", [&] {
        if (!ImportCSS(page, path))
            return;
        page.Retrieve(page.PageNumber, common::WorkingFolder() + "Temp.xml", "");
        // Set before the clean-up, so the result tells whether the page was loaded, not whether
        // the clean-up worked.
        loaded = true;
        if (cleanUp)
            StripBadTextFields(page);
    });
    return loaded;
}

// True when the centre of either one lies within the other, edges included. Mere overlap is not
// enough: at the same height, a box from 0 to 100 and a label from 90 to 300 have their centres at
// 50 and 195, so they do not count. The label with index 0 is left out.
bool TextBoxCoversLabel(ActivePage& page, const AXTextBox& t) {
    const float cx = t.Left() + t.Width() / 2, cy = t.Top() + t.Height() / 2;
    for (const auto& [index, b] : page.Surface().lab()) {
        if (index == 0)
            continue;
        const float bx = b->Left() + b->Width() / 2, by = b->Top() + b->Height() / 2;
        if (b->Left() <= cx && cx <= b->Left() + b->Width() && b->Top() <= cy && cy <= b->Top() + b->Height())
            return true;
        if (t.Left() <= bx && bx <= t.Left() + t.Width() && t.Top() <= by && by <= t.Top() + t.Height())
            return true;
    }
    return false;
}

void StripBadTextFields(ActivePage& page) {
    // Any failure ends the clean-up quietly; what was removed stays removed.
    try {
        designer::PageControls& pc = page.PageControls();
        // The control indexes are gathered first, because removing boxes while counting through
        // the collection would shift the positions still to be visited.
        std::vector<int> indexes;
        for (int p = 1; p <= pc.TextBoxes().Count(); ++p)
            indexes.push_back(pc.TextBoxes().Item(p)->vbIndex());
        for (const int index : indexes) {
            if (!TextBoxCoversLabel(page, page.Surface().txt()(index)))
                continue;
            // Looks up the box's position in the collection at this moment, since earlier removals
            // may have moved it.
            pc.TextBoxes().Remove(pc.GetNewCollNum("TextBox", index));
            pc.Reorder(common::page::Kind::TextBox);
        }
    } catch (const std::exception& e) {
        LogFailure("StripBadTextFields", e);
    }
}

} // namespace designer
