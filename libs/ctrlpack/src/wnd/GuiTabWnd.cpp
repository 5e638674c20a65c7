// The tab strip: layout along one edge, painting through a memory DC, mouse input
// that goes to the owner's callback first and to TCN_SELCHANGE notifications after.
#include "ctrlpack/GuiTabWnd.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include "wnd_internal.h"

#include <algorithm>

namespace {

// In a horizontal tab this pad is added on both sides of the text; a vertical tab adds it once to
// the whole column of characters.
constexpr int kTextPad = 10;      // space left and right of a tab's text
// AjustTabs keeps two of these free at the far end of a scrolling strip, so the layout and the
// arrow rectangles both depend on this value.
constexpr int kScrollBtn = 16;    // size of an arrow button
constexpr int kStripMargin = 2;   // space before the first tab
constexpr int kIconGap = 4;
constexpr int kTabCloseMark = 12;    // the close mark's square, kTabCloseGap from the tab's far end
constexpr int kTabCloseGap = 6;
constexpr COLORREF kTabCloseHot = RGB(255, 70, 69);

}  // namespace

// One flag for every strip in the process: nonzero shows the plain titles and tags, zero prefers
// the Trad titles and converts the short tags.
int CGuiTabWnd::s_bChinese = 1;

IMPLEMENT_DYNAMIC(CGuiTabWnd, CWnd)

BEGIN_MESSAGE_MAP(CGuiTabWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGuiTabWnd::CGuiTabWnd()
    : m_iCurTab(-1), m_iHoverTab(-1), m_iBeginIndex(0), m_nAlign(EATop), m_iTabSpace(1), m_iLayoutStyle(kLayoutFit),
      m_iGraphicStyle(0), m_iFixSize(0), m_dwStyle(kStyleSloped), m_clrTextNormal(RGB(200, 200, 200)),
      m_clrTextSelected(RGB(255, 255, 0)), m_clrTabNormal(RGB(32, 32, 36)), m_clrTabSelected(RGB(60, 60, 66)),
      m_clrFrame(RGB(70, 70, 78)), m_clrTextHover(CLR_INVALID), m_clrTabHover(CLR_INVALID), m_clrBk(RGB(20, 20, 24)),
      m_bBkBitmap(FALSE), m_bBaseLine(TRUE), m_iIndent(0), m_pImgBk(nullptr), m_pImgTab(nullptr), m_nImgStates(3),
      m_uiSkinImage(0), m_pImages(nullptr), m_pUserCB(nullptr), m_pTip(nullptr), m_bScroll(FALSE),
      m_bTrackLeave(FALSE), m_bImplicitCur(FALSE)
{
    memset(&m_lf, 0, sizeof(m_lf));
    // A negative height asks GDI for the character height without internal leading. The geometry
    // code takes the absolute value, so the sign does not matter there.
    m_lf.lfHeight = -12;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(m_lf.lfFaceName, L"宋体");
    // The colours of the skin in force, when the skin manager is up already.
    if (CSkinManager::HasInstance()) {
        // The skin is read once, here, and replaces the defaults of the initialiser list. The
        // setters can still override each of these colours later.
        CSkinManager* skin = CSkinManager::Ins();
        const T_SkinThreeColor text = skin->GetThreeColor(ESTCTabText);
        const T_SkinThreeColor back = skin->GetThreeColor(ESTCTabBk);
        m_clrTextNormal = text.m_clrNormal;
        m_clrTextSelected = text.m_clrSelect;
        m_clrTabNormal = back.m_clrNormal;
        m_clrTabSelected = back.m_clrSelect;
        // The frame takes the selected background colour, so the current tab and the outlines of
        // the others match.
        m_clrFrame = back.m_clrSelect;
        m_clrBk = skin->GetOneColor(ESOCTabBk);
    }
}

CGuiTabWnd::~CGuiTabWnd()
{
    // Normally null by now, because OnDestroy has already deleted the tip and cleared the pointer.
    // The pictures and an image list passed in by pointer are not deleted here.
    delete m_pTip;
    m_pTip = nullptr;
}

BOOL CGuiTabWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // CS_DBLCLKS makes Windows send the second of two quick presses as WM_LBUTTONDBLCLK, which
    // OnLButtonDblClk turns back into a normal press.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
    if (!CWnd::Create(cls, _T(""), dwStyle | WS_CHILD | WS_CLIPSIBLINGS, rect, pParentWnd, nID))
        return FALSE;
    // Tabs may have been added before the window existed, when the client area counted as empty.
    // They get usable rectangles now that there is a real size.
    AjustTabs();
    return TRUE;
}

// ---- tabs -----------------------------------------------------------------------------------------------------

int CGuiTabWnd::Addtab(LPCTSTR lpszTitle, LPCTSTR lpszTitleTrad, LPCTSTR lpszShortTag, LPCTSTR lpszDescription,
                       LPCTSTR lpszValue)
{
    // Null strings are stored as empty ones, which GetTabDisplayText and UpdateTip read as "not
    // given".
    T_Tab tab;
    tab.m_StrTitle = lpszTitle ? lpszTitle : _T("");
    tab.m_StrTitleTrad = lpszTitleTrad ? lpszTitleTrad : _T("");
    tab.m_StrShortTag = lpszShortTag ? lpszShortTag : _T("");
    tab.m_StrDescription = lpszDescription ? lpszDescription : _T("");
    tab.m_StrValue = lpszValue ? lpszValue : _T("");
    m_aTabs.push_back(tab);
    // Holds for the first tab added to an empty strip, since DeleteTab and DeleteAll set the index
    // back to -1 when no tab is left.
    if (m_iCurTab < 0) {
        // As a tab control: the first tab is current. The owner has not heard of it
        // yet, so the first explicit selection is reported even for this tab.
        m_iCurTab = 0;
        m_bImplicitCur = TRUE;
    }
    Relayout();
    // The new tab is always appended, so its index is the count less one.
    return GetCount() - 1;
}

// Removes a tab and keeps the current, hover and scroll indices valid. The owner gets no
// notification, even when the current tab is the one removed. An index out of range is ignored.
void CGuiTabWnd::DeleteTab(int iTab)
{
    if (iTab < 0 || iTab >= GetCount())
        return;
    m_aTabs.erase(m_aTabs.begin() + iTab);
    if (m_aTabs.empty()) {
        m_iCurTab = -1;
        m_bImplicitCur = FALSE;
    }
    else if (m_iCurTab > iTab || m_iCurTab >= GetCount())
        m_iCurTab = std::max(0, m_iCurTab - 1);
    // The old hover index may now name another tab or none at all, and UpdateTip uses it on
    // m_aTabs without a range check. The next mouse move sets it again.
    m_iHoverTab = -1;
    if (m_iBeginIndex >= GetCount())
        m_iBeginIndex = std::max(0, GetCount() - 1);
    Relayout();
}

void CGuiTabWnd::DeleteAll()
{
    m_aTabs.clear();
    m_iCurTab = -1;
    m_bImplicitCur = FALSE;
    m_iHoverTab = -1;
    m_iBeginIndex = 0;
    Relayout();
}

// bNotify does not silence a change: a new current tab is reported either way. TRUE adds a report
// when the tab was already current.
void CGuiTabWnd::SetCurtab(int iTab, BOOL bNotify)
{
    if (iTab < 0 || iTab >= GetCount())
        return;
    ChangeCurTab(iTab, bNotify != FALSE);
}

// Shared end of SetCurtab and a mouse press. iTab must be a valid index, since it is used on
// m_aTabs unchecked. The layout and repaint request come before the notification, so the owner
// finds the new state in place when TCN_SELCHANGE arrives.
void CGuiTabWnd::ChangeCurTab(int iTab, bool bNotifyAlways)
{
    // A tab made current by Addtab counts as changed once, even if the index stays the same.
    // Clearing the flag afterwards makes a second selection of it an ordinary repeat.
    const bool changed = iTab != m_iCurTab || m_bImplicitCur;
    m_bImplicitCur = FALSE;
    if (changed) {
        m_iCurTab = iTab;
        // Bring the tab into view.
        if (m_iCurTab < m_iBeginIndex)
            m_iBeginIndex = m_iCurTab;
        AjustTabs();
        // An empty rectangle means the tab is scrolled out, so the start moves on one tab at a
        // time. With five equal tabs and room for three, selecting 4 from start 0 tries 1 (tabs 1
        // to 3), then 2 (tabs 2 to 4) and stops. The loop ends at the latest when the start
        // reaches the current tab, which the layout then places even if it is too wide.
        while (m_bScroll && m_iBeginIndex < m_iCurTab && m_aTabs[size_t(m_iCurTab)].m_rect.IsRectEmpty()) {
            ++m_iBeginIndex;
            AjustTabs();
        }
        if (m_hWnd)
            Invalidate(FALSE);
    }
    if (changed || bNotifyAlways)
        NotifyParent(TCN_SELCHANGE);
}

// Sends WM_NOTIFY synchronously and tells whether the parent answered nonzero, which for
// TCN_SELCHANGING means "refuse the change". The parent may destroy this window during the call,
// so a caller that goes on using members must check the handle first. Without a window or a parent
// the answer is FALSE, so nothing is refused.
BOOL CGuiTabWnd::NotifyParent(UINT nCode)
{
    if (!m_hWnd)
        return FALSE;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return FALSE;
    NMHDR nm{};
    nm.hwndFrom = m_hWnd;
    nm.idFrom = UINT_PTR(GetDlgCtrlID());
    nm.code = nCode;
    return ::SendMessage(parent, WM_NOTIFY, WPARAM(nm.idFrom), reinterpret_cast<LPARAM>(&nm)) != 0;
}

void CGuiTabWnd::SetTabsTitle(int iTab, LPCTSTR lpszTitle, LPCTSTR lpszTitleTrad)
{
    if (iTab < 0 || iTab >= GetCount())
        return;
    T_Tab& tab = m_aTabs[size_t(iTab)];
    tab.m_StrTitle = lpszTitle ? lpszTitle : _T("");
    tab.m_StrTitleTrad = lpszTitleTrad ? lpszTitleTrad : _T("");
    Relayout();
}

// This getter and those after it answer an index out of range with an empty string, so a caller
// can pass the -1 of HitTestTab directly.
CString CGuiTabWnd::GetTabsTitle(int iTab) const
{
    return (iTab >= 0 && iTab < GetCount()) ? m_aTabs[size_t(iTab)].m_StrTitle : CString();
}

CString CGuiTabWnd::GetTabsTitleTrad(int iTab) const
{
    return (iTab >= 0 && iTab < GetCount()) ? m_aTabs[size_t(iTab)].m_StrTitleTrad : CString();
}

CString CGuiTabWnd::GetTabsShortTag(int iTab) const
{
    return (iTab >= 0 && iTab < GetCount()) ? m_aTabs[size_t(iTab)].m_StrShortTag : CString();
}

CString CGuiTabWnd::GetTabsDescription(int iTab) const
{
    return (iTab >= 0 && iTab < GetCount()) ? m_aTabs[size_t(iTab)].m_StrDescription : CString();
}

CString CGuiTabWnd::GetTabsValue(int iTab) const
{
    return (iTab >= 0 && iTab < GetCount()) ? m_aTabs[size_t(iTab)].m_StrValue : CString();
}

// No new layout here: the value is neither drawn nor measured.
void CGuiTabWnd::SetTabsValue(int iTab, LPCTSTR lpszValue)
{
    if (iTab >= 0 && iTab < GetCount())
        m_aTabs[size_t(iTab)].m_StrValue = lpszValue ? lpszValue : _T("");
}

void CGuiTabWnd::SetTabIcon(int iTab, int iIcon)
{
    if (iTab < 0 || iTab >= GetCount())
        return;
    m_aTabs[size_t(iTab)].m_iIcon = iIcon;
    // The icon takes room along the strip, so the tab's extent may change with it.
    Relayout();
}

int CGuiTabWnd::GetTabIcon(int iTab) const
{
    return (iTab >= 0 && iTab < GetCount()) ? m_aTabs[size_t(iTab)].m_iIcon : -1;
}

// The one source of a tab's visible text, used for measuring as well as drawing, so that the
// extents match what is painted. Vertical strips prefer the short tag. Otherwise the title of the
// chosen language is taken, and the other one when that is empty.
CString CGuiTabWnd::GetTabDisplayText(int iTab) const
{
    if (iTab < 0 || iTab >= GetCount())
        return CString();
    const T_Tab& tab = m_aTabs[size_t(iTab)];
    if (IsVertical() && !tab.m_StrShortTag.IsEmpty())
        return s_bChinese ? tab.m_StrShortTag : CLanguage::ConvertTS(tab.m_StrShortTag, FALSE);
    if (!s_bChinese && !tab.m_StrTitleTrad.IsEmpty())
        return tab.m_StrTitleTrad;
    return tab.m_StrTitle.IsEmpty() ? tab.m_StrTitleTrad : tab.m_StrTitle;
}

// Tabs laid out again and redrawn after a change of content or look.
void CGuiTabWnd::Relayout()
{
    AjustTabs();
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- look -----------------------------------------------------------------------------------------------------

void CGuiTabWnd::SetALingTabs(int nAlign)
{
    // A value outside the range from EATop to EARight falls back to the top edge.
    m_nAlign = (nAlign >= EATop && nAlign <= EARight) ? nAlign : EATop;
    Relayout();
}

void CGuiTabWnd::SetTabSpace(int iSpace)
{
    m_iTabSpace = std::max(0, iSpace);
    Relayout();
}

void CGuiTabWnd::SetFontHeight(int iHeight)
{
    // Zero is ignored; other heights are stored as negative character heights, so 14 and -14 give
    // the same font.
    if (iHeight == 0)
        return;
    m_lf.lfHeight = -std::abs(iHeight);
    RebuildFont();
}

void CGuiTabWnd::SetFontByName(LPCTSTR lpszFaceName, BYTE nCharSet)
{
    if (!lpszFaceName || !*lpszFaceName)
        return;
    wcsncpy(m_lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills the space it was given, so the last element
    // is set by hand.
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    m_lf.lfCharSet = nCharSet;
    RebuildFont();
}

void CGuiTabWnd::SetTabFont(const LOGFONT& lf)
{
    m_lf = lf;
    RebuildFont();
}

// Drops the GDI font made from the old m_lf. The layout that follows calls GetTabFont, which
// creates the new one. m_lf must be updated before this call, and the font must not be selected
// into a DC at that moment.
void CGuiTabWnd::RebuildFont()
{
    if (m_font.GetSafeHandle())
        m_font.DeleteObject();
    Relayout();
}

// Creates the font on first use and keeps it until RebuildFont. The object belongs to the strip,
// and its handle becomes invalid with the next font change, so callers should fetch it anew rather
// than store the handle.
CFont* CGuiTabWnd::GetTabFont()
{
    if (!m_font.GetSafeHandle())
        m_font.CreateFontIndirect(&m_lf);
    return &m_font;
}

void CGuiTabWnd::SetLayoutStyle(int iStyle)
{
    m_iLayoutStyle = iStyle;
    Relayout();
}

// A repaint is enough, because the graphic style plays no part in measuring or placing tabs.
void CGuiTabWnd::SetGraphicStyle(int iStyle)
{
    m_iGraphicStyle = iStyle;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGuiTabWnd::StyleDispl(DWORD dwStyle)
{
    m_dwStyle = dwStyle;
    // Needs a full layout and not just a repaint: sloped horizontal tabs are measured 12 pixels
    // wider than flat or underlined ones.
    Relayout();
}

void CGuiTabWnd::SetTabFixSize(int iSize)
{
    // A size above zero replaces the measured extent of every tab; zero goes back to measuring.
    m_iFixSize = std::max(0, iSize);
    Relayout();
}

void CGuiTabWnd::SetTabTextColor(COLORREF clrNormal, COLORREF clrSelected)
{
    m_clrTextNormal = clrNormal;
    m_clrTextSelected = clrSelected;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGuiTabWnd::SetTabBkColor(COLORREF clrNormal, COLORREF clrSelected)
{
    m_clrTabNormal = clrNormal;
    m_clrTabSelected = clrSelected;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGuiTabWnd::SetTabFrameColor(COLORREF clrFrame)
{
    m_clrFrame = clrFrame;
    if (m_hWnd)
        Invalidate(FALSE);
}

// CLR_INVALID for either colour makes DrawTab blend the normal and selected colours instead.
void CGuiTabWnd::SetTabHoverColor(COLORREF clrText, COLORREF clrBk)
{
    m_clrTextHover = clrText;
    m_clrTabHover = clrBk;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGuiTabWnd::SetBkGround(BOOL bBitmap, COLORREF clrBk, UINT uiBmpNormal, UINT uiBmpSelected, BOOL bBaseLine,
                             int iIndent)
{
    m_clrBk = clrBk;
    m_bBaseLine = bBaseLine;
    m_iIndent = std::max(0, iIndent);
    // The old bitmaps must go first, because LoadBitmap attaches a new handle to the same CBitmap
    // objects.
    if (m_bmpNormal.GetSafeHandle())
        m_bmpNormal.DeleteObject();
    if (m_bmpSelected.GetSafeHandle())
        m_bmpSelected.DeleteObject();
    m_bBkBitmap = FALSE;
    if (bBitmap) {
        // Missing resources leave the colour in use.
        if (uiBmpNormal)
            m_bmpNormal.LoadBitmap(uiBmpNormal);
        if (uiBmpSelected)
            m_bmpSelected.LoadBitmap(uiBmpSelected);
        // The normal bitmap alone decides on bitmap mode. A missing selected bitmap just leaves
        // the current tab without a picture of its own.
        m_bBkBitmap = m_bmpNormal.GetSafeHandle() != nullptr;
    }
    Relayout();
}

// The pointers are kept and not freed here, so the pictures must live as long as the strip may
// paint them. They are drawn only under graphic style 1.
void CGuiTabWnd::SetPngBkGround(Gdiplus::Image* pImgBk, Gdiplus::Image* pImgTab, int nStates, UINT uiSkinImage)
{
    m_pImgBk = pImgBk;
    m_pImgTab = pImgTab;
    // DrawTab divides the picture's height by this number, so it must not be zero.
    m_nImgStates = std::max(1, nStates);
    m_uiSkinImage = uiSkinImage;
    if (m_hWnd)
        Invalidate(FALSE);
}

BOOL CGuiTabWnd::SetImageList(UINT uiBitmapId, int cx, int cy, COLORREF clrMask)
{
    (void)cy;
    if (m_ownImages.GetSafeHandle())
        m_ownImages.DeleteImageList();
    // Cleared before Create, so that a failed load leaves the strip without icons and not pointing
    // at the list just deleted.
    m_pImages = nullptr;
    // Only the width cx is passed on, which cuts the bitmap into icons; their height is that of
    // the bitmap.
    if (!m_ownImages.Create(uiBitmapId, cx, 1, clrMask))
        return FALSE;
    m_pImages = &m_ownImages;
    Relayout();
    return TRUE;
}

void CGuiTabWnd::SetImageList(CImageList* pImageList)
{
    // The list stays the caller's and must outlive its use here; null turns the icons off.
    m_pImages = pImageList;
    Relayout();
}

void CGuiTabWnd::SetTipTitle(LPCTSTR lpszTitle)
{
    m_StrTipTitle = lpszTitle ? lpszTitle : _T("");
}

void CGuiTabWnd::SetLanguageStatus(int bChinese)
{
    // Affects all strips at once but measures and redraws none of them. A strip adapts its extents
    // when its own layout next runs.
    s_bChinese = bChinese ? 1 : 0;
}

int CGuiTabWnd::GetLanguageStatus()
{
    return s_bChinese;
}

// ---- geometry -------------------------------------------------------------------------------------------------

int CGuiTabWnd::GetFitHorW() const
{
    const int h = std::abs(int(m_lf.lfHeight ? m_lf.lfHeight : 12));
    return IsVertical() ? h + 10 : h + 12;
}

// The natural extent of one tab along the strip, or the fixed size if one is set. tab must be an
// element of m_aTabs, since its index is computed from its address; a copy would give a
// meaningless index. The DC must already hold the tab font.
int CGuiTabWnd::MeasureTab(CDC* pDC, const T_Tab& tab) const
{
    if (m_iFixSize > 0)
        return m_iFixSize;
    const int iTab = int(&tab - m_aTabs.data());
    const CString text = GetTabDisplayText(iTab);
    const bool icon = m_pImages && m_pImages->GetSafeHandle() && tab.m_iIcon >= 0;
    int cxIcon = 0, cyIcon = 0;
    if (icon) {
        IMAGEINFO info{};
        // The first image stands for all of them, as the images in a list share one size.
        if (m_pImages->GetImageInfo(0, &info)) {
            cxIcon = info.rcImage.right - info.rcImage.left;
            cyIcon = info.rcImage.bottom - info.rcImage.top;
        }
    }
    if (IsVertical()) {
        const int lineH = std::abs(int(m_lf.lfHeight)) + 2;
        // Matches DrawTabText, which gives each character its own line. Three characters at font
        // height 12 need 3 * 14 + 10 = 52 pixels, plus the icon's height and gap.
        return text.GetLength() * lineH + kTextPad + (icon ? cyIcon + kIconGap : 0);
    }
    const CSize sz = pDC->GetTextExtent(text);
    // The slanted sides take up to 6 pixels at each end, where no text is drawn. Style values
    // above kStyleUnderline count as sloped here.
    const int slope = (m_dwStyle == kStyleSloped || m_dwStyle > kStyleUnderline) ? 6 : 0;
    return sz.cx + 2 * kTextPad + 2 * slope + (icon ? cxIcon + kIconGap : 0);
}

// Computes every tab's extent and rectangle, the scroll state and the arrow rectangles from the
// current content, style and client size. A tab that is not shown gets an empty rectangle, and
// painting, hit testing and scrolling all rely on that mark. It asks for no repaint; callers do.
void CGuiTabWnd::AjustTabs()
{
    // Natural extents need a DC with the font; without a window use the screen's.
    CDC dc;
    HDC hdc = ::GetDC(m_hWnd);
    if (!hdc)
        return;
    dc.Attach(hdc);
    CFont* old = dc.SelectObject(GetTabFont());
    for (T_Tab& tab : m_aTabs)
        tab.m_iExtent = MeasureTab(&dc, tab);
    dc.SelectObject(old);
    // Detach comes before the CDC is destroyed, because its destructor would call DeleteDC on a DC
    // that has to go back through ReleaseDC. The old font is selected back first for the same
    // reason of clean return.
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);

    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    const bool vert = IsVertical();
    const int length = vert ? rc.Height() : rc.Width();
    const int n = GetCount();
    const int start = kStripMargin + m_iIndent;

    std::vector<int> extent(size_t(n), 0);
    int widest = 0;
    for (int i = 0; i < n; ++i)
        widest = std::max(widest, m_aTabs[size_t(i)].m_iExtent);
    for (int i = 0; i < n; ++i)
        extent[size_t(i)] = m_iLayoutStyle == kLayoutEqual ? widest : m_aTabs[size_t(i)].m_iExtent;
    // The length of all tabs with the gaps between them: extents 60 and 80 with a space of 1 make
    // 141.
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += extent[size_t(i)] + (i ? m_iTabSpace : 0);

    if (m_iLayoutStyle == kLayoutFill && n > 0 && length > start) {
        // Share the strip: each tab gets at least its own text.
        const int avail = length - start - kStripMargin - (n - 1) * m_iTabSpace;
        if (avail >= total - (n - 1) * m_iTabSpace) {
            for (int i = 0; i < n; ++i)
                extent[size_t(i)] = avail / n + (i < avail % n ? 1 : 0);
            total = avail + (n - 1) * m_iTabSpace;
        }
    }

    const bool bRange = m_iRangeEnd >= 0;  // the owner chose the tabs shown
    // Scrolling starts when the tabs and both margins exceed the strip. It stays off while the
    // owner has set a range, and while there is no window or no length yet.
    m_bScroll = !bRange && n > 0 && length > 0 && start + total + kStripMargin > length;
    // When everything fits, an old scroll position would hide the first tabs for no reason, so it
    // is dropped. A range keeps its own start.
    if (!m_bScroll && !bRange)
        m_iBeginIndex = 0;
    m_iBeginIndex = std::clamp(m_iBeginIndex, 0, std::max(0, n - 1));
    // The room for tabs stops short of the arrows. In a strip 300 long it ends at 266, with the
    // arrows at 267 to 283 and 284 to 300.
    const int end = m_bScroll ? length - 2 * kScrollBtn - 2 : length - kStripMargin;

    // Cross axis: the tabs touch the edge that meets the content.
    const int thick = vert ? rc.Width() : rc.Height();
    int c0 = 0, c1 = thick;
    switch (m_nAlign) {
    case EATop: c0 = std::min(2, thick); break;          // open at the bottom edge
    case EABottom: c1 = std::max(0, thick - 2); break;   // open at the top edge
    case EALeft: c0 = std::min(2, thick); break;
    case EARight: c1 = std::max(0, thick - 2); break;
    default: break;
    }

    int pos = start;
    for (int i = 0; i < n; ++i) {
        T_Tab& tab = m_aTabs[size_t(i)];
        // Emptied first, so a tab skipped below does not keep the rectangle of an earlier layout.
        tab.m_rect.SetRectEmpty();
        if (i < m_iBeginIndex)
            continue;
        const int e = extent[size_t(i)];
        // With a range, the owner's end index decides and the length is not checked. Without one,
        // a tab must fit before end, except the first one shown: it is placed regardless, so that
        // a very narrow strip still shows something.
        if (bRange ? i >= m_iRangeEnd : (pos + e > end && i > m_iBeginIndex))
            continue;   // does not fit: scrolled away
        tab.m_rect = vert ? CRect(c0, pos, c1, pos + e) : CRect(pos, c0, pos + e, c1);
        pos += e + m_iTabSpace;
    }
    if (m_bScroll) {
        const int b = vert ? rc.Width() : rc.Height();
        // The arrows shrink with a thin strip but not below 8 pixels: a strip 12 thick gets 10,
        // one of 18 or more gets the full 16.
        const int s = std::min(kScrollBtn, std::max(8, b - 2));
        if (vert) {
            const int x = (rc.Width() - s) / 2;
            m_rcScrollPrev = CRect(x, length - 2 * kScrollBtn - 1, x + s, length - kScrollBtn - 1);
            m_rcScrollNext = CRect(x, length - kScrollBtn, x + s, length - kScrollBtn + s);
        } else {
            const int y = (rc.Height() - s) / 2;
            m_rcScrollPrev = CRect(length - 2 * kScrollBtn - 1, y, length - kScrollBtn - 1, y + s);
            m_rcScrollNext = CRect(length - kScrollBtn, y, length - kScrollBtn + s, y + s);
        }
    } else {
        m_rcScrollPrev.SetRectEmpty();
        m_rcScrollNext.SetRectEmpty();
    }
}

// The size at which the whole strip fits without arrows, from the extents of the last layout.
// Extents 60 and 80 with no indent and a space of 1 give 2 + 60 + 1 + 80 + 2 = 145; under
// kLayoutEqual both count 80, which makes 165.
CSize CGuiTabWnd::GetWindowWishSize() const
{
    int total = kStripMargin * 2 + m_iIndent;
    const int n = GetCount();
    int widest = 0;
    for (const T_Tab& tab : m_aTabs)
        widest = std::max(widest, tab.m_iExtent);
    for (int i = 0; i < n; ++i)
        total += (m_iLayoutStyle == kLayoutEqual ? widest : m_aTabs[size_t(i)].m_iExtent) + (i ? m_iTabSpace : 0);
    return IsVertical() ? CSize(GetFitHorW(), total) : CSize(total, GetFitHorW());
}

// Fails for a tab that is scrolled away or outside the shown range, as well as for a bad index,
// and then hands back an empty rectangle.
BOOL CGuiTabWnd::GetTabRect(int iTab, CRect& rect) const
{
    if (iTab < 0 || iTab >= GetCount() || m_aTabs[size_t(iTab)].m_rect.IsRectEmpty()) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = m_aTabs[size_t(iTab)].m_rect;
    return TRUE;
}

// Screen coordinates of a tab's corner, for instance to place a popup. A hidden tab or a bad index
// gives the corner of the strip instead.
CPoint CGuiTabWnd::GetLeftTopPoint(int iTab) const
{
    CRect rc;
    if (!GetTabRect(iTab, rc)) {
        rc.SetRectEmpty();
        if (m_hWnd)
            GetClientRect(&rc);
    }
    CPoint pt = rc.TopLeft();
    if (m_hWnd)
        ClientToScreen(&pt);
    return pt;
}

void CGuiTabWnd::SetCloseMark(BOOL bShow)
{
    m_bCloseMark = bShow ? TRUE : FALSE;
    // The mark may just have vanished, so its highlight is reset; the next mouse move works it out
    // again.
    m_bCloseHot = FALSE;
    if (m_hWnd)
        Invalidate(FALSE);
}

// The mark exists on the current tab of a horizontal strip only, and needs a tab at least 24
// pixels wide. With the tab's right edge at 100 it spans 82 to 94. Drawing and mouse handling both
// ask here, so the picture and the click area agree. An iTab of -1 is fine and gives FALSE.
BOOL CGuiTabWnd::GetCloseMarkRect(int iTab, CRect& rect) const
{
    CRect rcTab;
    if (!m_bCloseMark || IsVertical() || iTab != m_iCurTab || !GetTabRect(iTab, rcTab) ||
        rcTab.Width() < kTabCloseMark + 2 * kTabCloseGap) {
        rect.SetRectEmpty();
        return FALSE;
    }
    const int top = rcTab.top + (rcTab.Height() - kTabCloseMark) / 2;
    rect.SetRect(rcTab.right - kTabCloseGap - kTabCloseMark, top, rcTab.right - kTabCloseGap, top + kTabCloseMark);
    return TRUE;
}

// Hidden tabs have empty rectangles, which contain no point, so they are never hit. Gaps, margins
// and arrows give -1.
int CGuiTabWnd::HitTestTab(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_aTabs[size_t(i)].m_rect.PtInRect(point))
            return i;
    return -1;
}

// Shows the tabs from iFirst up to but not including iEnd, so 2 and 5 show tabs 2, 3 and 4. This
// turns off the arrows and the wheel; a negative iEnd goes back to automatic scrolling. iFirst is
// clamped to the tabs present now, so add the tabs first.
void CGuiTabWnd::SetShowRange(int iFirst, int iEnd)
{
    m_iRangeEnd = iEnd < 0 ? -1 : iEnd;
    m_iBeginIndex = std::clamp(iFirst, 0, std::max(0, GetCount() - 1));
    Relayout();
}

void CGuiTabWnd::SetShowBeginIndex(int iTab)
{
    m_iBeginIndex = std::clamp(iTab, 0, std::max(0, GetCount() - 1));
    // The layout may set the start back to 0 if all tabs fit.
    Relayout();
}

// ---- painting -------------------------------------------------------------------------------------------------

BOOL CGuiTabWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;   // everything is painted in OnPaint
}

void CGuiTabWnd::OnPaint()
{
    // Created before the test for an empty client area: its constructor calls BeginPaint, which
    // validates the update region. Without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    DrawStrip(&mem, rc);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, and bmp is destroyed before mem.
    mem.SelectObject(oldBmp);
}

// Paints back to front: background, base line, tabs, arrows. The base line comes before the tabs
// so that the current tab can cover it and look joined to the content.
void CGuiTabWnd::DrawStrip(CDC* pDC, const CRect& rcClient)
{
    // Background: picture, bitmap or colour.
    bool painted = false;
    if (m_iGraphicStyle == 1 && m_pImgBk) {
        Gdiplus::Graphics g(pDC->GetSafeHdc());
        // The tab picture doubling as background lends its normal frame.
        const int frames = m_pImgBk == m_pImgTab ? m_nImgStates : 1;
        const int fw = int(m_pImgBk->GetWidth()), fh = int(m_pImgBk->GetHeight()) / frames;
        g.DrawImage(m_pImgBk, Gdiplus::Rect(0, 0, rcClient.Width(), rcClient.Height()), 0, 0, fw, fh,
                    Gdiplus::UnitPixel);
        painted = true;
    } else if (m_bBkBitmap) {
        wnd::StretchBitmap(pDC, m_bmpNormal, rcClient);
        painted = true;
    }
    if (!painted)
        pDC->FillSolidRect(&rcClient, m_clrBk);

    // Base line along the edge that meets the content.
    if (m_bBaseLine && m_iGraphicStyle != 1 && m_dwStyle != kStyleUnderline) {
        CRect line = rcClient;
        switch (m_nAlign) {
        case EATop: line.top = line.bottom - 1; break;
        case EABottom: line.bottom = line.top + 1; break;
        case EALeft: line.left = line.right - 1; break;
        case EARight: line.right = line.left + 1; break;
        default: break;
        }
        pDC->FillSolidRect(&line, m_clrFrame);
    }

    // The old font must be selected back at the end, or a later RebuildFont would delete a font
    // still in use by a DC.
    CFont* oldFont = pDC->SelectObject(GetTabFont());
    pDC->SetBkMode(TRANSPARENT);
    // Others first, the current tab last so that its frame lies on top.
    for (int i = 0; i < GetCount(); ++i)
        if (i != m_iCurTab && !m_aTabs[size_t(i)].m_rect.IsRectEmpty())
            DrawTab(pDC, i, m_aTabs[size_t(i)]);
    if (m_iCurTab >= 0 && m_iCurTab < GetCount() && !m_aTabs[size_t(m_iCurTab)].m_rect.IsRectEmpty())
        DrawTab(pDC, m_iCurTab, m_aTabs[size_t(m_iCurTab)]);
    pDC->SelectObject(oldFont);
    if (m_bScroll)
        DrawScrollButtons(pDC);
}

// Draws the tab's body in the first mode that applies: picture, bitmap, underline, flat or
// vertical box, and last the sloped shape. Icon, close mark and text then follow in the same way
// for all of them, inside rcText, which shrinks as each part takes its room.
void CGuiTabWnd::DrawTab(CDC* pDC, int iTab, const T_Tab& tab)
{
    const bool sel = iTab == m_iCurTab;
    // The current tab never shows as hovered, so its colours stay the same under the mouse.
    const bool hover = iTab == m_iHoverTab && !sel;
    const COLORREF clrTabHover =
        m_clrTabHover != CLR_INVALID ? m_clrTabHover : wnd::Blend(m_clrTabNormal, m_clrTabSelected, 50);
    const COLORREF clrTextHover =
        m_clrTextHover != CLR_INVALID ? m_clrTextHover : wnd::Blend(m_clrTextNormal, m_clrTextSelected, 50);
    const COLORREF back = sel ? m_clrTabSelected : (hover ? clrTabHover : m_clrTabNormal);
    COLORREF text = sel ? m_clrTextSelected : (hover ? clrTextHover : m_clrTextNormal);
    // Underlined tabs have no box: the current one is written in the accent colour
    // when the current-tab text colour would vanish into the strip.
    const COLORREF accent = UnderlineAccent();
    if (m_dwStyle == kStyleUnderline && sel && m_iGraphicStyle != 1)
        text = accent;
    CRect rc = tab.m_rect;
    CRect rcText = rc;

    if (m_iGraphicStyle == 1 && m_pImgTab) {
        // Frames are normal, hover, selected. A picture with fewer frames uses its last one: with
        // two, hover and selected share frame 1; with one, every state uses frame 0. In a picture
        // 90 high with three frames, the selected one starts at 60.
        const int state = sel ? std::min(2, m_nImgStates - 1) : (hover ? std::min(1, m_nImgStates - 1) : 0);
        const int fw = int(m_pImgTab->GetWidth());
        const int fh = int(m_pImgTab->GetHeight()) / m_nImgStates;
        Gdiplus::Graphics g(pDC->GetSafeHdc());
        g.DrawImage(m_pImgTab, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 0, state * fh, fw, fh,
                    Gdiplus::UnitPixel);
    } else if (m_bBkBitmap) {
        if (sel && m_bmpSelected.GetSafeHandle())
            wnd::StretchBitmap(pDC, m_bmpSelected, rc);
        CPen pen(PS_SOLID, 1, m_clrFrame);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(rc.right, rc.top + 3);
        pDC->LineTo(rc.right, rc.bottom - 3);
        pDC->SelectObject(oldPen);
    } else if (m_dwStyle == kStyleUnderline) {
        if (sel || hover) {
            CRect bar = rc;
            const int w = sel ? 2 : 1;
            switch (m_nAlign) {
            case EATop: bar.top = bar.bottom - w; break;
            case EABottom: bar.bottom = bar.top + w; break;
            case EALeft: bar.left = bar.right - w; break;
            case EARight: bar.right = bar.left + w; break;
            default: break;
            }
            pDC->FillSolidRect(&bar, sel ? accent : m_clrFrame);
        }
    } else if (m_dwStyle == kStyleFlat || IsVertical()) {
        pDC->FillSolidRect(&rc, back);
        if (m_dwStyle != kStyleFlat) {
            // Vertical tabs: a frame open towards the content.
            CPen pen(PS_SOLID, 1, m_clrFrame);
            CPen* oldPen = pDC->SelectObject(&pen);
            if (m_nAlign == EALeft) {
                // The current tab's lines run one pixel further, up to the content edge, while the
                // others stop short of it.
                pDC->MoveTo(rc.right - (sel ? 0 : 1), rc.top);
                pDC->LineTo(rc.left, rc.top);
                pDC->LineTo(rc.left, rc.bottom - 1);
                pDC->LineTo(rc.right - (sel ? 0 : 1), rc.bottom - 1);
            } else {
                pDC->MoveTo(rc.left, rc.top);
                pDC->LineTo(rc.right - 1, rc.top);
                pDC->LineTo(rc.right - 1, rc.bottom - 1);
                // LineTo leaves out its end point, so the target lies one pixel beyond the tab to
                // get the pixel at rc.left drawn.
                pDC->LineTo(rc.left - 1, rc.bottom - 1);
            }
            pDC->SelectObject(oldPen);
        }
    } else {
        // Sloped tabs, open towards the content.
        const int s = std::min(6, rc.Height() / 3);
        POINT pts[4];
        if (m_nAlign == EABottom) {
            pts[0] = {rc.left, rc.top};
            pts[1] = {rc.left + s, rc.bottom - 1};
            pts[2] = {rc.right - s, rc.bottom - 1};
            pts[3] = {rc.right, rc.top};
        } else {
            pts[0] = {rc.left, rc.bottom};
            pts[1] = {rc.left + s, rc.top};
            pts[2] = {rc.right - s, rc.top};
            pts[3] = {rc.right, rc.bottom};
        }
        CBrush brush(back);
        CPen pen(PS_SOLID, 1, m_clrFrame);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Polygon(pts, 4);
        if (sel) {
            // The current tab merges with the content: no line on its open edge.
            CPen penBack(PS_SOLID, 1, back);
            pDC->SelectObject(&penBack);
            const int y = m_nAlign == EABottom ? rc.top : rc.bottom - 1;
            pDC->MoveTo(rc.left + 1, y);
            pDC->LineTo(rc.right, y);
            // penBack is destroyed at the end of this block, so it must leave the DC first.
            pDC->SelectObject(&pen);
        }
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
        // Keeps the text off the slanted ends, for which MeasureTab added the room.
        rcText.DeflateRect(s, 0);
    }

    // Icon, then text.
    if (m_pImages && m_pImages->GetSafeHandle() && tab.m_iIcon >= 0 && tab.m_iIcon < m_pImages->GetImageCount()) {
        IMAGEINFO info{};
        m_pImages->GetImageInfo(tab.m_iIcon, &info);
        const int cx = info.rcImage.right - info.rcImage.left;
        const int cy = info.rcImage.bottom - info.rcImage.top;
        if (IsVertical()) {
            m_pImages->Draw(pDC, tab.m_iIcon, CPoint(rc.left + (rc.Width() - cx) / 2, rc.top + kTextPad / 2),
                            ILD_TRANSPARENT);
            rcText.top += cy + kIconGap;
        } else {
            m_pImages->Draw(pDC, tab.m_iIcon, CPoint(rcText.left + kTextPad / 2, rc.top + (rc.Height() - cy) / 2),
                            ILD_TRANSPARENT);
            // The same amount MeasureTab added for the icon, so in a tab of natural width the text
            // keeps its pad on both sides.
            rcText.left += cx + kIconGap;
        }
    }
    CRect rcMark;
    // Done after the icon and before the text, since the mark cuts the text's room. MeasureTab
    // does not count the mark, so a long title on the current tab may be shortened.
    if (sel && GetCloseMarkRect(iTab, rcMark)) {
        // A drawn cross; the text keeps clear of it.
        rcText.right = std::min<LONG>(rcText.right, rcMark.left - 2);
        CPen pen(PS_SOLID, 2, m_bCloseHot ? kTabCloseHot : text);
        CPen* oldPen = pDC->SelectObject(&pen);
        const CRect rcCross(rcMark.left + 3, rcMark.top + 3, rcMark.right - 3, rcMark.bottom - 3);
        pDC->MoveTo(rcCross.left, rcCross.top);
        pDC->LineTo(rcCross.right, rcCross.bottom);
        pDC->MoveTo(rcCross.right, rcCross.top);
        pDC->LineTo(rcCross.left, rcCross.bottom);
        pDC->SelectObject(oldPen);
    }
    DrawTabText(pDC, tab, rcText, text);
}

// Takes the selected text colour if its luma is at least 80 away from the strip's background,
// otherwise the selected tab colour. On a background of 100, a text luma of 190 is used and one of
// 150 is not.
COLORREF CGuiTabWnd::UnderlineAccent() const
{
    const int bk = wnd::Luma(m_clrBk);
    if (std::abs(wnd::Luma(m_clrTextSelected) - bk) >= 80)
        return m_clrTextSelected;
    return m_clrTabSelected;
}

// As in MeasureTab, tab must be an element of m_aTabs, because the index comes from its address.
void CGuiTabWnd::DrawTabText(CDC* pDC, const T_Tab& tab, const CRect& rcText, COLORREF clrText)
{
    const int iTab = int(&tab - m_aTabs.data());
    const CString text = GetTabDisplayText(iTab);
    pDC->SetTextColor(clrText);
    if (IsVertical()) {
        // One character per line, centred in the tab.
        const int lineH = std::abs(int(m_lf.lfHeight)) + 2;
        const int n = text.GetLength();
        // Three lines of 14 in a space of 60 start 9 pixels down. Text longer than the tab starts
        // at the top instead of above it.
        int y = rcText.top + std::max(0, (rcText.Height() - n * lineH) / 2);
        for (int i = 0; i < n; ++i, y += lineH) {
            CRect line(rcText.left, y, rcText.right, y + lineH);
            pDC->DrawText(text.Mid(i, 1), &line, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        }
        return;
    }
    CRect rc = rcText;
    pDC->DrawText(text, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CGuiTabWnd::DrawScrollButtons(CDC* pDC)
{
    const bool vert = IsVertical();
    const CRect* rects[2] = {&m_rcScrollPrev, &m_rcScrollNext};
    for (int b = 0; b < 2; ++b) {
        const CRect& r = *rects[b];
        // The last tab's empty rectangle means there is more to scroll to. OnLButtonDown and
        // OnMouseWheel use the same conditions, so change them together or an arrow will look
        // active and do nothing.
        const bool enabled = b == 0 ? m_iBeginIndex > 0 : !m_aTabs.empty() && m_aTabs.back().m_rect.IsRectEmpty();
        pDC->FillSolidRect(&r, m_clrTabNormal);
        pDC->Draw3dRect(&r, m_clrFrame, m_clrFrame);
        const COLORREF glyph = enabled ? m_clrTextNormal : wnd::Blend(m_clrTextNormal, m_clrTabNormal, 60);
        const CPoint c = r.CenterPoint();
        POINT pts[3];
        if (vert) {
            const int d = b == 0 ? -1 : 1;   // up, down
            pts[0] = {c.x - 4, c.y - 2 * d};
            pts[1] = {c.x + 4, c.y - 2 * d};
            pts[2] = {c.x, c.y + 2 * d};
        } else {
            // d turns the triangle round: with the centre at (10, 10), the left arrow has its base
            // at x = 12 and its tip at x = 8.
            const int d = b == 0 ? -1 : 1;   // left, right
            pts[0] = {c.x - 2 * d, c.y - 4};
            pts[1] = {c.x - 2 * d, c.y + 4};
            pts[2] = {c.x + 2 * d, c.y};
        }
        CBrush brush(glyph);
        CPen pen(PS_SOLID, 1, glyph);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Polygon(pts, 3);
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
}

// ---- input ----------------------------------------------------------------------------------------------------

void CGuiTabWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The shared lengths, the scroll state and the arrows all depend on the client size.
    AjustTabs();
    Invalidate(FALSE);
}

// Offers the press in a fixed order: arrows, close mark, owner's callback, then selection. Each
// step that takes the press ends the handling. The callback also hears of presses beside the tabs,
// with -1 as the index.
void CGuiTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_bScroll && (m_rcScrollPrev.PtInRect(point) || m_rcScrollNext.PtInRect(point))) {
        const bool prev = m_rcScrollPrev.PtInRect(point) != FALSE;
        if (prev && m_iBeginIndex > 0)
            SetShowBeginIndex(m_iBeginIndex - 1);
        else if (!prev && !m_aTabs.empty() && m_aTabs.back().m_rect.IsRectEmpty())
            SetShowBeginIndex(m_iBeginIndex + 1);
        // A press on an arrow is used up even when there is nothing left to scroll.
        return;
    }
    const int iTab = HitTestTab(point);
    CRect rcMark;
    if (GetCloseMarkRect(iTab, rcMark) && rcMark.PtInRect(point)) {
        // The owner closes the tab; the strip learns of it from the owner's changes.
        m_bCloseHot = FALSE;
        NotifyParent(kNotifyTabClose);
        return;
    }
    if (m_pUserCB) {
        // The handle is copied to the stack because the callback may destroy the window, after
        // which m_hWnd can no longer be relied on.
        HWND self = m_hWnd;
        const DWORD handled = m_pUserCB->OnLButtonDown2(point, iTab);
        if (!::IsWindow(self) || handled)
            return;
    }
    // A press on the current tab does nothing, unless Addtab made it current and the owner has not
    // yet been told.
    if (iTab < 0 || (iTab == m_iCurTab && !m_bImplicitCur))
        return;
    HWND self = m_hWnd;
    if (NotifyParent(TCN_SELCHANGING) || !::IsWindow(self))
        return;   // the owner keeps the old tab
    ChangeCurTab(iTab, false);
}

void CGuiTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The first press closed a tab: the second one must not close the tab now under it.
    CRect rcMark;
    if (GetCloseMarkRect(HitTestTab(point), rcMark) && rcMark.PtInRect(point))
        return;
    // Other quick second presses count as normal ones, so that fast clicking on an arrow scrolls
    // one tab per click.
    OnLButtonDown(nFlags, point);
}

void CGuiTabWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    const int iTab = HitTestTab(point);
    if (!m_pUserCB)
        return;
    HWND self = m_hWnd;
    // The owner can have the tab under the mouse selected before its menu opens. The left press
    // runs the owner's code, so the window is checked again before the menu call, which gets -1
    // when no tab was hit.
    if (iTab >= 0 && m_pUserCB->BlindLButtonBeforeRButtonDown(iTab)) {
        if (!::IsWindow(self))
            return;
        OnLButtonDown(nFlags, point);
        if (!::IsWindow(self))
            return;
    }
    m_pUserCB->OnTabContextMenu(point, iTab);
}

void CGuiTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // TrackMouseEvent reports leaving just once, so the request is made on the first move and
    // again after OnMouseLeave has cleared the flag. Without it a tab would stay highlighted after
    // the mouse has gone.
    if (!m_bTrackLeave) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTrackLeave = ::TrackMouseEvent(&tme);
    }
    const int iTab = HitTestTab(point);
    CRect rcMark;
    const BOOL bCloseHot = GetCloseMarkRect(iTab, rcMark) && rcMark.PtInRect(point);
    if (bCloseHot != m_bCloseHot) {
        m_bCloseHot = bCloseHot;
        Invalidate(FALSE);
    }
    // Repaints and changes the tip only when another tab is entered, not on every move.
    if (iTab != m_iHoverTab) {
        m_iHoverTab = iTab;
        Invalidate(FALSE);
        UpdateTip();
    }
}

void CGuiTabWnd::OnMouseLeave()
{
    m_bTrackLeave = FALSE;
    m_bCloseHot = FALSE;
    if (m_iHoverTab != -1) {
        m_iHoverTab = -1;
        Invalidate(FALSE);
        UpdateTip();
    }
}

BOOL CGuiTabWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // A strip that does not scroll passes the wheel on to the default handling; a scrolling one
    // uses it up, even at either end.
    if (!m_bScroll)
        return CWnd::OnMouseWheel(nFlags, zDelta, pt);
    if (zDelta > 0 && m_iBeginIndex > 0)
        SetShowBeginIndex(m_iBeginIndex - 1);
    else if (zDelta < 0 && !m_aTabs.empty() && m_aTabs.back().m_rect.IsRectEmpty())
        SetShowBeginIndex(m_iBeginIndex + 1);
    return TRUE;
}

// Shows the description of the hovered tab, with the tip title in front if one is set. One tool,
// with id 1, covers the whole client area, and its text is exchanged as the mouse goes from tab to
// tab. A tab without a description hides the tip.
void CGuiTabWnd::UpdateTip()
{
    CString tip;
    if (m_iHoverTab >= 0) {
        const T_Tab& tab = m_aTabs[size_t(m_iHoverTab)];
        tip = tab.m_StrDescription;
        if (!m_StrTipTitle.IsEmpty() && !tip.IsEmpty())
            tip = m_StrTipTitle + _T(": ") + tip;
    }
    if (tip.IsEmpty()) {
        if (m_pTip && m_pTip->GetSafeHwnd())
            m_pTip->Pop();
        return;
    }
    if (!m_pTip) {
        m_pTip = new CToolTipCtrl;
        if (!m_pTip->Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
            // After a failed Create the pointer goes back to null, so the next hover tries again.
            delete m_pTip;
            m_pTip = nullptr;
            return;
        }
        CRect rc;
        GetClientRect(&rc);
        m_pTip->AddTool(this, tip, &rc, 1);
    }
    CRect rc;
    GetClientRect(&rc);
    // Set each time, as the strip may have been resized since the tool was added.
    m_pTip->SetToolRect(this, 1, &rc);
    m_pTip->UpdateTipText(tip, this, 1);
}

// The tip is not subclassed to this window, so it learns of mouse movement only through the
// messages relayed here.
BOOL CGuiTabWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_pTip && m_pTip->GetSafeHwnd() && pMsg->hwnd == m_hWnd && pMsg->message >= WM_MOUSEFIRST &&
        pMsg->message <= WM_MOUSELAST)
        m_pTip->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CGuiTabWnd::OnDestroy()
{
    // The tip is taken down while this window still exists. Clearing the pointer keeps the
    // destructor from deleting it twice and lets a window created later make a new one.
    if (m_pTip) {
        if (m_pTip->GetSafeHwnd())
            m_pTip->DestroyWindow();
        delete m_pTip;
        m_pTip = nullptr;
    }
    CWnd::OnDestroy();
}
