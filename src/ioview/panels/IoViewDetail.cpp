/*
 * Runs a grid panel that follows one merchandise in several bar cycles. Each slot of m_aCycles
 * keeps a cycle's interval, its user-set counts and its results, and m_iCurIndex names the slot
 * that a click selects and that menus and cycle commands work on. A new merchandise empties the
 * results of the slots but keeps their intervals; a cycle command changes the current slot alone,
 * then schedules its confirmation and requests data. Each slot has its own confirmation timer,
 * whose id is kTimerConfirm plus the slot's index. Intervals and counts are saved to XML in slot
 * order and read back by position.
 */
#include "ioview/panels/IoViewDetail.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/settings/DlgUserCycleSet.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewDetail, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDetail, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_COMMAND_RANGE(CIoViewDetail::kCmdCycleFirst, CIoViewDetail::kCmdCycleRangeEnd, &CIoViewDetail::OnCycleCmd)
ON_COMMAND_RANGE(CIoViewDetail::kCmdIndicator, CIoViewDetail::kCmdIndicatorLast, &CIoViewDetail::OnIndicatorCmd)
ON_MESSAGE(CIoViewDetail::kMsgTitleMenu, &CIoViewDetail::OnTitleMenu)
END_MESSAGE_MAP()

namespace {

// The intervals the slots start with; they hold until FromXml finds an "Interval" attribute or a
// cycle command replaces one.
const E_NodeTimeInterval kDefaultCycles[CIoViewDetail::kCycleCount] = {E_NodeTimeInterval(2), E_NodeTimeInterval(5),
                                                                       ENTIDay};

CString DetailXmlEsc(const CString& s)
{
    return CString(XmlEscape(std::wstring(s.GetString())).c_str());
}

// A missing attribute arrives as a null pointer and becomes an empty string, so callers treat
// missing and empty alike. The bytes are read as UTF-8.
CString DetailWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

}  // namespace

CIoViewDetail::CIoViewDetail()
{
    // Done here and not in OnCreate, where it would overwrite intervals that FromXml had read
    // before the window existed.
    for (int i = 0; i < kCycleCount; ++i)
        m_aCycles[i].m_eInterval = kDefaultCycles[i];
}

CIoViewDetail::~CIoViewDetail() = default;

// ---- window -----------------------------------------------------------------------------------------

int CIoViewDetail::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // The grid must exist before the two bars, which are created as its children and also get it
    // as their owner window. All three start empty and are placed by a later layout.
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    m_XSBVert.Create(0x50000101, &m_Grid, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(0x50000100, &m_Grid, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 0);
    m_XSBHorz.ShowWindow(SW_HIDE);
    m_XSBVert.ShowWindow(SW_HIDE);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    // Clears the grid, then gives it its fixed shape of 3 columns and 100 rows before colours and
    // row unit are applied.
    m_Grid.DeleteAllItems();
    m_Grid.EnableSelection(FALSE);
    m_Grid.ExpandColumnsToFit(TRUE);
    m_Grid.SetColumnCount(3);
    m_Grid.SetRowCount(100);
    ApplyGridColors();
    m_Grid.ShowGridLine(FALSE);
    CalcRowUnit();
    return 0;
}

void CIoViewDetail::OnDestroy()
{
    // The timers are stopped while the window handle is still valid; SetConfirmTimer also resets
    // each slot's flag in m_abTimer.
    for (int i = 0; i < kCycleCount; ++i)
        SetConfirmTimer(i, false);
    CIoViewBase::OnDestroy();
}

void CIoViewDetail::OnTimer(UINT_PTR nIDEvent)
{
    // Turns a timer id back into a slot: kTimerConfirm + 1 is slot 1. Ids outside the slots' range
    // are left to the base, which is called for the others too.
    if (nIDEvent >= kTimerConfirm && nIDEvent < UINT_PTR(kTimerConfirm + kCycleCount))
        OnConfirmTick(int(nIDEvent - kTimerConfirm));
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewDetail::ApplyGridColors()
{
    // The list lies on the view's own background, so both skins read alike.
    const COLORREF clrBk = GetIoViewColor(ESCBackground);
    // Changing the default cell sets the look once for the cells that rely on it, instead of cell
    // by cell.
    if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
        pCell->SetFormat(0x826);
        pCell->SetTextClr(RGB(160, 160, 160));
        pCell->SetBackClr(clrBk);
    }
    m_Grid.SetBkColor(clrBk);
}

// Starting a timer that already runs begins its period anew, since Windows replaces a timer with
// the same id. The flag is recorded even without a window. iSlot is used as an index, so it must
// lie in 0 to kCycleCount - 1.
void CIoViewDetail::SetConfirmTimer(int iSlot, bool bOn)
{
    if (m_hWnd) {
        if (bOn)
            SetTimer(UINT_PTR(kTimerConfirm + iSlot), kTimerConfirmMs, nullptr);
        else
            KillTimer(UINT_PTR(kTimerConfirm + iSlot));
    }
    m_abTimer[iSlot] = bOn;
}

void CIoViewDetail::LockRedraw()
{
    // Locks are not counted: a second call changes nothing, and one UnLockRedraw ends them all.
    if (m_bLockRedraw)
        return;
    m_bLockRedraw = TRUE;
    if (m_hWnd)
        SendMessage(WM_SETREDRAW, FALSE, 0);
    // The grid is a window of its own, and WM_SETREDRAW on the parent does not reach it.
    if (m_Grid.m_hWnd)
        m_Grid.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewDetail::UnLockRedraw()
{
    if (!m_bLockRedraw)
        return;
    m_bLockRedraw = FALSE;
    // Switching redraw on again does not repaint what was missed; that takes an invalidation
    // afterwards.
    if (m_hWnd)
        SendMessage(WM_SETREDRAW, TRUE, 0);
    if (m_Grid.m_hWnd)
        m_Grid.SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewDetail::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The first box that holds the point wins. An empty box holds no point, so a slot whose box
    // has not been laid out cannot be hit. The list is refilled before the repaint, so both show
    // the new slot.
    for (int i = 0; i < kCycleCount; ++i) {
        if (m_aCycles[i].m_RectBox.PtInRect(point)) {
            m_iCurIndex = i;
            RefreshList(3);
            RepaintNow();
            break;
        }
    }
    CIoViewBase::OnLButtonDown(nFlags, point);
}

BOOL CIoViewDetail::PreTranslateMessage(MSG* pMsg)
{
    // Catches the right click before it is dispatched, because it would otherwise go to the grid.
    // IsChild also accepts deeper descendants, so the scroll bars inside the grid count too.
    // Returning TRUE ends the message here.
    if (pMsg && pMsg->message == WM_RBUTTONDOWN && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        ShowContextMenu();
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewDetail::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Kind 0 renews the row unit, kind 1 the colours, and kind 2 does both and reloads the scroll
    // bars' images. The grid is refreshed for all three, and other values change nothing here.
    const int iKind = int(eUpdate);
    if (iKind == 0 || iKind == 2)
        CalcRowUnit();
    if (iKind == 1 || iKind == 2) {
        ApplyGridColors();
        RepaintNow();
    }
    if (iKind >= 0 && iKind <= 2 && m_Grid.m_hWnd) {
        m_Grid.Refresh();
        m_Grid.Invalidate();
    }
    if (iKind == 2) {
        m_XSBVert.InitResurceId(FALSE);
        m_XSBHorz.InitResurceId(FALSE);
        if (m_XSBVert.m_hWnd && m_XSBHorz.m_hWnd) {
            m_XSBVert.Invalidate();
            m_XSBHorz.Invalidate();
        }
    }
}

// ---- XML ------------------------------------------------------------------------------------------------

bool CIoViewDetail::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    CalcRowUnit();
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    // The name comes from GetIoViewXmlName, which ToXml writes as well, so an element is taken
    // only by a view with the name it was saved under.
    if (!pszType || DetailWide(pszType) != GetIoViewXmlName())
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = DetailWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    // A failed lookup leaves a null pointer, and OnVDataMerchChanged ignores that, so the current
    // merchandise stays.
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty())
        if (!m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch))
            pMerch = nullptr;
    if (const char* psz = pElement->Attribute("CurIndex"))
        m_iCurIndex = std::atoi(psz);
    // A missing or empty attribute keeps the present setting. "0" hides the title and also sets
    // the row count to 5.
    if (const char* psz = pElement->Attribute("showTitle"); psz && *psz) {
        m_bShowTitle = std::atoi(psz) != 0;
        if (!m_bShowTitle)
            m_iRowCount = 5;
    }
    if (const char* psz = pElement->Attribute("WeightType"))
        SetWeightType(E_WeightType(std::atoi(psz)));
    // The "Kline" element must be the first child. Its entries fill the slots by position:
    // Interval="5" in the second entry goes to slot 1. Entries beyond kCycleCount are ignored, and
    // an attribute that is missing keeps the slot's value.
    TiXmlElement* pFirst = pElement->FirstChildElement();
    if (pFirst && pFirst->Value() && std::strcmp(pFirst->Value(), "Kline") == 0) {
        int i = 0;
        for (TiXmlElement* p = pFirst->FirstChildElement(); p && i < kCycleCount; p = p->NextSiblingElement(), ++i) {
            if (const char* psz = p->Attribute("Interval"))
                m_aCycles[i].m_eInterval = E_NodeTimeInterval(std::atoi(psz));
            if (const char* psz = p->Attribute("UserMins"))
                m_aCycles[i].m_iUserMinutes = std::atoi(psz);
            if (const char* psz = p->Attribute("UserDays"))
                m_aCycles[i].m_iUserDays = std::atoi(psz);
        }
    }
    // Comes after the title setting and the cycles are read, and before the merchandise change,
    // which ends in a repaint.
    RecalcLayout();
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewDetail::ToXml()
{
    CString Str;
    // The argument order must follow the format: nine name and value pairs would not survive a
    // swapped %s and %d, since Format does not check types. GetString hands it plain pointers,
    // which stay valid until the call ends.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s = \"%s\" %s = \"%d\" ",
               CString(GetXmlElementValue()).GetString(), CString(GetXmlElementAttrIoViewType()).GetString(),
               DetailXmlEsc(GetIoViewXmlName()).GetString(), CString(GetXmlElementAttrShowTabName()).GetString(),
               DetailXmlEsc(m_StrTabName).GetString(), CString(GetXmlElementAttrShowTabTradName()).GetString(),
               DetailXmlEsc(m_StrTabTradName).GetString(), CString(GetXmlElementAttrMerchCode()).GetString(),
               DetailXmlEsc(m_pMerchXml ? m_pMerchXml->GetCode() : CString()).GetString(),
               CString(GetXmlElementAttrMarketId()).GetString(),
               (m_pMerchXml ? CString(std::to_wstring(m_pMerchXml->GetMarketId()).c_str()) : CString(L"-1")).GetString(),
               L"CurIndex", m_iCurIndex, L"showTitle", m_bShowTitle ? L"1" : L"0", L"WeightType", int(GetWeightType()));
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n<Kline>\n";
    // Writes the slots in index order, the order FromXml relies on. Both user counts are saved
    // even when the slot's interval uses neither, so they are not lost.
    for (const T_DetailCycle& c : m_aCycles) {
        CString StrLine;
        StrLine.Format(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%d\" />\n", L"Kline", L"Interval", int(c.m_eInterval), L"UserMins",
                       c.m_iUserMinutes, L"UserDays", c.m_iUserDays);
        Str += StrLine;
    }
    Str += L"</Kline>\n</";
    Str += CString(GetXmlElementValue());
    Str += L">\n";
    return Str;
}

CString CIoViewDetail::GetDefaultXML()
{
    CString Str;
    // Names no cycles and no current index, so a view loaded from it keeps the values it already
    // has for them.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", CString(GetXmlElementValue()).GetString(),
               CString(GetXmlElementAttrIoViewType()).GetString(), DetailXmlEsc(GetIoViewXmlName()).GetString(),
               CString(GetXmlElementAttrMerchCode()).GetString(), L"", CString(GetXmlElementAttrMarketId()).GetString(),
               L"-1", CString(GetXmlElementValue()).GetString());
    return Str;
}

void CIoViewDetail::SetChildFrameTitle()
{
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    // The parent frame can be found only through an existing window.
    if (!m_hWnd)
        return;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(StrTitle, false);
}

// ---- listener and activation --------------------------------------------------------------------------

void CIoViewDetail::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Getting the same merchandise again must not throw away the results gathered so far, and null
    // does not clear the view.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // The list is emptied first, so the view stops attending the previous merchandise.
    m_aSmartAttendMerchs.RemoveAll();
    // The K-line flag: the center manager routes the bar pushes of the merchandise by it.
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine));
    m_pMerchXml = pMerch;
    (void)iMarketId, (void)StrMerchCode;
    // These values were worked out from the previous merchandise's bars. Interval and user counts
    // are settings and stay.
    for (int i = 0; i < kCycleCount; ++i) {
        T_DetailCycle& c = m_aCycles[i];
        c.m_iPending = 0;
        c.m_iTradeTimes = 0;
        c.m_fAccuracy = 0;
        c.m_fProfit = 0;
        c.m_aNodes.RemoveAll();
        c.m_aConfirmed.RemoveAll();
    }
    RepaintNow();
}

void CIoViewDetail::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    // Puts the keyboard focus on the list, so keys work without a click.
    if (m_Grid.m_hWnd)
        m_Grid.SetFocus();
    SetChildFrameTitle();
}

void CIoViewDetail::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    // Only a weight file of the view's own merchandise matters. It is handled like a bar update,
    // as is a change of the weight type.
    if (pMerch && pMerch == m_pMerchXml && eType == EPFTWeight)
        OnVDataMerchKLineUpdate(pMerch);
}

void CIoViewDetail::OnWeightTypeChange()
{
    RequestWeightData();
    OnVDataMerchKLineUpdate(m_pMerchXml);
}

// ---- cycles ---------------------------------------------------------------------------------------------

void CIoViewDetail::SetUserCycle(int iKind, int iCount)
{
    if (!m_pMerchXml || m_iCurIndex < 0 || m_iCurIndex >= kCycleCount)
        return;
    T_DetailCycle& c = m_aCycles[m_iCurIndex];
    // Accepts 1 to 720 minutes or 1 to 364 days: 90 minutes is stored, while 721 leaves the old
    // count. The update below runs in either case. The slot's interval is not touched here;
    // OnCycleCommand sets it.
    if (iKind == ENTIMinuteUser && iCount >= 1 && iCount <= 720)
        c.m_iUserMinutes = iCount;
    else if (iKind == ENTIDayUser && iCount >= 1 && iCount <= 364)
        c.m_iUserDays = iCount;
    OnVDataMerchKLineUpdate(m_pMerchXml);
}

bool CIoViewDetail::RunUserCycleDialog(int iKind)
{
    CDlgUserCycleSet Dlg(AfxGetMainWnd());
    Dlg.SetIoView(this);
    // Uses m_iCurIndex as it is, so the caller must have checked its range, as OnCycleCommand
    // does. The dialog opens with the count this slot already has.
    const T_DetailCycle& c = m_aCycles[m_iCurIndex];
    Dlg.SetCycle(iKind, iKind == ENTIMinuteUser ? c.m_iUserMinutes : c.m_iUserDays);
    return Dlg.DoModal() == IDOK;
}

bool CIoViewDetail::OnCycleCommand(UINT nID)
{
    if (nID < UINT(kCmdCycleFirst) || nID > UINT(kCmdCycleLast) || !m_pMerchXml)
        return false;
    if (m_iCurIndex < 0 || m_iCurIndex >= kCycleCount)
        return false;
    // A command id is kCmdCycleFirst plus the interval's value, so kCmdCycleFirst + 5 means
    // interval 5. The two user-defined cycles ask for their count first, and cancelling the dialog
    // leaves the slot unchanged.
    const auto eCycle = E_NodeTimeInterval(int(nID) - kCmdCycleFirst);
    if ((eCycle == ENTIMinuteUser || eCycle == ENTIDayUser) && !RunUserCycleDialog(eCycle))
        return false;
    // The modal dialog runs its own message loop, in which the merchandise or the current slot can
    // change, so both are tested again.
    if (!m_pMerchXml || m_iCurIndex < 0 || m_iCurIndex >= kCycleCount)
        return false;
    T_DetailCycle& c = m_aCycles[m_iCurIndex];
    // A slot already on this cycle ends here, even after a confirmed dialog; the steps below are
    // for a new interval only.
    if (c.m_eInterval == eCycle)
        return false;
    // The interval is set first, so the confirmation and the request below work with the new one.
    // Confirmed entries and rows of the old interval go before new data is requested.
    c.m_eInterval = eCycle;
    c.m_aConfirmed.RemoveAll();
    ScheduleConfirm(m_iCurIndex);
    DeleteAllRows();
    RequestViewData();
    if (m_hWnd)
        Invalidate();
    return true;
}

void CIoViewDetail::OnCycleCmd(UINT nID)
{
    OnCycleCommand(nID);
}

void CIoViewDetail::OnIndicatorCmd(UINT nID)
{
    (void)nID;  // the one indicator the panel follows: nothing to change
}

// ---- menus ----------------------------------------------------------------------------------------------

LRESULT CIoViewDetail::OnTitleMenu(WPARAM wParam, LPARAM)
{
    // ShowTitleMenu uses the current slot as an index without testing it, so the test is made
    // here. A wParam of 0 opens the cycle menu and 1 the indicator menu; other values open
    // nothing.
    if (m_iCurIndex >= 0 && m_iCurIndex < kCycleCount)
        ShowTitleMenu(int(wParam));
    return 0;
}

void CIoViewDetail::ShowTitleMenu(int iWhich)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    // The popup's commands go to the main window, or to this view when there is none.
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    const CLanguage& Lg = CLanguage::GetInistance();
    if (iWhich == 0) {
        CNewMenu Menu;
        if (Menu.LoadMenu(kMenuTitle)) {
            CNewMenu* pFirst = Menu.GetSubMenu(0);
            // The submenu is found by its caption: first the translated one, then the Chinese one,
            // so a menu with untranslated captions works too.
            CNewMenu* pCycles = pFirst ? pFirst->GetSubMenu(Lg.TranslateText(L"IoViewDetail_113_0", L"选择周期")) : nullptr;
            if (!pCycles && pFirst)
                pCycles = pFirst->GetSubMenu(L"选择周期");
            if (pCycles) {
                // Marks the slot's present cycle, using the same sum of first id and interval that
                // OnCycleCommand takes apart.
                pCycles->CheckMenuItem(UINT(int(kCmdCycleFirst) + int(m_aCycles[m_iCurIndex].m_eInterval)), MF_BYCOMMAND | MF_CHECKED);
                pCycles->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_VERTICAL, pt.x, pt.y, pOwner);
            }
        }
        Menu.DestroyMenu();
    } else if (iWhich == 1) {
        // This menu is built in code with a single entry, whose command OnIndicatorCmd accepts
        // without changing anything.
        CNewMenu Menu;
        Menu.CreatePopupMenu();
        Menu.AppendODMenu(LgConvertTS(L"Stelmar趋势"), MF_STRING, kCmdIndicator);
        Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_VERTICAL, pt.x, pt.y, pOwner);
        Menu.DestroyMenu();
    }
}

void CIoViewDetail::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kMenuContext))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup) {
        Menu.DestroyMenu();
        return;
    }
    const CLanguage& Lg = CLanguage::GetInistance();
    CNewMenu* pInsert = pPopup->GetSubMenu(Lg.TranslateText(L"IoViewDetail_105_0", L"插入内容"));
    if (!pInsert)
        pInsert = pPopup->GetSubMenu(L"插入内容");
    AppendIoViewsMenu(pInsert, IsLockedSplit());
    const CString StrCycles = Lg.TranslateText(L"IoViewDetail_113_0", L"选择周期");
    CNewMenu* pCycles = pPopup->GetSubMenu(StrCycles);
    if (!pCycles)
        pCycles = pPopup->GetSubMenu(L"选择周期");
    // PreTranslateMessage opens this menu without testing the index, so it is tested here before
    // the slot is read.
    if (pCycles && m_iCurIndex >= 0 && m_iCurIndex < kCycleCount)
        pCycles->CheckMenuItem(UINT(int(kCmdCycleFirst) + int(m_aCycles[m_iCurIndex].m_eInterval)), MF_BYCOMMAND | MF_CHECKED);
    pPopup->ModifyODMenu(StrCycles, L"选择周期", kMenuCycleImage);
    // In a frame with a locked split, the frame takes its items out before the menu is shown.
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, {});
    CPoint pt;
    ::GetCursorPos(&pt);
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_VERTICAL, pt.x, pt.y, pOwner);
    // pPopup and the submenus belong to Menu, so it is destroyed only after TrackPopupMenu has
    // returned.
    Menu.DestroyMenu();
}
