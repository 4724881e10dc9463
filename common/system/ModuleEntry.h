#pragma once
// A program's module loaded on demand: a shared library put beside the program, or left where the
// build made it, that hands the program one exported entry function.
#include <QString>
#include <cstdio>
#include <string>

namespace common {

// Loads the module made at `builtPath` (looked for beside the program first, under the same file name)
// and returns its exported function `entryName`, which stays loaded to the end of the program. Null
// when neither place gives it; then `failure` (when given) holds the loader's reasons.
void (*ModuleEntry(const QString& builtPath, const char* entryName, std::string* failure = nullptr))();

// The table of functions that the module's entry function (`const Calls* entryName()`) hands out, or
// `withoutModule` when the module or its table cannot be had; then `failure` (when given) says why.
template <typename Calls>
const Calls& ModuleCalls(const QString& builtPath, const char* entryName, const Calls& withoutModule,
                         std::string* failure = nullptr) {
    using Entry = const Calls* (*)();
    if (auto entry = reinterpret_cast<Entry>(ModuleEntry(builtPath, entryName, failure)))
        if (const Calls* calls = entry())
            return *calls;
    return withoutModule;
}

// The same, where nothing but the standard error stream needs the reasons: there they are told under
// the module's name (`module`, as "transfer").
template <typename Calls>
const Calls& ModuleCallsOrSay(const QString& builtPath, const char* entryName, const Calls& withoutModule,
                              const char* module) {
    std::string failure;
    const Calls& calls = ModuleCalls(builtPath, entryName, withoutModule, &failure);
    if (&calls == &withoutModule)
        std::fprintf(stderr, "The %s module could not be loaded: %s\n", module, failure.c_str());
    return calls;
}

} // namespace common
