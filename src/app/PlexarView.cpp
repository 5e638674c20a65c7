/*
 * Implements one pane of a page: a window around a CIoViewManager that can be saved as XML, split,
 * zoomed over the page, used as source or target of a content drag, and printed.
 * PreTranslateMessage sees mouse and key input first and turns it into SplitView,
 * DropDraggedMerch, ToggleF9Max or OpenChartOf. The panes share static registers for the live
 * views, the zoomed view of each frame and the running content drag, and the destructor takes a
 * pane out of them. Splitting and zooming need a CMPIChildFrame among the parents. A print passes
 * through OnBeginPrinting, PrintPage and OnEndPrinting.
 */
#include "app/PlexarView.h"
#include "quotemodel/Merch.h"

#include "common/AdjustViewLayoutDlg.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"

#include "atltime.h"

#include "common/AdjustViewLayoutDlg.h"
#include "common/MemDC.h"
#include "common/UITips.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "plotcore/ChartRegion.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CPlexarView, CView)

BEGIN_MESSAGE_MAP(CPlexarView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_MOUSELEAVE()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(UM_PlexarViewAlive, &CPlexarView::OnMsgAlive)
    ON_MESSAGE(UM_PlexarViewSplit, &CPlexarView::OnMsgSplit)
    ON_MESSAGE(UM_PlexarViewXml, &CPlexarView::OnMsgXml)
    ON_MESSAGE(UM_PlexarViewSplitTrackDel, &CPlexarView::OnMsgSplitTrackDel)
    ON_MESSAGE(UM_PlexarViewTag, &CPlexarView::OnMsgTag)
    ON_COMMAND(32773, &CPlexarView::OnSplitRight)
    ON_COMMAND(32774, &CPlexarView::OnSplitLeft)
    ON_COMMAND(32775, &CPlexarView::OnSplitTop)
    ON_COMMAND(32776, &CPlexarView::OnSplitBottom)
    ON_COMMAND(32777, &CPlexarView::OnSplitTab)
    ON_COMMAND(32778, &CPlexarView::OnCloseSplitPane)
    ON_COMMAND(32779, &CPlexarView::OnAdjustViewLayout)
    ON_UPDATE_COMMAND_UI(32779, &CPlexarView::OnUpdateAdjustViewLayout)
    ON_COMMAND(46001, &CPlexarView::OnMinMax)
    ON_UPDATE_COMMAND_UI(46001, &CPlexarView::OnUpdateMinMax)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

constexpr int kEdgeZone = 3;       // pixels along the page's client rectangle
constexpr UINT kBlankViewMenu = 425;  // "空白视图"
// An edge drag must end at least this many pixels from both sides of the pane to count as a split.
constexpr int kMinDragDistance = 50;
// A pane of exactly this width or height is still refused; 101 pixels is the smallest that can be
// split.
constexpr int kMinSplitSize = 100;

// The tab window met first on the way up from pStart, before the page frame; null for none.
CTabSplitWnd* EnclosingTabWindow(CWnd* pStart)
{
    for (CWnd* p = pStart; p && !p->IsKindOf(RUNTIME_CLASS(CFrameWnd)); p = p->GetParent())
        if (auto* pTabs = DYNAMIC_DOWNCAST(CTabSplitWnd, p))
            return pTabs;
    return nullptr;
}

// Raw pointers, entered by the constructor and removed by the destructor. A view is listed before
// it has a window, so users of the list test m_hWnd. The local static is built at first use,
// independent of the start-up order of other statics.
std::vector<CPlexarView*>& AllViews()
{
    static std::vector<CPlexarView*> views;
    return views;
}

// Keyed by the frame's window handle, so a frame has at most one zoomed view here.
std::map<HWND, CPlexarView*>& F9MaxViews()
{
    static std::map<HWND, CPlexarView*> views;
    return views;
}

// A press in a draggable area arms the drag and a later mouse move sets bMoved. The button release
// needs both, so a plain click drops nothing.
struct ContentDrag {
    BOOL bArmed = FALSE;
    BOOL bMoved = FALSE;
    CPlexarView* pSource = nullptr;
};
ContentDrag& TheContentDrag()
{
    static ContentDrag drag;
    return drag;
}

// Returns a reference, so the same function serves for reading and for setting the handler. Null
// means that the main frame opens the chart.
CPlexarView::OpenChartFn& OpenChartHandler()
{
    static CPlexarView::OpenChartFn pfn = nullptr;
    return pfn;
}

void DefaultTips(HWND hOwner, const CString& StrText, const CString& StrCaption, UINT uType)
{
    ShowTipsBox(hOwner, std::wstring((LPCWSTR)StrText), std::wstring((LPCWSTR)StrCaption), int(uType),
                CSkinManager::GetSkinType() == ESTWhite);
}

// Never holds null: it starts with DefaultTips, and SetTipsHandler puts that back when given null.
CPlexarView::TipsFn& TipsHandler()
{
    static CPlexarView::TipsFn pfn = &DefaultTips;
    return pfn;
}

// Edge-drag cursors: the program's resources when present, else the system's.
HCURSOR EdgeCursor(int iId)
{
    if (HCURSOR h = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(iId)))
        return h;
    switch (iId) {
    case 290: return ::LoadCursor(nullptr, IDC_SIZENS);
    case 291:
    case 292: return ::LoadCursor(nullptr, IDC_SIZEWE);
    // Reached by 293 to 295, the cursors WM_MOUSEMOVE shows while the drag is too close to a side
    // to split.
    default: return ::LoadCursor(nullptr, IDC_NO);
    }
}

CString AppName()
{
    CWinApp* pApp = AfxGetApp();
    return (pApp && pApp->m_pszAppName) ? CString(pApp->m_pszAppName) : CString();
}

// The return value tells whether the attribute exists, not whether it is on. A missing attribute
// leaves iValue alone; "2" is stored as 1 and text without a number as 0.
BOOL ReadFlag(TiXmlElement* pElement, const char* pszName, int& iValue)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz)
        return FALSE;
    iValue = std::atoi(psz) != 0 ? 1 : 0;
    return TRUE;
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

CPlexarView::CPlexarView()
{
    AllViews().push_back(this);
    if (CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pMain->AddPlexarView(this);
}

CPlexarView::~CPlexarView()
{
    // The main window may be gone or of another class by now, in which case there is nothing to
    // sign off from.
    if (CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pMain->RemovePlexarView(this);
    auto& views = AllViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // erase returns the following entry, so the iterator stays valid while entries are removed;
    // one view could be registered under several frames.
    for (auto it = F9MaxViews().begin(); it != F9MaxViews().end();) {
        if (it->second == this)
            it = F9MaxViews().erase(it);
        else
            ++it;
    }
    // A drag whose source disappears is dropped, because the button release would otherwise use
    // the dead pointer.
    if (TheContentDrag().pSource == this)
        TheContentDrag() = ContentDrag{};
    if (m_hPrintSnapshot)
        ::DeleteObject(m_hPrintSnapshot);
}

const std::vector<CPlexarView*>& CPlexarView::GetAllPlexarViews()
{
    return AllViews();
}

void CPlexarView::PostNcDestroy()
{
    // Must come before the base call, which deletes this object; nothing may touch a member after
    // that.
    CAdjustViewLayoutDlg::OnPaneDestroyed(this);  // an open layout dialog lets go of this pane
    CView::PostNcDestroy();  // deletes the view
}

int CPlexarView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Takes away the sunken system edge, leaving the one-pixel ring of DrawBorder as the pane's
    // frame.
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // Without its manager the pane is useless: -1 makes the creation of the window fail.
    if (!m_IoViewManager.Create(0x50000101, this, CIoViewManager::kControlId))
        return -1;
    return 0;
}

void CPlexarView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the manager's window.
    if (m_IoViewManager.m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        // Leaves one pixel on each side for DrawBorder: a client area of 400 by 300 gives the
        // manager 398 by 298 at (1, 1).
        rc.DeflateRect(1, 1);
        // A client area less than two pixels wide or high would turn negative here, so it becomes
        // an empty rectangle.
        if (rc.Width() < 0 || rc.Height() < 0)
            rc.SetRectEmpty();
        m_IoViewManager.MoveWindow(rc);
    }
}

BOOL CPlexarView::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, which avoids flicker: the manager's window covers the
    // inside and DrawBorder paints the ring.
    return TRUE;
}

void CPlexarView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    m_IoViewManager.ActivateCurrentIoView();
}

void CPlexarView::OnPaint()
{
    // Constructing and destroying the paint DC validates the update region; without it Windows
    // would keep sending WM_PAINT. The drawing itself uses the client DC of DrawBorder.
    CPaintDC dc(this);
    (void)dc;
    DrawBorder();
}

void CPlexarView::OnMouseLeave() {}

// Stays empty because OnPaint does not call it for the screen and OnPrint goes to PrintPage; CView
// demands an override.
void CPlexarView::OnDraw(CDC*) {}

// ---- layout element ---------------------------------------------------------------------------------

BOOL CPlexarView::FromXml(CWnd* pParent, TiXmlElement* pElement)
{
    // Remains 1 on the early FALSE returns and is cleared only once the manager's element has been
    // found.
    m_bLayoutPending = 1;
    if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return FALSE;

    if (ReadFlag(pElement, "bActive", m_bActiveXml) && m_bActiveXml) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SetActiveView(this, TRUE);
        // The enclosing tab window activates it when its page is shown.
        if (CTabSplitWnd* pTabs = EnclosingTabWindow(pParent))
            pTabs->AddActiveChildView(this);
    }
    if (ReadFlag(pElement, "bActiveOnly", m_bActiveOnly) && m_bActiveOnly) {
        if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pMain->SetActiveOnlyView(this);
    }
    ReadFlag(pElement, "bMinMax", m_bMinMax);
    ReadFlag(pElement, "CanF7", m_bCanF7);
    if (m_bMinMax) {
        // The minimum falls back to 0 when its attribute is missing, while a missing maximum keeps
        // the value the pane already has.
        m_iMinX = m_iMinY = 0;
        if (const char* p = pElement->Attribute("MinX")) m_iMinX = std::atoi(p);
        if (const char* p = pElement->Attribute("MinY")) m_iMinY = std::atoi(p);
        if (const char* p = pElement->Attribute("MaxX")) m_iMaxX = std::atoi(p);
        if (const char* p = pElement->Attribute("MaxY")) m_iMaxY = std::atoi(p);
    }
    int bF9 = 0;
    if (ReadFlag(pElement, "bF7Max", bF9) && bF9) {
        // Only registers the pane as the zoomed one; windows are moved and hidden in ApplyF9Max,
        // which is not called here.
        if (CMPIChildFrame* pFrame = GetChildFrame())
            SetF9MaxPlexarView(pFrame, this);
    }

    // Only the first child element is looked at, so the manager's element must come first.
    TiXmlElement* pChild = pElement->FirstChildElement();
    if (!pChild || std::strcmp(pChild->Value(), CIoViewManager::GetXmlElementValue()) != 0)
        return FALSE;
    m_bLayoutPending = 0;
    return m_IoViewManager.FromXml(pChild);
}

// Counterpart of FromXml and must use the same attribute names. The size limits are written even
// when bMinMax is 0, though FromXml then ignores them.
CString CPlexarView::ToXml()
{
    CString Str;
    CString StrName(GetXmlElementValue());
    Str.Format(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\"  %s=\"%d\"  %s=\"%d\"  %s=\"%d\"  %s=\"%d\" %s=\"%d\">\n",
               (LPCWSTR)StrName, L"bActive", m_bActiveXml != 0, L"bActiveOnly", m_bActiveOnly != 0, L"bF7Max",
               IsF9MaxView() ? 1 : 0, L"bMinMax", m_bMinMax, L"MinX", m_iMinX, L"MinY", m_iMinY, L"MaxX", m_iMaxX,
               L"MaxY", m_iMaxY, L"CanF7", m_bCanF7);
    Str += m_IoViewManager.ToXml();
    Str += L"</" + StrName + L">\n";
    return Str;
}

// The element carries no attributes, so FromXml leaves the pane's flags at their current values.
CString CPlexarView::GetDefaultXml(int iGroupId, int iFlag, CIoViewReport* pReport)
{
    CString StrName(GetXmlElementValue());
    CString Str = L"<" + StrName + L"> \n";
    Str += CIoViewManager::GetDefaultXml(iGroupId, iFlag, pReport);
    Str += L"</" + StrName + L"> \n";
    return Str;
}

// ---- state ------------------------------------------------------------------------------------------

BOOL CPlexarView::IsEmptyView()
{
    // More than a query: it refreshes m_bEmpty, which the WM_LBUTTONDOWN handling reads directly
    // after calling this.
    m_bEmpty = m_IoViewManager.GetIoViewCount() == 0 ? 1 : 0;
    return m_bEmpty;
}

CMPIChildFrame* CPlexarView::GetChildFrame() const
{
    // Climbs the whole parent chain, passing splitters and tab windows on the way, until the page
    // frame is met.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (CMPIChildFrame* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p))
            return pFrame;
    return nullptr;
}

BOOL CPlexarView::IsF9MaxView()
{
    // A hidden pane never counts as zoomed, even when it is registered; ToXml then writes bF7Max
    // as 0.
    if (!m_hWnd || !IsWindowVisible())
        return FALSE;
    CMPIChildFrame* pFrame = GetChildFrame();
    // Zoomed by F9, or by F7 through the splitters above it.
    return pFrame && (GetF9MaxPlexarView(pFrame) == this || pFrame->GetF9MaxPlexarView() == this);
}

void CPlexarView::OnAdjustViewLayout()
{
    if (!IsSplitLocked())
        CAdjustViewLayoutDlg::Open(this, AfxGetMainWnd());  // an open dialog stays as it is
}

void CPlexarView::OnUpdateAdjustViewLayout(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsSplitLocked());
}

BOOL CPlexarView::IsSplitLocked()
{
    CMPIChildFrame* pFrame = GetChildFrame();
    // A pane outside a page frame counts as locked, which turns off edge drags and the layout
    // command for it.
    return pFrame ? pFrame->IsLockedSplit() : TRUE;
}

CPlexarView* CPlexarView::GetF9MaxPlexarView(CFrameWnd* pFrame)
{
    if (!pFrame || !pFrame->m_hWnd)
        return nullptr;
    auto it = F9MaxViews().find(pFrame->m_hWnd);
    return it == F9MaxViews().end() ? nullptr : it->second;
}

// A null view removes the frame's entry. Only the register changes; the caller applies the
// geometry with ApplyF9Max.
void CPlexarView::SetF9MaxPlexarView(CFrameWnd* pFrame, CPlexarView* pView)
{
    if (!pFrame || !pFrame->m_hWnd)
        return;
    if (pView)
        F9MaxViews()[pFrame->m_hWnd] = pView;
    else
        F9MaxViews().erase(pFrame->m_hWnd);
}

void CPlexarView::ApplyF9Max(BOOL bMax)
{
    CMPIChildFrame* pFrame = GetChildFrame();
    if (!pFrame)
        return;
    // The other panes of the page hide while this one covers the page's client area.
    for (CPlexarView* pView : AllViews()) {
        // Views of other pages stay untouched, and so do those that have no window yet.
        if (pView != this && pView->m_hWnd && pView->GetChildFrame() == pFrame)
            pView->ShowWindow(bMax ? SW_HIDE : SW_SHOW);
    }
    CWnd* pParent = GetParent();
    if (bMax) {
        // Remembers the place in the parent's client coordinates, the ones SetWindowPos expects
        // for a child window when the zoom ends.
        GetWindowRect(&m_rcBeforeF9);
        pParent->ScreenToClient(&m_rcBeforeF9);
        CRect rc;
        // The page's client area goes through screen coordinates into those of the direct parent,
        // which may be a splitter or a tab window rather than the page itself.
        pFrame->GetClientRect(&rc);
        pFrame->ClientToScreen(&rc);
        pParent->ScreenToClient(&rc);
        SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
    } else {
        SetWindowPos(nullptr, m_rcBeforeF9.left, m_rcBeforeF9.top, m_rcBeforeF9.Width(), m_rcBeforeF9.Height(),
                     SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CPlexarView::ToggleF9Max()
{
    CMPIChildFrame* pFrame = GetChildFrame();
    // FALSE lets PreTranslateMessage pass the key on instead of swallowing it.
    if (!pFrame || !m_bCanF7)
        return FALSE;
    CPlexarView* pMax = GetF9MaxPlexarView(pFrame);
    if (pMax == this) {
        SetF9MaxPlexarView(pFrame, nullptr);
        ApplyF9Max(FALSE);
    } else {
        // The old zoom must end first: ending it shows the other panes again, and the new zoom
        // then hides them. In the opposite order they would reappear beside the zoomed pane.
        if (pMax) {
            SetF9MaxPlexarView(pFrame, nullptr);
            pMax->ApplyF9Max(FALSE);
        }
        SetF9MaxPlexarView(pFrame, this);
        ApplyF9Max(TRUE);
    }
    return TRUE;
}

// ---- splitting --------------------------------------------------------------------------------------

CPlexarView::TipsFn CPlexarView::SetTipsHandler(TipsFn pfn)
{
    // The old handler is returned so that a caller can put it back later.
    TipsFn old = TipsHandler();
    TipsHandler() = pfn ? pfn : &DefaultTips;
    return old;
}

// Kinds are 0 tab, 1 left, 2 right, 3 top and 4 bottom. The size test looks only at the direction
// being divided, so kind 0 has none. FALSE means that nothing was split.
BOOL CPlexarView::SplitView(int iKind, double dRatio)
{
    CRect rc;
    GetClientRect(&rc);
    const wchar_t* pszKey = nullptr;
    if ((iKind == 1 || iKind == 2) && rc.Width() <= kMinSplitSize)
        pszKey = L"PlexarView_225_0";
    else if ((iKind == 3 || iKind == 4) && rc.Height() <= kMinSplitSize)
        pszKey = L"PlexarView_233_0";
    if (pszKey) {
        CString StrText = CLanguage::GetInistance().TranslateText(pszKey, L"视图尺寸过小,不能切分!");
        TipsHandler()(m_hWnd, StrText, AppName(), MB_ICONEXCLAMATION);
        return FALSE;
    }
    CFrameWnd* pParentFrame = GetParentFrame();
    // Here the nearest frame itself must be the page frame, unlike in GetChildFrame, which climbs
    // past other frames.
    CMPIChildFrame* pFrame = pParentFrame ? DYNAMIC_DOWNCAST(CMPIChildFrame, pParentFrame) : nullptr;
    if (!pFrame)
        return FALSE;
    return pFrame->SplitPane(this, RUNTIME_CLASS(CPlexarView), iKind, nullptr, dRatio) != 0;
}

LRESULT CPlexarView::OnMsgSplit(WPARAM wParam, LPARAM)
{
    // Values outside 1 to 4 become a tab split: a wParam of 7 is handled as kind 0.
    int iKind = (wParam >= 1 && wParam <= 4) ? int(wParam) : 0;
    SplitView(iKind, 0.5);
    return 0;
}

void CPlexarView::OnSplitRight() { SplitView(2, 0.5); }
void CPlexarView::OnSplitLeft() { SplitView(1, 0.5); }
void CPlexarView::OnSplitTop() { SplitView(3, 0.5); }
void CPlexarView::OnSplitBottom() { SplitView(4, 0.5); }
void CPlexarView::OnSplitTab() { SplitView(0, 0.5); }

void CPlexarView::OnCloseSplitPane()
{
    if (CMPIChildFrame* pFrame = GetChildFrame())
        pFrame->CloseSplitPane(this);
}

// ---- private messages -------------------------------------------------------------------------------

LRESULT CPlexarView::OnMsgAlive(WPARAM, LPARAM)
{
    // Lets a sender recognise such a view: the default window procedure answers 0 to a message it
    // does not know.
    return 1;
}

LRESULT CPlexarView::OnMsgXml(WPARAM, LPARAM)
{
    CString Str = ToXml();
    int n = Str.GetLength();
    // The buffer passes to the sender, which must free it with delete[]. The pointer is only
    // meaningful inside this process.
    wchar_t* psz = new wchar_t[size_t(n) + 1];
    std::wmemcpy(psz, (LPCWSTR)Str, size_t(n));
    psz[n] = L'\0';
    return reinterpret_cast<LRESULT>(psz);
}

LRESULT CPlexarView::OnMsgSplitTrackDel(WPARAM wParam, LPARAM)
{
    // Kept in the pane and passed on to the content views present now; views added later are not
    // reached by this loop.
    m_dwSplitTrackDelFlag = DWORD(wParam);
    for (int i = 0; i < m_IoViewManager.GetIoViewCount(); ++i)
        if (CIoViewBase* pView = m_IoViewManager.GetIoView(i))
            pView->SetBiSplitTrackDelFlag(DWORD(wParam));
    return 1;
}

LRESULT CPlexarView::OnMsgTag(WPARAM wParam, LPARAM)
{
    m_iTag = int(wParam);
    return 1;
}

// ---- fixed size -------------------------------------------------------------------------------------

void CPlexarView::OnMinMax()
{
    m_bMinMax = !m_bMinMax;
    if (!m_bMinMax) {
        // Forgets the limits a content view supplied; the recorded minimum stays but has no effect
        // while the flag is off.
        m_mmiChild = MINMAXINFO{};
        return;
    }
    CRect rc;
    GetWindowRect(&rc);
    // The present size becomes the minimum: a window of 640 by 480 can then not be made smaller
    // than that.
    m_iMinX = rc.Width();
    m_iMinY = rc.Height();
    if (CMPIChildFrame* pFrame = GetChildFrame())
        pFrame->OnChildLayoutChanged();
}

void CPlexarView::OnUpdateMinMax(CCmdUI* pCmdUI)
{
    // Turning the fixed size off is possible at any time. Turning it on needs a locked layout and
    // no zoom, because OnMinMax would record the zoomed size as the minimum.
    pCmdUI->Enable(m_bMinMax || (IsSplitLocked() && !IsF9MaxView()));
    pCmdUI->SetCheck(m_bMinMax ? 1 : 0);
}

void CPlexarView::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CView::OnGetMinMaxInfo(lpMMI);
    if (!m_bMinMax || !lpMMI)
        return;
    if (CIoViewBase* pView = m_IoViewManager.GetActiveIoView(); pView && pView->m_hWnd) {
        // The active content view is asked first. The copy shows whether it changed anything: if
        // so, its limits win and the pane's own values below are not used.
        MINMAXINFO before = *lpMMI;
        pView->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(lpMMI));
        if (std::memcmp(&before, lpMMI, sizeof(MINMAXINFO)) != 0) {
            m_mmiChild = *lpMMI;
            return;
        }
    }
    lpMMI->ptMinTrackSize.x = m_iMinX;
    lpMMI->ptMinTrackSize.y = m_iMinY;
    // A maximum of 0 means that the pane sets no upper limit in that direction.
    if (m_iMaxX > 0)
        lpMMI->ptMaxTrackSize.x = m_iMaxX;
    if (m_iMaxY > 0)
        lpMMI->ptMaxTrackSize.y = m_iMaxY;
}

// ---- activation -------------------------------------------------------------------------------------

void CPlexarView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    m_bActive = bActivate;
    if (bActivate) {
        CAdjustViewLayoutDlg::OnPaneActivated(this);  // an open layout dialog follows the active pane
        m_IoViewManager.ActivateCurrentIoView();
        // The tab page's view to activate when it is shown again.
        if (CTabSplitWnd* pTabs = EnclosingTabWindow(GetParent()))
            if (pTabs->m_tabWnd.GetCount() == pTabs->GetActiveChildViewCount())
                pTabs->SetActiveChildView(pTabs->m_tabWnd.GetCurtab(), this);
        if (CIoViewBase* pView = m_IoViewManager.GetActiveIoView())
            pView->SetChildFrameTitle();
        // An empty pane made active takes the views opened without a target.
        if (IsEmptyView())
            if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
                pMain->SetLastActiveView(this);
    } else {
        m_IoViewManager.DeactivateCurrentIoView();
    }
    DrawBorder();
    // The base handler, which gives the focus to an activated view, is reached only when another
    // view is reported as deactivated.
    if (!pDeactiveView)
        return;
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CPlexarView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd)
{
    CView::OnActivateFrame(nState, pFrameWnd);
    // Losing the frame's activation cancels a running edge drag, since its button release may go
    // to another window.
    if (nState == WA_INACTIVE)
        EndSplitDrag();
}

// ---- edge drag --------------------------------------------------------------------------------------

void CPlexarView::EndSplitDrag()
{
    // Saved before the reset, because the restoring below is wanted only after a real edge drag.
    // For an ordinary mouse move it is 0 and the method merely clears flags.
    int iEdge = m_iDragEdge;
    m_bFarEnough = 0;
    m_bEdgeHover = 0;
    m_bDragging = 0;
    m_iDragEdge = 0;
    int iCur = m_IoViewManager.GetCurTab();
    // DrawSplitTrack has painted over the pane, so the current tab is shown again and its visible
    // views are refreshed. The range test covers a pane without tabs.
    if (iEdge != 0 && iCur >= 0 && iCur < m_IoViewManager.GetIoViewCount()) {
        m_IoViewManager.SetCurTab(iCur);
        m_IoViewManager.ShowCurTabIoView();
        for (int i = 0; i < m_IoViewManager.GetIoViewCount(); ++i) {
            CIoViewBase* pView = m_IoViewManager.GetIoView(i);
            if (pView && pView->m_hWnd && pView->IsWindowVisible())
                pView->RefreshView();
        }
    }
}

void CPlexarView::DrawSplitTrack(int x, int y, int iEdge)
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    {
        CMemDC mem(&dc, &rc);
        CFaceScheme* pFace = CFaceScheme::Instance();
        // Each step repaints the whole client area and then draws one line, so no earlier line has
        // to be erased. Edges 1 and 2 give a vertical line, 3 and 4 a horizontal one.
        mem.FillSolidRect(rc, pFace->GetSysColor(0));
        CPen pen(PS_SOLID, 2, pFace->GetSysColor(2));
        CPen* pOld = mem.SelectObject(&pen);
        if (iEdge == 1 || iEdge == 2) {
            mem.MoveTo(x, rc.top);
            mem.LineTo(x, rc.bottom);
        } else if (iEdge == 3 || iEdge == 4) {
            mem.MoveTo(rc.left, y);
            mem.LineTo(rc.right, y);
        }
        // The pen must leave the DC before it is destroyed, as GDI does not delete a selected
        // object.
        mem.SelectObject(pOld);
    }
    m_ptDragPrev = m_ptDrag;
}

void CPlexarView::DrawBorder()
{
    if (!m_hWnd || !IsWindowVisible() || !m_bDrawBorder)
        return;
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CRect inner = rc;
    inner.DeflateRect(1, 1);
    // Only the one-pixel ring: the manager's window owns the inside. Four strips, each pixel
    // drawn once: straight on the window (a picture of the whole view for them costs its size).
    const int iSaved = dc.SaveDC();
    // Keeps the fills off the inside; the DC state saved above brings the old clipping back at the
    // end.
    dc.ExcludeClipRect(inner);
    const COLORREF clr = CSkinManager::Ins()->GetOneColor(24);
    dc.FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), clr);
    // Right and bottom are exclusive: for a height of 300 this strip covers row 299 alone.
    dc.FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), clr);
    dc.FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), clr);
    dc.FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), clr);
    dc.RestoreDC(iSaved);
}

// ---- content drag -----------------------------------------------------------------------------------

void CPlexarView::ResetContentDrag()
{
    TheContentDrag() = ContentDrag{};
    // The cursor is touched only if it is not the arrow already; this runs after ordinary clicks
    // too.
    if (::GetCursor() != ::LoadCursor(nullptr, IDC_ARROW))
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

BOOL CPlexarView::IsContentDragArmed()
{
    return TheContentDrag().bArmed;
}

BOOL CPlexarView::DropDraggedMerch(CPlexarView* pTarget)
{
    // Must be read before the reset, which clears the source along with the flags.
    CPlexarView* pSource = TheContentDrag().pSource;
    ResetContentDrag();
    if (!pTarget || !pSource || pTarget == pSource)
        return 0;
    CIoViewBase* pActive = pSource->m_IoViewManager.GetActiveIoView();
    CMerch* pMerch = pActive ? pActive->GetDragMerch() : nullptr;
    if (!pMerch) {
        // A source without merchandise, such as an empty pane, empties the target. Only this case
        // returns 1, which makes the button release end there; a delivered merchandise returns 0
        // and the message goes on.
        pTarget->m_IoViewManager.DeleteAllIoViews();
        pTarget->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return 1;
    }
    CIoViewManager& mgr = pTarget->m_IoViewManager;
    // Collected first so that a newly created view and existing ones are served by the same loop.
    std::vector<CIoViewBase*> aReceivers;
    if (mgr.GetIoViewCount() <= 0) {
        // An empty pane gets a K-line view of the merchandise.
        if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            if (CIoViewBase* pNew = pMain->CreateIoViewByType(33352, 1, &mgr))
                aReceivers.push_back(pNew);
    } else {
        for (int i = 0; i < mgr.GetIoViewCount(); ++i)
            if (CIoViewBase* pView = mgr.GetIoView(i))
                aReceivers.push_back(pView);
    }
    for (CIoViewBase* pView : aReceivers) {
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        pView->OnVDataForceUpdate();
    }
    return 0;
}

// ---- keys and mouse ---------------------------------------------------------------------------------

void CPlexarView::SetOpenChartHandler(OpenChartFn pfn)
{
    // Null hands the opening back to the main frame's ShowMerchChart.
    OpenChartHandler() = pfn;
}

void CPlexarView::OpenChartOfActiveView()
{
    CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CIoViewBase* pView = pMain ? pMain->GetActiveIoView() : nullptr;
    // The main frame's active view has precedence; this pane's own view is used when the frame has
    // none.
    OpenChartOf(pView ? pView : m_IoViewManager.GetActiveIoView());
}

void CPlexarView::OnChartDoubleClick(CIoViewBase* pView)
{
    OpenChartOf(pView);
}

void CPlexarView::OpenChartOf(CIoViewBase* pView)
{
    CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pView || !pMerch)
        return;
    // A day chart with its cross-hair on a bar opens that day's intraday trend.
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pView)) {
        CChartRegion* pRegion = pKLine->GetIndexMainRegion();
        // All conditions must hold, otherwise the view is handled like any other below. The time
        // of the bar under the cross-hair selects the day to show.
        if (pMain && pRegion && (pRegion->GetFlag() & 64) && pRegion->IsActiveCross() &&
            pKLine->GetTimeInterval() == ENTIDay) {
            CKLine KLine;
            pKLine->GetCrossKLine(KLine);
            pMain->ShowHistoryTrend(pKLine, KLine.m_TimeCurrent);
            return;
        }
    }
    // Stays 0 for a view that is none of the three kinds, and then nothing opens.
    UINT uCommand = 0;
    if (pView->IsKindOfIoViewKLine())
        uCommand = 33352;
    else if (pView->IsKindOfIoViewTrend())
        uCommand = 33351;
    else if (pView->GetChartType() == 33353)
        uCommand = 33353;
    if (!uCommand)
        return;
    // An installed handler replaces the main frame's way completely; the two never both run.
    if (OpenChartHandler())
        OpenChartHandler()(uCommand, pMerch);
    else if (pMain)
        pMain->ShowMerchChart(int(uCommand), pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

// MFC calls this for messages of child windows too, before they are dispatched. Returning TRUE
// swallows the message, so the content view never sees it; other input falls through to the base
// class.
BOOL CPlexarView::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd || !pMsg)
        return CView::PreTranslateMessage(pMsg);

    const UINT msg = pMsg->message;
    const bool bMouse = msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN;
    CMPIChildFrame* pFrame = GetChildFrame();
    CRect rcRef(0, 0, 0, 0);
    CPoint ptView(0, 0), ptFrame(0, 0);
    if (bMouse) {
        // The cursor in view coordinates and in the page frame's client coordinates.
        ptView = CPoint(short(LOWORD(pMsg->lParam)), short(HIWORD(pMsg->lParam)));
        // A child window's message carries that child's coordinates, so the point is converted
        // through the screen into this pane's.
        if (pMsg->hwnd && pMsg->hwnd != m_hWnd) {
            ::ClientToScreen(pMsg->hwnd, &ptView);
            ScreenToClient(&ptView);
        }
        ptFrame = ptView;
        if (pFrame) {
            pFrame->GetClientRect(&rcRef);
            // A tab bar at the page's bottom is no edge of it.
            if (CTabSplitWnd* pTabs = EnclosingTabWindow(GetParent());
                pTabs && pTabs->m_tabWnd.GetALingTabs() == CGuiTabWnd::EABottom)
                rcRef.bottom -= pTabs->m_tabWnd.GetFitHorW();
            ClientToScreen(&ptFrame);
            pFrame->ScreenToClient(&ptFrame);
        } else {
            // Without a page frame the pane counts as locked, so the edge tests below start no
            // split.
            GetClientRect(&rcRef);
        }
    }
    const BOOL bLocked = IsSplitLocked();
    // Edges are those of the page, not of the pane, so a split starts only at the page's rim. With
    // a width of 800 the left zone is x 0 to 2 and the right zone 798 to 800. For other than mouse
    // messages these values are meaningless and are not read.
    const bool bInLeft = ptFrame.x >= rcRef.left && ptFrame.x < rcRef.left + kEdgeZone;
    const bool bInRight = ptFrame.x <= rcRef.right && ptFrame.x > rcRef.right - kEdgeZone;
    const bool bInTop = ptFrame.y >= rcRef.top && ptFrame.y < rcRef.top + kEdgeZone;
    const bool bInBottom = ptFrame.y <= rcRef.bottom && ptFrame.y > rcRef.bottom - kEdgeZone;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = rcClient.Width(), h = rcClient.Height();

    switch (msg) {
    case WM_RBUTTONDOWN:
        if (IsEmptyView() && !bLocked) {
            // The skinned menu of the control kit, as every view's context menu.
            if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
                pMain->SetLastActiveView(this);
            CNewMenu menu;
            CNewMenu* pPopup = menu.LoadMenu(kBlankViewMenu) ? menu.GetSubMenu(0) : nullptr;
            if (pPopup) {
                const CString StrInsert = CLanguage::GetInistance().TranslateText(L"IoViewBase_1907_0", L"插入内容");
                // The submenu is looked up by its translated caption, so the menu's text and this
                // translation must agree, or no entries are added.
                if (CNewMenu* pInsert = pPopup->GetSubMenu(StrInsert))
                    CIoViewBase::AppendIoViewsMenu(pInsert, bLocked);
                CPoint pt = ptView;
                ClientToScreen(&pt);
                CWnd* pOwner = AfxGetMainWnd();
                // The main window receives the chosen command; having noted this pane as the last
                // active view above, it can place the new content here.
                pPopup->TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pOwner ? pOwner : this);
                menu.DestroyMenu();
            }
            return TRUE;
        }
        break;

    case WM_MOUSEMOVE: {
        if (!bLocked) {
            if (m_iDragEdge == 0) {
                // Assumes an edge and takes it back in the last branch when the cursor is in none
                // of the zones.
                m_bEdgeHover = 1;
                if (bInLeft)
                    ::SetCursor(EdgeCursor(292));
                else if (bInRight)
                    ::SetCursor(EdgeCursor(291));
                else if (bInTop || bInBottom)
                    ::SetCursor(EdgeCursor(290));
                else
                    m_bEdgeHover = 0;
            } else {
                if (m_iDragEdge == 1 || m_iDragEdge == 2) {
                    // With a pane width of 400 the drag counts while x lies between 50 and 350.
                    // The button release uses the answer of the last move.
                    m_bFarEnough = ptView.x >= kMinDragDistance && ptView.x <= w - kMinDragDistance;
                    ::SetCursor(EdgeCursor(m_bFarEnough ? (m_iDragEdge == 1 ? 291 : 292) : (m_iDragEdge == 1 ? 293 : 294)));
                } else {
                    m_bFarEnough = ptView.y >= kMinDragDistance && ptView.y <= h - kMinDragDistance;
                    ::SetCursor(EdgeCursor(m_bFarEnough ? 290 : 295));
                }
                m_ptDrag = ptView;
                DrawSplitTrack(ptView.x, ptView.y, m_iDragEdge);
            }
            // A drag leaves the hover flag alone, so the 1 set before the press makes each move
            // end here. When it is 0, the call below clears the drag state.
            if (m_bEdgeHover)
                return TRUE;
            EndSplitDrag();
        }
        if (TheContentDrag().bArmed) {
            TheContentDrag().bMoved = TRUE;
            return TRUE;
        }
        break;
    }

    case WM_LBUTTONDOWN: {
        // An empty pane clicked becomes the target of views opened without one.
        if (IsEmptyView())
            if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
                pMain->SetLastActiveView(this);
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        // The outer five pixels start no content drag, which keeps the rim free for edge drags.
        rcWnd.DeflateRect(5, 5);
        CPoint ptScreen = ptView;
        ClientToScreen(&ptScreen);
        BOOL bDragArea = FALSE;
        if (rcWnd.PtInRect(ptScreen)) {
            // IsEmptyView above has just refreshed this flag. An empty pane is a valid source too:
            // dropping it empties the target.
            if (m_bEmpty) {
                bDragArea = TRUE;
            } else if (CIoViewBase* pActive = m_IoViewManager.GetActiveIoView();
                       pActive && pActive->IsDragEnabled() && pActive->m_hWnd) {
                CPoint pt = ptScreen;
                pActive->ScreenToClient(&pt);
                bDragArea = pActive->BeValidDragArea(pt);
            }
        }
        if (bDragArea) {
            TheContentDrag().bArmed = TRUE;
            TheContentDrag().bMoved = FALSE;
            TheContentDrag().pSource = this;
        } else {
            ResetContentDrag();
        }
        if (!bLocked) {
            m_bDragging = 1;
            m_iDragEdge = 0;
            // The edge numbers are 2 left, 1 right, 4 top and 3 bottom. Later lines win in a
            // corner: top left gives first 2, then 4, so the drag is treated as one from the top.
            if (bInLeft) m_iDragEdge = 2;
            if (bInRight) m_iDragEdge = 1;
            if (bInTop) m_iDragEdge = 4;
            if (bInBottom) m_iDragEdge = 3;
            if (m_iDragEdge) {
                // Keeps the moves and the release coming to this pane when the cursor leaves it.
                SetCapture();
                RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
                return TRUE;
            }
            m_bDragging = 0;
        }
        break;
    }

    case WM_LBUTTONUP: {
        // Only a capture held by this pane is released; one taken by a content view stays with it.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (m_bFarEnough && m_bDragging && m_iDragEdge && !bLocked) {
            if (ptView.x < 0 || ptView.y < 0)
                return CView::PreTranslateMessage(pMsg);  // the drag state stays
            const int x = ptView.x, y = ptView.y;
            // The ratio is the cursor's share of the pane: the right edge pulled to x 600 of 800
            // calls SplitView(2, 0.75).
            if (m_iDragEdge == 1 && x > kMinDragDistance)
                SplitView(2, double(x) / double(w));
            else if (m_iDragEdge == 2 && w - x > kMinDragDistance)
                SplitView(1, double(x) / double(w));
            else if (m_iDragEdge == 3 && h - y > kMinDragDistance)
                SplitView(4, double(y) / double(h));
            else if (m_iDragEdge == 4 && y > kMinDragDistance)
                SplitView(3, double(y) / double(h));
        }
        EndSplitDrag();
        // Restores the ring, which the drag line's background may have covered.
        DrawBorder();
        ContentDrag& drag = TheContentDrag();
        if (drag.bArmed && drag.bMoved && drag.pSource) {
            CMPIChildFrame* pSourceFrame = drag.pSource->GetChildFrame();
            if (!pSourceFrame) {
                EndSplitDrag();
            } else {
                CPoint ptScreen = ptView;
                ClientToScreen(&ptScreen);
                // Works on a copy, because handling the drop may change the register while the
                // loop runs.
                std::vector<CPlexarView*> views = AllViews();
                for (CPlexarView* pView : views) {
                    // Only visible panes on the source's own page can take the drop.
                    if (!pView->m_hWnd || !pView->IsWindowVisible() || pView->GetChildFrame() != pSourceFrame)
                        continue;
                    CRect rc;
                    pView->GetWindowRect(&rc);
                    if (rc.PtInRect(ptScreen) && DropDraggedMerch(pView))
                        return TRUE;
                }
            }
        }
        // Also disarms after a plain click or a release outside the panes, so that the next mouse
        // move does not continue an old drag.
        ResetContentDrag();
        break;
    }

    case WM_KEYDOWN:
        if (pMsg->wParam == VK_RETURN) {
            OpenChartOfActiveView();
            // Enter is swallowed even if no chart could be opened.
            return TRUE;
        }
        if (pMsg->wParam == VK_F9) {
            if (ToggleF9Max())
                return TRUE;
            break;
        }
        if (pMsg->wParam == VK_DELETE && (::GetKeyState(VK_CONTROL) & 0x8000) && !bLocked) {
            // Posted rather than sent, so the command runs after this key message has been dealt
            // with.
            if (CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
                pMain->PostMessage(WM_COMMAND, 34012, 0);
            return TRUE;
        }
        // wParam holds a virtual-key code, so this matches the key whatever the state of Shift.
        if (pMsg->wParam == 'V') {
            if (CWnd* pMain = AfxGetMainWnd())
                pMain->PostMessage(WM_COMMAND, 63078, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CView::PreTranslateMessage(pMsg);
}

// ---- printing ---------------------------------------------------------------------------------------

void CPlexarView::SetPrintSnapshot(HBITMAP hBitmap)
{
    if (m_hPrintSnapshot && m_hPrintSnapshot != hBitmap)
        ::DeleteObject(m_hPrintSnapshot);
    m_hPrintSnapshot = hBitmap;
}

namespace {
// The file's last write as a number, -1 when there is no such file.
long long PrintFileStamp(const CString& StrFile)
{
    // The overloads with an error code report failures here instead of throwing in the middle of a
    // print.
    std::error_code ec;
    const std::filesystem::path File(std::wstring(StrFile.GetString()));
    // An empty file counts as missing, so a file that was created but not filled is not reported
    // as printed.
    if (StrFile.IsEmpty() || !std::filesystem::is_regular_file(File, ec) || std::filesystem::file_size(File, ec) == 0)
        return -1;
    const auto t = std::filesystem::last_write_time(File, ec);
    return ec ? -1 : static_cast<long long>(t.time_since_epoch().count());
}
} // namespace

void CPlexarView::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    m_StrPrintedFile.Empty();
    // The port name is tried as a file path, as when printing to a file. A port that names no file
    // gives the stamp -1.
    m_StrPrintFile = pInfo && pInfo->m_pPD ? pInfo->m_pPD->GetPortName() : CString();
    m_llPrintFileBefore = PrintFileStamp(m_StrPrintFile);
}

void CPlexarView::OnEndPrinting(CDC*, CPrintInfo*)
{
    // Written by this print: the file is there, new or rewritten.
    const long long llNow = PrintFileStamp(m_StrPrintFile);
    // From -1 to a stamp means a new file, a different stamp a rewritten one; an equal stamp means
    // that this print did not write it.
    if (llNow != -1 && llNow != m_llPrintFileBefore)
        m_StrPrintedFile = m_StrPrintFile;
    m_StrPrintFile.Empty();
}

// Hands the name out once: a second call returns an empty string until another print has written a
// file.
CString CPlexarView::TakePrintedFile()
{
    CString Str = m_StrPrintedFile;
    m_StrPrintedFile.Empty();
    return Str;
}

BOOL CPlexarView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The whole output is a single page, so the print dialog gets the range 1 to 1.
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CPlexarView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    // Must come before the extents, which the fixed mapping modes ignore.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(800, 600);
    int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
    int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    // Makes a logical unit 1/96 inch on any printer: at 600 dpi, 800 units become 5000 dots.
    pDC->SetViewportExt(800 * dpiX / 96, 600 * dpiY / 96);
}

void CPlexarView::OnPrint(CDC* pDC, CPrintInfo*)
{
    PrintPage(pDC);
}

// Expects the mapping set by OnPrepareDC. Sizes are worked out in tenths of a millimetre, turned
// into device dots and then into logical units for drawing.
void CPlexarView::PrintPage(CDC* pDC)
{
    // At least 1, because the resolution is a divisor below.
    const int dpiX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
    // Margins in tenths of a millimetre; at least the printer's unprintable offsets.
    int iLeft = 200, iTop = 200;
    const int iRight = 100, iBottom = 100;
    // An inch has 254 tenths of a millimetre: an offset of 100 dots at 600 dpi gives 42, so the
    // margin of 200 stays.
    const int iOffX = pDC->GetDeviceCaps(PHYSICALOFFSETX) * 254 / dpiX;
    const int iOffY = pDC->GetDeviceCaps(PHYSICALOFFSETY) * 254 / dpiY;
    iLeft = std::max(iLeft, iOffX);
    iTop = std::max(iTop, iOffY);
    const int iPhysW = pDC->GetDeviceCaps(PHYSICALWIDTH);
    const int iPhysH = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    const int W = iPhysW * 254 / dpiX;
    const int H = iPhysH * 254 / dpiY;
    // The way back to dots, rounded: 200 tenths at 600 dpi give 472.
    auto toDevX = [&](int tenths) { return int(std::lround(double(tenths) * dpiX / 254.0)); };
    auto toDevY = [&](int tenths) { return int(std::lround(double(tenths) * dpiY / 254.0)); };
    CRect rcDraw(toDevX(iLeft), toDevY(iTop), toDevX(W - iRight - iLeft), toDevY(H - iBottom - iTop));
    pDC->DPtoLP(&rcDraw);

    pDC->PatBlt(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES), WHITENESS);

    // Ten millimetres in device units, and the printer's offsets, as logical lengths.
    const int iTenMmY = dpiY * 100 / 254;
    auto devYToLog = [&](int y) {
        CPoint pt(0, y);
        pDC->DPtoLP(&pt);
        return pt.y;
    };

    // Header: the user.
    CString StrUser;
    CString StrName;
    if (CAbsCenterManager* pCenter = GetCenterManagerObj(0)) {
        StrName = pCenter->GetUserName();  // empty when nobody is logged in
        // Gives back the reference fetched for reading the name; the header is printed with an
        // empty name when there is no manager.
        pCenter->Release();
    }
    StrUser.Format(LgConvertTS(L"用户：%s"), (LPCWSTR)StrName);
    CRect rcHead(rcDraw.left, devYToLog(pDC->GetDeviceCaps(PHYSICALOFFSETY) + iTenMmY), rcDraw.right, rcDraw.top);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(StrUser, rcHead, DT_RIGHT);

    // The page picture, centred or scaled into the area above the footer band.
    const int iBandBottom = devYToLog(iPhysH - iTenMmY);
    // Without a picture the page still gets its header and footer.
    if (m_hPrintSnapshot) {
        BITMAP bm{};
        // Yields 0 for a handle that is no bitmap; the size test also protects the divisions
        // below.
        if (::GetObject(m_hPrintSnapshot, sizeof(bm), &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
            CRect rcArea(rcDraw.left, rcDraw.top, rcDraw.right, iBandBottom);
            const int w = bm.bmWidth, h = bm.bmHeight;
            const int AW = rcArea.Width(), AH = rcArea.Height();
            CRect rcPic;
            // A picture that fits is centred at its own size and never enlarged.
            if (h <= AH && w <= AW) {
                rcPic.left = rcArea.left + (AW - w) / 2;
                rcPic.top = rcArea.top + (AH - h) / 2;
                rcPic.right = rcPic.left + w;
                rcPic.bottom = rcPic.top + h;
            } else if (float(h) / float(w) >= float(AH) / float(AW)) {
                // The picture is taller in proportion than the area, so the height decides: 800 by
                // 800 in an area of 600 by 400 becomes 400 by 400, starting 100 from the left.
                int iW = int(double(AH) * w / h);
                rcPic.SetRect(rcArea.left + (AW - iW) / 2, rcArea.top, rcArea.left + (AW - iW) / 2 + iW,
                              rcArea.top + AH);
            } else {
                // Here the width decides: 1200 by 400 in the same area becomes 600 by 200, placed
                // at the top and not centred vertically.
                int iH = int(double(AW) * h / w);
                rcPic.SetRect(rcArea.left, rcArea.top, rcArea.left + AW, rcArea.top + iH);
            }
            CDC memDC;
            memDC.CreateCompatibleDC(pDC);
            // The bitmap is selected only for the copy and taken out again afterwards, so that the
            // view can still print or delete it later.
            HGDIOBJ hOld = ::SelectObject(memDC.m_hDC, m_hPrintSnapshot);
            pDC->StretchBlt(rcPic.left, rcPic.top, rcPic.Width(), rcPic.Height(), &memDC, 0, 0, w, h, SRCCOPY);
            ::SelectObject(memDC.m_hDC, hOld);
        }
    }

    // Footer: the date and the program's line.
    CFont font;
    font.CreateFont(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&font);
    COLORREF clrOld = pDC->SetTextColor(RGB(0, 0, 0));
    CTime now = CTime::GetCurrentTime();
    CString StrDate;
    // Month and day are printed without leading zeros.
    StrDate.Format(LgConvertTS(L"打印日期：%d-%d-%d"), now.GetYear(), now.GetMonth(), now.GetDay());
    StrDate += LgConvertTS(L"                    Tessaro");
    CRect rcFoot(rcDraw.left, rcDraw.bottom, 425, iBandBottom);
    // DT_BOTTOM takes effect only together with DT_SINGLELINE.
    pDC->DrawText(StrDate, rcFoot, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    pDC->SetTextColor(RGB(0x99, 0x99, 0x99));
    CRect rcSlogan(435, rcDraw.bottom, 585, iBandBottom);
    pDC->DrawText(LgConvertTS(L"专业的A股分析工具"), rcSlogan, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    pDC->SetTextColor(clrOld);
    // The old font goes back before the local one is destroyed at the end of the method.
    pDC->SelectObject(pOldFont);
}

// ---- finding a default view in a window tree ----------------------------------------------------

namespace {
CPlexarView* FindPlexarViewInHwnd(HWND hWnd, CPlexarView* pTarget)
{
    // Looks up existing window objects without making temporary ones, so plain system windows give
    // null and only their children are searched.
    if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, CWnd::FromHandlePermanent(hWnd)))
        if (!pTarget || pView == pTarget)
            return pView;
    // Searches depth first, each child's subtree before its next sibling, so without a target the
    // first view met is returned.
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (CPlexarView* pFound = FindPlexarViewInHwnd(hChild, pTarget))
            return pFound;
    return nullptr;
}
} // namespace

// With a target it tests whether that view lies in the window's tree; with null it returns the
// first view found. The window itself is tested too.
CPlexarView* FindPlexarViewInWnd(CWnd* pWnd, CPlexarView* pTarget)
{
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()))
        return nullptr;
    return FindPlexarViewInHwnd(pWnd->GetSafeHwnd(), pTarget);
}
