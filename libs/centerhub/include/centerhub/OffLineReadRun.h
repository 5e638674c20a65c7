// A run of reads over the local store's files (a screening run over a market). While one is
// open on a thread, each folder of the store is checked once, when the run first reads from it:
// a folder whose time and the store's own write count are as a previous run left them holds
// the files that run saw, so their time and size are taken from memory rather than asked of
// the file system for every file. The store replaces its files by renaming a finished copy
// into place, which changes the folder's time; another program that writes the same way is
// seen the same way at the next run. Reads outside a run check each file, as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class COffLineReadRun {
public:
    COffLineReadRun();
    ~COffLineReadRun();
    COffLineReadRun(const COffLineReadRun&) = delete;
    COffLineReadRun& operator=(const COffLineReadRun&) = delete;

    // The time (ns) and size of a file of the store; false when it is missing or not a plain
    // file. In a run, a folder unchanged since an earlier run answers from memory.
    static bool FileStamp(const std::string& strPath, int64_t& iModified, int64_t& iSize);
    // The epoch a folder (with its trailing '/') answers in during the run open on this thread:
    // files stamped in it are unchanged while the folder keeps it. 0 outside a run and for a
    // folder that is missing or changed too lately to be trusted.
    static uint64_t FolderEpoch(std::string_view strFolder);
    // Counts a file the store itself has just replaced (its folder's time may not have moved
    // within the clock's step).
    static void NoteStoreWrite();
};
