/*
 * Checks how typed text becomes a field or table name: blanks and hyphens turn into underscores,
 * other punctuation goes, reserved words get a suffix, leading digits get a prefix, and the result
 * is in capitals. One list of cases runs through both CleanFieldName and CleanTableName, with
 * message boxes and without, while DialogScript answers the boxes and records them. The reserved
 * words come from Commands.xml in the process-wide working folder, so tests that set the folder
 * clear it again at the end.
 */
#include "common/dialogs/Dialogs.h"
#include "common/text/Names.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace common;

namespace {

struct Message {
    std::string title;
    std::string text;
};

// A call returns the finished name and also changes its argument: "first name" comes back as
// FIRST_NAME and leaves "first_name" behind. The suffix, the prefix and the capitals appear only
// in the returned name.
struct NameCase {
    std::string typed;
    std::string field;      // what CleanFieldName returns
    std::string table;      // what CleanTableName returns
    std::string typedAfter; // the argument after the call
    std::vector<Message> fieldMessages;
};

// GoogleTest prints a failing case through this operator, showing the typed name.
std::ostream& operator<<(std::ostream& os, const NameCase& c) {
    return os << '"' << c.typed << '"';
}

const char* const FieldDigitTitle = "Field/Table names cannot begin with numbers.";
const char* const TableDigitTitle = "Field and table names cannot begin with numbers.";

std::string Changed(const std::string& to) {
    return "It will be changed to " + to + " to keep it from having database problems.";
}

// The same messages for a table name: its own suffix, prefix and digit title.
std::vector<Message> AsTable(std::vector<Message> messages) {
    for (Message& m : messages) {
        if (m.title == FieldDigitTitle)
            m.title = TableDigitTitle;
        // The blank after "_FLD" and the "to " before "FLD_" tie the match to the end or the start
        // of the proposed name. "Select_FLD to keep" becomes "Select_TBL to keep", and "to
        // FLD_1st" becomes "to TBL_1st".
        for (auto [from, to] : {std::pair{"_FLD ", "_TBL "}, std::pair{"to FLD_", "to TBL_"}})
            if (const auto at = m.text.find(from); at != std::string::npos)
                m.text.replace(at, std::string(from).size(), to);
    }
    return messages;
}

class NamesTest : public testing::TestWithParam<NameCase> {
protected:
    // "Table" is listed in mixed case so that the typed "TABLE" shows the comparison ignores case.
    // The file has to be in place before a name is cleaned.
    NamesTest() {
        SetWorkingFolder(temp.str());
        std::ofstream(temp.str() + "/Commands.xml", std::ios::binary)
            << "<ListOfAllCommands>Add|Sum</ListOfAllCommands>\r\n"
               "<ReservedWords>select|from|Table|where</ReservedWords>\r\n";
    }
    ~NamesTest() override { SetWorkingFolder({}); }

    // Cleans a copy of the typed name with messages on, answering each expected box.
    static std::string Clean(bool table, const NameCase& c, const std::vector<Message>& expected) {
        // The answers are queued before the call, one for each box expected, because the boxes
        // come up while the name is being cleaned.
        DialogScript script;
        for (std::size_t i = 0; i < expected.size(); ++i)
            script.answer(MsgAnswer::OK);
        std::string name = c.typed;
        const std::string result = table ? CleanTableName(name, true) : CleanFieldName(name, true);
        EXPECT_EQ(name, c.typedAfter);
        EXPECT_EQ(script.asked().size(), expected.size());
        // The smaller count keeps the indexing in range when too many or too few boxes came; the
        // check above has already reported the difference.
        for (std::size_t i = 0; i < std::min(expected.size(), script.asked().size()); ++i) {
            const DialogRequest& asked = script.asked()[i];
            EXPECT_EQ(asked.title.toStdString(), expected[i].title);
            EXPECT_EQ(asked.text.toStdString(), expected[i].text);
            EXPECT_EQ(asked.icon, MsgIcon::Information);
            EXPECT_EQ(asked.buttons, MsgButtons::OK);
        }
        return result;
    }

    testsupport::TempFolder temp;
};

TEST_P(NamesTest, FieldNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(Clean(false, c, c.fieldMessages), c.field);
}

TEST_P(NamesTest, TableNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(Clean(true, c, AsTable(c.fieldMessages)), c.table);
}

// Turning messages off silences the boxes only: the names must come out the same as with them.
TEST_P(NamesTest, NoMessagesWhenNoneAreAsked) {
    const NameCase& c = GetParam();
    DialogScript script; // no answers: any box fails the test
    std::string field = c.typed;
    std::string table = c.typed;
    EXPECT_EQ(CleanFieldName(field, false), c.field);
    EXPECT_EQ(CleanTableName(table, false), c.table);
    EXPECT_TRUE(script.asked().empty());
}

// Punctuation goes before the other checks: "select;" is still caught as reserved, and "#1st"
// starts with a digit once "#" is gone. Only a whole word is reserved, so "selection" passes, and
// "from|where" closes up to FROMWHERE although "|" separates the words in the file. In "Price ($)"
// the blank leaves a trailing underscore. Blanks alone give an empty name, not underscores, and
// leave the argument as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesTest,
    testing::Values(NameCase{"first name", "FIRST_NAME", "FIRST_NAME", "first_name", {}},
                    NameCase{"e-mail", "E_MAIL", "E_MAIL", "e_mail", {}},
                    NameCase{"a\"b\"c", "ABC", "ABC", "abc", {}},
                    NameCase{"Select",
                             "SELECT_FLD",
                             "SELECT_TBL",
                             "Select",
                             {{"Select is a reserved word.", Changed("Select_FLD")}}},
                    NameCase{"TABLE",
                             "TABLE_FLD",
                             "TABLE_TBL",
                             "TABLE",
                             {{"TABLE is a reserved word.", Changed("TABLE_FLD")}}},
                    NameCase{"select;",
                             "SELECT_FLD",
                             "SELECT_TBL",
                             "select;",
                             {{"select is a reserved word.", Changed("select_FLD")}}},
                    NameCase{"selection", "SELECTION", "SELECTION", "selection", {}},
                    NameCase{"from|where", "FROMWHERE", "FROMWHERE", "from|where", {}},
                    NameCase{"2nd Address",
                             "FLD_2ND_ADDRESS",
                             "TBL_2ND_ADDRESS",
                             "2nd_Address",
                             {{FieldDigitTitle, Changed("FLD_2nd_Address")}}},
                    NameCase{"#1st", "FLD_1ST", "TBL_1ST", "#1st", {{FieldDigitTitle, Changed("FLD_1st")}}},
                    NameCase{"#Items", "ITEMS", "ITEMS", "#Items", {}},
                    NameCase{"Price ($)", "PRICE_", "PRICE_", "Price_($)", {}},
                    NameCase{"Q.1", "Q1", "Q1", "Q.1", {}},
                    NameCase{"caf\xe9 au lait", "CAF_AU_LAIT", "CAF_AU_LAIT", "caf\xe9_au_lait", {}},
                    NameCase{"   ", "", "", "   ", {}}, NameCase{"", "", "", "", {}},
                    NameCase{"\"\"", "", "", "", {}}, NameCase{"$%&", "", "", "$%&", {}}));

// The folder has no Commands.xml, which must mean an empty list and not a failure.
TEST(Names, WithoutCommandsNoWordIsReserved) {
    testsupport::TempFolder temp;
    SetWorkingFolder(temp.str());
    DialogScript script;
    std::string name = "select";
    EXPECT_EQ(CleanFieldName(name, true), "SELECT");
    EXPECT_TRUE(script.asked().empty());
    SetWorkingFolder({});
}

// Held words are read when the first name is cleaned and kept while held; the file is read again
// for every name once the hold ends, and an inner hold reads it anew.
TEST(Names, HeldReservedWordsAreTheFilesAtTheFirstNameUntilTheHoldEnds) {
    testsupport::TempFolder temp;
    SetWorkingFolder(temp.str());
    const auto words = [&](const std::string& list) {
        std::ofstream(temp.str() + "/Commands.xml", std::ios::binary | std::ios::trunc)
            << "<ReservedWords>" << list << "</ReservedWords>\r\n";
    };
    // Takes the name by value because CleanFieldName changes its argument and cannot be given a
    // literal.
    const auto clean = [](std::string name) { return CleanFieldName(name, false); };
    words("select");
    {
        ReservedWordsHeld hold;
        words("where");
        EXPECT_EQ(clean("select"), "SELECT") << "read at the first name, not when the hold was made";
        // The outer hold has already read "where", so this change must stay unseen: "where" is
        // still reserved and "from" is not.
        words("from");
        EXPECT_EQ(clean("where"), "WHERE_FLD");
        EXPECT_EQ(clean("from"), "FROM");
        {
            ReservedWordsHeld inner;
            // The inner hold reads the file afresh and finds "from", though the outer hold keeps
            // its older list.
            EXPECT_EQ(clean("from"), "FROM_FLD");
            words("group");
        }
        // With the inner hold gone the outer one's words apply again, neither the inner list nor
        // the "group" written meanwhile.
        EXPECT_EQ(clean("where"), "WHERE_FLD");
        EXPECT_EQ(clean("group"), "GROUP");
    }
    // No hold is left, so the file is read as it now stands, with "group" as its only word.
    EXPECT_EQ(clean("group"), "GROUP_FLD");
    EXPECT_EQ(clean("where"), "WHERE");
    SetWorkingFolder({});
}

TEST(Names, StripPunctuationKeepsDigitsLettersAndUnderscore) {
    // Holds each byte value once in rising order, the zero byte and those above 127 included. The
    // result therefore comes in code order, with the underscore between the capitals and the small
    // letters.
    std::string every;
    for (int code = 0; code < 256; ++code)
        every.push_back(static_cast<char>(code));
    EXPECT_EQ(StripPunctuation(every), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(StripPunctuation(""), "");
}

TEST(Names, HasInsertKeyword) {
    // The keyword counts in any case and anywhere in the piece, as in "x^inserttext:hello", but it
    // must be unbroken and complete: "Insert Date" and "InsertDat" are not enough.
    const struct {
        const char* piece;
        bool has;
    } cases[] = {
        {"InsertDate:txtDate", true},   {"INSERTTIME:txtTime", true}, {"x^inserttext:hello", true},
        {"Insert Date:txtDate", false}, {"InsertDat", false},         {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasInsertKeyword(c.piece), c.has) << c.piece;
}

} // namespace
