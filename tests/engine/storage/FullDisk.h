/*
 * Registers a SQLite VFS that wraps the default one. Opening a file builds a small header followed
 * by the base VFS's own file object, and the method table forwards each call to that inner object,
 * except that writes first look at the shared flag. Connections must be opened after construction
 * and closed before destruction.
 */
#pragma once
// A file system for the stores' tests whose disk can be made full: SQLite's own files, with
// every write refused as "disk full" while `full` is set. It is the default while it lives.
#include <sqlite3.h>

namespace storagetest {

class FullDisk {
 public:
  FullDisk() {
    base_ = sqlite3_vfs_find(nullptr);
    // Copying the base keeps its other entries, such as deleting files and resolving paths; only
    // the fields set below differ.
    vfs_ = *base_;
    vfs_.zName = "full-disk";
    // SQLite allocates this many bytes per open file, so it must cover the header and the base's
    // object behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    // SQLite keeps the address of vfs_ and this pointer, so the object must stay where it was
    // built.
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }
  // Read at every write, so a change also affects files that are already open.
  bool full = false;

 private:
  // base must stay the first member: SQLite passes a sqlite3_file pointer and Of casts it straight
  // to File.
  struct File {
    sqlite3_file base;
    FullDisk* disk;
    sqlite3_file* real;
  };
  static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    File& wrapped = Of(file);
    wrapped.disk = disk;
    wrapped.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // The base gets its own VFS pointer, because pAppData in the copy has been replaced.
    const int rc = disk->base_->xOpen(disk->base_, name, wrapped.real, flags, outFlags);
    if (rc != SQLITE_OK || !wrapped.real->pMethods) {
      // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is cleared
      // here.
      wrapped.base.pMethods = nullptr;
      return rc;
    }
    // One table serves every file of this disk: the functions capture nothing and find their file
    // through Of.
    disk->methods_ = *wrapped.real->pMethods;
    // the write-ahead log's shared index, but no memory-mapped writes that would pass the refusal
    disk->methods_.iVersion = 2;
    disk->methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      return Of(f).real->pMethods->xShmMap(Of(f).real, region, size, extend, out);
    };
    disk->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Of(f).real->pMethods->xShmLock(Of(f).real, offset, n, flags);
    };
    disk->methods_.xShmBarrier = [](sqlite3_file* f) { Of(f).real->pMethods->xShmBarrier(Of(f).real); };
    disk->methods_.xShmUnmap = [](sqlite3_file* f, int remove) {
      return Of(f).real->pMethods->xShmUnmap(Of(f).real, remove);
    };
    disk->methods_.xClose = [](sqlite3_file* f) { return Of(f).real->pMethods->xClose(Of(f).real); };
    disk->methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      return Of(f).real->pMethods->xRead(Of(f).real, data, amount, offset);
    };
    disk->methods_.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      // Refused before the base is called, so the file keeps its old contents; reads, truncation
      // and syncs still go through.
      if (Of(f).disk->full) return SQLITE_FULL;
      return Of(f).real->pMethods->xWrite(Of(f).real, data, amount, offset);
    };
    disk->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Of(f).real->pMethods->xTruncate(Of(f).real, size); };
    disk->methods_.xSync = [](sqlite3_file* f, int flags) { return Of(f).real->pMethods->xSync(Of(f).real, flags); };
    disk->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Of(f).real->pMethods->xFileSize(Of(f).real, size); };
    disk->methods_.xLock = [](sqlite3_file* f, int level) { return Of(f).real->pMethods->xLock(Of(f).real, level); };
    disk->methods_.xUnlock = [](sqlite3_file* f, int level) { return Of(f).real->pMethods->xUnlock(Of(f).real, level); };
    disk->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Of(f).real->pMethods->xCheckReservedLock(Of(f).real, out);
    };
    disk->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Of(f).real->pMethods->xFileControl(Of(f).real, op, arg);
    };
    disk->methods_.xSectorSize = [](sqlite3_file* f) { return Of(f).real->pMethods->xSectorSize(Of(f).real); };
    disk->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Of(f).real->pMethods->xDeviceCharacteristics(Of(f).real);
    };
    wrapped.base.pMethods = &disk->methods_;
    return SQLITE_OK;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

}  // namespace storagetest
