/*
 * Carries out the page-changing commands of push buttons: placing and taking away a group of
 * controls described by a template in the document footer, adding a section label, and deleting
 * the band between two labels. An insertion first edits the template's text, moving its positions
 * and filling in row and block numbers, and only then hands it to the page to become controls. It
 * leaves what a later removal relies on: the block number in the elements, the anchor's travelled
 * distance in its data field, and a line in a log file. Both removals close the gap by moving what
 * stands below, then drop that log line. Work is split into small guarded steps, so a failing step
 * is reported and the following ones still run.
 */
#include "reader/layout/PageLayout.h"

#include "reader/document/ActiveDocument.h"
#include "reader/elements/KindTraits.h"
#include "reader/layout/Blocks.h"
#include "reader/layout/ReviseCtlSettings.h"
#include "reader/layout/SurfaceItems.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/TagIndex.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace reader {

using common::page::Kind;

namespace {

// A failure with the number that its message box carries as title.
class CommandError : public std::runtime_error {
public:
    CommandError(int number, const std::string& description) : std::runtime_error(description), number(number) {}
    int number;
};

// The number becomes the title of the message box: a CommandError brings its own, an overflow
// gives 6, and other exceptions give 5.
int ErrorNumber(const std::exception& e) {
    if (auto* c = dynamic_cast<const CommandError*>(&e))
        return c->number;
    if (dynamic_cast<const std::overflow_error*>(&e))
        return 6;
    return 5;
}

std::vector<std::string> SplitCarets(const std::string& text) {
    return SplitText(text, "^");
}

// A missing part raises error 9 instead of reading past the vector, so a command text with too few
// carets ends up as a reported message.
const std::string& Part(const std::vector<std::string>& parts, std::size_t i) {
    if (i >= parts.size())
        throw CommandError(9, "Subscript out of range");
    return parts[i];
}

// Cuts a label of known length off the front of a part. A part no longer than the label gives an
// empty text, not an exception: dropping 8 characters from "12345678" leaves nothing, from
// "123456789" it leaves "9".
std::string Dropped(const std::string& part, std::size_t characters) {
    return characters < part.size() ? part.substr(characters) : std::string();
}

// Cuts at the first equals sign, so a value may itself contain one: "a=b=c" gives "b=c". A part
// without the sign is returned whole.
std::string AfterEquals(const std::string& part) {
    const std::size_t at = part.find('=');
    return at == std::string::npos ? part : part.substr(at + 1);
}

// A text that is no boolean raises error 13. It is not taken for false, so the caller's guard
// reports it and the caller's default stays.
bool Boolean(const std::string& text) {
    const auto value = common::ToBoolean(text);
    if (!value)
        throw CommandError(13, "Type mismatch");
    return *value;
}

// Val reads the number and CLng makes it whole, so a missing or empty template value counts as 0;
// callers test for that.
long Number(const std::string& text) {
    return common::CLng(common::Val(text));
}

// A single-precision number as the shortest text that reads back as the same number ("60", "37.5").
std::string ShortestText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Whether the entry a template's tag names is of a kind that takes the number of the row it is placed in.
bool TakesRowNumber(const std::string& tag) {
    // The kind is the part of the tag before its first underscore; a tag without one is looked up
    // whole. An unknown kind takes no row number.
    const std::optional<Kind> kind = common::page::KindOfBlock(tag.substr(0, tag.find('_')));
    return kind && Traits(*kind).takesRowNumber;
}

} // namespace

PageLayout::PageLayout(ActiveDocument& document, LayoutWindow& window) : document_(document), window_(window) {}

frmDesign& PageLayout::Surface() {
    return document_.Surface();
}

std::string PageLayout::LogPath() const {
    return window_.DataFolder() + "ControlGroupAddLog.txt";
}

// Tells the user first and writes the system log second, so the log line appears only after the
// box has been closed.
void PageLayout::Report(const std::string& command, const std::string& logName, const std::string& description,
                        const QString& title) {
    common::MsgBox(QString::fromStdString(description), common::MsgButtons::OK, common::MsgIcon::Information, title);
    window_.WriteSysLog("Error in the " + logName + ": " + description);
    (void)command;
}

void PageLayout::EnablePushButtons(bool enabled) {
    // Index 0 of the control array is passed over, as it is where the shown page's rows are read.
    for (auto& [index, button] : Surface().cmd)
        if (index > 0)
            button->setEnabled(enabled);
}

// The lowest edge among the items whose kind counts towards the page bottom, rounded to a whole
// number. A page without such items gives 0.
long PageLayout::GetPageBottom() {
    long bottom = 0;
    for (auto& item : SurfaceItems(Surface(), document_.SizeFactor()))
        if (Traits(item.Kind).countsToPageBottom) {
            const long edge = common::CLng(item.Top() + item.Height());
            if (edge > bottom)
                bottom = edge;
        }
    return bottom;
}

// Moves by a signed distance everything whose top lies strictly below the limit. With limit 3000
// and distance 700 an item at 3000 stays and one at 3200 goes to 3900; a negative distance raises
// items instead, which is how a row removal uses it.
void PageLayout::ForceDown(long limit, long distance, const std::string& anchorCaption) {
    for (auto& item : SurfaceItems(Surface(), document_.SizeFactor())) {
        if (!Traits(item.Kind).movesWithRows || item.Top() <= limit)
            continue;
        // The anchor label is left alone because the callers have already moved it themselves;
        // moving it here too would count the distance twice.
        if (item.Kind == Kind::LabelBox && item.Caption() == anchorCaption)
            continue;
        if (item.IsFixedButton())
            continue;
        item.SetTop(item.Top() + distance);
    }
}

// Unlike ForceDown, an item exactly at the limit moves too, and neither an anchor label nor a
// fixed button is excepted. The distance is given as a positive number and subtracted.
void PageLayout::ForceUp(float limit, long distance) {
    for (auto& item : SurfaceItems(Surface(), document_.SizeFactor()))
        if (Traits(item.Kind).movesWithRows && static_cast<float>(item.Top()) >= limit)
            item.SetTop(item.Top() - distance);
}

// Looks through all pages, since the rows of one table may be spread over several. Returns 0 when
// the table has no repeating field anywhere, so the first row placed becomes 1. If reading fails,
// the user is told and the highest row found so far is returned.
int PageLayout::GetHighestChildTableRow(const std::string& tableName) {
    int highest = 0;
    // Row numbers may be stored with blanks and brackets: "( 3 )" is read as 3. An empty row
    // number counts as 0 and so never raises the result.
    auto rowOf = [](const std::string& row) {
        std::string digits;
        for (char c : row)
            if (c != ' ' && c != '(' && c != ')')
                digits += c;
        return common::CInt(common::Val(digits));
    };
    auto consider = [&](bool repeating, const std::string& table, const std::string& row) {
        if (!repeating || table != tableName)
            return;
        highest = std::max(highest, rowOf(row));
    };
    try {
        // The shown page from its controls: its stored text is older than what is on the screen.
        frmDesign& s = Surface();
        auto fromControls = [&](auto& family) {
            for (auto& [index, c] : family)
                if (index > 0)
                    consider(c->IsRepeatingField() != 0, common::ToAnsi(c->TableName()),
                             std::to_string(c->RowNumber()));
        };
        ForEachRowFamily(s, fromControls);
        StoredPages& pages = document_.Pages();
        for (int p = 1; p <= pages.Count(); ++p) {
            if (p == document_.CurrentPageNumber())
                continue;
            const StoredPage& stored = pages.Item(p);
            // Unpacking a page is costly, so the rows found are kept per page. An entry holds only
            // while both the compressed text and the unpacked size equal the stored page's; a page
            // saved with other content is read again.
            auto known = pageRows_.find(p);
            if (known == pageRows_.end() || known->second.size != stored.DecompressedSize ||
                known->second.compressed != stored.CompressedText()) {
                const std::string text = common::DecompressPage(stored.CompressedText(), stored.DecompressedSize);
                // One pass finds every block: searching the page again for each numbered block would read
                // it once per field.
                const common::page::TagIndex tags(text);
                PageRows read{std::string(stored.CompressedText()), stored.DecompressedSize, {}};
                for (const Kind kind : common::page::AllKinds()) {
                    if (!Traits(kind).inTableRows)
                        continue;
                    // Blocks of a kind are numbered from 1 without gaps; the first number with no
                    // block ends the search for that kind.
                    for (int n = 1;; ++n) {
                        const std::string block(
                            tags.Value(std::string(common::page::Facts(kind).block) + "_" + std::to_string(n)));
                        if (block.empty())
                            break;
                        if (!common::ReadFlag(common::GetValue("IsRepeatingField", block)))
                            continue;
                        // The highest row is kept for every table of the page, not just the one
                        // asked for, so a later call for another table finds it here. The map
                        // starts a new table at 0.
                        int& top = read.highest[common::GetValue("TableName", block)];
                        top = std::max(top, rowOf(common::GetValue("RowNumber", block)));
                    }
                }
                known = pageRows_.insert_or_assign(p, std::move(read)).first;
            }
            if (auto row = known->second.highest.find(tableName); row != known->second.highest.end())
                highest = std::max(highest, row->second);
        }
    } catch (const std::exception& e) {
        common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "GetHighestChildTableRow Procedure");
    }
    return highest;
}

// Appends one line of eight fields parted by bars. DropLogLine finds a line again by the first
// field, the page, and the seventh, the anchor caption, so the order of the fields must not change
// on one side alone.
void PageLayout::WriteControlGroupLog(int page, long left, long right, long top, long anchorNewTop, long shift,
                                      const std::string& anchorCaption, int padding) {
    // Binary mode keeps the line ends exactly as written, which matters because DropLogLine splits
    // on that same pair of characters.
    std::ofstream out(LogPath(), std::ios::binary | std::ios::app);
    if (!out)
        throw std::runtime_error("Path/File access error: " + LogPath());
    out << page << '|' << left << '|' << right << '|' << top << '|' << anchorNewTop << '|' << shift << '|'
        << anchorCaption << '|' << padding << "\r\n";
    // The flush brings a write error out here, where it can still be thrown; the stream's
    // destructor would swallow it.
    if (!out.flush())
        throw std::runtime_error("Path/File access error: " + LogPath());
}

// Removes a single line, the newest one for the shown page and this anchor, so repeated insertions
// at one anchor are undone one by one. Without a match the file is not written at all.
void PageLayout::DropLogLine(const std::string& anchor) {
    const std::string text = common::GetFileData(LogPath());
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t at = text.find("\r\n", from);
        if (at == std::string::npos)
            at = text.size();
        lines.push_back(text.substr(from, at - from));
        // After a last line with no line end this goes past the end of the text, which stops the
        // loop.
        from = at + 2;
    }
    const std::string page = std::to_string(document_.CurrentPageNumber());
    // Searching from the end finds the latest insertion first. Lines with fewer than eight fields
    // are skipped before their fields are compared.
    for (std::size_t i = lines.size(); i-- > 0;) {
        const auto fields = common::SplitBars(lines[i]);
        if (fields.size() >= 8 && fields[0] == page && fields[6] == anchor) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            std::string rest;
            for (auto& l : lines)
                rest += l + "\r\n";
            std::ofstream out(LogPath(), std::ios::binary | std::ios::trunc);
            out << rest;
            if (!out.flush())
                throw std::runtime_error("Path/File access error: " + LogPath());
            return;
        }
    }
}

// Places one more copy of a template group. The order matters: positions and numbers are written
// into the text, the anchor and the controls below make room, and then the page creates the new
// controls. Moving the others after that would also move the new row.
void PageLayout::AddRowOfRepeatingControls(const std::string& parameters) {
    const std::string logName = "AddRowOfRepeatingControls command";
    // Each guarded body fails on its own: the error is shown with its number as title and the
    // command goes on with whatever values it has. A missing fifth part, for example, gives error
    // 9 and leaves the anchor caption empty.
    auto step = [&](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::bad_alloc&) {
            // Said where the insertion stood; not logged, as writing the log may need memory too.
            common::MsgBox(QString("Memory issue at %1% through row addition process")
                               .arg(QString::fromStdString(ShortestText(window_.BarPercent()))));
        } catch (const std::exception& e) {
            Report("ControlGroupInsert", logName, e.what(), QString::number(ErrorNumber(e)));
        }
    };
    frmDesign& s = Surface();
    EnablePushButtons(false);

    const auto parts = SplitCarets(parameters);
    std::string groupName, anchorCaption;
    int posType = 0, padding = 0, maxGroups = 0;
    bool pushDown = false;
    // The labels in front of the values are cut by their length here, while the removal commands
    // cut at the equals sign. The two groups of commands therefore tolerate different spellings of
    // the same part.
    step([&] { groupName = Dropped(Part(parts, 0), 10); });
    step([&] { posType = common::CInt(common::Val(Dropped(Part(parts, 1), 8))); });
    step([&] {
        // The padding is given for 100 % and is scaled to the shown size: 10 at a factor of 1.5
        // becomes 15.
        padding = common::CInt(common::NearestSingle(common::Val(Dropped(Part(parts, 2), 8))) * document_.SizeFactor());
    });
    step([&] { maxGroups = common::CInt(common::Val(Dropped(Part(parts, 3), 15))); });
    step([&] { anchorCaption = Dropped(Part(parts, 4), 14); });
    step([&] { pushDown = Boolean(Dropped(Part(parts, 5), 17)); });

    std::string text = TemplateText(document_.DocumentFooter, groupName);
    // Without a template of that name there is nothing to place, and nothing moves.
    if (text.empty())
        return;
    const auto lines = TemplateLines(text);
    const auto tags = ElementTags(lines);
    const std::string firstTable = common::GetValue("TableName", text);

    // Only a group without an anchor can be refused as already present. If the template names a
    // table, that table on the page decides; otherwise the template's own anchor does, except for
    // position type 2. A refusal also stops the button's remaining commands.
    if (anchorCaption.empty()) {
        const bool added = !firstTable.empty() ? IsTableOnPage(s, firstTable)
                                               : posType != 2 && IsAnchorOnPage(s, text);
        if (added) {
            common::MsgBox("This section has already been added.");
            window_.StopCommands();
            return;
        }
    }

    const int surfaceTwips = common::PixelsToTwips(s.height());
    long tTop = 0, h = 0;
    step([&] {
        tTop = GetTemplateTop(lines, surfaceTwips);
        h = GetTemplateBottom(lines) - tTop;
    });

    LabelControl* anchor = anchorCaption.empty() ? nullptr : FindLabel(s, anchorCaption);
    // Type 1 starts below the lowest field, types 3 and 4 at the anchor's present top. For any
    // other type this stays 0, so the group is placed from the top of the page.
    long top = 0;
    if (posType == 1) {
        for (auto& item : SurfaceItems(s, document_.SizeFactor()))
            if (Traits(item.Kind).countsToFieldsBottom)
                top = std::max(top, common::CLng(item.Top() + item.Height()));
    } else if (posType == 3 || posType == 4) {
        // A row placed at an anchor that the page does not carry would land at the page top.
        if (!anchor)
            return;
        top = anchor->y();
    }
    // The distance that brings the template to its new place. With top 3000, a template starting
    // at 1200 and padding 100 it is 1900, so an element at 1200 lands at 3100.
    long shift = top - tTop + padding;

    // A group that would reach below the surface is not placed, and nothing has been changed yet
    // at this point. One that ends exactly at the lower edge still fits.
    if (static_cast<double>(s.height()) < static_cast<double>(top + h + padding))
        return;

    // An empty name means the group has no table to number: the row limit and the row numbering
    // are both skipped.
    const std::string groupTable = GroupTable(tags, text);
    int newRow = 0;
    if (!groupTable.empty()) {
        const int current = GetHighestChildTableRow(groupTable);
        if (current == maxGroups) {
            common::MsgBox("Maximum number of rows reached.");
            return;
        }
        newRow = current + 1;
    }

    step([&] {
        for (auto& tag : tags) {
            // A straight line has its place in Y1 and Y2, the other elements in Top. A value of 0,
            // which is also what a missing one reads as, is left as it is; for a line Y1 alone
            // decides for both ends.
            if (tag.find("StraightLine") != std::string::npos) {
                const long y1 = Number(common::GetDeepValue(tag + "|Y1", text));
                const long y2 = Number(common::GetDeepValue(tag + "|Y2", text));
                if (y1 > 0) {
                    common::SetDeepValue(tag + "|Y1", std::to_string(y1 + shift), text);
                    common::SetDeepValue(tag + "|Y2", std::to_string(y2 + shift), text);
                }
            } else {
                const long t = Number(common::GetDeepValue(tag + "|Top", text));
                if (t > 0)
                    common::SetDeepValue(tag + "|Top", std::to_string(t + shift), text);
            }
        }
    });

    long oldAnchorTop = 0, anchorNewTop = 0;
    if (anchor) {
        // The old top has to be read before the move. With top 3000, height 600 and padding 100
        // the anchor goes from 3000 to 3700, and the 700 in between is stored in its data field,
        // where KillRowOfRepeatingControls reads it to move everything back.
        oldAnchorTop = anchor->y();
        anchor->move(anchor->x(), static_cast<int>(top + h + padding));
        anchorNewTop = anchor->y();
        anchor->SetDataField(QString::number(anchorNewTop - oldAnchorTop));
    }

    if (!groupTable.empty())
        step([&] {
            // A row number is only replaced where the template already has one, and only for kinds
            // that take it; the other elements keep their text.
            for (auto& tag : tags)
                if (TakesRowNumber(tag) && !common::GetDeepValue(tag + "|RowNumber", text).empty())
                    common::SetDeepValue(tag + "|RowNumber", std::to_string(newRow), text);
        });

    long tLeft = 0, tRight = 0;
    step([&] {
        tLeft = GetTemplateLeft(lines, common::PixelsToTwips(s.width()));
        tRight = GetTemplateRight(lines);
    });

    // From here the variable holds the anchor's travelled distance, 700 in the example above, and
    // no longer the template's, and this is the value that goes into the log. The limit is the
    // anchor's old top, so the controls that stood below it are the ones to move.
    if (pushDown && (posType == 3 || posType == 4)) {
        shift = anchorNewTop - top;
        step([&] { ForceDown(oldAnchorTop, shift, anchorCaption); });
    }

    // One more than the highest copy of this group so far. It must be read before the new controls
    // exist, and it is what lets a removal pick the copy added last.
    const int blockNum = GetHighestBlockNum(document_, groupName) + 1;
    AddBlockPlaceholders(text);
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. With an empty group name the replacement
        // equals the text searched for, and starting again at the same place would never end.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("<BlockName></BlockName>", "<BlockName>" + groupName + "</BlockName>");
    replaceAll("<BlockNum></BlockNum>", "<BlockNum>" + std::to_string(blockNum) + "</BlockNum>");

    ActivePage& page = document_.Page();
    // The text has to be complete by now: positions, row number and block number are taken from it
    // when the controls are made.
    step([&] { page.Retrieve(document_.CurrentPageNumber(), text); });
    window_.SetBar(60);
    step([&] {
        WriteControlGroupLog(document_.CurrentPageNumber(), tLeft, tRight, top, anchorNewTop, shift, anchorCaption,
                             padding);
    });
    page.SetIsDirty(true);
    window_.SetBar(70);
    ReviseCtlSettings(document_);
    window_.SetBar(80);
    // The new row takes its place in the tab order by where it stands.
    step([&] { page.SetTabs(); });
    window_.SetBar(90);
    step([&] {
        const std::string field = GetFirstGroupField(tags, text, surfaceTwips, common::PixelsToTwips(s.width()));
        // The row just placed is the highest of its table: every other page was read for it above.
        window_.SetControlByTableAndFieldAndRow(groupTable, field,
                                                groupTable.empty() ? GetHighestChildTableRow(groupTable) : newRow);
    });
    window_.SetBar(100);
    EnablePushButtons(true);
}

// Takes away the copy of the group with the highest block number and closes the gap. Navigation is
// switched off while the page changes, and each way out, including the guard's error path,
// switches it on again.
void PageLayout::KillRowOfRepeatingControls(const std::string& parameters) {
    const std::string logName = "KillRowOfRepeatingControls command";
    auto step = [&](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Report("ControlGroupRemove", logName, e.what(), "KillRowOfRepeatingControls command");
            window_.EnableNavigation(true);
        }
    };
    frmDesign& s = Surface();
    window_.EnableNavigation(false);
    const auto parts = SplitCarets(parameters);
    std::string groupName, groupType, anchorCaption;
    step([&] { groupName = AfterEquals(Part(parts, 0)); });
    step([&] { groupType = AfterEquals(Part(parts, 1)); });
    step([&] { anchorCaption = AfterEquals(Part(parts, 3)); });
    // The flag does not steer anything here; the conversion only makes a text that is no boolean
    // show up as an error.
    step([&] { Boolean(AfterEquals(Part(parts, 4))); });
    // A parent group is a whole section, not a row. The other method reads the same parameters
    // again and sets navigation back itself.
    if (groupType == "Parent") {
        DocumentSectionDelete(parameters);
        return;
    }

    const std::string text = TemplateText(document_.DocumentFooter, groupName);
    // Without a template there is nothing to take away.
    if (text.empty()) {
        window_.EnableNavigation(true);
        return;
    }
    const auto lines = TemplateLines(text);
    const std::string groupTable = GroupTable(ElementTags(lines), text);
    // The only row is kept and the recipient told, also when it is the row the form came with.
    if (!groupTable.empty() && GetHighestChildTableRow(groupTable) == 1) {
        common::MsgBox("There must always be a minimum of one child group in this section.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Cannot Delete");
        window_.EnableNavigation(true);
        return;
    }
    // Copies are counted from 1, so 0 means that none is on the page.
    const int blockNum = GetHighestBlockNum(document_, groupName);
    // No inserted copy of the group on the page: nothing to take away.
    if (blockNum == 0) {
        window_.EnableNavigation(true);
        return;
    }

    step([&] { RemoveBlockElements(document_, groupName, blockNum); });

    // The anchor goes back by what the insertion moved it, and the controls below follow by the same
    // distance; without an anchor the place to raise from is unknown, and nothing else moves.
    if (LabelControl* anchor = anchorCaption.empty() ? nullptr : FindLabel(s, anchorCaption)) {
        // The distance stored at insertion. An empty data field reads as 0, and then neither the
        // anchor nor anything below it moves.
        const long back = Number(common::ToAnsi(anchor->DataField()));
        anchor->move(anchor->x(), static_cast<int>(anchor->y() - back));
        // Taken after the anchor has moved back. With the anchor returned from 3700 to 3000 and
        // 200 high, the limit is 3200: a control pushed to 3900 by the insertion returns to 3200,
        // where it stood before.
        const long anchorBottom = anchor->y() + anchor->height();
        step([&] { ForceDown(anchorBottom, -back, anchorCaption); });
    }
    step([&] { DropLogLine(anchorCaption); });
    document_.Page().SetIsDirty(true);
    ReviseCtlSettings(document_);
    window_.EnableNavigation(true);
}

// Adds one label below everything that counts towards the page bottom. All parameters are read
// inside a single guard, unlike in the row commands, so one bad part is reported and no label is
// added.
void PageLayout::DocumentSectionInsert(const std::string& parameters) {
    frmDesign& s = Surface();
    try {
        const long bottom = GetPageBottom();
        // Keeps the label at least 75 from the top, which matters on an empty page, where the
        // bottom is 0.
        const long top = bottom < 75 ? 75 : bottom;
        const auto parts = SplitCarets(parameters);
        common::page::LabelBoxValues p;
        p.Text = Dropped(Part(parts, 0), 5);
        p.FontName = Dropped(Part(parts, 1), 6);
        p.FontItalic = Boolean(Dropped(Part(parts, 2), 11));
        p.FontBold = Boolean(Dropped(Part(parts, 3), 9));
        p.FontUnderline = Boolean(Dropped(Part(parts, 4), 14));
        p.FontStrikethrough = Boolean(Dropped(Part(parts, 5), 15));
        p.Alignment = common::CInt(common::Val(Dropped(Part(parts, 6), 10)));
        p.FontSize = 14;
        const double widthTwips = common::PixelsToTwips(s.width());
        // The label takes 66 % of the surface's width and starts at 16.5 %, so it stands nearly
        // centred: on 9000 twips it is 5940 wide and begins at 1485.
        p.Width = static_cast<float>(common::TwipsToPixels(widthTwips * 0.66));
        p.Left = static_cast<float>(common::TwipsToPixels(widthTwips * 0.33 / 2));
        p.Top = static_cast<float>(top);
        p.Height = 36;
        p.BorderStyle = 0;
        p.BackColor = 0xFFFFFF;
        p.Appearance = 0;
        p.IsVisible = true;
        p.FontColor = 0;
        // One past the highest loaded label index, so no existing label is replaced.
        const int index = common::CInt(s.lab.UBound() + 1.0);
        document_.Page().PageControls().LabelBoxes().Add(index, p);
    } catch (const std::exception& e) {
        Report("DocumentSectionInsert", "DocumentSectionInsert Procedure", e.what(), "DocumentSectionInsert command");
    }
}

// Deletes everything between two labels and raises what lies below. The band runs over the full
// width, from just above the top label to just below the anchor; its height is also the distance
// by which the rest moves up.
void PageLayout::DocumentSectionDelete(const std::string& parameters) {
    auto step = [&](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Report("DocumentSectionDelete", "DocumentSectionDelete command", e.what(), "DocumentSectionDelete command");
            window_.EnableNavigation(true);
        }
    };
    frmDesign& s = Surface();
    const float z = document_.SizeFactor();
    window_.EnableNavigation(false);
    const auto parts = SplitCarets(parameters);
    std::string topCaption, anchorCaption;
    step([&] { topCaption = AfterEquals(Part(parts, 2)); });
    step([&] { anchorCaption = AfterEquals(Part(parts, 3)); });
    step([&] { Boolean(AfterEquals(Part(parts, 4))); });

    LabelControl* topLabel = FindLabel(s, topCaption);
    LabelControl* anchor = FindLabel(s, anchorCaption);
    // Without both labels, or with the anchor above the top label, there is no band to take away.
    if (!topLabel || !anchor || anchor->y() < topLabel->y()) {
        window_.EnableNavigation(true);
        return;
    }
    // The band is one unit larger at each end. A top label at 1000 and an anchor at 2000 that is
    // 100 high give 999 to 2101, a height of 1102. The anchor's top is kept as a number because
    // the sweep may delete the label.
    const double y1 = topLabel->y() - 1;
    const long anchorTop = anchor->y();
    const double y2 = anchor->y() + anchor->height() + 1;
    const long h = common::CLng(y2 - y1);
    const double x1 = 0, x2 = common::PixelsToTwips(s.width());

    auto inBand = [&](Kind kind, QWidget* w, ShapeControl* shape, LineControl* line) {
        return IsInLoop(SurfaceItem{kind, 1, w, shape, line, z}, x1, y1, x2, y2);
    };
    // A push button that hides itself stays; a free line goes once one of its segments lies in the band.
    auto goes = [&](const auto& e, Kind kind) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, FreeLine>) {
            // The test for a positive number skips a free line without segments, and segments that
            // are not loaded are passed over. One segment in the band is enough to remove the
            // whole line.
            for (int seg = static_cast<int>(e.values.FirstSegment); seg <= e.values.LastSegment && seg > 0;
                 ++seg)
                if (s.fln.IsLoaded(seg) && inBand(kind, nullptr, nullptr, s.fln[seg]))
                    return true;
            return false;
        } else {
            // Kinds whose values have no such member skip this test at compile time; for the
            // others a value other than 0 keeps the element on the page.
            if constexpr (requires { e.values.ShouldHide; })
                if (e.values.ShouldHide != 0)
                    return false;
            using C = std::remove_pointer_t<decltype(e.vbControl)>;
            if constexpr (std::is_same_v<C, ShapeControl>)
                return inBand(kind, nullptr, e.vbControl, nullptr);
            else if constexpr (std::is_same_v<C, LineControl>)
                return inBand(kind, nullptr, nullptr, e.vbControl);
            else
                return inBand(kind, e.vbControl, nullptr, nullptr);
        }
    };
    auto sweep = [&](auto& collection, Kind kind) {
        // Runs from the last entry to the first, so that a removal does not shift the entries
        // still to be looked at.
        for (int i = collection.Count(); i >= 1; --i)
            if (goes(*collection.Item(i), kind))
                collection.Remove(i);
    };
    PageControls& pc = document_.Page().PageControls();
    step([&] {
        for (const Kind kind : kBandKinds)
            pc.WithCollection(kind, [&](auto& collection) { sweep(collection, kind); });
    });
    // Looked up afresh, as the pointer from before the sweep may belong to a deleted label. If the
    // same anchor is still there it is moved first: from 2000 it goes to 899, above the limit of
    // 2000, so ForceUp does not move it a second time.
    if (LabelControl* next = FindLabel(s, anchorCaption))
        next->move(next->x(), static_cast<int>(next->y() - h + 1));
    // Uses the anchor's top from before the sweep as limit: with the numbers above, a control at
    // 2200 goes up by 1102 to 1098.
    step([&] { ForceUp(static_cast<float>(anchorTop), h); });
    step([&] { DropLogLine(anchorCaption); });
    document_.Page().SetIsDirty(true);
    ReviseCtlSettings(document_);
    window_.EnableNavigation(true);
}

} // namespace reader
