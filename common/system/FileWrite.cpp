/*
 * Writes, copies and moves files so that the target name shows either the old file or the whole
 * new one. AtomicFile collects the bytes in a hidden temporary file in the target's folder, and
 * Commit flushes it if asked, closes it and renames it into place; the write helpers and the copy
 * are built on it. Moves use a rename that refuses a taken name, and between file systems a copy
 * followed by removing the source. The hidden names carry the process number, by which
 * RemoveLeftoversOf finds what ended processes left behind.
 */
#include "common/system/FileWrite.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// "a.txt" gives ".", "/d/a.txt" gives "/d", and "/a.txt" gives "/", where cutting at the slash
// would leave an empty name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename into a folder is only lasting once the folder itself is on the disk.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts `from` at `to` without replacing a file there: the kernel's exclusive rename, or a hard link
// where the file system has no such rename.
int RenameNoReplaceAt(int fromFolder, const char* from, int toFolder, const char* to) {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    // These two errors say that the exclusive rename is not supported here. Another one, such as
    // EEXIST for a taken name, is the answer itself and is returned as the result.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A hard link also fails with EEXIST on a taken name, so this way replaces nothing either. For
    // a moment the file has both names.
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0)
        return errno;
    ::unlinkat(fromFolder, from, 0);
    return 0;
}

// Why a move between two names failed, in the words both moves give.
std::string MoveFailure(const std::string& from, const std::string& to, int error) {
    return "The file " + from + " could not be moved to " + to + ": " + std::strerror(error) + ".";
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    return RenameNoReplaceAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

// In process 812, "/d/a.txt" with the ending "-3.tmp" gives "/d/.a.txt.812-3.tmp". Staying in the
// same folder lets the later rename stay within one file system. MakerOf takes this form apart, so
// the two have to change together.
std::string HiddenName(const std::string& path, const std::string& ending) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + "." +
           std::to_string(::getpid()) + ending;
}

// The limit of ten digits keeps the number within a 64-bit long, so that std::stol in MakerOf does
// not throw.
bool AllDigits(const std::string& s) {
    return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made a hidden name ".<file>.<pid>-<n>.tmp" or ".<file>.<pid>.replaced"; 0 for any
// other name.
long MakerOf(const std::string& name) {
    auto ends = [&](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (name.empty() || name[0] != '.')
        return 0;
    std::string stem;
    bool temporary = false;
    if (ends(".tmp")) {
        stem = name.substr(0, name.size() - 4);
        temporary = true;
    } else if (ends(".replaced")) {
        stem = name.substr(0, name.size() - 9);
    } else {
        return 0;
    }
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string::npos || dot < 2) // a file name of at least one character before it
        return 0;
    // For ".a.txt.812-3.tmp" this is "812-3": the count after the dash must be digits, and cutting
    // at the dash leaves "812". A ".replaced" name has no count, so its text is the process number
    // as it stands.
    std::string pid = stem.substr(dot + 1);
    if (temporary) {
        const std::size_t dash = pid.find('-');
        if (dash == std::string::npos || !AllDigits(pid.substr(dash + 1)))
            return 0;
        pid.resize(dash);
    }
    return AllDigits(pid) ? std::stol(pid) : 0;
}

// Signal 0 delivers nothing and just tests whether the process exists; EPERM means that it does
// but belongs to someone else. A number that a later process has taken over counts as running too,
// so its leftovers stay.
bool Running(long pid) {
    return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string Message(const std::string& path, int error, const char* unchanged) {
    return "The file " + path + " could not be written: " + std::strerror(error) + ". " + unchanged;
}

} // namespace

AtomicFile::AtomicFile(std::string path, int mode) : path_(std::move(path)) {
    // A link is written through, as an editor would: the file it names is the one replaced.
    char resolved[PATH_MAX];
    struct stat link {};
    // lstat looks at the link itself where stat would follow it. A link whose target is missing
    // does not resolve, and then the link is what a replacing Commit replaces.
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::realpath(path_.c_str(), resolved))
        path_ = resolved;
    // Shared by the whole process and atomic, so two threads writing the same target get different
    // temporary names.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(path_);
    const std::string name = path_.substr(path_.rfind('/') == std::string::npos ? 0 : path_.rfind('/') + 1);
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    // O_EXCL refuses a name that exists, perhaps left by an earlier process with the same number,
    // and the next count is tried. Another error would come again, so it ends the loop.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = HiddenName(folder + "/" + name, "-" + std::to_string(++counter) + ".tmp");
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     mode >= 0 ? static_cast<mode_t>(mode & 07777) : 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        errno_ = errno ? errno : EEXIST;
        // No file was created under this name, so it is forgotten; otherwise Cancel would remove a
        // file that belongs to someone else.
        temp_.clear();
        return;
    }
    // A given mode holds whatever the umask takes away; otherwise the replaced file's mode is kept.
    if (mode >= 0)
        ::fchmod(fd_, static_cast<mode_t>(mode & 07777));
    else if (exists)
        ::fchmod(fd_, existing.st_mode & 07777);
}

// An object dropped before a successful Commit takes its temporary file with it; after one, Cancel
// finds nothing to do.
AtomicFile::~AtomicFile() {
    Cancel();
}

// Keeps the first error, so that a later one does not hide the cause. The number comes in as an
// argument because the close and unlink in Cancel can change errno. The result is false so that
// callers can return it directly.
bool AtomicFile::Fail(int error) {
    if (!errno_)
        errno_ = error;
    Cancel();
    return false;
}

bool AtomicFile::Write(const char* data, std::size_t size) {
    if (fd_ < 0)
        return false;
    // The system may take fewer bytes than offered, so the rest is offered again. With no bytes at
    // all the loop is skipped and the call succeeds.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        // A write that takes nothing would repeat without end, so it is treated as a full device.
        if (n == 0)
            return Fail(ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Starts writing the file's bytes to the disk without waiting (a length of 0 means up to the end),
// which leaves less for the flush in Commit. It does not replace that flush.
void AtomicFile::StartWriteBack() {
    if (fd_ >= 0)
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool AtomicFile::Commit(bool replace, bool flush) {
    if (fd_ < 0)
        return false;
    // The disk may report a full device only at the flush or the close; either keeps the old file.
    if (flush && ::fsync(fd_) != 0)
        return Fail(errno);
    // The descriptor is given up before the close, because Linux frees its number even when close
    // fails. A second close from Cancel could hit a file opened elsewhere in the meantime.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    // Comes after the flush and the close, so that their failures leave the target untouched.
    // Without `replace` a taken name gives EEXIST, and Fail then removes the temporary file.
    const int renamed =
        replace ? (::rename(temp_.c_str(), path_.c_str()) == 0 ? 0 : errno) : RenameNoReplace(temp_, path_);
    if (renamed != 0)
        return Fail(renamed);
    // The temporary name is gone now; clearing it keeps the destructor from unlinking whatever
    // might bear it later.
    temp_.clear();
    if (flush)
        SyncFolder(path_);
    return true;
}

// Can be called again, since both members are reset as they are released. The error number stays
// for ErrorText.
void AtomicFile::Cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

std::string AtomicFile::ErrorText() const {
    return Message(path_, errno_ ? errno_ : EIO, "The file that was there is unchanged.");
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit())
        throw std::runtime_error(file.ErrorText());
}

bool TryWriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    AtomicFile file(path);
    if (file.Write(bytes.data(), bytes.size()) && file.Commit())
        return true;
    if (error)
        *error = file.ErrorText();
    return false;
}

// Without the flush the new name is in place at once, but a crash soon after may lose the bytes.
// After many such writes, one SyncFileSystemOf on their folder can save them together.
bool TryWriteFileUnflushed(const std::string& path, std::string_view bytes, std::string* error, int mode) {
    AtomicFile file(path, mode);
    if (file.Write(bytes.data(), bytes.size()) && file.Commit(true, false))
        return true;
    if (error)
        *error = file.ErrorText();
    return false;
}

// Saves the whole file system that holds the folder, so the time it takes also depends on what
// other programs have written.
int SyncFileSystemOf(const std::string& folder, std::string* error) {
    int failed = 0;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0)
        failed = errno;
    if (fd >= 0)
        ::close(fd);
    if (failed && error)
        *error = "The files written to " + folder + " could not be saved to the disk: " + std::strerror(failed) + ".";
    return failed;
}

namespace {

// Returns 0 or the system error of the failed step.
int CopyChecked(const std::string& from, const std::string& to, bool replace, std::string* error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int failed = errno;
        if (error)
            *error = "The file " + from + " could not be read: " + std::strerror(failed) + ".";
        return failed;
    }
    // Made only after the source was opened, so a source that cannot be opened leaves no temporary
    // file behind.
    AtomicFile out(to);
    char buffer[1 << 16];
    int readError = 0;
    bool ok = out.IsOpen();
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Kept apart from the write errors in `out`, so that the message names the file that
            // failed.
            readError = errno;
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = out.Write(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(in);
    if (ok && out.Commit(replace))
        return 0;
    out.Cancel();
    if (readError) {
        if (error)
            *error = "The file " + from + " could not be read: " + std::strerror(readError) + ".";
        return readError;
    }
    if (error)
        *error = out.ErrorText();
    // Callers read 0 as success, so a failure without a number of its own becomes EIO.
    return out.ErrorNumber() ? out.ErrorNumber() : EIO;
}

} // namespace

// The name has the form ".a.txt.812.replaced", which MakerOf knows, so RemoveLeftoversOf removes
// such a file once its process has ended.
std::string ReplacedNameOf(const std::string& path) {
    return HiddenName(path, ".replaced");
}

void RemoveLeftoversOf(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = MakerOf(name);
        // Passes over names that are not of the hidden form, and those of living processes, which
        // may still be writing to them.
        if (pid <= 0 || Running(pid))
            continue;
        struct stat info {};
        // Only plain files: a folder or a device of that name is no one's leftover.
        if (::lstat((prefix + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink((prefix + name).c_str());
    }
    ::closedir(dir);
}

bool CopyFileAtomically(const std::string& from, const std::string& to, bool replace, std::string* error) {
    return CopyChecked(from, to, replace, error) == 0;
}

int MoveFileSafely(const std::string& from, const std::string& to, std::string* error) {
    int result = RenameNoReplace(from, to);
    if (result == EXDEV) {
        // Another file system: the source goes only once its copy is whole and in place.
        result = CopyChecked(from, to, false, error);
        if (result != 0) {
            // CopyChecked has already put the cause in `error`, so this adds to it.
            if (error)
                *error += " The file " + from + " stays where it was.";
            return result;
        }
        // When the removal fails, the result is an error although the copy at `to` is complete,
        // and both files exist.
        if (::unlink(from.c_str()) == 0)
            return 0;
        result = errno;
        if (error)
            *error = "The file " + from + " was copied to " + to + " but could not be removed: " +
                     std::strerror(result) + ".";
        return result;
    }
    if (result != 0 && error)
        *error = MoveFailure(from, to, result);
    return result;
}

HeldFolders::~HeldFolders() {
    Close();
}

// Opens a folder the first time it is asked for and hands out the same descriptor until Close; a
// failed open is not kept and is tried again. The descriptors belong to this object. Each stays
// with the folder it was opened on, even if that folder is renamed meanwhile.
int HeldFolders::Of(std::string_view folder) {
    for (const auto& [path, fd] : open_)
        if (path == folder)
            return fd;
    const std::string path(folder);
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        open_.emplace_back(path, fd);
    return fd;
}

void HeldFolders::Close() {
    for (const auto& held : open_)
        ::close(held.second);
    open_.clear();
}

int MoveFileSafely(const std::string& from, const std::string& to, HeldFolders& folders, std::string* error) {
    const std::size_t fromSlash = from.rfind('/'), toSlash = to.rfind('/');
    // A name without a slash has no folder part to hold open, so the plain move takes it.
    if (fromSlash == std::string::npos || toSlash == std::string::npos)
        return MoveFileSafely(from, to, error);
    const auto folderOf = [](const std::string& path, std::size_t slash) {
        return slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash);
    };
    const int fromFolder = folders.Of(folderOf(from, fromSlash));
    const int toFolder = folders.Of(folderOf(to, toSlash));
    if (fromFolder < 0 || toFolder < 0)
        return MoveFileSafely(from, to, error); // which tells why
    // For "/in/a.txt" the slash is at 3, so the folder is "/in" and the name passed here starts at
    // 4: "a.txt".
    const int result =
        RenameNoReplaceAt(fromFolder, from.c_str() + fromSlash + 1, toFolder, to.c_str() + toSlash + 1);
    if (result == EXDEV)
        return MoveFileSafely(from, to, error); // the checked copy
    if (result != 0 && error)
        *error = MoveFailure(from, to, result);
    return result;
}

} // namespace common
