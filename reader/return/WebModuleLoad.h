#pragma once
// The web module (the browser window's view and the web commands' hidden page), loaded the first time
// a web page is needed and kept to the end of the program.
#include "reader/web/WebModule.h"

#include <string>

namespace reader {

// The module's engine; none when the module cannot be loaded, and then `failure` (when given) says why,
// in the loader's words.
web::Engine* WebModuleEngine(std::string* failure = nullptr);

} // namespace reader
