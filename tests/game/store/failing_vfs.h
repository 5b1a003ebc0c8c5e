// A file layer for SQLite that fails a chosen write to a rollback journal, to
// test what the write path does when the disk gives out in the middle of a
// batch. It sits under the cipher layer (writes arrive encrypted) and above
// the system's. While a FailingJournal lives, it is the default for new
// connections.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace storetest {

class FailingJournal {
public:
    // Leaves two layers registered: this shim over "unix" and a cipher layer over the shim, the
    // latter as default. The old default has to be read first, because the registrations below
    // replace it and the destructor needs it back.
    FailingJournal() {
        previous_ = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs* real = sqlite3_vfs_find("unix");
        // The copy keeps the system's other methods (delete, access, sleep and so on), so only
        // opening a file is intercepted. szOsFile makes SQLite allocate one block for both
        // handles, the File here and the system's own right behind it. A smaller size would let
        // the system's open write past the block.
        static sqlite3_vfs vfs = [] {
            sqlite3_vfs v = *real;
            v.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
            v.zName = "tovel-failing-journal";
            v.pNext = nullptr;
            v.xOpen = open;
            return v;
        }();
        realVfs() = real;
        sqlite3_vfs_register(&vfs, 0);
        // The cipher layer of an earlier FailingJournal stays registered under this name, so a
        // second one in the same process finds it and only makes it the default again.
        if (sqlite3_vfs* cipher = sqlite3_vfs_find("multipleciphers-tovel-failing-journal"))
            sqlite3_vfs_register(cipher, 1);
        else
            sqlite3mc_vfs_create("tovel-failing-journal", 1);
        counting().store(0);
        failAt().store(-1);
    }
    // Only the default changes back. Both layers stay registered, and the shim is static, so a
    // connection opened meanwhile can still be used and closed afterwards.
    ~FailingJournal() {
        sqlite3_vfs_register(previous_, 1);
        failAt().store(-1);
    }

    // Fails the next journal write, once. Any thread.
    static void failNextWrite() { failAt().store(counting().load()); }

private:
    // SQLite sees only `base`, which must stay the first member: the callbacks cast the
    // sqlite3_file pointer they are given straight to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool journal;
    };

    // These three values are function statics because SQLite calls the methods through plain
    // function pointers, with no FailingJournal object at hand.
    static sqlite3_vfs*& realVfs() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    // The count of journal writes so far, which is also the number the next one will take.
    static std::atomic<long>& counting() {
        static std::atomic<long> n{0};
        return n;
    }
    // The number of the write to fail, or -1 for none; numbering starts at 0, so -1 matches no
    // write.
    static std::atomic<long>& failAt() {
        static std::atomic<long> n{-1};
        return n;
    }

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // With 7 journal writes done, failNextWrite stores 7. The next journal write takes number 7,
    // matches, sets failAt back to -1 and returns the error without passing any bytes on; number 8
    // goes through.
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (reinterpret_cast<File*>(f)->journal) {
            long n = counting().fetch_add(1);
            long expected = n;
            if (failAt().compare_exchange_strong(expected, -1)) return SQLITE_IOERR_WRITE;
        }
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Only the rollback journal of a main database counts. Database pages and other files are
        // passed on without touching the counter.
        file->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
        int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            // Null methods tell SQLite that there is nothing to close on this handle.
            f->pMethods = nullptr;
            return rc;
        }
        // Only the version number comes from the first file opened. Each forwarder looks up the
        // methods of its own file at the time of the call.
        static const sqlite3_io_methods* realMethods = file->real->pMethods;
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            m.iVersion = realMethods->iVersion;
            m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            m.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); };
            m.xWrite = write;
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
            m.xSync = [](sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
            m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
            m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            m.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** pp) { return real(f)->pMethods->xShmMap(real(f), p, s, e, pp); };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
            m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
            return m;
        }();
        f->pMethods = &methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* previous_ = nullptr;
};

} // namespace storetest
