// Control bars: CControlBar (layout through WM_SIZEPARENT, delayed show/hide,
// idle command UI, messages passed on to the owner), CToolBar, CStatusBar and
// CReBar over their controls, CDockBar (docked bars stacked along a side), the
// thin control wrappers, and CFrameWnd's bar functions.
#include "ui/frame/frame_internal.h"
#include "afxdialog.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// DrawBorders draws a side as one shadow line and one highlight line, hence two pixels.
// CalcInsideRect and CToolBar::SetHeight take off the same amount, so all three must change
// together.
constexpr int kBorder2 = 2;          // a CBRS_BORDER_* side
// CalcInsideRect gives a vertical bar the same room, at its top instead of its left. DrawGripper
// counts back from that inset to place its two lines.
constexpr int kGripperSpace = 7;     // CBRS_GRIPPER on a horizontal bar
// UpdateAllPanes adds this to a pane's cxText twice, once when it works out the free width and
// once when it places the right edges. Both sums need the same value or the panes miss the bar's
// end.
constexpr int kPaneBorder = 6;       // around a status pane's text
// Kept in the pane's nFlags. While it is set, SetPaneText sends the text even if it is unchanged;
// it is cleared once the control has accepted the text.
constexpr UINT kPaneUpdate = 0x0001; // the pane's text must be sent to the control

// Ties a dock bar's window ID to the side it serves. The order counts: CFrameWnd::DockControlBar
// walks the table from the start when a bar's own alignment yields no dock bar, so top is tried
// before bottom, then left, then right.
const struct {
    UINT id;
    DWORD style;
} kDockBars[4] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// The status bar's standard indicators when the program has no strings for them.
const wchar_t* StandardIndicator(UINT id)
{
    // A null result leaves SetIndicators without a fallback text, and it then reports failure for
    // that ID.
    switch (id) {
    case ID_INDICATOR_EXT: return L"EXT";
    case ID_INDICATOR_CAPS: return L"CAP";
    case ID_INDICATOR_NUM: return L"NUM";
    case ID_INDICATOR_SCRL: return L"SCRL";
    case ID_INDICATOR_OVR: return L"OVR";
    case ID_INDICATOR_REC: return L"REC";
    case ID_INDICATOR_KANA: return L"KANA";
    default: return nullptr;
    }
}

// Gives null both for a null window and for a window that is not a frame, so one test of the
// result covers both cases before any frame member is used.
CFrameWnd* FrameOf(CWnd* p)
{
    return p && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(p) : nullptr;
}

// Command UI of tool bar buttons.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        // Tells CCmdUI::DoUpdate that a handler has decided the enabled state, so it does not
        // disable the button for want of a handler.
        m_bEnableChanged = TRUE;
        auto* pToolBar = static_cast<CToolBar*>(m_pOther);
        UINT nNewStyle = pToolBar->GetButtonStyle(int(m_nIndex)) & ~TBBS_DISABLED;
        if (!bOn) {
            nNewStyle |= TBBS_DISABLED;
            // A button that is disabled while held down must not stay drawn as pressed.
            nNewStyle &= ~TBBS_PRESSED;
        }
        pToolBar->SetButtonStyle(int(m_nIndex), nNewStyle);
    }
    void SetCheck(int nCheck) override
    {
        auto* pToolBar = static_cast<CToolBar*>(m_pOther);
        // Checked and indeterminate exclude each other, so both bits go before one is set: 1 gives
        // checked, 2 gives indeterminate, and other values leave the button unchecked.
        UINT nNewStyle = pToolBar->GetButtonStyle(int(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            nNewStyle |= TBBS_CHECKED;
        else if (nCheck == 2)
            nNewStyle |= TBBS_INDETERMINATE;
        // The check box style is added for the unchecked state too, so a button becomes a toggle
        // the first time a handler calls SetCheck on it.
        pToolBar->SetButtonStyle(int(m_nIndex), nNewStyle | TBBS_CHECKBOX);
    }
    void SetText(LPCTSTR) override {}
};

// Command UI of status bar panes.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        auto* pStatusBar = static_cast<CStatusBar*>(m_pOther);
        // Disabling a pane does not lose its text: SetPaneText shows an empty string while
        // SBPS_DISABLED is set and the stored text comes back when the bit is cleared.
        UINT nNewStyle = pStatusBar->GetPaneStyle(int(m_nIndex)) & ~SBPS_DISABLED;
        if (!bOn)
            nNewStyle |= SBPS_DISABLED;
        pStatusBar->SetPaneStyle(int(m_nIndex), nNewStyle);
    }
    void SetCheck(int nCheck) override
    {
        auto* pStatusBar = static_cast<CStatusBar*>(m_pOther);
        // A pane has no check mark, so a raised border stands for it. Any value but 0 counts as
        // checked, including the indeterminate 2.
        UINT nNewStyle = pStatusBar->GetPaneStyle(int(m_nIndex)) & ~SBPS_POPOUT;
        if (nCheck != 0)
            nNewStyle |= SBPS_POPOUT;
        pStatusBar->SetPaneStyle(int(m_nIndex), nNewStyle);
    }
    void SetText(LPCTSTR lpszText) override
    {
        // SetPaneText returns early when the text is the same, so a handler may set it on each
        // idle pass without making the pane flicker.
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), lpszText);
    }
};

} // namespace

// ---- control wrappers -------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
CToolBarCtrl::CToolBarCtrl() = default;
CToolBarCtrl::~CToolBarCtrl() = default;

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The control's window class has to exist before a window can be created from it.
    platform::ui::frame::EnsureClass(TOOLBARCLASSNAMEW);
    if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The control needs the size of TBBUTTON before the first button is added, since it uses it to
    // tell which layout of the structure the program was built with.
    SetButtonStructSize(sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBarCtrl::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    // CBRS_ bits share values with the tool bar's own styles, so they are removed before
    // dwCtrlStyle is merged in. Left in place, an alignment or border bit would switch on an
    // unrelated control style.
    return Create((dwStyle & ~CBRS_ALL) | dwCtrlStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable)
{
    // MAKELPARAM keeps the low 16 bits of the flag, here and in the four setters that follow. Pass
    // TRUE or FALSE: a "true" value such as 0x10000 would arrive as 0.
    return BOOL(SendMessage(TB_ENABLEBUTTON, WPARAM(nID), MAKELPARAM(bEnable, 0)));
}
BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck)
{
    return BOOL(SendMessage(TB_CHECKBUTTON, WPARAM(nID), MAKELPARAM(bCheck, 0)));
}
BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress)
{
    return BOOL(SendMessage(TB_PRESSBUTTON, WPARAM(nID), MAKELPARAM(bPress, 0)));
}
BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide)
{
    return BOOL(SendMessage(TB_HIDEBUTTON, WPARAM(nID), MAKELPARAM(bHide, 0)));
}
BOOL CToolBarCtrl::Indeterminate(int nID, BOOL bIndeterminate)
{
    return BOOL(SendMessage(TB_INDETERMINATE, WPARAM(nID), MAKELPARAM(bIndeterminate, 0)));
}
BOOL CToolBarCtrl::IsButtonEnabled(int nID) const
{
    // Comparing with 0 turns a negative answer into FALSE; a plain conversion to BOOL would make
    // it true.
    return SendMessage(TB_ISBUTTONENABLED, WPARAM(nID)) > 0;
}
BOOL CToolBarCtrl::IsButtonChecked(int nID) const
{
    return SendMessage(TB_ISBUTTONCHECKED, WPARAM(nID)) > 0;
}
BOOL CToolBarCtrl::IsButtonPressed(int nID) const
{
    return SendMessage(TB_ISBUTTONPRESSED, WPARAM(nID)) > 0;
}
BOOL CToolBarCtrl::IsButtonHidden(int nID) const
{
    return SendMessage(TB_ISBUTTONHIDDEN, WPARAM(nID)) > 0;
}
BOOL CToolBarCtrl::SetState(int nID, UINT nState)
{
    // The message replaces the whole state. Without TBSTATE_ENABLED in nState the button ends up
    // disabled, so start from GetState when changing a single bit.
    return BOOL(SendMessage(TB_SETSTATE, WPARAM(nID), MAKELPARAM(nState, 0)));
}
int CToolBarCtrl::GetState(int nID) const
{
    // The control answers -1 when no button has this ID, so check for that before testing state
    // bits: -1 has all of them set.
    return int(SendMessage(TB_GETSTATE, WPARAM(nID)));
}
BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPCTBBUTTON lpButtons)
{
    return BOOL(SendMessage(TB_ADDBUTTONSW, WPARAM(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
}
BOOL CToolBarCtrl::InsertButton(int nIndex, LPCTBBUTTON lpButton)
{
    return BOOL(SendMessage(TB_INSERTBUTTONW, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}
BOOL CToolBarCtrl::DeleteButton(int nIndex)
{
    return BOOL(SendMessage(TB_DELETEBUTTON, WPARAM(nIndex)));
}
BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const
{
    return BOOL(SendMessage(TB_GETBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}
int CToolBarCtrl::GetButtonCount() const
{
    return int(SendMessage(TB_BUTTONCOUNT));
}
UINT CToolBarCtrl::CommandToIndex(UINT nID) const
{
    // An unknown ID comes back as -1, which is 0xFFFFFFFF in the UINT returned here.
    return UINT(SendMessage(TB_COMMANDTOINDEX, WPARAM(nID)));
}
BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return BOOL(SendMessage(TB_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
BOOL CToolBarCtrl::GetRect(int nID, LPRECT lpRect) const
{
    return BOOL(SendMessage(TB_GETRECT, WPARAM(nID), reinterpret_cast<LPARAM>(lpRect)));
}
void CToolBarCtrl::SetButtonStructSize(int nSize)
{
    SendMessage(TB_BUTTONSTRUCTSIZE, WPARAM(nSize));
}
BOOL CToolBarCtrl::SetButtonSize(CSize size)
{
    return BOOL(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}
BOOL CToolBarCtrl::SetBitmapSize(CSize size)
{
    return BOOL(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}
CSize CToolBarCtrl::GetButtonSize() const
{
    // The control packs both sizes in one value, width in the low word and height in the high
    // word.
    DWORD r = DWORD(SendMessage(TB_GETBUTTONSIZE));
    return CSize(LOWORD(r), HIWORD(r));
}
void CToolBarCtrl::AutoSize()
{
    SendMessage(TB_AUTOSIZE);
}
int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID)
{
    // With a module handle in the first member, the second is the ID of a bitmap resource in that
    // module.
    TBADDBITMAP tbab{AfxGetResourceHandle(), nBitmapID};
    return int(SendMessage(TB_ADDBITMAP, WPARAM(nNumButtons), reinterpret_cast<LPARAM>(&tbab)));
}
int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap)
{
    // With a null module handle, the second member is the bitmap handle itself rather than a
    // resource ID.
    TBADDBITMAP tbab{nullptr, reinterpret_cast<UINT_PTR>(pBitmap ? pBitmap->m_hObject : nullptr)};
    return int(SendMessage(TB_ADDBITMAP, WPARAM(nNumButtons), reinterpret_cast<LPARAM>(&tbab)));
}
CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    // The wrapper keeps no CImageList of its own: the handle is what the control uses.
    (void)pImageList;
    return nullptr;
}
CImageList* CToolBarCtrl::GetImageList() const
{
    return nullptr;
}
BOOL CToolBarCtrl::SetButtonInfo(int nID, TBBUTTONINFO* ptbbi)
{
    return BOOL(SendMessage(TB_SETBUTTONINFOW, WPARAM(nID), reinterpret_cast<LPARAM>(ptbbi)));
}
int CToolBarCtrl::GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const
{
    return int(SendMessage(TB_GETBUTTONINFOW, WPARAM(nID), reinterpret_cast<LPARAM>(ptbbi)));
}
DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle)
{
    // A zero mask in wParam makes the control replace all its extended styles, so bits that are
    // not in dwExStyle are switched off.
    return DWORD(SendMessage(TB_SETEXTENDEDSTYLE, 0, LPARAM(dwExStyle)));
}
DWORD CToolBarCtrl::GetExtendedStyle() const
{
    return DWORD(SendMessage(TB_GETEXTENDEDSTYLE));
}
DWORD CToolBarCtrl::GetStyle() const
{
    return DWORD(SendMessage(TB_GETSTYLE));
}
void CToolBarCtrl::SetStyle(DWORD dwStyle)
{
    SendMessage(TB_SETSTYLE, 0, LPARAM(dwStyle));
}
int CToolBarCtrl::HitTest(LPPOINT ppt) const
{
    // A negative result means the point is not on a button; separators are reported this way too.
    return int(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt)));
}
BOOL CToolBarCtrl::SetCmdID(int nIndex, UINT nID)
{
    return BOOL(SendMessage(TB_SETCMDID, WPARAM(nIndex), LPARAM(nID)));
}
void CToolBarCtrl::SetOwner(CWnd* pWnd)
{
    // TB_SETPARENT changes which window gets the control's notifications. The window's real parent
    // stays the same.
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->GetSafeHwnd() : nullptr));
}
int CToolBarCtrl::GetHotItem() const
{
    return int(SendMessage(TB_GETHOTITEM));
}
int CToolBarCtrl::SetHotItem(int nHot)
{
    return int(SendMessage(TB_SETHOTITEM, WPARAM(nHot)));
}
CSize CToolBarCtrl::GetMaxSize() const
{
    SIZE s{0, 0};
    SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&s));
    return CSize(s);
}

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
CStatusBarCtrl::CStatusBarCtrl() = default;
CStatusBarCtrl::~CStatusBarCtrl() = default;

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    platform::ui::frame::EnsureClass(STATUSCLASSNAMEW);
    return CWnd::Create(STATUSCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CStatusBarCtrl::SetText(LPCTSTR lpszText, int nPane, int nType)
{
    // The pane index takes the low byte and the drawing type the bits above it, so both travel in
    // one value: pane 2 with SBT_POPOUT (0x0200) is sent as 0x0202.
    return BOOL(SendMessage(SB_SETTEXTW, WPARAM(nPane | nType), reinterpret_cast<LPARAM>(lpszText)));
}
CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    DWORD r = DWORD(SendMessage(SB_GETTEXTLENGTHW, WPARAM(nPane)));
    CString s;
    // The low word of the answer is the text length without its terminator, hence one more
    // character. The high word is the drawing type, handed out through pType when the caller wants
    // it.
    std::vector<wchar_t> buf(LOWORD(r) + 1);
    SendMessage(SB_GETTEXTW, WPARAM(nPane), reinterpret_cast<LPARAM>(buf.data()));
    s = buf.data();
    if (pType)
        *pType = HIWORD(r);
    return s;
}
int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const
{
    DWORD r = DWORD(SendMessage(SB_GETTEXTLENGTHW, WPARAM(nPane)));
    if (pType)
        *pType = HIWORD(r);
    return LOWORD(r);
}
BOOL CStatusBarCtrl::SetParts(int nParts, int* pWidths)
{
    // pWidths holds the right edge of each part in client coordinates, not its width. An edge of
    // -1 extends the part to the end of the bar.
    return BOOL(SendMessage(SB_SETPARTS, WPARAM(nParts), reinterpret_cast<LPARAM>(pWidths)));
}
int CStatusBarCtrl::GetParts(int nParts, int* pParts) const
{
    return int(SendMessage(SB_GETPARTS, WPARAM(nParts), reinterpret_cast<LPARAM>(pParts)));
}
BOOL CStatusBarCtrl::GetBorders(int* pBorders) const
{
    return BOOL(SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders)));
}
BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const
{
    // The control fills three integers in this order: horizontal border, vertical border, gap
    // between parts. They start at zero, so a failed call yields zeros.
    int b[3] = {0, 0, 0};
    BOOL r = GetBorders(b);
    nHorz = b[0];
    nVert = b[1];
    nSpacing = b[2];
    return r;
}
void CStatusBarCtrl::SetMinHeight(int nMin)
{
    SendMessage(SB_SETMINHEIGHT, WPARAM(nMin));
}
BOOL CStatusBarCtrl::SetSimple(BOOL bSimple)
{
    return BOOL(SendMessage(SB_SIMPLE, WPARAM(bSimple)));
}
BOOL CStatusBarCtrl::IsSimple() const
{
    return BOOL(SendMessage(SB_ISSIMPLE));
}
BOOL CStatusBarCtrl::GetRect(int nPane, LPRECT lpRect) const
{
    return BOOL(SendMessage(SB_GETRECT, WPARAM(nPane), reinterpret_cast<LPARAM>(lpRect)));
}
COLORREF CStatusBarCtrl::SetBkColor(COLORREF cr)
{
    return COLORREF(SendMessage(SB_SETBKCOLOR, 0, LPARAM(cr)));
}
BOOL CStatusBarCtrl::SetIcon(int nPane, HICON hIcon)
{
    return BOOL(SendMessage(SB_SETICON, WPARAM(nPane), reinterpret_cast<LPARAM>(hIcon)));
}
void CStatusBarCtrl::SetTipText(int nPane, LPCTSTR pszTipText)
{
    SendMessage(SB_SETTIPTEXTW, WPARAM(nPane), reinterpret_cast<LPARAM>(pszTipText));
}

IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)
CReBarCtrl::CReBarCtrl() = default;
CReBarCtrl::~CReBarCtrl() = default;

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    platform::ui::frame::EnsureClass(REBARCLASSNAMEW);
    return CWnd::Create(REBARCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}
UINT CReBarCtrl::GetBandCount() const
{
    return UINT(SendMessage(RB_GETBANDCOUNT));
}
BOOL CReBarCtrl::GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const
{
    // The caller fills in cbSize and fMask first, because fMask selects the members that are read
    // or written. The same goes for SetBandInfo and InsertBand.
    return BOOL(SendMessage(RB_GETBANDINFOW, uBand, reinterpret_cast<LPARAM>(prbbi)));
}
BOOL CReBarCtrl::SetBandInfo(UINT uBand, REBARBANDINFO* prbbi)
{
    return BOOL(SendMessage(RB_SETBANDINFOW, uBand, reinterpret_cast<LPARAM>(prbbi)));
}
BOOL CReBarCtrl::InsertBand(UINT uIndex, REBARBANDINFO* prbbi)
{
    return BOOL(SendMessage(RB_INSERTBANDW, uIndex, reinterpret_cast<LPARAM>(prbbi)));
}
BOOL CReBarCtrl::DeleteBand(UINT uBand)
{
    return BOOL(SendMessage(RB_DELETEBAND, uBand));
}
BOOL CReBarCtrl::ShowBand(UINT uBand, BOOL fShow)
{
    return BOOL(SendMessage(RB_SHOWBAND, uBand, fShow));
}
UINT CReBarCtrl::GetBarHeight() const
{
    return UINT(SendMessage(RB_GETBARHEIGHT));
}
UINT CReBarCtrl::GetRowCount() const
{
    return UINT(SendMessage(RB_GETROWCOUNT));
}
UINT CReBarCtrl::GetRowHeight(UINT uRow) const
{
    return UINT(SendMessage(RB_GETROWHEIGHT, uRow));
}
BOOL CReBarCtrl::GetRect(UINT uBand, LPRECT prc) const
{
    return BOOL(SendMessage(RB_GETRECT, uBand, reinterpret_cast<LPARAM>(prc)));
}
int CReBarCtrl::IDToIndex(UINT uBandID) const
{
    // Gives -1 when no band has this ID. Band indexes shift as bands are moved or deleted, so look
    // the index up again instead of keeping it.
    return int(SendMessage(RB_IDTOINDEX, uBandID));
}
COLORREF CReBarCtrl::SetBkColor(COLORREF clr)
{
    return COLORREF(SendMessage(RB_SETBKCOLOR, 0, LPARAM(clr)));
}
COLORREF CReBarCtrl::GetBkColor() const
{
    return COLORREF(SendMessage(RB_GETBKCOLOR));
}
COLORREF CReBarCtrl::SetTextColor(COLORREF clr)
{
    return COLORREF(SendMessage(RB_SETTEXTCOLOR, 0, LPARAM(clr)));
}
COLORREF CReBarCtrl::GetTextColor() const
{
    return COLORREF(SendMessage(RB_GETTEXTCOLOR));
}
void CReBarCtrl::MinimizeBand(UINT uBand)
{
    SendMessage(RB_MINIMIZEBAND, uBand);
}
void CReBarCtrl::MaximizeBand(UINT uBand)
{
    SendMessage(RB_MAXIMIZEBAND, uBand);
}
BOOL CReBarCtrl::MoveBand(UINT uFrom, UINT uTo)
{
    return BOOL(SendMessage(RB_MOVEBAND, uFrom, uTo));
}
BOOL CReBarCtrl::SizeToRect(CRect& rect)
{
    return BOOL(SendMessage(RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
}
BOOL CReBarCtrl::GetBarInfo(REBARINFO* prbi) const
{
    return BOOL(SendMessage(RB_GETBARINFO, 0, reinterpret_cast<LPARAM>(prbi)));
}
BOOL CReBarCtrl::SetBarInfo(REBARINFO* prbi)
{
    return BOOL(SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(prbi)));
}

// ---- CControlBar -------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_MOUSEACTIVATE()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_bAutoDelete(FALSE), m_cxLeftBorder(6), m_cxRightBorder(6), m_cyTopBorder(2), m_cyBottomBorder(2),
      m_cxDefaultGap(2), m_nMRUWidth(32767), m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(nullptr), m_pDockBar(nullptr),
      m_nCount(0), m_pData(nullptr), m_nStateFlags(0)
{
}

CControlBar::~CControlBar()
{
    // RemoveControlBar takes this bar out of the dock bar's rows and asks for a new layout, which
    // needs a dock bar that still has a window. ~CDockBar clears m_pDockBar in the bars it still
    // lists.
    if (m_pDockBar && ::IsWindow(m_pDockBar->m_hWnd))
        m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) {
        // OnDestroy has already cleared m_pDockSite for a bar whose window was destroyed first.
        // This covers an object that goes while the frame still lists it.
        if (POSITION pos = m_pDockSite->m_listControlBars.Find(this))
            m_pDockSite->m_listControlBars.RemoveAt(pos);
    }
    free(m_pData);
}

BOOL CControlBar::AllocElements(int nElements, int cbElement)
{
    // The block is raw memory: no constructors or destructors run here. A class that stores
    // objects in it, as CStatusBar does, must destroy them before this call and build the new ones
    // after it.
    free(m_pData);
    m_pData = nullptr;
    if (nElements > 0) {
        m_pData = calloc(size_t(nElements), size_t(cbElement));
        if (!m_pData)
            return FALSE;
    }
    // The count changes only on success. SetIndicators sets it to 0 beforehand, so a failed
    // allocation leaves a bar without panes rather than a count with no memory behind it.
    m_nCount = nElements;
    return TRUE;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle != dwStyle) {
        DWORD dwOldStyle = m_dwStyle;
        m_dwStyle = dwStyle;
        // XOR leaves the bits that differ. A repaint is needed just when the alignment, a border
        // or the gripper changes; other style bits do not alter what DoPaint draws.
        if ((dwOldStyle ^ dwStyle) & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_GRIPPER))
            Invalidate();
    }
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBorders(LPCRECT lpRect)
{
    if (lpRect)
        SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CRect CControlBar::GetBorders() const
{
    // The CRect is four border widths in the order left, top, right, bottom, not a rectangle on
    // screen. SetBorders(LPCRECT) reads it in the same order.
    return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    // A bar without a parent frame falls back to the frame it was registered with, so the result
    // can still be null for a bar that has neither.
    CFrameWnd* pFrameWnd = GetParentFrame();
    return pFrameWnd ? pFrameWnd : m_pDockSite;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    // A dock site set by OnCreate or an earlier dock is kept.
    if (!m_pDockSite)
        m_pDockSite = GetParentFrame();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // 32767 stands for "as much as there is": OnSizeParent cuts it down to the space left. The
    // other direction is 0 here, so a derived bar must override this to get any thickness.
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // The base has no dynamic sizes, so the length is ignored and the mode is reduced to the two
    // questions CalcFixedLayout asks.
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    // Works on an empty rectangle too. The layout methods pass (0, 0, 0, 0) and get back a
    // negative width and height equal to the room the borders take, which they then subtract from
    // the size of the content.
    DWORD dwStyle = m_dwStyle;
    if (dwStyle & CBRS_BORDER_LEFT)
        rect.left += kBorder2;
    if (dwStyle & CBRS_BORDER_TOP)
        rect.top += kBorder2;
    if (dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= kBorder2;
    if (dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= kBorder2;
    // The four borders are named for a horizontal bar. On a vertical bar they turn with it: the
    // top border becomes the left one, the left border the top one, and the gripper moves from the
    // left edge to the top.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        if ((dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER)
            rect.left += kGripperSpace;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
        if ((dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER)
            rect.top += kGripperSpace;
    }
}

void CControlBar::DelayShow(BOOL bShow)
{
    // A new request replaces the one before it, and a flag is set only if it differs from the
    // window's present state. Asking for show and then hide on a hidden bar therefore leaves
    // nothing to do.
    m_nStateFlags &= ~(delayHide | delayShow);
    if (bShow && !(GetStyle() & WS_VISIBLE))
        m_nStateFlags |= delayShow;
    else if (!bShow && (GetStyle() & WS_VISIBLE))
        m_nStateFlags |= delayHide;
}

BOOL CControlBar::IsVisible() const
{
    // Answers for the state after a pending show or hide, not for the window as it is now.
    // CDockBar measures its rows with it, so the size already fits the bars that are about to
    // appear.
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout)
{
    DWORD dwStyle = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
    // With hDWP the windows are really being moved, so the pending change is carried out and its
    // flag dropped. Without it the caller is measuring: the returned style reports the coming
    // visibility and the flags stay for the real pass.
    if (lpLayout->hDWP) {
        BOOL bVis = (GetStyle() & WS_VISIBLE) != 0;
        UINT swpFlags = 0;
        if ((m_nStateFlags & delayHide) && bVis)
            swpFlags = SWP_HIDEWINDOW;
        else if ((m_nStateFlags & delayShow) && !bVis)
            swpFlags = SWP_SHOWWINDOW;
        m_nStateFlags &= ~(delayShow | delayHide);
        if (swpFlags) {
            SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The style was read before the window changed, so the visible bit has to be corrected
            // by hand for the caller.
            dwStyle &= ~WS_VISIBLE;
            if (swpFlags == SWP_SHOWWINDOW)
                dwStyle |= WS_VISIBLE;
        }
    } else {
        if (m_nStateFlags & delayHide)
            dwStyle &= ~WS_VISIBLE;
        else if (m_nStateFlags & delayShow)
            dwStyle |= WS_VISIBLE;
    }
    return dwStyle;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lpLayout)
        return 0;
    // Settles a delayed show or hide first, since a bar that is about to vanish must not take
    // space and one about to appear must.
    DWORD dwStyle = RecalcDelayShow(lpLayout);
    if ((dwStyle & WS_VISIBLE) && (dwStyle & CBRS_ALIGN_ANY)) {
        CRect rect(lpLayout->rect);
        CSize sizeAvail = rect.Size();
        DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
        if (dwStyle & CBRS_ORIENT_HORZ)
            dwMode |= LM_HORZ | LM_HORZDOCK;
        else
            dwMode |= LM_VERTDOCK;
        // A length of -1 means that no particular length is asked for; the mode bits alone decide.
        CSize size = CalcDynamicLayout(-1, dwMode);
        // Cuts the 32767 of a stretched bar to the room left and keeps the size from going
        // negative when earlier bars have used up the space.
        size.cx = std::max(0, std::min(size.cx, sizeAvail.cx));
        size.cy = std::max(0, std::min(size.cy, sizeAvail.cy));
        if (dwStyle & CBRS_ORIENT_HORZ) {
            // Each bar takes its slice from lpLayout->rect, and the next bar sees what remains.
            // With 800 by 600 left, a stretched top bar 28 high is placed at (0, 0, 800, 28) and
            // the following bars start at y = 28. The order in which bars get this message thus
            // decides which lies outermost.
            lpLayout->sizeTotal.cy += size.cy;
            lpLayout->sizeTotal.cx = std::max<LONG>(lpLayout->sizeTotal.cx, size.cx);
            if (dwStyle & CBRS_ALIGN_TOP) {
                lpLayout->rect.top += size.cy;
            } else if (dwStyle & CBRS_ALIGN_BOTTOM) {
                // rect still starts at the top of the free area, so a bottom bar has to be moved
                // down to its own edge. Right-hand bars do the same with their left side.
                rect.top = rect.bottom - size.cy;
                lpLayout->rect.bottom -= size.cy;
            }
        } else if (dwStyle & CBRS_ORIENT_VERT) {
            lpLayout->sizeTotal.cx += size.cx;
            lpLayout->sizeTotal.cy = std::max<LONG>(lpLayout->sizeTotal.cy, size.cy);
            if (dwStyle & CBRS_ALIGN_LEFT) {
                lpLayout->rect.left += size.cx;
            } else if (dwStyle & CBRS_ALIGN_RIGHT) {
                rect.left = rect.right - size.cx;
                lpLayout->rect.right -= size.cx;
            }
        }
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
        // In a measuring pass hDWP is null: the free rectangle and the totals are updated but no
        // window moves.
        if (lpLayout->hDWP)
            AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    }
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    BOOL bVis = (GetStyle() & WS_VISIBLE) != 0;
    UINT swpFlags = 0;
    if ((m_nStateFlags & delayHide) && bVis)
        swpFlags = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) && !bVis)
        swpFlags = SWP_SHOWWINDOW;
    // The flags are cleared even when the window already has the wanted state, so an outdated
    // request cannot act later.
    m_nStateFlags &= ~(delayShow | delayHide);
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A hidden bar, or one inside a hidden dock bar, gets no command updates, which saves asking
    // handlers about items nobody can see.
    if ((GetStyle() & WS_VISIBLE) && (!m_pDockBar || (m_pDockBar->GetStyle() & WS_VISIBLE))) {
        // The owner may be a window other than a frame; the nearest parent frame then serves as
        // the target for the handlers.
        CFrameWnd* pTarget = FrameOf(GetOwner());
        if (!pTarget)
            pTarget = GetParentFrame();
        if (pTarget)
            OnUpdateCmdUI(pTarget, BOOL(wParam));
    }
    return 0;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips();
    // A bar created directly in a frame joins the list that GetControlBar searches. The check
    // before adding keeps it from being listed twice.
    if (CFrameWnd* pFrameWnd = FrameOf(GetParent())) {
        m_pDockSite = pFrameWnd;
        if (!pFrameWnd->m_listControlBars.Find(this))
            pFrameWnd->m_listControlBars.AddTail(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite) {
        if (POSITION pos = m_pDockSite->m_listControlBars.Find(this))
            m_pDockSite->m_listControlBars.RemoveAt(pos);
        m_pDockSite = nullptr;  // the frame may be gone before this object (a bar that outlives it)
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // The last message of the window has been handled here, so the object may go. Set
    // m_bAutoDelete only for objects made with new; no member may be touched after this.
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::OnPaint()
{
    if (m_pfnSuper) {
        Default();  // a control paints itself
        return;
    }
    CPaintDC dc(this);
    if (IsVisible())
        DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    if (m_pfnSuper)
        return BOOL(Default());
    return CWnd::OnEraseBkgnd(pDC);
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    DWORD dwStyle = m_dwStyle;
    if (!(dwStyle & CBRS_BORDER_ANY))
        return;
    COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (dwStyle & CBRS_BORDER_TOP) {
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
        pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, hilite);
    }
    if (dwStyle & CBRS_BORDER_BOTTOM) {
        pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, hilite);
    }
    if (dwStyle & CBRS_BORDER_LEFT) {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
        pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), hilite);
    }
    if (dwStyle & CBRS_BORDER_RIGHT) {
        pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), shadow);
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), hilite);
    }
    // The caller's rectangle is narrowed to the inside, gripper room included. DrawGripper relies
    // on this because it measures back from the inner edge.
    CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER)
        return;
    COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_ORIENT_HORZ) {
        // With a left border (2), the default margin (6) and the gripper room (7), rect.left is
        // 15, so x is 10 and the two lines stand at 10 and 12.
        int x = rect.left - kGripperSpace + 2;
        pDC->FillSolidRect(x, rect.top, 1, rect.Height(), hilite);
        pDC->FillSolidRect(x + 2, rect.top, 1, rect.Height(), shadow);
    } else {
        int y = rect.top - kGripperSpace + 2;
        pDC->FillSolidRect(rect.left, y, rect.Width(), 1, hilite);
        pDC->FillSolidRect(rect.left, y + 2, rect.Width(), 1, shadow);
    }
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* lpWndPos)
{
    CWnd::OnWindowPosChanging(lpWndPos);
    // A bar whose size changes repaints entirely (its borders move).
    if (lpWndPos && !(lpWndPos->flags & SWP_NOSIZE) && !m_pfnSuper)
        Invalidate();
}

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMsg)
{
    // Bars never take the activation from the frame's view.
    int r = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, nMsg);
    return r == MA_ACTIVATE ? MA_NOACTIVATE : r;
}

HBRUSH CControlBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT lResult;
    // The control that sent the colour message may answer it itself; its brush then wins over the
    // bar's button face colour.
    if (pWnd && pWnd->SendChildNotifyLastMsg(&lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    if (pDC)
        pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    (void)nCtlColor;
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg)
{
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    // These messages come from controls inside the bar, whose parent is the bar although the
    // program handles them in the frame or another owner.
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        // Notifications of the bar's children: the bar's map first, then its owner.
        LRESULT lResult = 0;
        if (OnWndMsg(nMsg, wParam, lParam, &lResult))
            return lResult;
        CWnd* pOwner = GetOwner();
        // Without the check against its own handle, a bar that is its own owner would send itself
        // the same message without end.
        if (pOwner && pOwner->m_hWnd && pOwner->m_hWnd != m_hWnd)
            return pOwner->SendMessage(nMsg, wParam, lParam);
        return 0;
    }
    default:
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
}

// ---- CToolBar ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_hbmImageWell(nullptr), m_hRsrcImageWell(nullptr), m_sizeButton(23, 22), m_sizeImage(16, 15)
{
    m_cxLeftBorder = m_cxRightBorder = 1;
    m_cyTopBorder = m_cyBottomBorder = 1;
}

CToolBar::~CToolBar()
{
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle,
                    CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    SetBorders(rcBorders);
    // m_dwStyle keeps the CBRS_ bits for the layout code. They are then taken out of the window
    // style, where the same values mean something else to the control.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (nID == AFX_IDW_TOOLBAR)
        m_dwStyle |= CBRS_HIDE_INPLACE;
    dwStyle &= ~CBRS_ALL;
    // These styles stop the control from sizing itself and clinging to its parent's edge. The
    // frame places the bar through OnSizeParent, and the two would otherwise work against each
    // other.
    dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    dwStyle |= dwCtrlStyle;
    platform::ui::frame::EnsureClass(TOOLBARCLASSNAMEW);
    if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Done after creation because SetOwner also tells the control where to send notifications,
    // which takes a window.
    if (pParentWnd)
        SetOwner(pParentWnd);
    // Sends the sizes held so far, 23 by 22 for buttons and 16 by 15 for images unless changed, to
    // the new control.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

void CToolBar::SetOwner(CWnd* pOwnerWnd)
{
    CWnd::SetOwner(pOwnerWnd);
    // The control has its own notion of a parent for notifications, so it must be told whenever
    // the owner changes.
    if (m_hWnd)
        DefWindowProc(TB_SETPARENT, reinterpret_cast<WPARAM>(pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr), 0);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd) {
        // DefWindowProc hands the message straight to the control's own procedure, past the
        // message map of the bar. The other CToolBar methods talk to the control in the same way.
        DefWindowProc(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
        DefWindowProc(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
        Invalidate();
    }
}

void CToolBar::SetHeight(int cyHeight)
{
    int nHeight = cyHeight;
    if (m_dwStyle & CBRS_BORDER_TOP)
        cyHeight -= kBorder2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        cyHeight -= kBorder2;
    // The buttons are centred in the height that remains without the drawn borders. For 29 pixels
    // and 22-pixel buttons, 7 are spare: 3 go below and the odd one goes on top, making 4. Both
    // are 0 when the bar is lower than its buttons.
    m_cyBottomBorder = std::max(0, (cyHeight - m_sizeButton.cy) / 2);
    m_cyTopBorder = std::max(0, cyHeight - m_sizeButton.cy - m_cyBottomBorder);
    (void)nHeight;
    Invalidate();
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HRSRC hRsrc = ::FindResourceW(AfxGetResourceHandle(), lpszResourceName, RT_TOOLBAR);
    if (!hRsrc)
        return FALSE;
    HGLOBAL hGlobal = ::LoadResource(AfxGetResourceHandle(), hRsrc);
    const WORD* p = static_cast<const WORD*>(::LockResource(hGlobal));
    DWORD cb = ::SizeofResource(AfxGetResourceHandle(), hRsrc);
    // The resource is a row of 16-bit words: version, image width, image height, item count, then
    // the command IDs. The header is 8 bytes, and only version 1 is read.
    if (!p || cb < 8 || p[0] != 1)
        return FALSE;
    WORD wWidth = p[1], wHeight = p[2], wCount = p[3];
    // Three items need 8 + 2 * 3 = 14 bytes. A count that promises more than the resource holds is
    // refused before any ID is read.
    if (cb < DWORD(8 + 2 * wCount))
        return FALSE;
    std::vector<UINT> items(wCount);
    for (WORD i = 0; i < wCount; ++i)
        items[i] = p[4 + i];
    if (!SetButtons(items.data(), int(wCount)))
        return FALSE;
    // Buttons are the image plus 7 pixels each way, so 16 by 15 images give 23 by 22 buttons. The
    // sizes must be set before LoadBitmap, because SetBitmap divides the bitmap's width by the
    // image width.
    SetSizes(CSize(wWidth + 7, wHeight + 7), CSize(wWidth, wHeight));
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    HBITMAP hbm = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), lpszResourceName, IMAGE_BITMAP, 0, 0, 0));
    if (!hbm)
        return FALSE;
    m_hRsrcImageWell = ::FindResourceW(AfxGetResourceHandle(), lpszResourceName, RT_BITMAP);
    return SetBitmap(hbm);
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    if (!hbmImageWell)
        return FALSE;
    BITMAP bm{};
    ::GetObjectW(hbmImageWell, sizeof(bm), &bm);
    // The images lie side by side in one strip: a bitmap 48 wide with 16-pixel images holds 3. A
    // zero image width gives a count of 0 rather than a division by zero.
    int nCount = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    TBADDBITMAP tbab{nullptr, reinterpret_cast<UINT_PTR>(hbmImageWell)};
    if (DefWindowProc(TB_ADDBITMAP, WPARAM(nCount), reinterpret_cast<LPARAM>(&tbab)) == -1)
        return FALSE;
    // From here on the bar owns the bitmap, and its destructor deletes it. The caller must not
    // delete it after a successful call.
    m_hbmImageWell = hbmImageWell;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // The present buttons go first. Index 0 is deleted each time because the rest move down to
    // fill the gap.
    int nCount = int(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
    while (nCount--)
        DefWindowProc(TB_DELETEBUTTON, 0, 0);
    TBBUTTON button{};
    button.iString = -1;
    if (lpIDArray) {
        int iImage = 0;
        for (int i = 0; i < nIDCount; ++i) {
            button.fsState = TBSTATE_ENABLED;
            // ID 0 marks a separator.
            if ((button.idCommand = int(*lpIDArray++)) == 0) {
                button.fsStyle = TBSTYLE_SEP;
                // For a separator this member is a width in pixels, not an image index.
                button.iBitmap = (GetStyle() & TBSTYLE_FLAT) ? 6 : 8;
            } else {
                button.fsStyle = TBSTYLE_BUTTON;
                // The image number advances for real buttons only. IDs {A, 0, B} give A image 0
                // and B image 1, so the bitmap has no blank picture for the separator.
                button.iBitmap = iImage++;
            }
            if (!DefWindowProc(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)))
                return FALSE;
        }
    } else {
        // Without an ID array the bar gets nIDCount separators as placeholders, to be filled in
        // later with SetButtonInfo.
        button.fsStyle = TBSTYLE_SEP;
        for (int i = 0; i < nIDCount; ++i)
            if (!DefWindowProc(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)))
                return FALSE;
    }
    // The count is read back from the control, so it matches what was really added.
    m_nCount = int(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return int(const_cast<CToolBar*>(this)->DefWindowProc(TB_COMMANDTOINDEX, nIDFind, 0));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // Starts zeroed, so an index the control rejects gives 0, the same answer as a separator.
    TBBUTTON button{};
    const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(&button));
    return UINT(button.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!const_cast<CToolBar*>(this)->DefWindowProc(TB_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button{};
    const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(&button));
    // The style goes in the low word and the state in the high word, with the enabled bit turned
    // round so that 0 describes an ordinary enabled button. A checked but disabled button has
    // state 0x01, which becomes 0x05, so the result is 0x00050000 plus its style.
    return MAKELONG(button.fsStyle, button.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof(bi);
    bi.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    bi.fsStyle = BYTE(LOWORD(nStyle));
    // Undoes the packing of GetButtonStyle: the same XOR turns the disabled bit back into the
    // control's enabled bit.
    bi.fsState = BYTE(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    TBBUTTON old{};
    DefWindowProc(TB_GETBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(&old));
    // The idle update comes through here for button after button. Leaving when nothing differs
    // avoids repainting the bar on each pass.
    if (old.fsStyle == bi.fsStyle && old.fsState == bi.fsState)
        return;
    DefWindowProc(TB_SETBUTTONINFOW, WPARAM(nIndex), reinterpret_cast<LPARAM>(&bi));
    // A new wrap changes the bar's size.
    if ((old.fsState ^ bi.fsState) & TBSTATE_WRAP)
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->DelayRecalcLayout();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button{};
    const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(&button));
    nID = UINT(button.idCommand);
    nStyle = MAKELONG(button.fsStyle, button.fsState ^ TBSTATE_ENABLED);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof(bi);
    bi.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE | TBIF_COMMAND | TBIF_IMAGE;
    bi.idCommand = int(nID);
    bi.iImage = iImage;
    bi.fsStyle = BYTE(LOWORD(nStyle));
    bi.fsState = BYTE(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    // For a separator iImage is its width in pixels, as in SetButtons. A value of 120 therefore
    // reserves 120 pixels, for instance for a combo box placed over the bar.
    if (bi.fsStyle & TBSTYLE_SEP) {
        bi.dwMask |= TBIF_SIZE;
        bi.cx = WORD(iImage);
    }
    DefWindowProc(TB_SETBUTTONINFOW, WPARAM(nIndex), reinterpret_cast<LPARAM>(&bi));
    // A new image, style or separator width can change the bar's size, so the frame is asked for a
    // layout at a later moment instead of one per call.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->DelayRecalcLayout();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof(bi);
    bi.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    // A null text is sent as an empty string, which clears the button's caption. The cast is
    // needed because the structure serves reading as well and so has no const.
    bi.pszText = const_cast<LPWSTR>(lpszText ? lpszText : L"");
    return DefWindowProc(TB_SETBUTTONINFOW, WPARAM(nIndex), reinterpret_cast<LPARAM>(&bi)) != 0;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    CString s;
    GetButtonText(nIndex, s);
    return s;
}

void CToolBar::GetButtonText(int nIndex, CString& rString) const
{
    // Room for 255 characters and the terminator. It starts as zeros, so a button without text or
    // an index out of range gives an empty string.
    wchar_t buf[256] = {};
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof(bi);
    bi.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    bi.pszText = buf;
    bi.cchText = 256;
    const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTONINFOW, WPARAM(nIndex), reinterpret_cast<LPARAM>(&bi));
    rString = buf;
}

CSize CToolBar::CalcLayout(DWORD dwMode, int nLength)
{
    (void)nLength;
    BOOL bHorz = (dwMode & LM_HORZ) != 0;
    int nCount = int(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
    // Vertical bars stack their buttons: every button ends a row. Fixed-size bars keep their wraps.
    if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
        for (int i = 0; i < nCount; ++i) {
            TBBUTTON b{};
            DefWindowProc(TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b));
            // A horizontal bar loses its wrap flags and becomes one row; a vertical one gets a
            // wrap after each button and becomes one column.
            BYTE st = bHorz ? BYTE(b.fsState & ~TBSTATE_WRAP) : BYTE(b.fsState | TBSTATE_WRAP);
            // Just the buttons whose flag really changes are written, so repeated measuring does
            // not disturb the control.
            if (st != b.fsState) {
                TBBUTTONINFOW bi{};
                bi.cbSize = sizeof(bi);
                bi.dwMask = TBIF_BYINDEX | TBIF_STATE;
                bi.fsState = st;
                DefWindowProc(TB_SETBUTTONINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&bi));
            }
        }
    }
    // Read after the wrap flags are in place, since they decide the size the control reports.
    SIZE sz{0, 0};
    DefWindowProc(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&sz));
    // An empty bar is given the size of one button, so it does not collapse to its borders.
    if (nCount == 0)
        sz = SIZE{m_sizeButton.cx, m_sizeButton.cy};
    // The inside of an empty rectangle has a negative size, so subtracting it adds the borders.
    // With margins of 1 and no drawn borders the width is -2, and a 100-pixel row of buttons makes
    // a bar 102 wide.
    CRect rect(0, 0, 0, 0);
    CalcInsideRect(rect, bHorz);
    CSize size(sz.cx - rect.Width(), sz.cy - rect.Height());
    if (dwMode & LM_STRETCH) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0));
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // Plain docked layout, which is what OnSizeParent asks for, takes its direction from
    // LM_HORZDOCK. The remaining modes go to CalcLayout with their bits as given.
    if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
    return CalcLayout(dwMode, nLength);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        TBBUTTON button{};
        DefWindowProc(TB_GETBUTTON, state.m_nIndex, reinterpret_cast<LPARAM>(&button));
        // Separators carry no command, so no handler is asked about them. Their index still
        // counts, because m_nIndex must match the control's own numbering.
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nID = UINT(button.idCommand);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Covers child windows placed on the bar, such as a combo box, which are not buttons of the
    // control.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- CStatusBar ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() : m_nMinHeight(0)
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar()
{
    // The panes hold CStrings: destroy them before CControlBar frees the block.
    for (int i = 0; i < m_nCount; ++i)
        _GetPanePtr(i)->~AFX_STATUSPANE();
    // CControlBar still frees the block itself; the zero count marks that no live panes are left
    // in it.
    m_nCount = 0;
}

AFX_STATUSPANE* CStatusBar::_GetPanePtr(int nIndex) const
{
    // Does no range check, so callers must make sure that nIndex is at least 0 and below m_nCount.
    return static_cast<AFX_STATUSPANE*>(m_pData) + nIndex;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    dwStyle &= ~CBRS_ALL;
    dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // A size grip makes sense only under a window the user can resize, so it follows the parent's
    // thick frame style.
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME))
        dwStyle |= SBARS_SIZEGRIP;
    dwStyle |= dwCtrlStyle;
    platform::ui::frame::EnsureClass(STATUSCLASSNAMEW);
    return CWnd::Create(STATUSCLASSNAMEW, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // The panes hold strings, and AllocElements frees the block as raw memory, so the old panes
    // are destroyed by hand first.
    for (int i = 0; i < m_nCount; ++i)
        _GetPanePtr(i)->~AFX_STATUSPANE();
    m_nCount = 0;
    if (!AllocElements(nIDCount, sizeof(AFX_STATUSPANE)))
        return FALSE;
    // Builds real panes in the zeroed block by placement new; assigning to a CString that was
    // never constructed would not be valid. All are built before any is filled, so the destructor
    // can treat them alike.
    for (int i = 0; i < nIDCount; ++i)
        new (_GetPanePtr(i)) AFX_STATUSPANE{};
    BOOL bResult = TRUE;
    if (lpIDArray) {
        // Text widths depend on the font, so the control's own is selected. If it has none, a
        // temporary 12-pixel font is made, the same one CalcFixedLayout uses for the height.
        HDC hdc = ::GetDC(m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))
                                                                                          : ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体"));
        for (int i = 0; i < nIDCount; ++i) {
            AFX_STATUSPANE* pSBP = _GetPanePtr(i);
            pSBP->nID = *lpIDArray++;
            // Marks the text as not sent yet; the UpdateAllPanes call at the end passes it to the
            // control once the parts exist.
            pSBP->nFlags |= kPaneUpdate;
            if (pSBP->nID != ID_SEPARATOR) {
                CString text = platform::ui::frame::LoadResString(pSBP->nID);
                if (text.IsEmpty())
                    if (const wchar_t* std = StandardIndicator(pSBP->nID))
                        text = std;
                if (text.IsEmpty()) {
                    bResult = FALSE;  // as MFC: an indicator needs its string
                    break;
                }
                pSBP->strText = text;
                SIZE s{};
                ::GetTextExtentPoint32W(hdc, text, text.GetLength(), &s);
                pSBP->cxText = s.cx;
            } else {
                // A separator has no text to measure. It stretches over the free width instead,
                // which usually makes it the message area.
                pSBP->nStyle |= SBPS_STRETCH;
            }
        }
        // The old object has to go back into the device context before the temporary font can be
        // deleted. If the control answered with a font of its own, that one is left alone.
        HGDIOBJ hMine = ::SelectObject(hdc, hOld);
        if (!SendMessage(WM_GETFONT))
            ::DeleteObject(hMine);
        ::ReleaseDC(m_hWnd, hdc);
    }
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!m_hWnd)
        return;
    if (bUpdateRects) {
        CRect rect;
        GetWindowRect(&rect);
        // Only the width matters, so the screen rectangle is moved to the origin and the part
        // edges can be counted from 0.
        rect.OffsetRect(-rect.left, -rect.top);
        CalcInsideRect(rect, TRUE);
        int rgBorders[3] = {0, 2, 2};
        DefWindowProc(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(rgBorders));
        // One gap is added in advance because the loop takes a gap for each pane, although the
        // last has none after it. For a bar 400 wide, a gap of 2, a stretching pane and a pane
        // with 24 pixels of text, 402 - 8 - 32 leaves 362.
        int cxExtra = rect.Width() + rgBorders[2];
        int nStretchyCount = 0;
        for (int i = 0; i < m_nCount; ++i) {
            AFX_STATUSPANE* p = _GetPanePtr(i);
            if (p->nStyle & SBPS_STRETCH)
                ++nStretchyCount;
            cxExtra -= p->cxText + kPaneBorder + rgBorders[2];
        }
        // One entry at the least, so that data() has something to point to; without panes nothing
        // is sent.
        std::vector<int> rights(size_t(std::max(1, m_nCount)), -1);
        int right = rgBorders[0];
        for (int i = 0; i < m_nCount; ++i) {
            AFX_STATUSPANE* p = _GetPanePtr(i);
            right += p->cxText + kPaneBorder;
            if ((p->nStyle & SBPS_STRETCH) && cxExtra > 0 && nStretchyCount > 0) {
                // The free width is split over the stretching panes still to come, and a remainder
                // goes to the later ones: 101 over two gives 50 and 51. In the 400-pixel example
                // the first edge is 6 + 362 = 368 and the second 370 + 30 = 400, the bar's end.
                int add = cxExtra / nStretchyCount;
                right += add;
                --nStretchyCount;
                cxExtra -= add;
            }
            rights[size_t(i)] = right;
            right += rgBorders[2];
        }
        if (m_nCount > 0)
            DefWindowProc(SB_SETPARTS, WPARAM(m_nCount), reinterpret_cast<LPARAM>(rights.data()));
    }
    if (bUpdateText) {
        for (int i = 0; i < m_nCount; ++i) {
            AFX_STATUSPANE* p = _GetPanePtr(i);
            // Sends just the texts that are marked as outstanding. FALSE spares the extra repaint
            // of the single pane.
            if (p->nFlags & kPaneUpdate)
                SetPaneText(i, p->strText, FALSE);
        }
    }
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // Returns the first match. Separators all have ID 0, so looking for 0 finds the first one,
    // which the WM_SETTEXT and WM_GETTEXT handlers build on.
    for (int i = 0; i < m_nCount; ++i)
        if (_GetPanePtr(i)->nID == nIDFind)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? _GetPanePtr(nIndex)->nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!const_cast<CStatusBar*>(this)->DefWindowProc(SB_GETRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    // Reads the stored text, not what the control shows, so a disabled pane still gives its text.
    // An index out of range gives an empty string.
    rString = nIndex >= 0 && nIndex < m_nCount ? _GetPanePtr(nIndex)->strText : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString s;
    GetPaneText(nIndex, s);
    return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    AFX_STATUSPANE* p = _GetPanePtr(nIndex);
    // Null and an empty string count as the same text. The early return applies only if nothing is
    // outstanding, because a style change must send an equal text again.
    if (!(p->nFlags & kPaneUpdate) && ((lpszNewText == nullptr && p->strText.IsEmpty()) ||
                                       (lpszNewText && p->strText.Compare(lpszNewText) == 0)))
        return TRUE;  // nothing changed
    p->strText = lpszNewText ? lpszNewText : L"";
    if (!m_hWnd)
        return TRUE;
    // These SBPS_ bits have the same values as the control's SBT_ types and can be passed on
    // directly. The stretch and disabled bits mean nothing to the control and are masked out.
    int nType = int(p->nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW));
    LPCTSTR text = (p->nStyle & SBPS_DISABLED) ? L"" : static_cast<LPCTSTR>(p->strText);
    // On failure the pane stays marked, so the next UpdateAllPanes with text tries again.
    if (!DefWindowProc(SB_SETTEXTW, WPARAM(nIndex | nType), reinterpret_cast<LPARAM>(text))) {
        p->nFlags |= kPaneUpdate;
        return FALSE;
    }
    p->nFlags &= ~kPaneUpdate;
    if (bUpdate) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= m_nCount) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    AFX_STATUSPANE* p = _GetPanePtr(nIndex);
    nID = p->nID;
    nStyle = p->nStyle;
    cxWidth = p->cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    BOOL bChanged = FALSE;
    AFX_STATUSPANE* p = _GetPanePtr(nIndex);
    p->nID = nID;
    if (p->nStyle != nStyle) {
        if ((p->nStyle ^ nStyle) & SBPS_STRETCH)
            bChanged = TRUE;
        else {
            p->nStyle = nStyle;
            // The drawing type travels with the text, so the text must be sent again even though
            // it is the same; without the mark SetPaneText would return early.
            p->nFlags |= kPaneUpdate;
            SetPaneText(nIndex, p->strText);
        }
        p->nStyle = nStyle;
    }
    if (cxWidth != p->cxText) {
        p->cxText = cxWidth;
        bChanged = TRUE;
    }
    // Runs after the new style and width are stored, because the part edges are computed from
    // them.
    if (bChanged)
        UpdateAllPanes(TRUE, FALSE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? _GetPanePtr(nIndex)->nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    AFX_STATUSPANE* p = _GetPanePtr(nIndex);
    if (p->nStyle != nStyle) {
        if ((p->nStyle ^ nStyle) & SBPS_STRETCH)
            UpdateAllPanes(TRUE, FALSE);
        p->nStyle = nStyle;
        p->nFlags |= kPaneUpdate;
        SetPaneText(nIndex, p->strText);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    TEXTMETRICW tm{};
    HDC hdc = ::GetDC(nullptr);
    HFONT hFont = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    // Made only when the control supplies no font, and deleted below. A font that came from the
    // control belongs to it and is not deleted.
    HFONT hMine = hFont ? nullptr : ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    HGDIOBJ hOld = ::SelectObject(hdc, hFont ? hFont : hMine);
    ::GetTextMetricsW(hdc, &tm);
    ::SelectObject(hdc, hOld);
    if (hMine)
        ::DeleteObject(hMine);
    ::ReleaseDC(nullptr, hdc);
    // As in CalcLayout, the height of this rectangle is zero or negative, so subtracting it adds
    // the borders.
    CRect rect(0, 0, 0, 0);
    CalcInsideRect(rect, bHorz);
    int rgBorders[3] = {0, 2, 2};
    if (m_hWnd)
        DefWindowProc(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(rgBorders));
    CSize size;
    // The bar asks for the full width whatever the arguments say; OnSizeParent cuts it to the
    // frame.
    size.cx = 32767;
    // With a text height of 16, an internal leading of 3, a vertical border of 2 and a system
    // border of 1, this is 16 - 3 - 1 + 4 + 2 + 4 = 22, before any borders of the bar itself.
    size.cy = tm.tmHeight - tm.tmInternalLeading - 1 + rgBorders[1] * 2 + ::GetSystemMetrics(SM_CYBORDER) * 2 -
              rect.Height() + 4;
    if (size.cy < m_nMinHeight)
        size.cy = m_nMinHeight;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(m_nCount);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = _GetPanePtr(int(state.m_nIndex))->nID;
        // FALSE, whatever the caller passed: a pane without a handler, such as the message pane,
        // must not be disabled, or its text would disappear. The caller's flag applies to child
        // controls only.
        state.DoUpdate(pTarget, FALSE);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CControlBar::OnChildNotify(message, wParam, lParam, pResult);
    // An owner-drawn pane arrives here as a message reflected by the parent. It is reported as
    // handled even though the base DrawItem draws nothing.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // The stretching panes depend on the bar's width, so the edges are worked out again. The texts
    // have not changed and are not sent.
    UpdateAllPanes(TRUE, FALSE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // Text set on the bar's window goes to the first pane with ID 0, a separator pane. A bar with
    // no such pane answers -1.
    int nIndex = CommandToIndex(0);
    if (nIndex < 0)
        return -1;
    return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : -1;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int nIndex = CommandToIndex(0);
    if (nIndex < 0 || !lParam || wParam == 0)
        return 0;
    const CString& s = _GetPanePtr(nIndex)->strText;
    // wParam counts the terminator too. A buffer of 10 for a text of 20 characters receives 9 and
    // a zero, and 9 is returned.
    int n = std::min(int(wParam) - 1, s.GetLength());
    wmemcpy(reinterpret_cast<LPWSTR>(lParam), s.GetString(), size_t(n));
    reinterpret_cast<LPWSTR>(lParam)[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    int nIndex = CommandToIndex(0);
    return nIndex < 0 ? 0 : _GetPanePtr(nIndex)->strText.GetLength();
}

// ---- CReBar -----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, &CReBar::OnHeightChange)
    ON_MESSAGE(RB_SHOWBAND, &CReBar::OnShowBand)
END_MESSAGE_MAP()

CReBar::CReBar()
{
    SetBorders(0, 0, 0, 0);
}

CReBar::~CReBar() = default;

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    dwStyle &= ~CBRS_ALL;
    dwStyle |= CCS_NODIVIDER | CCS_NOPARENTALIGN | dwCtrlStyle;
    platform::ui::frame::EnsureClass(REBARCLASSNAMEW);
    if (!CWnd::Create(REBARCLASSNAMEW, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    if (pParentWnd)
        SetOwner(pParentWnd);
    return TRUE;
}

BOOL CReBar::_AddBar(CWnd* pBar, REBARBANDINFO* pRBBI)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return FALSE;
    pRBBI->cbSize = sizeof(REBARBANDINFO);
    // The mask is extended, not replaced, because AddBar has already set bits for the style, text,
    // colours or background it filled in.
    pRBBI->fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE;
    pRBBI->hwndChild = pBar->m_hWnd;
    CSize size;
    if (pBar->IsKindOf(RUNTIME_CLASS(CControlBar))) {
        // A control bar knows the size it needs, so it is asked for it; any other window is taken
        // at its present size.
        size = static_cast<CControlBar*>(pBar)->CalcFixedLayout(FALSE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
    } else {
        CRect rect;
        pBar->GetWindowRect(&rect);
        size = rect.Size();
    }
    pRBBI->cxMinChild = UINT(size.cx + 4);
    pRBBI->cyMinChild = UINT(size.cy);
    // Index -1 puts the new band after the existing ones.
    BOOL bResult = BOOL(DefWindowProc(RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(pRBBI)));
    // The new band can make the bar higher, so the frame arranges its windows again at once.
    if (CFrameWnd* pFrameWnd = GetParentFrame())
        pFrameWnd->RecalcLayout();
    return bResult;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle)
{
    REBARBANDINFO rbBand{};
    // Members count only if their mask bit is set, so text and background get their bits when the
    // caller supplies them. The structure is zeroed, and _AddBar adds its size and the child
    // window.
    rbBand.fMask = RBBIM_STYLE;
    rbBand.fStyle = dwStyle;
    if (pszText) {
        rbBand.fMask |= RBBIM_TEXT;
        rbBand.lpText = const_cast<LPWSTR>(pszText);
    }
    if (pbmp) {
        rbBand.fMask |= RBBIM_BACKGROUND;
        rbBand.hbmBack = static_cast<HBITMAP>(pbmp->m_hObject);
    }
    return _AddBar(pBar, &rbBand);
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText, DWORD dwStyle)
{
    REBARBANDINFO rbBand{};
    rbBand.fMask = RBBIM_STYLE | RBBIM_COLORS;
    rbBand.fStyle = dwStyle;
    rbBand.clrFore = clrFore;
    rbBand.clrBack = clrBack;
    if (pszText) {
        rbBand.fMask |= RBBIM_TEXT;
        rbBand.lpText = const_cast<LPWSTR>(pszText);
    }
    return _AddBar(pBar, &rbBand);
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CalcDynamicLayout(-1, (bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
}

CSize CReBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // The control reports its thickness across the bands, which is the height of a horizontal bar
    // and the width of a vertical one. Before the window exists it counts as 0.
    int height = m_hWnd ? int(DefWindowProc(RB_GETBARHEIGHT, 0, 0)) : 0;
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, (dwMode & LM_HORZ) != 0);
    CRect rect;
    if (m_hWnd)
        GetWindowRect(&rect);
    if (dwMode & LM_HORZ)
        return CSize((dwMode & LM_STRETCH) ? 32767 : rect.Width(), height - inside.Height());
    return CSize(height - inside.Width(), (dwMode & LM_STRETCH) ? 32767 : rect.Height());
}

void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Bands hold child windows and no commands of their own, so updating the child controls is
    // enough.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult)
{
    if (CFrameWnd* pFrameWnd = GetParentFrame()) {
        // The height may change because a layout is already running. Starting another inside it
        // would re-enter RecalcLayout, so it is put off until later.
        if (pFrameWnd->m_bInRecalcLayout)
            pFrameWnd->DelayRecalcLayout();
        else
            pFrameWnd->RecalcLayout();
    }
    if (pResult)
        *pResult = 0;
}

LRESULT CReBar::OnShowBand(WPARAM, LPARAM)
{
    // The control handles the message first, so that the layout sees the new height. When it
    // reports failure nothing has changed and the frame is left alone.
    LRESULT lResult = Default();
    if (lResult)
        if (CFrameWnd* pFrameWnd = GetParentFrame())
            pFrameWnd->RecalcLayout();
    return lResult;
}

// ---- CDockBar --------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnSizeParentDock)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    // CFrameWnd::EnableDocking makes dock bars with new and keeps no pointer of its own to them,
    // so they delete themselves along with their window.
    m_bAutoDelete = TRUE;
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    // m_arrBars holds the bars in order, and a null entry ends a row. It starts with one null, so
    // two bars in separate rows look like {null, A, null, B, null}.
    m_arrBars.Add(nullptr);
}

CDockBar::~CDockBar()
{
    // Bars can outlive the dock bar, so their back pointers are cleared. The comparison spares a
    // bar that has meanwhile moved to another dock bar.
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (auto* pBar = static_cast<CControlBar*>(m_arrBars[i]); pBar && pBar->m_pDockBar == this)
            pBar->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    VERIFY(AfxDeferRegisterClass(AFX_WNDCONTROLBAR_REG));
    dwStyle &= ~CBRS_ALL;
    dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    return CWnd::Create(_afxWndControlBar, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CDockBar::FindBar(CControlBar* pBar, int nPosExclude)
{
    // nPosExclude skips one position; a value outside the array, such as -1, skips none.
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (i != nPosExclude && m_arrBars[i] == pBar)
            return int(i);
    return -1;
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int)
{
    int nPos = FindBar(pBar, nPosExclude);
    if (nPos < 0)
        return FALSE;
    // Taking A out of {null, A, null, B, null} leaves two nulls at the front, which the loop
    // merges into {null, B, null}. It runs from the end so that removing an entry does not shift
    // those still to be checked.
    m_arrBars.RemoveAt(nPos);
    // No empty rows: two separators in a row become one.
    for (INT_PTR i = m_arrBars.GetSize() - 1; i > 0; --i)
        if (!m_arrBars[i] && !m_arrBars[i - 1])
            m_arrBars.RemoveAt(i);
    if (m_arrBars.GetSize() == 0)
        m_arrBars.Add(nullptr);
    // A bar that already belongs to another dock bar keeps its pointer.
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = nullptr;
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->DelayRecalcLayout();
    return TRUE;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    if (pBar->m_pDockBar == this)
        return;
    DWORD dwStyle = pBar->GetBarStyle();
    dwStyle &= ~CBRS_ALIGN_ANY;
    // The bar takes over the side of this dock bar, which decides its direction for drawing and
    // for CalcInsideRect, and gets all four border lines.
    dwStyle |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
    dwStyle &= ~CBRS_FLOATING;
    pBar->SetBarStyle(dwStyle);
    // The bar leaves its old place first, because RemoveControlBar works on the old dock bar's
    // rows and clears m_pDockBar, which is set anew below.
    if (pBar->m_pDockBar)
        pBar->m_pDockBar->RemoveControlBar(pBar);
    // Each bar docked here starts a new row.
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
    // Moves the window into the dock bar, so the positions that LayoutBars computes are relative
    // to the dock bar's client area.
    if (pBar->GetParent() != this)
        pBar->SetParent(this);
    pBar->m_pDockBar = this;
    pBar->m_pDockSite = GetDockingFrame();
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->DelayRecalcLayout();
}

int CDockBar::GetDockedCount() const
{
    int n = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i])
            ++n;
    return n;
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    // Counts a bar with a pending show and leaves out one with a pending hide, since IsVisible
    // looks ahead.
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (auto* pBar = static_cast<CControlBar*>(m_arrBars[i]); pBar && pBar->IsVisible())
            ++n;
    return n;
}

CSize CDockBar::BarSize(CControlBar* pBar, BOOL bHorz)
{
    // Neither way asks for stretching, so a bar docked here gets its natural length instead of a
    // whole row. CalcFixedLayout and LayoutBars share this method, so the measured and the placed
    // sizes agree.
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
        return pBar->CalcDynamicLayout(-1, bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    return pBar->CalcFixedLayout(FALSE, bHorz);
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Rows (columns for side bars): bars side by side, rows stacked.
    CSize total(0, 0);
    CSize row(0, 0);
    // Closes a row: lengths are compared, thicknesses added. Horizontal rows of 200 by 28 and 300
    // by 26 give 300 by 54 in total. An empty row adds nothing, so the leading null entry is
    // harmless.
    auto endRow = [&] {
        if (bHorz) {
            total.cx = std::max(total.cx, row.cx);
            total.cy += row.cy;
        } else {
            total.cy = std::max(total.cy, row.cy);
            total.cx += row.cx;
        }
        row = CSize(0, 0);
    };
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* pBar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!pBar) {
            endRow();
            continue;
        }
        if (!pBar->IsVisible())
            continue;
        CSize s = BarSize(pBar, bHorz);
        if (bHorz) {
            row.cx += std::min<LONG>(s.cx, 32767);
            row.cy = std::max(row.cy, s.cy);
        } else {
            row.cy += std::min<LONG>(s.cy, 32767);
            row.cx = std::max(row.cx, s.cx);
        }
    }
    // Picks up a last row that no null entry closes.
    endRow();
    // An empty dock bar stays 0 by 0 and takes no room in the frame. Stretching it regardless
    // would make it claim a full side.
    if (bStretch && (total.cx || total.cy)) {
        if (bHorz)
            total.cx = 32767;
        else
            total.cy = 32767;
    }
    return total;
}

void CDockBar::LayoutBars()
{
    if (!m_hWnd)
        return;
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CRect client;
    GetClientRect(&client);
    int x = 0, y = 0;
    int rowExtent = 0;
    std::vector<std::pair<CControlBar*, CSize>> rowBars;
    // Places the bars collected for one row. It must wait for the row's end, because each bar gets
    // the thickness of the thickest one, and just the last bar may fill the remaining length.
    auto flush = [&] {
        int pos = bHorz ? 0 : 0;
        for (size_t k = 0; k < rowBars.size(); ++k) {
            CControlBar* pBar = rowBars[k].first;
            CSize s = rowBars[k].second;
            CRect r;
            if (bHorz) {
                // In a client area 800 wide, a bar of 200 followed by a last bar of 32767 gives
                // 200 and 800 - 200 = 600. The next line cuts any bar to the room left, so a bar
                // that no longer fits gets width 0.
                int w = k + 1 == rowBars.size() ? std::max<int>(s.cx >= 32767 ? client.Width() - pos : s.cx, 0) : s.cx;
                w = std::min<int>(w, std::max<int>(0, client.Width() - pos));
                r = CRect(pos, y, pos + w, y + rowExtent);
                pos += w;
            } else {
                int h = k + 1 == rowBars.size() ? std::max<int>(s.cy >= 32767 ? client.Height() - pos : s.cy, 0) : s.cy;
                h = std::min<int>(h, std::max<int>(0, client.Height() - pos));
                r = CRect(x, pos, x + rowExtent, pos + h);
                pos += h;
            }
            pBar->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (bHorz)
            y += rowExtent;
        else
            x += rowExtent;
        rowBars.clear();
        rowExtent = 0;
    };
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* pBar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!pBar) {
            flush();
            continue;
        }
        // Delayed show and hide of docked bars happen with the layout.
        AFX_SIZEPARENTPARAMS dummy{};
        // RecalcDelayShow only tests this handle for null, so any other value makes it carry out
        // the pending show or hide. It must not be passed to a function that uses it as a real
        // handle.
        dummy.hDWP = reinterpret_cast<HANDLE>(1);
        DWORD st = pBar->RecalcDelayShow(&dummy);
        // A hidden bar takes no place in its row, and a row of hidden bars has no thickness.
        if (!(st & WS_VISIBLE))
            continue;
        CSize s = BarSize(pBar, bHorz);
        rowBars.emplace_back(pBar, s);
        rowExtent = std::max<int>(rowExtent, bHorz ? s.cy : s.cx);
    }
    flush();
}

LRESULT CDockBar::OnSizeParentDock(WPARAM wParam, LPARAM lParam)
{
    LRESULT r = CControlBar::OnSizeParent(wParam, lParam);
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // WM_SIZE does not come when the dock bar keeps its size, for instance when one bar replaces
    // another of the same height, so the bars are arranged here as well. A measuring pass leaves
    // them alone.
    if (lpLayout && lpLayout->hDWP)
        LayoutBars();
    return r;
}

void CDockBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    LayoutBars();
}

// The dock bar has no commands of its own; the bars in it update theirs through their own
// OnIdleUpdateCmdUI.
void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// Nothing to draw: the docked bars paint their own borders and grippers.
void CDockBar::DoPaint(CDC*) {}

// ---- floating frames (names only) ------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
CMiniFrameWnd::CMiniFrameWnd() = default;
CMiniFrameWnd::~CMiniFrameWnd() = default;

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)
CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE)
{
    // This dock bar is a member of the frame object, so it must not delete itself when its window
    // goes, as the CDockBar constructor would have it.
    m_wndDockBar.m_bAutoDelete = FALSE;
}
CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

// ---- CFrameWnd: control bars ----------------------------------------------------------------------------------------
CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (nID == 0)
        return nullptr;
    // The search goes by the window's control ID, not by parent, so a bar that has moved into a
    // dock bar is still found as long as it is in the list.
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar && pBar->GetSafeHwnd() && UINT(::GetDlgCtrlID(pBar->m_hWnd)) == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    // The bar may belong to a frame other than this one, and it is that frame whose layout
    // changes.
    CFrameWnd* pParentFrame = pBar->GetDockingFrame();
    if (!pParentFrame)
        pParentFrame = this;
    if (bDelay) {
        // Just notes the wish. The window changes at the next idle update or layout, so several
        // bars can be switched with a single rearrangement.
        pBar->DelayShow(bShow);
        pParentFrame->DelayRecalcLayout();
    } else {
        // Drops an earlier delayed request, which would otherwise undo this immediate change at
        // the next idle update.
        pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        pParentFrame->RecalcLayout(FALSE);
        // The dock bar may keep its size when one of its bars comes or goes, so its rows are
        // arranged explicitly.
        if (pBar->m_pDockBar)
            pBar->m_pDockBar->LayoutBars();
    }
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    for (const auto& side : kDockBars) {
        // Sides that were not asked for are passed over.
        if (!(side.style & dwDockStyle & CBRS_ALIGN_ANY))
            continue;
        // Calling this again, perhaps with further sides, keeps the dock bars that exist and adds
        // just the missing ones.
        if (GetControlBar(side.id))
            continue;
        auto* pDock = new CDockBar;
        if (!pDock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side.style, side.id)) {
            delete pDock;
            AfxThrowResourceException();
        }
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    // An ID of 0, or one that belongs to an ordinary bar, leads to a null dock bar, and the other
    // overload then chooses the side.
    CControlBar* p = nDockBarID ? GetControlBar(nDockBarID) : nullptr;
    DockControlBar(pBar, p && p->IsDockBar() ? static_cast<CDockBar*>(p) : nullptr, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (!pBar)
        return;
    if (!pDockBar) {
        // The side the bar is aligned to, else the first side it may dock at.
        for (const auto& side : kDockBars)
            if ((side.style & CBRS_ALIGN_ANY) == (pBar->m_dwStyle & CBRS_ALIGN_ANY)) {
                CControlBar* p = GetControlBar(side.id);
                pDockBar = p && p->IsDockBar() ? static_cast<CDockBar*>(p) : nullptr;
                break;
            }
        // Reached when the bar has no alignment or its side has no dock bar. The sides it allows
        // in m_dwDockStyle are tried in table order: a bar that allows bottom and left goes to the
        // bottom if that dock bar exists.
        if (!pDockBar)
            for (const auto& side : kDockBars)
                if (side.style & pBar->m_dwDockStyle & CBRS_ALIGN_ANY) {
                    CControlBar* p = GetControlBar(side.id);
                    if (p && p->IsDockBar()) {
                        pDockBar = static_cast<CDockBar*>(p);
                        break;
                    }
                }
    }
    // With no suitable dock bar the call does nothing and the bar stays where it is.
    if (pDockBar)
        pDockBar->DockControlBar(pBar, lpRect);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint, DWORD)
{
    // Bars do not float: the bar stays (or becomes) docked.
    if (pBar && !pBar->m_pDockBar)
        DockControlBar(pBar);
}

void CFrameWnd::OnBarCheckHelper(UINT nID)
{
    OnBarCheck(nID);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // FALSE says the command was not for a bar of this frame, so it can be offered to other
    // handlers.
    if (!pBar)
        return FALSE;
    // Toggles from the window's real state and without delay, so the change shows as soon as the
    // menu item is chosen.
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    if (CControlBar* pBar = GetControlBar(pCmdUI->m_nID)) {
        pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    // No bar has this ID, so the item is passed on to other update handlers instead of being
    // treated as handled.
    pCmdUI->ContinueRouting();
}
