// The frame as the view library sees it: views and their managers reach the main frame only
// through this interface, found with CMainFrameManager::GetMainFrame. The operations keep
// their slot order; the frame implements every one of them.
#pragma once

#include "afx.h"
#include "afxwin.h"
#include "commonlib/HotKey.h"

#include <vector>

class CAbsCenterManager;
class CAlarmCenterNew;
class CAuthClientHolder;
class CQuoteCommHolder;
class CArbitrage;
class CIoViewBase;
class CMerch;
class CMenu;
class CGmtTime;
struct T_ChildFrameFaceObject;

// A view type shown in place of the active view (slot 21).
struct T_ShowIoViewInPlace {
    int m_iViewType = 0;
    int m_aValues[5] = {};
};

// The web comment window's page: title, address and size (slot 98).
struct T_CommentWebRequest {
    CString m_StrTitle;
    CString m_StrUrl;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iX = 0;
    int m_iY = 0;
};

// An item the configuration keeps under a name (slot 60): an indicator of a named indicator
// group, with its chart region, its name and its place among the region's main indicators.
struct T_ConfigItem {
    int m_iFirst = 0;
    int m_iSecond = 0;
    CString m_StrText;
};

class CMainFrameListener {
public:
    CMainFrameListener();
    virtual ~CMainFrameListener();

    // A group id the group operations act on: 1..100 or 128..256.
    static bool IsValidViewGroup(int iGroupId);
    // The program's view command of a view type of the view library (4001 ticks, 4002
    // intraday, 4003 K-line, 4027/4045/4046 the arbitrage K-line, list and intraday); other
    // values are commands already.
    static int ViewCommandOf(int iViewType);

    // 1-4: the document's services (null without a document)
    virtual CAbsCenterManager* GetCenterManager() const = 0;
    virtual CQuoteCommHolder* GetDataCenter() const = 0;
    virtual CAlarmCenterNew* GetAlarmCenter() const = 0;
    virtual CAuthClientHolder* GetAuthClient() const = 0;
    // 5-10: merchandise of groups and views
    virtual void ChangeGroupMerchAndRefresh(int iGroupId, CMerch* pMerch, CIoViewBase* pChart) = 0;
    virtual int ChangeViewMerchAndRefresh(CIoViewBase* pView, CMerch* pMerch, int iFlag) = 0;
    virtual void ChangeGroupMerch(int iGroupId, CMerch* pMerch) = 0;
    virtual int ChangeGroupViewsMerch(CIoViewBase* pView, CMerch* pMerch) = 0;
    virtual void RefreshGroupViews(int iGroupId, CMerch* pMerch, CIoViewBase* pChart) = 0;
    virtual int RefreshAfterMerchChange(CIoViewBase* pView, CMerch* pMerch, int iFlag) = 0;
    // 11-14
    virtual void NotifyFormulaChanged(int iKind, const CString& StrName) = 0;
    virtual void OpenSameChartOfMerch(CIoViewBase* pView) = 0;
    virtual int GetPortalUserId() const = 0;
    virtual void ReservedText14(const CString& StrText) = 0;
    // 15-18: linked K-lines and compared merchandise
    virtual void CollectLinkedKLineViews(CWnd* pWnd, std::vector<CIoViewBase*>& aViews) = 0;
    virtual bool AddGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch) = 0;
    virtual void RemoveGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch) = 0;
    virtual void ClearGroupCompareMerchs(CIoViewBase* pView) = 0;
    // 19-22: finding and making views
    virtual CIoViewBase* GetActiveIoView() const = 0;
    virtual CIoViewBase* FindIoViewInFrame(int iViewType, int iGroupId) const = 0;
    virtual CIoViewBase* ShowIoViewInPlace(const T_ShowIoViewInPlace& Request) = 0;
    virtual CIoViewBase* CreateIoViewByType(int iViewType, int iFlag, CMerch* pMerch, CIoViewBase** ppOut) = 0;
    // 23-25: arbitrage
    virtual void ShowArbitrageChart(int iCommand, const CArbitrage& Arb, CIoViewBase* pView) = 0;
    virtual void ShowArbitrage(const CArbitrage& Arb, CIoViewBase* pView) = 0;
    virtual bool SelectArbitrageInReport(const CArbitrage& Arb, CIoViewBase* pView) = 0;
    // 26-31
    virtual CMDIChildWnd* OpenMerchPage(int iViewType, const CString& StrCode, int iMarketId) = 0;
    virtual CMerch* GetGroupMerch(int iGroupId) const = 0;
    virtual bool QueryText28(const CString& StrText, int iFlag) const = 0;
    virtual bool QueryText29(const CString& StrText, int iFlag) const = 0;
    virtual void SendCommand32779() = 0;
    virtual void Reserved31() = 0;
    // 32-37
    virtual void ShowSpecialIndexInKLine(const CString& StrName) = 0;
    virtual void ToggleViewZoom(bool bFlag, CWnd* pWnd) = 0;
    virtual void ShowDrawLineBar() = 0;
    virtual void ShowDrawLineExtra() = 0;
    virtual void ShowMerchInTrendView(CMerch* pMerch, CIoViewBase* pView) = 0;
    virtual bool ShowMerchInPage(int iMarketId, const CString& StrCode, int iViewType) = 0;
    // 38-45
    virtual void SetListenerValue(int iValue) = 0;
    virtual int GetListenerValue() const = 0;
    virtual int ShowHistoryTrend(CIoViewBase* pView, CGmtTime Day) = 0;
    virtual int GetRegisteredIoViews(std::vector<CIoViewBase*>& aViews) const = 0;
    virtual void ResetHistoryTrendWindow() = 0;
    virtual void SendCommand34501() = 0;
    virtual void RegisterIoView(CIoViewBase* pView) = 0;
    virtual void UnregisterIoView(CIoViewBase* pView) = 0;
    // 46-50
    virtual void BringIoViewToFront(CIoViewBase* pView, const CString& StrTab) = 0;
    virtual bool IsNowCanReqData(CIoViewBase* pView) = 0;
    virtual bool IsNowCanRefreshUI(CIoViewBase* pView) = 0;
    virtual bool IsActiveInFrame(CWnd* pWnd) = 0;
    virtual int GetNextRandom() = 0;
    // 51-53: the keyboard spirit's result target
    virtual void SetResultTarget(CWnd* pWnd, int iKind) = 0;
    virtual CWnd* GetResultTarget() const = 0;
    virtual int ShowKeyBoardForView(CIoViewBase* pView, const CRect& rcView) = 0;
    // 54-61
    virtual bool IsActivePageUserOnly() const = 0;
    virtual bool IsSameChildFrame(CWnd* pFirst, CWnd* pSecond) const = 0;
    virtual void InitMenuSkinColors() = 0;
    virtual int Constant57() const = 0;
    virtual bool IsNeedMicroTrade() const = 0;
    virtual void GetOrgKey(CString& StrKey) const = 0;
    virtual void GetConfigItemList(const CString& StrName, std::vector<T_ConfigItem>& aItems) const = 0;
    virtual int IsF9MaxState() const = 0;
    // 62-69: pages and child frames
    virtual bool OpenCfmByName(const CString& StrName) = 0;
    virtual void GetCfmName(CString& StrName, CWnd* pWnd) const = 0;
    virtual int IsLoadingFromXml(CWnd* pWnd) const = 0;
    virtual int IsLockedSplit(CWnd* pWnd) const = 0;
    virtual int RemoveMenuItemsByName(CMenu* pMenu, const std::vector<CString>& aNames, CWnd* pWnd, bool bFlag) = 0;
    virtual int RemoveCopyPasteMenuItems(CMenu* pMenu, CWnd* pWnd) = 0;
    virtual void ActivateViewFrame(CWnd* pWnd, bool bFlag) = 0;
    virtual int GetChildFrameFace(CWnd* pWnd, T_ChildFrameFaceObject& Face) const = 0;
    // 70-76
    virtual int IsRealtimePriceLineOn() const = 0;
    virtual bool HasDocumentFlag71() const = 0;
    virtual bool IsOfflineLoginFlag() const = 0;
    virtual bool IsPlexarViewFlagSet(CWnd* pWnd) const = 0;
    virtual int IsF9MaxView(CWnd* pWnd, int& iFlag) const = 0;
    virtual int GetPlexarViewValue(CWnd* pWnd) const = 0;
    virtual void SendFrameCommand(int iValue) = 0;
    // 77-82: user blocks, changed on the server
    virtual int AddMerchsToChosenBlock(const std::vector<CMerch*>& aMerchs) = 0;
    virtual int DelMerchsFromUserBlocks(const std::vector<CMerch*>& aMerchs) = 0;
    virtual int AddMerchsToOptionsBlock(const std::vector<CMerch*>& aMerchs, int iPosition) = 0;
    virtual int DelMerchsFromOptionsBlock(const std::vector<CMerch*>& aMerchs) = 0;
    virtual int MoveUserStocksToGroup(const CString& StrFrom, const CString& StrTo,
                                      const std::vector<CMerch*>& aMerchs) = 0;
    virtual int SetUserStockToTop(const CString& StrBlock, const std::vector<CMerch*>& aMerchs) = 0;
    // 83-91: dialogs
    virtual void ShowMarkText(int iKind) = 0;
    virtual void ShowMarkManager() = 0;
    virtual void EditMerchAlarms(CMerch* pMerch) = 0;
    virtual int ChooseStocksByDialog(std::vector<CMerch*>& aMerchs, int iMode, int iStart, CWnd* pParent) = 0;
    virtual void ShowNotePadDialog(int iKind, const CGmtTime* pTime, CIoViewBase* pOwner) = 0;
    virtual void ShowDialyDialog(int iValue) = 0;
    // The K-line interval statistics of the K-line view's chosen bars.
    virtual void ShowKLineInterval(const int aValues[4], const double aRatios[2], CIoViewBase* pKLineView) = 0;
    virtual void Reserved90(int, int, int, int, int, int, int) = 0;
    virtual void Reserved91(int, int, int, int, int, int, int) = 0;
    // 92-98
    virtual void ShowArbitrageDialog() = 0;
    virtual void ShowUserBlockManager() = 0;
    virtual void ShowSystemSetting() = 0;
    virtual void ShowSetMerchDialog() = 0;
    virtual void ShowBelongBlock() = 0;
    virtual int AppendIoViewsMenu(CMenu* pMenu, DWORD dwFlags) = 0;
    virtual void OpenCommentWeb(const T_CommentWebRequest& Request) = 0;
    // 99-102: the keyboard spirit's entries, the configured merchandise
    // The list, made again from the hot-key map in its key order in line 5.
    virtual const CArray<CHotKey, const CHotKey&>& GetHotKeys() const = 0;
    // The hot-key map (the document's, else the frame's own).
    virtual CHotKeyMap* GetDocHotKeys() = 0;
    virtual CMerch* GetConfiguredMerch() = 0;
    virtual void Reserved102(int, int, int, int) = 0;
    // 103-110: message boxes and toasts
    virtual int TipsMessageBoxEx(CWnd* pParent, const CString& StrText, const CString& StrCaption, UINT nType,
                                 bool bConvert) = 0;
    virtual int TipsMessageBox(const CString& StrText, const CString& StrCaption, UINT nType, bool bConvert) = 0;
    virtual int TipsMessage(const CString& StrText, UINT nType) = 0;
    virtual int TipsMessageBox3(const CString& StrText, const CString& StrCaption, const CString& StrExtra) = 0;
    virtual void ShowToastMessageEx(CWnd* pOwner, const std::vector<CString>& aTexts, int iMs) = 0;
    virtual void ShowToastMessageAt(CWnd* pOwner, const CString& StrText, int iKind, int iMs) = 0;
    virtual void ShowToastMessageList(const std::vector<CString>& aTexts, int iMs) = 0;
    virtual void ShowToastMessage(const CString& StrText, int iKind, int iMs) = 0;
    // 111-119
    virtual void Reserved111(const void* pRecord) = 0;
    // 112-114: the merchandise list of the view's group in its page (the page keeps one per
    // group); the merchandise after pMerch in it, or before it when iPrev is non-zero.
    virtual void SetFrameGroupMerchs(CIoViewBase* pView, const std::vector<CMerch*>& aMerchs) = 0;
    virtual CMerch* SetFrameGroupValue(CIoViewBase* pView, CMerch* pMerch, int iPrev) = 0;
    virtual bool HasFrameGroupValue(CIoViewBase* pView, CMerch* pMerch) const = 0;
    virtual int Constant115() const = 0;
    virtual bool Constant116(int iValue) const = 0;
    virtual void Reserved117(int, int) = 0;
    virtual void Reserved118(int) = 0;
    virtual bool IsSplitterTracking(CWnd* pWnd) const = 0;
};

// Where views find the frame: the window the frame registered when it was created.
class CMainFrameManager {
public:
    static CMainFrameManager* Instance();
    // The listener part of the registered frame window; null while none lives.
    CMainFrameListener* GetMainFrame() const;
    // The frame window, with its listener part, once the window exists.
    void SetMainHwnd(HWND hWnd, CMainFrameListener* pListener);
    HWND GetMainHwnd() const { return m_hMainWnd; }

private:
    HWND m_hMainWnd = nullptr;
    CMainFrameListener* m_pListener = nullptr;
};
