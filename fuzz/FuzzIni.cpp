/*
 * Checks that writing one setting to a fuzzed config.ini changes that setting and no other in a
 * fixed list. Every listed setting is read first, one chosen by the first input byte is written,
 * and all are read again. Settings that differ only in letter case count as one, so both spellings
 * must give the new value.
 */
#include "fuzz/Harnesses.h"

#include "common/text/Ini.h"

#include <cctype>

namespace fuzz {

namespace {

struct Setting {
    const char* section;
    const char* key;
};

// Settings as the programs name them, a spelling in other case, and a section no seed file has.
constexpr Setting kSettings[] = {
    {"Keys", "FormDocumentKey"},     {"Keys", "PageSizeKey"},  {"GENERAL", "WorkingDirectory"},
    {"general", "workingdirectory"}, {"Wizards", "LastKind"},  {"Fuzz Section", "Added"},
    {"Settings", "InboxFolder"},     {"Settings", "Interval"},
};
constexpr std::size_t kSettingCount = sizeof kSettings / sizeof kSettings[0];

// Section and key must both match without regard to case.
bool SameSetting(const Setting& a, const Setting& b) {
    auto same = [](const char* x, const char* y) {
        for (; *x && *y; ++x, ++y)
            if (std::tolower(static_cast<unsigned char>(*x)) != std::tolower(static_cast<unsigned char>(*y)))
                return false;
        // The loop stops at the shorter string's end, so a mere prefix, "Key" against "Keys",
        // compares '\0' with 's' and is unequal.
        return *x == *y;
    };
    return same(a.section, b.section) && same(a.key, b.key);
}

} // namespace

int FuzzIni(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    if (size == 0)
        return 0;
    const std::string file = WriteScratchFile("config.ini", Bytes(data + 1, size - 1));
    std::string before[kSettingCount];
    // These reads must come before the write, as they are what the untouched settings are compared
    // with.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        before[i] = common::ReadProfileString(file, kSettings[i].section, kSettings[i].key, {}, 0);

    // A first byte of 10 gives 10 % 8 = 2, GENERAL/WorkingDirectory; entry 3, its lower-case
    // spelling, must then change too, and the other six must keep their earlier values.
    const Setting& chosen = kSettings[data[0] % kSettingCount];
    const std::string value = "written value";
    if (!common::WriteProfileString(file, chosen.section, chosen.key, value))
        throw HarnessFailure("a setting could not be written to a writable config.ini");
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const std::string after =
            common::ReadProfileString(file, kSettings[i].section, kSettings[i].key, {}, 0);
        if (SameSetting(kSettings[i], chosen) ? after != value : after != before[i])
            throw HarnessFailure(std::string("after writing ") + chosen.section + "/" + chosen.key + ", " +
                                 kSettings[i].section + "/" + kSettings[i].key + " reads \"" + after +
                                 "\" where \"" + (SameSetting(kSettings[i], chosen) ? value : before[i]) +
                                 "\" was due");
    }
    return 0;
}

} // namespace fuzz
