#pragma once
// The layout commands of the shown page: rows of a repeating control group added below an anchor
// label and taken away again, section titles added and section bands deleted, and the moves of the
// controls below them. Every command works on the surface's controls in pixels and then writes the
// new geometry back into the page model.
#include "reader/layout/LayoutWindow.h"

#include <QString>
#include <map>

#include <string>

namespace reader {

class ActiveDocument;
class frmDesign;

class PageLayout : public GroupCommands {
public:
    PageLayout(ActiveDocument& document, LayoutWindow& window);

    void ControlGroupInsert(const std::string& parameters) override { AddRowOfRepeatingControls(parameters); }
    void ControlGroupRemove(const std::string& parameters) override { KillRowOfRepeatingControls(parameters); }
    void DocumentSectionInsert(const std::string& parameters) override;

    void AddRowOfRepeatingControls(const std::string& parameters);
    void KillRowOfRepeatingControls(const std::string& parameters);
    void DocumentSectionDelete(const std::string& parameters);

    // One line of the control-group log, appended.
    void WriteControlGroupLog(int page, long left, long right, long top, long anchorNewTop, long shift,
                              const std::string& anchorCaption, int padding);
    std::string LogPath() const;

    // The lowest edge of the page's text, label, grid, drop-down, check, shape, rich text and signature
    // controls; 0 without any.
    long GetPageBottom();
    // Moves the controls whose Top is above `limit` by `distance`, the anchor label and fixed push
    // buttons excepted.
    void ForceDown(long limit, long distance, const std::string& anchorCaption);
    // Moves the controls whose Top is at or below `limit` up by `distance`.
    void ForceUp(float limit, long distance);

    // The highest RowNumber of the table's repeating fields in the whole document, 0 when none.
    int GetHighestChildTableRow(const std::string& tableName);
    // Enabled state of the page's push buttons.
    void EnablePushButtons(bool enabled);

private:
    frmDesign& Surface();
    void Report(const std::string& command, const std::string& logName, const std::string& description,
                const QString& title);
    // Drops the last line of the log naming this page and `anchor`; the file stays as it is without one.
    void DropLogLine(const std::string& anchor);

    ActiveDocument& document_;
    LayoutWindow& window_;
    // What each stored page last read held: its compressed text and size and the highest repeating row
    // of every table on it. A page whose text is unchanged is not decompressed and read again.
    struct PageRows {
        std::string compressed;
        long long size = 0;
        std::map<std::string, int> highest;
    };
    std::map<int, PageRows> pageRows_;
};

} // namespace reader
