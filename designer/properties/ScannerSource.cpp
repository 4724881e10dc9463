/*
 * Drives a scanner through the SANE library, from listing the devices to handing over a finished
 * picture. The constructor starts the service and copies the device names; SetCurrent opens one of
 * them, and the settings then act on that open device. Acquire starts a scan, ReadPiece is called
 * until it returns true, and Image turns the collected bytes into a picture. The nested Sane
 * object carries the handle, the scan's parameters and its data between these calls and ends the
 * service when destroyed.
 */
#include "designer/properties/ScannerSource.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace designer {

namespace {
// Only builds the exception, with SANE's own text for the status appended; the caller throws it.
std::runtime_error Failure(const char* what, SANE_Status status) {
    return std::runtime_error(std::string(what) + ": " + sane_strstatus(status));
}
} // namespace

// Owns the SANE session. names and models run in parallel, one entry per device; opened is the
// index behind handle, or -1, and scanning is true from a successful sane_start until the scan
// ends or is cancelled.
struct ScannerSource::Sane {
    std::vector<std::string> names;
    std::vector<std::string> models;
    SANE_Handle handle = nullptr;
    int opened = -1;
    SANE_Parameters parameters{};
    QByteArray data;
    bool scanning = false;

    // The order matters: a running scan is cancelled before its handle is closed, and sane_exit
    // comes last because no other SANE call may follow it.
    ~Sane() {
        if (handle) {
            if (scanning)
                sane_cancel(handle);
            sane_close(handle);
        }
        sane_exit();
    }

    // The option of that name on the open device: its number, 0 when it has none or it cannot be set.
    int Option(const char* name, const SANE_Option_Descriptor** found = nullptr) const {
        if (!handle)
            return 0;
        // Option 0 of a SANE device holds the number of options, itself included. The search
        // therefore starts at 1, and 0 is free to mean "not found".
        SANE_Int count = 0;
        if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return 0;
        // The search is repeated for each call because setting one option can switch others on or
        // off.
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
            if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) {
                if (found)
                    *found = d;
                return i;
            }
        }
        return 0;
    }
    void Set(int option, void* value) {
        // A setting the device lacks is passed over silently; only a refusal by the device throws.
        if (option == 0)
            return;
        SANE_Int info = 0;
        const SANE_Status status = sane_control_option(handle, option, SANE_ACTION_SET_VALUE, value, &info);
        if (status != SANE_STATUS_GOOD)
            throw Failure("The scanner refused a setting", status);
    }
    void SetWord(const char* name, SANE_Word value) {
        const SANE_Option_Descriptor* d = nullptr;
        const int option = Option(name, &d);
        // Fixed-point options hold 16 fraction bits, so 300 is sent as 300 * 65536 = 19660800. The
        // size test admits single words only, because SANE would read an array option past the end
        // of the one value.
        if (option && d->type == SANE_TYPE_FIXED && d->size == sizeof(SANE_Word)) {
            SANE_Word fixed = SANE_FIX(value);
            Set(option, &fixed);
        } else if (option && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_BOOL) && d->size == sizeof(SANE_Word)) {
            Set(option, &value);
        }
    }
    // The far end of a ranged option, for the scan area.
    void SetToLimit(const char* name, bool top) {
        // The limit is passed on as it stands, since a range is given in the option's own type and
        // unit. An option without a range is left alone.
        const SANE_Option_Descriptor* d = nullptr;
        const int option = Option(name, &d);
        if (!option || d->constraint_type != SANE_CONSTRAINT_RANGE || d->size != sizeof(SANE_Word))
            return;
        SANE_Word value = top ? d->constraint.range->max : d->constraint.range->min;
        Set(option, &value);
    }
};

ScannerSource::ScannerSource() {
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD)
        throw Failure("The scanner service cannot start", status);
    sane_ = std::make_unique<Sane>(); // from here on it ends the service
    const SANE_Device** devices = nullptr;
    // SANE_TRUE asks for local devices only. The list belongs to SANE, so its strings are copied;
    // a failed listing leaves Count() at 0 without an error.
    if (sane_get_devices(&devices, SANE_TRUE) == SANE_STATUS_GOOD && devices)
        for (int i = 0; devices[i]; ++i) {
            sane_->names.emplace_back(devices[i]->name ? devices[i]->name : "");
            std::string model = std::string(devices[i]->vendor ? devices[i]->vendor : "") + " " +
                                (devices[i]->model ? devices[i]->model : "");
            // With neither vendor nor model the text is a lone space, and the device name stands
            // in for it.
            sane_->models.push_back(model == " " ? sane_->names.back() : model);
        }
}

// Defined here, where Sane is a complete type, as the unique_ptr needs to delete it.
ScannerSource::~ScannerSource() = default;

int ScannerSource::Count() const {
    return static_cast<int>(sane_->names.size());
}

std::string ScannerSource::Name(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("There is no scanner number " + std::to_string(index));
    return sane_->models[static_cast<std::size_t>(index)];
}

void ScannerSource::SetCurrent(int index) {
    // A negative index, or any index without devices, becomes -1. One past the last device is
    // stored but opens nothing.
    current_ = index < 0 || Count() == 0 ? -1 : index;
    if (current_ < 0 || current_ >= Count() || current_ == sane_->opened)
        return;
    // The former device is closed before the next is opened, so one handle at most is held.
    if (sane_->handle) {
        sane_close(sane_->handle);
        sane_->handle = nullptr;
        sane_->opened = -1;
    }
    const SANE_Status status = sane_open(sane_->names[static_cast<std::size_t>(current_)].c_str(), &sane_->handle);
    if (status != SANE_STATUS_GOOD) {
        // Cleared so that the destructor does not close a handle that never opened; opened is
        // still -1, so a later call tries again.
        sane_->handle = nullptr;
        throw Failure("The scanner cannot be opened", status);
    }
    sane_->opened = current_;
}

bool ScannerSource::PreviewOn() {
    const int option = sane_->Option(SANE_NAME_PREVIEW);
    SANE_Bool on = SANE_FALSE;
    // Without the option the test stops at 0 and the device is not asked, which reads as preview
    // off.
    return option && sane_control_option(sane_->handle, option, SANE_ACTION_GET_VALUE, &on, nullptr) ==
                         SANE_STATUS_GOOD && on;
}

void ScannerSource::SetPreview(bool on) {
    sane_->SetWord(SANE_NAME_PREVIEW, on ? SANE_TRUE : SANE_FALSE);
}

namespace {
const char* ModeName(int mode) {
    // Any mode other than 0 and 1 has no name, so OffersMode refuses it and SetMode does nothing.
    return mode == 1 ? SANE_VALUE_SCAN_MODE_COLOR : mode == 0 ? SANE_VALUE_SCAN_MODE_GRAY : nullptr;
}
} // namespace

bool ScannerSource::OffersMode(int mode) {
    const SANE_Option_Descriptor* d = nullptr;
    const char* name = ModeName(mode);
    if (!name || !sane_->Option(SANE_NAME_SCAN_MODE, &d) || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return false;
    // SANE ends a string list with a null pointer.
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
        if (std::strcmp(*s, name) == 0)
            return true;
    return false;
}

void ScannerSource::SetMode(int mode) {
    const SANE_Option_Descriptor* d = nullptr;
    const int option = sane_->Option(SANE_NAME_SCAN_MODE, &d);
    if (!option || !OffersMode(mode))
        return;
    // The buffer has the option's full size, as SANE expects for strings. It starts zeroed and the
    // last byte is never copied into, so the text stays terminated.
    std::vector<char> value(static_cast<std::size_t>(d->size), '\0');
    std::strncpy(value.data(), ModeName(mode), value.size() - 1);
    sane_->Set(option, value.data());
}

void ScannerSource::SetWholeArea(bool on) {
    // Switching off does not restore an earlier area; the device keeps the corners it has.
    if (!on)
        return;
    sane_->SetToLimit(SANE_NAME_SCAN_TL_X, false);
    sane_->SetToLimit(SANE_NAME_SCAN_TL_Y, false);
    sane_->SetToLimit(SANE_NAME_SCAN_BR_X, true);
    sane_->SetToLimit(SANE_NAME_SCAN_BR_Y, true);
}

void ScannerSource::SetResolution(double dpi) {
    // The cast drops any fraction: 299.9 asks for 299.
    sane_->SetWord(SANE_NAME_SCAN_RESOLUTION, static_cast<SANE_Word>(dpi));
}

void ScannerSource::SetEightBit(bool on) {
    if (on)
        sane_->SetWord(SANE_NAME_BIT_DEPTH, 8);
}

void ScannerSource::Acquire() {
    if (!sane_->handle)
        throw std::runtime_error("No scanner is open");
    // The previous picture's bytes go first, or Image would show them above the new ones.
    sane_->data.clear();
    SANE_Status status = sane_start(sane_->handle);
    if (status != SANE_STATUS_GOOD)
        throw Failure("The scan cannot start", status);
    // Set as soon as the start succeeds, so that the Cancel calls below really stop the device.
    sane_->scanning = true;
    status = sane_get_parameters(sane_->handle, &sane_->parameters);
    if (status != SANE_STATUS_GOOD) {
        Cancel();
        throw Failure("The scanner does not say what it sends", status);
    }
    const SANE_Parameters& p = sane_->parameters;
    // Only a picture sent as one grey or RGB frame is accepted; separate red, green and blue
    // passes are refused, because Image reads a single run of lines.
    if ((p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) || !p.last_frame ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
        Cancel();
        throw std::runtime_error("The scanner sends its picture in a form this program cannot read");
    }
}

// Reads at most 64 KB and returns true once there is nothing more to read, which includes the case
// that no scan is running.
bool ScannerSource::ReadPiece() {
    if (!sane_->scanning)
        return true;
    char buffer[64 * 1024];
    SANE_Int length = 0;
    const SANE_Status status = sane_read(sane_->handle, reinterpret_cast<SANE_Byte*>(buffer), sizeof buffer, &length);
    if (status == SANE_STATUS_EOF) {
        // SANE wants sane_cancel after a completed scan too, before the next one can start.
        sane_cancel(sane_->handle);
        sane_->scanning = false;
        return true;
    }
    if (status != SANE_STATUS_GOOD) {
        Cancel();
        throw Failure("The scan failed", status);
    }
    // A good read may deliver fewer bytes than asked for, so only length bytes are taken.
    sane_->data.append(buffer, length);
    return false;
}

void ScannerSource::Cancel() {
    if (sane_->scanning && sane_->handle) {
        // Backends hand the picture over from a reader thread, and sane_cancel ends that thread wherever
        // it stands; one ended inside the C library keeps its locks, and the program then hangs when it
        // exits. Reading on for a moment lets a picture that is nearly in arrive, so the thread ends by
        // itself; what is read is thrown away.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        char buffer[64 * 1024];
        SANE_Int length = 0;
        while (std::chrono::steady_clock::now() < until &&
               sane_read(sane_->handle, reinterpret_cast<SANE_Byte*>(buffer), sizeof buffer, &length) ==
                   SANE_STATUS_GOOD) {
        }
        // Pieces already collected stay in data until the next Acquire clears them.
        sane_cancel(sane_->handle);
    }
    sane_->scanning = false;
}

QImage ScannerSource::Image() const {
    const SANE_Parameters& p = sane_->parameters;
    const int width = p.pixels_per_line, perLine = p.bytes_per_line;
    if (width <= 0 || perLine <= 0)
        return {};
    // The height comes from the bytes received, because a scanner may not know it beforehand. An
    // incomplete last line is dropped: 2550100 bytes at 2550 per line give 1000 lines.
    const int lines = static_cast<int>(sane_->data.size() / perLine);
    QImage image(width, lines, QImage::Format_RGB32);
    const auto* bytes = reinterpret_cast<const unsigned char*>(sane_->data.constData());
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    for (int y = 0; y < lines; ++y) {
        // Rows are stepped by bytes_per_line, which may include padding. The wider type keeps the
        // offset of a large scan from overflowing int.
        const unsigned char* row = bytes + static_cast<std::ptrdiff_t>(y) * perLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int c[3];
            for (int k = 0; k < channels; ++k) {
                // Samples of a pixel lie side by side: in RGB, pixel 2 has samples 6, 7 and 8.
                // With one bit per sample, sample 10 is bit 5 of byte 1, counted from the high
                // end.
                const int sample = x * channels + k;
                if (p.depth == 1)
                    c[k] = (row[sample / 8] >> (7 - sample % 8)) & 1 ? 0 : 255; // a set bit is black
                else if (p.depth == 8)
                    c[k] = row[sample];
                else {
                    std::uint16_t word;
                    // SANE sends 16-bit samples in the machine's byte order, so the word can be
                    // copied as it is; memcpy avoids an unaligned read. The high byte is kept:
                    // 0x8034 becomes 0x80.
                    std::memcpy(&word, row + 2 * sample, 2);
                    c[k] = word >> 8;
                }
            }
            out[x] = channels == 3 ? qRgb(c[0], c[1], c[2]) : qRgb(c[0], c[0], c[0]);
        }
    }
    return image;
}

} // namespace designer
