/*
 * Shows a grid of child views of one class, each in its own host window, with consecutive
 * merchandise running through the cells row by row. FromXml needs the window to exist inside a
 * CMPIChildFrame; it reads the settings, builds hosts and children, hands out the merchandise and
 * then lays out the cells. Sizing, painting, paging and teardown all work on m_aChildren, whose
 * order is the cell order. The arrow keys turn the whole page, while a merchandise hot key changes
 * just the active child. ToXml writes back the attributes that FromXml reads.
 */
#include "ioview/hk/IoViewMostLucky.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/WrapView.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CIoViewMostLucky, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMostLucky, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(0x600, &CIoViewMostLucky::OnHotKeyMsg)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int CIoViewMostLucky::s_iControlId = CIoViewMostLucky::kFirstControlId;

namespace {

std::string MlUtf8(const CString& Str)
{
    // CT2A is a temporary that owns the converted text, so the text is copied into the string
    // before the temporary goes.
    return std::string(CT2A(Str, CP_UTF8));
}

CString MlWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// Null when the thread has no main window or it is of another class, so callers test the result.
CMainFrame* MlMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

CIoViewMostLucky::CIoViewMostLucky() = default;

CIoViewMostLucky::~CIoViewMostLucky()
{
    // Covers children still held when no WM_DESTROY came first; after OnDestroy the list is
    // already empty and this does nothing.
    DestroyChildren();
}

// The counter is static, so all grids draw from one series and their ids do not repeat between
// instances. It is raised before use: the first id is kFirstControlId + 1. Each cell takes two,
// one for the host and one for the child, so a 2 x 2 grid uses eight.
int CIoViewMostLucky::NextControlId()
{
    return ++s_iControlId;
}

// ---- window ---------------------------------------------------------------------------------------------

int CIoViewMostLucky::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Not the view base's creation steps: this view asks for nothing itself.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // Keeps the background fill in OnPaint from painting over the children.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // Creation is stopped by -1, so 1 counts as success here.
    return 1;
}

void CIoViewMostLucky::OnDestroy()
{
    // OnMsgHotKey makes the same call with 1.
    RegisterHotKeyTarget(0, EHKTCount);
    // Done while this window and its hosts still exist: WM_DESTROY reaches a parent before its
    // child windows are destroyed.
    DestroyChildren();
    CIoViewBase::OnDestroy();
}

void CIoViewMostLucky::OnSize(UINT, int, int)
{
    RecalcLayout();
}

BOOL CIoViewMostLucky::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Draws a closed one-pixel outline through five points, the last repeating the first. The right
// and bottom lines lie on rc.right and rc.bottom themselves, one pixel outside what a CRect counts
// as its inside.
void CIoViewMostLucky::DrawFrameRect(CDC* pDC, const CRect& rc, COLORREF clr)
{
    if (!pDC || rc.IsRectEmpty())
        return;
    Gdiplus::Graphics Graphics(pDC->GetSafeHdc());
    Gdiplus::Pen Pen(Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr)), 1.0f);
    const Gdiplus::Point aPoints[5] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom},
                                       {rc.left, rc.bottom}, {rc.left, rc.top}};
    Graphics.DrawLines(&Pen, aPoints, 5);
}

void CIoViewMostLucky::OnPaint()
{
    // Must be constructed before the early returns: it validates the update region, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // During a drag nothing is drawn and redraw stays locked until the next paint that gets past
    // this test.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    CMemDC dcMem(&dc, &rc);
    dcMem.FillSolidRect(rc, GetIoViewColor(ESCBorder));
    CMainFrame* pMain = MlMainFrame();
    if (!pMain)
        return;
    CIoViewBase* pActive = pMain->GetActiveIoView();
    for (CIoViewBase* pChild : m_aChildren) {
        if (!pChild || !pChild->GetSafeHwnd())
            continue;
        CRect rcChild;
        pChild->GetWindowRect(&rcChild);
        ScreenToClient(&rcChild);
        if (pChild == pActive) {
            // Grown by one pixel, the frame lies outside the child's window, where WS_CLIPCHILDREN
            // does not cut it off. CalcCellRects leaves the margin for it.
            rcChild.InflateRect(1, 1);
            DrawFrameRect(&dcMem, rcChild, CSkinManager::Ins()->GetOneColor(kActiveSkinColor));
        } else {
            DrawFrameRect(&dcMem, rcChild, GetIoViewColor(ESCBackground));
        }
    }
}

// ---- the grid -------------------------------------------------------------------------------------------

std::vector<CRect> CIoViewMostLucky::CalcCellRects(const CRect& rcClient, int iRows, int iColumns, int iGapH, int iGapV)
{
    std::vector<CRect> aCells;
    if (rcClient.IsRectEmpty() || iRows <= 0 || iColumns <= 0)
        return aCells;
    const int iWidth = std::max(0, rcClient.Width() - 2 - (iColumns - 1) * iGapH) / iColumns;
    const int iHeight = std::max(0, rcClient.Height() - 2 - (iRows - 1) * iGapV) / iRows;
    aCells.resize(size_t(iRows) * size_t(iColumns));
    for (int c = 0; c < iColumns; ++c)
        for (int r = 0; r < iRows; ++r) {
            CRect rc;
            rc.left = c * (iWidth + iGapH) + 1;
            rc.top = r * (iHeight + iGapV) + 1;
            rc.right = rc.left + iWidth;
            rc.bottom = rc.top + iHeight;
            // The last column takes up what the division left over: in the example its right edge
            // is 302 - 2 = 300, not 299. The active frame, one pixel further out, then draws its
            // right line on 301, the last visible pixel. Rows do the same at the bottom.
            if (c == iColumns - 1)
                rc.right = std::max(int(rc.right), int(rcClient.right)) - 2;
            if (r == iRows - 1)
                rc.bottom = std::max(int(rc.bottom), int(rcClient.bottom)) - 2;
            // The loops run column by column, but the index is row by row, to match the order of
            // m_aChildren.
            aCells[size_t(iColumns) * size_t(r) + size_t(c)] = rc;
        }
    return aCells;
}

void CIoViewMostLucky::RecalcLayout()
{
    // FromXml stores a new Row and Column before it rebuilds, so after a failed load the counts
    // may not fit the children still held. No layout is done then.
    if (!m_hWnd || m_aChildren.empty() || int(m_aChildren.size()) != m_iRowCount * m_iColumnCount)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const std::vector<CRect> aCells = CalcCellRects(rcClient, m_iRowCount, m_iColumnCount, m_iGapH, m_iGapV);
    for (size_t i = 0; i < aCells.size() && i < m_aChildren.size(); ++i) {
        CIoViewBase* pChild = m_aChildren[i];
        if (!pChild || !pChild->GetSafeHwnd())
            continue;
        CWnd* pHost = pChild->GetParent();
        if (!pHost || !pHost->IsKindOf(RUNTIME_CLASS(CView)))
            continue;
        const CRect& rc = aCells[i];
        // Has to be read before the two calls below, since both of them show their window.
        const bool bWasShown = pChild->IsWindowVisible() != FALSE;
        // The host takes the cell's place in the grid and the child fills the host from 0, 0. Both
        // move without redrawing; the single RedrawWindow at the end paints everything at once.
        pHost->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOREDRAW | SWP_SHOWWINDOW);
        pChild->SetWindowPos(&CWnd::wndTop, 0, 0, rc.Width(), rc.Height(), SWP_NOREDRAW | SWP_SHOWWINDOW);
        // A child made hidden let its first request go (views ask only while shown): it
        // asks now that it shows.
        if (!bWasShown && pChild->GetMerchXml())
            pChild->OnVDataForceUpdate();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CIoViewMostLucky::DestroyChildren()
{
    // The list is emptied first, so a paint or layout that arrives while windows are being
    // destroyed finds no half-deleted children. It also makes a second call harmless.
    std::vector<CIoViewBase*> aChildren;
    aChildren.swap(m_aChildren);
    for (CIoViewBase* pChild : aChildren) {
        if (!pChild)
            continue;
        if (pChild->m_hWnd) {
            CWnd* pHost = pChild->GetParent();
            if (pHost && DYNAMIC_DOWNCAST(CWrapView, pHost))
                pHost->DestroyWindow();  // the host takes the child's window with it
            // MFC clears m_hWnd when a window is destroyed, so this applies just to a child that
            // did not go with a host.
            if (pChild->m_hWnd)
                pChild->DestroyWindow();
        }
        delete pChild;
    }
}

// The first child gets pMerch and each later one its successor. When the successors run out, the
// remaining children keep what they had.
void CIoViewMostLucky::HandOutMerchs(CMerch* pMerch)
{
    for (CIoViewBase* pChild : m_aChildren) {
        if (!pMerch)
            break;
        if (pChild) {
            pChild->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
            pChild->OnVDataForceUpdate();
        }
        pMerch = GetNextMerch(pMerch, 0);
    }
}

// The merchandise goes to the first cell and its successors to the others. It is also kept as
// m_pMerchXml, which ToXml saves. Only pMerch counts; the market id and code passed beside it are
// ignored.
void CIoViewMostLucky::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (!pMerch || !GetCenterManager())
        return;
    m_pMerchXml = pMerch;
    HandOutMerchs(pMerch);
}

// Moves the grid by a full page. With A B C D shown, forward starts after D and gives E F G H;
// backward from there starts before E and fills from the last cell, D C B A, so the reading order
// stays ascending. A child for which no merchandise is found keeps its own.
void CIoViewMostLucky::PageChildMerchs(bool bForward)
{
    if (m_aChildren.empty())
        return;
    const bool bWindow = m_hWnd != nullptr;
    if (bWindow)
        SendMessage(WM_SETREDRAW, 0, 0);
    if (bForward) {
        // Taken before the loop, which replaces the last child's merchandise as well.
        CMerch* pMerch = m_aChildren.back() ? m_aChildren.back()->GetMerchXml() : nullptr;
        for (CIoViewBase* pChild : m_aChildren) {
            if (!pChild)
                continue;
            pMerch = GetNextMerch(pMerch, 0);
            if (pMerch) {
                pChild->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
                pChild->OnVDataForceUpdate();
            }
        }
    } else {
        CMerch* pMerch = m_aChildren.front() ? m_aChildren.front()->GetMerchXml() : nullptr;
        for (auto it = m_aChildren.rbegin(); it != m_aChildren.rend(); ++it) {
            CIoViewBase* pChild = *it;
            if (!pChild)
                continue;
            pMerch = GetNextMerch(pMerch, 1);
            if (pMerch) {
                pChild->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
                pChild->OnVDataForceUpdate();
            }
        }
    }
    if (bWindow) {
        SendMessage(WM_SETREDRAW, 1, 0);
        // Nothing was drawn while redraw was off, so the whole grid has to be painted explicitly.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

// ---- input ----------------------------------------------------------------------------------------------

BOOL CIoViewMostLucky::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_LEFT:
        case VK_UP:
            // Returning TRUE consumes the key, so the child with the focus does not see the
            // arrows.
            PageChildMerchs(false);
            return TRUE;
        case VK_RIGHT:
        case VK_DOWN:
            PageChildMerchs(true);
            return TRUE;
        default:
            break;
        }
    }
    // A press anywhere moves the frame of the active child.
    if (pMsg->message == WM_LBUTTONDOWN && m_hWnd)
        Invalidate();
    return CControlBase::PreTranslateMessage(pMsg);
}

// wParam carries a heap CHotKey that this method owns. A key of another type is posted on to the
// main frame and ownership goes with it, so it must not be deleted here.
LRESULT CIoViewMostLucky::OnMsgHotKey(WPARAM wParam, LPARAM lParam)
{
    CMainFrame* pMain = MlMainFrame();
    auto* pKeyIn = reinterpret_cast<CHotKey*>(wParam);
    if (!pKeyIn)
        return 0;
    // Nobody else takes the key without a main frame: it goes here rather than leak.
    if (!pMain) {
        delete pKeyIn;
        return 0;
    }
    if (pKeyIn->m_eHotKeyType != EHKTMerch) {
        pMain->PostMessage(0x600, wParam, lParam);
        return 0;
    }
    // From here on every return frees the key.
    const std::unique_ptr<CHotKey> pKey(pKeyIn);
    RegisterHotKeyTarget(1, EHKTCount);
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (!pMerchs || !pMerchs->FindMerch(pKey->m_StrParam, pKey->m_iMarketId, pMerch))
        return 1;
    if (!pMerch)
        return 0;
    CIoViewBase* pActive = pMain->GetActiveIoView();
    CWnd* pHost = pActive && pActive->m_hWnd ? pActive->GetParent() : nullptr;
    // The hosts are direct children of this window, so this tells whether the active view is one
    // of the grid's cells. If so, only that cell changes and its neighbours keep theirs; another
    // active view leaves it to the main frame.
    if (pHost && pHost->GetParent() == this) {
        pActive->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        pActive->OnVDataForceUpdate();
    } else if (pActive) {
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
    }
    return 1;
}

// ---- settings ---------------------------------------------------------------------------------------------

bool CIoViewMostLucky::FromXml(TiXmlElement* pElement)
{
    // A wrong element, a missing center manager or another view's type is refused before any
    // setting changes.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0 ||
        !GetCenterManager())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || MlWide(pszType) != CIoViewManager::GetIoViewString(this))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);

    if (const char* psz = pElement->Attribute("ChildView"))
        m_StrChildView = MlWide(psz);
    if (const char* psz = pElement->Attribute("Row"))
        m_iRowCount = std::atoi(psz);
    // An absent attribute keeps the current value, while text that is not a number becomes 0.
    if (const char* psz = pElement->Attribute("Column"))
        m_iColumnCount = std::atoi(psz);
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const CString StrCode = pszCode ? MlWide(pszCode) : CString(L"00001");
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : 2002;
    if (const char* psz = pElement->Attribute("TabName"))
        m_StrOwnTabName = MlWide(psz);
    if (const char* psz = pElement->Attribute("ChildViewTabName"))
        m_StrChildTabName = MlWide(psz);
    if (const char* psz = pElement->Attribute("SpliteH"))
        m_iGapH = std::max(0, std::atoi(psz));
    if (const char* psz = pElement->Attribute("SpliteV"))
        m_iGapV = std::max(0, std::atoi(psz));

    // The class and the frame are looked up before the old grid is destroyed, so an unknown child
    // name leaves the old children in place.
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByXmlName(m_StrChildView);
    if (!pObject || !pObject->m_pRuntimeClass)
        return false;
    CMPIChildFrame* pFrame = nullptr;
    for (CWnd* p = m_hWnd ? GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pFound = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
            pFrame = pFound;
            break;
        }
    if (!pFrame)
        return false;

    // A second load rebuilds the grid: the old children and their hosts go first, and a
    // build that fails takes with it what it made.
    DestroyChildren();
    // Each factor is limited by itself: -2 rows and -3 columns give 0 cells, where their plain
    // product would be 6. Zero cells is a valid, empty grid.
    const int iCells = std::max(0, m_iRowCount) * std::max(0, m_iColumnCount);
    auto fail = [this]() {
        DestroyChildren();
        return false;
    };
    for (int i = 0; i < iCells; ++i) {
        CWrapView* pHost = pFrame->CreateWrapView(this, UINT(NextControlId()));
        if (!pHost)
            return fail();
        pHost->SetParent(this);
        CObject* pMade = pObject->m_pRuntimeClass->CreateObject();
        auto* pChild = dynamic_cast<CIoViewBase*>(pMade);
        if (!pChild) {
            // This host is not yet reachable through m_aChildren, so it is destroyed by hand;
            // fail() removes the cells finished earlier.
            delete pMade;
            pHost->DestroyWindow();
            return fail();
        }
        // Set before Create, so the child's own creation handlers already find the tab name and
        // the manager.
        pChild->m_StrTabName = m_StrChildTabName;
        pChild->SetCenterManager(GetCenterManager());
        LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
        // Created hidden and with no size; RecalcLayout places and shows it.
        if (!pChild->Create(pszClass, L"", WS_CHILD | 0x100, CRect(0, 0, 0, 0), pHost, UINT(NextControlId()))) {
            delete pChild;
            pHost->DestroyWindow();
            return fail();
        }
        m_aChildren.push_back(pChild);
    }
    if (int(m_aChildren.size()) != iCells)
        return fail();

    CMerch* pMerch = nullptr;
    if (CMerchManager* pMerchs = GetCenterManager()->GetMerchManager())
        pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    // Handed out before the layout, because RecalcLayout asks for data only for children that
    // already have merchandise. If the code is not found, the grid is still built and the load
    // succeeds.
    if (pMerch) {
        m_pMerchXml = pMerch;
        HandOutMerchs(pMerch);
    }
    RecalcLayout();
    return true;
}

CString CIoViewMostLucky::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), MlUtf8(CIoViewManager::GetIoViewString(this)).c_str());
    // Without merchandise the same defaults are written that FromXml assumes for absent
    // attributes, 00001 and 2002. The temporary strings live until the end of each call, long
    // enough for TinyXML to copy them.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? MlUtf8(m_pMerchXml->GetCode()).c_str() : "00001");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : 2002);
    Element.SetAttribute("ChildView", MlUtf8(m_StrChildView).c_str());
    Element.SetAttribute("Row", m_iRowCount);
    Element.SetAttribute("Column", m_iColumnCount);
    Element.SetAttribute("TabName", MlUtf8(m_StrOwnTabName).c_str());
    Element.SetAttribute("ChildViewTabName", MlUtf8(m_StrChildTabName).c_str());
    Element.SetAttribute("SpliteH", m_iGapH);
    Element.SetAttribute("SpliteV", m_iGapV);
    return FinishIoViewXml(Element);
}
