#pragma once
// The form document the reader was started with, read on a helper thread while the window is being
// built: the file, its body decrypted with the form key, and its first page inflated and read. The open
// takes what it finds there in place of doing it again, for the same file unchanged since; whatever the
// helper could not do, or met a failure doing, the open does itself as it always does (and reports it
// then), so that what a person sees and the session log says are as without the helper.
#include "reader/document/PageReading.h"

#include "common/system/FileBytes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace reader {

struct ReadAhead {
    // The file's bytes, the cipher text in them decrypted in place, and what the decryption gave.
    common::FileBytes bytes;
    std::string_view plain;
    // The first page of the body: its compressed bytes (a view into `bytes`) and stated size, its text,
    // the controls in that text and their reading. No text when the helper could not read the page.
    struct Page {
        std::string_view compressed;
        long long size = 0;
        std::shared_ptr<const std::string> text;
        std::string_view controls;
        std::shared_ptr<const PageReading> reading;
    } first;
};

// Where chr(2) stands in the marker of a form document whole enough to open: the kind word, a whole
// marker and trailer, and chr(2) with its return number inside the marker. None for any other file.
std::optional<std::size_t> FormMarkerReturnAt(std::string_view file);

// Starts reading `path` ahead with the keys of the form body and the page sizes; a read-ahead not yet
// taken is dropped.
void StartReadingAhead(const std::string& path, std::string formKey, std::string pageSizeKey);

// Waits until the helper has read what it was started on, if one was, and leaves it to be taken.
void AwaitReadAhead();

// The read-ahead of `path`, once: waits for the helper. None when no read-ahead was started, when it was
// of another file, when the file changed since it was read, or when the helper could not read it as
// an unprotected form document. Any call takes the read-ahead, whatever it was of.
std::shared_ptr<ReadAhead> TakeReadAhead(const std::string& path);

} // namespace reader
