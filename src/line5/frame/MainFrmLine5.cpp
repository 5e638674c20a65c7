// What the line-5 program adds to the main frame: its own messages of the center manager
// and the authentication component, the message board, the drawing tool bar and extended
// quote commands, and a few frame operations.
#include "line5/frame/MainFrmLine5.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Gatepass.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "commonlib/Pelling.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "dialog/news/DlgTodayComment.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MainFrameListener.h"
#include "ioview/base/MPIChildFrame.h"
#include "indicalc/FormulaLib.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

#include <memory>

namespace {

constexpr UINT kMsgIndicators = 0x637;
constexpr UINT kMsgUserBlocks = 0x63A;
constexpr UINT kMsgRiskFreeRateFailed = 0x64B;
constexpr UINT kMsgCloseActivePage = 0x1396;
constexpr UINT kCmdMessageBoard = 2071, kCmdSelfDrawBar = 2338, kCmdExtendedQuote = 2546;
constexpr DWORD kStyleExtendedQuote = 2;

// The cast gives null both without a document and with one of another class, so callers have a
// single test for both cases.
CPlexarDoc* Doc() { return dynamic_cast<CPlexarDoc*>(GetAppDocument()); }

// The keyboard spirit's entry of a merchandise the center manager pushed.
CHotKey SpiritMerchKey(const T_SpiritMerch& m, CAbsCenterManager* pCenter)
{
    // Without a center manager the entry is still built; only its market pointer stays null.
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    CHotKey key(EHKTMerch, m.m_StrCode, m.m_StrName, m.m_StrCode, m.m_iMarketId);
    key.m_StrShortName = m.m_StrShortName;
    // The spellings come from the full name, not from the short one set just before.
    key.m_aSpells = CPelling::ins()->ConvertHZToPYList(m.m_StrName);
    key.m_pMarket = pManager ? pManager->FindMarket(m.m_iMarketId) : nullptr;
    return key;
}

} // namespace

// Looks through the whole list for each pushed merchandise, so entries added earlier in the same
// push are found too. Of three pushed, with one already known and the other two equal in code and
// market, the first updates, the second is added and the third updates that new entry: the result
// is 1.
int AddSpiritMerchs(CArray<CHotKey, const CHotKey&>& aHotKeys, const T_SpiritMerch* pMerchs, int iCount,
                    CAbsCenterManager* pCenter)
{
    if (!pMerchs || iCount <= 0)
        return 0;
    int iAdded = 0;
    for (int i = 0; i < iCount; ++i) {
        const T_SpiritMerch& m = pMerchs[i];
        CHotKey key = SpiritMerchKey(m, pCenter);
        bool bKnown = false;
        for (INT_PTR k = 0; k < aHotKeys.GetSize(); ++k) {
            CHotKey& have = aHotKeys[k];
            // The type is compared as well, because an entry of another kind may carry the same
            // text as a code.
            if (have.m_eHotKeyType == EHKTMerch && have.m_iMarketId == m.m_iMarketId && have.m_StrKey == m.m_StrCode) {
                // The show id has to be saved into the new key first, since the assignment after
                // it replaces the whole entry.
                key.m_iShowId = have.m_iShowId;
                have = key;  // the known entry takes the pushed fields
                bKnown = true;
                break;
            }
        }
        if (!bKnown) {
            aHotKeys.Add(key);
            ++iAdded;
        }
    }
    return iAdded;
}

int AddSpiritMerchs(CHotKeyMap& mapHotKeys, const T_SpiritMerch* pMerchs, int iCount, CAbsCenterManager* pCenter)
{
    if (!pMerchs || iCount <= 0)
        return 0;
    int iAdded = 0;
    for (int i = 0; i < iCount; ++i) {
        const T_SpiritMerch& m = pMerchs[i];
        CHotKey key = SpiritMerchKey(m, pCenter);
        const T_ShortKey Short(m.m_StrCode, CString(), m.m_iMarketId, 0);
        // The look-up comes before insert_or_assign because the show id can only be read while the
        // old entry is still there.
        if (const auto it = mapHotKeys.find(Short); it != mapHotKeys.end())
            key.m_iShowId = it->second.m_iShowId;  // the known entry takes the pushed fields
        else
            ++iAdded;
        mapHotKeys.insert_or_assign(Short, key);
    }
    return iAdded;
}

// True means the message is finished and lResult holds the answer; false leaves it to the frame's
// own handling, with lResult untouched.
bool CMainFrame::OnLine5Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (!IsLine5Program())
        return false;
    switch (message) {
    case kMsgIndicators: {
        // The formulas are read again and their entries join the keyboard spirit again.
        lResult = 0;
        if (AfxGetApp()) {
            // The binding comes before the reload, so the library is tied to the current center
            // manager when it reads its formulas.
            BindIndicatorLibrary(GetCenterManager());
            if (CFormulaLib* pLib = CFormulaLib::instance())
                pLib->Reload();
        }
        // Runs after the reload; a list built earlier would hold the entries of the old formulas.
        BuildHotKeyList();
        return true;
    }
    case kMsgUserBlocks: {
        lResult = 0;
        CAbsCenterManager* pCenter = GetCenterManager();
        if (pCenter)
            CUserBlockManager::Instance()->UpdateUserBlockToLocal();
        // The order counts: the general list first, then the user blocks into the map, and the
        // remake last, when the map already holds the block entries.
        BuildHotKeyList();
        CUserBlockManager::Instance()->BuildUserBlockHotKeyList(GetHotKeyMap());
        RemakeHotKeyList();
        // The alarms once per run, on the first message that finds a center manager.
        if (!m_bLine5BlocksSetUp && pCenter) {
            // Set before the two calls, so a further message handled during them cannot start the
            // set-up twice. A message that came without a center manager leaves the flag clear for
            // a later one.
            m_bLine5BlocksSetUp = true;
            StartMarketRadar();
            SetupAlarmCentres(pCenter);
        }
        return true;
    }
    case kMsgRiskFreeRateFailed:
        lResult = 0;
        ShowToastMessage(LgConvertTS(L"请求无风险利率失败。"), 0, 2000);
        return true;
    case kMsgSpiritMerchs: {
        lResult = 0;
        // Ownership is taken before the center manager is looked up, so the array is freed even
        // when there is none and nothing gets added.
        std::unique_ptr<T_SpiritMerch[]> pMerchs(reinterpret_cast<T_SpiritMerch*>(wParam));
        CAbsCenterManager* pCenter = GetCenterManager();
        if (pCenter && AddSpiritMerchs(GetHotKeyMap(), pMerchs.get(), int(lParam), pCenter) > 0)
            ::OutputDebugStringW(L"处理添加商品键盘精灵消息成功 \n");
        // Also needed when the count is 0, because known entries may have taken new fields.
        RemakeHotKeyList();
        return true;
    }
    case UM_CENTER_USER_BLOCKS:
        // The component hears of the change too; the frame's own handling goes on.
        SyncAuthClient();
        return false;
    case kMsgCloseActivePage:
        lResult = 0;
        // Posted and not run here, so the page closes only after this message has been answered.
        PostMessage(WM_COMMAND, kCmdCloseActivePage, 0);
        return true;
    default:
        return false;
    }
}

// True means the command was one of these, even if it ended without changing anything; false
// passes it on.
bool CMainFrame::OnLine5Command(UINT nId)
{
    if (!IsLine5Program())
        return false;
    switch (nId) {
    case kCmdMessageBoard:
        ShowMessageBoard();
        return true;
    case kCmdSelfDrawBar:
        ShowSelfDrawBarChecked();
        return true;
    case kCmdExtendedQuote: {
        // Only offered with an extended server; without one the command changes nothing.
        CAbsCenterManager* pCenter = GetCenterManager();
        if (!Doc() || !pCenter || !HasExtendedQuoteServer())
            return true;
        m_bExtendedQuoteConnected = !m_bExtendedQuoteConnected;
        // The flag and the mask are both 2, so the call gets 2, 2, 2 when the connection goes on
        // and 2, 0, 2 when it goes off.
        UpdateStyleFlags(kStyleExtendedQuote, m_bExtendedQuoteConnected ? kStyleExtendedQuote : 0, kStyleExtendedQuote);
        return true;
    }
    default:
        return false;
    }
}

// Opens the board for the user id the document got at login. Title and size have built-in values,
// which the configuration replaces separately where it has usable ones.
void CMainFrame::ShowMessageBoard()
{
    CPlexarDoc* pDoc = Doc();
    if (!pDoc)
        return;
    CString StrTitle = L"留言板";
    int iWidth = 900, iHeight = 680;
    CWndSize Size;
    if (CConfigManager::Instance()->FindWndSize(L"留言板", Size)) {
        if (!Size.m_StrTitle.IsEmpty())
            StrTitle = Size.m_StrTitle;
        // Width and height are taken only as a pair: a configured 1000 by 0 leaves the window at
        // 900 by 680.
        if (Size.m_iWidth > 0 && Size.m_iHeight > 0) {
            iWidth = Size.m_iWidth;
            iHeight = Size.m_iHeight;
        }
    }
    UrlParser Url(L"alias://messageborad");
    CString StrUid;
    StrUid.Format(L"%d", pDoc->m_iPortalUserId);
    Url.SetQueryValue(L"uid", StrUid);
    const CString StrUrl = Url.GetUrl();
    if (StrUrl.IsEmpty()) {
        ShowToastMessage(LgConvertTS(L"留言板地址未配置"), 0, 2000);  // never an empty window
        return;
    }
    ShowTodayCommentDialog(StrTitle, StrUrl, CRect(0, 0, iWidth, iHeight), FALSE, RGB(0x1E, 0x24, 0x28));
}

// One server with main station 0 is enough. A missing document, component or sub-service counts as
// no server.
bool CMainFrame::HasExtendedQuoteServer() const
{
    CPlexarDoc* pDoc = Doc();
    auth::iGatepassSubService* pSub = pDoc && pDoc->m_pGatepass ? pDoc->m_pGatepass->GetSubService() : nullptr;
    if (!pSub)
        return false;
    for (const auth::T_GatepassServer& s : pSub->GetServerList())
        if (s.m_iMainStation == 0)
            return true;
    return false;
}

// Maps the view type twice: to the page that is opened and to the view that is made current in it.
// 4039 opens page 4002 with view 4001 in front, 4038 opens page 4002 with view 4002, and 4040
// opens page 4003 with no change of view. Returns null for merchandise the manager does not know.
CMDIChildWnd* CMainFrame::OpenMerchChart(int iViewType, const CString& StrCode, int iMarketId, bool bOpenOnly)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = pManager ? pManager->FindMerch(StrCode, iMarketId) : nullptr;
    if (!pMerch)
        return nullptr;
    // The view library's view types (ticks and intraday share the intraday page) in the
    // program's view commands.
    int iPage = iViewType;
    if (iViewType == 4001 || iViewType == 4002 || iViewType == 4038 || iViewType == 4039)
        iPage = 4002;
    else if (iViewType == 4003 || iViewType == 4040)
        iPage = 4003;
    CMPIChildFrame* pFrame = ShowIoViewWithMerch(CMainFrameListener::ViewCommandOf(iPage), pMerch, true);
    // With bOpenOnly the page keeps whichever view it opened with.
    if (bOpenOnly || !pFrame)
        return pFrame;
    int iCurrent = 0;
    if (iViewType == 4001 || iViewType == 4039)
        iCurrent = 4001;
    else if (iViewType == 4002 || iViewType == 4038)
        iCurrent = 4002;
    // Only the frame just opened is searched. Nothing is activated when the view is absent, has no
    // manager or is already in front.
    if (iCurrent)
        if (CIoViewBase* pView = FindIoViewInFrame(CMainFrameListener::ViewCommandOf(iCurrent), pFrame, false, false))
            if (CIoViewManager* pViews = pView->GetIoViewManager(); pViews && pViews->GetActiveIoView() != pView)
                pViews->ActivateTabByRuntimeClass(pView->GetRuntimeClass());
    return pFrame;
}

// The order of the markets decides between equal codes: one known in markets 7 and 1008 opens the
// chart from 7. Null when none of the four has it.
CMDIChildWnd* CMainFrame::ShowCodeInTrend(const CString& StrCode)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pManager)
        return nullptr;
    for (int iMarket : {1, 7, 1001, 1008})
        if (CMerch* pMerch = pManager->FindMerch(StrCode, iMarket))
            return ShowIoViewWithMerch(4002, pMerch, true);
    return nullptr;
}

// Does nothing before the login is complete or during an offline login, so callers need no test of
// their own.
void CMainFrame::SyncAuthClient()
{
    CPlexarDoc* pDoc = Doc();
    CAbsCenterManager* pCenter = GetCenterManager();
    if (pDoc && pDoc->m_pGatepass && pCenter && pCenter->GetLoginState() == ELSLoggedIn && !IsOfflineLogin())
        pDoc->m_pGatepass->Synchronize();
}
