#pragma once
// A report step that cannot go on; its text is what the user is shown.
#include <stdexcept>

namespace console::reports {

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace console::reports
