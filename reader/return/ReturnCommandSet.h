#pragma once
// The return, e-mail, web and import commands of a push button's list, run on the open document.
#include "reader/fillin/CommandHandlers.h"

#include <functional>
#include <string>

namespace reader {

class ActiveDocument;

class ReturnCommandSet : public ReturnCommands {
public:
    // `document` gives the open document when a command runs; none while no document is open.
    explicit ReturnCommandSet(std::function<ActiveDocument*()> document) : document_(std::move(document)) {}

    // Throws std::runtime_error for a keyword of another family or when no document is open.
    void Run(const std::string& keyword, const std::string& parameter, CommandState& state) override;

private:
    std::function<ActiveDocument*()> document_;
};

} // namespace reader
