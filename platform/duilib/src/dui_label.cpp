// Labels, texts, buttons, options, check boxes and progress bars.
#include "dui_internal.h"

#include <algorithm>

namespace DuiLib {

using namespace detail;

namespace {

// align="left|center|right [top|vcenter|bottom]".
void ApplyAlign(UINT& style, LPCTSTR value)
{
    // Each word found first clears the rival bits of its own axis, so an axis that is not
    // mentioned keeps its earlier setting. DT_LEFT and DT_TOP are zero in the Windows API, so for
    // those two it is the clearing that has the effect.
    if (std::wcsstr(value, L"left")) {
        style &= ~UINT(DT_CENTER | DT_RIGHT);
        style |= DT_LEFT;
    }
    // "vcenter" contains "center"; without the second test a plain "vcenter" would also centre the
    // text horizontally.
    if (std::wcsstr(value, L"center") && !std::wcsstr(value, L"vcenter")) {
        style &= ~UINT(DT_LEFT | DT_RIGHT);
        style |= DT_CENTER;
    }
    if (std::wcsstr(value, L"right")) {
        style &= ~UINT(DT_LEFT | DT_CENTER);
        style |= DT_RIGHT;
    }
    if (std::wcsstr(value, L"top")) {
        style &= ~UINT(DT_BOTTOM | DT_VCENTER);
        style |= DT_TOP;
    }
    if (std::wcsstr(value, L"vcenter")) {
        style &= ~UINT(DT_TOP | DT_BOTTOM);
        style |= DT_VCENTER;
    }
    if (std::wcsstr(value, L"bottom")) {
        style &= ~UINT(DT_TOP | DT_VCENTER);
        style |= DT_BOTTOM;
    }
}

// Unlike ApplyAlign this clears the vertical bits before it looks at the value, so a value with
// neither "top" nor "bottom" in it ends up as DT_VCENTER.
void ApplyVAlign(UINT& style, LPCTSTR value)
{
    style &= ~UINT(DT_TOP | DT_VCENTER | DT_BOTTOM);
    if (std::wcsstr(value, L"top"))
        style |= DT_TOP;
    else if (std::wcsstr(value, L"bottom"))
        style |= DT_BOTTOM;
    else
        style |= DT_VCENTER;
}

} // namespace

// ---- CLabelUI -------------------------------------------------------------------------------------------
CLabelUI::CLabelUI() = default;

CLabelUI::~CLabelUI() = default;

LPCTSTR CLabelUI::GetClass() const
{
    return _T("LabelUI");
}

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_LABEL) == 0)
        return static_cast<CLabelUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetText(LPCTSTR pstrText)
{
    // An unchanged text stops here and costs neither a new estimate nor a repaint.
    if (m_sText == pstrText)
        return;
    CControlUI::SetText(pstrText);
    m_bNeedEstimateSize = true;
    // The parent has to lay out again only when the width follows the text.
    if (m_bAutoCalcWidth)
        NeedParentUpdate();
}

void CLabelUI::SetTextStyle(UINT uStyle)
{
    m_uTextStyle = uStyle;
    Invalidate();
}

UINT CLabelUI::GetTextStyle() const
{
    return m_uTextStyle;
}

bool CLabelUI::IsMultiLine()
{
    return (m_uTextStyle & DT_SINGLELINE) == 0;
}

// DT_SINGLELINE and DT_WORDBREAK are switched as a pair, one on and the other off. IsMultiLine
// looks at DT_SINGLELINE alone, so the "wordbreak" attribute does not change its answer.
void CLabelUI::SetMultiLine(bool bMultiLine)
{
    if (bMultiLine) {
        m_uTextStyle &= ~UINT(DT_SINGLELINE);
        m_uTextStyle |= DT_WORDBREAK;
    } else {
        m_uTextStyle |= DT_SINGLELINE;
        m_uTextStyle &= ~UINT(DT_WORDBREAK);
    }
    Invalidate();
}

void CLabelUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
    Invalidate();
}

DWORD CLabelUI::GetTextColor() const
{
    return m_dwTextColor;
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor)
{
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}

DWORD CLabelUI::GetDisabledTextColor() const
{
    return m_dwDisabledTextColor;
}

void CLabelUI::SetFont(int index)
{
    m_iFont = index;
    // Another font changes the measured width and the default height, so the size has to be
    // estimated again.
    m_bNeedEstimateSize = true;
    Invalidate();
}

int CLabelUI::GetFont() const
{
    return m_iFont;
}

RECT CLabelUI::GetTextPadding() const
{
    return m_rcTextPadding;
}

void CLabelUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

bool CLabelUI::IsShowHtml()
{
    return m_bShowHtml;
}

void CLabelUI::SetShowHtml(bool bShowHtml)
{
    if (m_bShowHtml == bShowHtml)
        return;
    m_bShowHtml = bShowHtml;
    Invalidate();
}

bool CLabelUI::GetAutoCalcWidth() const
{
    return m_bAutoCalcWidth;
}

void CLabelUI::SetAutoCalcWidth(bool bAutoCalcWidth)
{
    m_bAutoCalcWidth = bAutoCalcWidth;
    NeedParentUpdate();
}

// Starts from the fixed size and fills in what the text decides. Automatic width replaces the
// fixed width by text plus side paddings: a text 60 wide with paddings of 5 and 5 gives 70. A
// height of 0 counts as not set and becomes the font height plus 4, so 16 for a font 12 high.
// Without a manager there is nothing to measure with, and the fixed size is returned as it is.
SIZE CLabelUI::EstimateSize(SIZE szAvailable)
{
    SIZE sz = m_cxyFixed;
    if (m_bAutoCalcWidth && m_pManager) {
        SIZE text = CRenderEngine::GetTextSize(nullptr, m_pManager, m_sText, m_iFont, m_uTextStyle);
        sz.cx = text.cx + m_rcTextPadding.left + m_rcTextPadding.right;
    }
    if (sz.cy == 0 && m_pManager)
        sz.cy = FontHeight(m_pManager, m_iFont) + 4;
    (void)szAvailable;
    return sz;
}

void CLabelUI::DoEvent(TEventUI& event)
{
    CControlUI::DoEvent(event);
}

// Attribute names are compared without regard to case, and a name not known here goes on to
// CControlUI. Style attributes change single bits of m_uTextStyle, so their order matters where
// two touch the same bit: "multiline" sets or clears DT_WORDBREAK too and overrides an earlier
// "wordbreak".
void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"align") == 0) {
        ApplyAlign(m_uTextStyle, pstrValue);
    } else if (_wcsicmp(pstrName, L"valign") == 0) {
        ApplyVAlign(m_uTextStyle, pstrValue);
    } else if (_wcsicmp(pstrName, L"endellipsis") == 0) {
        if (ParseBool(pstrValue))
            m_uTextStyle |= DT_END_ELLIPSIS;
        else
            m_uTextStyle &= ~UINT(DT_END_ELLIPSIS);
    } else if (_wcsicmp(pstrName, L"wordbreak") == 0) {
        if (ParseBool(pstrValue))
            m_uTextStyle |= DT_WORDBREAK;
        else
            m_uTextStyle &= ~UINT(DT_WORDBREAK);
    } else if (_wcsicmp(pstrName, L"multiline") == 0) {
        SetMultiLine(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"font") == 0) {
        SetFont(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"textcolor") == 0) {
        SetTextColor(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"disabledtextcolor") == 0) {
        SetDisabledTextColor(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"textpadding") == 0) {
        SetTextPadding(ParseRect(pstrValue));
    } else if (_wcsicmp(pstrName, L"showhtml") == 0) {
        SetShowHtml(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"autocalcwidth") == 0) {
        SetAutoCalcWidth(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"enabledeffect") == 0) {
    } else if (_wcsicmp(pstrName, L"verticaltext") == 0) {
        SetVerticalText(ParseBool(pstrValue));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

// Draws the text in the padded item rectangle, vertically when PaintVerticalText takes the job and
// through DrawSkinText otherwise.
void CLabelUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    // A colour of 0 means not set. The manager's default is stored in the member at the first
    // paint, so from then on the getters return the real colour and a later change of the default
    // does not reach this label.
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0)
        m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
    if (m_sText.IsEmpty())
        return;
    RECT rc = DeflateRect(m_rcItem, m_rcTextPadding);
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // The return value tells whether the text has been drawn; without this exit it would be
    // painted a second time horizontally.
    if (PaintVerticalText(hDC, rc, color))
        return;
    DrawSkinText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle, m_bShowHtml);
}

void CLabelUI::SetVerticalText(bool bVertical)
{
    if (m_bVerticalText == bVertical)
        return;
    m_bVerticalText = bVertical;
    Invalidate();
}

// Draws the characters one below the other, each centred in a row of equal height, and returns
// true when it did. False means that vertical text is off or there is nothing to draw with, and
// the caller goes on with its normal drawing. CButtonUI::PaintText uses it in the same way with
// its own colour.
bool CLabelUI::PaintVerticalText(HDC hDC, const RECT& rc, DWORD color)
{
    if (!m_bVerticalText || m_sText.IsEmpty() || !m_pManager)
        return false;
    // Every character takes the height of a full-width one, so mixed texts keep one pitch.
    RECT rcOne{0, 0, 9999, 9999};
    // DT_CALCRECT only measures: the rectangle comes back with the size of the character and
    // nothing is painted.
    DrawSkinText(hDC, m_pManager, rcOne, L"国", color, m_iFont, DT_CALCRECT | DT_SINGLELINE, false);
    // The pitch is at least 1, so the rows still move down if the measurement gives no height.
    const int iLine = std::max<int>(1, rcOne.bottom - rcOne.top);
    const int n = m_sText.GetLength();
    const int iHeight = rc.bottom - rc.top;
    // Centres the column. In a height of 100, 3 characters of 20 start at (100 - 60) / 2 = 20 and
    // sit at 20, 40 and 60.
    int y = rc.top + (iHeight - n * iLine) / 2;
    // A column taller than the rectangle starts at its top, so the beginning of the text stays
    // visible. 8 characters of 20 in a height of 100 would start at -30; they start at 0, and the
    // loop ends after 5 rows.
    if (y < rc.top)
        y = rc.top;
    for (int i = 0; i < n && y < rc.bottom; ++i, y += iLine) {
        // DrawSkinText takes a terminated string, so each character is copied into a small buffer
        // with a closing zero.
        const wchar_t ch[2] = {m_sText.GetData()[i], 0};
        RECT rcCh{rc.left, y, rc.right, y + iLine};
        DrawSkinText(hDC, m_pManager, rcCh, ch, color, m_iFont, DT_CENTER | DT_VCENTER | DT_SINGLELINE, false);
    }
    return true;
}

// ---- CTextUI --------------------------------------------------------------------------------------------
CTextUI::CTextUI()
{
    // Without DT_SINGLELINE the control counts as multi-line from the start, and long text wraps.
    m_uTextStyle = DT_WORDBREAK;
    m_rcTextPadding = RECT{2, 0, 2, 0};
}

CTextUI::~CTextUI() = default;

LPCTSTR CTextUI::GetClass() const
{
    return _T("TextUI");
}

LPVOID CTextUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_TEXT) == 0)
        return static_cast<CTextUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

// The cursor event is asked for only while there are links. m_nLinks is set in PaintText, so the
// answer can change with a repaint.
UINT CTextUI::GetControlFlags() const
{
    return (IsEnabled() && m_nLinks > 0) ? UIFLAG_SETCURSOR : 0;
}

// Returns the address of an element of m_sLinks, or null for an index outside 0 to m_nLinks - 1.
// PaintText hands the same array to the HTML drawing again, so the pointer should be used at once
// and not kept.
CDuiString* CTextUI::GetLinkContent(int iIndex)
{
    if (iIndex >= 0 && iIndex < m_nLinks)
        return &m_sLinks[iIndex];
    return nullptr;
}

// Handles the links of the text by hit-testing the rectangles left by the last paint. Events not
// consumed here go on to CLabelUI.
void CTextUI::DoEvent(TEventUI& event)
{
    // With the mouse switched off for this control its mouse events belong to the parent. This
    // test must stay first, or the link code below would still react.
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    auto linkAt = [&](POINT pt) { return LinkAt(m_rcLinks, m_nLinks, pt); };
    if (event.Type == UIEVENT_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, linkAt(event.ptMouse) >= 0 ? IDC_HAND : IDC_ARROW));
        return;
    }
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) {
        // Pressing on a link only repaints; the notification is sent on release.
        if (IsEnabled() && linkAt(event.ptMouse) >= 0)
            Invalidate();
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP) {
        int i = IsEnabled() ? linkAt(event.ptMouse) : -1;
        // WPARAM carries the link index, which the receiver can pass to GetLinkContent to get the
        // link's string.
        if (i >= 0 && m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, WPARAM(i));
        return;
    }
    if (event.Type == UIEVENT_CONTEXTMENU)
        return;
    // Without links a mouse move falls through to CLabelUI at the end.
    if (m_nLinks > 0 && event.Type == UIEVENT_MOUSEMOVE) {
        int hover = linkAt(event.ptMouse);
        // m_nHoverLink is -1 while no link is under the mouse. Comparing with it limits repaints
        // to moves that enter or leave a link.
        if (hover != m_nHoverLink) {
            m_nHoverLink = hover;
            Invalidate();
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE && m_nHoverLink >= 0) {
        m_nHoverLink = -1;
        Invalidate();
        return;
    }
    CLabelUI::DoEvent(event);
}

// Measures the height the text needs at a given width. A fixed height makes that needless, and
// without a manager it is impossible, so both cases go to CControlUI.
SIZE CTextUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cy != 0 || !m_pManager)
        return CControlUI::EstimateSize(szAvailable);
    // The wrapping width is practically unlimited for automatic width, else the fixed width, else
    // what is available. With 200 available and paddings of 2 and 2 the text runs from 2 to 198
    // and wraps at 196.
    RECT rcText{0, 0, m_bAutoCalcWidth ? 9999 : (m_cxyFixed.cx ? m_cxyFixed.cx : szAvailable.cx), 9999};
    rcText.left += m_rcTextPadding.left;
    rcText.right -= m_rcTextPadding.right;
    HDC dc = m_pManager->GetPaintDC();
    DrawSkinText(dc, m_pManager, rcText, m_sText, m_dwTextColor, m_iFont, DT_CALCRECT | m_uTextStyle, m_bShowHtml);
    // The paddings taken off before measuring are added back, so the result is the size of the
    // whole control.
    SIZE cXY{rcText.right - rcText.left + m_rcTextPadding.left + m_rcTextPadding.right,
             rcText.bottom - rcText.top + m_rcTextPadding.top + m_rcTextPadding.bottom};
    // A fixed width wins over the measured one. With neither a fixed nor an automatic width, cx is
    // reported as 0 and only the height comes from the text.
    if (m_cxyFixed.cx != 0)
        cXY.cx = m_cxyFixed.cx;
    else if (!m_bAutoCalcWidth)
        cXY.cx = 0;
    return cXY;
}

// Draws the text and renews the link table that DoEvent, GetControlFlags and GetLinkContent read.
void CTextUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0)
        m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
    if (m_sText.IsEmpty()) {
        // An empty text must drop the links of the previous one, or their old rectangles would
        // still react to the mouse.
        m_nLinks = 0;
        return;
    }
    // On the way in m_nLinks is the capacity of the two link arrays; after the HTML drawing it
    // serves as the number of links in them.
    m_nLinks = MAX_LINK;
    RECT rc = DeflateRect(m_rcItem, m_rcTextPadding);
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (m_bShowHtml) {
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText, color, m_rcLinks, m_sLinks, m_nLinks,
                                    m_uTextStyle, m_iFont);
    } else {
        // Plain text has no links, so the capacity set above must not remain as a count.
        m_nLinks = 0;
        CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle);
    }
}

// ---- CButtonUI --------------------------------------------------------------------------------------------
CButtonUI::CButtonUI()
{
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CButtonUI::GetClass() const
{
    return _T("ButtonUI");
}

LPVOID CButtonUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_BUTTON) == 0)
        return static_cast<CButtonUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

// The tab stop depends on the keyboard setting alone, the cursor event on the button being
// enabled.
UINT CButtonUI::GetControlFlags() const
{
    return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

// Turns input into button state and clicks. A press sets UISTATE_CAPTURED, which lasts until
// release or until the button is disabled; UISTATE_PUSHED follows whether the mouse is over the
// button meanwhile. Mouse and keyboard both end in Activate, so derived classes change the click
// in one place.
void CButtonUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN) {
        // Other keys, and keys while the button or its keyboard use is off, fall through to
        // CLabelUI.
        if (IsKeyboardEnabled() && IsEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
    }
    // The second press of a quick double click arrives as DBLCLICK; treating it as a press lets
    // each of the two clicks count.
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) {
        if (CDuiRect(m_rcItem).Contains(event.ptMouse) && IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSEMOVE) {
        // While captured, dragging off the button takes away the pressed look and dragging back
        // restores it. Without a capture the move changes nothing.
        if (m_uButtonState & UISTATE_CAPTURED) {
            if (CDuiRect(m_rcItem).Contains(event.ptMouse))
                m_uButtonState |= UISTATE_PUSHED;
            else
                m_uButtonState &= ~UISTATE_PUSHED;
            Invalidate();
        }
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP) {
        if (m_uButtonState & UISTATE_CAPTURED) {
            // The state is cleared before Activate, so a handler that runs during the click finds
            // the button already released. A release outside the rectangle clears the state too
            // but does not click.
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            if (CDuiRect(m_rcItem).Contains(event.ptMouse))
                Activate();
        }
        return;
    }
    if (event.Type == UIEVENT_CONTEXTMENU) {
        // The menu request is passed on only when the control has its context menu switched on;
        // the event is consumed either way.
        if (IsContextMenuUsed() && m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
        return;
    }
    if (event.Type == UIEVENT_MOUSEENTER) {
        // Only an enabled button lights up, but the notification below goes out for a disabled one
        // as well.
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSEENTER, event.wParam, event.lParam);
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE) {
        // A disabled button has nothing to clear here, since SetEnabled has already reset its
        // state.
        if (IsEnabled()) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSELEAVE, event.wParam, event.lParam);
        return;
    }
    if (event.Type == UIEVENT_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return;
    }
    CLabelUI::DoEvent(event);
}

// Sends the click only when CControlUI accepts the activation; the result tells derived classes
// such as COptionUI whether to go on.
bool CButtonUI::Activate()
{
    if (!CControlUI::Activate())
        return false;
    if (m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    return true;
}

void CButtonUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Disabling drops hot, pushed and captured at once, so a press under way ends without a click:
    // the later release finds no UISTATE_CAPTURED. UISTATE_DISABLED itself is set again while
    // painting.
    if (!IsEnabled())
        m_uButtonState = 0;
}

LPCTSTR CButtonUI::GetNormalImage()
{
    return m_sNormalImage;
}

// As with the other image setters of the button, an empty string means no image for this state,
// and PaintStatusImage then falls back to another look.
void CButtonUI::SetNormalImage(LPCTSTR pStrImage)
{
    m_sNormalImage = pStrImage;
    Invalidate();
}

LPCTSTR CButtonUI::GetHotImage()
{
    return m_sHotImage;
}

void CButtonUI::SetHotImage(LPCTSTR pStrImage)
{
    m_sHotImage = pStrImage;
    Invalidate();
}

LPCTSTR CButtonUI::GetPushedImage()
{
    return m_sPushedImage;
}

void CButtonUI::SetPushedImage(LPCTSTR pStrImage)
{
    m_sPushedImage = pStrImage;
    Invalidate();
}

LPCTSTR CButtonUI::GetFocusedImage()
{
    return m_sFocusedImage;
}

void CButtonUI::SetFocusedImage(LPCTSTR pStrImage)
{
    m_sFocusedImage = pStrImage;
    Invalidate();
}

LPCTSTR CButtonUI::GetDisabledImage()
{
    return m_sDisabledImage;
}

void CButtonUI::SetDisabledImage(LPCTSTR pStrImage)
{
    m_sDisabledImage = pStrImage;
    Invalidate();
}

LPCTSTR CButtonUI::GetForeImage()
{
    return m_sForeImage;
}

void CButtonUI::SetForeImage(LPCTSTR pStrImage)
{
    m_sForeImage = pStrImage;
    Invalidate();
}

LPCTSTR CButtonUI::GetHotForeImage()
{
    return m_sHotForeImage;
}

void CButtonUI::SetHotForeImage(LPCTSTR pStrImage)
{
    m_sHotForeImage = pStrImage;
    Invalidate();
}

// The state colours request no repaint, unlike the images, and show at the next paint. 0 means
// that the state has no colour of its own.
void CButtonUI::SetHotBkColor(DWORD dwColor)
{
    m_dwHotBkColor = dwColor;
}

DWORD CButtonUI::GetHotBkColor() const
{
    return m_dwHotBkColor;
}

void CButtonUI::SetPushedBkColor(DWORD dwColor)
{
    m_dwPushedBkColor = dwColor;
}

DWORD CButtonUI::GetPushedBkColor() const
{
    return m_dwPushedBkColor;
}

void CButtonUI::SetHotTextColor(DWORD dwColor)
{
    m_dwHotTextColor = dwColor;
}

DWORD CButtonUI::GetHotTextColor() const
{
    return m_dwHotTextColor;
}

void CButtonUI::SetPushedTextColor(DWORD dwColor)
{
    m_dwPushedTextColor = dwColor;
}

DWORD CButtonUI::GetPushedTextColor() const
{
    return m_dwPushedTextColor;
}

void CButtonUI::SetFocusedTextColor(DWORD dwColor)
{
    m_dwFocusedTextColor = dwColor;
}

DWORD CButtonUI::GetFocusedTextColor() const
{
    return m_dwFocusedTextColor;
}

SIZE CButtonUI::EstimateSize(SIZE szAvailable)
{
    SIZE sz = CLabelUI::EstimateSize(szAvailable);
    // Without a fixed height a button takes the font height plus 8 in place of the label's 4: a
    // font 12 high gives 20. The width stays as CLabelUI worked it out.
    if (m_cxyFixed.cy == 0 && m_pManager)
        sz.cy = FontHeight(m_pManager, m_iFont) + 8;
    return sz;
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"normalimage") == 0)
        SetNormalImage(pstrValue);
    else if (_wcsicmp(pstrName, L"hotimage") == 0)
        SetHotImage(pstrValue);
    else if (_wcsicmp(pstrName, L"pushedimage") == 0)
        SetPushedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"focusedimage") == 0)
        SetFocusedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"disabledimage") == 0)
        SetDisabledImage(pstrValue);
    else if (_wcsicmp(pstrName, L"foreimage") == 0)
        SetForeImage(pstrValue);
    else if (_wcsicmp(pstrName, L"hotforeimage") == 0)
        SetHotForeImage(pstrValue);
    else if (_wcsicmp(pstrName, L"pushedforeimage") == 0)
        m_sPushedForeImage = pstrValue;
    else if (_wcsicmp(pstrName, L"hotbkcolor") == 0)
        SetHotBkColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"pushedbkcolor") == 0)
        SetPushedBkColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"hottextcolor") == 0)
        SetHotTextColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"pushedtextcolor") == 0)
        SetPushedTextColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"focusedtextcolor") == 0)
        SetFocusedTextColor(ParseColor(pstrValue));
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

// Same flow as the label's PaintText, with a colour chosen by button state.
void CButtonUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    // Focus and enabled state are kept by the control, so their bits are refreshed at paint time.
    // PaintStatusImage does the same, and neither method relies on the other having run first.
    SetStateBit(m_uButtonState, UISTATE_FOCUSED, IsFocused());
    SetStateBit(m_uButtonState, UISTATE_DISABLED, !IsEnabled());
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0)
        m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
    if (m_sText.IsEmpty())
        return;
    RECT rc = DeflateRect(m_rcItem, m_rcTextPadding);
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // Pushed goes before hot and hot before focused, and a state whose colour is 0 is passed over.
    // A pressed button under the mouse with no pushed colour thus takes the hot colour, and if
    // that is 0 too, the focused or the plain one.
    if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor)
        color = m_dwPushedTextColor;
    else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor)
        color = m_dwHotTextColor;
    else if ((m_uButtonState & UISTATE_FOCUSED) && m_dwFocusedTextColor)
        color = m_dwFocusedTextColor;
    if (PaintVerticalText(hDC, rc, color))
        return;
    DrawSkinText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle, m_bShowHtml);
}

// Paints one background for the strongest state, in the order disabled, pushed, hot, focused, and
// then one foreground image over it. "drawn" stays false while the normal image is still wanted.
void CButtonUI::PaintStatusImage(HDC hDC)
{
    SetStateBit(m_uButtonState, UISTATE_FOCUSED, IsFocused());
    SetStateBit(m_uButtonState, UISTATE_DISABLED, !IsEnabled());

    bool drawn = false;
    if (m_uButtonState & UISTATE_DISABLED) {
        // When the state image is missing or cannot be drawn, the normal image is used below.
        drawn = !m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage);
    } else if (m_uButtonState & UISTATE_PUSHED) {
        if (!m_sPushedImage.IsEmpty())
            drawn = DrawImage(hDC, m_sPushedImage);
        if (!drawn && (m_dwPushedBkColor || m_dwHotBkColor)) {
            // Pressed without a pressed look of its own: keep the hot look.
            CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwPushedBkColor ? m_dwPushedBkColor
                                                                                      : m_dwHotBkColor));
            // The colour is only a ground for the normal image: if there is one, drawn stays false
            // and the image goes on top of the colour. Without one the colour alone is the look.
            drawn = !m_sNormalImage.IsEmpty() ? false : true;
        }
    } else if (m_uButtonState & UISTATE_HOT) {
        if (!m_sHotImage.IsEmpty())
            drawn = DrawImage(hDC, m_sHotImage);
        if (!drawn && m_dwHotBkColor) {
            CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwHotBkColor));
            // Same rule as for the pressed colour: an existing normal image is still painted over
            // it.
            drawn = m_sNormalImage.IsEmpty();
        }
    } else if (m_uButtonState & UISTATE_FOCUSED) {
        drawn = !m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage);
    }
    // The common fallback, also reached in the plain state, where no branch above applies.
    if (!drawn && !m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
    // Foreground images fall back in the same direction: a pressed button without a pushed one
    // shows the hot one while the mouse is over it, else the plain one.
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedForeImage.IsEmpty())
        DrawImage(hDC, m_sPushedForeImage);
    else if ((m_uButtonState & UISTATE_HOT) && !m_sHotForeImage.IsEmpty())
        DrawImage(hDC, m_sHotForeImage);
    else if (!m_sForeImage.IsEmpty())
        DrawImage(hDC, m_sForeImage);
}

// ---- COptionUI ---------------------------------------------------------------------------------------------
COptionUI::COptionUI() = default;

// The manager's group list holds plain pointers to its options, so the option must take itself out
// before it is gone; Selected of another member would otherwise call into it.
COptionUI::~COptionUI()
{
    if (!m_sGroupName.IsEmpty() && m_pManager)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetClass() const
{
    return _T("OptionUI");
}

LPVOID COptionUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_OPTION) == 0)
        return static_cast<COptionUI*>(this);
    return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    CButtonUI::SetManager(pManager, pParent, bInit);
    // A group name set before the option had a manager could not be registered in SetGroup; that
    // is made up for here.
    if (bInit && !m_sGroupName.IsEmpty() && m_pManager)
        m_pManager->AddOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetGroup() const
{
    return m_sGroupName;
}

// Moves the option to another group. A null name leaves the current group, and an empty one does
// the same by way of the lines below, because an empty name is not registered.
void COptionUI::SetGroup(LPCTSTR pStrGroupName)
{
    if (!pStrGroupName) {
        if (m_sGroupName.IsEmpty())
            return;
        if (m_pManager)
            m_pManager->RemoveOptionGroup(m_sGroupName, this);
        m_sGroupName.Empty();
        return;
    }
    if (m_sGroupName == pStrGroupName)
        return;
    // The old entry is looked up by name, so it has to be removed before m_sGroupName changes.
    if (!m_sGroupName.IsEmpty() && m_pManager)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = pStrGroupName;
    // Until there is both a manager and a parent only the name is stored, and SetManager does the
    // registering.
    if (!m_sGroupName.IsEmpty() && m_pManager && m_pParent)
        m_pManager->AddOptionGroup(m_sGroupName, this);
}

bool COptionUI::IsSelected() const
{
    return m_bSelected;
}

// Changes the selection and keeps at most one member of a group selected by switching the others
// off. bTriggerEvent is handed on to them, so a silent change stays silent for the whole group.
void COptionUI::Selected(bool bSelected, bool bTriggerEvent)
{
    // Ends repeated calls: members that are already off do nothing and send nothing.
    if (m_bSelected == bSelected)
        return;
    m_bSelected = bSelected;
    if (m_bSelected)
        m_uButtonState |= UISTATE_SELECTED;
    else
        m_uButtonState &= ~UISTATE_SELECTED;
    if (m_pManager) {
        // Only switching on touches the group. The calls below pass false and skip this block, so
        // the recursion goes one level deep.
        if (!m_sGroupName.IsEmpty() && m_bSelected) {
            if (CStdPtrArray* group = m_pManager->GetOptionGroup(m_sGroupName)) {
                // Each member can send a notification from its own Selected, and a handler may add
                // or remove options meanwhile. The loop runs over a copy so that its indexes stay
                // valid.
                CStdPtrArray copy(*group);
                for (int i = 0; i < copy.GetSize(); i++) {
                    auto* p = static_cast<COptionUI*>(copy[i]);
                    if (p != this)
                        p->Selected(false, bTriggerEvent);
                }
            }
        }
        // Sent after the others have been switched off. If A is selected and B is clicked, A
        // reports 0 first and B then reports 1, both in WPARAM.
        if (bTriggerEvent)
            m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED, WPARAM(m_bSelected), 0);
    }
    Invalidate();
}

bool COptionUI::Activate()
{
    // The click is sent from here, before the selection changes, so a click handler still sees the
    // old state; DUI_MSGTYPE_SELECTCHANGED follows with the new one.
    if (!CButtonUI::Activate())
        return false;
    // In a group a click can only select, and a click on the selected option changes nothing.
    // Without a group each click toggles.
    if (!m_sGroupName.IsEmpty())
        Selected(true);
    else
        Selected(!m_bSelected);
    return true;
}

void COptionUI::SetEnabled(bool bEnable)
{
    // Calls CControlUI directly, because CButtonUI::SetEnabled would set the whole state to 0 and
    // lose UISTATE_SELECTED.
    CControlUI::SetEnabled(bEnable);
    if (!IsEnabled())
        m_uButtonState = m_bSelected ? UISTATE_SELECTED : 0;
}

LPCTSTR COptionUI::GetSelectedImage()
{
    return m_sSelectedImage;
}

void COptionUI::SetSelectedImage(LPCTSTR pStrImage)
{
    m_sSelectedImage = pStrImage;
    Invalidate();
}

LPCTSTR COptionUI::GetSelectedHotImage()
{
    return m_sSelectedHotImage;
}

void COptionUI::SetSelectedHotImage(LPCTSTR pStrImage)
{
    m_sSelectedHotImage = pStrImage;
    Invalidate();
}

void COptionUI::SetSelectedTextColor(DWORD dwTextColor)
{
    m_dwSelectedTextColor = dwTextColor;
}

// An unset colour is replaced by the manager's default font colour and stored. After that
// PaintText sees a selected colour and uses it.
DWORD COptionUI::GetSelectedTextColor()
{
    if (m_dwSelectedTextColor == 0 && m_pManager)
        m_dwSelectedTextColor = m_pManager->GetDefaultFontColor();
    return m_dwSelectedTextColor;
}

void COptionUI::SetSelectedBkColor(DWORD dwBkColor)
{
    m_dwSelectedBkColor = dwBkColor;
}

DWORD COptionUI::GetSelectBkColor()
{
    return m_dwSelectedBkColor;
}

LPCTSTR COptionUI::GetForeImage()
{
    return m_sForeImage;
}

void COptionUI::SetForeImage(LPCTSTR pStrImage)
{
    m_sForeImage = pStrImage;
    Invalidate();
}

SIZE COptionUI::EstimateSize(SIZE szAvailable)
{
    return CButtonUI::EstimateSize(szAvailable);
}

// "group" and "selected" act at once when read. Names not handled here go on to CButtonUI.
void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"group") == 0)
        SetGroup(pstrValue);
    else if (_wcsicmp(pstrName, L"selected") == 0)
        Selected(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"selectedimage") == 0)
        SetSelectedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"selectedhotimage") == 0)
        SetSelectedHotImage(pstrValue);
    else if (_wcsicmp(pstrName, L"foreimage") == 0)
        SetForeImage(pstrValue);
    else if (_wcsicmp(pstrName, L"selectedbkcolor") == 0)
        SetSelectedBkColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"selectedtextcolor") == 0)
        SetSelectedTextColor(ParseColor(pstrValue));
    else
        CButtonUI::SetAttribute(pstrName, pstrValue);
}

// Paints the selected look if the option has one, and otherwise the look of an ordinary button.
void COptionUI::PaintStatusImage(HDC hDC)
{
    if (m_bSelected) {
        m_uButtonState |= UISTATE_SELECTED;
        // The colour goes first, so that a selected image lies over it.
        if (m_dwSelectedBkColor)
            CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwSelectedBkColor));
        bool drawn = false;
        if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty())
            drawn = DrawImage(hDC, m_sSelectedHotImage);
        // Also serves as fallback for a hot image that is missing or could not be drawn.
        if (!drawn && !m_sSelectedImage.IsEmpty())
            drawn = DrawImage(hDC, m_sSelectedImage);
        // A colour or an image is enough for a selected look. With neither, the option goes on to
        // CButtonUI and shows its normal, hot or pushed image even though it is selected.
        if (drawn || m_dwSelectedBkColor) {
            if (!m_sForeImage.IsEmpty())
                DrawImage(hDC, m_sForeImage);
            return;
        }
    } else {
        m_uButtonState &= ~UISTATE_SELECTED;
    }
    CButtonUI::PaintStatusImage(hDC);
}

// Lends the selected colour to the button's PaintText by swapping members around the call, so that
// the choice by state stays in one place.
void COptionUI::PaintText(HDC hDC)
{
    if (m_bSelected && m_dwSelectedTextColor) {
        DWORD old = m_dwTextColor;
        DWORD oldHot = m_dwHotTextColor;
        m_dwTextColor = m_dwSelectedTextColor;
        // A hot colour of the option's own is kept; only an unset one is replaced, so hovering
        // does not change the selected colour. A pushed colour still goes before both.
        if (!m_dwHotTextColor)
            m_dwHotTextColor = m_dwSelectedTextColor;
        CButtonUI::PaintText(hDC);
        // Both members must be put back, or the option would keep the selected colour after it is
        // switched off.
        m_dwTextColor = old;
        m_dwHotTextColor = oldHot;
        return;
    }
    CButtonUI::PaintText(hDC);
}

// ---- CCheckBoxUI ---------------------------------------------------------------------------------------------
LPCTSTR CCheckBoxUI::GetClass() const
{
    return _T("CheckBoxUI");
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_CHECKBOX) == 0)
        return static_cast<CCheckBoxUI*>(this);
    return COptionUI::GetInterface(pstrName);
}

// The check mark is the selection of COptionUI, so groups and the change notification work here as
// they do there.
void CCheckBoxUI::SetCheck(bool bCheck, bool bTriggerEvent)
{
    Selected(bCheck, bTriggerEvent);
}

bool CCheckBoxUI::GetCheck() const
{
    return IsSelected();
}

// ---- CProgressUI -----------------------------------------------------------------------------------------------
CProgressUI::CProgressUI()
{
    m_uTextStyle = DT_SINGLELINE | DT_CENTER;
    // As the fixed height is not 0, EstimateSize does not derive one from the font; a height set
    // later replaces the 12.
    SetFixedHeight(12);
}

LPCTSTR CProgressUI::GetClass() const
{
    return _T("ProgressUI");
}

LPVOID CProgressUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_PROGRESS) == 0)
        return static_cast<CProgressUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

bool CProgressUI::IsHorizontal()
{
    return m_bHorizontal;
}

void CProgressUI::SetHorizontal(bool bHorizontal)
{
    m_bHorizontal = bHorizontal;
    Invalidate();
}

bool CProgressUI::IsStretchForeImage()
{
    return m_bStretchForeImage;
}

void CProgressUI::SetStretchForeImage(bool bStretchForeImage)
{
    m_bStretchForeImage = bStretchForeImage;
    Invalidate();
}

int CProgressUI::GetMinValue() const
{
    return m_nMin;
}

void CProgressUI::SetMinValue(int nMin)
{
    m_nMin = nMin;
    Invalidate();
}

int CProgressUI::GetMaxValue() const
{
    return m_nMax;
}

void CProgressUI::SetMaxValue(int nMax)
{
    m_nMax = nMax;
    Invalidate();
}

int CProgressUI::GetValue() const
{
    return m_nValue;
}

void CProgressUI::SetValue(int nValue)
{
    // std::clamp needs its lower bound first, hence the min and max around the limits, which may
    // be set in reverse. In a range of 0 to 100, 130 becomes 100. The limits in force at this
    // moment count, so the range should be set before the value.
    m_nValue = std::clamp(nValue, std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
    Invalidate();
}

LPCTSTR CProgressUI::GetForeImage() const
{
    return m_sForeImage;
}

void CProgressUI::SetForeImage(LPCTSTR pStrImage)
{
    m_sForeImage = pStrImage;
    Invalidate();
}

void CProgressUI::SetForeColor(DWORD dwColor)
{
    m_dwForeColor = dwColor;
    Invalidate();
}

DWORD CProgressUI::GetForeColor() const
{
    return m_dwForeColor;
}

void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"foreimage") == 0)
        SetForeImage(pstrValue);
    else if (_wcsicmp(pstrName, L"forecolor") == 0)
        SetForeColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"hor") == 0)
        SetHorizontal(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"min") == 0)
        SetMinValue(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"max") == 0)
        SetMaxValue(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"value") == 0)
        SetValue(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"isstretchfore") == 0)
        SetStretchForeImage(ParseBool(pstrValue));
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

// Works out the filled part in coordinates relative to the control and paints it with the
// foreground image, or with the colour when there is no image or it could not be drawn.
void CProgressUI::PaintStatusImage(HDC hDC)
{
    // Keeps the divisor below at 1 or more. The widened limit is stored: a range of 5 to 5 becomes
    // 5 to 6.
    if (m_nMax <= m_nMin)
        m_nMax = m_nMin + 1;
    int w = m_rcItem.right - m_rcItem.left, h = m_rcItem.bottom - m_rcItem.top;
    RECT rc{0, 0, w, h};
    // A horizontal bar grows from the left, a vertical one from the bottom. For 25 in a range of 0
    // to 100, a width of 200 is filled up to 25 * 200 / 100 = 50; with a height of 40, top becomes
    // 40 - 10 = 30, which leaves the lowest 10 filled.
    if (m_bHorizontal)
        rc.right = (m_nValue - m_nMin) * w / (m_nMax - m_nMin);
    else
        rc.top = h - (m_nValue - m_nMin) * h / (m_nMax - m_nMin);
    // At the minimum the filled part is empty and nothing is painted.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    if (!m_sForeImage.IsEmpty()) {
        CDuiString modify;
        // Stretched, the whole image is squeezed into the filled part. Otherwise source equals
        // dest, so the bar uncovers the image at its own scale: at 50 of 200 the left 50 columns
        // are shown.
        if (m_bStretchForeImage)
            modify.Format(L"dest='%d,%d,%d,%d'", int(rc.left), int(rc.top), int(rc.right), int(rc.bottom));
        else
            modify.Format(L"dest='%d,%d,%d,%d' source='%d,%d,%d,%d'", int(rc.left), int(rc.top), int(rc.right),
                          int(rc.bottom), int(rc.left), int(rc.top), int(rc.right), int(rc.bottom));
        if (DrawImage(hDC, m_sForeImage, modify))
            return;
    }
    // DrawColor takes window coordinates, unlike the dest text above, so the rectangle is first
    // moved to the place of the control.
    if (m_dwForeColor) {
        ::OffsetRect(&rc, m_rcItem.left, m_rcItem.top);
        CRenderEngine::DrawColor(hDC, rc, GetAdjustColor(m_dwForeColor));
    }
}

} // namespace DuiLib
