// The adapter address: the report parser and the choice among network interfaces.
#include "common/system/Adapter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace common;

// The tunnel's eight pairs begin with a long run of zeros, so its line is passed over although it
// comes first. Of the two usable addresses after it the earlier one wins, and the wireless one is
// never reached.
TEST(PhysicalAddress, TakesTheFirstRealAdapterLine) {
    const std::string report = "Windows IP Configuration\r\n"
                               "\r\n"
                               "Tunnel adapter isatap:\r\n"
                               "   Physical Address. . . . . . . . . : 00-00-00-00-00-00-00-E0\r\n"
                               "\r\n"
                               "Ethernet adapter Local Area Connection:\r\n"
                               "   Description . . . . . . . . . . . : Fast Ethernet\r\n"
                               "   Physical Address. . . . . . . . . : 00-1A-2B-3C-4D-5E\r\n"
                               "Wireless LAN adapter:\r\n"
                               "   Physical Address. . . . . . . . . : 11-22-33-44-55-66\r\n";
    EXPECT_EQ(ParsePhysicalAddress(report), "00-1A-2B-3C-4D-5E");
}

// An empty result means no address was found. In the last case the first labelled line has no
// colon, and the result stays empty although the next line has one.
TEST(PhysicalAddress, EdgeCases) {
    struct Case {
        const char* name;
        std::string report;
        std::string address;
    } cases[] = {
        {"no address line", "Windows IP Configuration\r\n   Host Name . . : pc\r\n", ""},
        {"empty report", "", ""},
        {"only zero runs", "Physical Address . : 00-00-00-00-00-00\r\n", ""},
        {"labels are case-sensitive", "physical address . : 00-1A-2B-3C-4D-5E\r\n", ""},
        {"text ends at a second colon", "Physical Address . : 00-1A-2B-3C-4D-5E : x\r\n",
         "00-1A-2B-3C-4D-5E"},
        {"last line without a line end", "x\r\nPhysical Address . :   AA-BB-CC-DD-EE-FF  ",
         "AA-BB-CC-DD-EE-FF"},
        {"plain line feeds", "a\nPhysical Address . : 00-1A-2B-3C-4D-5E\nb\n", "00-1A-2B-3C-4D-5E"},
        {"chosen line without a colon", "Physical Address 00-1A\r\nPhysical Address : 11-22\r\n", ""},
    };
    // The case's name is printed on failure, since two empty strings would not tell which report
    // was read.
    for (const auto& c : cases)
        EXPECT_EQ(ParsePhysicalAddress(c.report), c.address) << c.name;
}

// The result is upper case with hyphens, whatever the interface's own spelling. Four zero pairs in
// a row rule an address out, but three do not: 00:00:00:00:12:34 is skipped and 12:00:00:00:34:56
// is taken.
TEST(AdapterAddress, FirstInterfaceThatIsUpRealAndNotLoopback) {
    struct Case {
        const char* name;
        // Each entry gives whether the interface is up, whether it is loopback, and its address;
        // list order decides between usable ones.
        std::vector<AdapterInfo> interfaces;
        std::string address;
    } cases[] = {
        {"loopback and down skipped",
         {{true, true, "00:00:00:00:00:00"},
          {false, false, "02:11:22:33:44:55"},
          {true, false, "0a:1b:2c:3d:4e:5f"}},
         "0A-1B-2C-3D-4E-5F"},
        {"no hardware address", {{true, false, ""}, {true, false, "aa:bb:cc:dd:ee:01"}}, "AA-BB-CC-DD-EE-01"},
        {"four zero pairs in a row",
         {{true, false, "00:00:00:00:12:34"}, {true, false, "12:00:00:00:34:56"}},
         "12-00-00-00-34-56"},
        {"not six pairs",
         {{true, false, "80:00:02:08:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0a:1b:2c"},
          {true, false, "ab:cd"}},
         ""},
        {"nothing at all", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickAdapterAddress(c.interfaces), c.address) << c.name;
}

// The result depends on the machine running the test, so only its form is checked, and an empty
// one passes.
TEST(AdapterAddress, ThisMachineGivesSixUpperCasePairsOrNothing) {
    const std::string address = GetMACAddress();
    if (!address.empty()) {
        EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")
                        .match(QString::fromStdString(address))
                        .hasMatch())
            << address;
    }
    // A second call must agree with the first, also when both are empty.
    EXPECT_EQ(GetMACAddress(), address);
}
