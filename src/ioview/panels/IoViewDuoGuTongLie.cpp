// The side-by-side view: its cells, their merchandise, layout, painting, keys and XML.
#include "ioview/panels/IoViewDuoGuTongLie.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/trend/IoViewTrend.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <tinyxml.h>

namespace {

// The keys and mouse messages the cells leave to the side-by-side view that holds them.
template <class TBase>
class CDuoGuCell : public TBase {
public:
    // MFC offers a message first to the window it is meant for and then to its parents. Returning
    // FALSE for the messages listed in IsOwnCellMessage lets them climb to the side-by-side view,
    // whose PreTranslateMessage acts on them.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        auto* pOwner = DYNAMIC_DOWNCAST(CIoViewDuoGuTongLie, this->GetParent());
        if (pOwner && pOwner->IsOwnCellMessage(pMsg))
            return FALSE;  // the walk goes on to the owner
        return TBase::PreTranslateMessage(pMsg);
    }
    // A cell is too small for the overview strip a chart made without its element starts with.
    void DoFromXml() override
    {
        TBase::DoFromXml();
        this->m_bShowKlineOutline = false;
        if (this->m_pKlineOutline)
            this->m_pKlineOutline->SetShowOutline(false);
    }
};
using CDuoGuKLineCell = CDuoGuCell<CIoViewKLine>;
using CDuoGuTrendCell = CDuoGuCell<CIoViewTrend>;

CMainFrame* DuoGuMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// A decimal attribute; false when it is absent or not a number.
bool DuoGuReadInt(const TiXmlElement* pElement, const char* pszName, int& iOut)
{
    // iOut is left alone on failure, so callers can preset a default. Only the leading number is
    // read: "12px" gives 12, "abc" fails.
    const char* psz = pElement->Attribute(pszName);
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    const long l = std::strtol(psz, &pEnd, 10);
    if (pEnd == psz)
        return false;
    iOut = int(l);
    return true;
}

CString DuoGuWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

void DuoGuRedrawCell(CIoViewBase* pCell)
{
    if (!pCell || !pCell->GetSafeHwnd())
        return;
    if (auto* pChart = DYNAMIC_DOWNCAST(CIoViewChart, pCell))
        pChart->ReDrawAysnc();
    else
        pCell->Invalidate();
}

// A cell never draws its own tool bars, pull-down or overview strip.
template <class TCell>
TCell* DuoGuMakeCell(CIoViewDuoGuTongLie* pOwner, CAbsCenterManager* pCenter, UINT nId)
{
    // The flags are set before Create so that they hold while the window is being made. The cell
    // starts hidden, since WS_VISIBLE is not given, and ShowSubViews shows it later. On success
    // the caller owns the cell and DeleteSubViews frees it.
    auto* pCell = new TCell;
    pCell->SetCenterManager(pCenter);
    pCell->m_bShowTopToolBar = false;
    pCell->m_bShowIndexToolBar = false;
    pCell->m_bEmbedded = true;
    if (!pCell->Create(WS_CHILD, pOwner, CRect(0, 0, 0, 0), nId)) {
        delete pCell;
        return nullptr;
    }
    return pCell;
}

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewDuoGuTongLie, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDuoGuTongLie, CIoViewBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, &CIoViewDuoGuTongLie::OnMouseLeave)
ON_MESSAGE(CIoViewDuoGuTongLie::kMsgHotKeyChosen, &CIoViewDuoGuTongLie::OnHotKeyChosen)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIoViewDuoGuTongLie::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CIoViewDuoGuTongLie::CIoViewDuoGuTongLie() = default;

CIoViewDuoGuTongLie::~CIoViewDuoGuTongLie()
{
    RegisterHotKeyTarget(0, EHKTCount);
    DeleteSubViews();
}

// ---- cells -------------------------------------------------------------------------------------

void CIoViewDuoGuTongLie::GetSubViews(CArray<CIoViewBase*, CIoViewBase*>& aViews) const
{
    // The order built here is what m_iActiveIndex, HitCell and CellIndexOfWindow count in. In the
    // mixed type the K-line cells come first: with 3 columns, 0 to 2 are K-line cells and 3 to 5
    // the trend cells below them, which agrees with the rows in LayoutSubViews.
    if (m_iSubViewType == ESVTKLine || m_iSubViewType == ESVTKLineTrend)
        for (INT_PTR i = 0; i < m_aKLineCells.GetSize(); ++i)
            aViews.Add(m_aKLineCells[i]);
    if (m_iSubViewType == ESVTTrend || m_iSubViewType == ESVTKLineTrend)
        for (INT_PTR i = 0; i < m_aTrendCells.GetSize(); ++i)
            aViews.Add(m_aTrendCells[i]);
}

// Adds to the cell lists without emptying them, so callers run DeleteSubViews first. Type, rows
// and columns have to be final by then, and nothing happens until the view has a window.
void CIoViewDuoGuTongLie::CreateSubViews()
{
    if (m_iSubViewType < ESVTKLine || m_iSubViewType > ESVTKLineTrend || m_iColumns < 1 || !m_hWnd)
        return;
    if (m_iSubViewType == ESVTKLineTrend) {
        for (int c = 0; c < m_iColumns; ++c) {
            if (auto* p = DuoGuMakeCell<CDuoGuKLineCell>(this, m_pAbsCenterManager, kKLineCellIdBase + c))
                m_aKLineCells.Add(p);
            if (auto* p = DuoGuMakeCell<CDuoGuTrendCell>(this, m_pAbsCenterManager, kTrendCellIdBase + c))
                m_aTrendCells.Add(p);
        }
    } else {
        for (int r = 0; r < m_iRows; ++r)
            for (int c = 0; c < m_iColumns; ++c) {
                // Counted row by row. In a grid of 2 rows and 3 columns the last cell is 1 * 3 + 2
                // = 5, and LayoutSubViews works out the same number to find its place.
                const UINT nIndex = UINT(r * m_iColumns + c);
                if (m_iSubViewType == ESVTKLine) {
                    if (auto* p = DuoGuMakeCell<CDuoGuKLineCell>(this, m_pAbsCenterManager, kKLineCellIdBase + nIndex))
                        m_aKLineCells.Add(p);
                } else if (auto* p = DuoGuMakeCell<CDuoGuTrendCell>(this, m_pAbsCenterManager, kTrendCellIdBase + nIndex)) {
                    m_aTrendCells.Add(p);
                }
            }
    }
    // The cells get their colours and fonts before ShowSubViews gives them merchandise and makes
    // them visible. Activating comes next, as it needs the filled lists.
    CopyFaceToSubViews();
    ShowSubViews(m_iSubViewType);
    SetActiveSubView(m_iActiveIndex);
    LayoutSubViews();
    Invalidate();
}

void CIoViewDuoGuTongLie::DeleteSubViews()
{
    // The lists are emptied first: destroying a cell can repaint this view, which walks them.
    CArray<CIoViewKLine*, CIoViewKLine*> aKLines;
    CArray<CIoViewTrend*, CIoViewTrend*> aTrends;
    aKLines.Copy(m_aKLineCells);
    aTrends.Copy(m_aTrendCells);
    m_aKLineCells.RemoveAll();
    m_aTrendCells.RemoveAll();
    for (INT_PTR i = 0; i < aKLines.GetSize(); ++i) {
        CIoViewKLine* p = aKLines[i];
        // The window goes before the object, so that the cell's own destroy handling still runs on
        // a complete object.
        if (p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
    }
    for (INT_PTR i = 0; i < aTrends.GetSize(); ++i) {
        CIoViewTrend* p = aTrends[i];
        if (p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
    }
}

// A null merchandise is passed over and the cell keeps what it had. ShowSubViews relies on this
// for positions past the end of the list.
void CIoViewDuoGuTongLie::GiveCell(CIoViewBase* pCell, CMerch* pMerch)
{
    if (!pCell || !pMerch)
        return;
    pCell->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    pCell->OnVDataForceUpdate();
}

// Counts positions, not cells. In the mixed type a K-line cell and the trend cell below it share
// one merchandise, so 3 columns make 6 cells but 3 positions. The smaller list counts there, so
// that an index below the result is valid in both even if a cell could not be created.
int CIoViewDuoGuTongLie::MerchsPerPage() const
{
    if (m_iSubViewType == ESVTKLineTrend)
        return int(std::min(m_aKLineCells.GetSize(), m_aTrendCells.GetSize()));
    return int(m_iSubViewType == ESVTKLine ? m_aKLineCells.GetSize() : m_aTrendCells.GetSize());
}

// i has to be below MerchsPerPage(); it is not checked here.
void CIoViewDuoGuTongLie::GiveCellsOfPosition(int i, CMerch* pMerch)
{
    if (m_iSubViewType == ESVTKLineTrend) {
        GiveCell(m_aKLineCells[i], pMerch);
        GiveCell(m_aTrendCells[i], pMerch);
    } else if (m_iSubViewType == ESVTKLine) {
        GiveCell(m_aKLineCells[i], pMerch);
    } else {
        GiveCell(m_aTrendCells[i], pMerch);
    }
}

// The order of the merchandise comes from the list view this one was opened from, if there is one,
// and otherwise from the view itself.
CIoViewBase* CIoViewDuoGuTongLie::MerchSource()
{
    CIoViewBase* pList = GetResourceReort();
    return pList && pList != this ? pList : this;
}

CMerch* CIoViewDuoGuTongLie::StepMerch(CMerch* pMerch, bool bPrev)
{
    if (!pMerch)
        return nullptr;
    CIoViewBase* pSource = MerchSource();
    // Naming the base class bypasses any override when the view is its own source, whereas another
    // view is asked through its virtual method.
    return pSource == this ? CIoViewBase::GetNextMerch(pMerch, bPrev ? 1 : 0) : pSource->GetNextMerch(pMerch, bPrev ? 1 : 0);
}

CMerch* CIoViewDuoGuTongLie::FirstOfList(CMerch* pMerch)
{
    // A list that goes round has no end; a walk that comes back stops there.
    std::set<CMerch*> aSeen;
    CMerch* pFirst = pMerch;
    // The set notices a merchandise met before. In a ring of A, B and C started at B the walk goes
    // to A, C and back to B, and returns B; in a plain list it stops where no predecessor is left.
    // The size limit bounds the walk in a very long list.
    while (pFirst && aSeen.insert(pFirst).second && aSeen.size() < 100000) {
        CMerch* pPrev = StepMerch(pFirst, true);
        if (!pPrev)
            break;
        pFirst = pPrev;
    }
    return pFirst;
}

void CIoViewDuoGuTongLie::ShowSubViews(int iType)
{
    if (iType < ESVTKLine || iType > ESVTKLineTrend || m_iCellCount == 0)
        return;
    // The anchor is the merchandise the page begins with. It is preferred so that a page reached
    // by paging survives a change of type.
    CMerch* pFirst = m_pPageAnchor ? m_pPageAnchor : m_pMerchXml;
    m_iSubViewType = iType;
    const int n = MerchsPerPage();
    // Cells past a list's end show nothing until a merchandise comes.
    std::vector<CMerch*> aMerchs(size_t(std::max(n, 0)), nullptr);
    if (n > 0)
        aMerchs[0] = pFirst;
    // StepMerch returns null for null, so after the list's end the remaining positions stay null.
    // With 6 positions and 4 merchandise left, the last two are null. SetMerchToSubViews starts
    // again from the front instead.
    for (int i = 1; i < n; ++i)
        aMerchs[size_t(i)] = StepMerch(aMerchs[size_t(i - 1)], false);
    // Cells of the kind not wanted are hidden first, then the others get their merchandise, and
    // only after that are they shown.
    if (iType == ESVTTrend) {
        for (INT_PTR i = 0; i < m_aKLineCells.GetSize(); ++i)
            m_aKLineCells[i]->ShowWindow(SW_HIDE);
    } else if (iType == ESVTKLine) {
        for (INT_PTR i = 0; i < m_aTrendCells.GetSize(); ++i)
            m_aTrendCells[i]->ShowWindow(SW_HIDE);
    }
    for (int i = 0; i < n; ++i)
        GiveCellsOfPosition(i, aMerchs[size_t(i)]);
    if (iType != ESVTTrend)
        for (INT_PTR i = 0; i < m_aKLineCells.GetSize(); ++i)
            m_aKLineCells[i]->ShowWindow(SW_SHOW);
    if (iType != ESVTKLine)
        for (INT_PTR i = 0; i < m_aTrendCells.GetSize(); ++i)
            m_aTrendCells[i]->ShowWindow(SW_SHOW);
    // Left alone when there is nothing to show: a null m_pShownMerch tells the timers that the
    // first merchandise is still to come.
    if (n > 0 && aMerchs[0])
        m_pShownMerch = aMerchs[0];
    SetActiveSubView(m_iActiveIndex);
    // The default indicator is added a little later by timer, because AddDefaultIndex passes over
    // cells that have no main data yet. OnTimer kills the timer on its first tick, and setting it
    // again before that just restarts it.
    if (m_hWnd)
        SetTimer(kTimerDefaultIndex, 10, nullptr);
}

// Fills the page from pMerch onward. With A, B and C left in the list and 5 positions the page
// reads A, B, C, A, B. Without a window the merchandise is only noted as shown.
void CIoViewDuoGuTongLie::SetMerchToSubViews(CMerch* pMerch)
{
    if (!pMerch)
        return;
    m_pShownMerch = pMerch;
    if (!m_hWnd)
        return;
    CMerch* m = pMerch;
    const int n = MerchsPerPage();
    for (int i = 0; i < n; ++i) {
        GiveCellsOfPosition(i, m);
        // A list shorter than the page starts again at the page's first merchandise.
        m = StepMerch(m, false);
        if (!m)
            m = pMerch;
    }
}

void CIoViewDuoGuTongLie::SetActiveSubView(int iIndex)
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    // An index outside the list changes nothing, so the previous cell stays active. Otherwise the
    // flag is cleared on each cell first, which leaves one active cell at most.
    if (iIndex >= 0 && iIndex < aViews.GetSize()) {
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
            aViews[i]->SetActiveFlag(FALSE);
            DuoGuRedrawCell(aViews[i]);
        }
        // The cell is marked active only while this view is the active one in its frame;
        // m_iActiveIndex is kept in either case, and OnIoViewActive sets the flag later.
        aViews[iIndex]->SetActiveFlag(m_hWnd && IsActiveInFrame());
        m_iActiveIndex = iIndex;
        DuoGuRedrawCell(aViews[iIndex]);
    }
    if (m_hWnd)
        Invalidate();
}

void CIoViewDuoGuTongLie::LayoutSubViews()
{
    if (m_iCellCount == 0 || !m_hWnd || m_iRows < 1 || m_iColumns < 1)
        return;
    // The mixed type has K-line cells in row 0 and trend cells in row 1, so another row count has
    // no layout.
    if (m_iSubViewType == ESVTKLineTrend && m_iRows != 2)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.Height() <= 0)
        return;
    if (rc.Height() >= 2)
        rc.bottom -= 1;
    if (rc.Width() >= 2)
        rc.right -= 1;
    // Each cell gives up 2 pixels per direction, one on either side, as room for the frame OnPaint
    // draws. For a client width of 601, one pixel is taken off above; 3 columns then get (600 - 6)
    // / 3 = 198 each and start at 1, 201 and 401.
    const int h = (rc.Height() - 2 * m_iRows) / m_iRows;
    const int w = (rc.Width() - 2 * m_iColumns) / m_iColumns;
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iColumns; ++c) {
            CIoViewBase* pCell = nullptr;
            const int i = r * m_iColumns + c;
            if (m_iSubViewType == ESVTKLine)
                pCell = i < m_aKLineCells.GetSize() ? m_aKLineCells[i] : nullptr;
            else if (m_iSubViewType == ESVTTrend)
                pCell = i < m_aTrendCells.GetSize() ? m_aTrendCells[i] : nullptr;
            else if (r == 0)
                pCell = c < m_aKLineCells.GetSize() ? m_aKLineCells[c] : nullptr;
            else
                pCell = c < m_aTrendCells.GetSize() ? m_aTrendCells[c] : nullptr;
            if (!pCell || !pCell->GetSafeHwnd())
                continue;
            const int iLeft = rc.left + 1 + c * (w + 2);
            const int iTop = rc.top + 1 + r * (h + 2);
            // In a very small window the sizes above turn negative: 2 rows in a height of 2 give
            // -1. They are raised to zero here.
            pCell->MoveWindow(iLeft, iTop, std::max(w, 0), std::max(h, 0), TRUE);
        }
}

// The cells receive the arrays from this call, so it has to run again after the view's colours or
// fonts change or new cells are made.
void CIoViewDuoGuTongLie::CopyFaceToSubViews()
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        aViews[i]->SetIoViewColorArray(m_aIoViewColor);
        aViews[i]->SetIoViewFontArray(m_aIoViewFont);
        DuoGuRedrawCell(aViews[i]);
    }
}

void CIoViewDuoGuTongLie::AddDefaultIndex()
{
    if (m_iSubViewType != ESVTKLine && m_iSubViewType != ESVTKLineTrend)
        return;
    // A cell that shows an indicator of its own keeps it; one without any gets "MA".
    for (INT_PTR i = 0; i < m_aKLineCells.GetSize(); ++i) {
        CIoViewKLine* pCell = m_aKLineCells[i];
        const T_MerchNodeUserData* pData = pCell->GetMainData();
        // A cell without main data is passed over; a later call gets another chance at it.
        if (!pData || pData->GetIndexParamNum() > 0)
            continue;
        pCell->AddShowIndex(L"MA", 0, 0, 0);
    }
}

// ---- merchandise and layout ---------------------------------------------------------------------

void CIoViewDuoGuTongLie::SetSubView(int iType, int iRows, int iColumns)
{
    if (iType < ESVTKLine || iType > ESVTKLineTrend)
        return;
    // The fields come first because CreateSubViews reads them. The mixed type overrides the row
    // count asked for, and the cell count is worked out last from the limited values.
    m_iSubViewType = iType;
    m_iRows = std::clamp(iRows, 1, int(kMaxRows));
    m_iColumns = std::clamp(iColumns, 1, int(kMaxColumns));
    if (iType == ESVTKLineTrend)
        m_iRows = 2;
    m_iCellCount = m_iRows * m_iColumns;
    DeleteSubViews();
    CreateSubViews();
    // CreateSubViews has filled the page already but leaves positions past the list's end empty;
    // this second pass fills them by going round. Without an anchor it starts at the active cell's
    // merchandise or the view's own.
    if (m_pPageAnchor)
        SetMerchToSubViews(m_pPageAnchor);
    else if (CMerch* pMerch = GetMerchXml())
        SetMerchToSubViews(pMerch);
    if (iType != ESVTTrend)
        AddDefaultIndex();
}

void CIoViewDuoGuTongLie::ShowMerch(CMerch* pMerch)
{
    if (m_iCellCount == 0)
        return;
    CMerch* pAnchor = pMerch ? pMerch : m_pMerchXml;
    if (!pAnchor)
        return;
    // Recorded before filling, so that a later change of type or size begins the page at the same
    // merchandise.
    m_pPageAnchor = pAnchor;
    SetMerchToSubViews(pAnchor);
    AddDefaultIndex();  // the K-line cells of types 0 and 2
}

void CIoViewDuoGuTongLie::SetCurrentCellMerch(CMerch* pMerch)
{
    CMerch* pShow = pMerch ? pMerch : m_pMerchXml;
    CIoViewBase* pCell = GetActiveIoView();
    if (!pShow || !pCell)
        return;
    // Only the active cell changes. The anchor stays, so the next refill of the page from it
    // replaces this choice.
    GiveCell(pCell, pShow);
}

void CIoViewDuoGuTongLie::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Being told the present merchandise again does nothing, which keeps the cells and the user's
    // place on the page as they are.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    m_pMerchXml = pMerch;
    ShowMerch(pMerch);
    // ShowMerch shows nothing while there are no cells. The timer then tries once more after 50
    // milliseconds.
    if (!m_pShownMerch && m_hWnd)
        SetTimer(kTimerFirstMerch, 50, nullptr);
}

// A positive count goes back and a negative one forward, matching the sign of the mouse wheel. A
// page is as many merchandise as there are positions.
void CIoViewDuoGuTongLie::PageMerchs(int iPages)
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    const int n = MerchsPerPage();
    if (iPages == 0 || n <= 0)
        return;
    // The start is read from the first cell and not from the anchor, since that cell may have been
    // given another merchandise on its own. A position count above zero guarantees that the cell
    // exists.
    CMerch* pFirst = aViews[0]->GetMerchXml();
    if (!pFirst)
        return;
    CMerch* m = pFirst;
    if (iPages > 0) {
        // Back: at the list's start the page begins with its first merchandise.
        for (int i = 0; i < iPages * n; ++i) {
            CMerch* pPrev = StepMerch(m, true);
            // With 6 positions and a page starting at the fourth merchandise, going back one page
            // takes three steps and stops at the first.
            if (!pPrev)
                break;
            m = pPrev;
        }
    } else {
        // Forward: past the list's end the pages start again at its first merchandise.
        for (int i = 0; i < -iPages * n; ++i) {
            CMerch* pNext = StepMerch(m, false);
            if (!pNext) {
                // With 10 merchandise and 6 positions, a page starting at the seventh meets the
                // end after three steps. The leftover steps are dropped and the new page starts at
                // the first merchandise.
                m = FirstOfList(m);
                break;
            }
            m = pNext;
        }
    }
    if (!m)
        return;
    m_pPageAnchor = m;
    m_pShownMerch = m;
    CMerch* pCur = m;
    for (int i = 0; i < n; ++i) {
        GiveCellsOfPosition(i, pCur);
        // A page running past the list's end goes on with its first merchandise: never a
        // cell without one.
        CMerch* pNext = StepMerch(pCur, false);
        // For 10 merchandise and 6 positions, a page that starts at the seventh therefore shows 7,
        // 8, 9, 10, 1 and 2. FirstOfList walks the whole list back, which happens only at the end.
        pCur = pNext ? pNext : FirstOfList(pCur);
    }
}

// Opens the active cell's merchandise in a full chart, of K-line or trend kind like the cell. For
// a K-line cell the cycle is carried over as well, so the full chart shows the same bars the cell
// did.
void CIoViewDuoGuTongLie::OpenActiveMerchChart()
{
    CIoViewBase* pCell = GetActiveIoView();
    CMerch* pMerch = pCell ? pCell->GetMerchXml() : nullptr;
    if (!pMerch)
        return;
    auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pCell);
    CIoViewBase* pShown = OpenFullChart(pKLine ? 33352 : 33351, pMerch);
    auto* pFull = pKLine ? DYNAMIC_DOWNCAST(CIoViewKLine, pShown) : nullptr;
    // If the full view is no K-line chart, or turns out to be the cell itself, there is nothing to
    // carry over.
    if (!pFull || pFull == pKLine)
        return;
    T_MerchNodeUserData* pFrom = pKLine->GetMainData();
    T_MerchNodeUserData* pTo = pFull->GetMainData();
    if (!pFrom || !pTo || pFrom->m_eTimeIntervalFull == pTo->m_eTimeIntervalFull)
        return;
    // A user-defined day or minute cycle is complete only with its multiple, so that is copied
    // before SetTimeInterval is called. A cell on a 7-minute cycle hands over the 7 along with the
    // cycle.
    const E_NodeTimeInterval eCycle = pFrom->m_eTimeIntervalFull;
    if (eCycle == ENTIDayUser)
        pTo->m_iTimeUserMultipleDays = pFrom->m_iTimeUserMultipleDays;
    else if (eCycle == ENTIMinuteUser)
        pTo->m_iTimeUserMultipleMinutes = pFrom->m_iTimeUserMultipleMinutes;
    pFull->SetTimeInterval(pTo, eCycle);
    pFull->SetCurveTitle(pTo);
    pFull->RequestViewData();
    pFull->ReDrawAysnc();
}

// Returns the view that is active after the page was opened, which need not be a chart, so the
// caller checks its type. Null means the chart could not be opened.
CIoViewBase* CIoViewDuoGuTongLie::OpenFullChart(int iCommand, CMerch* pMerch)
{
    CMainFrame* pMain = DuoGuMainFrame();
    if (!pMain || !pMerch)
        return nullptr;
    // The chart's own view comes to the front of its page, so the cycle reaches it.
    if (!pMain->ShowMerchChart(iCommand, pMerch->GetCode(), pMerch->GetMarketId(), 0))
        return nullptr;
    return pMain->GetActiveIoView();
}

// ---- the view base ------------------------------------------------------------------------------

CIoViewBase* CIoViewDuoGuTongLie::GetActiveIoView()
{
    // Null while there are no cells or when the index lies past a smaller set of them, so callers
    // have to check.
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    return m_iActiveIndex >= 0 && m_iActiveIndex < aViews.GetSize() ? aViews[m_iActiveIndex] : nullptr;
}

// The active cell answers for the whole view; the view's own merchandise is used only when that
// cell is absent or empty.
CMerch* CIoViewDuoGuTongLie::GetMerchXml()
{
    CIoViewBase* pCell = GetActiveIoView();
    CMerch* pMerch = pCell ? pCell->GetMerchXml() : nullptr;
    return pMerch ? pMerch : m_pMerchXml;
}

void CIoViewDuoGuTongLie::OnEscBackFrameMerch(CMerch* pMerch)
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    // The first match wins. In the mixed type that is the K-line cell, as those come first in the
    // list.
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
        if (pMerch && aViews[i]->GetMerchXml() == pMerch) {
            SetActiveSubView(int(i));
            return;
        }
}

void CIoViewDuoGuTongLie::SetChildFrameTitle()
{
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, m_hWnd ? GetParentFrame() : nullptr))
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewDuoGuTongLie::OnIoViewActive()
{
    // This handler can also run while the view is not the active one in its frame, so the state is
    // asked for and the hot keys are claimed only if it is.
    const BOOL bActive = IsActiveInFrame() ? TRUE : FALSE;
    m_bActive = bActive;
    if (CIoViewBase* pCell = GetActiveIoView()) {
        pCell->SetActiveFlag(bActive);
        DuoGuRedrawCell(pCell);
    }
    CIoViewBase::OnIoViewActive();
    if (bActive)
        RegisterHotKeyTarget(1, EHKTCount);
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd) {
        Invalidate();
        SetFocus();
    }
}

void CIoViewDuoGuTongLie::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (CIoViewBase* pCell = GetActiveIoView()) {
        pCell->SetActiveFlag(FALSE);
        DuoGuRedrawCell(pCell);
    }
    // Withdrawn on leaving, so that keyboard choices no longer come to this view. The destructor
    // and OnDestroy do the same in case it goes while active.
    RegisterHotKeyTarget(0, EHKTCount);
    if (m_hWnd)
        Invalidate();
}

void CIoViewDuoGuTongLie::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    // The base runs first, so that what it changes in the colour and font arrays is passed on to
    // the cells.
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    CopyFaceToSubViews();
    if (m_hWnd)
        Invalidate();
}

// ---- XML -----------------------------------------------------------------------------------------

bool CIoViewDuoGuTongLie::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || CString(DuoGuWide(pElement->Value())) != GetXmlElementValue())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || DuoGuWide(pszType) != CIoViewManager::GetIoViewString(this))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (const char* psz = pElement->Attribute(GetXmlElementAttrShowTabName()))
        m_StrTabName = DuoGuWide(psz);
    if (const char* psz = pElement->Attribute(GetXmlElementAttrShowTabTradName()))
        m_StrTabTradName = DuoGuWide(psz);
    int iMarketId = -1;
    DuoGuReadInt(pElement, GetXmlElementAttrMarketId(), iMarketId);
    const CString StrCode = DuoGuWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    int iValue = 0;
    // Read with limits: a type of 7 becomes 2, and a missing attribute keeps the present value.
    // The old cells are replaced only after type, rows and columns are all known.
    if (DuoGuReadInt(pElement, "SubViewType", iValue))
        m_iSubViewType = std::clamp(iValue, 0, 2);
    if (DuoGuReadInt(pElement, "SubViewRowCount", iValue))
        m_iRows = std::clamp(iValue, 1, int(kMaxRows));
    if (DuoGuReadInt(pElement, "SubViewColCount", iValue))
        m_iColumns = std::clamp(iValue, 1, int(kMaxColumns));
    if (m_iSubViewType == ESVTKLineTrend)
        m_iRows = 2;
    m_iCellCount = m_iRows * m_iColumns;
    DeleteSubViews();
    CreateSubViews();
    CMerch* pMerch = nullptr;
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (pMerchs && !StrCode.IsEmpty() && pMerchs->FindMerch(StrCode, iMarketId, pMerch) && pMerch) {
        m_pPageAnchor = pMerch;
        // Called directly because OnVDataMerchChanged returns at once when the view already has
        // this merchandise, and the cells made just above would then stay without one.
        SetMerchToSubViews(pMerch);
        OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    }
    CopyFaceToSubViews();
    return true;
}

// The names have to match those FromXml reads, and the stored type is the plain number, so
// renumbering the types would change the meaning of saved layouts.
void CIoViewDuoGuTongLie::AddXmlExtraAttributes(TiXmlElement& Element)
{
    Element.SetAttribute("SubViewType", m_iSubViewType);
    Element.SetAttribute("SubViewRowCount", m_iRows);
    Element.SetAttribute("SubViewColCount", m_iColumns);
}

CString CIoViewDuoGuTongLie::ToXml()
{
    return ToXmlSimple();
}

CString CIoViewDuoGuTongLie::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}

// ---- window ----------------------------------------------------------------------------------------

int CIoViewDuoGuTongLie::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    return 0;
}

void CIoViewDuoGuTongLie::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutSubViews();
}

void CIoViewDuoGuTongLie::OnPaint()
{
    // Created before the early returns, because its construction marks the area as painted;
    // without it Windows would keep sending paint messages during a drag.
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (m_iCellCount <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(&dcPaint, &rc);
    const COLORREF clrBack = GetIoViewColor(ESCBackground);
    dc.FillSolidRect(rc, clrBack);
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    Gdiplus::Graphics Graphics(dc.GetSafeHdc());
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        if (!aViews[i]->GetSafeHwnd())
            continue;
        CRect rcCell;
        aViews[i]->GetWindowRect(&rcCell);
        ScreenToClient(&rcCell);
        const bool bActive = i == m_iActiveIndex;
        // The active frame is drawn one pixel outside the cell, in the gap LayoutSubViews left. A
        // cell from 1 to 199 gets its frame at 0 and 200, where the child window does not cover
        // it.
        if (bActive)
            rcCell.InflateRect(1, 1);
        const COLORREF clr = bActive ? CSkinManager::Ins()->GetOneColor(ESOCActiveFrame) : clrBack;
        Gdiplus::Pen Pen(Gdiplus::Color::FromCOLORREF(clr), 1.0f);
        const Gdiplus::Point aCorners[4] = {{rcCell.left, rcCell.top},
                                            {rcCell.right, rcCell.top},
                                            {rcCell.right, rcCell.bottom},
                                            {rcCell.left, rcCell.bottom}};
        Graphics.DrawPolygon(&Pen, aCorners, 4);
    }
}

BOOL CIoViewDuoGuTongLie::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Claims the background as erased. OnPaint fills it in a memory bitmap instead, which avoids
    // flicker.
    return TRUE;
}

void CIoViewDuoGuTongLie::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd, (void)point;  // the view has no menu of its own
}

void CIoViewDuoGuTongLie::OnDestroy()
{
    RegisterHotKeyTarget(0, EHKTCount);
    // The cells are removed while their parent window still exists. The same call in the
    // destructor then finds empty lists and does nothing.
    DeleteSubViews();
    CIoViewBase::OnDestroy();
}

// Takes a point in this view's client coordinates and returns the index in the order of
// GetSubViews, or -1 for the gaps between the cells.
int CIoViewDuoGuTongLie::HitCell(CPoint ptClient) const
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        if (!aViews[i]->GetSafeHwnd())
            continue;
        CRect rc;
        aViews[i]->GetWindowRect(&rc);
        const_cast<CIoViewDuoGuTongLie*>(this)->ScreenToClient(&rc);
        if (rc.PtInRect(ptClient))
            return int(i);
    }
    return -1;
}

int CIoViewDuoGuTongLie::CellIndexOfWindow(HWND hWnd) const
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetSubViews(aViews);
    // Climbs from the window through its parents, so a control inside a cell counts as that cell.
    // The climb ends at this view, which itself gives -1.
    for (; hWnd && hWnd != m_hWnd; hWnd = ::GetParent(hWnd))
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
            if (aViews[i]->GetSafeHwnd() == hWnd)
                return int(i);
    return -1;
}

void CIoViewDuoGuTongLie::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int i = HitCell(point);
    if (i >= 0 && i != m_iActiveIndex)
        SetActiveSubView(i);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewDuoGuTongLie::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
}

void CIoViewDuoGuTongLie::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
}

LRESULT CIoViewDuoGuTongLie::OnMouseLeave(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CIoViewDuoGuTongLie::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

void CIoViewDuoGuTongLie::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OpenActiveMerchChart();
    CIoViewBase::OnLButtonDblClk(nFlags, point);
}

void CIoViewDuoGuTongLie::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerFirstMerch) {
        KillTimer(nIDEvent);
        // If merchandise has arrived since the timer was set, the page is left as it is.
        if (!m_pShownMerch)
            if (CMerch* pMerch = GetMerchXml())
                SetMerchToSubViews(pMerch);
    } else if (nIDEvent == kTimerDefaultIndex) {
        KillTimer(nIDEvent);
        if (m_pShownMerch)
            AddDefaultIndex();
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- keys ------------------------------------------------------------------------------------------

bool CIoViewDuoGuTongLie::IsOwnCellMessage(const MSG* pMsg) const
{
    // Both sides use this test: a cell calls it to let a message pass, and PreTranslateMessage
    // calls it to claim keys. A key added here also needs handling in HandleKey or before it, or
    // it would be swallowed without effect.
    if (!pMsg || CellIndexOfWindow(pMsg->hwnd) < 0)
        return false;
    if (pMsg->message == WM_MOUSEWHEEL || pMsg->message == WM_LBUTTONDBLCLK)
        return true;
    if (pMsg->message != WM_KEYDOWN)
        return false;
    switch (UINT(pMsg->wParam)) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_RETURN:
    case VK_F5:
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        // On a page of K-line cells these two keys stay with the focused chart; on the other types
        // they move the active cell.
        return m_iSubViewType != ESVTKLine;
    case VK_UP:
    case VK_DOWN:
        // GetKeyState is negative while the key is held down, so this is true when Ctrl is up.
        return ::GetKeyState(VK_CONTROL) >= 0;  // Ctrl with them changes the font
    default:
        return false;
    }
}

BOOL CIoViewDuoGuTongLie::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEWHEEL) {
        // The wheel distance is signed, hence the cast to short. A turn of 120 pages back once,
        // -240 pages forward twice, and anything smaller than 120 divides to 0, which PageMerchs
        // ignores.
        PageMerchs(short(HIWORD(pMsg->wParam)) / 120);
        return TRUE;
    }
    const int iCell = CellIndexOfWindow(pMsg->hwnd);
    if (pMsg->message == WM_LBUTTONDOWN && iCell >= 0 && iCell != m_iActiveIndex)
        SetActiveSubView(iCell);  // the cell takes the press as well
    if (pMsg->message == WM_LBUTTONDBLCLK && iCell >= 0) {
        SetActiveSubView(iCell);
        OpenActiveMerchChart();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN) {
        // F5 is swallowed before the base or the frame can act on it.
        if (pMsg->wParam == VK_F5)
            return TRUE;
        if (pMsg->wParam == VK_RETURN) {
            OpenActiveMerchChart();
            return TRUE;
        }
        // The keys of a cell that has the focus are the view's.
        if (iCell >= 0 && IsOwnCellMessage(pMsg)) {
            // Return and F5 were dealt with above, so the paging and arrow keys are what arrives
            // here. Returning TRUE keeps the message from being dispatched and handled a second
            // time in OnKeyDown.
            HandleKey(UINT(pMsg->wParam));
            return TRUE;
        }
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// Reached from PreTranslateMessage when a cell has the focus and from OnKeyDown when the view
// itself has it, so the keys work the same in both cases.
void CIoViewDuoGuTongLie::HandleKey(UINT nChar)
{
    switch (nChar) {
    case VK_PRIOR:
        PageMerchs(1);
        break;
    case VK_NEXT:
        PageMerchs(-1);
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        if (m_iSubViewType == ESVTKLine || m_iColumns < 1)
            break;
        CArray<CIoViewBase*, CIoViewBase*> aViews;
        GetSubViews(aViews);
        // Rounded up, so a last row with gaps still counts: 5 cells in 3 columns make (5 + 2) / 3
        // = 2 rows.
        const int iRowsInList = int((aViews.GetSize() + m_iColumns - 1) / m_iColumns);
        if (iRowsInList < 1)
            break;
        int iRow = m_iActiveIndex / m_iColumns;
        int iCol = m_iActiveIndex % m_iColumns;
        // The row is changed before the column because the test needs the old column. In 2 rows of
        // 3, going left from index 3 leads to 2, and from 0 round to 5; going right from 5 leads
        // back to 0.
        if (nChar == VK_LEFT) {
            if (iCol == 0)
                iRow = iRow == 0 ? iRowsInList - 1 : iRow - 1;
            iCol = iCol == 0 ? m_iColumns - 1 : iCol - 1;
        } else {
            if (iCol == m_iColumns - 1)
                iRow = iRow == iRowsInList - 1 ? 0 : iRow + 1;
            iCol = iCol == m_iColumns - 1 ? 0 : iCol + 1;
        }
        // If a row is incomplete the index can lie past the last cell; SetActiveSubView then keeps
        // the present one.
        SetActiveSubView(iRow * m_iColumns + iCol);
        break;
    }
    case VK_UP:
    case VK_DOWN:
        if (m_iSubViewType != ESVTKLine)
            break;
        // The key goes to each K-line cell and not just the active one, so the charts of the page
        // change together.
        for (INT_PTR i = 0; i < m_aKLineCells.GetSize(); ++i)
            nChar == VK_UP ? m_aKLineCells[i]->OnKeyUp() : m_aKLineCells[i]->OnKeyDown();
        break;
    default:
        break;
    }
}

void CIoViewDuoGuTongLie::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    HandleKey(nChar);
    CIoViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- the keyboard spirit -------------------------------------------------------------------------

LRESULT CIoViewDuoGuTongLie::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    // The message hands over ownership of the entry. Holding it at once means that the return
    // paths below free it.
    std::unique_ptr<CHotKey> pHotKey(reinterpret_cast<CHotKey*>(wParam));
    if (!pHotKey)
        return 0;
    CMainFrame* pMain = DuoGuMainFrame();
    const E_HotKeyType eKind = pHotKey->m_eHotKeyType;
    // Merchandise is taken in any type, an indicator only on a page of K-line cells. For a
    // forwarded entry, ownership is given up only after PostMessage has succeeded; if it fails the
    // entry is freed here.
    if (eKind != EHKTMerch && !(eKind == EHKTIndex && m_iSubViewType == ESVTKLine)) {
        // Entries the view does not take go on to the frame.
        if (pMain && pMain->GetSafeHwnd() && pMain->PostMessage(kMsgHotKeyChosen, reinterpret_cast<WPARAM>(pHotKey.get()), 0))
            pHotKey.release();
        return 0;
    }
    RegisterHotKeyTarget(1, EHKTCount);
    if (pMain)
        if (auto* pDlg = dynamic_cast<CKeyBoardDlg*>(pMain->GetKeyBoardDlg()))
            pDlg->SetInputFlag(1);
    if (eKind == EHKTMerch) {
        CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
        CMerch* pMerch = nullptr;
        if (pMerchs && pMerchs->FindMerch(pHotKey->m_StrParam, pHotKey->m_iMarketId, pMerch)) {
            if (!pMerch)
                return 0;
            GiveCell(GetActiveIoView(), pMerch);  // the other cells keep theirs
        }
    } else {
        // Unlike merchandise, a chosen indicator goes to each cell, so that the charts remain
        // comparable side by side.
        for (INT_PTR i = 0; i < m_aKLineCells.GetSize(); ++i)
            m_aKLineCells[i]->AddShowIndex(pHotKey->m_StrParam, 1, 0, 0);
    }
    return 1;
}
