#pragma once
// What the layout commands need of the reader's main window, and what the push-button interpreter
// calls of them. The main window implements the first; PageLayout implements the second.
#include <string>

namespace reader {

class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    // The progress strip, 0 to 100.
    virtual void SetBar(int /*percent*/) {}
    // How far the progress strip is filled, in percent of its width.
    virtual float BarPercent() { return 0; }
    // Page navigation (first, prior, next, last, page list, close, page titles) on or off.
    virtual void EnableNavigation(bool /*enabled*/) {}
    virtual void WriteSysLog(const std::string& /*line*/) {}
    // The folder the session's own files go to, ending in a path separator.
    virtual std::string DataFolder() = 0;
    // The remaining tasks of the pressed button's command list are skipped.
    virtual void StopCommands() {}
    // Makes the field of that table, name and row the active control.
    virtual void SetControlByTableAndFieldAndRow(const std::string& /*table*/, const std::string& /*field*/,
                                                 int /*row*/) {}
};

// The commands the push-button interpreter dispatches; each takes the task's text after its colon.
class GroupCommands {
public:
    virtual ~GroupCommands() = default;
    virtual void ControlGroupInsert(const std::string& parameters) = 0;
    virtual void ControlGroupRemove(const std::string& parameters) = 0;
    virtual void DocumentSectionInsert(const std::string& parameters) = 0;
};

} // namespace reader
