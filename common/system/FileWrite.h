#pragma once
// Every whole file the suite writes goes through here: the bytes go to a temporary file beside the
// target, are written without a buffer, flushed to the disk and checked, and only then renamed into
// place. A failed write (a full disk, a read-only folder) leaves the file that was there whole.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// The mode a file is made with when none is given: that of the file it replaces, or else the
// process's default (0666 less the umask).
inline constexpr int kUsualMode = -1;

// A file written in pieces (a download) under a temporary name, put in place by Commit(). Dropped
// without Commit() the temporary file is removed and the target is untouched.
class AtomicFile {
public:
    // With `mode` (permission bits such as 0600) the file has exactly that mode from its creation under
    // the temporary name on, whatever the file it replaces had: a file that holds a secret is never
    // readable by others, not even while it is written.
    explicit AtomicFile(std::string path, int mode = kUsualMode);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const char* data, std::size_t size);
    // Sets the disk to work on what was written so far without waiting for it, so that the flush of a
    // file written in pieces finds most of it there already.
    void StartWriteBack();
    // Flushes, closes and renames; with replace false an existing target is kept and EEXIST reported.
    // With flush false the bytes are left to the system's own write-back (see SyncFileSystemOf).
    bool Commit(bool replace = true, bool flush = true);
    void Cancel();
    // The system error of the first failure (0 when none) and a message for the user.
    int ErrorNumber() const { return errno_; }
    std::string ErrorText() const;

private:
    bool Fail(int error);
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    int errno_ = 0;
};

// Throws std::runtime_error with a message for the user when the file cannot be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same, reporting through the result: false and the message in `error`.
bool TryWriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Output that the program makes again whenever it is lost (a generated site): written whole under a
// temporary name and renamed into place as above, so no reader meets half a file, but not flushed on
// its own. The writer of a batch of such files puts them on the disk at once with SyncFileSystemOf.
// `mode` as for AtomicFile.
bool TryWriteFileUnflushed(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                           int mode = kUsualMode);

// Puts everything written to the file system that holds `folder` on the disk, in one call. Returns 0 or
// the system error, with a message for the user in `error`.
int SyncFileSystemOf(const std::string& folder, std::string* error = nullptr);

// Copies `from` to `to` through the checked write; with replace false an existing `to` is kept.
bool CopyFileAtomically(const std::string& from, const std::string& to, bool replace, std::string* error = nullptr);

// Moves a file, never replacing one: a rename where both lie on one file system, otherwise a checked
// copy beside the target, renamed into place, after which the source is deleted. On any failure the
// source stays where it was. Returns 0 or the system error (EEXIST when `to` is there already).
int MoveFileSafely(const std::string& from, const std::string& to, std::string* error = nullptr);

// Folders kept open while many files are moved out of and into them, so that each move names its
// files within the open folders instead of looking both folders' paths up again. For one thread.
class HeldFolders {
public:
    HeldFolders() = default;
    ~HeldFolders();
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;
    // The open folder of the path (without a trailing "/"), opened at its first use; -1 when it cannot
    // be opened.
    int Of(std::string_view folder);
    // Lets every folder go: the next use of a path opens the folder it names then (one made anew).
    void Close();

private:
    std::vector<std::pair<std::string, int>> open_;
};

// The same move, naming `from` and `to` within their folders, which `folders` keeps open.
int MoveFileSafely(const std::string& from, const std::string& to, HeldFolders& folders,
                   std::string* error = nullptr);

// The second name under which the file at `path` keeps its old contents while it is replaced: a hidden
// link beside it, named after the file and this process.
std::string ReplacedNameOf(const std::string& path);

// Removes from `folder` what a write that was killed midway left behind: the hidden temporary files
// of AtomicFile and the links of ReplacedNameOf whose process no longer runs. The files of a process
// that still runs and every other file stay.
void RemoveLeftoversOf(const std::string& folder);

} // namespace common
