// A library that leaves a mark in the file its environment names as soon as it is loaded, so that a
// test sees whether a statement made the database load it.
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void LeaveMark() {
    if (const char* mark = std::getenv("VELMORA_PLANTED_MARK"))
        if (std::FILE* f = std::fopen(mark, "w")) {
            std::fputs("loaded\n", f);
            std::fclose(f);
        }
}

} // namespace

// The entry point SQLite calls in a library it loads.
extern "C" int sqlite3_extension_init(void*, char**, const void*) {
    return 0;
}
