/*
 * Registers a copy of SQLite's default file system as the new default and counts every xSync by
 * file name before passing it on. Each open file is a File record with the real file's storage
 * directly behind it, and the method table reaches the real file through that record. A test
 * creates the object before it opens its connections, reads the counts with Take, and closes the
 * connections before the object goes, because the records point back to it.
 */
#pragma once
// Counts the flushes to the disk that SQLite asks for, per file: while a CountedSyncs lives, every
// connection opened goes through a file system of its own that passes each call on to the usual one
// and counts the syncs.
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string>

namespace testsupport {

class CountedSyncs {
public:
    CountedSyncs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "counted-syncs";
        // SQLite allocates this many bytes per open file, so the size covers the wrapper and the
        // real file system's own record behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        // The 1 makes it the default, so connections that name no file system use it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~CountedSyncs() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering the real one again makes it the default once more.
        sqlite3_vfs_register(real_, 1);
    }
    CountedSyncs(const CountedSyncs&) = delete;
    CountedSyncs& operator=(const CountedSyncs&) = delete;

    // The syncs of the file at the path since the last Take, which starts the count again.
    int Take(const std::string& path) {
        const std::lock_guard lock(mutex_);
        // The path must be spelled as SQLite hands it to Open. A journal or write-ahead log is
        // counted under its own name, and a path never synced gives 0.
        const int n = syncs_[path];
        syncs_.erase(path);
        return n;
    }

private:
    struct File {
        // Must stay the first member: SQLite only knows the sqlite3_file at this address, and the
        // casts to File rely on it.
        sqlite3_file base;
        sqlite3_file* real;
        CountedSyncs* owner;
        std::string* name;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* owner = static_cast<CountedSyncs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->owner = owner;
        // SQLite passes a null name for temporary files; they share the empty name.
        f->name = new std::string(name ? name : "");
        const int rc = owner->real_->xOpen(owner->real_, name, f->real, flags, outFlags);
        // Without methods SQLite never calls Close for this file, so the name is freed here. If
        // methods were set, Close follows even when the open failed, and frees it there.
        if (f->real->pMethods == nullptr) {
            delete f->name;
            f->base.pMethods = nullptr;
            return rc;
        }
        f->base.pMethods = &kMethods;
        return rc;
    }
    static int Close(sqlite3_file* f) {
        const int rc = Real(f)->pMethods->xClose(Real(f));
        delete reinterpret_cast<File*>(f)->name;
        return rc;
    }
    static int Sync(sqlite3_file* f, int flags) {
        File* file = reinterpret_cast<File*>(f);
        {
            // The lock covers only the count, not the flush below, so a slow disk does not hold up
            // other connections.
            const std::lock_guard lock(file->owner->mutex_);
            ++file->owner->syncs_[*file->name];
        }
        return Real(f)->pMethods->xSync(Real(f), flags);
    }

    // The entries stand in the order of SQLite's struct. Version 3 includes the shared-memory
    // calls that write-ahead logging needs and the two fetch calls for mapped files.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); },
        &Sync,
        [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); },
        [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); },
        [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
            return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m);
        },
        [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::mutex mutex_;
    std::map<std::string, int> syncs_;
};

} // namespace testsupport
