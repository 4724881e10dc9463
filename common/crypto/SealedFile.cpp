#include "common/crypto/SealedFile.h"

#include "common/crypto/Container.h"
#include "common/system/FileWrite.h"

#include <filesystem>
#include <stdexcept>

namespace common {

SealedFile::SealedFile(std::string marker, std::string_view key) : marker_(std::move(marker)), cipher_(key) {}

void SealedFile::Write(const std::string& path, const Body& body) {
    // What an earlier save that was killed midway left in this folder goes first.
    RemoveLeftoversOf(std::filesystem::path(path).parent_path().string());
    AtomicFile file(path);
    if (!file.IsOpen())
        throw std::runtime_error(file.ErrorText());
    // After a failed write the file is closed and every later write is refused; the commit reports it.
    file.Write(marker_.data(), marker_.size());
    cipher_.Start([&file](std::string_view characters) {
        if (file.IsOpen())
            file.Write(characters.data(), characters.size());
    });
    body([this](std::string_view piece) { cipher_.Append(piece); });
    cipher_.Finish();
    const std::string end = Trailer() + "\r\n";
    file.Write(end.data(), end.size());
    if (!file.Commit())
        throw std::runtime_error(file.ErrorText());
}

} // namespace common
