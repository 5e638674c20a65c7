// The user's blocks (watch lists), kept per user in the user's private folder as
// "UserBlocks.xml" (root XMLDATA, one `block` element per block with its `merch` elements),
// replaced atomically on every change. Observers (CObserverUserBlock) hear every change;
// the center manager's notification window receives 0x640. UI thread.
#pragma once

#include "centerhub/BlockManager.h"
#include "wintypes.h"

#include <functional>
#include <vector>

#include "commonlib/HotKey.h"
class CMerchManager;
class CSubjectUserBlock;

class CObserverUserBlock {
public:
    // Registers with the user-block manager; the destructor unregisters.
    CObserverUserBlock();
    virtual ~CObserverUserBlock();
    CObserverUserBlock(const CObserverUserBlock&) = delete;
    CObserverUserBlock& operator=(const CObserverUserBlock&) = delete;

    // iKind: CSubjectUserBlock::E_UserBlockUpdate.
    virtual void OnUserBlockUpdate(int iKind) {}
};

class CSubjectUserBlock {
public:
    enum E_UserBlockUpdate {
        EUBUMerch = 1,  // merchandise of a block added, removed or moved
        EUBUBlock = 2,  // a block added, renamed or deleted
        EUBUAll = 3,    // everything reloaded
    };
    virtual ~CSubjectUserBlock() = default;
    void AddObserver(CObserverUserBlock* p);
    void DelObserver(CObserverUserBlock* p);
    // Tells every observer; observers may come and go meanwhile.
    void Notify(int iKind);

private:
    std::vector<CObserverUserBlock*> m_aObservers;
};

class CUserBlockManager : public CBlockManager, public CSubjectUserBlock {
public:
    static CUserBlockManager* Instance();
    static void DelInstance();

    static CString GetDefaultUserOptionsBlockName();  // "自选股"
    CString GetUserOptionsBlockName() const;          // empty when there is no such block
    T_Block* GetUserOptionsBlock();
    // Whether the watch list (自选股) holds the merchandise; other user blocks do not count.
    bool IsInUserOptions(const CMerch* pMerch) const;

    // The directory merchandise are looked up in when a file is read.
    void SetMerchManager(CMerchManager* pMerchManager) { m_pMerchManager = pMerchManager; }
    // Loads the user's blocks from the file (a missing file gives the default block alone).
    // A damaged file is moved aside and the user told; the blocks read before the damage
    // stay, and the result is false.
    // The center manager calls this at login; merchandise are looked up in its directory.
    bool Load(const CString& StrFilePath);
    bool Save();
    bool UpdateUserBlockToLocal() { return Save(); }
    const CString& GetFilePath() const { return m_StrFilePath; }
    // The window that receives 0x640 after a change (the center manager's notification window).
    void SetNotifyWnd(HWND hWnd) { m_hNotifyWnd = hWnd; }
    // Runs after every change and load (the center manager hands the quote server the copy).
    void SetChangeHook(std::function<void()> fnHook) { m_fnChangeHook = std::move(fnHook); }

    // Local changes. bSave writes the file, bNotify tells the observers; hWnd is kept for a
    // caller's message box (not used). Results are non-zero on success.
    BOOL AddMerchToUserBlock(CMerch* pMerch, const CString& StrName, DWORD dwFlag = 1, bool bSave = true,
                             bool bNotify = true, HWND hWnd = nullptr);
    BOOL AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrName, BOOL bSave = TRUE,
                              BOOL bNotify = TRUE, HWND hWnd = nullptr);
    BOOL AddMerchsToDefaultUserBlock(const CArray<CMerch*, CMerch*>& aMerchs);
    BOOL DelMerchFromUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrName, BOOL bSave = TRUE,
                               BOOL bNotify = TRUE, BOOL bReserved = FALSE, HWND hWnd = nullptr);
    BOOL DelMerchFromUserBlock(CMerch* pMerch, const CString& StrName);
    // A new block (its name must be new and not empty). bSave writes the file, bNotify tells
    // the observers and the notification window; bToServer is unused (the callers asked the
    // server first) and hWnd is kept for a caller's message box.
    BOOL ResetUserBolckHeader(const T_Block& Block, BOOL bSave = TRUE, BOOL bNotify = TRUE, BOOL bToServer = FALSE,
                              HWND hWnd = nullptr);
    BOOL AddUserBlock(const T_Block& Block) { return ResetUserBolckHeader(Block); }
    // Renames a block: name and previous name from Block, its short name when Block has one.
    // Colour, head type, server id and merchandise stay, since the callers pass a record
    // holding the name alone.
    BOOL ModifyUserBlock(const CString& StrOldName, const T_Block& Block, BOOL bSave = TRUE, BOOL bNotify = TRUE,
                         HWND hWnd = nullptr);
    // Changes a block's colour and head type.
    BOOL SetUserBlockStyle(const CString& StrName, COLORREF clrBlock, int iHeadType);
    // iFlag is unused (the callers pass 1); see ResetUserBolckHeader for the rest.
    BOOL DelUserBlock(const CString& StrName, int iFlag = 1, BOOL bSave = TRUE, BOOL bToServer = FALSE,
                      HWND hWnd = nullptr);
    void DelAllUserBlock();
    // Hands the quote server merchandise to add to a user block it keeps (krvnmain's screening
    // results): the server's verdict is posted to hWnd as kMsgSyncAdded (WPARAM non-zero when
    // it agreed). iFlag is unused (the callers pass 0). False (nothing posted) without a
    // window, a block of that name or a server.
    enum { kMsgSyncAdded = 0x63C, kMsgSyncReplace = 0x63D };
    bool SyncAddMearchToSvr(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd, int iFlag);
    // Moves a merchandise one place up (bUp) or down in its block.
    BOOL ChangeOwnMerchPosition(BOOL bUp, const CString& StrName, CMerch* pMerch, BOOL bSave = TRUE,
                                BOOL bNotify = TRUE, BOOL bToServer = TRUE);
    // Moves a merchandise before (bBefore) or after another one.
    BOOL ChangeOwnMerchPosition(const CString& StrName, CMerch* pMerch, CMerch* pTarget, BOOL bBefore);
    BOOL IsServerBlock(const CString& StrName) const;
    // Appends one keyboard-spirit entry per user block (found by name).
    void BuildUserBlockHotKeyList(CArray<CHotKey, const CHotKey&>& aHotKeys) const;
    void BuildUserBlockHotKeyList(CHotKeyMap& mapHotKeys) const;
    CString GetSysDefienBlockNameLanguage(const CString& StrName) const { return StrName; }

private:
    CUserBlockManager() = default;
    void Changed(int iKind, BOOL bSave, BOOL bNotify);
    void EnsureDefaultBlock();

    CString m_StrFilePath;
    HWND m_hNotifyWnd = nullptr;
    std::function<void()> m_fnChangeHook;
    CMerchManager* m_pMerchManager = nullptr;
};
