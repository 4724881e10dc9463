#pragma once
// Where an intake run shows its progress: the intake window, or nothing in a test or a benchmark.
#include <string>

namespace resume {

class IntakeDisplay {
public:
    virtual ~IntakeDisplay() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // -1 or 0 empties the meter, 100 fills it, values between set a share of it.
    virtual void SetBar(int percent) = 0;
    // The panel with the table and the row being written; shown while a resume's rows are added.
    virtual void ShowFrame(bool shown) = 0;
    virtual void ShowTableRow(const std::string& table, int row) = 0;
};

} // namespace resume
