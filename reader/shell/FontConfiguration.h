#pragma once
// The system's font configuration read beside the start.
#include <future>

namespace reader {

// Starts reading the system's font configuration (fontconfig's files and its caches of the installed
// fonts) on a helper thread, while the start builds the application object and reads its settings: the
// first widget with text then finds it read, in place of reading it before the first window can be
// drawn. It is fontconfig's own configuration, the one Qt's font database reads; nothing of the
// program's is touched there. The future is ready once it is read; its end waits for that. A
// configuration asked for while the helper still reads it is read a second time, so the start waits for
// the future before its first text.
std::future<void> ReadFontConfigurationAside();

} // namespace reader
