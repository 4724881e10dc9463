/*
 * Turns the tagged text of a form element into typed values and back, and shows and edits those
 * values as rows of a Properties window. The work is driven by tables: a public function visits
 * the Values variant to find the kind's type, and the templates then walk that type's property
 * descriptions. Reading depends on the program: the designer takes the whole description strictly,
 * the reader follows its own table of lines, and the processor retries a refused value by a looser
 * rule. Writing follows the same tables, with small per-kind differences kept in the FixUp
 * overloads. The shared state is a few function-local statics, built on first use and only read
 * afterwards.
 */
#include "common/page/Engine.h"
#include "common/page/EntryLayout.h"
#include "common/page/TagScan.h"
#include "common/page/ValueText.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace common::page {
namespace {

// --- reading -----------------------------------------------------------------------------------

template <class V>
bool TakeProperty(V& values, const Property<V>& p, std::string_view text, Codec codec, std::string& why) {
    return TakeMember(values, p.member, text, codec, why);
}

// Stops at the first refusal and names its tag. Members read before that point keep their new
// values, so after a problem the values are only partly filled.
template <class V>
std::optional<Problem> ReadDescribed(V& values, std::span<const Property<V>> list, const TagIndex& index) {
    std::string why;
    for (const Property<V>& p : list) {
        // A NameLine stands for text that the writer is handed as an argument, so there is no
        // member to read into.
        if (std::holds_alternative<NameLine>(p.member))
            continue;
        if (!TakeProperty(values, p, index.Value(p.tag), p.codec, why))
            return Problem{std::string(p.tag), why};
    }
    return std::nullopt;
}

// The described property of each of the reader's lines, in the lines' order; nullptr for a line that
// has none (the Name line of a kind whose description leaves it out).
template <class V>
std::vector<const Property<V>*> MatchLines(std::span<const Property<V>> list,
                                           std::span<const ReaderLine> lines) {
    std::vector<const Property<V>*> matched;
    for (const ReaderLine& line : lines) {
        const Property<V>* found = nullptr;
        for (const Property<V>& p : list)
            if (p.tag == line.tag) {
                found = &p;
                break;
            }
        // Only a Name line may go without a description, and its nullptr tells WriteReaderLines to
        // write the name itself. Another unmatched tag means that the two tables disagree, which
        // is a programming error and not bad input, so it throws.
        if (!found && line.tag != "Name")
            throw std::logic_error("The reader writes " + std::string(line.tag) +
                                   ", which its kind does not describe");
        matched.push_back(found);
    }
    return matched;
}

template <class V> std::span<const ReaderLine> LinesOf() {
    // Segments lie inside a free line and have tables of their own, so they are routed here and in
    // PropertiesOf. The code for the reader's lines can then treat them like a kind.
    if constexpr (std::is_same_v<V, SegmentValues>)
        return ReaderSegmentLines();
    else
        return ReaderLines<V>();
}
template <class V> std::span<const Property<V>> PropertiesOf() {
    if constexpr (std::is_same_v<V, SegmentValues>)
        return SegmentProperties();
    else
        return Describe<V>();
}
template <class V> const std::vector<const Property<V>*>& ReaderProperties() {
    // Matching compares each line with the descriptions, so it is done once per type and kept. The
    // result runs parallel to LinesOf<V>(): entry i belongs to line i, and both users index the
    // two together.
    static const std::vector<const Property<V>*> matched = MatchLines(PropertiesOf<V>(), LinesOf<V>());
    return matched;
}

// Goes by the reader's lines and not by the description, so a described property that has no line
// here keeps its fresh value. A line not marked read is only written. A line may carry a codec of
// its own, which then replaces the property's.
template <class V> std::optional<Problem> ReadReaderLines(V& values, const TagIndex& index) {
    const std::span<const ReaderLine> lines = LinesOf<V>();
    const auto& props = ReaderProperties<V>();
    std::string why;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Property<V>* p = props[i];
        if (!lines[i].read || !p || std::holds_alternative<NameLine>(p->member))
            continue;
        if (!TakeProperty(values, *p, index.Value(p->tag), lines[i].codec.value_or(p->codec), why))
            return Problem{std::string(p->tag), why};
    }
    return std::nullopt;
}

// Gives the rule for the second attempt. A codec without a looser counterpart comes back
// unchanged, so for it the second attempt merely repeats the first.
Codec Lenient(Codec codec) {
    switch (codec) {
    case Codec::Strict:
    case Codec::Strict16:
    case Codec::Rounded:
        return Codec::Leading;
    case Codec::Truth:
        return Codec::Shown;
    case Codec::StrictOnPage:
        return Codec::OnPage;
    default:
        return codec;
    }
}

// True where the rule that Take applies would certainly refuse the text: a blank number or a text that
// is no truth value. An entry lacks most of its kind's tags, and a refusal found by throwing costs more
// than the rest of the reading.
template <class V> bool RefusedOutright(const Property<V>& p, std::string_view text, Codec codec) {
    // False here only means that the rule has to be tried, while true skips it for good. A case
    // may therefore be added only if the rule is certain to refuse it, or good values would be
    // read by the looser rule instead.
    const bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
    return std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, NameLine>)
                return false;
            else {
                using T = std::remove_cvref_t<decltype(Plain(std::declval<V&>().*member))>;
                // The type is taken after Plain, so a wrapped member is judged by the value inside
                // it. A blank long long is refused under Strict and Strict16 but not under
                // Rounded, which goes on to the real rule.
                if constexpr (std::is_same_v<T, float>)
                    return blank && (codec == Codec::Strict || codec == Codec::StrictOnPage);
                else if constexpr (std::is_same_v<T, long long>)
                    return codec == Codec::Truth
                               ? !common::ToBoolean(text)
                               : blank && (codec == Codec::Strict || codec == Codec::Strict16);
                else if constexpr (std::is_same_v<T, bool>)
                    return codec != Codec::Shown && !common::ToBoolean(text);
                else
                    return false;
            }
        },
        p.member);
}

// A few tags of a text, found in one pass that looks at no other name, each value as TagIndex::Value
// gives it: cheaper than indexing every tag of an entry when only a handful of them are read.
class WantedTags {
public:
    // Notes where each wanted tag first opens and first closes. The text and the tags are kept as
    // views, so both must outlive this object, and a tag must not be empty because its first
    // character is compared before the rest.
    WantedTags(std::string_view text, std::span<const std::string_view> tags) : text_(text) {
        // Tags are read as TagIndex reads them.
        constexpr std::size_t npos = std::string_view::npos;
        found_.reserve(tags.size());
        for (const std::string_view tag : tags)
            found_.push_back({tag, npos, npos});
        // Each tag has two places to find, an opening and a closing one, and the scan ends as soon
        // as none is missing. Three tags start at 6. If one is absent, the scan runs to the end of
        // the text.
        std::size_t missing = 2 * found_.size();
        for (ShortTag t = NextShortTag(text, 0); t.lt != npos && missing > 0;
             t = NextShortTag(text, t.lt + 1)) {
            for (Found& f : found_) {
                if (f.tag.size() != t.name.size() || f.tag[0] != t.name[0] || f.tag != t.name)
                    continue;
                std::size_t& at = t.closing ? f.close : f.open;
                // The first occurrence counts and later ones are passed over, so a repeated tag
                // further down cannot move a value already found.
                if (at == npos) {
                    at = t.lt;
                    --missing;
                }
                // A name is credited to one slot only. Tags must therefore be given once each, as
                // PropertySelection does: a duplicate slot would never fill, and the scan would
                // lose its early end.
                break;
            }
        }
    }
    std::string_view Value(std::string_view tag) const {
        for (const Found& f : found_) {
            // The tags asked for are mostly the very texts the selection was made of.
            if (f.tag.size() != tag.size() || (f.tag.data() != tag.data() && f.tag != tag))
                continue;
            // Without a closing tag there is no value, whether or not the tag was opened.
            if (f.close == std::string_view::npos)
                return {};
            // The 2 stands for the angle brackets of the opening tag. In "<Left>15</Left>" the tag
            // opens at 0 and closes at 8, so the value starts at 0 + 4 + 2 = 6 and is 8 - 0 - 4 -
            // 2 = 2 characters long: "15".
            if (f.open != std::string_view::npos && f.open < f.close)
                return text_.substr(f.open + tag.size() + 2, f.close - f.open - tag.size() - 2);
            // Reached when the first closing tag stands before the first opening one or no opening
            // tag was found. Subtracting the offsets would wrap there, so the general lookup
            // decides.
            return fallback_ = common::GetValue(tag, text_);
        }
        return {};
    }

private:
    struct Found {
        std::string_view tag;
        std::size_t open, close;
    };
    std::string_view text_;
    std::vector<Found> found_;
    // Owns the text of the last general lookup, since the other values are views into the entry.
    // The next such lookup overwrites it, so a value must be used before another one is asked for.
    // It is mutable because Value is const.
    mutable std::string fallback_;
};

// A value is taken by its own rule and, where that refuses it, by the lenient one.
template <class V, class Index>
void ReadOneLeniently(V& values, const Property<V>& p, const Index& index, std::string& why) {
    if (std::holds_alternative<NameLine>(p.member))
        return;
    const std::string_view text = index.Value(p.tag);
    // The result of the second attempt is dropped, so this way of reading reports no problem and
    // why is only scratch space. The test for a certain refusal comes first to spare the cost of a
    // throw.
    if (RefusedOutright(p, text, p.codec) || !TakeProperty(values, p, text, p.codec, why))
        TakeProperty(values, p, text, Lenient(p.codec), why);
}
template <class V> void ReadLeniently(V& values, const TagIndex& index) {
    std::string why;
    for (const Property<V>& p : Describe<V>())
        ReadOneLeniently(values, p, index, why);
}

template <class V> std::optional<Problem> ReadInto(V& values, const TagIndex& index, Program program) {
    // The processor's branch has no problem to give, since the lenient reading swallows refusals.
    // The two strict branches below pass on the first one they meet.
    if (program == Program::Processor) {
        ReadLeniently(values, index);
        return std::nullopt;
    }
    return program == Program::Reader ? ReadReaderLines(values, index)
                                      : ReadDescribed(values, Describe<V>(), index);
}

template <class V, std::size_t I = 0> constexpr Kind KindOfType() {
    // Relies on the alternatives of Values standing in the order of Kind, as MakeValues does too.
    // Reordering one without the other would give values the wrong kind without an error. A type
    // that is not in the variant fails to compile once the index runs past the end.
    if constexpr (std::is_same_v<V, std::variant_alternative_t<I, Values>>)
        return static_cast<Kind>(I);
    else
        return KindOfType<V, I + 1>();
}

// --- writing -----------------------------------------------------------------------------------

bool Writes(Writer writer, Program program) {
    // The second half is true when both sides agree: a designer's line for the designer, or a line
    // not meant for the designer in another program. The reader does not come through here,
    // because its own table decides what it writes.
    return writer == Writer::Both || (writer == Writer::Designer) == (program == Program::Designer);
}

template <class V> std::string TextOf(const V& values, const Property<V>& p, std::string_view name) {
    return MemberText(values, p.member, name);
}

// What a kind writes differently from its description, in one place: FixesUp names the lines, FixUp
// gives their text.
template <class V> bool FixesUp(const V&, std::string_view, Program) {
    // The default for a kind with nothing to fix. A plain overload for a kind's own type wins over
    // this template, but it has to stand above WriteLine: a later one in this unnamed namespace
    // would not be found, and the default would be used silently. FixesUp and FixUp must name the
    // same tags, because WriteLine asks FixUp only after FixesUp agrees.
    return false;
}
template <class V> std::string FixUp(const V&, std::string_view, std::string text, Program) {
    return text;
}
bool FixesUp(const AudioSignBoxValues&, std::string_view tag, Program program) {
    return program == Program::Reader && tag == "IsSaved";
}
std::string FixUp(const AudioSignBoxValues& values, std::string_view tag, std::string text, Program program) {
    // The reader counts a signature as saved once it is signed.
    if (program == Program::Reader && tag == "IsSaved")
        return common::BoolText(values.IsSigned);
    return text;
}
bool FixesUp(const TextBoxValues&, std::string_view tag, Program program) {
    return program == Program::Designer && tag == "FieldName";
}
std::string FixUp(const TextBoxValues&, std::string_view tag, std::string text, Program program) {
    // The designer writes a field name without the blanks and line ends around it.
    if (program == Program::Designer && tag == "FieldName")
        common::TrimWhiteSpace(text);
    return text;
}
bool FixesUp(const DropDownBoxValues&, std::string_view tag, Program program) {
    return program == Program::Designer && tag == "Style";
}
// A text such as "2 - List" goes out as "2". An empty text stays empty, since substr(0, 1) accepts
// it.
std::string FixUp(const DropDownBoxValues&, std::string_view tag, std::string text, Program program) {
    // The designer keeps the style's first digit.
    if (program == Program::Designer && tag == "Style")
        text = text.substr(0, 1);
    return text;
}

// One line "<tag>value</tag>" of the property, its value written without a copy of its own.
template <class V>
void WriteLine(std::string& out, const V& values, const Property<V>& p, std::string_view tag,
               std::string_view name, Program program, int tabs) {
    // The fix is looked up by the property's own tag, while the line goes out under the tag passed
    // in. Only these lines pay for a string of their own.
    if (FixesUp(values, p.tag, program)) {
        common::AppendTagLine(out, tag, FixUp(values, p.tag, TextOf(values, p, name), program), tabs);
        return;
    }
    std::visit(
        [&](auto m) {
            // The ValueChars object is a temporary that lives until the append has returned. Its
            // text must not be kept in a variable beyond that statement.
            if constexpr (std::is_same_v<decltype(m), NameLine>)
                common::AppendTagLine(out, tag, name, tabs);
            else
                common::AppendTagLine(out, tag, ValueChars(Plain(values.*m)).Text(), tabs);
        },
        p.member);
}

// Writes the lines in the reader's order, including those it does not read back, and ignores each
// property's writer setting. The name is used both for a described NameLine and for a Name line
// without a description.
template <class V> void WriteReaderLines(std::string& out, const V& values, std::string_view name, int tabs) {
    const std::span<const ReaderLine> lines = LinesOf<V>();
    const auto& props = ReaderProperties<V>();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line's own indent wins, and 0 means that it has none and takes the caller's.
        const int lineTabs = lines[i].tabs ? lines[i].tabs : tabs;
        if (const Property<V>* p = props[i])
            WriteLine(out, values, *p, lines[i].tag, name, Program::Reader, lineTabs);
        else
            common::AppendTagLine(out, lines[i].tag, name, lineTabs);
    }
}

template <class V>
void WriteLines(std::string& out, const V& values, std::string_view name, Program program, int tabs) {
    if (program == Program::Reader)
        return WriteReaderLines(out, values, name, tabs);
    const auto list = Describe<V>();
    const bool nameInList = std::any_of(list.begin(), list.end(), [](const Property<V>& p) {
        return std::holds_alternative<NameLine>(p.member);
    });
    // Where the description has no place for the name, it goes first. An empty name leaves the
    // line out, which is what the free line's header relies on.
    if (!nameInList && !name.empty())
        common::AppendTagLine(out, "Name", name, tabs);
    for (const Property<V>& p : list)
        if (Writes(p.writer, program))
            WriteLine(out, values, p, p.tag, name, program, tabs);
}

// The general body, at two tabs and under the kind's array name. The overloads for the grid and
// the free line below are plain functions and are preferred for their types.
template <class V> void WriteBody(std::string& out, const V& values, Program program) {
    WriteLines(out, values, Facts(KindOfType<V>()).array, program, 2);
}
void WriteBody(std::string& out, const GridBoxValues& values, Program program) {
    WriteLines(out, values, "grd", program, 2);
    // The cell lists close with an empty line.
    out += "\r\n";
}
void WriteBody(std::string& out, const FreeLineValues& values, Program program) {
    out += "\t\t<FL-Header>\r\n";
    WriteLines(out, values, {}, program, 3);
    out += "\t\t</FL-Header>\r\n";
    for (std::size_t i = 0; i < values.Segments.size(); ++i) {
        // Numbers run on from FirstSegment: with FirstSegment 1, the third segment (i = 2) becomes
        // Segment_3. How many are written depends on the vector, whereas ReadSegments goes by
        // LastSegment, so code that adds or removes segments has to keep LastSegment in step.
        const std::string section =
            "Segment_" + std::to_string(values.FirstSegment + static_cast<long long>(i));
        out.append("\t\t<").append(section).append(">\r\n");
        if (program == Program::Reader)
            WriteReaderLines(out, values.Segments[i], "lin", 3);
        else
            for (const Property<SegmentValues>& p : SegmentProperties())
                WriteLine(out, values.Segments[i], p, p.tag, "lin", program, 3);
        out.append("\t\t</").append(section).append(">\r\n");
    }
}

// Needs the header to be read first, because FirstSegment and LastSegment set the range. For the
// designer, a text of 160 characters gives a limit of 160 / 16 + 1 = 11: a difference of 10
// between the two passes and one of 11 is refused. Segments are appended, so the values should
// come in without any.
std::optional<Problem> ReadSegments(FreeLineValues& values, const TagIndex& index, Program program) {
    // A last number below the first, such as 1 and 0, is an empty line and no problem.
    if (values.LastSegment < values.FirstSegment)
        return std::nullopt;
    // The designer refuses a count beyond what the text can hold before anything is made for it; the
    // reader keeps the segments up to the first missing one, which such a count soon reaches.
    if (program == Program::Designer &&
        values.LastSegment - values.FirstSegment >= static_cast<long long>(index.Text().size() / 16 + 1))
        return Problem{"LastSegment", "Overflow"};
    for (long long k = values.FirstSegment; k <= values.LastSegment; ++k) {
        // Each segment gets an index over its own section only, so that equal tags in neighbouring
        // segments cannot be mixed up.
        const TagIndex section(index.Value("Segment_" + std::to_string(k)));
        SegmentValues segment;
        std::optional<Problem> problem = program == Program::Reader
                                             ? ReadReaderLines(segment, section)
                                             : ReadDescribed(segment, SegmentProperties(), section);
        if (problem) {
            // The section is put in front of the tag, so a refused tag T in the third of the
            // segments numbered from 1 is reported as Segment_3|T. The segments before it stay in
            // the values.
            problem->property = "Segment_" + std::to_string(k) + "|" + problem->property;
            return problem;
        }
        values.Segments.push_back(segment);
    }
    return std::nullopt;
}

// --- the Properties window ------------------------------------------------------------------------

template <class V> std::string Shown(const V& values, const Property<V>& p) {
    return std::visit(
        [&](auto member) -> std::string {
            if constexpr (std::is_same_v<decltype(member), NameLine>)
                return {};
            else {
                const auto& v = Plain(values.*member);
                // A yes/no row may be backed by a number. Any value other than 0 shows as true, so
                // -1 and 1 look the same in the window.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, long long>)
                    return p.editor == Editor::YesNo ? common::BoolText(v != 0) : ValueText(v);
                else
                    return ValueText(v);
            }
        },
        p.member);
}

// The rows follow the kind's window text, a list of names separated by "|", and not the order of
// the description. "A|B" gives A and then B, and a bar at the very end adds no row.
template <class V> std::vector<Row> RowsOf(const V& values) {
    std::vector<Row> rows;
    std::string_view window = SheetOf<V>().window;
    while (!window.empty()) {
        const std::size_t bar = window.find('|');
        const std::string_view name = window.substr(0, bar);
        window = bar == std::string_view::npos ? std::string_view() : window.substr(bar + 1);
        const auto list = Describe<V>();
        const auto p =
            std::find_if(list.begin(), list.end(), [&](const Property<V>& q) { return q.row == name; });
        if (p != list.end())
            rows.push_back({std::string(p->row), std::string(p->note), Shown(values, *p), p->editor, p->tag});
        else
            rows.push_back({std::string(name), {}, {}, Editor::None, {}}); // the kind's own row
    }
    return rows;
}

// --- editing -----------------------------------------------------------------------------------
//
// A typed value takes its row's editor's rule: a list row takes the digit its text begins with ("1 -
// Inset" gives 1) and a list of letters its first letter ("Decimal" gives "D"); a number row a whole
// number within 16 bits or, for a place or a size, any number; a colour a 32-bit whole number; a yes/no
// row a truth, stored -1 or 0 where it is a number. A value that does not convert is refused.

bool Blank(std::string_view text) {
    // Only spaces count as blank here. A tab is content and goes on to the row's rule, unlike in
    // RefusedOutright, which ignores tabs as well.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The Edit overloads are chosen by the member's type, and the editor then picks the rule within
// one. They refuse by throwing, which ApplyTo turns into a Problem.
void Edit(std::string& member, std::string_view text, Editor editor) {
    // What a picker gives (a command list, a file name) is built by the system, not typed.
    if (editor != Editor::Picker && common::BreaksTagText(text))
        throw std::invalid_argument(common::ReservedCharacterMessage('<'));
    // The cut comes after the check above, so a reserved character anywhere in the typed text is
    // refused, even where only the first letter would be kept.
    if (editor == Editor::List)
        text = text.substr(0, 1);
    member.assign(text);
}
// A number row is converted and written out again, so the stored text has the plain form of the
// number. The cast in the other branch selects the string overload; without it this function would
// call itself without end.
void Edit(ItemText& member, std::string_view text, Editor editor) {
    if (editor == Editor::Number)
        member = std::to_string(common::StrictInt16(text));
    else
        Edit(static_cast<std::string&>(member), text, editor);
}
void Edit(float& member, std::string_view text, Editor) {
    member = common::StrictSingle(text);
}
void Edit(long long& member, std::string_view text, Editor editor) {
    switch (editor) {
    case Editor::YesNo:
        member = common::StrictBoolean(text) ? -1 : 0;
        break;
    case Editor::List:
        member = common::FirstCharInt16(text);
        break;
    case Editor::Number:
        member = common::StrictInt16(text);
        break;
    default:
        member = common::StrictInt32(text);
    }
}
void Edit(bool& member, std::string_view text, Editor editor) {
    // A list row counts as true for any leading digit but 0: "0 - None" gives false and "2 -
    // Double" gives true.
    member = editor == Editor::List ? common::FirstCharInt16(text) != 0 : common::StrictBoolean(text);
}
void Edit(ColourNumber& member, std::string_view text, Editor editor) {
    Edit(member.value, text, editor);
    // Set only once the value has been converted, because a refused text leaves by an exception on
    // the line above.
    member.number = true;
}
template <class T> void Edit(Loose<T>& member, std::string_view text, Editor editor) {
    Edit(member.value, text, editor);
}

// Whether a row takes a blank value: text rows do, the others leave their value as it was. A kind
// that leaves every value as it was for a blank says so here.
template <class V> bool TakesBlank(const Property<V>& p) {
    return p.editor == Editor::Text || p.editor == Editor::Picker;
}
// This and the overloads below replace the general rule for their kinds. Like the FixUp overloads,
// they must stay above the template that calls them, here ApplyTo, or the general rule would apply
// again.
bool TakesBlank(const Property<BitmapValues>&) {
    return false;
}
bool TakesBlank(const Property<AudioSignBoxValues>&) {
    return false;
}
bool TakesBlank(const Property<GridBoxValues>&) {
    return false;
}
bool TakesBlank(const Property<TextBoxValues>& p) {
    // A text box's references are kept when the row is cleared.
    return p.tag != "Sec508Refs" && (p.editor == Editor::Text || p.editor == Editor::Picker);
}

// What a kind refuses beyond its editors' rules.
template <class V> void CheckEdit(const Property<V>&, std::string_view) {}
void CheckEdit(const Property<ArtShapeValues>& p, std::string_view text) {
    // A shape's border is drawn a whole number of pixels wide: 1.5 is refused, not rounded.
    if (p.tag == "BorderWidth") {
        // Runs before the value is stored. A text that is no number is refused by StrictNumber
        // itself, while 2.0 equals its floor and passes.
        const double width = common::StrictNumber(text);
        if (width != std::floor(width))
            throw common::ValueError("Invalid property value");
    }
}

// The first property with this row name and a real editor takes the text. A row whose editor is
// None is skipped, so trying to edit it ends in the same answer as an unknown name.
template <class V> std::optional<Problem> ApplyTo(V& values, std::string_view row, std::string_view text) {
    for (const Property<V>& p : Describe<V>()) {
        if (p.row != row || p.editor == Editor::None)
            continue;
        // A blank that the row does not take is no error: the old value stays and no problem is
        // reported.
        if (Blank(text) && !TakesBlank(p))
            return std::nullopt;
        // The edit is made on a copy that replaces the values only after the check and the
        // conversion have passed. A refused text therefore leaves the element exactly as it was.
        V edited = values;
        try {
            CheckEdit(p, text);
            std::visit(
                [&](auto member) {
                    if constexpr (!std::is_same_v<decltype(member), NameLine>)
                        Edit(edited.*member, text, p.editor);
                },
                p.member);
        } catch (const std::exception& e) {
            return Problem{std::string(row), e.what()};
        }
        values = std::move(edited);
        return std::nullopt;
    }
    return Problem{std::string(row), "There is no such property"};
}

} // namespace

Values MakeValues(Kind kind) {
    // One fresh element per kind is built on the first call and copied from then on. Element K
    // holds alternative K, which is why the kind can serve directly as the index; it must be below
    // kKindCount.
    static const std::array<Values, kKindCount> fresh = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<Values, kKindCount>{Values(std::in_place_index<K>)...};
    }(std::make_index_sequence<kKindCount>{});
    return fresh[static_cast<std::size_t>(kind)];
}

ReadOutcome ReadEntry(Kind kind, std::string_view entry, Program program) {
    return ReadEntry(kind, TagIndex(entry), program);
}

ReadOutcome ReadEntry(Kind kind, const TagIndex& index, Program program) {
    // Starts from a fresh element, so a member that the program does not read has its default. The
    // values are returned beside a problem too, filled up to the point where reading stopped.
    ReadOutcome outcome{MakeValues(kind), std::nullopt};
    std::visit(
        [&](auto& v) {
            outcome.problem = ReadInto(v, index, program);
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, FreeLineValues>)
                if (!outcome.problem)
                    outcome.problem = ReadSegments(v, index, program);
        },
        outcome.values);
    return outcome;
}

PropertySelection::PropertySelection(Kind kind, std::span<const std::string_view> tags) : kind_(kind) {
    std::visit(
        [&](const auto& v) {
            const auto list = Describe<std::decay_t<decltype(v)>>();
            for (const std::string_view tag : tags) {
                // Remembering the size shows whether the tag matched at all. The loop does not
                // stop at the first match, so a tag described twice selects both properties.
                const std::size_t before = places_.size();
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (list[i].tag == tag)
                        places_.push_back(i);
                if (places_.size() == before)
                    throw std::logic_error("The kind does not describe " + std::string(tag));
                // The description's own text, which lasts.
                if (std::find(tags_.begin(), tags_.end(), tag) == tags_.end())
                    tags_.push_back(list[places_.back()].tag);
            }
        },
        MakeValues(kind));
    // Sorting brings repeated places together, which unique needs, and makes reading follow the
    // description: 5, 2, 5 becomes 2, 5. Tags keeps the order in which the tags were asked for, so
    // the two lists do not run parallel.
    std::sort(places_.begin(), places_.end());
    places_.erase(std::unique(places_.begin(), places_.end()), places_.end());
}

// Filters a list for a kind before it is given to PropertySelection, which throws on a tag that
// the kind does not describe. Order and repeats are kept.
std::vector<std::string_view> DescribedTags(Kind kind, std::span<const std::string_view> tags) {
    std::vector<std::string_view> described;
    std::visit(
        [&](const auto& v) {
            const auto list = Describe<std::decay_t<decltype(v)>>();
            for (const std::string_view tag : tags)
                if (std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.tag == tag; }))
                    described.push_back(tag);
        },
        MakeValues(kind));
    return described;
}

// Narrows a selection to the tags whose values need converting, leaving out those with the Text
// codec. The new selection is made from tags, so where two properties share a tag and one of them
// qualifies, both are selected.
PropertySelection Decoded(const PropertySelection& selection) {
    std::vector<std::string_view> tags;
    std::visit(
        [&](const auto& v) {
            const auto list = Describe<std::decay_t<decltype(v)>>();
            for (const std::size_t at : selection.Places())
                if (list[at].codec != Codec::Text)
                    tags.push_back(list[at].tag);
        },
        MakeValues(selection.kind()));
    return PropertySelection(selection.kind(), tags);
}

Values ReadSelected(const PropertySelection& selection, std::string_view entry) {
    Values values = MakeValues(selection.kind());
    // Searches the entry once for the selected tags. Members outside the selection keep the
    // defaults from MakeValues.
    const WantedTags index(entry, selection.Tags());
    std::visit(
        [&](auto& v) {
            const auto list = Describe<std::decay_t<decltype(v)>>();
            std::string why;
            for (const std::size_t at : selection.Places())
                ReadOneLeniently(v, list[at], index, why);
        },
        values);
    return values;
}

namespace {

// Values given beside their tags, read as an index of the entry would give them.
class GivenTags {
public:
    GivenTags(std::span<const std::string_view> tags, std::span<const std::string_view> values)
        : tags_(tags), values_(values) {}
    std::string_view Value(std::string_view tag) const {
        // Value i belongs to tag i. If fewer values than tags are given, the remaining tags read
        // as empty. The pointers are compared before the characters because both texts usually
        // come from the same description.
        for (std::size_t i = 0; i < tags_.size() && i < values_.size(); ++i)
            if (tags_[i].size() == tag.size() && (tags_[i].data() == tag.data() || tags_[i] == tag))
                return values_[i];
        return {};
    }

private:
    std::span<const std::string_view> tags_, values_;
};

template <class Index>
void ReadSelectedFrom(const PropertySelection& selection, const Index& index, Values& values) {
    // Lets a caller reuse one object for many entries. Only an object of another kind is replaced
    // as a whole; otherwise members outside the selection keep what they held, which may come from
    // the entry read before.
    if (KindOf(values) != selection.kind())
        values = MakeValues(selection.kind());
    std::visit(
        [&](auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Kept per type, so that resetting a few members does not build a whole element on
            // each call.
            static const V fresh{};
            const auto list = Describe<V>();
            std::string why;
            for (const std::size_t at : selection.Places()) {
                // A value the lenient rule cannot take either stays as a fresh element has it.
                std::visit(
                    [&](auto member) {
                        if constexpr (!std::is_same_v<decltype(member), NameLine>)
                            v.*member = fresh.*member;
                    },
                    list[at].member);
                ReadOneLeniently(v, list[at], index, why);
            }
        },
        values);
}

} // namespace

void ReadSelected(const PropertySelection& selection, std::string_view entry, Values& values) {
    ReadSelectedFrom(selection, WantedTags(entry, selection.Tags()), values);
}

// The values must stand in the order of selection.Tags(), since they are matched by position.
void ReadSelected(const PropertySelection& selection, std::span<const std::string_view> tagValues,
                  Values& values) {
    ReadSelectedFrom(selection, GivenTags(selection.Tags(), tagValues), values);
}

// Takes the first property with the tag and gives its text without the per-kind fixes, so it can
// differ from the line that WriteEntry puts out. An unknown tag gives an empty text, just like an
// empty value.
std::string PropertyText(const Values& values, std::string_view tag) {
    return std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            for (const Property<V>& p : Describe<V>())
                if (p.tag == tag)
                    return MemberText(v, p.member, Facts(kKindOf<V>).array);
            return std::string();
        },
        values);
}

namespace {

// The entry's opening line, the body, and its closing line.
template <class Body> void WriteBlock(std::string& out, Kind kind, int number, Body&& body) {
    const std::string_view block = Facts(kind).block;
    // The longest 32-bit number, -2147483648, has 11 characters, so to_chars cannot run out of
    // room here and its error code is not looked at.
    char digits[12];
    const std::string_view n(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
    out.append("\t<").append(block).append("_").append(n).append(">\r\n");
    body();
    out.append("\t</").append(block).append("_").append(n).append(">\r\n");
}

// The truth a member holds; nothing for a member of another type.
template <class V> std::optional<bool> TruthOf(const V& values, const Member<V>& member) {
    return std::visit(
        [&](auto m) -> std::optional<bool> {
            if constexpr (!std::is_same_v<decltype(m), NameLine>) {
                // Only a member whose plain type is bool counts. A truth kept in a long long gives
                // nothing and is then written like other numbers.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Plain(values.*m))>, bool>)
                    return Plain(values.*m);
            }
            return std::nullopt;
        },
        member);
}

template <class V> void WriteLaidOut(std::string& out, const V& values, const EntryLayout& layout) {
    const std::string_view name = Facts(KindOfType<V>()).array;
    const auto list = Describe<V>();
    // The layout alone decides which lines appear and in what order; a property's writer setting
    // is not consulted. A tag that the kind does not describe throws in the middle of the entry,
    // so out may by then hold part of it.
    for (const LayoutLine& line : layout.lines) {
        const auto p =
            std::find_if(list.begin(), list.end(), [&](const Property<V>& q) { return q.tag == line.tag; });
        if (p == list.end()) {
            if (line.tag != "Name")
                throw std::logic_error("A layout writes " + std::string(line.tag) +
                                       ", which its kind does not describe");
            common::AppendTagLine(out, line.tag, name, 2);
        } else if (const std::optional<bool> truth =
                       layout.truthsAsNumbers ? TruthOf(values, p->member) : std::nullopt) {
            // Written directly, past WriteLine, so the designer's fixes do not apply to a truth
            // put out as a number.
            common::AppendTagLine(out, line.tag, common::FlagText(*truth), 2);
        } else {
            WriteLine(out, values, *p, line.tag, name, Program::Designer, 2);
        }
        // Takes back the two characters of the line end just written, so the next line, or the
        // entry's closing tag, follows on the same line.
        if (!line.ends)
            out.resize(out.size() - 2);
    }
}

} // namespace

void WriteEntry(std::string& out, const Values& values, int number, Program program) {
    WriteBlock(out, KindOf(values), number,
               [&] { std::visit([&](const auto& v) { WriteBody(out, v, program); }, values); });
}

std::string EntryText(const Values& values, int number, Program program) {
    std::string out;
    WriteEntry(out, values, number, program);
    return out;
}

void WriteEntry(std::string& out, const Values& values, int number, const EntryLayout& layout) {
    // Both checks come before the opening line is written, so a refused call leaves out untouched.
    if (KindOf(values) != layout.kind)
        throw std::logic_error("A layout of another kind than the values'");
    if (layout.kind == Kind::FreeLine)
        throw std::logic_error("A free line's segments have no layout");
    WriteBlock(out, layout.kind, number,
               [&] { std::visit([&](const auto& v) { WriteLaidOut(out, v, layout); }, values); });
}

std::string EntryText(const Values& values, int number, const EntryLayout& layout) {
    std::string out;
    WriteEntry(out, values, number, layout);
    return out;
}

std::vector<Row> Rows(const Values& values) {
    return std::visit([](const auto& v) { return RowsOf(v); }, values);
}

std::string PropertyList(Kind kind) {
    // The fresh element serves only to pick the kind's type for SheetOf; its values are not looked
    // at.
    return std::visit([](const auto& v) { return std::string(SheetOf<std::decay_t<decltype(v)>>().multi); },
                      MakeValues(kind));
}

std::optional<Problem> ApplyRow(Values& values, std::string_view row, std::string_view text) {
    return std::visit([&](auto& v) { return ApplyTo(v, row, text); }, values);
}

std::optional<BoxRef> BoxOf(Values& values) {
    return std::visit(
        [](auto& v) -> std::optional<BoxRef> {
            // Decided for each type at compile time. A kind that is not Boxed gives nothing, so
            // callers have to test the result before using it.
            if constexpr (Boxed<std::decay_t<decltype(v)>>)
                return BoxRef{v.Left, v.Top, v.Width, v.Height};
            else
                return std::nullopt;
        },
        values);
}

std::optional<EndsRef> EndsOf(Values& values) {
    return std::visit(
        [](auto& v) -> std::optional<EndsRef> {
            // SegmentValues is ruled out by name, so meeting Ended is not enough for it.
            if constexpr (Ended<std::decay_t<decltype(v)>> &&
                          !std::is_same_v<std::decay_t<decltype(v)>, SegmentValues>)
                return EndsRef{v.X1, v.Y1, v.X2, v.Y2};
            else
                return std::nullopt;
        },
        values);
}

} // namespace common::page
