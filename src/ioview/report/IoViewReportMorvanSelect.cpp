/*
 * Shows the stocks picked by one of a few selection models in a grid, with a tab strip below to
 * change the model. A tab change or the timer builds the model's request text, and ShowList takes
 * the resulting list, stores each stock's pointer in its grid row and asks for realtime prices.
 * Price and mark updates then come back through FillRows, which redraws one row or the whole grid.
 * Rows are identified by the pointer in column 0, not by position, so they can be sorted freely.
 * Layout settings are read and written as an XML element.
 */
#include "ioview/report/IoViewReportMorvanSelect.h"

#include "app/MainFrm.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/blocks/MarkManager.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <cwchar>
#include <tinyxml.h>

// Lets the framework create the view from its runtime class, which needs the default constructor
// below.
IMPLEMENT_DYNCREATE(CIoViewReportMorvanSelect, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReportMorvanSelect, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(33478, &CIoViewReportMorvanSelect::OnExportData)
END_MESSAGE_MAP()

namespace {

// DT_NOPREFIX keeps an ampersand in a name visible instead of turning it into an underline.
constexpr UINT kMsCentered = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x825
constexpr UINT kMsRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;     // 0x826

// Maps a column position to its header type. The code below switches on the type, so columns can
// be reordered here; type 0 has no special tie to column 0, which holds the row's stock pointer
// whatever its type.
const int kMsColumns[CIoViewReportMorvanSelect::kColumnCount] = {0, 33, 1, 2, 11, 15, 6, 28, 29, 5, 8, 9, 3, 14, 12, 10};

// The position in this table is the model number: it is the tab index, the tab's attached text and
// the type value in the request. Reordering entries therefore changes which model a tab asks for.
const struct {
    const wchar_t *m_pszName, *m_pszTrad;
} kMsModels[CIoViewReportMorvanSelect::kModelCount] = {
    {L"主力出货 + EMA死叉", L"主力出貨 + EMA死叉"},
    {L"主力吸筹 + EMA金叉", L"主力吸籌 + EMA金叉"},
    {L"狙击手(多) + RSI<30", L"狙擊手(多) + RSI<30"},
    {L"狙击手(空) + RSI>70", L"狙擊手(空) + RSI>70"},
};

// These types are drawn by the default branch in FillRows, which uses the symbol cell without a
// null check. A new price type must be added here as well, or its cell will not be converted to
// that class first.
bool IsMsPriceColumn(int t)
{
    return t == 6 || t == 28 || t == 29 || t == 5 || t == 8 || t == 9 || t == 3;
}

// Gives null when the main window is missing or of another class, so callers test the result.
CMainFrame* MsMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

CIoViewReportMorvanSelect::CIoViewReportMorvanSelect() = default;

CIoViewReportMorvanSelect::~CIoViewReportMorvanSelect() = default;

// Yields -1 for a position outside the table.
int CIoViewReportMorvanSelect::ColumnType(int iCol)
{
    return iCol >= 0 && iCol < kColumnCount ? kMsColumns[iCol] : -1;
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewReportMorvanSelect::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes window creation fail, so no child is built on a view whose base was not
    // set up.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // The children start with no size; LayoutChildren places them once the view gets its own.
    const CRect rcEmpty(0, 0, 0, 0);
    m_pTabs = std::make_unique<CGuiTabWnd>();
    m_pTabs->Create(WS_CHILD | WS_VISIBLE, rcEmpty, this, kIdTabs);
    m_pTabs->SetFontHeight(14);
    m_pTabs->SetTabSpace(1);
    m_pTabs->SetLayoutStyle(2);
    m_pTabs->SetUserCB(this);
    SetTabColors();
    for (int i = 0; i < kModelCount; ++i) {
        // The model number is attached to the tab as text, "0" for the first.
        CString StrModel;
        StrModel.Format(L"%d", i);
        m_pTabs->Addtab(kMsModels[i].m_pszName, kMsModels[i].m_pszTrad, nullptr, nullptr, StrModel);
    }

    m_pVert = std::make_unique<CXScrollBar>();
    m_pHorz = std::make_unique<CXScrollBar>();
    m_pVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdVert);
    m_pVert->SetScrollRange(0, 10);
    m_pHorz->Create(WS_CHILD, this, rcEmpty, kIdHorz);
    m_pHorz->SetScrollRange(0, 10);
    m_pGrid = std::make_unique<CGridCtrlSys>(0, 0, 0, 0);
    m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_pGrid->SetIoViewBase(this);
    m_pGrid->SetUserCB(this);
    m_pGrid->EnableSelection(TRUE);
    // A line setting read from XML before the window existed takes effect here.
    m_pGrid->ShowGridLine(m_iShowLine ? TRUE : FALSE);
    m_pGrid->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid->SetSingleRowSelection(FALSE);
    m_pGrid->SetDrawSelectedCellStyle(FALSE);
    if (CGridCellBase* pCorner = m_pGrid->GetDefaultCell(TRUE, TRUE))
        pCorner->SetFont(GetIoViewFont(ESFBig));
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE))
        pCell->SetFont(GetIoViewFont(ESFNormal));
    // The bars must already exist, since the grid is given their raw pointers while this view
    // keeps ownership.
    m_pGrid->SetScrollBar(m_pHorz.get(), m_pVert.get());
    m_pGrid->SetDefCellHeight(kRowHeight);
    m_pGrid->SetHeaderSort(FALSE);
    m_pGrid->SetSortColumn(-1);
    m_pGrid->SetColumnCount(kColumnCount);
    // The header row has to exist before it can be declared fixed; stock rows are added later by
    // ShowList.
    m_pGrid->SetRowCount(1);
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetFixedColumnCount(kFixedColumns);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    SetupHeaders();
    // The manager keeps a pointer to this view, so OnDestroy has to take it out again.
    CMarkManager::Instance().AddMerchMarkChangeListener(this);
    return 0;
}

// The listener and timer are removed before the base handler runs, while the view is still whole
// and its window handle valid. A mark change after this point no longer reaches the view.
void CIoViewReportMorvanSelect::OnDestroy()
{
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
    KillTimer(kTimerModel);
    CIoViewBase::OnDestroy();
}

// Run at creation and again on a skin change, because the tab strip is handed colour values and
// does not look them up here later.
void CIoViewReportMorvanSelect::SetTabColors()
{
    if (!m_pTabs || !m_pTabs->GetSafeHwnd())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCTabText);
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(ESTCTabBk);
    m_pTabs->SetBkGround(FALSE, pSkin->GetOneColor(0), 0, 0, TRUE, 0);
    m_pTabs->SetTabTextColor(Text.m_clrNormal, Text.m_clrSelect);
    m_pTabs->SetTabBkColor(Bk.m_clrNormal, Bk.m_clrSelect);
    m_pTabs->SetTabFrameColor(Bk.m_clrSelect);
}

void CIoViewReportMorvanSelect::SetupHeaders()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    for (int i = 0; i < kColumnCount; ++i) {
        const CString StrCaption = CReportScheme::GetReportHeaderCnName(kMsColumns[i]);
        // The Chinese caption is both the lookup key and the fallback text. Running this again
        // after a language change replaces the captions.
        m_pGrid->SetItemText(0, i, CLanguage::GetInistance().TranslateText(StrCaption, StrCaption));
        m_pGrid->SetItemFormat(0, i, i < kFixedColumns ? kMsCentered : kMsRight);
        if (CGridCellBase* pCell = m_pGrid->GetCell(0, i))
            pCell->SetTextClr(GetIoViewColor(ESCText));
    }
}

void CIoViewReportMorvanSelect::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutChildren();
}

void CIoViewReportMorvanSelect::LayoutChildren()
{
    // A size message can come before OnCreate has built the children. The grid is created last, so
    // once it has a window the tabs and bars exist too and need no check of their own.
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    const int iBottom = rc.bottom;
    // Space is dealt out from the bottom: the tab strip, then the horizontal bar, then the grid
    // with what is left. The lower limit of 0 stops a very small view from giving the grid a
    // negative height.
    m_pGrid->MoveWindow(rc.left, rc.top, rc.Width(), std::max(0, rc.Height() - kTabHeight - kScrollBarSize));
    m_pHorz->SetSBRect(CRect(rc.left, iBottom - kTabHeight - kScrollBarSize, rc.right, iBottom - kTabHeight));
    m_pHorz->ShowWindow(SW_SHOW);
    m_pTabs->MoveWindow(rc.left, iBottom - kTabHeight, rc.Width(), kTabHeight);
    m_pTabs->ShowWindow(SW_SHOW);
    m_pGrid->AutoSizeColumns();
}

void CIoViewReportMorvanSelect::LockRedraw()
{
    LockGridRedraw(*this, m_pGrid.get(), m_RedrawLock);
}

void CIoViewReportMorvanSelect::UnLockRedraw()
{
    // FillRows drops updates during a drag, and a later single-stock call would bring just one row
    // up to date. The callback therefore refills the whole grid.
    UnLockGridRedraw(*this, m_pGrid.get(), m_RedrawLock, [this] { FillRows(nullptr); });
}

// ---- models ---------------------------------------------------------------------------------------

void CIoViewReportMorvanSelect::BuildModelRequest(int iModel)
{
    // The text stays unsent: the quote service's selection function is reached by the
    // transport that hands its lists to ShowList.
    if (iModel < 0 || iModel >= kModelCount)
        return;
    // Model 2 ends the text with "type":2. An index outside the table returns earlier and leaves
    // the previous text in place.
    m_StrModelRequest.Format(L"{\"reqtype\":67,\"data\":{\"market\":\"2002,2031\",\"type\":%d}}", iModel);
}

// Switches the model but leaves the old rows standing until ShowList delivers the new list.
// Clicking the current tab again does nothing, so it neither rebuilds the request nor restarts the
// timer.
void CIoViewReportMorvanSelect::OnModelTab(int iTab)
{
    if (iTab < 0 || iTab >= kModelCount || iTab == m_iCurModel)
        return;
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SetSortColumn(-1);
    BuildModelRequest(iTab);
    // ShowList clears this after the first list of the new model, which is the one that moves
    // linked views to the selected stock.
    m_iModelJustChanged = 1;
    m_iCurModel = iTab;
    if (m_hWnd) {
        // Restarting gives the new model a full period before its request is rebuilt, instead of
        // the rest of the old one.
        KillTimer(kTimerModel);
        SetTimer(kTimerModel, kModelPeriodMs, nullptr);
    }
}

void CIoViewReportMorvanSelect::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden view skips its turn; the timer keeps running, so the next tick after it is shown
    // again does the work.
    if (nIDEvent == kTimerModel && IsWindowVisible())
        BuildModelRequest(m_iCurModel);
    CIoViewBase::OnTimer(nIDEvent);
}

// A list for a model other than the current one is ignored, which covers an answer that arrives
// after the user has changed tabs.
void CIoViewReportMorvanSelect::ShowList(int iModel, const CArray<CMerch*, CMerch*>& aMerchs)
{
    if (iModel != m_iCurModel || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    m_aSmartAttendMerchs.RemoveAll();
    // Nulls are left out here, and the methods that walk this array rely on that when they use
    // m_pMerch unchecked.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (aMerchs[i])
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], 8));
    const int iRows = int(m_aSmartAttendMerchs.GetSize());
    m_pGrid->SetRowCount(m_pGrid->GetFixedRowCount() + iRows);
    for (int i = 0; i < iRows; ++i) {
        const int iRow = m_pGrid->GetFixedRowCount() + i;
        // The row's link to its stock. FillRows, the selection and the double click read it back
        // from here, so it must be set before FillRows is called.
        m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(m_aSmartAttendMerchs[i].m_pMerch));
        for (int iCol = 0; iCol < kColumnCount; ++iCol) {
            const int t = kMsColumns[iCol];
            const E_SysFont eFont = t == 0 || t == 1 ? ESFSmall : t == 2 || t == 125 ? ESFNormal : ESFBig;
            m_pGrid->SetItemFont(iRow, iCol, GetIoViewFont(eFont));
        }
    }
    // Prices already known appear at once, before the request below brings newer ones.
    FillRows(nullptr);
    RequestViewData();
    m_pGrid->Refresh();
    // Lists that merely refresh the same model do not pass on the selection, so linked views are
    // not moved by the timer.
    if (m_iModelJustChanged) {
        m_iModelJustChanged = 0;
        LinkSelectedMerch();
    }
}

void CIoViewReportMorvanSelect::RequestViewData()
{
    // An empty list sends no request.
    if (m_aSmartAttendMerchs.IsEmpty())
        return;
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        AddRequestMerch(Req, m_aSmartAttendMerchs[i].m_pMerch->GetKey());
    DoRequestViewData(Req, TRUE, TRUE);
}

// ---- rows ----------------------------------------------------------------------------------------

void CIoViewReportMorvanSelect::FillRows(CMerch* pOnly)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // While a splitter or a parent view is being dragged nothing is filled; the next call after
    // the drag goes through UnLockRedraw and catches up.
    if (m_bBiSplitTrackDel || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    int iFilledRow = -1;
    for (int iRow = m_pGrid->GetFixedRowCount(); iRow < m_pGrid->GetRowCount(); ++iRow) {
        auto* pMerch = reinterpret_cast<CMerch*>(m_pGrid->GetItemData(iRow, 0));
        // With pOnly set, rows of other stocks are passed over. Rows without a pointer are skipped
        // in either case.
        if (!pMerch || (pOnly && pMerch != pOnly))
            continue;
        iFilledRow = iRow;
        ++m_iRowFills;
        const CRealtimePrice* P = pMerch->m_pRealtimePrice;
        const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
        const int eKind = int(GetMerchKind(pMerch));
        // The reference for change and percentage is the previous settlement for kind 0 and the
        // previous close for other kinds. Without price data it is 0, which the percentage below
        // treats as no reference.
        const float fRef = P ? (eKind == 0 ? P->GetPreSettle() : P->m_fPricePrevClose) : 0.f;
        for (int iCol = 0; iCol < kColumnCount; ++iCol) {
            const int t = kMsColumns[iCol];
            // Must come before GetCell, because changing the type can replace the cell object and
            // leave an earlier pointer dangling. Types 14 and 15 use the symbol cell unchecked
            // too.
            if (IsMsPriceColumn(t) || t == 14 || t == 15)
                m_pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
            CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol);
            if (!pCell)
                continue;
            auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pCell);
            CString Str;
            switch (t) {
            case 0:
                // The number is the row's place in the grid; with the header in row 0 the first
                // stock gets 1.
                Str.Format(L"%d", iRow);
                pCell->SetFormat(kMsCentered);
                pCell->SetTextClr(GetIoViewColor(ESCText));
                pCell->SetCompareFloat(float(iRow));
                break;
            case 33:
                if (P) {
                    const CGmtTime T = P->m_TimeCurrent.GetTime();
                    // A time of 0 means no quote time yet and shows a dash instead of an epoch
                    // date.
                    Str = T.GetTime() == 0 ? CString(L"-") : FormatMarketTime(T, L"%m/%d %H:%M");
                }
                pCell->SetFormat(kMsCentered);
                pCell->SetTextClr(GetIoViewColor(E_SysColor(44)));
                break;
            case 1:
                Str = pMerch->GetCode();
                pCell->SetFormat(kMsCentered);
                pCell->SetTextClr(GetIoViewColor(E_SysColor(46)));
                break;
            case 2: {
                Str = pMerch->m_MerchInfo.m_StrMerchCnName;
                pCell->SetFormat(kMsCentered);
                pCell->SetTextClr(GetIoViewColor(E_SysColor(45)));
                T_MarkData Mark;
                if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell)) {
                    if (CMarkManager::Instance().QueryMark(pMerch, Mark) && Mark.m_eType == 0) {
                        CString StrTip;
                        // The translated text is itself the format string, so each translation
                        // must keep two %s, the name first and the code second.
                        StrTip.Format(CLanguage::GetInistance().TranslateText(L"IoViewSort20_633_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                                      pMerch->m_MerchInfo.m_StrMerchCnName.GetString(), pMerch->GetCode().GetString());
                        pSys->SetTipText(StrTip);
                    } else {
                        // Cells are reused for other stocks and marks can be removed, so an old
                        // tip has to be cleared explicitly.
                        pSys->SetTipText(CString());
                    }
                }
                break;
            }
            case 10:
            case 11:
            case 12:
                pCell->SetFormat(kMsRight);
                // The amount takes the quote list's amount colour: colour 64 is the chart
                // region's background and would hide it.
                pCell->SetTextClr(GetIoViewColor(E_SysColor(t == 12 ? 10 : 53)));
                if (P) {
                    const float v = t == 10 ? P->m_fVolumeCur : t == 11 ? P->m_fVolumeTotal : P->m_fAmountTotal;
                    Str = CReportScheme::IsHKMerch(eKind) ? Float2DelvoString2(BeShortShow() != FALSE, v, iDec)
                                                          : Float2String(v, iDec, !CReportScheme::IsFuture(eKind));
                    // The raw number is stored as the compare value, since the text beside it may
                    // be shortened.
                    pCell->SetCompareFloat(v);
                }
                break;
            case 14: {
                Str = L" -";
                pSymbol->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
                pCell->SetFormat(kMsRight);
                pCell->SetTextClr(GetIoViewColor(E_SysColor(57)));
                // Without a last price the best bid stands in: a bid of 10.2 against a reference
                // of 10 shows a change of 0.2.
                if (P && P->m_fPriceNew == 0 && P->GetBuyPrice(0) != 0 && fRef != 0)
                    Str = Float2SymbolString(P->GetBuyPrice(0) - fRef, 0, iDec);
                else if (P && P->m_fPriceNew != 0)
                    Str = Float2SymbolString(P->m_fPriceNew - fRef, 0, iDec);
                pCell->SetCompareFloat(P ? P->m_fPriceNew - fRef : 0.f);
                break;
            }
            case 15: {
                Str = L" -";
                pSymbol->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
                pCell->SetFormat(kMsRight);
                pCell->SetTextClr(GetIoViewColor(E_SysColor(58)));
                float fPercent = 0;
                if (P) {
                    // The bid also stands in here when there is no last price. With a reference of
                    // 20 and a price of 21 the result is (21 - 20) / 20 * 100 = 5.
                    const float fPrice = P->m_fPriceNew == 0 || fRef == 0 ? P->GetBuyPrice(0) : P->m_fPriceNew;
                    // Guards the division. If either value is 0 the dash stays and the cell
                    // compares as 0.
                    if (fPrice != 0 && fRef != 0) {
                        fPercent = (fPrice - fRef) / fRef * 100.f;
                        Str = Float2SymbolString(fPercent, 0, 2);
                    }
                }
                pCell->SetCompareFloat(fPercent);
                break;
            }
            default: {  // the prices
                pSymbol->SetShowSymbol(CGridCellSymbol::ESSNone);
                pCell->SetFormat(kMsRight);
                float v = 0;
                if (P) {
                    switch (t) {
                    case 6: v = P->m_fPriceNew; break;
                    case 28: v = P->GetBuyPrice(0); break;
                    case 29: v = P->GetSellPrice(0); break;
                    case 5: v = P->m_fPriceOpen; break;
                    case 8: v = P->m_fPriceHigh; break;
                    case 9: v = P->m_fPriceLow; break;
                    // Reached by type 3, the one price type not listed above.
                    default: v = P->m_fPricePrevClose; break;
                    }
                    // The previous close is given as its own reference, so it is neither up nor
                    // down; the other prices are set against fRef.
                    Str = Float2SymbolString(v, t == 3 ? v : fRef, iDec, false, true);
                }
                pCell->SetCompareFloat(v);
                pCell->SetText(Str, t == 6 ? TRUE : FALSE);
                // Goes on to the next column, skipping the shared SetText below, which would write
                // the text again without the extra argument.
                continue;
            }
            }
            pCell->SetText(Str);
        }
        // A single-stock update ends at the first row that matches.
        if (pOnly)
            break;
    }
    if (!pOnly)
        m_pGrid->Refresh();
    else if (iFilledRow > 0)
        m_pGrid->RedrawRow(iFilledRow);
    m_pGrid->AutoSizeColumns();
}

void CIoViewReportMorvanSelect::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (pMerch)
        FillRows(pMerch);
}

void CIoViewReportMorvanSelect::OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld)
{
    CMerch* pMerch = nullptr;
    // The notice carries a market and code instead of a pointer, so the stock is looked up by
    // both; the same code may exist in two markets.
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize() && !pMerch; ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch->GetMarketId() == iMarketId && m_aSmartAttendMerchs[i].m_pMerch->GetCode() == StrCode)
            pMerch = m_aSmartAttendMerchs[i].m_pMerch;
    // The store tells after the change, so every change of a listed stock's mark is drawn.
    (void)MarkOld;
    if (pMerch)
        FillRows(pMerch);
}

void CIoViewReportMorvanSelect::OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrCode;
    m_pMerchXml = pMerch;
}

// Steps through the list in the order ShowList stored it and stops at the ends: in a list of 5,
// next from index 4 stays at 4 and previous from 0 stays at 0. A stock that is not listed leads to
// the first one, and an empty list gives null.
CMerch* CIoViewReportMorvanSelect::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const INT_PTR n = m_aSmartAttendMerchs.GetSize();
    if (n == 0)
        return nullptr;
    for (INT_PTR i = 0; i < n; ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch) {
            const INT_PTR j = dwPrev ? std::max<INT_PTR>(i - 1, 0) : std::min<INT_PTR>(i + 1, n - 1);
            return m_aSmartAttendMerchs[j].m_pMerch;
        }
    return m_aSmartAttendMerchs[0].m_pMerch;
}

void CIoViewReportMorvanSelect::LinkSelectedMerch()
{
    CMainFrame* pMain = MsMainFrame();
    if (!pMain || !m_pGrid || m_pGrid->GetRowCount() <= m_pGrid->GetFixedRowCount())
        return;
    const CCellRange Sel = m_pGrid->GetSelectedCellRange();
    // Uses the lowest row of the selection, or the first stock when nothing below the header is
    // selected.
    const int iRow = Sel.IsValid() && Sel.GetMaxRow() >= 1 ? Sel.GetMaxRow() : 1;
    if (auto* pMerch = reinterpret_cast<CMerch*>(m_pGrid->GetItemData(iRow, 0)))
        pMain->OnViewMerchChanged(this, pMerch);
}

int CIoViewReportMorvanSelect::OnContainer_ShowLayout(BOOL bShow)
{
    (void)bShow;
    // The view's real visibility decides, not the argument, so a hidden view does not push its
    // stock to the main frame.
    if (IsWindowVisible())
        LinkSelectedMerch();
    return 1;
}

void CIoViewReportMorvanSelect::OnHeaderClick(int iCol)
{
    if (!m_pGrid || iCol < 0 || iCol >= kColumnCount)
        return;
    const int t = kMsColumns[iCol];
    // The row number and the name are not sortable; clicking them clears the sort mark.
    if (t != 0 && t != 2) {
        // The first click on a column sorts descending and the next one flips it. The old sort
        // column and direction must be read before SortItems is called.
        const BOOL bAscending = m_pGrid->GetSortColumn() == iCol ? !m_pGrid->GetSortAscending() : FALSE;
        m_pGrid->SortItems(iCol, bAscending);
        m_pGrid->SetSortAscending(bAscending);
    } else {
        m_pGrid->SetSortColumn(-1);
    }
    m_pGrid->Refresh();
}

void CIoViewReportMorvanSelect::SetShortShow(BOOL bShort)
{
    // The base call comes first because FillRows reads the setting back through BeShortShow when
    // it formats volumes.
    CIoViewBase::SetShortShow(bShort);
    FillRows(nullptr);
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        m_pGrid->AutoSizeColumns();
        m_pGrid->Invalidate();
        m_pGrid->UpdateWindow();
    }
}

// Both steps are needed on a language change: the captions are translated in the header row, the
// mark tips while rows are filled.
bool CIoViewReportMorvanSelect::UiNotifyUpdate()
{
    SetupHeaders();
    FillRows(nullptr);
    return true;
}

void CIoViewReportMorvanSelect::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const int iKind = int(eUpdate);
    // Cells are given resolved colours when they are filled, so a changed scheme shows only after
    // filling them again.
    if (iKind == 1 || iKind == 2)
        FillRows(nullptr);
    if (iKind == 2) {
        SetTabColors();
        SetupHeaders();
        for (CXScrollBar* p : {m_pVert.get(), m_pHorz.get()}) {
            p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
            p->InitResurceId(TRUE);
        }
    }
    if (iKind >= 0 && iKind <= 2)
        m_pGrid->Refresh();
}

// ---- input --------------------------------------------------------------------------------------

BOOL CIoViewReportMorvanSelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base sees the notification first, and its result is returned for whatever is not handled
    // below.
    const BOOL bBase = CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr)
        return bBase;
    if (pHdr->idFrom == kIdTabs && pHdr->code == UINT(TCN_SELCHANGE) && m_pTabs) {
        OnModelTab(m_pTabs->GetCurtab());
        return TRUE;
    }
    // This check must stay ahead of the cast below: other controls send a different structure, in
    // which iRow and iColumn would be meaningless.
    if (pHdr->idFrom != kIdGrid || !m_pGrid)
        return bBase;
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    // Row 0 is the header, hence the lower limit of 1. The upper limit keeps a notification for a
    // removed row from reading item data that is gone.
    if (pHdr->code == UINT(GVN_SELCHANGED) && pGrid->iRow >= 1 && pGrid->iRow < m_pGrid->GetRowCount()) {
        if (auto* pMerch = reinterpret_cast<CMerch*>(m_pGrid->GetItemData(pGrid->iRow, 0))) {
            m_pMerchXml = pMerch;
            LinkSelectedMerch();
        }
        return TRUE;
    }
    if (pHdr->code == UINT(NM_DBLCLK) && pGrid->iRow >= 1 && pGrid->iRow < m_pGrid->GetRowCount()) {
        auto* pMerch = reinterpret_cast<CMerch*>(m_pGrid->GetItemData(pGrid->iRow, 0));
        if (CMainFrame* pMain = MsMainFrame(); pMain && pMerch)
            pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
        return TRUE;
    }
    // Limited to the widths loaded by FromXml, so nothing is stored while that array is empty.
    // ToXml asks the grid for its widths and does not read this array.
    if (pHdr->code == UINT(GVN_COLUMNWIDTHCHANGED) && pGrid->iColumn >= 0 && pGrid->iColumn < m_aWidths.GetSize()) {
        m_aWidths[pGrid->iColumn] = pGrid->iValue;
        return TRUE;
    }
    return bBase;
}

// Fills the caller's menu and returns its address, or null if the popup cannot be created. The
// menu stays the caller's to destroy.
CNewMenu* CIoViewReportMorvanSelect::BuildContextMenu(CNewMenu& menu)
{
    if (!menu.CreatePopupMenu())
        return nullptr;
    auto Item = [&menu](LPCTSTR pszKey, LPCTSTR pszText, UINT nID) {
        menu.AppendODMenu(CLanguage::GetInistance().TranslateText(pszKey, pszText), MF_OWNERDRAW, nID);
    };
    AppendCommonHeadMenu(&menu, true, 0);
    Item(L"IoViewBase_2005_0", L"加入到自选\tAlt+Z", 35146);
    Item(L"IoViewBase_1885_0", L"加入自选板块\tCtrl+Z", 35149);
    Item(L"IoViewBase_1886_0", L"从板块删除\tAlt+D", 35148);
    menu.AppendMenu(MF_SEPARATOR);
    Item(L"IoViewBase_2001_0", L"打开", 34016);
    Item(L"IoViewBase_2002_0", L"设置条件预警", 46075);
    // This id is the one in the message map that leads to OnExportData, and OnUpdateIoViewMenu
    // enables it by the same number.
    Item(L"IoViewReport_1538_0", L"导出数据", 33478);
    Item(L"IoViewSort20_630_0", L"寻找", 35150);
    // If the submenu cannot be made, the marks are left out and the rest of the menu still works.
    if (CNewMenu* pMark = menu.AppendODPopupMenu(CLanguage::GetInistance().TranslateText(L"IoViewBase_1891_0", L"标记当前商品"))) {
        auto MarkItem = [pMark](LPCTSTR pszKey, LPCTSTR pszText, UINT nID) {
            pMark->AppendODMenu(CLanguage::GetInistance().TranslateText(pszKey, pszText), MF_OWNERDRAW, nID);
        };
        MarkItem(L"IoViewBase_1893_0", L"取消标记", 46012);
        pMark->AppendMenu(MF_SEPARATOR);
        MarkItem(L"IoViewBase_1895_0", L"标记文字\tCtrl+Q", 46013);
        MarkItem(L"IoViewBase_1896_0", L"标记①", 46014);
        MarkItem(L"IoViewBase_1897_0", L"标记②", 46015);
        MarkItem(L"IoViewBase_1898_0", L"标记③", 46016);
        MarkItem(L"IoViewBase_1899_0", L"标记④", 46017);
        MarkItem(L"IoViewBase_1900_0", L"标记⑤", 46018);
        MarkItem(L"IoViewBase_11901_0", L"标记⑥", 46019);
        pMark->AppendMenu(MF_SEPARATOR);
        MarkItem(L"IoViewBase_1903_0", L"标记管理", 46020);
    }
    menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&menu, 0);
    return &menu;
}

void CIoViewReportMorvanSelect::OnExportData()
{
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        ExportGridToCSV(m_pGrid.get(), nullptr,
                        CLanguage::GetInistance().TranslateText(L"IoViewSort20_626_0", L"精选股票"), 1, 0);
}

void CIoViewReportMorvanSelect::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    // Returns without asking the base for these ids, so it cannot change the state set here. Of
    // the range, just the plain export can be enabled.
    if (pCmdUI && pCmdUI->m_nID >= 33478 && pCmdUI->m_nID <= 33481) {
        pCmdUI->Enable(pCmdUI->m_nID == 33478 && m_pGrid != nullptr);  // the list has no live sheet
        return;
    }
    CIoViewBase::OnUpdateIoViewMenu(pCmdUI);
}

// Works ahead of normal dispatch, so it sees messages meant for the child windows too. Returning
// TRUE consumes them: the grid gets neither the right click nor the two arrow keys.
BOOL CIoViewReportMorvanSelect::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_RBUTTONDOWN) {
        CNewMenu menu;
        if (BuildContextMenu(menu)) {
            CPoint pt;
            ::GetCursorPos(&pt);
            // The main window owns the menu so that the chosen command travels the usual frame
            // routing; this view stands in if there is none.
            CWnd* pOwner = AfxGetMainWnd();
            menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pOwner ? pOwner : this);
        }
        menu.DestroyMenu();
        return TRUE;
    }
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_LEFT) && m_pGrid &&
        m_pGrid->GetSafeHwnd()) {
        // Left and right scroll the columns instead of moving the selected cell.
        m_pGrid->SendMessage(WM_HSCROLL, pMsg->wParam == VK_RIGHT ? SB_LINERIGHT : SB_LINELEFT, 0);
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- the layout element ---------------------------------------------------------------------------

bool CIoViewReportMorvanSelect::FromXml(TiXmlElement* pElement)
{
    // Element name and view type are both checked before anything is changed, so a false return
    // leaves the view as it was.
    if (!pElement || CString(pElement->Value()) != CString(GetXmlElementValue()))
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    int iLine = 0;
    if (pElement->QueryIntAttribute("showline", &iLine) == TIXML_SUCCESS) {
        // Kept even without a grid; OnCreate applies it when the window is made later.
        m_iShowLine = iLine;
        if (m_pGrid && m_pGrid->GetSafeHwnd())
            m_pGrid->ShowGridLine(m_iShowLine ? TRUE : FALSE);
    }
    if (const char* pszWidths = pElement->Attribute("widths")) {
        const CString StrWidths(CA2W(pszWidths, CP_UTF8));
        int iStart = 0;
        while (iStart < StrWidths.GetLength()) {
            int iComma = StrWidths.Find(L',', iStart);
            // The last entry may lack a comma, in which case it runs to the end of the text.
            if (iComma < 0)
                iComma = StrWidths.GetLength();
            const CString StrPart = StrWidths.Mid(iStart, iComma - iStart).Trim();
            wchar_t* pEnd = nullptr;
            const long l = std::wcstol(StrPart.GetString(), &pEnd, 10);
            // An empty or non-numeric part becomes 100 so that later widths keep their column:
            // "80,,x," gives 80, 100, 100. The closing comma adds no entry, which suits the text
            // ToXml writes.
            m_aWidths.Add(StrPart.IsEmpty() || pEnd == StrPart.GetString() ? 100 : l);
            iStart = iComma + 1;
        }
    }
    if (const char* pszBind = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(CString(CA2W(pszBind, CP_UTF8)));
    if (m_pTabs && m_pTabs->GetCount() > 0)
        m_pTabs->SetCurtab(0, FALSE);
    LayoutChildren();
    return true;
}

CString CIoViewReportMorvanSelect::ToXml()
{
    CString StrWidths;
    // Without a grid window the loop does not run and the widths attribute is written empty.
    for (int i = 0; m_pGrid && m_pGrid->GetSafeHwnd() && i < m_pGrid->GetColumnCount(); ++i) {
        CString StrOne;
        StrOne.Format(L"%d,", m_pGrid->GetColumnWidth(i));
        StrWidths += StrOne;
    }
    CString Str;
    // The attribute names are spelled out here while FromXml gets some of them from functions;
    // they must agree or a saved layout will not load. The name and the bind id are escaped
    // because quotes or angle brackets in them would break the element.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%s\" ", L"IoView", L"IoViewType",
               CString(XmlEscape(std::wstring(GetIoViewXmlName().GetString())).c_str()).GetString(), L"BindViewID",
               CString(XmlEscape(std::wstring(ToBindViewIdString().GetString())).c_str()).GetString(), L"showline",
               m_iShowLine, L"widths", StrWidths.GetString());
    // Colours and fonts are added as further attributes, so they have to come before the closing
    // bracket appended last.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</IoView>\n";
    return Str;
}
