#pragma once
// A container file written from its parts while the body is being made: the marker, the cipher text
// of the body's pieces a chunk at a time, the trailer and CR LF go to the file one after another, so
// that no joined copy of the body or of the file text is made. The file is written as every whole file
// is (FileWrite.h): beside the target, flushed, renamed into place.
#include "common/crypto/CipherTextStream.h"

#include <functional>
#include <string>
#include <string_view>

namespace common {

class SealedFile {
public:
    // Hands the next piece of the body to the file.
    using Put = std::function<void(std::string_view)>;
    // Puts the whole body, piece by piece, in order.
    using Body = std::function<void(const Put&)>;

    // Derives the key now, before any file is chosen or written; throws std::runtime_error as
    // EncryptString does.
    SealedFile(std::string marker, std::string_view key);

    // Writes marker, the cipher text of what `body` puts, trailer and CR LF to `path`. Once per
    // object. Throws std::runtime_error with a message for the user when the file cannot be written;
    // the file that was there is then unchanged.
    void Write(const std::string& path, const Body& body);

private:
    std::string marker_;
    CipherTextStream cipher_;
};

} // namespace common
