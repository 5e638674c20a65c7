/*
 * Turns broker queues and broker positions into grid cells and gives the views that show them
 * common throttles, menu entries, follow commands and layout storage. No state is kept here
 * between calls: throttle records, the map of followed colours and the grids are all passed in.
 * The throttle functions work together: Record starts a window when something has been drawn,
 * Throttled tells whether an update falls inside it and sets the timer once, and Reset ends the
 * window and the timer. Follow changes go to CFavBrokerStore, the current broker to the main
 * frame.
 */
#include "ioview/hk/HkBrokerQueue.h"

#include "app/FrameState.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/FavBrokerItem.h"
#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"
#include "stores/FavBrokerStore.h"
#include "wintime.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

CString HbqTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// TinyXML takes narrow strings; attributes are written in UTF-8 because HkReadViewXml decodes them
// as such.
std::string HbqUtf8(const CString& Str)
{
    return std::string(CT2A(Str, CP_UTF8));
}

} // namespace

// ---- throttles -------------------------------------------------------------------------------------------

bool HkPriceThrottled(HkPriceThrottle& T, HWND hWnd)
{
    // The unsigned difference stays right when timeGetTime wraps round to 0. An age of exactly 250
    // ms still waits, 251 lets the update through.
    if (!T.bHasTime || timeGetTime() - T.dwTime > kHkThrottleMs)
        return false;
    // The burst has asked for its timer already; setting it again would restart it with every
    // update and push the drawing back.
    if (T.bPending)
        return true;
    T.bPending = true;
    if (hWnd)
        ::SetTimer(hWnd, kHkTimerPriceThrottle, kHkThrottleMs, nullptr);
    return true;
}

void HkPriceThrottleReset(HkPriceThrottle& T, HWND hWnd)
{
    // Nothing recorded and nothing waiting means there is no timer to kill.
    if (!T.bHasTime && !T.bPending)
        return;
    if (hWnd)
        ::KillTimer(hWnd, kHkTimerPriceThrottle);
    T = HkPriceThrottle();
}

void HkPriceThrottleRecord(HkPriceThrottle& T)
{
    T.dwTime = timeGetTime();
    // A flag of its own is needed because 0 is a valid timeGetTime value. bPending is left alone
    // here; Reset is what clears it.
    T.bHasTime = true;
}

bool HkBrokerThrottled(HkBrokerThrottle& T, CMerch* pMerch, HWND hWnd)
{
    // Only the merchandise last drawn has to wait. An update for another one passes at once, so a
    // switch shows without delay.
    if (!T.pMerch || !T.bHasTime || T.pMerch != pMerch || timeGetTime() - T.dwTime > kHkThrottleMs)
        return false;
    if (T.bPending)
        return true;
    T.bPending = true;
    if (hWnd)
        ::SetTimer(hWnd, kHkTimerBrokerThrottle, kHkThrottleMs, nullptr);
    return true;
}

void HkBrokerThrottleReset(HkBrokerThrottle& T, HWND hWnd)
{
    if (hWnd && (T.bPending || T.bHasTime))
        ::KillTimer(hWnd, kHkTimerBrokerThrottle);
    // The merchandise goes too, so whatever is updated next passes without waiting.
    T = HkBrokerThrottle();
}

void HkBrokerThrottleRecord(HkBrokerThrottle& T, CMerch* pMerch)
{
    T.pMerch = pMerch;
    T.dwTime = timeGetTime();
    T.bHasTime = true;
}

// ---- queue cells ------------------------------------------------------------------------------------------

CString HkBrokerName(CAbsCenterManager* pCenter, int iBroker)
{
    CBrokerInfo Info;
    if (!pCenter || !pCenter->GetBrokerByNo(iBroker, Info))
        return CString();
    return CUtilTool::GetBrokerName(Info);
}

void HkFillQueueSide(CGridCtrlSys& Grid, CAbsCenterManager* pCenter, const HkQueueSide& Side,
                     const std::map<CString, COLORREF>& mapFollow)
{
    // A missing list counts as empty, so the loop clears the side's texts instead of leaving the
    // previous queue.
    const int iSize = Side.pList ? int(Side.pList->GetSize()) : 0;
    const int iColor = Side.bBid ? ESCBuySide : ESCSellSide;
    for (int p = 0; p < Side.iEntries; ++p) {
        // Entries run down one column before the next starts: with 5 rows and first column 2,
        // entry 7 lands in row 2, column 3.
        auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(p % Side.iRows, Side.iFirstCol + p / Side.iRows));
        if (!pCell)
            continue;
        if (p >= iSize) {
            // Cells past the end of the list lose their data and tip as well, so no broker number
            // of a longer queue stays behind.
            pCell->SetText(L"");
            pCell->SetData(0);
            pCell->SetTipText(L"");
            continue;
        }
        const CLevel2Detail& e = (*Side.pList)[p];
        CString StrText, StrTip;
        if (e.m_iKind == CLevel2Detail::EKBroker) {
            // The data tells what a cell holds: the broker number here, -1 for a spread marker, 0
            // for neither.
            pCell->SetData(e.m_iValue);
            CString StrNo;
            StrNo.Format(L"%04d", e.m_iValue);
            const CString StrName = HkBrokerName(pCenter, e.m_iValue);
            pCell->SetState(pCell->GetState() | 0x800);
            if (Side.iShowNumber) {
                StrText = StrNo;
                StrTip = StrName;
            } else {
                // A broker without a known name falls back to its four-digit number, so broker 7
                // shows as 0007 and the cell is not blank.
                StrText = StrName.IsEmpty() ? StrNo : StrName;
                StrTip = StrNo;
            }
            // The map is keyed by name, so a broker without one never matches. The plain
            // background is set explicitly when there is no match because cells are reused and
            // would keep the colour of the broker shown before.
            const auto it = StrName.IsEmpty() ? mapFollow.end() : mapFollow.find(StrName);
            if (it != mapFollow.end())
                pCell->SetBackClr(it->second);
            else
                pCell->SetDefaultBkColor(ESCBackground);
        } else if (e.m_iKind == CLevel2Detail::EKSpread) {
            // A spread value of 2 reads -2s on the bid side and +2s on the ask side.
            StrText.Format(L"%s%01ds", Side.bBid ? L"-" : L"+", e.m_iValue);
            pCell->SetData(-1);
            pCell->SetDefaultBkColor(ESCBackground);
        } else {
            pCell->SetData(0);
        }
        pCell->SetDefaultTextColor(iColor);
        if (!Side.bBid && Side.bAskSpaces)
            StrText += L"  ";
        pCell->SetText(StrText);
        pCell->SetTipText(StrTip);
        pCell->SetFormat(2086);
    }
}

void HkFitRows(CGridCtrlSys& Grid, int iHeight, int iMinRow)
{
    const int iRows = Grid.GetRowCount();
    if (iRows < 1 || iHeight < 1)
        return;
    // A height of 103 over 5 rows gives h = 20 and a last row of 103 - 80 = 23. With a minimum of
    // 30 the rows need 150, more than there is, so all of them get 30 and the grid runs past its
    // height.
    const int h = std::max(iMinRow, iHeight / iRows);
    for (int r = 0; r < iRows; ++r)
        Grid.SetRowHeight(r, (r == iRows - 1 && h * iRows < iHeight) ? iHeight - h * (iRows - 1) : h);
    Grid.Refresh();
}

// ---- menu and follow ---------------------------------------------------------------------------------------

void HkBuildBrokerMenu(CNewMenu& Menu, const CString& StrBroker, int iShowNumber,
                       const std::map<CString, COLORREF>& mapFollow)
{
    LoadCommonMenuImages(Menu);
    Menu.AppendODMenu(HbqTr(L"IoViewHKBuySellInfo_152_4", L"字体放大(&↑)") + L"\tCtrl+↑", MF_OWNERDRAW, 34006);
    Menu.AppendODMenu(HbqTr(L"IoViewHKBuySellInfo_152_5", L"字体缩小(&↓)") + L"\tCtrl+↓", MF_OWNERDRAW, 34007);
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendODMenu(HbqTr(L"IoViewHKBuySellInfo_152_6", L"显示经纪名称(&K)"), MF_OWNERDRAW, kHkCmdBrokerNames);
    Menu.CheckMenuItem(kHkCmdBrokerNames, MF_BYCOMMAND | (iShowNumber == 0 ? MF_CHECKED : MF_UNCHECKED));
    Menu.AppendMenu(MF_SEPARATOR);
    if (CNewMenu* pFollow = Menu.AppendODPopupMenu(HbqTr(L"IoViewHKBuySellInfo_153_0", L"关注经纪"))) {
        CString Str;
        // The text announces what HkToggleFollowBroker does with the same name and map: unfollow a
        // broker found in it, follow any other. Without a broker the brackets hold an underscore,
        // and the toggle returns false for the empty name.
        if (StrBroker.IsEmpty())
            Str.Format(L"%s[_]", HbqTr(L"IoViewHKBuySellInfo_153_2", L"关注").GetString());
        else if (mapFollow.count(StrBroker))
            Str.Format(L"%s[%s]", HbqTr(L"IoViewHKBuySellInfo_153_1", L"取消关注").GetString(), StrBroker.GetString());
        else
            Str.Format(L"%s[%s]", HbqTr(L"IoViewHKBuySellInfo_153_2", L"关注").GetString(), StrBroker.GetString());
        pFollow->AppendODMenu(Str, MF_OWNERDRAW, kHkCmdFollowBroker);
        pFollow->AppendODMenu(HbqTr(L"IoViewHKBuySellInfo_153_3", L"颜色"), MF_OWNERDRAW, kHkCmdFavBrokers);
    }
}

bool HkFillBrokerPositions(CGridCtrlSys& Grid, CAbsCenterManager* pCenter, int iBroker, bool bBuy,
                           bool bSetBackground)
{
    const int iRows = Grid.GetRowCount(), iCols = Grid.GetColumnCount();
    if (iRows < 1 || iCols < 1 || !pCenter)
        return false;
    CBrokerInfo Info;
    // An unknown broker is treated as one with no positions, so the loop clears the grid rather
    // than leaving another broker's codes in it.
    if (!pCenter->GetBrokerByNo(iBroker, Info))
        Info = CBrokerInfo();
    const CBrokerPositionArray& aList = bBuy ? Info.m_aBuyPositions : Info.m_aSellPositions;
    CMerchManager* pMerchs = pCenter->GetMerchManager();
    // The loop walks the grid, not the list: cells past the end of the list are blanked, and
    // positions past the last cell are not shown. With 4 rows, position 6 is at row 2, column 1.
    for (int p = 0; p < iRows * iCols; ++p) {
        auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(p % iRows, p / iRows));
        if (!pCell)
            continue;
        CString StrText, StrTip;
        LPARAM lData = 0;
        if (p < int(aList.GetSize())) {
            const T_BrokerPosition& e = aList[p];
            StrText = e.m_StrCode;
            if (e.m_iSpreadFlag) {
                // A marker's code is its number of spreads (its count repeats it).
                lData = -1;
                StrText.Format(L"%s%ss", bBuy ? L"-" : L"+", e.m_StrCode.GetString());
            } else {
                // Code 700 with a count of 3 shows as 700-3; a count of 1 leaves the bare code.
                if (e.m_iCount > 1)
                    StrText.Format(L"%s-%d", e.m_StrCode.GetString(), e.m_iCount);
                // The cell's data is the market id for a position, which together with the code
                // identifies the merchandise; -1 marks a spread and 0 an empty cell.
                lData = e.m_iMarketId;
                if (CMerch* pMerch = pMerchs ? pMerchs->FindMerch(e.m_StrCode, e.m_iMarketId) : nullptr)
                    StrTip.Format(L"[%s] %s", e.m_StrCode.GetString(),
                                  CUtilTool::GetMerchNameUseLanguage(pMerch, 0).GetString());
            }
        }
        pCell->SetData(lData);
        pCell->SetDefaultTextColor(bBuy ? ESCBuySide : ESCSellSide);
        if (bSetBackground)
            pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetText(StrText);
        pCell->SetTipText(StrTip);
        pCell->SetFormat(2084);
    }
    // The cells are filled even without a window, but row heights are only worth judging once it
    // exists.
    if (!::IsWindow(Grid.GetSafeHwnd()))
        return false;
    Grid.Refresh();
    for (int r = 0; r < iRows; ++r)
        if (Grid.GetRowHeight(r) < 10)
            return true;
    return false;
}

bool HkToggleFollowBroker(CAbsCenterManager* pCenter, CMerch* pMerch, const CString& StrBroker,
                          const std::map<CString, COLORREF>& mapFollow)
{
    CBrokerInfo Info;
    // Everything is checked before the store is touched: without a merchandise, a broker text or a
    // broker the center manager knows by that text, nothing changes.
    if (!pMerch || StrBroker.IsEmpty() || !pCenter || !pCenter->GetBrokerByName(StrBroker, Info))
        return false;
    T_FavBroker Item;
    Item.m_pMerch = pMerch;
    Item.m_StrBroker = CUtilTool::GetBrokerName(Info);
    // The map only picks the direction and is not updated here. Until the caller brings it up to
    // date, a second call takes the same branch again.
    if (mapFollow.count(StrBroker)) {
        CFavBrokerStore::Instance()->RemoveBroker(Item);
    } else {
        Item.m_clrBroker = kHkFollowColor;
        CFavBrokerStore::Instance()->AddBroker(Item);
    }
    return true;
}

// ---- views of a frame ------------------------------------------------------------------------------------

void HkLockRedraw(BOOL& bLocked, bool bLock, std::initializer_list<CWnd*> aWnds)
{
    // Locks do not nest: the message goes out only on a change of state, so one unlock ends any
    // number of locks.
    if ((bLocked != FALSE) == bLock)
        return;
    bLocked = bLock ? TRUE : FALSE;
    for (CWnd* p : aWnds)
        if (::IsWindow(p->GetSafeHwnd()))
            p->SendMessage(WM_SETREDRAW, bLock ? 0 : 1, 0);
}

CMerch* HkFindMerch(CAbsCenterManager* pCenter, const CString& StrCode, int iMarketId)
{
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(StrCode, iMarketId) : nullptr;
}

void HkCreatePanelGrid(CGridCtrlSys& Grid, CWnd* pParent, UINT nId, CIoViewBase* pFace, int iCols, int iRows,
                       bool bTitleTips)
{
    Grid.Create(CRect(0, 0, 0, 0), pParent, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    Grid.SetIoViewBase(pFace);
    if (auto* pDefault = dynamic_cast<CGridCellSys*>(Grid.GetDefaultCell(FALSE, FALSE))) {
        pDefault->SetDefaultBkColor(ESCBackground);
        pDefault->SetDefaultTextColor(ESCText);
    }
    if (CGridCellBase* pDefault = Grid.GetDefaultCell(FALSE, FALSE))
        pDefault->SetFormat(2086);
    Grid.SetColumnCount(iCols);
    Grid.SetRowCount(iRows);
    // All four default cells take the view's normal font; if the view has none, the grid keeps its
    // own.
    if (const LOGFONT* pFont = pFace->GetIoViewFont(ESFNormal))
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (CGridCellBase* pCell = Grid.GetDefaultCell(r, c))
                    pCell->SetFont(pFont);
    Grid.EnableSelection(FALSE);
    Grid.ShowGridLine(FALSE);
    if (bTitleTips)
        Grid.SetIgnoreHeader(0);
    Grid.SetGridLineColor(RGB(3, 3, 3));
    if (bTitleTips) {
        Grid.EnableTitleMark(FALSE);
        Grid.EnableTitleTips(TRUE);
    }
}

bool HkGetFrameBroker(CString& StrBroker)
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // StrBroker is written only on success, so the caller's value survives a missing main frame.
    if (!pMain)
        return false;
    StrBroker = pMain->GetCurBrokerCode();
    return true;
}

bool HkSetFrameBroker(const CString& StrBroker)
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (!pMain)
        return false;
    pMain->SetCurBrokerCode(StrBroker);
    return true;
}

void HkSetViewFrameTitle(CIoViewBase* pView, CMerch* pMerch)
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView);
    CString StrTitle = pObject ? pObject->m_StrShowName : CString();
    if (pMerch)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
    // The climb stops at the nearest child frame, however many windows lie between, and frames
    // further out keep their titles. A view without a window has no parent to start from and sets
    // nothing.
    for (CWnd* p = pView->m_hWnd ? pView->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
            pFrame->SetChildFrameTitle(StrTitle, false);
            break;
        }
}

bool HkReadViewXml(CIoViewBase* pView, TiXmlElement* pElement, int& iMarketId, CString& StrCode)
{
    if (!pElement || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(CIoViewBase::GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2T(pszType, CP_UTF8)) != CIoViewManager::GetIoViewString(pView))
        return false;
    pView->SetFontsFromXml(pElement);
    pView->SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(CIoViewBase::GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(CIoViewBase::GetXmlElementAttrMerchCode());
    // A missing market reads as -1 and a missing code as empty, the same values HkWriteViewXml
    // stores for a view without a merchandise, so that state survives saving and loading.
    iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    StrCode = pszCode ? CString(CA2T(pszCode, CP_UTF8)) : CString();
    return true;
}

void HkWriteViewXml(TiXmlElement& Element, CIoViewBase* pView, CMerch* pMerch)
{
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrIoViewType(), HbqUtf8(CIoViewManager::GetIoViewString(pView)).c_str());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMerchCode(), pMerch ? HbqUtf8(pMerch->GetCode()).c_str() : "");
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMarketId(), pMerch ? pMerch->GetMarketId() : -1);
}
