#include "reader/return/WebModuleLoad.h"
#include "reader/return/WebGraphics.h"

#include "common/system/ModuleEntry.h"

namespace reader {

namespace {

struct Loaded {
    web::Engine* engine = nullptr;
    std::string failure;
};

// The shared drawing context is made before the engine's library loads, which looks for it then.
Loaded LoadModule() {
    MakeWebGraphics();
    Loaded loaded;
    if (auto entry = reinterpret_cast<web::Entry>(
            common::ModuleEntry(QStringLiteral(VELMORA_WEB_MODULE), web::kEntryName, &loaded.failure)))
        loaded.engine = entry();
    return loaded;
}

} // namespace

web::Engine* WebModuleEngine(std::string* failure) {
    static const Loaded loaded = LoadModule();
    if (failure)
        *failure = loaded.failure;
    return loaded.engine;
}

} // namespace reader
