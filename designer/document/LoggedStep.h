#pragma once
// A step whose failure no person needs to hear of at once: the handler goes on, and the failure is
// written to the designer's error log as the error convention writes it ("Error in " + procedure),
// without the message box.
#include "common/Log.h"

#include <exception>
#include <string>

namespace designer {

inline void LogFailure(const std::string& procedure, const std::exception& e) {
    common::WriteErrorLog("Error in " + procedure + ": " + e.what());
}

template <class F> void Logged(const std::string& procedure, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        LogFailure(procedure, e);
    }
}

} // namespace designer
