// The two-pane splitter: creation, pane states, layout arithmetic, painting, the bar
// drag and the corner buttons.
#include "ctrlpack/BiSplitterWnd.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"

#include "wnd_internal.h"

#include <algorithm>
#include <cmath>

namespace {

// Height in client pixels of the strip above the panes when m_bShowDateBtn is set. GetLayoutRect
// moves the panes down by it, OnPaint fills it, and the date picker and reason label are sized to
// 24 by hand, so those sizes must change with it.
constexpr int kHeaderBand = 24;   // room of the header controls above the panes

// One callback shared by every splitter in the process. While it is null, ToXml writes nested
// splitters but leaves out panes that hold other windows.
CBiSplitterWnd::PFN_PaneXmlWriter g_pfnPaneXmlWriter = nullptr;

// Colours the splitter paints with, from the skin in force.
COLORREF SplitBarOuter()
{
    return CSkinManager::Ins()->GetOneColor(ESOCViewBorder);
}

// OnPaint also fills the whole client area with this colour first, so uncovered areas blend with
// the middle of the bar.
COLORREF SplitBarCore()
{
    return CSkinManager::Ins()->GetOneColor(ESOCToolBarSep);
}

COLORREF SplitStripBack()
{
    return CSkinManager::Ins()->GetOneColor(ESOCToolBarBk);
}

// The caller owns the returned image: LoadCornerImages keeps it in a member and releases it with
// delete.
Gdiplus::Image* LoadSkinImage(int iImage)
{
    return ImageFromFile(CSkinManager::Ins()->GetImagePath(iImage, CString()));
}

// Works on MFC runtime class information, so derived splitters count too and null gives false. The
// casts of pane and parent windows to CBiSplitterWnd depend on this test having passed.
bool IsSplitter(const CWnd* pWnd)
{
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd));
}

}  // namespace

// Gives the class the runtime information that IsSplitter tests and the CreateObject support that
// the splitter overload of CreateView needs to build nested splitters.
IMPLEMENT_DYNCREATE(CBiSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CBiSplitterWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CBiSplitterWnd::OnSettingChangeMsg)
    ON_MESSAGE(WM_SETTINGCHANGE, &CBiSplitterWnd::OnSettingChangeMsg)
    ON_WM_DESTROY()
    ON_NOTIFY(DTN_DATETIMECHANGE, CBiSplitterWnd::kIdDatePicker, &CBiSplitterWnd::OnDateTimeChange)
    ON_MESSAGE(CBiSplitterWnd::UM_ShowListReason, &CBiSplitterWnd::OnShowReason)
END_MESSAGE_MAP()

void CBiSplitterWnd::SetPaneXmlWriter(PFN_PaneXmlWriter pfn)
{
    g_pfnPaneXmlWriter = pfn;
}

CBiSplitterWnd::PFN_PaneXmlWriter CBiSplitterWnd::GetPaneXmlWriter()
{
    return g_pfnPaneXmlWriter;
}

// Sets the flag that DrawPane reads to freeze a pane's window while the bar is dragged close to an
// edge. The recursion reaches every pane below a nested splitter, because each splitter paints its
// own panes and looks at its own flags.
void CBiSplitterWnd::CPane::SetCloseMark(int bOn)
{
    m_bCloseMark = bOn;
    if (IsSplitter(m_pWnd)) {
        auto* nested = static_cast<CBiSplitterWnd*>(m_pWnd);
        nested->m_panes[0].SetCloseMark(bOn);
        nested->m_panes[1].SetCloseMark(bOn);
    }
}

// There is no window yet, so this sets just state. A hover value of -1 means no button, an active
// pane of -1 means none chosen, and a denominator of 0 tells LayoutBothPanes to take its first
// extent as the base. The bar width of 3 is provisional: Create replaces it with 0 or 4.
CBiSplitterWnd::CBiSplitterWnd()
    : m_pImgRight2(nullptr), m_pImgRight1(nullptr), m_bRightBtnOn(0), m_bRightBtnVisible(1), m_nRightBtnHover(-1),
      m_nRightBtnSize(4), m_pImgTop1(nullptr), m_pImgTop2(nullptr), m_bTopBtnOn(0), m_bTopBtnVisible(1),
      m_nTopBtnHover(-1), m_nTopBtnSize(4), m_bAutoDelete(0), m_dwStyle(0), m_nActivePane(-1),
      m_clrBtnShadow(0), m_clrBtnHilight(0), m_clrWindowFrame(0), m_clrBtnFace(0), m_clrFlatLine(RGB(0, 0, 0)),
      m_clrHotFill(RGB(182, 189, 210)), m_clrHotFrame(RGB(10, 36, 106)), m_hcurSizeWE(nullptr), m_hcurSizeNS(nullptr),
      m_hcurArrow(nullptr), m_nSmCaptionHeight(0), m_nCaptionHeight(0), m_cxBarButton(0), m_cyBarButton(0),
      m_nSplitterWidth(3), m_nSplitterPos(0), m_nSplitterNumerator(0), m_nSplitterDenominator(0), m_nTrackHit(0),
      m_rcTracker(0, 0, 0, 0), m_bTrackingLeave(0), m_dRadio(0.0), m_dF9Radio(0.0), m_dRadioXml(0.0),
      m_nRightRect(0), m_nTopRect(0), m_bCanDrag(1), m_bShowFirst(0), m_bLockSplit(0), m_bShowDateBtn(0),
      m_bShowTitle(0), m_bRegistered(false), m_tmDate(__time64_t(0))
{
    RefreshMetrics();
    RefreshSysColors();
}

// OnDestroy has normally unregistered already and cleared m_bRegistered. The flag pairs each
// Register with one UnRegister whichever of the two runs first.
CBiSplitterWnd::~CBiSplitterWnd()
{
    if (m_bRegistered)
        CUiNotifyCenter::GetInistance()->UnRegister(this);
    FreeCornerImages();
}

// ---- creation -------------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::Create(CWnd* pParentWnd, UINT dwStyle, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    // Stored before CreateEx so that a handler called during creation already sees the split
    // direction.
    m_dwStyle = dwStyle;
    // No background brush is passed, as OnPaint covers the whole client area itself.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
    // The window starts empty and without WS_VISIBLE. CreatePane shows it once it has a visible
    // pane, and the first real layout comes with a size.
    if (!CreateEx(0, cls, _T(""), WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    RefreshMetrics();
    RefreshSysColors();
    // With a corner strip or a locked split the bar takes no room; otherwise it is 4 pixels wide.
    // This and CreateHeaderControls read the values stored by SetSplitterParam, so that call has
    // to come before Create.
    const int width = (m_nRightRect > 0 || m_nTopRect > 0 || m_bLockSplit) ? 0 : 4;
    SetSplitterWidth(width);
    CreateHeaderControls();
    if (!m_bRegistered) {
        CUiNotifyCenter::GetInistance()->Register(this);
        m_bRegistered = true;
    }
    return TRUE;
}

// ---- the header controls ----------------------------------------------------------------------

void CBiSplitterWnd::ColourHeaderControls()
{
    // Runs after creation and again on a skin change. Each control is tested for a window because
    // the label exists only with m_bShowTitle, and either creation may have failed.
    const CSkinManager* skin = CSkinManager::Ins();
    const COLORREF back = skin->GetOneColor(ESOCToolBarSep);
    const COLORREF border = skin->GetOneColor(ESOCToolBarBorder);
    const COLORREF text = skin->GetOneColor(ESOCLabelText);
    if (m_dateCtrl.GetSafeHwnd()) {
        m_dateCtrl.SetBkgndColor(back);
        m_dateCtrl.SetBorderColor(border);
        m_dateCtrl.SetTextColor(text);
    }
    if (m_staticReason.GetSafeHwnd()) {
        m_staticReason.SetBkColor(back);
        m_staticReason.SetTextColor(text);
    }
}

void CBiSplitterWnd::CreateHeaderControls()
{
    // The label is created inside this path, so m_bShowTitle has no effect here unless
    // m_bShowDateBtn is set as well. DTS_SHOWNONE gives the picker a check box, and with it the
    // state "no date" that OnDateTimeChange handles.
    if (!m_bShowDateBtn)
        return;
    if (!m_dateCtrl.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 100, 24), this, kIdDatePicker))
        return;
    if (m_bShowTitle) {
        // The list of a day is published after its close: the picker starts on the weekday
        // before today (Friday for Saturday, Sunday and Monday).
        const CTime now = CurrentTime();
        // GetDayOfWeek counts from 1 for Sunday: Sunday goes back 2 days, Monday 3, the others 1.
        // On a Wednesday (4) the result is Tuesday. Public holidays are not considered.
        const int back = now.GetDayOfWeek() == 1 ? 2 : now.GetDayOfWeek() == 2 ? 3 : 1;
        m_tmDate = now - CTimeSpan(back, 0, 0, 0);
        m_dateCtrl.SetTime(&m_tmDate);
        if (m_staticReason.Create(L"上榜原因:", WS_CHILD | WS_VISIBLE, CRect(200, 0, 500, 24), this, kIdReasonLabel)) {
            // The font is a member because the label only refers to its handle: it has to live as
            // long as the label uses it.
            m_fontReason.CreateFont(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, L"微软雅黑");
            m_staticReason.SetFont(&m_fontReason, TRUE);
            m_staticReason.SetFontSize(13);
        }
    }
    ColourHeaderControls();
}

// Puts the label in the header band above the right pane, 4 pixels past the bar's start; top 1
// plus height 23 ends exactly at the band's 24. It uses m_nSplitterPos as the layout left it, so
// RecalcLayout calls this after placing the panes.
void CBiSplitterWnd::PlaceReasonLabel()
{
    if (!m_bShowTitle || !m_staticReason.GetSafeHwnd() || !BeVSplit())
        return;
    const CRect rc = GetLayoutRect();
    m_staticReason.MoveWindow(m_nSplitterPos + 4, 1, rc.Width() - m_nSplitterPos, 23);
}

void CBiSplitterWnd::TellFutureDateRefused()
{
    ::MessageBoxW(m_hWnd, L"日期必须小于当日日期。", L"", MB_OK);
}

// Takes a new date from the picker, refuses one that lies in the future and otherwise stores it
// and tells the main frame. An unchecked picker is not an error: it becomes time 0 and goes
// through the same path.
void CBiSplitterWnd::OnDateTimeChange(NMHDR*, LRESULT*)
{
    const CTime now = CurrentTime();
    CTime picked(__time64_t(0));
    if (m_dateCtrl.GetTime(picked) != GDT_VALID)
        picked = CTime(__time64_t(0));
    // On refusal the picker first returns to the last accepted date, so it already shows a valid
    // state while the message box is open. If m_tmDate is 0 there is none, and SetTime with a null
    // pointer unchecks the picker.
    if (picked > now) {
        // A later day is never accepted, whether or not the label is shown.
        if (m_tmDate.GetTime() != 0)
            m_dateCtrl.SetTime(&m_tmDate);
        else
            m_dateCtrl.SetTime(static_cast<const CTime*>(nullptr));
        TellFutureDateRefused();
        return;
    }
    // Also stored when it is 0, so a later refusal goes back to the unchecked state and not to a
    // date the user has cleared.
    m_tmDate = picked;
    // The message is sent, not posted, so the receiver has finished when this returns. It gets
    // this splitter in WPARAM and the time as 32-bit seconds in LPARAM, with 0 for a cleared
    // picker.
    if (CWnd* main = CPathFactory::m_pMainFrame; main && main->GetSafeHwnd())
        main->SendMessage(UM_ListDateChanged, reinterpret_cast<WPARAM>(this), LPARAM(DWORD(picked.GetTime())));
}

LRESULT CBiSplitterWnd::OnShowReason(WPARAM wParam, LPARAM)
{
    // An unknown reason code gives an empty text, so the label then shows just its fixed prefix.
    if (m_bShowTitle && m_staticReason.GetSafeHwnd()) {
        CString text;
        text.Format(L"上榜原因:%s", GetReasonText(int(wParam)).GetString());
        m_staticReason.SetWindowTextW(text);
    }
    return 0;
}

// Searches the table from the top and returns the text for the code. The codes have gaps, such as
// 12 to 15, 23 and 31, so they cannot serve as an index; a code that is not listed gives an empty
// string.
CString CBiSplitterWnd::GetReasonText(int iCode)
{
    static const struct {
        int code;
        const wchar_t* text;
    } kReasons[] = {
        {3, L"日涨幅偏离值达7%的证券"},
        {4, L"日跌幅偏离值达7%的证券"},
        {5, L"日振幅值达15%的证券"},
        {6, L"日换手率达20%的证券"},
        {7, L"连续三个交易日内,涨幅偏离值累计达20%的证券"},
        {8, L"连续三个交易日内,跌幅偏离值累计达20%的证券"},
        {9, L"连续三个交易日内,涨幅偏离值累计达15%的ST和*ST证券"},
        {10, L"连续三个交易日内,跌幅偏离值累计达15%的ST和*ST证券"},
        {11, L"连续三个交易日内,日均换手率与前五个交易日的日均换手率的比值达到30倍"},
        {16, L"当日无价格涨跌幅限制,其盘中交易价格较当日开盘价上涨30%以上的证券"},
        {17, L"当日无价格涨跌幅限制,其盘中交易价格较当日开盘价下跌30%以上的证券"},
        {18, L"连续2个交易日触及涨幅限制,这2日同一营业部净买入股数占当日总成交股数30%以上,且未有重大事项公告"},
        {19, L"连续2个交易日触及跌幅限制,这2日同一营业部净卖出股数占当日总成交股数30%以上,且未有重大事项公告"},
        {20, L"连续三个交易日内,触及涨幅限制的ST、*ST和S证券"},
        {21, L"连续三个交易日内,触及跌幅限制的ST、*ST和S证券"},
        {22, L"单只标的证券的当日融资买入数量达到当日该证券总交易量的50%以上的证券"},
        {24, L"连续三个交易日内,收盘价达到涨幅限制的ST、*ST和S证券"},
        {25, L"连续三个交易日内,收盘价达到跌幅限制的ST、*ST和S证券"},
        {26, L"连续三个交易日内,涨幅偏离值累计达12%的ST、*ST证券和S证券"},
        {27, L"连续三个交易日内,跌幅偏离值累计达12%的ST、*ST证券和S证券"},
        {28, L"无价格涨跌幅限制的A股,异常波动停牌的证券"},
        {29, L"无价格涨跌幅限制的B股,异常波动停牌的证券"},
        {30, L"风险警示股票盘中换手率达到或超过30%的证券"},
        {32, L"退市整理的证券"},
        {33, L"风险警示期交易"},
        {51, L"有价格涨跌幅限制的日收盘价格涨幅达到15%的证券"},
        {52, L"有价格涨跌幅限制的日收盘价格跌幅达到15%的证券"},
        {53, L"有价格涨跌幅限制的日价格振幅达到30%的证券"},
        {54, L"有价格涨跌幅限制的日换手率达到30%的证券"},
    };
    for (const auto& r : kReasons)
        if (r.code == iCode)
            return r.text;
    return CString();
}

BOOL CBiSplitterWnd::OnNcCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (!CWnd::OnNcCreate(lpCreateStruct))
        return FALSE;
    // The panes bring their own frames: the parent loses its sunken edge.
    if (HWND parent = ::GetParent(m_hWnd)) {
        const LONG ex = ::GetWindowLong(parent, GWL_EXSTYLE);
        // Windows keeps the old frame after SetWindowLong until SetWindowPos is called with
        // SWP_FRAMECHANGED. The other flags leave the parent's position, size, z-order and
        // activation as they are.
        if (ex & WS_EX_CLIENTEDGE) {
            ::SetWindowLong(parent, GWL_EXSTYLE, ex & ~WS_EX_CLIENTEDGE);
            ::SetWindowPos(parent, nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    }
    return TRUE;
}

// Loads the image pairs for the strips in use, first from CreatePane and again on a skin change.
// The old images are deleted here, so an image pointer fetched earlier is dead afterwards and the
// buttons must be given the new one at once.
void CBiSplitterWnd::LoadCornerImages()
{
    // A selector of 0 means no such strip; its two image pointers then stay null.
    if (m_nRightRect > 0) {
        delete m_pImgRight2;
        delete m_pImgRight1;
        m_pImgRight2 = LoadSkinImage(ESIPSplitLeft);
        m_pImgRight1 = LoadSkinImage(ESIPSplitRight);
    }
    if (m_nTopRect > 0) {
        delete m_pImgTop1;
        delete m_pImgTop2;
        m_pImgTop1 = LoadSkinImage(ESIPSplitTop);
        m_pImgTop2 = LoadSkinImage(ESIPSplitBottom);
    }
}

void CBiSplitterWnd::FreeCornerImages()
{
    delete m_pImgRight2;
    delete m_pImgRight1;
    delete m_pImgTop1;
    delete m_pImgTop2;
    // Cleared so that a second call deletes null pointers, which does nothing.
    m_pImgRight2 = m_pImgRight1 = m_pImgTop1 = m_pImgTop2 = nullptr;
}

// Picks the picture for the current state. "On" means that the other pane is hidden, and mode 2
// uses the pair the other way round, as it keeps the opposite pane: in mode 1 the button shows
// m_pImgRight1 while off and m_pImgRight2 while on.
Gdiplus::Image* CBiSplitterWnd::GetRightButtonImage() const
{
    switch (m_nRightRect) {
    case 1: return m_bRightBtnOn ? m_pImgRight2 : m_pImgRight1;
    case 2: return m_bRightBtnOn ? m_pImgRight1 : m_pImgRight2;
    default: return m_pImgRight1;
    }
}

// Same rule as for the right button, with the top pair and m_bTopBtnOn.
Gdiplus::Image* CBiSplitterWnd::GetTopButtonImage() const
{
    switch (m_nTopRect) {
    case 1: return m_bTopBtnOn ? m_pImgTop2 : m_pImgTop1;
    case 2: return m_bTopBtnOn ? m_pImgTop1 : m_pImgTop2;
    default: return m_pImgTop1;
    }
}

// Gives pane 0 or 1 its style, title and window, and sets up the strip button the first time a
// strip style appears. SetSplitterParam must have run before, because m_nRightRect and m_nTopRect
// decide which images load and whether a button is made. Without a window in pWnd the pane keeps
// the one it had.
BOOL CBiSplitterWnd::CreatePane(UINT nPane, UINT dwPaneStyle, LPCTSTR lpszTitle, CWnd* pWnd)
{
    if (nPane > 1)
        return FALSE;
    // The style is compared as a whole, so a strip style combined with other bits does not count
    // as one. The null test on the image keeps the setup from running again for the second pane.
    if ((dwPaneStyle == kPaneStripRight || dwPaneStyle == kPaneStripLeft) && !m_pImgRight1) {
        LoadCornerImages();
        // The picture stacks its three button states from top to bottom, so its full width is the
        // strip's width, while DrawSideStrip takes a third of its height for the button.
        if (m_pImgRight1)
            m_nRightBtnSize = int(m_pImgRight1->GetWidth());
        m_btnRight.SetBtnBkgColor(SplitStripBack());
        Gdiplus::Image* img = m_nRightRect == 1 ? m_pImgRight1 : (m_nRightRect == 2 ? m_pImgRight2 : nullptr);
        if (m_nRightRect == 1 || m_nRightRect == 2) {
            m_btnRight.CreateButton(_T(""), CRect(0, 0, 0, 0), this, img, 3, kIdRightButton);
            m_btnRight.SetClientDC(TRUE);
        }
    }
    if ((dwPaneStyle == kPaneStripTop || dwPaneStyle == kPaneStripBottom) && !m_pImgTop1) {
        LoadCornerImages();
        // The strip's depth is one of the three stacked states: a picture 24 pixels high gives 8.
        if (m_pImgTop1)
            m_nTopBtnSize = int(m_pImgTop1->GetHeight()) / 3;
        Gdiplus::Image* img = m_nTopRect == 1 ? m_pImgTop1 : (m_nTopRect == 2 ? m_pImgTop2 : nullptr);
        if (m_nTopRect == 1 || m_nTopRect == 2) {
            m_btnTop.CreateButton(_T(""), CRect(0, 0, 0, 0), this, img, 3, kIdTopButton);
            m_btnTop.SetClientDC(TRUE);
        }
    }
    CPane& pane = m_panes[nPane];
    pane.m_dwStyle = dwPaneStyle;
    pane.m_strTitle = lpszTitle ? lpszTitle : _T("");
    if (pWnd && pWnd->GetSafeHwnd()) {
        // This is the rectangle of the last layout; no new one is made here. The next RecalcLayout
        // and the DrawPane after it bring the window to its final place.
        pWnd->SetWindowPos(&CWnd::wndTop, pane.m_rcView.left, pane.m_rcView.top, pane.m_rcView.Width(),
                           pane.m_rcView.Height(), 0);
        // MFC routes commands through the frame's active view, so a new view is made active as
        // soon as it has a pane.
        if (pWnd->IsKindOf(RUNTIME_CLASS(CView)))
            if (CFrameWnd* frame = GetParentFrame())
                frame->SetActiveView(static_cast<CView*>(pWnd), TRUE);
        pane.m_pWnd = pWnd;
    }
    // Create leaves the splitter hidden, so the first pane marked visible brings it on screen.
    if (pane.m_bVisible && m_hWnd && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    // The pane created last ends up as the active one.
    SetActivePane(nPane);
    return TRUE;
}

// Builds a view as a child of the splitter; it is not yet in a pane, which takes a CreatePane or
// SetPaneWindow call. A null class or one not derived from CView gives null, and a failed
// CreateObject throws.
CWnd* CBiSplitterWnd::CreateView(CRuntimeClass* pViewClass, UINT nID, CCreateContext* pContext)
{
    if (!pViewClass || !pViewClass->IsDerivedFrom(RUNTIME_CLASS(CView)))
        return nullptr;
    CObject* obj = pViewClass->CreateObject();
    if (!obj)
        AfxThrowMemoryException();
    auto* wnd = static_cast<CWnd*>(obj);
    // If the object's constructor has already made its window, the creation is skipped.
    if (!wnd->GetSafeHwnd() &&
        !wnd->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;   // a view that fails deletes itself (PostNcDestroy)
    return wnd;
}

// The overload for plain windows. CWnd does not delete itself when its window goes, so a failed
// creation is deleted here; the class passed in must not delete itself in PostNcDestroy.
CWnd* CBiSplitterWnd::CreateView(CRuntimeClass* pWndClass, UINT nID)
{
    if (!pWndClass || !pWndClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return nullptr;
    CObject* obj = pWndClass->CreateObject();
    if (!obj)
        AfxThrowMemoryException();
    auto* wnd = static_cast<CWnd*>(obj);
    if (!wnd->GetSafeHwnd() && !wnd->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID)) {
        delete wnd;
        return nullptr;
    }
    return wnd;
}

CWnd* CBiSplitterWnd::CreateView(CRuntimeClass* pSplitterClass, UINT nID, UINT dwSplitStyle)
{
    if (!pSplitterClass || !pSplitterClass->IsDerivedFrom(RUNTIME_CLASS(CBiSplitterWnd)))
        return nullptr;
    CObject* obj = pSplitterClass->CreateObject();
    if (!obj)
        AfxThrowMemoryException();
    auto* split = static_cast<CBiSplitterWnd*>(obj);
    // Makes PostNcDestroy delete the nested splitter along with its window, so the caller must not
    // delete what it gets back.
    split->m_bAutoDelete = 1;
    // The parameters of SetSplitterParam still have their defaults here, so a plain CBiSplitterWnd
    // starts with a 4 pixel bar, no corner strips and no header controls.
    if (!split->Create(this, dwSplitStyle, nID)) {
        delete split;
        return nullptr;
    }
    return split;
}

// ---- styles and panes -----------------------------------------------------------------------------------------

void CBiSplitterWnd::ChangeStyles(UINT dwRemove, UINT dwAdd)
{
    // Bits are removed before others are added, so a bit given in both ends up set. To turn the
    // split, pass the old direction in dwRemove and the new one in dwAdd.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    RecalcLayout();
}

UINT CBiSplitterWnd::AcquirePaneStyles(UINT nPane) const
{
    // An index above 1 falls back to pane 0 here and in GetPaneTitle, whereas GetPaneView answers
    // null.
    return m_panes[nPane > 1 ? 0 : nPane].m_dwStyle;
}

void CBiSplitterWnd::ChangePaneStyles(UINT nPane, UINT dwRemove, UINT dwAdd)
{
    if (nPane > 1)
        return;
    m_panes[nPane].m_dwStyle = (m_panes[nPane].m_dwStyle & ~dwRemove) | dwAdd;
    RecalcLayout();
}

// Swaps in a child window found by its control ID. The former window is hidden, not destroyed: it
// stays a child of the splitter and can be assigned again by its ID.
void CBiSplitterWnd::AssignViewToPane(UINT nID, UINT nPane)
{
    if (nPane > 1)
        return;
    CPane& pane = m_panes[nPane];
    if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd())
        pane.m_pWnd->ShowWindow(SW_HIDE);
    CWnd* wnd = GetView(nID);
    if (!wnd)
        return;
    pane.m_pWnd = wnd;
    wnd->SetWindowPos(&CWnd::wndTop, pane.m_rcView.left, pane.m_rcView.top, pane.m_rcView.Width(),
                      pane.m_rcView.Height(), SWP_SHOWWINDOW);
}

// Puts a window, or null for none, into the pane. Unlike AssignViewToPane it does not touch the
// former window, so hiding or destroying that one is up to the caller.
void CBiSplitterWnd::SetPaneWindow(UINT nPane, CWnd* pWnd)
{
    if (nPane > 1)
        return;
    CPane& pane = m_panes[nPane];
    pane.m_pWnd = pWnd;
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->SetWindowPos(&CWnd::wndTop, pane.m_rcView.left, pane.m_rcView.top, pane.m_rcView.Width(),
                           pane.m_rcView.Height(), SWP_SHOWWINDOW);
}

CWnd* CBiSplitterWnd::GetView(UINT nID) const
{
    if (!m_hWnd)
        return nullptr;
    HWND h = ::GetDlgItem(m_hWnd, int(nID));
    // FromHandle returns the permanent CWnd when one is attached to the handle, as it is for the
    // windows made by CreateView.
    return h ? CWnd::FromHandle(h) : nullptr;
}

CWnd* CBiSplitterWnd::GetPaneView(UINT nPane) const
{
    return nPane > 1 ? nullptr : m_panes[nPane].m_pWnd;
}

// Returns the pane index or -1. Pointers are compared first, then window handles; a pane without a
// window is left out of the second round, so two objects that both lack a handle do not count as
// the same.
long CBiSplitterWnd::GetViewPaneID(CWnd* pWnd) const
{
    if (!pWnd)
        return -1;
    if (m_panes[0].m_pWnd == pWnd)
        return 0;
    if (m_panes[1].m_pWnd == pWnd)
        return 1;
    // The same window reached through another CWnd object.
    for (long i = 0; i < 2; ++i)
        if (CWnd* w = m_panes[i].m_pWnd; w && w->GetSafeHwnd() && w->GetSafeHwnd() == pWnd->GetSafeHwnd())
            return i;
    return -1;
}

// 0 stands for a bad index, an empty pane or a pane whose window is gone.
int CBiSplitterWnd::GetPaneCtrlID(UINT nPane) const
{
    if (nPane > 1 || !m_panes[nPane].m_pWnd || !m_panes[nPane].m_pWnd->GetSafeHwnd())
        return 0;
    return m_panes[nPane].m_pWnd->GetDlgCtrlID();
}

void CBiSplitterWnd::SetPaneTitle(UINT nPane, const CString& strTitle)
{
    if (nPane > 1)
        return;
    m_panes[nPane].m_strTitle = strTitle;
    RecalcLayout();
}

CString CBiSplitterWnd::GetPaneTitle(UINT nPane) const
{
    return m_panes[nPane > 1 ? 0 : nPane].m_strTitle;
}

void CBiSplitterWnd::SetActivePane(UINT nPane)
{
    if (nPane > 1)
        return;
    if (CWnd* wnd = m_panes[nPane].m_pWnd; wnd && wnd->GetSafeHwnd())
        wnd->SetActiveWindow();
    // Recorded even if the pane has no window yet. OnLButtonUp uses it to give the activation back
    // after a click on the splitter.
    m_nActivePane = int(nPane);
}

BOOL CBiSplitterWnd::IsPaneVisible(UINT nPane) const
{
    return nPane <= 1 && m_panes[nPane].m_bVisible && IsWndVisible();
}

// Looks at the splitter's own WS_VISIBLE bit, not at its parents. A splitter inside a hidden frame
// therefore counts as visible, which HidePane and ShowPane need to tell their own hiding from that
// of the frame.
BOOL CBiSplitterWnd::IsWndVisible() const
{
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

// Just stores the values; Create and CreatePane act on them, so this call comes first. For the
// right button, 1 keeps pane 0 and 2 keeps pane 1 when it is switched on; for the top button it is
// the reverse, 1 keeps pane 1 and 2 keeps pane 0.
void CBiSplitterWnd::SetSplitterParam(long nRightRect, long nTopRect, DWORD bCanDrag, DWORD bShowFirst,
                                      DWORD bLockSplit, DWORD bShowDateBtn, DWORD bShowTitle)
{
    m_nRightRect = nRightRect;
    m_nTopRect = nTopRect;
    m_bCanDrag = bCanDrag ? 1 : 0;
    m_bShowFirst = bShowFirst ? 1 : 0;
    m_bLockSplit = bLockSplit ? 1 : 0;
    m_bShowDateBtn = bShowDateBtn ? 1 : 0;
    m_bShowTitle = bShowTitle ? 1 : 0;
}

// ---- pane states ----------------------------------------------------------------------------------------------

void CBiSplitterWnd::HidePane(CWnd* pWnd)
{
    for (UINT i = 0; i < 2; ++i)
        if (pWnd && m_panes[i].m_pWnd == pWnd)
            HidePane(i);
}

// If the other pane is visible, this one goes, the bar with it, and the layout fills the room. If
// it is the last one, the splitter itself is hidden. Inside another splitter that is left to the
// parent, and this pane keeps its visible flag, so a later ShowPane just has to bring the splitter
// back.
void CBiSplitterWnd::HidePane(UINT nPane)
{
    if (nPane > 1)
        return;
    CPane& pane = m_panes[nPane];
    const CPane& other = m_panes[GetOtherPaneIndex(nPane)];
    if (other.m_bVisible) {
        if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd())
            pane.m_pWnd->ShowWindow(SW_HIDE);
        pane.SetHidden();
        m_bar.SetVisible(0);
        RecalcLayout();
        return;
    }
    // Nothing would be left to see: the splitter hides itself in its parent.
    CWnd* parent = GetParent();
    if (IsSplitter(parent)) {
        static_cast<CBiSplitterWnd*>(parent)->HidePane(this);
        return;
    }
    // Taken in screen coordinates and turned into the parent's below, so that the parent repaints
    // the area the splitter leaves.
    CRect rc;
    GetWindowRect(&rc);
    if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd())
        pane.m_pWnd->ShowWindow(SW_HIDE);
    pane.SetHidden();
    ShowWindow(SW_HIDE);
    if (parent) {
        parent->ScreenToClient(&rc);
        parent->InvalidateRect(&rc, TRUE);
    }
}

void CBiSplitterWnd::ShowPane(CWnd* pWnd)
{
    for (UINT i = 0; i < 2; ++i)
        if (pWnd && m_panes[i].m_pWnd == pWnd)
            ShowPane(i);
}

// The counterpart of HidePane. The outcome depends on three things: whether this pane is marked
// visible, whether the other one is, and whether the splitter window itself is shown. A pane
// already visible in a shown splitter needs nothing.
void CBiSplitterWnd::ShowPane(UINT nPane)
{
    if (nPane > 1)
        return;
    CPane& pane = m_panes[nPane];
    CPane& other = m_panes[GetOtherPaneIndex(nPane)];
    const bool wndVisible = IsWndVisible() != FALSE;
    auto showPane = [](CPane& p) {
        if (p.m_pWnd && p.m_pWnd->GetSafeHwnd())
            p.m_pWnd->ShowWindow(SW_SHOW);
        p.m_bVisible = 1;
    };
    // Within another splitter this goes through the parent's ShowPane, so that the parent's pane
    // flag, bar and layout follow, up through every level. A bare ShowWindow would leave the
    // parent treating this splitter as hidden.
    auto showSelf = [this]() {
        CWnd* parent = GetParent();
        if (IsSplitter(parent))
            static_cast<CBiSplitterWnd*>(parent)->ShowPane(this);
        else
            ShowWindow(SW_SHOW);
    };
    if (!pane.m_bVisible) {
        if (other.m_bVisible && wndVisible) {
            showPane(pane);
            m_bar.SetVisible(1);
            RecalcLayout();
        } else if (other.m_bVisible) {
            // A hidden splitter comes back with the requested pane alone.
            showPane(pane);
            if (other.m_pWnd && other.m_pWnd->GetSafeHwnd())
                other.m_pWnd->ShowWindow(SW_HIDE);
            other.SetHidden();
            showSelf();
            RecalcLayout();
        } else if (!wndVisible) {
            showPane(pane);
            showSelf();
            RecalcLayout();
        } else {
            showPane(pane);
            RecalcLayout();
        }
    } else if (!wndVisible) {
        showSelf();
    }
}

// A toggle: the first call collapses the pane, releases the other one and leaves the bar at the
// edge; a second call on the same pane opens it again.
void CBiSplitterWnd::GripPane(UINT nPane)
{
    if (nPane > 1)
        return;
    CPane& pane = m_panes[nPane];
    CPane& other = m_panes[GetOtherPaneIndex(nPane)];
    if (!pane.m_bGripped) {
        pane.SetGripped();
        other.ClearGripped();
        RecalcLayout();
        return;
    }
    pane.ClearGripped();
    other.ClearGripped();
    // The bar's position is read back from the pane's stored rectangle. With a 4 pixel bar, a
    // right edge of 200 for pane 0 gives 200, and a left edge of 204 for pane 1 gives 200 as well.
    if (m_dwStyle & kSplitVert)
        SetSplitterPos(nPane == 0 ? pane.m_rcPane.right : pane.m_rcPane.left - m_nSplitterWidth);
    else if (m_dwStyle & kSplitHorz)
        SetSplitterPos(nPane == 0 ? pane.m_rcPane.bottom : pane.m_rcPane.top - m_nSplitterWidth);
}

// Brings the splitter into the state it has after the corner button was switched on: one pane
// kept, the other hidden, the button's flag and picture to match. The next click then shows the
// pane again. If both selectors are set, the right one decides.
void CBiSplitterWnd::OnlyShowFirst()
{
    auto keep = [this](UINT nStay, int& bOn, CNCButton& btn, Gdiplus::Image* (CBiSplitterWnd::*image)() const) {
        m_panes[nStay].ClearGripped();
        // This changes just the pane's state. Its window is hidden by DrawPane in the repaint that
        // the layout asks for.
        m_panes[GetOtherPaneIndex(nStay)].SetHidden();
        bOn = 1;
        btn.SetImage((this->*image)(), TRUE);
    };
    if (m_nRightRect == 1)
        keep(0, m_bRightBtnOn, m_btnRight, &CBiSplitterWnd::GetRightButtonImage);
    else if (m_nRightRect == 2)
        keep(1, m_bRightBtnOn, m_btnRight, &CBiSplitterWnd::GetRightButtonImage);
    else if (m_nTopRect == 1)
        keep(1, m_bTopBtnOn, m_btnTop, &CBiSplitterWnd::GetTopButtonImage);
    else if (m_nTopRect == 2)
        keep(0, m_bTopBtnOn, m_btnTop, &CBiSplitterWnd::GetTopButtonImage);
    RecalcLayout();
}

// nPane names the pane that stays; the hiding or showing is done to the other one.
BOOL CBiSplitterWnd::ShowOtherPane(BOOL bHide, UINT nPane)
{
    if (nPane > 1)
        return FALSE;
    if (bHide)
        HidePane(GetOtherPaneIndex(nPane));
    else
        ShowPane(GetOtherPaneIndex(nPane));
    return TRUE;
}

// ---- layout ---------------------------------------------------------------------------------------------------

CRect CBiSplitterWnd::GetLayoutRect() const
{
    // Without a window the rectangle is empty. With the header shown, a client area of 800 by 600
    // leaves 24 to 600 for the panes; one lower than 24 gives an inverted rectangle, which
    // LayoutBothPanes treats as empty.
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    if (m_bShowDateBtn)
        rc.top += kHeaderBand;
    return rc;
}

void CBiSplitterWnd::SetSplitterWidth(int nWidth)
{
    m_nSplitterWidth = std::max(0, nWidth);
    RecalcLayout();
}

// Stores the position together with the client size it was chosen for: 300 in a window 1000 wide
// becomes 300/1000, from which the layout works out the position at other sizes. The layout
// started here may still move the bar to respect the panes' limits.
void CBiSplitterWnd::SetSplitterPos(int nPos)
{
    m_nSplitterPos = nPos;
    m_nSplitterNumerator = nPos;
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    m_nSplitterDenominator = (m_dwStyle & kSplitVert) ? rc.Width() : rc.Height();
    RecalcLayout();
}

void CBiSplitterWnd::UpdateRadioFromPos()
{
    // Until a base size is known the former share stays as it is, which also avoids a division by
    // zero.
    if (m_nSplitterDenominator > 0)
        m_dRadio = double(m_nSplitterNumerator) / double(m_nSplitterDenominator);
}

// Applies a share read from a saved layout, which can arrive before the window has a size.
// RecalcLayout calls this for as long as m_dRadioXml is not 0.
void CBiSplitterWnd::ApplyRadioXml()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;   // the share keeps waiting
    m_dRadio = m_dRadioXml;
    // Must be cleared before SetSplitterPos: that calls RecalcLayout, which would come straight
    // back here while the share is still waiting, without end. A share of 0.3 in a width of 1000
    // then gives position 300.
    m_dRadioXml = 0.0;
    if (m_dwStyle & kSplitVert)
        SetSplitterPos(int(rc.Width() * m_dRadio));
    else if (m_dwStyle & kSplitHorz)
        SetSplitterPos(int(rc.Height() * m_dRadio));
}

// Does two jobs. Without bF9 it sets the share of pane 0; with bF9 it switches the zoom of one
// pane on or off, and dRadio is then a mark from GetF9Ratio that names the pane, not a share.
void CBiSplitterWnd::SetRadio(double dRadio, DWORD bF9)
{
    if (!bF9) {
        // Written as negated comparisons so that a NaN, which fails every comparison, also becomes
        // 0.5.
        if (!(dRadio > 0.0) || !(dRadio < 1.0))
            dRadio = 0.5;
        m_dRadio = dRadio;
        CRect rc(0, 0, 0, 0);
        if (m_hWnd)
            GetClientRect(&rc);
        if (rc.Width() <= 0 || rc.Height() <= 0)
            return;
        if (m_dwStyle & kSplitVert)
            SetSplitterPos(int(rc.Width() * dRadio));
        else if (m_dwStyle & kSplitHorz)
            SetSplitterPos(int(rc.Height() * dRadio));
        RecalcLayout();
        return;
    }
    const UINT zoomed = dRadio == kF9Ratio0 ? 0u : 1u;
    // m_dF9Radio serves as state and as memory: 0 means not zoomed, any other value is the share
    // from before the zoom.
    if (m_dF9Radio == 0.0) {
        // Zoom: the corner strips go, the other pane hides.
        if (m_nRightRect > 0) {
            m_bRightBtnOn = 0;
            m_bRightBtnVisible = 0;
            m_btnRight.SetVisiable(FALSE);
        }
        if (m_nTopRect > 0) {
            m_bTopBtnOn = 0;
            m_bTopBtnVisible = 0;
            m_btnTop.SetVisiable(FALSE);
        }
        // The share moves to m_dF9Radio and the pane's mark takes its place, where GetF9MaxPane
        // looks for it. With a share of 0.3, the next call with bF9 puts 0.3 back.
        m_dF9Radio = m_dRadio;
        m_dRadio = dRadio;
        ShowOtherPane(TRUE, zoomed);
        SetFrameF9MaxState(TRUE);
    } else {
        if (m_nRightRect > 0) {
            m_btnRight.SetVisiable(TRUE);
            m_bRightBtnVisible = 1;
        }
        if (m_nTopRect > 0) {
            m_btnTop.SetVisiable(TRUE);
            m_bTopBtnVisible = 1;
        }
        m_dRadio = m_dF9Radio;
        m_dF9Radio = 0.0;
        // The pane to bring back follows from the dRadio of this call, so unzooming needs the same
        // value that was passed for zooming.
        ShowOtherPane(FALSE, zoomed);
        SetFrameF9MaxState(FALSE);
    }
}

// The mark for a window's pane: kF9Ratio0 for pane 0, its complement to 1 for pane 1. 0.0 says
// that the window is in neither pane.
double CBiSplitterWnd::GetF9Ratio(CWnd* pWnd) const
{
    const long i = GetViewPaneID(pWnd);
    if (i == 0)
        return kF9Ratio0;
    if (i == 1)
        return 1.0 - kF9Ratio0;
    return 0.0;
}

CWnd* CBiSplitterWnd::GetF9MaxPane() const
{
    if (m_dF9Radio == 0.0)
        return nullptr;
    // Comparing doubles for equality works because SetRadio stores the mark unchanged and
    // GetF9Ratio computes it the same way each time.
    if (m_panes[0].m_pWnd && m_dRadio == GetF9Ratio(m_panes[0].m_pWnd))
        return m_panes[0].m_pWnd;
    if (m_panes[1].m_pWnd && m_dRadio == GetF9Ratio(m_panes[1].m_pWnd))
        return m_panes[1].m_pWnd;
    return nullptr;
}

// The single place that turns the pane states into rectangles. It picks the case from the visible
// and gripped flags, leaves the placing to LayoutOnePane or LayoutBothPanes, then moves the label
// and goes on into nested splitters. Nearly every change of state ends here.
void CBiSplitterWnd::RecalcLayout()
{
    // A waiting share goes first. ApplyRadioXml comes back here through SetSplitterPos after
    // clearing it, so the rest of this pass is not needed.
    if (m_dRadioXml != 0.0) {
        ApplyRadioXml();
        return;
    }
    const CRect rc = GetLayoutRect();
    CPane& p0 = m_panes[0];
    CPane& p1 = m_panes[1];
    // A style without the horizontal bit is laid out as vertical, with the panes side by side.
    const bool vert = !(m_dwStyle & kSplitHorz);
    if (!p0.m_bVisible && !p1.m_bVisible) {
        if (!(p0.m_bGripped && p1.m_bGripped)) {
            p0.SetHidden();
            p1.SetHidden();
            m_bar.SetVisible(0);
            if (m_hWnd)
                Invalidate(TRUE);
        }
    } else if (!p0.m_bVisible) {
        LayoutOnePane(1, rc, FALSE);
    } else if (!p1.m_bVisible) {
        LayoutOnePane(0, rc, FALSE);
    } else if (!p0.m_bGripped && !p1.m_bGripped) {
        LayoutBothPanes(rc);
    } else if (!p0.m_bGripped && p1.m_bGripped) {
        // Pane 1 is collapsed and the bar moves to the far edge: in a width of 800 with a 4 pixel
        // bar, pane 0 gets 0 to 796 and the bar starts at 796.
        CRect r = rc;
        if (vert) {
            r.right -= m_bar.m_rc.Width();
            m_bar.MoveToX(r.right);
        } else {
            r.bottom -= m_bar.m_rc.Height();
            m_bar.MoveToY(r.bottom);
        }
        LayoutOnePane(0, r, TRUE);
    } else if (p0.m_bGripped && !p1.m_bGripped) {
        // Pane 0 is collapsed: the bar sits at the start and pane 1 begins right after it, at 4
        // for a 4 pixel bar.
        CRect r = rc;
        if (vert) {
            m_bar.MoveToX(0);
            r.left += m_bar.m_rc.Width();
        } else {
            m_bar.MoveToY(0);
            r.top += m_bar.m_rc.Height();
        }
        LayoutOnePane(1, r, TRUE);
    }
    PlaceReasonLabel();
    // Nested splitters follow, top down.
    for (CPane& p : m_panes)
        if (IsSplitter(p.m_pWnd) && p.m_pWnd->GetSafeHwnd())
            static_cast<CBiSplitterWnd*>(p.m_pWnd)->RecalcLayout();
}

// Gives one pane the whole of rc and marks the other hidden. If the bar stays visible, the caller
// has already placed it and taken its room out of rc.
void CBiSplitterWnd::LayoutOnePane(UINT nPane, CRect rc, BOOL bBarVisible)
{
    m_bar.SetVisible(bBarVisible);
    m_panes[GetOtherPaneIndex(nPane)].SetHidden();
    PlacePane(nPane, rc.left, rc.top, rc.right, rc.bottom);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Finds the bar's position in three steps: from the resize mode, then from the limits the pane
// windows ask for, then from the borders. The two panes and the bar are placed from the result.
// Without any area nothing changes, so the last position survives.
void CBiSplitterWnd::LayoutBothPanes(const CRect& rc)
{
    if (rc.IsRectEmpty())
        return;
    const bool vert = !(m_dwStyle & kSplitHorz);
    const int extent = vert ? rc.Width() : rc.Height();
    const int lo = vert ? rc.left : rc.top;
    const int hi = vert ? rc.right : rc.bottom;
    // The first layout takes the current size as the base. MulDiv below also needs a denominator
    // other than 0.
    if (m_nSplitterDenominator == 0) {
        m_nSplitterNumerator = m_nSplitterPos;
        m_nSplitterDenominator = extent;
    }
    int pos = m_nSplitterPos;
    switch (m_dwStyle & kResizeMask) {
    // Pane 1 keeps its size and pane 0 takes the change: position 300 in 1000, grown to 1200,
    // gives 1200 + 300 - 1000 = 500, and 700 remain after it as before. The base is renewed each
    // time, so the next change is measured from here.
    case kResizeKeepPane1:
        pos = extent + m_nSplitterNumerator - m_nSplitterDenominator;
        m_nSplitterDenominator = extent;
        m_nSplitterNumerator = pos;
        break;
    // 300/1000 in an extent of 500 gives 150. Numerator and denominator stay untouched, so
    // rounding does not add up over many resizes.
    case kResizeProportional:
        pos = ::MulDiv(m_nSplitterNumerator, extent, m_nSplitterDenominator);
        break;
    // Otherwise the position stays fixed in pixels and pane 1 takes up the change.
    default:
        break;
    }

    // Limits the pane windows ask for.
    auto askLimits = [this](CWnd* wnd, MINMAXINFO& mmi) {
        // The system's limits are filled in first, because a window that does not handle the
        // message leaves the structure as it was. The minimum height starts at 0, so panes one
        // above the other have a minimum only if their windows ask for one.
        memset(&mmi, 0, sizeof(mmi));
        mmi.ptMaxSize = {::GetSystemMetrics(SM_CXMAXIMIZED), ::GetSystemMetrics(SM_CYMAXIMIZED)};
        mmi.ptMaxTrackSize = {::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
        mmi.ptMinTrackSize = {::GetSystemMetrics(SM_CXMINTRACK), 0};
        wnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        (void)this;
    };
    const int b0 = GetPaneBorderWidth(m_panes[0].m_dwStyle);
    const int b1 = GetPaneBorderWidth(m_panes[1].m_dwStyle);
    if (CWnd* w0 = m_panes[0].m_pWnd; w0 && w0->GetSafeHwnd()) {
        MINMAXINFO mmi;
        askLimits(w0, mmi);
        const int maxT = vert ? int(mmi.ptMaxTrackSize.x) : int(mmi.ptMaxTrackSize.y);
        const int minT = vert ? int(mmi.ptMinTrackSize.x) : int(mmi.ptMinTrackSize.y);
        // The minimum is checked after the maximum and so wins over it. With lo 0, a border of 2
        // and a minimum of 120, position 50 becomes 122.
        if (pos - lo - b0 > maxT)
            pos = lo + b0 + maxT;
        if (pos - lo - b0 < minT)
            pos = lo + b0 + minT;
    }
    if (CWnd* w1 = m_panes[1].m_pWnd; w1 && w1->GetSafeHwnd()) {
        MINMAXINFO mmi;
        askLimits(w1, mmi);
        const int maxT = vert ? int(mmi.ptMaxTrackSize.x) : int(mmi.ptMaxTrackSize.y);
        const int minT = vert ? int(mmi.ptMinTrackSize.x) : int(mmi.ptMinTrackSize.y);
        // Pane 1 comes second, so its limits win if the room is too small for both. With hi 800, a
        // border of 2, a 4 pixel bar and a minimum of 120, position 750 becomes 674.
        if (hi - pos - b1 - m_nSplitterWidth > maxT)
            pos = hi - b1 - maxT - m_nSplitterWidth;
        if (hi - pos - b1 - m_nSplitterWidth < minT)
            pos = hi - b1 - minT - m_nSplitterWidth;
    }
    // These bounds leave room for the pane borders. The upper one is applied last and wins in a
    // very small window; for an extent of 800, a border of 2 and a 4 pixel bar it is 792.
    pos = std::max(pos, 2 * b0);
    pos = std::min(pos, extent - 2 * b1 - m_nSplitterWidth);
    // Only the position takes the limited value. The numerator is not changed by the limits, so a
    // proportional split returns to its share once there is room again.
    m_nSplitterPos = pos;

    if (vert) {
        PlacePane(0, rc.left, rc.top, pos, rc.bottom);
        PlacePane(1, pos + m_nSplitterWidth, rc.top, rc.right, rc.bottom);
        PlaceBar(pos, 0, pos + m_nSplitterWidth, rc.Height());
    } else {
        PlacePane(0, rc.left, rc.top, rc.right, pos);
        PlacePane(1, rc.left, pos + m_nSplitterWidth, rc.right, rc.bottom);
        PlaceBar(0, pos, rc.right, pos + m_nSplitterWidth);
    }
    m_bar.SetVisible(1);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Splits a pane's outer rectangle into caption, close button, strip and the area left for its
// window. Nothing is drawn or moved here: DrawPane and the hit tests use the stored rectangles
// later.
void CBiSplitterWnd::PlacePane(UINT nPane, int left, int top, int right, int bottom)
{
    if (nPane > 1)
        return;
    CPane& pane = m_panes[nPane];
    const UINT s = pane.m_dwStyle;
    const int bw = GetPaneBorderWidth(s);
    const int cw = GetPaneCaptionFrame(s);
    const bool look3d = (m_dwStyle & kLook3D) != 0;
    pane.m_rcPane.SetRect(left, top, right, bottom);
    // Without a caption the strips are emptied too. They are set again below only while their
    // button is visible, so the strip vanishes during a zoom.
    switch (s & 0x30) {
    case 0:
        pane.m_rcCaption.SetRectEmpty();
        pane.m_btnClose.SetRectEmpty();
        pane.m_rcSideStrip.SetRectEmpty();
        pane.m_rcEndStrip.SetRectEmpty();
        break;
    case kPaneSmallCaption:
    case kPaneCaption: {
        // The caption is the text height plus its frame, counted twice with the 3D look. Border 2,
        // frame 1 and height 18 in a pane from 0,0 to right 200 give the caption 2,2 to 198,22 in
        // 3D, and bottom 21 when flat.
        const int h = (s & 0x30) == kPaneSmallCaption ? m_nSmCaptionHeight : m_nCaptionHeight;
        pane.m_rcCaption.SetRect(left + bw, top + bw, right - bw, top + bw + h + (look3d ? 2 * cw : cw));
        if (s & kPaneCloseButton) {
            // The button is a square as high as the text, at the right end; in the 3D example
            // above it is 179,3 to 197,21. A caption too narrow for it gets an empty one, which is
            // neither drawn nor hit.
            if (pane.m_rcCaption.Width() - 2 * cw >= h) {
                const int r = pane.m_rcCaption.right - cw;
                const int t = pane.m_rcCaption.top + (look3d ? cw : 0);
                pane.m_btnClose.SetRect(r - h, t, r, t + h);
            } else {
                pane.m_btnClose.SetRectEmpty();
            }
        }
        break;
    }
    default:
        break;
    }
    // The strip lies inside the border: with right 200, border 1 and a button size of 9 it covers
    // 191 to 199, and the window's area ends at 191.
    if (m_bRightBtnVisible) {
        if (s == kPaneStripRight)
            pane.m_rcSideStrip.SetRect(right - m_nRightBtnSize, top, right - bw, bottom);
        else if (s == kPaneStripLeft)
            pane.m_rcSideStrip.SetRect(left + bw, top, left + m_nRightBtnSize, bottom);
    }
    if (m_bTopBtnVisible) {
        if (s == kPaneStripTop)
            pane.m_rcEndStrip.SetRect(left, top + bw, right, top + m_nTopBtnSize);
        else if (s == kPaneStripBottom)
            pane.m_rcEndStrip.SetRect(left, bottom - m_nTopBtnSize, right, bottom - bw);
    }
    const int cap = pane.m_rcCaption.IsRectEmpty() ? 0 : pane.m_rcCaption.Height();
    const bool side = m_bRightBtnVisible != 0;
    const bool end = m_bTopBtnVisible != 0;
    CRect& v = pane.m_rcView;
    if (s == kPaneStripRight && side) {
        v.left = left + bw;
        v.right = right - bw - pane.m_rcSideStrip.Width();
    } else if (s == kPaneStripLeft && side) {
        v.left = left + bw + pane.m_rcSideStrip.Width();
        v.right = right - bw;
    } else {
        v.left = left + bw;
        v.right = right - bw;
    }
    if (s == kPaneStripTop && end) {
        v.top = top + bw + cap + pane.m_rcEndStrip.Height();
        v.bottom = bottom - bw;
    } else if (s == kPaneStripBottom && end) {
        v.top = top + bw + cap;
        v.bottom = bottom - bw - pane.m_rcEndStrip.Height();
    } else {
        v.top = top + bw + cap;
        v.bottom = bottom - bw;
    }
}

// Stores the bar and the places of its two arrow buttons, one for each pane whose style asks for
// it. An empty rectangle means no button.
void CBiSplitterWnd::PlaceBar(int left, int top, int right, int bottom)
{
    m_bar.m_rc.SetRect(left, top, right, bottom);
    const int cx = m_cxBarButton, cy = m_cyBarButton;
    for (int i = 0; i < 2; ++i) {
        CBtn& btn = m_bar.m_btnArrow[i];
        if (!(m_panes[i].m_dwStyle & kPaneBarButtonMask)) {
            btn.SetRectEmpty();
        } else if (m_dwStyle & kSplitVert) {
            // The two buttons lie evenly around the middle: in a height of 600 with both button
            // sizes 20 they take 260 to 280 and 320 to 340.
            const int t = (bottom - top) / 2 - 2 * cx + 3 * i * cy;
            btn.SetRect(left, t, right, t + cy);
        } else if (m_dwStyle & kSplitHorz) {
            // The same spacing along a horizontal bar: width 800 and button size 20 give 360 to
            // 380 and 420 to 440.
            const int l = (right - left) / 2 + cx * (3 * i - 2);
            btn.SetRect(l, top, l + cx, bottom);
        }
    }
}

// ---- metrics and colours --------------------------------------------------------------------------------------

void CBiSplitterWnd::RefreshMetrics()
{
    // The fallbacks of 18 and 22 keep captions usable if the system reports no height. Painting
    // and layout depend on these values, so a refresh has to be followed by RecalcLayout.
    m_nSmCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION);
    if (m_nSmCaptionHeight <= 0)
        m_nSmCaptionHeight = 18;
    m_nCaptionHeight = ::GetSystemMetrics(SM_CYCAPTION);
    if (m_nCaptionHeight <= 0)
        m_nCaptionHeight = 22;
    auto makeFont = [](CFont& font, int height) {
        // A CFont has to let go of its old handle before it can take a new one, and this runs
        // again on every settings change.
        if (font.GetSafeHandle())
            font.DeleteObject();
        LOGFONT lf{};
        // A positive lfHeight asks for the height of the whole character cell, so the text fits a
        // caption of that height.
        lf.lfHeight = std::max(8, height);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        wcscpy(lf.lfFaceName, L"Tahoma");
        font.CreateFontIndirect(&lf);
    };
    makeFont(m_fontSmCaption, m_nSmCaptionHeight - 2);
    makeFont(m_fontCaption, m_nSmCaptionHeight - 2);
    m_hcurSizeWE = ::LoadCursor(NULL, IDC_SIZEWE);
    m_hcurSizeNS = ::LoadCursor(NULL, IDC_SIZENS);
    m_hcurArrow = ::LoadCursor(NULL, IDC_ARROW);
    m_cxBarButton = ::GetSystemMetrics(SM_CXSIZE);
    m_cyBarButton = ::GetSystemMetrics(SM_CYSIZE);
}

void CBiSplitterWnd::RefreshSysColors()
{
    // The button colours of the skin in force rather than the system's grey.
    if (!CSkinManager::HasInstance()) {
        m_clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
        m_clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
        m_clrBtnHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        m_clrWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
        return;
    }
    CSkinManager* skin = CSkinManager::Ins();
    m_clrBtnFace = skin->GetOneColor(ESOCToolBarBk);
    m_clrBtnShadow = skin->GetOneColor(ESOCToolBarBorder);
    m_clrBtnHilight = wnd::Blend(m_clrBtnFace, RGB(255, 255, 255), 25);
    m_clrWindowFrame = skin->GetOneColor(ESOCViewBorder);
}

LRESULT CBiSplitterWnd::OnSettingChangeMsg(WPARAM, LPARAM)
{
    // Metrics and colours come before the layout, because PlacePane works with the new caption
    // heights.
    RefreshMetrics();
    RefreshSysColors();
    RecalcLayout();
    return 0;
}

// A colour change touches just the background of the right button, while a full skin change renews
// colours, images and buttons and repaints. Without a window there is nothing to update; Create
// reads the colours afresh.
void CBiSplitterWnd::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (!m_hWnd)
        return;
    if (eUpdate == ESFUColor) {
        if (m_btnRight.GetControlId() == kIdRightButton)
            m_btnRight.SetBtnBkgColor(SplitStripBack());
    } else if (eUpdate == ESFUSkin) {
        RefreshSysColors();
        if (m_bShowDateBtn)
            ColourHeaderControls();
        // This deletes the images the buttons were given before, so both get their new ones
        // immediately afterwards, before anything is painted.
        LoadCornerImages();
        if (m_btnRight.GetCreate())
            m_btnRight.SetImage(GetRightButtonImage());
        if (m_btnTop.GetCreate())
            m_btnTop.SetImage(GetTopButtonImage());
        if (m_btnRight.GetControlId() == kIdRightButton)
            m_btnRight.SetBtnBkgColor(SplitStripBack());
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

// ---- painting -------------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::OnEraseBkgnd(CDC*)
{
    // Tells Windows the background is done. OnPaint fills the client area itself, and erasing
    // first would flicker.
    return TRUE;
}

void CBiSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Whatever the panes do not cover (both hidden, empty panes) shows the bar's core.
    dc.FillSolidRect(&rc, SplitBarCore());
    if (m_bShowDateBtn) {
        CRect band(rc.left, rc.top, rc.right, rc.top + kHeaderBand);
        dc.FillSolidRect(&band, CSkinManager::Ins()->GetOneColor(ESOCToolBarSep));
    }
    DrawBar(&dc);
    // The panes come after the fills, as DrawPane draws their borders and captions on top.
    DrawPane(&dc, m_panes[0]);
    DrawPane(&dc, m_panes[1]);
}

// One pixel of rim around the core: a bar 4 wide shows 2 pixels of core. A bar of width 0 has an
// empty rectangle and draws nothing.
void CBiSplitterWnd::DrawBar(CDC* pDC)
{
    if (!m_bar.IsVisible() || m_bar.m_rc.IsRectEmpty())
        return;
    pDC->FillSolidRect(&m_bar.m_rc, SplitBarOuter());
    CRect core = m_bar.m_rc;
    core.DeflateRect(1, 1);
    if (!core.IsRectEmpty())
        pDC->FillSolidRect(&core, SplitBarCore());
    for (UINT i = 0; i < 2; ++i)
        if (m_panes[i].m_dwStyle & kPaneBarButtonMask)
            DrawBarButton(pDC, i);
}

// Painting also completes the layout: here the pane's window is shown, hidden or moved to
// m_rcView. Code that changes pane states or rectangles therefore has to invalidate the splitter
// for the windows to follow.
void CBiSplitterWnd::DrawPane(CDC* pDC, CPane& pane)
{
    if (!pane.m_bVisible || pane.m_bGripped) {
        if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd())
            pane.m_pWnd->ShowWindow(SW_HIDE);
        return;
    }
    if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) {
        // While marked, the window may not redraw, so the hatch drawn over it stays intact for its
        // second XOR pass. An unmarked window gets its drawing switched back on here.
        if (pane.m_bCloseMark) {
            pane.m_pWnd->SendMessage(WM_SETREDRAW, FALSE);
        } else {
            pane.m_pWnd->SendMessage(WM_SETREDRAW, TRUE);
            pane.m_pWnd->SetWindowPos(&CWnd::wndTop, pane.m_rcView.left, pane.m_rcView.top, pane.m_rcView.Width(),
                                      pane.m_rcView.Height(), SWP_SHOWWINDOW);
            pane.m_pWnd->UpdateWindow();
        }
    }
    const UINT s = pane.m_dwStyle;
    const bool look3d = (m_dwStyle & kLook3D) != 0;
    CRect r = pane.m_rcPane;
    // The lowest two style bits give the border's depth: 1 draws one line, 2 draws two, anything
    // else none.
    switch (s & 3) {
    case 1:
        if (look3d)
            pDC->Draw3dRect(&r, m_clrBtnShadow, m_clrBtnHilight);
        else {
            CBrush b(m_clrFlatLine);
            pDC->FrameRect(&r, &b);
        }
        break;
    case 2:
        if (look3d) {
            pDC->Draw3dRect(&r, m_clrBtnShadow, m_clrBtnHilight);
            r.DeflateRect(1, 1);
            pDC->Draw3dRect(&r, m_clrWindowFrame, m_clrBtnFace);
        } else {
            CBrush b(m_clrFlatLine);
            pDC->FrameRect(&r, &b);
            r.DeflateRect(1, 1);
            pDC->FrameRect(&r, &b);
        }
        break;
    default:
        break;
    }
    if (s & (kPaneSmallCaption | kPaneCaption)) {
        DrawPaneCaption(pDC, pane);
        if (s & kPaneCloseButton)
            DrawCloseButton(pDC, pane);
    }
    if (s == kPaneStripRight || s == kPaneStripLeft)
        DrawSideStrip(pDC, pane);
    if (s == kPaneStripTop || s == kPaneStripBottom)
        DrawEndStrip(pDC, pane);
}

void CBiSplitterWnd::DrawPaneCaption(CDC* pDC, CPane& pane)
{
    const UINT s = pane.m_dwStyle;
    const int bw = GetPaneBorderWidth(s);
    const bool look3d = (m_dwStyle & kLook3D) != 0;
    CRect inner = pane.m_rcPane;
    inner.DeflateRect(bw, bw);
    CRect c;
    // Limited to the area inside the border, so that in a pane smaller than its caption the title
    // does not paint over the edge.
    c.IntersectRect(&pane.m_rcCaption, &inner);
    // These two bits choose the caption's edge: 0 for none, 0x4 for one line, 0x8 for two. With
    // both set, neither background nor title is drawn.
    const UINT edge = s & 0xC;
    if (edge == 0xC)
        return;
    if (edge != 0 && pane.m_rcCaption.Width() >= 2 * bw) {
        const int depth = edge == 0x4 ? 1 : 2;
        if (look3d) {
            Draw3dEdge(pDC, c, depth, FALSE);
        } else {
            // Flat: as many lines under the caption as the edge is deep.
            CPen pen(PS_SOLID, 0, m_clrFlatLine);
            CPen* old = pDC->SelectObject(&pen);
            for (int i = 1; i <= depth; ++i) {
                pDC->MoveTo(c.left, c.bottom - i);
                pDC->LineTo(c.right, c.bottom - i);
            }
            pDC->SelectObject(old);
            // The fill below must not cover the lines. With bottom 22 and depth 2 they lie at 21
            // and 20, and the fill stops before 20.
            c.bottom -= depth;
        }
    }
    pDC->FillSolidRect(&c, m_clrBtnFace);
    CRect text = c;
    // An empty close button has width 0, so the title then uses the full caption.
    text.right -= pane.m_btnClose.Width();
    text.left += bw;
    CFont* old = pDC->SelectObject((s & kPaneCaption) ? &m_fontCaption : &m_fontSmCaption);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(CSkinManager::Ins()->GetOneColor(ESOCStaticText));
    // DT_NOPREFIX shows an ampersand in a title as it is instead of underlining the next letter.
    pDC->DrawText(pane.m_strTitle, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
}

void CBiSplitterWnd::DrawCloseButton(CDC* pDC, CPane& pane)
{
    const UINT s = pane.m_dwStyle;
    if (pane.m_btnClose.IsRectEmpty() || !(s & (kPaneSmallCaption | kPaneCaption)) || !(s & kPaneCloseButton))
        return;
    DrawGlyphButton(pDC, pane.m_btnClose, 4, s, (s & 0x30) == kPaneSmallCaption);
}

void CBiSplitterWnd::DrawBarButton(CDC* pDC, UINT nPane)
{
    if (nPane > 1)
        return;
    const UINT s = m_panes[nPane].m_dwStyle;
    // Both bits together count as no arrow button, the same as neither.
    if (!(s & kPaneBarButtonMask) || (s & kPaneBarButtonMask) == kPaneBarButtonMask)
        return;
    const bool gripped = m_panes[nPane].m_bGripped != 0;
    int glyph = 0;
    // The arrow points the way the pane will collapse, and back once it is gripped: for pane 0 of
    // a vertical split, left (0) while open and right (1) when collapsed. Pane 1 is the reverse.
    if (m_dwStyle & kSplitVert)
        glyph = (nPane == 0) != gripped ? 0 : 1;
    else if (m_dwStyle & kSplitHorz)
        glyph = (nPane == 0) != gripped ? 2 : 3;
    DrawGlyphButton(pDC, m_bar.m_btnArrow[nPane], glyph, s, (s & kPaneBarButtonMask) == 0x800);
}

// A raised edge one or two pixels deep (sunken: the same turned inside out); r shrinks past it.
void CBiSplitterWnd::Draw3dEdge(CDC* pDC, CRect& r, int nDepth, BOOL bSunken)
{
    auto frame = [&](COLORREF topLeft, COLORREF bottomRight) {
        pDC->Draw3dRect(&r, bSunken ? bottomRight : topLeft, bSunken ? topLeft : bottomRight);
        r.DeflateRect(1, 1);
    };
    if (nDepth == 1) {
        frame(m_clrBtnHilight, m_clrBtnShadow);
    } else {
        frame(m_clrBtnHilight, m_clrWindowFrame);
        frame(m_clrBtnFace, m_clrBtnShadow);
    }
}

// Draws the background for the button's state and then the glyph on top. btn is the stored
// rectangle with its state, so callers change m_nState first and redraw afterwards.
void CBiSplitterWnd::DrawGlyphButton(CDC* pDC, CBtn& btn, int nGlyph, UINT dwPaneStyle, BOOL bSmall)
{
    CRect r = btn;
    if (r.IsRectEmpty())
        return;
    const UINT look = dwPaneStyle & kPaneLookMask;
    CRect f = r;
    switch (btn.m_nState) {
    case CBtn::kHot:
    case CBtn::kPressed: {
        const bool hot = btn.m_nState == CBtn::kHot;
        COLORREF fill = m_clrBtnFace;
        // 0x40 and 0x80 are the looks with an edge one and two pixels deep, raised when hot and
        // sunken when pressed; 0x100 is a flat frame whose fill changes when hot.
        if (look == 0x40 || look == 0x80) {
            Draw3dEdge(pDC, f, look == 0x40 ? 1 : 2, !hot);  // pressed: the hot edge turned inside out
        } else if (look == 0x100) {
            const COLORREF line = hot ? m_clrHotFrame : m_clrFlatLine;
            pDC->Draw3dRect(&f, line, line);
            f.DeflateRect(1, 1);
            if (hot)
                fill = m_clrHotFill;
        } else {
            // With no look chosen, a hot or pressed button gets no new background, and just the
            // glyph is drawn again.
            break;
        }
        pDC->FillSolidRect(&f, fill);
        break;
    }
    case CBtn::kNormal:
        pDC->FillSolidRect(&r, m_clrBtnFace);
        break;
    default:
        break;
    }
    // The glyph: a black shape on a light box in the button's middle.
    const int size = std::max(5, std::min(r.Width(), r.Height()) - (bSmall ? 8 : 6));
    CRect box(0, 0, size, size);
    box.OffsetRect(r.left + (r.Width() - size) / 2, r.top + (r.Height() - size) / 2);
    pDC->FillSolidRect(&box, m_clrHotFill);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    const CPoint c = box.CenterPoint();
    // For a box of 12 this is 4: the left arrow then has its tip 2 pixels left of the centre and
    // its base 2 pixels right of it, reaching 4 up and 4 down.
    const int h = std::max(2, size / 3);
    POINT tri[3];
    switch (nGlyph) {
    case 0: tri[0] = {c.x - h / 2, c.y}; tri[1] = {c.x + h / 2, c.y - h}; tri[2] = {c.x + h / 2, c.y + h}; break;
    case 1: tri[0] = {c.x + h / 2, c.y}; tri[1] = {c.x - h / 2, c.y - h}; tri[2] = {c.x - h / 2, c.y + h}; break;
    case 2: tri[0] = {c.x, c.y - h / 2}; tri[1] = {c.x - h, c.y + h / 2}; tri[2] = {c.x + h, c.y + h / 2}; break;
    case 3: tri[0] = {c.x, c.y + h / 2}; tri[1] = {c.x - h, c.y - h / 2}; tri[2] = {c.x + h, c.y - h / 2}; break;
    default: break;
    }
    if (nGlyph >= 0 && nGlyph <= 3) {
        pDC->Polygon(tri, 3);
    } else {
        // Glyph numbers outside 0 to 3, like the 4 of DrawCloseButton, give a cross. LineTo leaves
        // out its end point, hence the uneven offsets: in a box of 12 both strokes cover pixels 2
        // to 9.
        pDC->MoveTo(box.left + 2, box.top + 2);
        pDC->LineTo(box.right - 2, box.bottom - 2);
        pDC->MoveTo(box.right - 3, box.top + 2);
        pDC->LineTo(box.left + 1, box.bottom - 2);
    }
    // Brush and pen are locals and must be out of the DC before they are destroyed at the end of
    // the method.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Paints the strip and places its button in the middle. The button's rectangle is set here and not
// in the layout, so the hit tests follow the last painting.
void CBiSplitterWnd::DrawSideStrip(CDC* pDC, CPane& pane)
{
    CRect r;
    if (!r.IntersectRect(&pane.m_rcSideStrip, &pane.m_rcPane))
        return;
    pDC->FillSolidRect(&r, SplitStripBack());
    // One of three stacked states: a picture 180 high gives a button of 60, which starts at 270 in
    // a strip 600 high. Without a picture the height is 0.
    const int h = m_pImgRight1 ? int(m_pImgRight1->GetHeight()) / 3 : 0;
    const int top = r.top + (r.Height() - h) / 2;
    m_btnRight.SetRect(CRect(r.left, top, r.right, top + h));
    m_btnRight.SetImage(GetRightButtonImage(), FALSE);
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    m_btnRight.DrawButton(&g);
}

void CBiSplitterWnd::DrawEndStrip(CDC* pDC, CPane& pane)
{
    CRect r;
    if (!r.IntersectRect(&pane.m_rcEndStrip, &pane.m_rcPane))
        return;
    pDC->FillSolidRect(&r, SplitStripBack());
    // The states are stacked downwards, so the full width belongs to one button: a picture 60 wide
    // starts at 370 in a strip 800 wide.
    const int w = m_pImgTop1 ? int(m_pImgTop1->GetWidth()) : 0;
    const int left = r.left + (r.Width() - w) / 2;
    m_btnTop.SetRect(CRect(left, r.top, left + w, r.bottom));
    m_btnTop.SetImage(GetTopButtonImage(), FALSE);
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    m_btnTop.DrawButton(&g);
}

void CBiSplitterWnd::RedrawCloseButton(UINT nPane)
{
    if (nPane > 1 || !m_hWnd)
        return;
    // Draws directly, outside WM_PAINT, so that hover and press show at once. DrawCloseButton
    // returns early for a pane without such a button, so callers need not check.
    CClientDC dc(this);
    DrawCloseButton(&dc, m_panes[nPane]);
}

// ---- corner buttons -------------------------------------------------------------------------------------------

int CBiSplitterWnd::HitTestRightButton(CPoint pt) const
{
    // -1 means not hit or not created; otherwise the button's control ID, which the mouse handlers
    // compare with.
    return (m_btnRight.PtInButton(pt, FALSE) && m_btnRight.GetCreate()) ? int(m_btnRight.GetControlId()) : -1;
}

int CBiSplitterWnd::HitTestTopButton(CPoint pt) const
{
    return (m_btnTop.PtInButton(pt, FALSE) && m_btnTop.GetCreate()) ? int(m_btnTop.GetControlId()) : -1;
}

// Switches a corner button and hides or shows the pane it controls, with the same pane choice as
// OnlyShowFirst. The flag flips first, because both the ShowOtherPane call and the picture chosen
// afterwards depend on it.
BOOL CBiSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kIdRightButton) {
        m_bRightBtnOn = !m_bRightBtnOn;
        if (m_nRightRect == 1)
            ShowOtherPane(m_bRightBtnOn, 0);
        else if (m_nRightRect == 2)
            ShowOtherPane(m_bRightBtnOn, 1);
        m_btnRight.SetImage(GetRightButtonImage(), TRUE);
    } else if (wParam == kIdTopButton) {
        m_bTopBtnOn = !m_bTopBtnOn;
        if (m_nTopRect == 1)
            ShowOtherPane(m_bTopBtnOn, 1);
        else if (m_nTopRect == 2)
            ShowOtherPane(m_bTopBtnOn, 0);
        m_btnTop.SetImage(GetTopButtonImage(), TRUE);
    }
    return CWnd::OnCommand(wParam, lParam);
}

// ---- hit testing and the mouse --------------------------------------------------------------------------------

int CBiSplitterWnd::HitTest(int x, int y) const
{
    const CPoint pt(x, y);
    for (int i = 0; i < 2; ++i) {
        const CPane& p = m_panes[i];
        if (p.m_bVisible && !p.m_bGripped && p.m_btnClose.PtInRect(pt))
            return i == 0 ? kHitClose0 : kHitClose1;
    }
    if (m_bar.IsVisible()) {
        // The zone is one pixel wider on each side: a 4 pixel bar reacts over 6 pixels, and a
        // visible bar of width 0 still over 2. PreTranslateMessage takes those extra pixels from
        // the pane windows.
        CRect r = m_bar.m_rc;
        if (BeVSplit())
            r.InflateRect(1, 0);
        else
            r.InflateRect(0, 1);
        if (r.PtInRect(pt))
            return kHitBar;
    }
    return kHitNone;
}

void CBiSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (HitTestRightButton(point) == int(m_btnRight.GetControlId()))
        m_btnRight.LButtonDown(TRUE);
    if (HitTestTopButton(point) == int(m_btnTop.GetControlId()))
        m_btnTop.LButtonDown(TRUE);
    SetFocus();
    // A press during a running drag is ignored, so the drag's state is not started over.
    if (m_nTrackHit != kHitNone)
        return;
    const int hit = HitTest(point.x, point.y);
    if (hit == kHitBar) {
        if (m_bCanDrag)
            StartTracking();
    } else if (hit == kHitClose0 || hit == kHitClose1) {
        // With the capture, the release arrives even if the mouse is let go outside the window.
        SetCapture();
        SetFocus();
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        m_nTrackHit = hit;
        // Turns the hit code into a pane index, which needs kHitClose1 to follow directly after
        // kHitClose0.
        const UINT i = UINT(hit - kHitClose0);
        m_panes[i].m_btnClose.m_nState = CBtn::kPressed;
        RedrawCloseButton(i);
    }
}

void CBiSplitterWnd::StartTracking()
{
    SetCapture();
    SetFocus();
    // All pending painting is finished before the tracker appears. The tracker is removed by
    // inverting the same pixels again, and a repaint in between would leave traces.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_nTrackHit = kHitBar;
    m_rcTracker = m_bar.m_rc;
    InvertTracker(m_rcTracker);
}

// Shows or removes the drag tracker: inverting the same rectangle twice restores the screen, so
// calls have to come in pairs. The splitter has neither a frame nor WS_CLIPCHILDREN, so window and
// client coordinates agree and the drawing reaches across the pane windows.
void CBiSplitterWnd::InvertTracker(const CRect& rc)
{
    if (!m_hWnd || rc.IsRectEmpty())
        return;
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (!hdc)
        return;
    CDC* pDC = CDC::FromHandle(hdc);
    CBrush* old = pDC->SelectObject(CDC::GetHalftoneBrush());
    pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
    pDC->SelectObject(old);
    ::ReleaseDC(m_hWnd, hdc);
}

void CBiSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // TrackMouseEvent reports one leave per request. The flag avoids asking on each move and is
    // cleared when the leave arrives or the capture changes.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&tme);
        m_bTrackingLeave = 1;
    }
    const int right = HitTestRightButton(point);
    if (right == -1)
        m_btnRight.MouseLeave(TRUE);
    else if (right == int(m_btnRight.GetControlId())) {
        m_btnRight.MouseHover(TRUE);
        m_nRightBtnHover = right;
    }
    const int top = HitTestTopButton(point);
    if (top == -1)
        m_btnTop.MouseLeave(TRUE);
    else if (top == int(m_btnTop.GetControlId())) {
        m_btnTop.MouseHover(TRUE);
        m_nTopBtnHover = top;
    }

    // What a move means depends on what was pressed: nothing (hover effects), the bar (drag) or a
    // close button (pressed look).
    switch (m_nTrackHit) {
    case kHitNone: {
        const int hit = HitTest(point.x, point.y);
        CBtn& b0 = m_panes[0].m_btnClose;
        CBtn& b1 = m_panes[1].m_btnClose;
        // One button changes per message. Moving straight from the first close button to the
        // second sets the first back to normal, and the next move makes the second hot.
        if (hit == kHitClose0 && b0.m_nState != CBtn::kHot) {
            b0.m_nState = CBtn::kHot;
            RedrawCloseButton(0);
        } else if (hit != kHitClose0 && b0.m_nState != CBtn::kNormal) {
            b0.m_nState = CBtn::kNormal;
            RedrawCloseButton(0);
        } else if (hit == kHitClose1 && b1.m_nState != CBtn::kHot) {
            b1.m_nState = CBtn::kHot;
            RedrawCloseButton(1);
        } else if (hit != kHitClose1 && b1.m_nState != CBtn::kNormal) {
            b1.m_nState = CBtn::kNormal;
            RedrawCloseButton(1);
        }
        break;
    }
    case kHitBar:
        TrackMove(point);
        break;
    case kHitClose0:
    case kHitClose1: {
        const UINT i = UINT(m_nTrackHit - kHitClose0);
        CBtn& b = m_panes[i].m_btnClose;
        const int hit = HitTest(point.x, point.y);
        // While held, the button looks pressed only with the pointer on it. This matches
        // OnLButtonUp, which acts just for a release inside.
        if (hit == m_nTrackHit && b.m_nState != CBtn::kPressed) {
            b.m_nState = CBtn::kPressed;
            RedrawCloseButton(i);
        } else if (hit != m_nTrackHit && b.m_nState != CBtn::kNormal) {
            b.m_nState = CBtn::kNormal;
            RedrawCloseButton(i);
        }
        break;
    }
    default:
        break;
    }
    CWnd::OnMouseMove(nFlags, point);
}

// Moves the tracker with the pointer, within the panes' outer edges. Neither panes nor bar move
// until the button is released.
void CBiSplitterWnd::TrackMove(const CPoint& pt)
{
    CRect client;
    GetClientRect(&client);
    switch (m_dwStyle & 3) {
    case kSplitVert: {
        CRect limit = client;
        limit.left = m_panes[0].m_rcView.left;
        limit.right = m_panes[1].m_rcView.right;
        // Erased at the old place before the move and drawn at the new one afterwards; the order
        // keeps the inversions paired.
        InvertTracker(m_rcTracker);
        // The tracker's leading edge follows the pointer and stops at the limits. A pointer above
        // or below the client area, but between left and right, matches none of the cases, so the
        // tracker stands still.
        if (limit.PtInRect(pt))
            m_rcTracker.OffsetRect(pt.x - m_rcTracker.left, 0);
        else if (pt.x < limit.left)
            m_rcTracker.OffsetRect(limit.left - m_rcTracker.left, 0);
        else if (pt.x >= limit.right)
            m_rcTracker.OffsetRect(limit.right - m_rcTracker.right, 0);
        InvertTracker(m_rcTracker);
        break;
    }
    case kSplitHorz: {
        CRect limit = client;
        limit.top = 0;
        // The bar's own width is taken off, so that its far edge stops at the end of pane 1.
        limit.bottom = m_panes[1].m_rcView.bottom - m_nSplitterWidth;
        InvertTracker(m_rcTracker);
        if (limit.PtInRect(pt))
            m_rcTracker.OffsetRect(0, pt.y - m_rcTracker.top);
        else if (pt.y < 0)
            m_rcTracker.OffsetRect(0, -m_rcTracker.top);
        else if (pt.y >= limit.bottom)
            m_rcTracker.OffsetRect(0, limit.bottom - m_rcTracker.top);
        InvertTracker(m_rcTracker);
        break;
    }
    default:
        break;
    }
    MarkPanesNearEdges(m_rcTracker);
}

// Marks a pane for closing when the tracker comes within kCloseZone of its outer edge, and unmarks
// it when the tracker moves back. The hatch is drawn only when a mark changes: it is XORed, so
// drawing it on every move would make it flicker on and off.
void CBiSplitterWnd::MarkPanesNearEdges(const CRect& t)
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    CDC* pDC = hdc ? CDC::FromHandle(hdc) : nullptr;
    const bool vert = BeVSplit() != 0;
    const int near0 = (vert ? m_panes[0].m_rcView.left : m_panes[0].m_rcView.top) + kCloseZone;
    const int near1 =
        (vert ? m_panes[1].m_rcView.right - t.Width() : m_panes[1].m_rcView.bottom - t.Height()) - kCloseZone;
    const int p = vert ? t.left : t.top;
    if (p <= near0) {
        if (!m_panes[0].m_bCloseMark) {
            m_panes[0].SetCloseMark(1);
            DrawCloseHatch(pDC, m_panes[0].m_rcView);
        }
    } else if (p >= near1) {
        if (!m_panes[1].m_bCloseMark) {
            m_panes[1].SetCloseMark(1);
            DrawCloseHatch(pDC, m_panes[1].m_rcView);
        }
    } else {
        // Back in the middle: drawing the same hatch a second time restores the pixels.
        for (CPane& pane : m_panes)
            if (pane.m_bCloseMark) {
                pane.SetCloseMark(0);
                DrawCloseHatch(pDC, pane.m_rcView);
            }
    }
    if (hdc)
        ::ReleaseDC(m_hWnd, hdc);
}

// Draws every second line, one pixel inside the rectangle. In XOR mode the second call undoes the
// first, as long as the rectangle and the contents have not changed in between.
void CBiSplitterWnd::DrawCloseHatch(CDC* pDC, const RECT& rc)
{
    if (!pDC)
        return;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* old = pDC->SelectObject(&pen);
    for (int y = int(rc.top) + 1; y <= int(rc.bottom) - 1; y += 2) {
        pDC->MoveTo(int(rc.left) + 1, y);
        pDC->LineTo(int(rc.right) - 1, y);
    }
    pDC->SetROP2(oldRop);
    pDC->SelectObject(old);
}

void CBiSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (HitTestRightButton(point) == int(m_btnRight.GetControlId()))
        m_btnRight.LButtonUp(TRUE);
    if (HitTestTopButton(point) == int(m_btnTop.GetControlId()))
        m_btnTop.LButtonUp(TRUE);
    // A corner button's action may have destroyed the window, and no member may be used then.
    if (!::IsWindow(m_hWnd))
        return;
    BOOL result = FALSE;
    switch (m_nTrackHit) {
    case kHitBar: {
        // Kept in locals because closing a pane can destroy this splitter, and with m_bAutoDelete
        // the object as well. Until IsWindow has confirmed the window, no member may be read.
        HWND self = m_hWnd;
        const CRect tracker = m_rcTracker;
        result = StopTracking();
        if (!::IsWindow(self))
            return;   // a pane was closed and this splitter with it
        if (result) {
            // The frame kept the pane: its hatch and frozen drawing go.
            for (CPane& pane : m_panes)
                if (pane.m_bCloseMark) {
                    pane.SetCloseMark(0);
                    if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) {
                        pane.m_pWnd->SendMessage(WM_SETREDRAW, TRUE);
                        pane.m_pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                    }
                }
            Invalidate(FALSE);
            return;
        }
        // Without a close the tracker's place becomes the new position, and the layout limits it
        // if a pane asks for more room.
        SetSplitterPos((m_dwStyle & kSplitVert) ? tracker.left : tracker.top);
        break;
    }
    case kHitClose0:
    case kHitClose1: {
        const UINT i = UINT(m_nTrackHit - kHitClose0);
        m_panes[i].m_btnClose.m_nState = CBtn::kNormal;
        // Reset before the capture is released, so OnCaptureChanged finds nothing left to end.
        // Hiding the pane comes last, when the mouse state is already settled.
        m_nTrackHit = kHitNone;
        ::ReleaseCapture();
        if (m_panes[i].m_btnClose.PtInRect(point))
            HidePane(i);
        break;
    }
    default:
        break;
    }
    // The press took the focus to the splitter; this returns the activation to the pane that had
    // it.
    if (!result && m_nActivePane != -1 && ::IsWindow(m_hWnd))
        SetActivePane(UINT(m_nActivePane));
}

// Ends a drag. TRUE means the drop concerned a marked pane and the bar stays where it was; FALSE
// tells OnLButtonUp to move the bar to the tracker.
BOOL CBiSplitterWnd::StopTracking()
{
    if (m_nTrackHit != kHitBar)
        return FALSE;
    ::ReleaseCapture();   // OnCaptureChanged erases the tracker
    // Reset after the release, since OnCaptureChanged removes the tracker only while this is still
    // kHitBar.
    m_nTrackHit = kHitNone;
    const bool m0 = m_panes[0].m_bCloseMark != 0;
    const bool m1 = m_panes[1].m_bCloseMark != 0;
    if (!IsFrameSplitLocked()) {
        if (m0 && m1)
            return FALSE;
        if (m0) {
            // The close may destroy this splitter, so it returns without touching a member again.
            ClosePane(0);
            return TRUE;
        }
        if (m1) {
            ClosePane(1);
            return TRUE;
        }
        return FALSE;
    }
    if (m0 && m1)
        return FALSE;
    // In a locked frame no pane is closed: the mark is taken back, the window may draw again and
    // repaints completely. The result is still TRUE, so the bar keeps its position.
    if (m0 || m1) {
        CPane& pane = m_panes[m0 ? 0 : 1];
        pane.SetCloseMark(0);
        if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) {
            pane.m_pWnd->SendMessage(WM_SETREDRAW, TRUE);
            pane.m_pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        Invalidate(FALSE);
        return TRUE;
    }
    return FALSE;
}

// Asks the frame to close the pane's window and waits for the answer; the splitter destroys
// nothing itself. It acts only if both panes are filled. A nested splitter is closed window by
// window.
void CBiSplitterWnd::ClosePane(UINT nPane)
{
    if (nPane > 1)
        return;
    CWnd* v = GetPaneView(nPane);
    CWnd* w = GetPaneView(GetOtherPaneIndex(nPane));
    if (!v || !w)
        return;
    if (IsSplitter(v)) {
        CloseNestedPanes(static_cast<CBiSplitterWnd*>(v));
    } else if (CFrameWnd* frame = GetParentFrame()) {
        frame->SendMessage(UM_ChildFrameClosePane, reinterpret_cast<WPARAM>(v));
    }
}

void CBiSplitterWnd::CloseNestedPanes(CBiSplitterWnd* pSplitter)
{
    if (!pSplitter || !pSplitter->GetPaneView(0) || !pSplitter->GetPaneView(1))
        return;
    CFrameWnd* frame = GetParentFrame();
    // Closing the first pane may already remove the nested splitter, so its handle is tested
    // before each round and the object is used only after that.
    HWND nested = pSplitter->GetSafeHwnd();
    for (UINT i = 0; i < 2; ++i) {
        if (!::IsWindow(nested))
            return;
        CWnd* v = pSplitter->GetPaneView(i);
        if (IsSplitter(v))
            CloseNestedPanes(static_cast<CBiSplitterWnd*>(v));
        else if (v && frame)
            frame->SendMessage(UM_ChildFrameClosePane, reinterpret_cast<WPARAM>(v));
    }
}

// Runs when the splitter releases the capture and also when another window takes it, so here every
// drag or press ends: the tracker is erased or the close button goes back to normal. The bar does
// not move.
void CBiSplitterWnd::OnCaptureChanged(CWnd* pWnd)
{
    switch (m_nTrackHit) {
    case kHitBar:
        InvertTracker(m_rcTracker);
        break;
    case kHitClose0:
    case kHitClose1: {
        const UINT i = UINT(m_nTrackHit - kHitClose0);
        m_panes[i].m_btnClose.m_nState = CBtn::kNormal;
        RedrawCloseButton(i);
        break;
    }
    default:
        break;
    }
    m_nTrackHit = kHitNone;
    m_bTrackingLeave = 0;
    CWnd::OnCaptureChanged(pWnd);
}

void CBiSplitterWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    // Releasing the capture leads to OnCaptureChanged, which does the cleaning up.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CBiSplitterWnd::OnMouseLeave()
{
    if (m_nRightBtnHover != -1 && m_nRightBtnHover == int(m_btnRight.GetControlId()))
        m_btnRight.MouseLeave(TRUE);
    m_nRightBtnHover = -1;
    if (m_nTopBtnHover != -1 && m_nTopBtnHover == int(m_btnTop.GetControlId()))
        m_btnTop.MouseLeave(TRUE);
    m_nTopBtnHover = -1;
    for (UINT i = 0; i < 2; ++i)
        if (m_panes[i].m_btnClose.m_nState != CBtn::kNormal) {
            m_panes[i].m_btnClose.m_nState = CBtn::kNormal;
            RedrawCloseButton(i);
        }
    // The leave request is used up; the next mouse move has to ask again.
    m_bTrackingLeave = 0;
}

BOOL CBiSplitterWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const int hit = HitTest(pt.x, pt.y);
    // The drag state counts too, so the sizing cursor stays while the pointer runs ahead of the
    // bar.
    if ((hit == kHitBar || m_nTrackHit == kHitBar) && m_bCanDrag)
        ::SetCursor((m_dwStyle & kSplitVert) ? m_hcurSizeWE : m_hcurSizeNS);
    else
        ::SetCursor(m_hcurArrow);
    // TRUE stops further handling, which could replace the cursor.
    return TRUE;
}

BOOL CBiSplitterWnd::PreTranslateMessage(MSG* pMsg)
{
    // MFC offers messages for child windows to their parents first, so this sees mouse input meant
    // for the panes. The cursor position is used because the coordinates in such a message belong
    // to the child.
    if (m_hWnd && (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (HitTest(pt.x, pt.y) == kHitBar) {
            // The bar's zone overlaps the panes by a pixel: take it from them.
            if (m_bCanDrag) {
                if (pMsg->message == WM_MOUSEMOVE)
                    SendMessage(WM_SETCURSOR, WPARAM(1), LPARAM(0x200));
                else
                    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            }
            // The message stops here even with dragging switched off, so a pane never gets a click
            // that falls on the bar's zone.
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CBiSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    // A minimized or empty window is not laid out, so positions survive until there is a real size
    // again.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

// Combines the limits of both panes, which lets a nested splitter answer the question
// LayoutBothPanes asks its windows. Along the split the minimums add up, across it the larger
// counts: widths of 100 and 150 give 250, heights of 50 and 80 give 80.
void CBiSplitterWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CWnd::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    lpMMI->ptMinTrackSize = {0, 0};
    const MINMAXINFO base = *lpMMI;
    const bool vert = (m_dwStyle & kSplitVert) != 0;
    for (const CPane& pane : m_panes) {
        if (!pane.m_pWnd || !pane.m_pWnd->GetSafeHwnd())
            continue;
        // Each pane starts from the same base, so a window that does not answer leaves the
        // defaults and the first pane's answer does not affect the second.
        MINMAXINFO a = base;
        pane.m_pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&a));
        if (vert) {
            lpMMI->ptMinTrackSize.x += a.ptMinTrackSize.x;
            lpMMI->ptMinTrackSize.y = std::max(lpMMI->ptMinTrackSize.y, a.ptMinTrackSize.y);
            lpMMI->ptMaxTrackSize.x += a.ptMaxTrackSize.x;
            lpMMI->ptMaxTrackSize.y = std::min(lpMMI->ptMaxTrackSize.y, a.ptMaxTrackSize.y);
        } else {
            lpMMI->ptMinTrackSize.x = std::max(lpMMI->ptMinTrackSize.x, a.ptMinTrackSize.x);
            lpMMI->ptMinTrackSize.y += a.ptMinTrackSize.y;
            lpMMI->ptMaxTrackSize.x = std::min(lpMMI->ptMaxTrackSize.x, a.ptMaxTrackSize.x);
            lpMMI->ptMaxTrackSize.y += a.ptMaxTrackSize.y;
        }
    }
    // The sums started from the base value, so they are cut back to it here.
    lpMMI->ptMaxTrackSize.x = std::min(lpMMI->ptMaxTrackSize.x, base.ptMaxTrackSize.x);
    lpMMI->ptMaxTrackSize.y = std::min(lpMMI->ptMaxTrackSize.y, base.ptMaxTrackSize.y);
}

void CBiSplitterWnd::OnDestroy()
{
    // Unregistered while the window still exists, so no notification reaches a splitter on its way
    // out. Clearing the flag keeps the destructor from doing it twice.
    if (m_bRegistered) {
        CUiNotifyCenter::GetInistance()->UnRegister(this);
        m_bRegistered = false;
    }
    CWnd::OnDestroy();
}

void CBiSplitterWnd::PostNcDestroy()
{
    // The last call for a window. The object is gone afterwards, so nothing may follow the delete.
    if (m_bAutoDelete)
        delete this;
}

// ---- the child frame ------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::IsFrameSplitLocked() const
{
    CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr;
    // Without a window or a frame the split counts as not locked.
    return frame && frame->SendMessage(UM_ChildFrameIsLockSplit) != 0;
}

void CBiSplitterWnd::SetFrameF9MaxState(BOOL bState)
{
    if (CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr)
        frame->SendMessage(UM_ChildFrameSetF9Max, WPARAM(bState));
}

BOOL CBiSplitterWnd::IsFrameF9MaxState() const
{
    CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr;
    return frame && frame->SendMessage(UM_ChildFrameIsF9Max) != 0;
}

// ---- layout XML -----------------------------------------------------------------------------------------------

CString CBiSplitterWnd::ToXml(CView* pActiveView)
{
    CWnd* w0 = GetPaneView(0);
    CWnd* w1 = GetPaneView(1);
    if (!w0 || !w1)
        return CString();
    UpdateRadioFromPos();
    // Takes the current share, else one still waiting from a loaded layout, else one half.
    double share = m_dRadio != 0.0 ? m_dRadio : (m_dRadioXml != 0.0 ? m_dRadioXml : 0.5);
    // During a zoom the share from before it is written, so the saved layout has both panes in
    // their normal sizes.
    if (m_dF9Radio != 0.0)
        share = m_dF9Radio;
    CString fmt;
    // The doubled percent sign survives as one, which makes the format %0.15lf. A share of 0.25 is
    // written as 25.000000000000000, in percent.
    fmt.Format(L"%%0.%dlf", 15);
    CString scale;
    scale.Format(fmt, share * 100.0);
    const CString name(GetXmlElementValue());
    CString xml;
    xml.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" >  \n",
               name.GetString(), CString(GetXmlElmAttrBiSplitIsH()).GetString(),
               (m_dwStyle & kSplitVert) ? L"0" : L"1", CString(GetXmlElmAttrBiSplitScale()).GetString(),
               scale.GetString(), CString(GetXmlElmAttrBiSplitRightRect()).GetString(), int(m_nRightRect),
               CString(GetXmlElmAttrBiSplitTopRect()).GetString(), int(m_nTopRect),
               CString(GetXmlElmAttrBiSplitCanDrag()).GetString(), m_bCanDrag ? L"1" : L"0",
               CString(GetXmlElmAttrBiSplitShowFirst()).GetString(), m_bShowFirst ? L"1" : L"0",
               CString(GetXmlElmAttrBiSplitShowDateBtn()).GetString(), m_bShowDateBtn ? L"1" : L"0", L"ShowTitel",
               m_bShowTitle ? 1 : 0);
    // Pane 0 always comes first: the elements carry no index, so their order tells the panes
    // apart.
    for (CWnd* w : {w0, w1}) {
        if (IsSplitter(w))
            xml += static_cast<CBiSplitterWnd*>(w)->ToXml(pActiveView);
        else if (g_pfnPaneXmlWriter)
            xml += g_pfnPaneXmlWriter(w, pActiveView);
    }
    xml += L"</" + name + L">\n";
    return xml;
}
