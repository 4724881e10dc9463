#pragma once
// The scanners the designer can take a page from: SANE's devices, in the order SANE lists them, each
// known by its index. One source is current; its acquisition settings are set before a scan, and the
// picture is then read in pieces so that the caller can keep its window alive between them.
#include <QImage>
#include <memory>
#include <string>

namespace designer {

class ScannerSource {
public:
    ScannerSource();  // lists the devices; throws std::runtime_error when SANE cannot start
    ~ScannerSource();
    ScannerSource(const ScannerSource&) = delete;
    ScannerSource& operator=(const ScannerSource&) = delete;

    int Count() const;
    // The device's maker and model as SANE names them; throws for an index outside the list.
    std::string Name(int index) const;
    // The index as set: -1 for a negative one or an empty list, the index itself otherwise (also one
    // past the end, which the caller checks against Count).
    void SetCurrent(int index);
    int Current() const { return current_; }

    // The acquisition settings, each skipped when the current device has no such option:
    // A whether a preview is switched on, B switches it; C whether a colour mode is offered (1 colour),
    // D chooses it; E the whole scan area; F the resolution in dpi; G eight bits a sample.
    bool PreviewOn();
    void SetPreview(bool on);
    bool OffersMode(int mode);
    void SetMode(int mode);
    void SetWholeArea(bool on);
    void SetResolution(double dpi);
    void SetEightBit(bool on);

    // Starts the scan on the current device; throws with SANE's reason when it cannot.
    void Acquire();
    // Reads the next piece of the picture; true once the whole picture is in. Throws on a failed read.
    bool ReadPiece();
    void Cancel();
    // The picture read, once ReadPiece has answered true.
    QImage Image() const;

private:
    struct Sane;
    std::unique_ptr<Sane> sane_;
    int current_ = 0;
};

} // namespace designer
