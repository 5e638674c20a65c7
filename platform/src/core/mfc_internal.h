// Internal to the MFC classes of platform_core (mfc_*.cpp): per-thread state
// and the settings store behind CWinApp's profile functions. No Qt here.
#pragma once

#include "afxwin.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::mfc {

// MFC keeps these per thread: windows belong to the thread that created them.
struct ThreadState {
    std::unordered_map<HWND, CWnd*> permanentWnd;  // HWND -> attached CWnd
    // The other way round: an object's entry goes with it whatever its m_hWnd says by then
    // (the window may have died unseen and m_hWnd been cleared or reused).
    std::unordered_map<const CWnd*, HWND> permanentHandle;
    std::unordered_map<HWND, CWnd*> temporaryWnd;  // HWND -> CWnd made by FromHandle
    int tempMapLock = 0;

    CWnd* pWndInit = nullptr;         // the CWnd whose window is being created
    MSG lastSentMsg{};                // message being processed (GetCurrentMessage, Default)
    MSG msgCur{};                     // pumped message when the thread has no CWinThread
    CWinThread* pCurrentThread = nullptr;
    HWND hLockoutNotifyWindow = nullptr;
};

// Enter / remove an object's one entry in the permanent map (and the reverse index).
void MapPermanent(ThreadState* st, HWND hWnd, CWnd* pWnd);
void UnmapPermanent(ThreadState* st, const CWnd* pWnd);

// Never null. Valid until the thread ends (a fresh one is made if asked later).
ThreadState* GetThreadState();
// The thread's state if it has one, else null (for destructors at thread end).
ThreadState* PeekThreadState();

// ---- settings store ------------------------------------------------------------------------------
// Sections and entries are compared without regard to case, as Windows does.
// A registry-backed store can replace the file one behind this interface.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual bool GetString(const std::wstring& section, const std::wstring& entry, std::wstring& value) = 0;
    // entry null removes the section; value null removes the entry.
    virtual bool WriteString(const std::wstring& section, const wchar_t* entry, const wchar_t* value) = 0;
    virtual bool GetBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>& data) = 0;
    virtual bool WriteBinary(const std::wstring& section, const std::wstring& entry, const BYTE* data,
                             size_t size) = 0;
    virtual bool GetInt(const std::wstring& section, const std::wstring& entry, int& value) = 0;
    virtual bool WriteInt(const std::wstring& section, const std::wstring& entry, int value) = 0;
    // Where the settings live (a file path for the INI store).
    virtual std::wstring Location() const = 0;
};

// An INI-format file, re-read when another store instance changed it and
// rewritten atomically (temporary file + rename) on every change.
std::unique_ptr<ProfileStore> CreateIniProfileStore(const std::wstring& path);
// HKEY_CURRENT_USER\Software\<registryKey>\<appName>, sections as subkeys (MFC's
// layout after SetRegistryKey).
std::unique_ptr<ProfileStore> CreateRegistryProfileStore(const std::wstring& registryKey, const std::wstring& appName);

// <base>/[<registryKey>/]<profileName>[.ini], where <base> is $VEXA_PROFILE_DIR or
// ($XDG_CONFIG_HOME or ~/.config)/vexa. ".ini" is added when registryKey is set.
std::wstring ProfileFilePath(LPCWSTR registryKey, LPCWSTR profileName);

// Handles of possibly null objects (MFC code passes NULL for "none"); calling
// GetSafeHwnd through a null pointer is undefined behaviour in C++.
inline HWND HwndOf(const CWnd* p)
{
    return p ? p->m_hWnd : nullptr;
}
inline HRGN HrgnOf(const CRgn* p)
{
    return p ? static_cast<HRGN>(p->m_hObject) : nullptr;
}

// Registered-message entries keep a pointer where other entries keep a signature code.
inline bool IsRegisteredMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry)
{
    return lpEntry->nMessage == 0xC000 && lpEntry->nSig > 0xFFFF;
}

// The current message record for threads with and without a CWinThread.
MSG* CurrentPumpMessage();

// The document manager belongs to the frame classes, which this layer does not
// depend on: the first AddDocTemplate tells how an application's manager is freed.
using DocManagerDeleter = void (*)(CDocManager*);
void SetDocManagerDeleter(DocManagerDeleter pfn);

// Deletes the temporary CWnd objects (and the GDI layer's temporary objects).
void DeleteTempObjects();

}  // namespace platform::mfc
