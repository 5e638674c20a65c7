// The options T-quote view: its window and children, painting, messages, timers, the mode
// switch, grid events and the scroll to the at-the-money line.
#include "ioview/options/IoViewOptionsReport.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/ButtonSTMain.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>

// Runs the view's window: creates the children, paints what lies between them and routes messages,
// timers and grid notices. OnCreate builds the controls but loads no chain; it posts
// kMsgFirstLoad, whose handler does so once creation is over. The main grid is virtual and asks
// for its cells through OnNotify, which also passes selections and double-clicks to handlers that
// find the contract with GetCellContract. A mode change rebuilds the headings, then the rows and
// widths, and scrolls last, because each step builds on the one before.
BEGIN_MESSAGE_MAP(CIoViewOptionsReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_HSCROLL()
    ON_MESSAGE(CIoViewOptionsReport::kMsgFirstLoad, &CIoViewOptionsReport::OnFirstLoad)
    ON_MESSAGE(CIoViewOptionsReport::kMsgGridMenu, &CIoViewOptionsReport::OnGridMenu)
    ON_MESSAGE(CIoViewOptionsReport::kMsgScrollBar, &CIoViewOptionsReport::OnScrollBarNotify)
    ON_MESSAGE(CIoViewOptionsReport::kMsgHotKey, &CIoViewOptionsReport::OnHotKeyMerch)
    ON_MESSAGE(CIoViewOptionsReport::kMsgKeyboardResult, &CIoViewOptionsReport::OnKeyboardDlgResult)
    ON_MESSAGE(CIoViewOptionsReport::kMsgSearchButton, &CIoViewOptionsReport::OnSearchButton)
    ON_CBN_SELCHANGE(CIoViewOptionsReport::kComboModeId, &CIoViewOptionsReport::OnModeChanged)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnOptListId, &CIoViewOptionsReport::OnBtnOptionList)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnOptStrategyId, &CIoViewOptionsReport::OnBtnOptionStrategy)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnPainMapId, &CIoViewOptionsReport::OnBtnPainMap)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnExportId, &CIoViewOptionsReport::OnBtnExport)
END_MESSAGE_MAP()

namespace {

// The settings both grids share. Whatever differs between them, such as list mode, row selection
// and the number of fixed columns, is set by OnCreate after this call.
void OptionsSetupGrid(CGridCtrlNormalSys& grid, CIoViewOptionsReport* pView, CGridCtrlCB* pCallback)
{
    grid.SetIoViewBase(pView);
    grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    grid.SetDefCellWidth(50);
    grid.SetDoubleBuffering(TRUE);
    grid.EnableBlink(FALSE);
    grid.SetTextColor(pView->GetIoViewColor(ESCText));
    grid.SetTextBkColor(pView->GetIoViewColor(ESCBackground));
    grid.SetFixedTextColor(CLR_DEFAULT);
    grid.SetFixedBkColor(CLR_DEFAULT);
    grid.SetHeaderSort(FALSE);
    grid.SetUserCB(pCallback);
    grid.ShowGridLine(TRUE);
    grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    grid.SetInitSortAscending(FALSE);
    grid.SetDonotScrollToNonExistCell(3);
}

// Gives the grid's four default cells their format and font: data, fixed row, fixed column and the
// corner where both meet. Only data cells get the big font, which is also the one
// WidenColumnsToFigures measures with.
void OptionsSetDefaultCells(CGridCtrlNormalSys& grid, CIoViewOptionsReport* pView, UINT nNormal, UINT nFixedRow,
                            UINT nFixedCol, UINT nFixedBoth)
{
    const struct {
        BOOL bFixedRow, bFixedCol;
        UINT nFormat;
        E_SysFont eFont;
    } kCells[] = {{FALSE, FALSE, nNormal, ESFBig},
                  {TRUE, FALSE, nFixedRow, ESFNormal},
                  {FALSE, TRUE, nFixedCol, ESFNormal},
                  {TRUE, TRUE, nFixedBoth, ESFNormal}};
    for (const auto& c : kCells)
        if (CGridCellBase* p = grid.GetDefaultCell(c.bFixedRow, c.bFixedCol)) {
            p->SetFormat(c.nFormat);
            p->SetFont(pView->GetIoViewFont(c.eFont));
        }
}

}  // namespace

// ---- creation ---------------------------------------------------------------------------------

int CIoViewOptionsReport::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class must succeed first; passing on its -1 makes Windows destroy the window.
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->AddDataListner(this);
    CLanguage& Lang = CLanguage::GetInistance();
    CSkinManager* pSkin = CSkinManager::Ins();

    // The font is made before the children because they are all given &m_Font. It has to be a
    // member: a control uses the font it is given without keeping a copy.
    m_Font.DeleteObject();
    if (const LOGFONT* pLf = GetIoViewFont(ESFNormal))
        m_Font.CreateFontIndirect(pLf);
    if (m_EditCode.Create(0x50810004, CRect(), this, kEditCodeId)) {
        m_EditCode.SetImage(m_pImageSearch, FALSE);
        // A click on the box's button comes back as this message and ends in OnSearchButton.
        m_EditCode.SetButtonClickedMessageId(kMsgSearchButton);
        m_EditCode.SetOwnerWnd(this);
        m_EditCode.SetBkColorref(pSkin->GetOneColor(ESOCSearchEditBk));
        m_EditCode.SetTextColor(GetIoViewColor(ESCText));
        m_EditCode.SetFont(&m_Font);
    }
    m_SpinMonth.Create(0x50000002, CRect(), this, kSpinMonthId);
    m_SpinMonth.SetColors(GetIoViewColor(ESCBackground), GetIoViewColor(ESCText), GetIoViewColor(ESCBorder));
    if (m_ComboMode.Create(0x50000013, CRect(0, 0, 0, 200), this, kComboModeId)) {
        const int i0 = m_ComboMode.AddString(LgConvertTS(L"标准模式"));
        // The mode is kept as item data, and SelectMode and OnModeChanged go by that, so the order
        // of the entries carries no meaning for them.
        m_ComboMode.SetItemData(i0, kModeStandard);
        const int i1 = m_ComboMode.AddString(LgConvertTS(L"分析模式"));
        m_ComboMode.SetItemData(i1, kModeAnalysis);
        m_ComboMode.SetFont(&m_Font);
        // Setting the selection from code sends no CBN_SELCHANGE, so OnModeChanged does not run
        // here. A mode chosen through SelectMode before creation is already in m_iShowMode and is
        // picked up this way.
        m_ComboMode.SetCurSel(m_iShowMode == kModeAnalysis ? 1 : 0);
        m_ComboMode.SetDrawRightType(2);
    }
    const struct {
        CButtonSTMain** pp;
        const wchar_t* text;
        UINT id;
    } kButtons[] = {{&m_pBtnOptList, L"期权列表", kBtnOptListId},
                    {&m_pBtnOptStrategy, L"期权策略", kBtnOptStrategyId},
                    {&m_pBtnPainMap, L"最痛图", kBtnPainMapId},
                    {&m_pBtnExport, L"数据导出", kBtnExportId}};
    for (const auto& b : kButtons) {
        // On the first run the pointer is null and deleting it does nothing; should the view be
        // created again, the former button goes before its pointer is overwritten.
        delete *b.pp;
        *b.pp = new CButtonSTMain;
        (*b.pp)->Create(LgConvertTS(b.text), 0x50000000, CRect(0, 0, 1, 1), this, b.id);
        (*b.pp)->ShowWindow(SW_SHOW);
        (*b.pp)->SetFont(&m_Font);
        (*b.pp)->SetShowText(1);
    }
    m_pBtnExport->DrawBorder(FALSE, TRUE);
    ApplyButtonColors();

    m_XSBUnderlying.Create(0x50000100, this, CRect(), kScrollUnderlyingId);
    m_XSBUnderlying.SetScrollRange(0, 10);
    m_GridUnderlying.Create(CRect(), this, kGridUnderlyingId, 0x50010000);
    OptionsSetupGrid(m_GridUnderlying, this, this);
    OptionsSetDefaultCells(m_GridUnderlying, this, 0x826, 0x815, 0x825, 0x815);
    m_GridUnderlying.SetScrollBar(&m_XSBUnderlying, nullptr);
    m_GridUnderlying.SetSingleRowSelection(FALSE);
    m_GridUnderlying.SetListMode(FALSE);
    m_GridUnderlying.SetFixedColumnCount(1);
    m_GridUnderlying.SetFixedRowCount(1);

    m_XSBVert.Create(0x50000101, this, CRect(), kScrollVId);
    m_XSBHorz.Create(0x50000100, this, CRect(), kScrollHId);
    for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz}) {
        p->SetScrollRange(0, 10);
        p->SetOwnerWnd(this);
    }
    m_GridCtrl.Create(CRect(), this, kGridId, 0x50010000);
    // In virtual mode the grid holds no cell contents of its own; it asks with GVN_GETDISPINFO,
    // which OnNotify answers.
    m_GridCtrl.SetVirtualMode(TRUE);
    OptionsSetupGrid(m_GridCtrl, this, this);
    OptionsSetDefaultCells(m_GridCtrl, this, 0x824, 0x814, 0x824, 0x814);
    m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    // Lets the view hear of scrolling: OnScrollBarNotify reacts to this bar alone.
    m_XSBVert.AddMsgListener(this);
    m_GridCtrl.SetSingleRowSelection(TRUE);
    m_GridCtrl.SetListMode(TRUE);
    m_GridCtrl.SetFixedColumnCount(2);
    m_GridCtrl.SetFixedRowCount(kFixedRows);
    for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz})
        p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
    (void)Lang;

    // The caption texts must be ready first, since InitGridHeaders writes them into the summary
    // grid.
    RefreshSummaryHeadTexts();
    InitGridHeaders(true);
    // Posted and not sent, so the first load runs from the message queue after OnCreate has
    // returned.
    PostMessage(kMsgFirstLoad);
    // Every two minutes for the visible prices, every five seconds for the spot's K-line; OnTimer
    // decides whether a tick leads to a request.
    SetTimer(kTimerVisiblePrices, 120000, nullptr);
    SetTimer(kTimerSpotKLine, 5000, nullptr);
    return 0;
}

// Runs at creation and again when the skin changes. Buttons without a window are passed over, so
// the pointers may still be null.
void CIoViewOptionsReport::ApplyButtonColors()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor set2 = pSkin->GetThreeColor(2), set3 = pSkin->GetThreeColor(3);
    for (CButtonSTMain* p : {m_pBtnOptList, m_pBtnOptStrategy, m_pBtnPainMap, m_pBtnExport}) {
        if (!p || !p->GetSafeHwnd())
            continue;
        p->SetColor(0, set2.m_clrHover, TRUE);
        p->SetColor(2, set2.m_clrNormal, TRUE);
        p->SetColor(4, set2.m_clrHover, TRUE);
        p->SetColor(1, set3.m_clrHover, TRUE);
        p->SetColor(3, set3.m_clrNormal, TRUE);
        p->SetColor(5, set2.m_clrHover, TRUE);
    }
    if (m_ComboMode.GetSafeHwnd()) {
        m_ComboMode.SetBkGroundColor(GetIoViewColor(ESCBackground));
        m_ComboMode.SetComboxBkColor(GetIoViewColor(ESCBackground));
        m_ComboMode.SetBorder(1, GetIoViewColor(ESCBorder));
        m_ComboMode.SetTextColor(GetIoViewColor(ESCText));
    }
}

void CIoViewOptionsReport::LoadSearchImage()
{
    // The view owns the image. The pointer is nulled before loading, so an empty path leaves no
    // image rather than a deleted one. After a call the edit box still has to be given the new
    // pointer.
    delete m_pImageSearch;
    m_pImageSearch = nullptr;
    const CString StrPath = CSkinManager::Ins()->GetImagePath(ESIPSearch, CString());
    if (!StrPath.IsEmpty())
        m_pImageSearch = ImageFromFile(StrPath.GetString());
}

void CIoViewOptionsReport::RedrawAll()
{
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
    CWnd* aWnds[] = {&m_XSBVert, &m_XSBHorz, &m_EditCode, &m_ComboMode, &m_SpinMonth};
    for (CWnd* p : aWnds)
        if (p->GetSafeHwnd())
            p->Invalidate(TRUE);
    if (m_hWnd)
        Invalidate(TRUE);
    if (m_GridUnderlying.GetSafeHwnd())
        m_GridUnderlying.Refresh();
}

// ---- painting ---------------------------------------------------------------------------------

void CIoViewOptionsReport::FormatVolumeTotals(float fCalls, float fPuts, CString& StrLeft, CString& StrRight)
{
    // Goes through a signed 64-bit number because turning a negative float straight into an
    // unsigned type is undefined. Fractions are cut off, so 0.4 counts as no volume in the test
    // below.
    const uint32_t iCalls = uint32_t(int64_t(fCalls));
    const uint32_t iPuts = uint32_t(int64_t(fPuts));
    CLanguage& Lang = CLanguage::GetInistance();
    const CString StrA = Lang.TranslateText(L"IoViewOptionsReport_358_0", L"认购总数");
    const CString StrB = Lang.TranslateText(L"IoViewOptionsReport_359_0", L"认沽总数");
    CString StrLeftCount, StrRightCount, StrRatio1 = L"-", StrRatio2 = L"-";
    StrLeftCount.Format(L"%s: %s", StrA.GetString(), Float2DelvoString2(false, double(iCalls), 0, false, false).GetString());
    StrRightCount.Format(L"%s: %s", StrB.GetString(), Float2DelvoString2(false, double(iPuts), 0, false, false).GetString());
    // Both ratios stay "-" if either side is zero, which avoids dividing by it. 1200 calls and 800
    // puts give 1.500 and 0.667.
    if (iCalls != 0 && iPuts != 0) {
        StrRatio1.Format(L"%0.3f", double(float(iCalls) / float(iPuts)));
        StrRatio2.Format(L"%0.3f", double(float(iPuts) / float(iCalls)));
    }
    CString StrT, StrO;
    // The translated text itself is the format string, so each translation must keep exactly one
    // %s.
    StrT.Format(Lang.TranslateText(L"IoViewOptionsReport_379_0", L"认购/认沽比率 %s"), StrRatio1.GetString());
    StrO.Format(Lang.TranslateText(L"IoViewOptionsReport_380_0", L"认沽/认购比率 %s"), StrRatio2.GetString());
    StrLeft = StrLeftCount + L"    " + StrT;
    StrRight = StrRightCount + L"    " + StrO;
}

void CIoViewOptionsReport::OnPaint()
{
    // Built before the visibility test on purpose: its constructor calls BeginPaint, which
    // validates the update region. Returning without it would make Windows send WM_PAINT again and
    // again.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While a pane or splitter is being dragged nothing is drawn and redrawing is locked; the
    // first paint after the drag unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    const COLORREF clrBack = GetIoViewColor(ESCBackground);
    dc.SetBkColor(clrBack);
    // The controls draw themselves. Taking their rectangles out of the clip region keeps the final
    // BitBlt from painting over them and making them flicker.
    for (const CRect* p : {&m_RectCombo, &m_RectEdit, &m_RectSpin, &m_RectUnderlying, &m_RectGrid, &m_RectBtnList,
                           &m_RectBtnStrategy, &m_RectBtnPainMap, &m_RectBtnExport})
        if (!p->IsRectEmpty())
            dc.ExcludeClipRect(p);
    // Everything is drawn into a bitmap and copied in one go, so the erased background is never
    // seen on screen.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOldBmp = mem.SelectObject(&bmp);
    mem.FillSolidRect(&rcClient, clrBack);
    CFont* pOldFont = m_Font.GetSafeHandle() ? mem.SelectObject(&m_Font) : nullptr;
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(GetIoViewColor(ESCText));
    if (!m_RectTitle.IsRectEmpty()) {
        CString StrTitle = m_OptionChain.m_StrTitle;
        // A chain without a title falls back to its future's name; with neither, the title stays
        // blank.
        if (StrTitle.IsEmpty() && m_OptionChain.m_pMerchFuture)
            StrTitle = CUtilTool::GetMerchNameUseLanguage(m_OptionChain.m_pMerchFuture, 0);
        CRect r = m_RectTitle;
        mem.DrawText(StrTitle, &r, 0x824);
    }
    if (!m_RectInfo.IsRectEmpty() && !m_OptionChain.m_StrMonth.IsEmpty()) {
        CRect r = m_RectInfo;
        mem.DrawText(m_OptionChain.m_StrMonth, &r, 0x824);
    }
    if (!m_RectBottom.IsRectEmpty()) {
        CString StrLeft, StrRight;
        FormatVolumeTotals(SumCallVolume(), SumPutVolume(), StrLeft, StrRight);
        const int cxLeft = mem.GetTextExtent(StrLeft).cx, cxRight = mem.GetTextExtent(StrRight).cx;
        // The totals appear only if the bar holds the three buttons, both texts and some space
        // between them; on a narrow window the buttons take precedence.
        const int cxNeed = m_RectBtnStrategy.Width() + m_RectBtnPainMap.Width() + m_RectBtnExport.Width() + cxLeft +
                           cxRight + 70;
        if (m_RectBottom.Width() >= cxNeed) {
            const int iHalf = m_RectBottom.right / 2;
            CRect rl(m_RectBottom.left + 20, m_RectBottom.top, iHalf, m_RectBottom.bottom);
            // A text that does not fit its half is left out whole rather than cut short, and the
            // other side is judged separately.
            if (cxLeft < rl.Width())
                mem.DrawText(StrLeft, &rl, 0x824);
            CRect rr(iHalf, m_RectBottom.top, m_RectBottom.right - 20, m_RectBottom.bottom);
            if (cxRight < rr.Width())
                mem.DrawText(StrRight, &rr, 0x826);
        }
    }
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &mem, 0, 0, SRCCOPY);
    // The old objects go back before the function ends: bmp is declared after mem and so destroyed
    // first, and a bitmap must not be deleted while it is selected into a device context.
    if (pOldFont)
        mem.SelectObject(pOldFont);
    mem.SelectObject(pOldBmp);
}

void CIoViewOptionsReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// ---- messages and timers ----------------------------------------------------------------------

void CIoViewOptionsReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerVisiblePrices) {
        CArray<CMerch*, CMerch*> aMerchs;
        GetVisibleChainMerchs(aMerchs);
        // Prices are asked for again only while the visible contracts are in their trading times.
        if (IsNowInTradeTimes(aMerchs, 1))
            RequestVisibleRealtimePrices();
    } else if (nIDEvent == kTimerScroll) {
        OnRequestTimer();
        // Makes this a one-shot timer; each scroll starts it anew.
        KillTimer(kTimerScroll);
    } else if (nIDEvent == kTimerSpotKLine) {
        // A hidden view, such as one on a tab in the background, makes no K-line requests.
        if (IsWindowVisible())
            RequestSpotKLine();
    }
    CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewOptionsReport::OnGridMenu(WPARAM, LPARAM)
{
    // The grid's own menu is empty: the view's menu comes from the right-button press.
    CMenu Menu;
    if (Menu.CreatePopupMenu())
        Menu.DestroyMenu();
    return 0;
}

LRESULT CIoViewOptionsReport::OnScrollBarNotify(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<HWND>(wParam) == m_XSBVert.GetSafeHwnd() && m_hWnd) {
        // Restarting the timer on each notice gathers a scroll into one request. If a drag sends
        // notices 20 ms apart, the timer keeps starting over and OnRequestTimer runs once, about
        // 50 ms after the last.
        KillTimer(kTimerScroll);
        SetTimer(kTimerScroll, 50, nullptr);
    }
    return 1;
}

LRESULT CIoViewOptionsReport::OnKeyboardDlgResult(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(0, E_HotKeyType(6));
    return 1;
}

void CIoViewOptionsReport::SelectMode(int iMode)
{
    if (m_ComboMode.GetSafeHwnd()) {
        for (int i = 0; i < m_ComboMode.GetCount(); ++i)
            if (int(m_ComboMode.GetItemData(i)) == iMode)
                m_ComboMode.SetCurSel(i);
        // Called by hand, because SetCurSel does not send CBN_SELCHANGE. If no entry carries
        // iMode, the old selection stays and its mode is simply applied again.
        OnModeChanged();
    } else {
        // Before the combo box exists the mode is only noted; OnCreate selects it later.
        m_iShowMode = iMode;
    }
}

void CIoViewOptionsReport::OnModeChanged()
{
    const int iSel = m_ComboMode.GetSafeHwnd() ? m_ComboMode.GetCurSel() : -1;
    if (iSel < 0)
        return;
    m_iShowMode = int(m_ComboMode.GetItemData(iSel));
    // Cuts the grid down to its heading rows, so ResetGridRows must follow to bring the lines
    // back. Scrolling comes last because it needs the final row count and scroll limit.
    InitGridHeaders(true);
    ResetGridRows();
    AdjustColumnWidths();
    ScrollToAtTheMoney();
}

BOOL CIoViewOptionsReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // The header is checked before lParam is read as anything larger: NMUPDOWN and NM_GRIDVIEW
    // both begin with an NMHDR, and only sender and code tell which one was passed.
    if (pHdr && pHdr->idFrom == kSpinMonthId && pHdr->code == UINT(UDN_DELTAPOS)) {
        const LRESULT r = OnMonthSpin(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        if (pResult)
            *pResult = r;
        return TRUE;
    }
    if (!pHdr || pHdr->idFrom != kGridId)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    // Notification codes are negative numbers kept in an unsigned field, so both sides are
    // compared as int.
    const int iCode = int(pHdr->code);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (iCode == int(GVN_GETDISPINFO))
        OnGridGetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
    else if (iCode == int(NM_DBLCLK))
        OnGridDblClick(pGrid->iRow, pGrid->iColumn);
    else if (iCode == int(NM_RCLICK))
        OnGridRClick();
    else if (iCode == int(GVN_SELCHANGED))
        OnGridItemChanged(pGrid->iRow, pGrid->iColumn);
    else if (iCode != -612)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    if (pResult)
        *pResult = 0;
    return TRUE;
}

BOOL CIoViewOptionsReport::PreTranslateMessage(MSG* pMsg)
{
    // Keys arrive here before the focused control sees them, which is how Enter in the code box
    // can load a chain instead of reaching the edit control.
    if (HandleCodeEditKey(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F7) {
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            pMain->ToggleViewZoom(this);
        return TRUE;
    }
    // Applies to a right-click on any child of the view, not just the grid. TRUE swallows the
    // press, so the control under the cursor does not receive it.
    if (pMsg->message == WM_RBUTTONDOWN) {
        CNewMenu Menu;
        if (Menu.LoadMenu(kMenuId)) {
            if (CNewMenu* pPopup = Menu.GetSubMenu(0)) {
                PrepareViewPopupMenu(pPopup);
                CPoint pt;
                ::GetCursorPos(&pt);
                // The menu's commands go to the main window, or to this view if there is none.
                // TrackPopupMenu expects screen coordinates, so the cursor position needs no
                // conversion.
                CWnd* pOwner = AfxGetMainWnd();
                pPopup->TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pOwner ? pOwner : this);
            }
            Menu.DestroyMenu();
        }
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- grid events ------------------------------------------------------------------------------

CMerch* CIoViewOptionsReport::GetCellContract(int iRow, int iCol, int* pLine) const
{
    // Heading rows have no contract.
    if (iRow < kFixedRows || m_aHeadInfo.IsEmpty())
        return nullptr;
    const int iLine = iRow - kFixedRows;
    if (iLine >= m_OptionChain.m_aLines.GetSize())
        return nullptr;
    // Written only when the row belongs to a line. Callers therefore test the returned contract
    // before using the line as an index.
    if (pLine)
        *pLine = iLine;
    const T_OptionLine& line = m_OptionChain.m_aLines[iLine];
    // The middle column counts as the call side: with 13 columns, 0 to 6 give the call and 7 to 12
    // the put. The result may be null if the line has no contract on that side.
    return iCol > int(m_aHeadInfo.GetSize()) / 2 ? line.pMerchPut : line.pMerchCall;
}

void CIoViewOptionsReport::OnGridRClick()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    if (m_hWnd)
        PostMessage(kMsgGridMenu, MAKEWPARAM(pt.x, pt.y), 0);
}

void CIoViewOptionsReport::OnGridDblClick(int iRow, int iCol)
{
    int iLine = -1;
    CMerch* pMerch = GetCellContract(iRow, iCol, &iLine);
    // The order matters: without a contract iLine may still be -1, and || then stops before it is
    // used as an index. The small bound stands for zero, as a float strike should not be compared
    // exactly.
    if (!pMerch || m_OptionChain.m_aLines[iLine].fStrike <= 0.000001f)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

void CIoViewOptionsReport::OnGridItemChanged(int iRow, int iCol)
{
    int iLine = -1;
    CMerch* pMerch = GetCellContract(iRow, iCol, &iLine);
    if (!pMerch)
        return;
    // Noted even for a line without a strike; only the linked views below need one.
    m_pMerchXml = pMerch;
    if (m_OptionChain.m_aLines[iLine].fStrike > 0.000001f)
        ShowInLinkedViews(m_OptionChain.m_pMerchSpot ? m_OptionChain.m_pMerchSpot : m_OptionChain.m_pMerchFuture,
                          pMerch);
}

void CIoViewOptionsReport::ShowInLinkedViews(CMerch* pUnderlying, CMerch* pContract)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return;
    if (m_aBindRelativeViewIds.IsEmpty()) {
        // Unbound, the group follows the contract; a T-quote on a tab not shown (the quote
        // page's options filling at start) must not move the user's charts.
        if (pContract && GetSafeHwnd() && IsWindowVisible())
            pMain->OnViewMerchChanged(this, pContract);
        return;
    }
    for (INT_PTR i = 0; i < m_aBindRelativeViewIds.GetSize(); ++i) {
        CIoViewBase* pView = nullptr;
        // The search ends at the first view with the bound ID; an ID that matches no view is
        // skipped.
        for (INT_PTR j = 0; j < pMain->m_aIoViews.GetSize() && !pView; ++j)
            if (pMain->m_aIoViews[j] && pMain->m_aIoViews[j]->GetRelativeID() == m_aBindRelativeViewIds[i])
                pView = pMain->m_aIoViews[j];
        if (!pView)
            continue;
        // Trend views follow the underlying while other views follow the contract, so one click
        // can show both side by side. A view whose merch is null keeps what it shows.
        CMerch* pMerch = DYNAMIC_DOWNCAST(CIoViewTrend, pView) ? pUnderlying : pContract;
        if (!pMerch)
            continue;
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        pView->OnVDataForceUpdate();
    }
}

void CIoViewOptionsReport::ScrollToAtTheMoney()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    float fStrike = 0.0f;
    int iIndex = 0;
    // Without such a line the list simply goes to the top, and neither selection nor linked views
    // change.
    if (!FindAtTheMoneyLine(fStrike, iIndex)) {
        m_GridCtrl.SetScrollPos32(SB_VERT, 0, TRUE);
        return;
    }
    CArray<T_OptionLine, const T_OptionLine&> aShown;
    GetVisibleOptionLines(aShown);
    const int n = int(aShown.GetSize());
    const int iTop = std::max(0, iIndex - (n - 5) / 2);
    // This grid scrolls by whole rows: its position is the number of lines above the top one.
    const int iPos = std::clamp(iTop, 0, std::max(0, m_GridCtrl.GetScrollLimit32(SB_VERT)));
    m_GridCtrl.SetScrollPos32(SB_VERT, iPos, TRUE);
    const int iRow = kFixedRows + iIndex;
    // The grid may have fewer rows than the chain has lines; selecting a row beyond its end is
    // avoided.
    if (iRow < m_GridCtrl.GetRowCount()) {
        m_GridCtrl.SetFocusCell(iRow, 0);
        m_GridCtrl.SetSelectedRange(iRow, 0, iRow, m_GridCtrl.GetColumnCount() - 1, TRUE);
        // Repeats the notice a user's click would cause, so OnNotify leads to OnGridItemChanged
        // and the linked views follow. Column 0 picks the call.
        NM_GRIDVIEW nm = {};
        nm.hdr.hwndFrom = m_GridCtrl.GetSafeHwnd();
        nm.hdr.idFrom = kGridId;
        nm.hdr.code = UINT(GVN_SELCHANGED);
        nm.iRow = iRow;
        nm.iColumn = 0;
        // Has to be sent, not posted: nm lives on the stack and must still exist while the handler
        // reads it.
        SendMessage(WM_NOTIFY, kGridId, reinterpret_cast<LPARAM>(&nm));
    }
}
