// The one-pass reading of a page's controls against the reading it stands in for: the page's
// CONTROLS by the tag index, each entry found by ControlEntries and its properties by the index.
#include "common/page/ControlScan.h"

#include "common/page/ControlEntries.h"
#include "common/page/DocumentCaps.h"
#include "common/page/TagIndex.h"

#include <gtest/gtest.h>

#include <QFile>
#include <regex>

using namespace common::page;

namespace {

// One entry as either reading gives it: its text and one value for each asked name, in the order
// of the names. Holding copies and comparing by value lets the two readings be set against each
// other as plain vectors.
struct Read {
    std::string text;
    std::vector<std::string> values;
    bool operator==(const Read&) const = default;
};

// GoogleTest prints the entries with this when a comparison fails; the text is in square brackets
// and each value in braces, so an empty value still shows as {}.
std::ostream& operator<<(std::ostream& out, const Read& r) {
    out << "[" << r.text << "]";
    for (const std::string& v : r.values)
        out << " {" << v << "}";
    return out;
}

// What the index gives: every entry of the kind in turn, each asked value read from the entry.
std::vector<Read> ByIndex(std::string_view controls, const AskedProperties& asked) {
    std::vector<Read> reads;
    ControlEntries(controls).EachText(asked.kind, [&](std::string_view block, int) {
        // The index is built over the one entry, and with Runs it leaves out names nested in a
        // value: in "<Text><FieldName>Inner</FieldName></Text><FieldName>Outer</FieldName>" the
        // FieldName is Outer.
        const TagIndex index(block, TagIndex::Scan::Runs);
        Read r{std::string(block), {}};
        for (std::string_view name : asked.names)
            r.values.emplace_back(index.Value(name));
        reads.push_back(r);
    });
    return reads;
}

// Adds to byIndex and never resets it, so that one counter can run over several kinds; the caller
// starts it at 0.
std::vector<Read> InOnePass(const ControlScan& scan, const AskedProperties& asked, int& byIndex) {
    std::vector<Read> reads;
    for (const ControlScan::Entry& e : scan.Entries(asked.kind)) {
        Read r{std::string(e.text), {}};
        for (std::size_t k = 0; k < asked.names.size(); ++k) {
            r.values.emplace_back(e[k]);
            // A value can be had by its place among the asked names or by the name itself, and
            // both ways must agree.
            EXPECT_EQ(e.Value(asked.names[k]), e[k]) << asked.names[k];
        }
        EXPECT_EQ(e.Value("NotAsked"), "");
        // An entry that the pass could not settle by itself has onePass false; its values must be
        // right all the same, but it is counted.
        byIndex += e.onePass ? 0 : 1;
        reads.push_back(r);
    }
    return reads;
}

// The entry tags of the asked kinds as the document's caps count them.
struct Tally {
    // Opening tags only, and only those numbered up to the cap.
    std::size_t opening = 0;
    // The block name and number of the first tag past the cap, be it an opening or a closing one.
    // A number of 0 means that there was none, which works because no entry tag is numbered 0.
    std::string pastBlock;
    std::size_t pastNumber = 0;
    bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
    return out << t.opening << " opening, first past the cap: " << t.pastBlock << "_" << t.pastNumber;
}

Tally Found(const ControlScan& scan) {
    const ControlScan::EntryTags& tags = scan.EntryTagsFound();
    return {tags.opening, std::string(tags.pastBlock), tags.pastNumber};
}

// The same found by a pattern over the whole of the controls, every tag whatever it stands in.
Tally ByPattern(const std::string& controls, const std::vector<AskedProperties>& asked) {
    std::string blocks;
    for (const AskedProperties& a : asked)
        blocks += (blocks.empty() ? "" : "|") + std::string(a.block);
    // With two kinds asked the blocks become "TextBox|CheckBox". The number starts with 1 to 9 and
    // has at most nine digits, so TextBox_01, TextBox_0 and a ten-digit number do not match, and
    // stoul below gets 999999999 at the most.
    const std::regex tag("<(/?)(" + blocks + ")_([1-9][0-9]{0,8})>");
    Tally tally;
    // Matches do not overlap, yet no tag is lost by that: a match holds "<" only as its first
    // character, so the tag in "<Odd<TextBox_3>" is still found.
    for (auto m = std::sregex_iterator(controls.begin(), controls.end(), tag); m != std::sregex_iterator(); ++m) {
        const std::size_t n = std::stoul((*m)[3].str());
        // A closing tag within the cap adds nothing. Past the cap both sorts of tag count as the
        // first one found, and later ones leave it alone because pastNumber is no longer 0.
        if (n <= kMaxDocumentFields)
            tally.opening += (*m)[1].length() == 0 ? 1 : 0;
        else if (tally.pastNumber == 0)
            tally = {tally.opening, (*m)[2].str(), n};
    }
    return tally;
}

// The kinds and names that most of the tests ask for. FieldName comes first for both kinds, which
// the tests that read value 0 of an entry rely on; AVeryLongPropertyName has 21 characters, to go
// past sixteen.
const std::vector<AskedProperties>& Asked() {
    static const std::vector<AskedProperties> asked = {
        {Kind::TextBox, {"FieldName", "TableName", "Text", "AVeryLongPropertyName"}},
        {Kind::CheckBox, {"FieldName"}},
    };
    return asked;
}

// Compares the two readings of `text` for every asked kind; gives how many entries the scan left to
// the index.
int Compare(const std::string& text, ControlScan::Text what, const std::vector<AskedProperties>& asked,
            bool* pageInOnePass = nullptr) {
    // For a page the expected controls are cut out by the tag index, while the scan below gets the
    // whole page and has to find the same stretch by itself.
    const std::string controls =
        what == ControlScan::Text::Page ? std::string(TagIndex(text, TagIndex::Scan::Runs).Value("CONTROLS")) : text;
    const ControlScan scan(text, asked, what);
    EXPECT_EQ(scan.Controls(), controls);
    int byIndex = 0;
    for (const AskedProperties& a : asked)
        EXPECT_EQ(InOnePass(scan, a, byIndex), ByIndex(controls, a)) << Facts(a.kind).block;
    // The pattern runs over the controls alone, so an entry tag elsewhere in a page makes the two
    // tallies differ if the scan counts it.
    EXPECT_EQ(Found(scan), ByPattern(controls, asked));
    if (pageInOnePass)
        *pageInOnePass = scan.PageInOnePass();
    return byIndex;
}

// Lays an entry out as the designer's text does: a tab before both tags and "\r\n" after each. The
// properties must bring their own line ends, as those from Property do.
std::string Entry(const std::string& name, const std::string& properties) {
    return "\t<" + name + ">\r\n" + properties + "\t</" + name + ">\r\n";
}

std::string Property(const std::string& name, const std::string& value) {
    return "\t\t<" + name + ">" + value + "</" + name + ">\r\n";
}

// Reads the file without QIODevice::Text, so that its "\r\n" line ends stay as they are. A file
// that cannot be opened fails the test but does not stop it; the text is then empty.
std::string Golden(const char* name) {
    QFile file(QString(VELMORA_GOLDEN_DIR) + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

TEST(ControlScan, ReadsEveryEntryAsTheIndexDoes) {
    // Name and Left are not among the asked names, so the pass must step over properties at both
    // ends of the entry as well as pick out those in between.
    const std::string plain = Property("Name", "txt") + Property("FieldName", "Surname") +
                              Property("TableName", "Person") + Property("Text", "") + Property("Left", "40");
    struct Case {
        const char* what;
        std::string controls;
        int byIndex; // entries the one pass leaves to the index
    };
    // The count covers only entries that the scan gives, so 0 stands both for entries read in the
    // pass and for a kind that gives none, as in "no entries at all". Each row with 1 has a single
    // entry holding something other than a plain run of properties; in the last row its two plain
    // neighbours must still be read in the pass.
    const Case cases[] = {
        // Plain runs: read in the pass.
        {"entries in order among other kinds",
         Entry("LabelBox_1", Property("Caption", "Name:")) + Entry("TextBox_1", plain) +
             Entry("CheckBox_1", Property("FieldName", "Agrees")) + Entry("TextBox_2", plain),
         0},
        {"entries out of order; the first gap ends the kind",
         Entry("TextBox_2", plain) + Entry("TextBox_1", plain) + Entry("TextBox_4", plain), 0},
        {"a number as to_string does not write it is another name",
         Entry("TextBox_01", plain) + Entry("TextBox_1", Property("FieldName", "one")), 0},
        {"the first of a repeated property wins",
         Entry("TextBox_1", Property("FieldName", "A") + Property("FieldName", "B")), 0},
        {"the first of a repeated entry wins",
         Entry("TextBox_1", Property("FieldName", "A")) + Entry("TextBox_1", Property("FieldName", "B")), 0},
        {"a value holding > and text between properties",
         Entry("TextBox_1", Property("Text", "a > b") + "loose text" + Property("FieldName", "F")), 0},
        {"names longer than sixteen characters",
         Entry("TextBox_1", Property("AVeryLongPropertyName", "long") + Property("AnotherVeryLongName", "x")), 0},
        {"an empty entry ends the kind", Entry("TextBox_1", "") + Entry("TextBox_2", plain), 0},
        {"a tag holding < before an entry", "<Odd" + Entry("TextBox_1", plain), 0},
        {"a property named CONTROLS in an entry", Entry("TextBox_1", Property("CONTROLS", "x") + plain), 1},
        {"no entries at all", "", 0},
        // Anything else: read by the index.
        {"a value holding another property",
         Entry("TextBox_1", Property("Text", "<FieldName>Inner</FieldName>") + Property("FieldName", "Outer")), 1},
        {"a tag left open", Entry("TextBox_1", "<Note>open" + Property("FieldName", "F")), 1},
        {"markup in a value", Entry("TextBox_1", Property("FieldName", "A<i>b</i>")), 1},
        {"a property never closed", Entry("TextBox_1", "<FieldName>A" + Property("TableName", "T")), 1},
        {"a property named as its entry",
         Entry("TextBox_1", Property("TextBox_1", "x") + Property("FieldName", "F")), 1},
        {"a name holding <", Entry("TextBox_1", "<Fie<ld>x</Fie<ld>" + Property("FieldName", "F")), 1},
        {"an entry closed before it opens is empty", "</TextBox_1>" + Entry("TextBox_1", plain), 0},
        {"an entry never closed", "<TextBox_1>" + plain + Entry("TextBox_2", plain), 0},
        {"an odd entry among plain ones",
         Entry("TextBox_1", plain) + Entry("TextBox_2", Property("Text", "1 < 2")) + Entry("TextBox_3", plain), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compare checks that the values agree; the count checks who read them. Without it a scan
        // that left every entry to the index would pass too.
        EXPECT_EQ(Compare(c.controls, ControlScan::Text::Controls, Asked()), c.byIndex);
    }
}

// In a page the pass must also find where the controls end; whenever it cannot be sure, the page is
// read as the index reads it.
TEST(ControlScan, FindsAPagesControlsAsTheIndexDoes) {
    const std::string header = "<PAGE_HEADER>\r\n\t<WIDTH>850</WIDTH>\r\n</PAGE_HEADER>\r\n";
    const std::string entries =
        Entry("TextBox_1", Property("FieldName", "A")) + Entry("CheckBox_1", Property("FieldName", "C"));
    struct Case {
        const char* what;
        std::string page;
        // Whether the pass settled the page by itself. With false the results must still equal
        // those of the index.
        bool inOnePass;
    };
    // Each page with false has something that makes the end of the controls doubtful. In "an odd
    // entry closed past the controls", for one, TextBox_1 opens inside the controls but its
    // closing tag stands after </CONTROLS>, so stepping over the entry would also step over the
    // end. The CONTROLS inside PAGE_HEADER does no harm, as it is nested in another block and the
    // later one is taken.
    const Case cases[] = {
        {"a page", header + "<CONTROLS>\r\n" + entries + "</CONTROLS>\r\n", true},
        {"a header holding CONTROLS",
         "<PAGE_HEADER><CONTROLS>no</CONTROLS></PAGE_HEADER><CONTROLS>" + entries + "</CONTROLS>", true},
        {"controls closed before they open", "</CONTROLS>" + header + "<CONTROLS>" + entries + "</CONTROLS>",
         false},
        {"controls never closed", header + "<CONTROLS>" + entries, false},
        {"no controls", header, false},
        {"a property named CONTROLS",
         header + "<CONTROLS>" + Entry("TextBox_1", Property("CONTROLS", "x") + Property("FieldName", "A")) +
             "</CONTROLS>",
         false},
        {"an odd entry closed past the controls",
         header + "<CONTROLS>" + "<TextBox_1><FieldName>a<b</FieldName></CONTROLS><X></TextBox_1>", false},
        {"an entry named CONTROLS", header + "<CONTROLS><CONTROLS>" + entries + "</CONTROLS></CONTROLS>", false},
        {"a tag read across the end of the controls", header + "<CONTROLS>" + entries + "<Odd</CONTROLS>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool inOnePass = false;
        // The number of entries left to the index is not checked here; only the flag and the
        // agreement of the two readings matter.
        Compare(c.page, ControlScan::Text::Page, Asked(), &inOnePass);
        EXPECT_EQ(inOnePass, c.inOnePass);
    }
}

// The pages the designer wrote and the reader filled in, every kind asked for the names it holds.
TEST(ControlScan, ReadsDesignedAndFilledPagesAsTheIndexDoes) {
    // Eight names are the most that a reader may ask. A ninth would be dropped from asked.names,
    // which both readings go by, so the comparison would pass without ever having looked at it.
    std::vector<AskedProperties> asked;
    for (Kind kind : AllKinds())
        asked.emplace_back(kind, std::vector<std::string_view>{"Name", "FieldName", "TableName", "RowNumber",
                                                               "FieldType", "Text", "List", "Data"});
    for (const char* name : {"designer.txt", "reader.txt"}) {
        SCOPED_TRACE(name);
        const std::string page = Golden(name);
        bool inOnePass = false;
        const int byIndex = Compare(page, ControlScan::Text::Page, asked, &inOnePass);
        EXPECT_TRUE(inOnePass);
        int entries = 0;
        const ControlScan scan(page, asked, ControlScan::Text::Page);
        for (Kind kind : AllKinds())
            entries += static_cast<int>(scan.Entries(kind).size());
        // Guards against a comparison that holds only because hardly anything was read from the
        // page.
        EXPECT_GT(entries, 10);
        EXPECT_LT(byIndex, entries); // most entries are plain runs
    }
}

// Every tag named as an entry of an asked kind is counted once, wherever it stands and however the
// walk reads the text around it; a tag past the controls of a page is not.
TEST(ControlScan, CountsEntryTagsWhereverTheyStand) {
    const std::string plain = Property("FieldName", "F");
    struct Case {
        const char* what;
        std::string text;
        Tally tally;
    };
    // The tallies are worked out by hand. In "properties named as entries" LabelBox_1 is not of an
    // asked kind, which leaves TextBox_9, TextBox_1 and CheckBox_2: 3. In "an entry never closed"
    // TextBox_1, CheckBox_5 and TextBox_2 also make 3; counting CheckBox_5 again on the second
    // walk would give 4. In "the first entry numbered past the cap" only TextBox_1 is within it,
    // and CheckBox_200001 is kept over the later TextBox_300000.
    const Case cases[] = {
        {"entries of the asked kinds and of another",
         Entry("TextBox_1", plain) + Entry("CheckBox_2", plain) + Entry("LabelBox_3", plain), {2, "", 0}},
        {"entry tags in a value of an entry left to the index",
         Entry("TextBox_1", Property("Text", "<CheckBox_7>x</CheckBox_7>")), {2, "", 0}},
        {"properties named as entries",
         Entry("LabelBox_1", Property("TextBox_9", "x")) + Entry("TextBox_1", Property("CheckBox_2", "y")),
         {3, "", 0}},
        {"names that only look like entries",
         Entry("TextBox_1", Property("TextBox_01", "a") + Property("TextBox_1x", "b") + Property("Box_1", "c")) +
             "<TextBox_0><TextBox_1234567890><TextBox_ 2><TextBox_3 ><textbox_4>",
         {1, "", 0}},
        {"a tag inside a tag's name", "<Odd<TextBox_3>" + Entry("TextBox_1", plain), {2, "", 0}},
        {"an entry never closed, its properties walked again",
         "<TextBox_1>" + Property("CheckBox_5", "x") + Entry("TextBox_2", plain), {3, "", 0}},
        {"numbered at the cap", Entry("TextBox_200000", plain), {1, "", 0}},
        {"the first entry numbered past the cap",
         Entry("TextBox_1", plain) + Entry("CheckBox_200001", plain) + Entry("TextBox_300000", plain),
         {1, "CheckBox", 200001}},
        {"a property numbered past the cap", Entry("CheckBox_1", Property("TextBox_200001", "x")),
         {1, "TextBox", 200001}},
        {"a closing tag numbered past the cap in a value",
         Entry("TextBox_1", Property("Text", "a</TextBox_999999999>")), {1, "TextBox", 999999999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pattern is held to the written tally first, since Compare uses it as the measure for
        // the scan in every other test.
        EXPECT_EQ(ByPattern(c.text, Asked()), c.tally);
        EXPECT_EQ(Found(ControlScan(c.text, Asked())), c.tally);
        Compare(c.text, ControlScan::Text::Controls, Asked());
    }
    // An entry tag stands on either side of the controls. Counting TextBox_7 would make the tally
    // 2, and counting CheckBox_300000 would report a tag past the cap.
    const std::string page = "<PAGE_HEADER><TextBox_7>no</TextBox_7></PAGE_HEADER><CONTROLS>" +
                             Entry("TextBox_1", plain) + "</CONTROLS><CheckBox_300000>";
    EXPECT_EQ(Found(ControlScan(page, Asked(), ControlScan::Text::Page)), (Tally{1, "", 0}));
}

// Given a room, a scan reads no entry past it, nor past an entry numbered beyond the cap, and still
// counts every tag to the end.
TEST(ControlScan, PastItsRoomReadsNoMoreEntriesButCountsEveryTag) {
    const std::string plain = Property("FieldName", "F");
    // Four opening tags within the cap, and a closing tag past it inside the value of the last
    // entry. A scan that stopped counting when its room ran out would miss both the later openings
    // and that closing tag.
    const std::string three = Entry("TextBox_1", plain) + Entry("TextBox_2", plain) + Entry("TextBox_3", plain) +
                              Entry("CheckBox_1", Property("Text", "a</CheckBox_999999>"));
    // The entry past the cap stands between the two others, so that reading on after it shows in
    // the number of entries.
    const std::string far = Entry("TextBox_1", plain) + Entry("TextBox_300000", plain) + Entry("TextBox_2", plain);
    struct Case {
        const char* what;
        std::string text;
        std::size_t room;
        std::size_t textBoxes; // the entries read
        Tally tally;
    };
    // In "far" without a room TextBox_1 and TextBox_2 are read, as they follow on by number
    // wherever they stand: 2. With room for 10 the scan reads no more entries from TextBox_300000
    // on, which leaves 1 although there is room to spare. The tally is the same in both, as
    // TextBox_300000 is not among the openings within the cap.
    const Case cases[] = {
        {"no room given", three, std::string_view::npos, 3, {4, "CheckBox", 999999}},
        {"room for all", three, 4, 3, {4, "CheckBox", 999999}},
        {"room for one", three, 1, 1, {4, "CheckBox", 999999}},
        {"an entry numbered past the cap, no room given", far, std::string_view::npos, 2, {2, "TextBox", 300000}},
        {"an entry numbered past the cap", far, 10, 1, {2, "TextBox", 300000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ControlScan scan(c.text, Asked(), ControlScan::Text::Controls, c.room);
        EXPECT_EQ(scan.Entries(Kind::TextBox).size(), c.textBoxes);
        EXPECT_EQ(Found(scan), c.tally);
    }
}

// Scans made one after another on a thread share their memory, and one made while another is alive
// has its own: no scan sees entries of another.
TEST(ControlScan, EachScanKeepsItsOwnEntries) {
    // Value 0 is FieldName, the first name asked of a text box. The values are copied out, so the
    // lists can be compared whatever becomes of the scan.
    auto names = [](const ControlScan& scan) {
        std::vector<std::string> out;
        for (const ControlScan::Entry& e : scan.Entries(Kind::TextBox))
            out.emplace_back(e[0]);
        return out;
    };
    const std::string three = Entry("TextBox_1", Property("FieldName", "A")) +
                              Entry("TextBox_2", Property("FieldName", "B")) +
                              Entry("TextBox_3", Property("FieldName", "C"));
    // Number 2 is missing, so the kind ends after TextBox_1 and F is never given. A third entry in
    // a scan of this text could only be left over from another scan.
    const std::string gap = Entry("TextBox_1", Property("FieldName", "D")) + Entry("TextBox_3", Property("FieldName", "F"));
    const std::vector<std::string> abc = {"A", "B", "C"}, d = {"D"};
    {
        // The inner block ends this scan's life before the next one is made, so that the next can
        // take over its memory. Without the blocks both would be alive and reuse would go
        // untested.
        const ControlScan first(three, Asked());
        EXPECT_EQ(names(first), abc);
    }
    {
        const ControlScan next(gap, Asked());
        EXPECT_EQ(names(next), d); // the third entry of the scan before is gone
    }
    const ControlScan outer(three, Asked());
    {
        const ControlScan inner(gap, Asked());
        EXPECT_EQ(names(inner), d);
        // The outer scan is read again after the inner one was made and filled, which would show
        // if the inner one had written over its entries.
        EXPECT_EQ(names(outer), abc);
    }
    // Made after the inner scan is gone but with the outer one still alive: memory given back may
    // be used again, while the outer scan's must stay untouched.
    const ControlScan again(gap, Asked());
    EXPECT_EQ(names(again), d);
    EXPECT_EQ(names(outer), abc);
}

// Asked names are told apart however they fall in the look-up table: names spread by its key, and
// names that share a slot whatever factors the key tries (this set was found by trying).
TEST(ControlScan, ManyAskedNamesAreToldApart) {
    std::vector<std::string> numbered;
    for (int i = 0; i < 8; ++i)
        numbered.push_back("P" + std::to_string(i));
    const std::vector<std::string> sharing = {"UgKvorc", "hgIXPW", "WqTP", "Pbly", "Lxh", "NfHz", "Oeu", "AgPZvoq"};
    for (const std::vector<std::string>& names : {numbered, sharing}) {
        SCOPED_TRACE(names.front());
        // The views point into the strings of names, which live until the loop ends, longer than
        // the asked properties and the scan made from them.
        std::vector<std::string_view> views(names.begin(), names.end());
        views.push_back("Ninth"); // past the most a reader may ask: left out
        const AskedProperties asked(Kind::TextBox, views);
        // Stops the test here if the ninth name was kept or one of the eight was lost, as the
        // loops below count on exactly eight values.
        ASSERT_EQ(asked.names.size(), kMostAsked);
        std::string properties;
        // The properties are written last name first, so the place of a value must come from the
        // asked names and not from the order in the text: P7 stands first in the entry but is
        // value 7.
        for (int i = 7; i >= 0; --i)
            properties += Property(names[static_cast<std::size_t>(i)], "v" + std::to_string(i));
        const std::string controls = Entry("TextBox_1", properties + Property("Ninth", "9") + Property("Other", "o"));
        const std::vector<AskedProperties> all = {asked};
        // 0 means that the pass told the names apart itself; names that share a slot must not send
        // the entry to the index.
        EXPECT_EQ(Compare(controls, ControlScan::Text::Controls, all), 0);
        const ControlScan scan(controls, all);
        ASSERT_EQ(scan.Entries(Kind::TextBox).size(), 1u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(scan.Entries(Kind::TextBox)[0][static_cast<std::size_t>(i)], "v" + std::to_string(i));
            EXPECT_EQ(asked.Index(names[static_cast<std::size_t>(i)]), i);
        }
        EXPECT_EQ(asked.Index("Ninth"), -1);
        EXPECT_EQ(asked.Index("Other"), -1);
        // A kind that was not asked gives an empty list, so a caller can go through it without
        // checking first.
        EXPECT_TRUE(scan.Entries(Kind::CheckBox).empty());
    }
}
