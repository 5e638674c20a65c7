#include "centerhub/OffLineReadRun.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// A folder time this close to the moment it was looked at may still be shared by a later
// change (file times move in clock steps of a few ms): such a folder is checked file by file.
constexpr int64_t kOrrSettledNs = 50'000'000;

struct OrrFolder {
    int64_t iModified = 0;
    uint64_t iWrites = 0;
    uint64_t iEpoch = 0;  // 0: files of this folder are checked one by one
};
struct OrrStamp {
    uint64_t iEpoch = 0;
    bool bFile = false;
    int64_t iModified = 0;
    int64_t iSize = -1;
};

std::atomic<uint64_t> g_iOrrStoreWrites{0};
std::mutex g_OrrLock;
std::map<std::string, OrrFolder> g_OrrFolders;
std::unordered_map<std::string, OrrStamp> g_OrrStamps;
uint64_t g_iOrrNextEpoch = 0;

// The folders checked by the run open on this thread: folder -> the epoch its files answer in.
struct OrrThreadRun {
    int iDepth = 0;
    std::map<std::string, uint64_t, std::less<>> mapFolders;
    std::string strLast;  // the folder read last, and its epoch
    uint64_t iLastEpoch = 0;
};
thread_local OrrThreadRun t_OrrRun;

bool OrrStat(const std::string& strPath, bool& bFile, int64_t& iModified, int64_t& iSize)
{
    struct stat st {};
    bFile = ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    iModified = bFile ? int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    iSize = bFile ? int64_t(st.st_size) : -1;
    return bFile;
}

// The epoch the folder's files answer in during this run (0: none, each file is checked).
uint64_t OrrFolderEpoch(std::string_view strFolder)
{
    if (!t_OrrRun.strLast.empty() && strFolder == t_OrrRun.strLast)
        return t_OrrRun.iLastEpoch;
    auto it = t_OrrRun.mapFolders.find(strFolder);
    if (it != t_OrrRun.mapFolders.end()) {
        t_OrrRun.strLast.assign(strFolder);
        t_OrrRun.iLastEpoch = it->second;
        return it->second;
    }
    const uint64_t iWrites = g_iOrrStoreWrites.load();
    struct stat st {};
    uint64_t iEpoch = 0;
    const std::string strFolderZ(strFolder);
    if (::stat(strFolderZ.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        const int64_t iModified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        const int64_t iNow =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        std::lock_guard<std::mutex> Guard(g_OrrLock);
        OrrFolder& f = g_OrrFolders[strFolderZ];
        if (f.iEpoch && f.iModified == iModified && f.iWrites == iWrites) {
            iEpoch = f.iEpoch;
        } else {
            // Changed (or first seen): files are checked anew, and only a settled folder time
            // lets a later run trust what this run finds.
            f.iModified = iModified;
            f.iWrites = iWrites;
            f.iEpoch = iModified + kOrrSettledNs < iNow ? ++g_iOrrNextEpoch : 0;
            iEpoch = f.iEpoch;
        }
    }
    t_OrrRun.mapFolders[std::string(strFolder)] = iEpoch;
    t_OrrRun.strLast.assign(strFolder);
    t_OrrRun.iLastEpoch = iEpoch;
    return iEpoch;
}

}  // namespace

COffLineReadRun::COffLineReadRun()
{
    if (t_OrrRun.iDepth++ == 0) {
        t_OrrRun.mapFolders.clear();
        t_OrrRun.strLast.clear();
    }
}

COffLineReadRun::~COffLineReadRun()
{
    if (--t_OrrRun.iDepth == 0) {
        t_OrrRun.mapFolders.clear();
        t_OrrRun.strLast.clear();
    }
}

bool COffLineReadRun::FileStamp(const std::string& strPath, int64_t& iModified, int64_t& iSize)
{
    bool bFile = false;
    const size_t iSlash = strPath.rfind('/');
    if (t_OrrRun.iDepth == 0 || iSlash == std::string::npos)
        return OrrStat(strPath, bFile, iModified, iSize);
    const uint64_t iEpoch = OrrFolderEpoch(std::string_view(strPath).substr(0, iSlash + 1));
    if (iEpoch == 0)
        return OrrStat(strPath, bFile, iModified, iSize);
    {
        std::lock_guard<std::mutex> Guard(g_OrrLock);
        auto it = g_OrrStamps.find(strPath);
        if (it != g_OrrStamps.end() && it->second.iEpoch == iEpoch) {
            iModified = it->second.iModified;
            iSize = it->second.iSize;
            return it->second.bFile;
        }
    }
    // Looked at after the folder was: any later change moves the folder's time.
    OrrStat(strPath, bFile, iModified, iSize);
    std::lock_guard<std::mutex> Guard(g_OrrLock);
    g_OrrStamps[strPath] = OrrStamp{iEpoch, bFile, iModified, iSize};
    return bFile;
}

uint64_t COffLineReadRun::FolderEpoch(std::string_view strFolder)
{
    return t_OrrRun.iDepth == 0 || strFolder.empty() ? 0 : OrrFolderEpoch(strFolder);
}

void COffLineReadRun::NoteStoreWrite() { g_iOrrStoreWrites.fetch_add(1); }
