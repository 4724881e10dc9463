#pragma once
// Where a processing run shows its progress: the main window, or nothing in a test or a benchmark.
#include <string>

namespace processor {

struct RunSummary; // Processor.h

class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // 0 (or -1) empties the meter, 100 fills it briefly, values between set a share of it.
    virtual void SetBar(int percent) = 0;
    // Mode 1 shows the run panel (table and row being written), 0 the counters.
    virtual void Reporter(int mode) = 0;
    virtual void ShowTableRow(const std::string& table, int row) = 0;
    // Once a run has ended: what became of the form documents it took up.
    virtual void RunEnded(const RunSummary& summary) { (void)summary; }
};

} // namespace processor
