// Decimal numbers read by hand where they are a few digits, and by the library otherwise: the same
// values either way, the sign of a zero included.
#include "common/text/DecimalText.h"
#include "common/text/Text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// The same double, bit for bit: -0 differs from 0.
bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What std::from_chars makes of the whole text; false where it reads none or stops short.
bool Library(std::string_view text, double& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string RandomNumberText(std::mt19937& random) {
    static const char alphabet[] = "0123456789000-+. e";
    std::string text;
    const int length = static_cast<int>(random() % 19);
    for (int i = 0; i < length; ++i)
        text += alphabet[random() % (sizeof alphabet - 1)];
    return text;
}

} // namespace

TEST(DecimalText, ReadsWhatTheLibraryReads) {
    std::vector<std::string> texts = {"",
                                      "-",
                                      "0",
                                      "-0",
                                      "007",
                                      "-007",
                                      "42",
                                      "+42",
                                      "1.5",
                                      "-1.5",
                                      "1e3",
                                      " 1",
                                      "1 ",
                                      "123456789012345",
                                      "-123456789012345",
                                      "1234567890123456",
                                      "99999999999999999999",
                                      "9007199254740993",
                                      "0x10",
                                      "1-",
                                      "--1"};
    std::mt19937 random(17);
    for (int i = 0; i < 20000; ++i)
        texts.push_back(RandomNumberText(random));
    for (const std::string& text : texts) {
        SCOPED_TRACE('"' + text + '"');
        double expected = 0, read = 0;
        const bool ok = Library(text, expected);
        ASSERT_EQ(common::ReadDecimal(text, read), ok);
        if (ok)
            ASSERT_TRUE(Same(read, expected)) << read << " against " << expected;
        double whole = 0;
        if (common::ReadShortWhole(text, whole))
            ASSERT_TRUE(ok && Same(whole, expected));
    }
}

// A number that ends the text or stands before a character that stops it reads as the same number
// with a blank before that character, which takes the long way through every digit.
TEST(DecimalText, LeadingNumbersReadTheSameWhateverEndsThem) {
    const std::string numbers[] = {"0",
                                   "-0",
                                   "+0",
                                   "7",
                                   "-7",
                                   "+7",
                                   "007",
                                   "  12",
                                   "\t-3",
                                   "123456789012345",
                                   "-123456789012345",
                                   "1234567890123456",
                                   "99999999999999999999",
                                   "-99999999999999999999"};
    const std::string stops[] = {"", "x", ",5", "\r", "<", "-", "+", "%", "&H1"};
    for (const std::string& number : numbers)
        for (const std::string& stop : stops) {
            SCOPED_TRACE('"' + number + stop + '"');
            const double shortCut = common::Val(number + stop), longWay = common::Val(number + " " + stop);
            EXPECT_TRUE(Same(shortCut, longWay)) << shortCut << " against " << longWay;
        }
}
