// The modules that hand out a library's functions as a table: the transfer module's libcurl, the network
// module's interfaces, and the stand-ins given when a module or its table cannot be had.
#include "common/transfer/Curl.h"
#include "common/system/ModuleEntry.h"
#include "common/transfer/Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace common;

namespace {

// One function pointer is table enough, since the test compares the table's address and does not
// call through it.
struct Calls {
    int (*answer)();
};

int StandInAnswer() {
    return 0;
}

const Calls kStandIn = {StandInAnswer};

} // namespace

TEST(ModuleCalls, AModuleOrEntryThatCannotBeHadGivesTheStandInsAndTheLoadersReasons) {
    // The first library cannot be loaded at all; the second loads but does not have the entry
    // asked for.
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"no such file", "/nonexistent/libvelmora_none.so"},
        {"a library without the entry", "libz.so.1"},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so one case's reason cannot pass for the next one's.
        std::string failure;
        EXPECT_EQ(&ModuleCalls(c.path, "velmora_none_calls", kStandIn, &failure), &kStandIn) << c.name;
        EXPECT_FALSE(failure.empty()) << c.name;
    }
}

TEST(ModuleCalls, TheTransferModuleHandsOutLibcurlWithItsMailAndFileProtocols) {
    const curl_version_info_data* info = Curl().version_info(CURLVERSION_NOW);
    ASSERT_NE(info, nullptr);
    for (const char* wanted : {"ftp", "smtp", "pop3", "http"}) {
        bool found = false;
        // libcurl ends its list of protocol names with a null pointer.
        for (const char* const* p = info->protocols; p && *p; ++p)
            found = found || std::strcmp(*p, wanted) == 0;
        EXPECT_TRUE(found) << wanted;
    }
    CURL* handle = Curl().easy_init();
    ASSERT_NE(handle, nullptr);
    // Only an option is set and no transfer is started, so no FTP server is needed.
    EXPECT_EQ(Curl().easy_setopt(handle, CURLOPT_URL, "ftp://localhost/"), CURLE_OK);
    Curl().easy_cleanup(handle);
}

// The loopback interface is the one to expect even on a machine without a network.
TEST(ModuleCalls, TheNetworkModuleListsTheLoopbackInterface) {
    const std::vector<AdapterInfo> adapters = Network().adapters();
    EXPECT_TRUE(std::any_of(adapters.begin(), adapters.end(), [](const AdapterInfo& a) { return a.loopback; }));
}
