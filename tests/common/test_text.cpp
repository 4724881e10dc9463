// Windows-1252 text, the number and flag texts of documents and settings, and OLE colours.
#include "common/text/Text.h"
#include "tests/support/TempFolder.h"

#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

using namespace common;

// All 256 values must come back, including 0x81, 0x8D, 0x8F, 0x90 and 0x9D, to which Windows-1252
// assigns no character. If the reading replaced those by a common substitute, they could not be
// told apart on the way back.
TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString shown = FromAnsi(all);
    // One UTF-16 unit per byte, and the zero byte at the front counts too: a conversion that
    // stopped at a terminator would give an empty text.
    ASSERT_EQ(shown.size(), 256);
    EXPECT_EQ(ToAnsi(shown), all);
}

TEST(AnsiText, HighCharactersFollowTheCodePage) {
    struct Case {
        std::string bytes;
        QString text;
    } cases[] = {
        {"\x80", QString(QChar(0x20AC))}, // euro sign
        {"\x93quoted\x94", QString(QChar(0x201C)) + "quoted" + QChar(0x201D)},
        {"\x9F", QString(QChar(0x0178))}, // Y with diaeresis
        {"Caf\xE9", QStringLiteral("Caf\u00E9")},
    };
    for (const auto& c : cases) {
        // Both directions are checked from the same row, so a byte and its character stay tied to
        // each other.
        EXPECT_EQ(FromAnsi(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToAnsi(c.text), c.bytes) << c.bytes;
    }
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    // U+0080 is a C1 control that this code page replaces by the euro sign, so it has no byte.
    EXPECT_EQ(ToAnsi(QString(QChar(0x03A9)) + "x" + QChar(0x0080)), "?x?");
    // The literal is split before the b because a hex escape takes as many hex digits as follow,
    // and b is one of them. The four bytes are one character but two UTF-16 units, and they must
    // give one question mark, not two.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                       "b")),
              "a?b"); // one character outside the BMP
    // A high and a low surrogate separated by a letter form no pair, so each is replaced on its
    // own.
    EXPECT_EQ(ToAnsi(QString(QChar(0xD83D)) + "c" + QChar(0xDE00)), "?c?"); // surrogates without their pair
}

// Only spaces are trimmed and only A-Z lowered: names and paths keep their other bytes whatever the locale.
TEST(PlainText, TrimCutsSpacesAndLowerTouchesOnlyAsciiLetters) {
    const struct {
        const char *in, *trimmed, *lowered;
    } cases[] = {
        {"  Main Table  ", "Main Table", "  main table  "},
        {"\tTab\r\n", "\tTab\r\n", "\ttab\r\n"},
        {"   ", "", "   "},
        {"\xC4RGER_\xC9T\xC9", "\xC4RGER_\xC9T\xC9", "\xC4rger_\xC9t\xC9"},
    };
    // Lower does not trim, so the row of three spaces keeps its length there while Trim leaves
    // nothing of it.
    for (const auto& c : cases) {
        EXPECT_EQ(common::Trim(c.in), c.trimmed) << c.in;
        EXPECT_EQ(common::Lower(c.in), c.lowered) << c.in;
    }
}

// Blanks are skipped even between digits, so "1 2 3" reads as 123, and reading ends at the first
// character that cannot continue the number. An exponent letter without digits is dropped, and d
// serves as well as e. Hex values that fit 16 bits are taken as signed 16-bit numbers: &HFFFF is
// 65535 - 65536 = -1, while &H10000 needs more bits and stays 65536. Likewise &H8000000F is
// 2147483663 - 4294967296 = -2147483633 in 32 bits. Text with no number gives 0 rather than an
// error.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  12.5abc", 12.5},
        {"1 2 3", 123},
        {"\t-3", -3},
        {"- 5", -5},
        {"+7", 7},
        {".5", 0.5},
        {"12.", 12},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {"1e3", 1000},
        {"2.5E-1x", 0.25},
        {"1e", 1},
        {"1d2", 100},
        {"1e-400", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&H8000000F", -2147483633},
        {"&O17", 15},
        {"&O", 0},
        {"&X1", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

// Only exact ties go to the even side: 10.5 gives 10 and 11.5 gives 12, but 2.5000001 is past the
// tie and gives 3. A double still holds halves near 1e15, so the last row is a real tie too.
TEST(WholeNumbers, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        long long whole;
    } cases[] = {
        {10.5, 10}, {11.5, 12}, {0.5, 0},       {1.5, 2},       {-0.5, 0},  {-1.5, -2},
        {-2.5, -2}, {8.25, 8},  {2.4999999, 2}, {2.5000001, 3}, {-7.6, -8}, {1e15 + 0.5, 1000000000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundEven(c.value), c.whole) << c.value;
    // NaN gives 0 here without an exception, whereas CInt throws for it.
    EXPECT_EQ(RoundEven(std::nan("")), 0);
}

// Checking the range before rounding would wrongly refuse 32767.4, which rounds to 32767 and fits.
// 32767.5 is a tie whose even neighbour is 32768, one too many, so it throws.
TEST(WholeNumbers, RangeChecksApplyAfterRounding) {
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768); // the tie rounds to the even value, which still fits
    EXPECT_THROW(CInt(32767.5), std::overflow_error);
    EXPECT_THROW(CInt(-32769), std::overflow_error);
    EXPECT_THROW(CInt(std::nan("")), std::overflow_error);
    // The same tie rule at the 32-bit end: 2147483646.5 goes down to an even value that fits,
    // 2147483647.5 goes up to 2147483648, which does not.
    EXPECT_EQ(CLng(2147483646.5), 2147483646L);
    EXPECT_THROW(CLng(2147483647.5), std::overflow_error);
    EXPECT_THROW(CLng(1e300), std::overflow_error);
}

// A lenient reading's whole number: cut toward zero, held to the type's ends, never undefined.
TEST(WholeNumbers, TruncationCutsTowardZeroAndStopsAtTheTypesEnds) {
    // Converting a double that is out of range to an integer type is undefined in C++, so the
    // limits have to be applied before the cast. 2147483647.9 is still in range once its fraction
    // is cut, while 2147483648.0 is held to kMax as an int and kept whole in 64 bits.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        double value;
        int whole;
        long long wide;
    } cases[] = {
        {3.9, 3, 3},
        {-3.9, -3, -3},
        {2147483647.9, kMax, 2147483647},
        {-2147483648.9, kMin, -2147483648},
        {2147483648.0, kMax, 2147483648},
        {144444444444.0, kMax, 144444444444},
        {-5555555555.0, kMin, -5555555555},
        {1e300, kMax, std::numeric_limits<long long>::max()},
        {-1e300, kMin, std::numeric_limits<long long>::min()},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncatedInt(c.value), c.whole) << c.value;
        EXPECT_EQ(TruncatedInt64(c.value), c.wide) << c.value;
    }
    // The text versions follow the same rules: ten fives exceed an int and stop at its end instead
    // of wrapping, and the tilde ends the number after 12.
    EXPECT_EQ(ValInt("5555555555"), kMax);
    EXPECT_EQ(ValInt("12~3"), 12);

    // A double beyond the range of float becomes the largest finite float of its sign, not
    // infinity, and NaN becomes 0.
    constexpr float kSingle = std::numeric_limits<float>::max();
    const std::pair<double, float> singles[] = {
        {0.5, 0.5f}, {-3.25, -3.25f}, {1e39, kSingle}, {-1e300, -kSingle}, {std::nan(""), 0.0f}};
    for (const auto& [value, single] : singles)
        EXPECT_EQ(NearestSingle(value), single) << value;
}

// Rounding to the digits comes before the choice of notation: 9999999.5 rounds up to an
// eight-digit number and is therefore written 1E+07, though 1234567 stays plain. On the small side
// 0.0001 is plain and 0.00001 takes an exponent. Negative zero loses its sign, and 0.1f, which is
// slightly more than 0.1 as a double, shows no stray digits.
TEST(NumberText, ShortestTextOfSevenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {8.25, "8.25"},
        {10.5, "10.5"},
        {100, "100"},
        {-37.5, "-37.5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {123.4567891, "123.4568"},
        {94.9999988079071, "95"},
        {1234567, "1234567"},
        {12345678, "1.234568E+07"},
        {9999999.5, "1E+07"},
        {1e20, "1E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-10, "-2.5E-10"},
        {1.5e100, "1.5E+100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.value), c.text) << c.value;
    // All ten digits are kept; NumberText with its seven digits would switch to an exponent here.
    EXPECT_EQ(IntText(-2147483633), "-2147483633");
    // Whole numbers at the edge of the significant digits asked for.
    const struct {
        double value;
        // Digit counts outside the useful range are accepted: 0 still gives one digit, and 40 adds
        // nothing to a 3. With 17 digits the text shows the double actually stored, so
        // 12345678901234567, which no double can hold, ends in 8.
        int digits;
        const char* text;
    } whole[] = {
        {-1234567, 7, "-1234567"},
        {9999999, 7, "9999999"},
        {10000000, 7, "1E+07"},
        {-10000000, 7, "-1E+07"},
        {9, 1, "9"},
        {-42, 1, "-4E+01"},
        {123456789012345, 15, "123456789012345"},
        {1234567890123456, 15, "1.23456789012346E+15"},
        {99999999999999999.0, 17, "1E+17"},
        {12345678901234567.0, 17, "12345678901234568"},
        {3, 40, "3"},
        {-7, 0, "-7"},
    };
    for (const auto& c : whole)
        EXPECT_EQ(NumberText(c.value, c.digits), c.text) << c.value << " in " << c.digits << " digits";
}

// The user's locale must not reach the texts that files hold. A German locale is compiled for the
// test so that the C library and Qt both use a decimal comma while it runs.
class DecimalCommaLocale : public ::testing::Test {
protected:
    // LOCPATH is where the C library looks for compiled locales. It is changed only around
    // setlocale and put back before the result is asserted, so a failure does not leave the
    // environment altered.
    void SetUp() override {
        QProcess localedef;
        localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.file("de_DE.UTF-8")});
        ASSERT_TRUE(localedef.waitForFinished(60000)) << "localedef did not finish";
        // A null array means the variable was not set, which differs from set but empty; the two
        // need different ways of restoring.
        const QByteArray previous = qgetenv("LOCPATH");
        qputenv("LOCPATH", folder.path().toLocal8Bit());
        const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
        if (previous.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", previous);
        ASSERT_NE(set, nullptr) << "cannot set the German locale: " << localedef.readAll().toStdString();
        // Without this check the tests could pass under a locale that uses a point and so prove
        // nothing.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        // Qt keeps its own default locale, which setlocale does not change.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Both locales belong to the whole process, so they must be reset for the tests that run
    // later. GoogleTest calls this even when SetUp failed.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
    testsupport::TempFolder folder;
};

TEST_F(DecimalCommaLocale, NumbersStillUseThePoint) {
    EXPECT_EQ(NumberText(8.25), "8.25");
    EXPECT_EQ(NumberText(12345678), "1.234568E+07");
    EXPECT_DOUBLE_EQ(Val("8.25"), 8.25);
    EXPECT_DOUBLE_EQ(Val("8,25"), 8);
    EXPECT_EQ(RoundEven(Val("10.5")), 10);
    // A reading that expected a comma would stop after the 0 and leave ".5" over, so the text
    // would not count as a number.
    EXPECT_EQ(ToBoolean("0.5"), std::optional<bool>(true));
}

// A number counts as true when it is not zero, so -1, 1 and 2.5 all do. Text that is neither True
// nor a number gives false instead of an error.
TEST(Flags, ReadingIsLenient) {
    struct Case {
        const char* text;
        bool value;
    } cases[] = {
        {"True", true},   {" TRUE ", true}, {"-1", true}, {"1", true}, {"2.5", true},
        {"False", false}, {"false", false}, {"0", false}, {"", false}, {"abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFlag(c.text), c.value) << '"' << c.text << '"';
    for (bool b : {true, false}) {
        // Both written forms must read back to the same value, since True is written either as a
        // word or as -1.
        EXPECT_EQ(ReadFlag(BoolText(b)), b);
        EXPECT_EQ(ReadFlag(FlagText(b)), b);
    }
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(FlagText(true), "-1");
}

// The whole text must be a boolean word or one number, with blanks allowed only around it. An
// empty optional keeps "no boolean" apart from a genuine false.
TEST(Flags, StrictReadingRefusesWhatIsNoBoolean) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true},        {"fAlSe", false},      {"-1", true},
        {"1", true},           {"0", false},          {" 12 ", true},
        {"", std::nullopt},    {"yes", std::nullopt}, {"12abc", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToBoolean(c.text), c.value) << '"' << c.text << '"';
}

// Red sits in the lowest byte, then green, then blue: 65280 is 255 * 256 and so pure green.
// 0xC4FFFF has C4 as its blue part, the reverse of the usual RRGGBB order.
TEST(OleColours, PlainValuesAreBlueGreenRed) {
    struct Case {
        long long ole;
        QColor colour;
    } cases[] = {
        {255, QColor(255, 0, 0)},
        {65280, QColor(0, 255, 0)},
        {16711680, QColor(0, 0, 255)},
        {16777215, QColor(255, 255, 255)},
        {0xC4FFFF, QColor(0xFF, 0xFF, 0xC4)},
        {0, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorFromOle(c.ole), c.colour) << c.ole;
        EXPECT_EQ(ColorToOle(c.colour), c.ole) << c.ole;
    }
}

TEST(OleColours, SystemColoursComeFromThePalette) {
    QPalette palette;
    // Every group and role gets a colour of its own, so a lookup that took the wrong entry could
    // not match by chance.
    int shade = 1;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                             QColor::fromRgb(shade++ * 997 % 0xFFFFFF));
    struct Case {
        // The top bit marks a system colour and the low part is its index: -2147483633 is
        // 0x8000000F, index 15. Index 255 in the last row has no meaning and falls back to the
        // window colour.
        long long ole;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {-2147483633, QPalette::Active, QPalette::Button},  // button face
        {2147483663LL, QPalette::Active, QPalette::Button}, // the same value read unsigned
        {-2147483643, QPalette::Active, QPalette::Base},    // window
        {-2147483640, QPalette::Active, QPalette::Text},    // window text
        {-2147483635, QPalette::Active, QPalette::Highlight},
        {-2147483634, QPalette::Active, QPalette::HighlightedText},
        {-2147483631, QPalette::Disabled, QPalette::Text}, // grey text
        {-2147483630, QPalette::Active, QPalette::ButtonText},
        {-2147483625, QPalette::Active, QPalette::ToolTipText},
        {-2147483624, QPalette::Active, QPalette::ToolTipBase},
        {-2147483393, QPalette::Active, QPalette::Window}, // an index nobody defines
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromOle(c.ole, palette), palette.color(c.group, c.role)) << c.ole;
}
