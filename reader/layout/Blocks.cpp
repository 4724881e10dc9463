/*
 * Reads the templates of control groups as tagged text and works on their pasted copies on the
 * page. A template is cut from the footer, split into lines and then into element names, and those
 * lines or names feed the functions that find its table, its first field and its outer edges. On
 * the page, elements are matched by BlockName and BlockNum in one walk over the block kinds, while
 * table rows are measured from the controls on the surface. No state is kept here between calls.
 */
#include "reader/layout/Blocks.h"

#include "reader/document/ActiveDocument.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <algorithm>
#include <stdexcept>

namespace reader {

std::string TemplateText(const std::string& footer, const std::string& groupName) {
    // The lookup name is the group name behind a constant prefix, so a group Items is read from
    // @#$%Items.
    std::string text = common::GetValue("@#$%" + groupName, footer);
    text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    return text;
}

// Text after the last separator is kept even when empty: "a|b|" split at "|" gives "a", "b" and
// "", and an empty text gives one empty part. The separator must not be empty, as the search would
// then find it at the same place forever.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + separator.size();
    }
}

std::vector<std::string> TemplateLines(const std::string& templateText) {
    // Only the pair CR LF ends a line; a lone LF stays inside its line.
    return SplitText(templateText, "\r\n");
}

std::vector<std::string> ElementTags(const std::vector<std::string>& lines) {
    std::vector<std::string> tags;
    for (auto& t : common::SplitBars(common::ListControlTags(lines)))
        if (!t.empty())
            tags.push_back(t);
    return tags;
}

std::string GroupTable(const std::vector<std::string>& tags, const std::string& templateText) {
    for (auto& tag : tags) {
        std::string table = common::GetDeepValue(tag + "|TableName", templateText);
        if (!table.empty())
            return table;
    }
    return {};
}

namespace {

// A whole number written in a template; anything else is an error for the calling command.
int TemplateNumber(const std::string& tag, const std::string& line) {
    const std::string text = common::Trim(common::GetValue(tag, line));
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text has to be used up: "12px" stops after 2 of 4 characters and throws. The empty
    // text needs its own test, because there used and size are both 0. A number outside the double
    // range lands here too, through the catch that sets used to 0.
    if (text.empty() || used != text.size())
        throw std::invalid_argument("Type mismatch: " + tag + " \"" + text + "\" is no number");
    return static_cast<int>(common::CLng(value));
}

// The start value is also the upper limit: with start 9000, the values 1200 and 300 give 300, and
// lines without the tag give 9000.
int Smallest(const std::vector<std::string>& lines, const std::string& tag, int start) {
    int result = start;
    for (auto& line : lines)
        if (line.find("<" + tag + ">") != std::string::npos)
            result = std::min(result, TemplateNumber(tag, line));
    return result;
}

// The pairing follows the order of the lines: a size is remembered until the next place comes.
int FarthestEdge(const std::vector<std::string>& lines, const std::string& placeTag, const std::string& sizeTag) {
    int result = 0, size = 0;
    for (auto& line : lines) {
        // The size is read before the place, so a line with both tags pairs them. A Height of 300
        // followed by a Top of 1200 gives the edge 1500. The result starts at 0 and so is never
        // negative.
        if (line.find("<" + sizeTag + ">") != std::string::npos)
            size = TemplateNumber(sizeTag, line);
        if (line.find("<" + placeTag + ">") != std::string::npos)
            result = std::max(result, TemplateNumber(placeTag, line) + size);
    }
    return result;
}

} // namespace

int GetTemplateTop(const std::vector<std::string>& lines, int surfaceTwips) {
    return Smallest(lines, "Top", surfaceTwips);
}
int GetTemplateLeft(const std::vector<std::string>& lines, int surfaceTwips) {
    return Smallest(lines, "Left", surfaceTwips);
}
int GetTemplateBottom(const std::vector<std::string>& lines) {
    return FarthestEdge(lines, "Top", "Height");
}
int GetTemplateRight(const std::vector<std::string>& lines) {
    return FarthestEdge(lines, "Left", "Width");
}

std::string GetFirstGroupField(const std::vector<std::string>& tags, const std::string& templateText,
                               int surfaceHeightTwips, int surfaceWidthTwips) {
    long bestTop = surfaceHeightTwips, bestLeft = surfaceWidthTwips;
    std::string result;
    for (auto& tag : tags) {
        const long left = common::CLng(common::Val(common::GetDeepValue(tag + "|Left", templateText)));
        const long top = common::CLng(common::Val(common::GetDeepValue(tag + "|Top", templateText)));
        // Both coordinates must be no greater than the best so far, so an element that is higher
        // but further right does not replace it: after one at top 600, left 300, one at top 300,
        // left 900 is passed over. On equal places the later tag wins.
        if (top <= bestTop && left <= bestLeft) {
            bestTop = top;
            bestLeft = left;
            result = common::GetDeepValue(tag + "|FieldName", templateText);
        }
    }
    return result;
}

void AddBlockPlaceholders(std::string& templateText) {
    for (const common::page::Kind kind : kBlockKinds) {
        // Blocks are numbered from 1 without gaps: the first number with no content ends the
        // search for this kind.
        for (int n = 1;; ++n) {
            const std::string name = std::string(common::page::Facts(kind).block) + "_" + std::to_string(n);
            const std::string block = common::GetValue(name, templateText);
            if (block.empty())
                break;
            if (block.find("<BlockName>") != std::string::npos)
                continue;
            const std::string closing = "</" + name + ">";
            const std::string marked = "<BlockName></BlockName>\r\n<BlockNum></BlockNum>\r\n" + closing;
            // The inserted text ends with the closing tag itself, so the search goes on behind all
            // of it; starting any earlier would find the same tag again and never end.
            for (std::size_t at = templateText.find(closing); at != std::string::npos;
                 at = templateText.find(closing, at + marked.size()))
                templateText.replace(at, closing.size(), marked);
        }
    }
}

namespace {

// Calls f with each collection of the block kinds, in their order; f returns true to stop.
template <class F> void ForEachBlockKind(PageControls& pc, F&& f) {
    // The flag lives outside the lambda because the collections differ in type and the visitor's
    // answer has to reach the loop.
    bool stop = false;
    for (const common::page::Kind kind : kBlockKinds) {
        pc.WithCollection(kind, [&](auto& collection) { stop = f(collection); });
        if (stop)
            return;
    }
}

} // namespace

int GetHighestBlockNum(ActiveDocument& document, const std::string& groupName) {
    int highest = 0;
    ForEachBlockKind(document.Page().PageControls(), [&](auto& collection) {
        for (auto& e : collection)
            if (e->values.BlockName == groupName && e->values.BlockNum > highest)
                highest = static_cast<int>(e->values.BlockNum);
        // The first kind that holds a numbered copy of the group decides, and later kinds are not
        // visited. With copies 1 and 2 among its elements the result is 2; with no copy in any
        // kind it is 0.
        return highest >= 1;
    });
    return highest;
}

void RemoveBlockElements(ActiveDocument& document, const std::string& groupName, int blockNum) {
    ForEachBlockKind(document.Page().PageControls(), [&](auto& collection) {
        // Counting down keeps the numbers of the elements still to be visited unchanged when one
        // is removed.
        for (int i = collection.Count(); i >= 1; --i) {
            auto& e = collection.Item(i);
            if (e->values.BlockName == groupName && e->values.BlockNum == blockNum)
                collection.Remove(i);
        }
        return false;
    });
}

bool IsTableOnPage(frmDesign& surface, const std::string& tableName) {
    const QString table = common::FromAnsi(tableName);
    bool found = false;
    ForEachRowFamily(surface, [&](auto& family) {
        for (auto& [index, c] : family)
            found = found || c->TableName() == table;
    });
    return found;
}

bool IsAnchorOnPage(frmDesign& surface, const std::string& text) {
    const std::size_t anchor = text.find("Anchor=");
    // Seven characters are skipped to get behind "Anchor="; without that word the value starts at
    // offset 6. If no "^" follows, the value stays empty and is compared as such.
    const std::size_t start = anchor == std::string::npos ? 6 : anchor + 7;
    std::string value;
    if (start <= text.size()) {
        const std::size_t end = text.find('^', start);
        if (end != std::string::npos)
            value = text.substr(start, end - start);
    }
    for (auto& [index, label] : surface.lab)
        if (label->Values().Text == value)
            return true;
    return false;
}

namespace {

// The control families differ in type; copying the three values into one plain type lets the row
// functions search them in a single list.
struct FieldPlace {
    QString FieldName;
    int RowNumber = 0;
    int Top = 0;
};

std::vector<FieldPlace> TableFields(frmDesign& surface, const std::string& tableName) {
    const QString table = common::FromAnsi(tableName);
    std::vector<FieldPlace> out;
    auto add = [&](auto& family) {
        for (auto& [index, c] : family)
            if (index > 0 && c->TableName() == table)
                out.push_back({c->FieldName(), c->RowNumber(), c->y()});
    };
    ForEachRowFamily(surface, add);
    return out;
}

} // namespace

int GetLowestTableRow(frmDesign& surface, const std::string& tableName) {
    int lowest = 1000;
    for (auto& f : TableFields(surface, tableName))
        lowest = std::min(lowest, f.RowNumber);
    return lowest;
}

float FindRowControls(frmDesign& surface, const std::string& tableName) {
    const auto fields = TableFields(surface, tableName);
    // With no fields this is 1000, and the search below finds nothing and returns 0.
    const int lowest = GetLowestTableRow(surface, tableName);
    auto first = std::find_if(fields.begin(), fields.end(), [&](auto& f) { return f.RowNumber == lowest; });
    if (first == fields.end())
        return 0;
    auto next = std::find_if(fields.begin(), fields.end(), [&](auto& f) {
        // The same field is compared in both rows, since different fields of one row may have
        // different tops. Tops of 120 and 150 give 30; where the next row lacks the field, 0 takes
        // the place of its top and the result is -120.
        return f.RowNumber == lowest + 1 && f.FieldName == first->FieldName;
    });
    return static_cast<float>((next == fields.end() ? 0 : next->Top) - first->Top);
}

} // namespace reader
