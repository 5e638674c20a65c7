// CPropertySheet and CPropertyPage: a dialog with a tab control, the OK,
// Cancel, Apply and Help buttons and one child dialog per page, doing what
// comctl32's property sheet does, with MFC's mapping of its notifications.
#include "dlg_internal.h"
#include "afxcmn.h"

#include <algorithm>

using platform::res::DialogTemplate;

namespace {
namespace propsheet_impl {

const wchar_t kOkText[] = L"确定";
const wchar_t kCancelText[] = L"取消";
const wchar_t kApplyText[] = L"应用(&A)";
const wchar_t kHelpText[] = L"帮助";
const wchar_t kCloseText[] = L"关闭";
// The order is the row from left to right. LayoutSheet walks it backwards from the right edge, and
// OnInitDialog walks it to hide the row of a modeless sheet.
const UINT kSheetButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};

// A page's template: its own, or the one given in memory with PSP_DLGINDIRECT.
bool PageTemplate(const CPropertyPage* page, DialogTemplate& out)
{
    // A template in memory takes precedence over the name. The flag alone is not enough: with a
    // null pResource the lookup by m_lpszTemplateName is used instead.
    if ((page->m_psp.dwFlags & PSP_DLGINDIRECT) && page->m_psp.pResource)
        return platform::ui::ParseDialogTemplate(page->m_psp.pResource, out);
    const DialogTemplate* t =
        platform::ui::FindDialogTemplate(platform::ui::TemplateIdFromName(page->m_lpszTemplateName));
    if (!t)
        return false;
    out = *t;
    return true;
}

// The tab's text: the caption given to the page, else its template's.
CString TabTextOf(const CPropertyPage* page)
{
    // An empty title counts as none, so a page whose PSP_USETITLE text is "" still gets its
    // template's caption. If there is no template either, the tab text is empty.
    if ((page->m_psp.dwFlags & PSP_USETITLE) && page->m_psp.pszTitle && *page->m_psp.pszTitle)
        return page->m_psp.pszTitle;
    DialogTemplate t;
    return PageTemplate(page, t) ? CString(t.caption.c_str()) : CString();
}

// The page's size in pixels, measured in its own font's dialog units.
CSize PagePixels(const DialogTemplate& t)
{
    // Dialog units are quarters of the base width and eighths of the base height. A template of
    // 212 x 114 units with a base of 6 x 13 pixels gives 318 x 185, as MulDiv rounds 185.25 to the
    // nearest whole number.
    SIZE base;
    if (t.fontFace.empty()) {
        LONG units = GetDialogBaseUnits();
        base = SIZE{LOWORD(units), HIWORD(units)};
    } else {
        base = platform::ui::BaseUnitsOfFont(platform::ui::TemplateFont(t.fontFace, t.fontPointSize, t.fontWeight));
    }
    return CSize(MulDiv(t.cx, int(base.cx), 4), MulDiv(t.cy, int(base.cy), 8));
}

} // namespace propsheet_impl
} // namespace
using namespace propsheet_impl;

// ---- CPropertyPage ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() : m_psp{}, m_bFirstSetActive(TRUE)
{
    // m_psp is zeroed by the initializer list, so the flags start clear and the template and title
    // pointers start null until Construct or the caller fills them.
    m_psp.dwSize = sizeof(m_psp);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD) : CPropertyPage()
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD) : CPropertyPage()
{
    Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

// Both forms of Construct end here, the numeric one by way of MAKEINTRESOURCE. The name is stored
// as a pointer, not copied, so a string name has to outlive the page's use of it.
void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    m_psp.pszTemplate = lpszTemplateName;
    // Only a numeric template name can double as a help id; a string name leaves m_nIDHelp as it
    // was.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = UINT(reinterpret_cast<ULONG_PTR>(lpszTemplateName) & 0xFFFF);
    // PSP_USETITLE is set only when the string really loaded. With an id of 0 or a missing string,
    // TabTextOf falls back to the template's caption.
    if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
        // pszTitle points into m_strCaption's own buffer, so code that changes m_strCaption later
        // has to set pszTitle again.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

// Null until the page has a window, and also when the parent window is not a CPropertySheet known
// to the permanent map.
CPropertySheet* CPropertyPage::ParentSheet() const
{
    return m_hWnd ? DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

// The page is identified to the sheet by its window handle, which is what the sheet's m_modified
// list holds. Before the window exists the call does nothing, so a change made earlier does not
// enable Apply.
void CPropertyPage::SetModified(BOOL bChanged)
{
    if (m_hWnd)
        ::SendMessageW(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED,
                       reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
    if (m_hWnd)
        ::SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::SendMessageW(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// PSN_SETACTIVE arrives at each activation. The first one after the window is made skips the
// transfer; later ones reload the controls from the members, which other pages may have changed in
// the meantime. An override that returns FALSE refuses the activation.
BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;  // OnInitDialog has just filled the controls
    else
        UpdateData(FALSE);
    return TRUE;
}

// Leaving a page is what moves its controls into its members. A failed validation returns FALSE,
// which OnNotify turns into a nonzero answer that keeps the sheet on this page.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// The data is already in the members by now: the active page got PSN_KILLACTIVE at the start of
// ApplyAll, and the others got theirs when the user left them.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

// Deliberately empty, as is OnCancel. In MFC the CDialog versions end the dialog, but a page is a
// child whose lifetime belongs to the sheet. They are hooks called through OnApply and OnReset.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CDialog::OnNotify(wParam, lParam, pResult))
        return TRUE;  // the page's own message map came first
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // Controls on the page send WM_NOTIFY here too, and their codes are not for the switch below.
    // Only notifications whose sender is the parent sheet go on.
    if (nm->hwndFrom != ::GetParent(m_hWnd))
        return FALSE;
    LRESULT r = 0;
    // The handlers answer TRUE for "go on", while the notifications want 0 for that, so the
    // results are inverted here. OnKillActive returning FALSE becomes TRUE, for example, which
    // SelectPage and ApplyAll read as a refusal.
    switch (nm->code) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = OnQueryCancel() ? FALSE : TRUE; break;
    // Other sheet notifications, such as the PSN_HELP sent by the Help button, count as unhandled
    // unless the page's message map took them above.
    default: return FALSE;
    }
    if (pResult)
        *pResult = r;
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // CWnd's version is called rather than CDialog's, because CDialog's would treat the page as a
    // dialog of its own before the sheet had its turn. CDialog's is used only when there is no
    // sheet.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The sheet navigates: its buttons, its tabs and the pages' controls are one dialog.
    CPropertySheet* sheet = ParentSheet();
    return sheet ? sheet->PreTranslateMessage(pMsg) : CDialog::PreTranslateMessage(pMsg);
}

// ---- CPropertySheet ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet()
    : m_psh{}, m_pParentWnd(nullptr), m_bModeless(FALSE), m_hWndTop(nullptr), m_nCurPage(-1), m_bDone(FALSE)
{
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // The window goes first and the tab object after it, since m_pTabCtrl is still attached to a
    // child of that window. The map check makes sure the handle still belongs to this object.
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    delete m_pTabCtrl;
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CString caption;
    caption.LoadString(nIDCaption);
    Construct(caption.GetString(), pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption ? pszCaption : L"";
    // pszCaption points into m_strCaption, so the two are always set together, here and in
    // SetTitle.
    m_psh.pszCaption = m_strCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    // Pages can be added before or after the window is made. Before, LayoutSheet inserts the tabs;
    // after, the tab is appended here, and the page area keeps the size LayoutSheet measured
    // earlier.
    m_pages.Add(pPage);
    if (m_hWnd) {
        CString text = TabTextOf(pPage);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        GetTabControl()->InsertItem(GetPageCount() - 1, &item);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int n = GetPageIndex(pPage);
    if (n >= 0)
        RemovePage(n);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = GetPage(nPage);
    if (m_hWnd) {
        if (nPage == m_nCurPage) {
            // Another page takes its place first (the next, else the one before).
            int other = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
            if (other >= 0)
                SelectPage(other, FALSE);
            else
                m_nCurPage = -1;
        }
        if (page->m_hWnd) {
            // The handle has to leave m_modified before the window is destroyed, or a stale entry
            // would keep Apply enabled for a page that is gone.
            std::erase(m_modified, page->m_hWnd);
            page->DestroyWindow();
        }
        GetTabControl()->DeleteItem(nPage);
        // Indexes above the removed page move down by one. With three pages and page 1 current,
        // removing page 1 first selects page 2, and then 2 > 1 brings m_nCurPage back to 1, the
        // same page's new index.
        if (m_nCurPage > nPage)
            --m_nCurPage;
        UpdateApply();
    }
    // Only the entry goes; the page object itself is not deleted here. The array is shortened
    // after the tab work because SelectPage above still needs the old indexes.
    m_pages.RemoveAt(nPage);
    if (m_hWnd && m_nCurPage >= 0)
        GetTabControl()->SetCurSel(m_nCurPage);
}

int CPropertySheet::GetPageCount() const
{
    return int(m_pages.GetSize());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) == pPage)
            return i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    // Without a window the start page stands for the active one, so SetActivePage and
    // GetActiveIndex agree before the sheet is shown.
    return m_hWnd ? m_nCurPage : int(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = UINT(nPage);
        return TRUE;
    }
    // Goes through SelectPage with the current page being asked first, so this returns FALSE when
    // that page fails validation or the new one refuses.
    return BOOL(SendMessage(PSM_SETCURSEL, WPARAM(nPage), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    // A page that is not in the sheet gives index -1, which the other overload rejects with FALSE.
    return SetActivePage(GetPageIndex(pPage));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    HWND tab = m_hWnd ? ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL) : nullptr;
    // The cast relies on HandleInitDialog having subclassed the control with a real CTabCtrl; the
    // result is null when there is no window.
    return tab ? static_cast<CTabCtrl*>(CWnd::FromHandle(tab)) : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText ? lpszText : L"";
    m_psh.pszCaption = m_strCaption;
    // The flag is remembered and m_strCaption stays without the suffix. CreateSheetWindow and the
    // PSM_SETTITLEW handler each add it to a copy, so it never appears twice.
    m_psh.dwFlags = (m_psh.dwFlags & ~DWORD(PSH_PROPTITLE)) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd)
        SendMessage(PSM_SETTITLEW, nStyle, reinterpret_cast<LPARAM>(m_strCaption.GetString()));
}

BOOL CPropertySheet::PressButton(int nButton)
{
    return m_hWnd ? BOOL(SendMessage(PSM_PRESSBUTTON, WPARAM(nButton), 0)) : FALSE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    // WF_CONTINUEMODAL is set before the window is created, so a sheet ended during its own
    // initialization still takes the modal path. A modeless sheet has no loop to stop; m_bDone
    // makes PSM_GETCURRENTPAGEHWND answer null, the usual sign that its owner may destroy it.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else
        m_bDone = TRUE;
    ::EndDialog(m_hWnd, nEndID);
}

HWND CPropertySheet::CreateSheetWindow(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    DialogTemplate t;
    t.caption = m_strCaption.GetString();
    if (m_psh.dwFlags & PSH_PROPTITLE)
        t.caption += L" 属性";
    // The sheet speaks in its first page's font.
    DialogTemplate first;
    if (GetPageCount() > 0 && PageTemplate(GetPage(0), first) && !first.fontFace.empty()) {
        t.fontFace = first.fontFace;
        t.fontPointSize = first.fontPointSize;
        t.fontWeight = first.fontWeight;
    } else {
        t.fontFace = L"宋体";
        t.fontPointSize = 9;
    }
    t.style = dwStyle;
    t.exStyle = dwExStyle;
    // Controls are added without position or size; LayoutSheet places them once the pages have
    // been measured. The order of the calls is also their keyboard order.
    auto add = [&](int id, const wchar_t* cls, const wchar_t* text, DWORD style) {
        platform::res::DialogControl c;
        c.id = id;
        c.className = cls;
        c.text = text;
        c.style = style | WS_CHILD;
        t.controls.push_back(c);
    };
    // WS_CLIPSIBLINGS keeps the tab control from painting over the page, which is its sibling and
    // lies on top of its display area.
    add(AFX_IDC_TAB_CONTROL, WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS);
    add(IDOK, L"Button", kOkText, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    add(IDCANCEL, L"Button", kCancelText, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    // Apply starts disabled, and UpdateApply enables it when a page reports a change. Apply and
    // Help exist even when not shown, so lookups by id still find them while the layout skips
    // them.
    add(ID_APPLY_NOW, L"Button", kApplyText,
        WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | ((m_psh.dwFlags & PSH_NOAPPLYNOW) ? 0 : WS_VISIBLE));
    add(IDHELP, L"Button", kHelpText, WS_TABSTOP | BS_PUSHBUTTON | ((m_psh.dwFlags & PSH_HASHELP) ? WS_VISIBLE : 0));

    // State from an earlier run is cleared, so the same object can be shown again. This has to
    // come before the window is made, because creating it already selects the first page.
    m_nCurPage = -1;
    m_modified.clear();
    m_bDone = FALSE;
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    bool neverMade = false;
    HWND hWnd = platform::ui::CreateDialogFor(this, t, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                              AfxPropSheetDlgProc, neverMade);
    // If no window came into being, no WM_NCDESTROY will arrive to lead to PostNcDestroy, so it is
    // called by hand. MakePage does the same for a page.
    if (neverMade)
        PostNcDestroy();
    if (!hWnd)
        m_nFlags &= ~WF_CONTINUEMODAL;
    return hWnd;
}

void CPropertySheet::LayoutSheet()
{
    CTabCtrl* tab = GetTabControl();
    if (!tab)
        return;
    // A tab per page.
    tab->DeleteAllItems();
    CSize page(0, 0);
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = GetPage(i);
        DialogTemplate t;
        if (PageTemplate(p, t)) {
            // The largest width and the largest height are taken separately: pages of 300 x 100
            // and 200 x 180 pixels give an area of 300 x 180. A page whose template cannot be
            // found still gets a tab but adds nothing to the size.
            CSize s = PagePixels(t);
            page.cx = std::max(page.cx, s.cx);
            page.cy = std::max(page.cy, s.cy);
        }
        CString text = TabTextOf(p);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        tab->InsertItem(i, &item);
    }
    // Margins and buttons in the sheet's dialog units, as comctl32 lays them out.
    CRect margin(0, 0, 7, 7), button(0, 0, 50, 14), gap(0, 0, 4, 4);
    MapDialogRect(m_hWnd, &margin);
    MapDialogRect(m_hWnd, &button);
    MapDialogRect(m_hWnd, &gap);
    CRect tabRect(0, 0, page.cx, page.cy);
    // AdjustRect with TRUE goes from the page area to the window size around it. The tabs have to
    // be inserted by now, since the height of their row is part of the answer.
    tab->AdjustRect(TRUE, &tabRect);
    tabRect.OffsetRect(margin.right - tabRect.left, margin.bottom - tabRect.top);
    tab->MoveWindow(&tabRect);
    CRect display;
    // The way back is taken from the control's actual size. The result is relative to the tab
    // control, so its top left corner is added to give m_rcPage in the sheet's client coordinates,
    // which PlacePage uses.
    tab->GetClientRect(&display);
    tab->AdjustRect(FALSE, &display);
    display.OffsetRect(tabRect.TopLeft());
    m_rcPage = display;

    // The buttons shown, right-aligned below the tabs.
    const int top = tabRect.bottom + margin.bottom;
    // With a right edge of 400, buttons 75 wide and gaps of 6, and Help hidden, Apply lands at
    // 325, Cancel at 244 and OK at 163. Hidden buttons leave no hole.
    int right = tabRect.right;
    for (int i = int(std::size(kSheetButtons)) - 1; i >= 0; --i) {
        HWND b = ::GetDlgItem(m_hWnd, int(kSheetButtons[i]));
        // The style bit is tested rather than IsWindowVisible, which would answer FALSE for every
        // button while the sheet itself is still hidden.
        if (!b || !(::GetWindowLongW(b, GWL_STYLE) & WS_VISIBLE))
            continue;
        ::MoveWindow(b, right - button.Width(), top, button.Width(), button.Height(), TRUE);
        right -= button.Width() + gap.Width();
    }
    CRect client(0, 0, tabRect.right + margin.right, top + button.Height() + margin.bottom);
    CRect frame = client;
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A sheet embedded as a child keeps the position its owner gives it.
    if (!(GetStyle() & WS_CHILD))
        CenterWindow();
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    // The tab control gets an object of its own class, so GetTabControl answers a real
    // CTabCtrl rather than a plain window cast to one.
    if (!m_pTabCtrl)
        m_pTabCtrl = new CTabCtrl;
    // The object is kept between runs of the same sheet, so it is attached again only when it has
    // no window.
    if (!m_pTabCtrl->m_hWnd)
        m_pTabCtrl->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    // The layout has to come first: OnInitDialog ends in the dialog procedure, which selects the
    // start page and places it with m_rcPage.
    LayoutSheet();
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    if (m_bModeless) {
        // A modeless sheet has no buttons; it loses their row.
        CRect row(0, 0, 0, 0);
        // Visibility is read before the button is hidden, so that row covers just the buttons that
        // took up space. If none was visible, row stays empty and the sheet keeps its height.
        for (UINT id : kSheetButtons) {
            HWND b = ::GetDlgItem(m_hWnd, int(id));
            if (!b)
                continue;
            if (::GetWindowLongW(b, GWL_STYLE) & WS_VISIBLE) {
                CRect r;
                ::GetWindowRect(b, &r);
                row.UnionRect(row, r);
            }
            ::ShowWindow(b, SW_HIDE);
            ::EnableWindow(b, FALSE);
        }
        if (!row.IsRectEmpty()) {
            CRect wr;
            GetWindowRect(&wr);
            CRect margin(0, 0, 7, 7);
            MapDialogRect(m_hWnd, &margin);
            // Only heights matter here: with a row of 23 pixels and a margin of 11, the window
            // becomes 34 pixels shorter.
            SetWindowPos(nullptr, 0, 0, wr.Width(), wr.Height() - row.Height() - margin.bottom,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Default passes the message on to the dialog procedure, where SheetMessage shows the start
    // page. An override that does not call this version leaves the sheet without its first page.
    return BOOL(Default());
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // A push button's id is the result the sheet ends with, as in MFC.
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    // Menu commands and the commands posted by PSM_PRESSBUTTON carry no control handle, so they do
    // not touch m_nModalResult here.
    if (hWndCtrl && HIWORD(wParam) == BN_CLICKED) {
        LONG type = ::GetWindowLongW(hWndCtrl, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW)
            m_nModalResult = LOWORD(wParam);
    }
    return FALSE;  // the sheet's own handling follows (DefDlgProc)
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab, Ctrl+Page Down and Ctrl+Page Up are taken before the dialog handling, which would
    // otherwise use Tab to move between controls.
    if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && GetPageCount() > 1 &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        int step = 0;
        if (pMsg->wParam == VK_TAB)
            step = (::GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
        else if (pMsg->wParam == VK_NEXT)
            step = 1;
        else if (pMsg->wParam == VK_PRIOR)
            step = -1;
        if (step) {
            int n = GetPageCount();
            // Adding n keeps the left side of the remainder from going negative: going back from
            // page 0 of 3 gives (0 - 1 + 3) % 3 = 2. The key is consumed even if the current page
            // refuses to be left.
            SelectPage((m_nCurPage + step + n) % n, TRUE);
            return TRUE;
        }
    }
    UINT m = pMsg->message;
    bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (!input || !(pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return CWnd::PreTranslateMessage(pMsg);
    return platform::ui::DialogMessage(m_hWnd, pMsg);
}

INT_PTR CPropertySheet::DoModal()
{
    m_bModeless = FALSE;
    m_psh.dwFlags &= ~DWORD(PSH_MODELESS);
    HWND hWndParent = CWnd::GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &m_hWndTop);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_CLIPCHILDREN;
    platform::ui::RunModal(
        this, hWndParent,
        [&] {
            return CreateSheetWindow(CWnd::FromHandle(hWndParent), style, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
        },
        m_nFlags, m_nModalResult);
    // m_hWndTop may be null, in which case IsWindow answers FALSE and nothing is enabled.
    if (::IsWindow(m_hWndTop))
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
    return m_nModalResult;
}

int CPropertySheet::RunModalLoop(DWORD dwFlags)
{
    return platform::ui::RunDialogModalLoop(this, dwFlags, m_nFlags, m_nModalResult);
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    // DWORD(-1) stands for the default style. A style passed by the caller is used as it is, so it
    // needs WS_VISIBLE itself if the sheet is to appear at once.
    if (dwStyle == DWORD(-1))
        dwStyle = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CONTEXTHELP | WS_VISIBLE;
    m_bModeless = TRUE;
    m_psh.dwFlags |= PSH_MODELESS;
    if (!pParentWnd)
        pParentWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    HWND hWnd = CreateSheetWindow(pParentWnd, dwStyle, dwExStyle | WS_EX_CONTROLPARENT);
    // CreateSheetWindow sets this flag for the modal case. No loop follows here, and leaving it
    // set would send EndDialog down the modal path.
    m_nFlags &= ~WF_CONTINUEMODAL;
    return hWnd != nullptr;
}

// ---- what the sheet does ----------------------------------------------------------------------------------------
LRESULT CPropertySheet::NotifyPage(int nPage, UINT code, LPARAM lParam)
{
    // A page without a window answers 0, which the callers read as no objection. SendMessage
    // returns only after the page has handled the message, so the structure can live on the stack.
    CPropertyPage* page = GetPage(nPage);
    if (!page || !page->m_hWnd)
        return 0;
    PSHNOTIFY nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = 0;
    nm.hdr.code = code;
    nm.lParam = lParam;
    return ::SendMessageW(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

void CPropertySheet::PlacePage(int nPage)
{
    // The page is a sibling of the tab control, not its child, so it is raised to the top to lie
    // above the control's display area.
    CPropertyPage* page = GetPage(nPage);
    if (page && page->m_hWnd)
        ::SetWindowPos(page->m_hWnd, HWND_TOP, m_rcPage.left, m_rcPage.top, m_rcPage.Width(), m_rcPage.Height(),
                       SWP_NOACTIVATE);
}

BOOL CPropertySheet::MakePage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return FALSE;
    // Pages are made on first use and then kept, so a page the user never visits has no window and
    // gets no PSN_APPLY or PSN_RESET.
    if (page->m_hWnd)
        return TRUE;
    DialogTemplate t;
    if (!PageTemplate(page, t))
        return FALSE;
    // A child dialog inside the sheet, part of its keyboard navigation.
    t.style &= ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                      WS_DISABLED | DS_CENTER | DS_ABSALIGN | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    t.style |= WS_CHILD | DS_CONTROL;
    t.exStyle &= ~DWORD(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    t.x = t.y = 0;
    // A new window starts with a fresh OnInitDialog, so the next OnSetActive skips its reload,
    // also when the page object was used in an earlier sheet window.
    page->m_bFirstSetActive = TRUE;
    page->m_nModalResult = -1;
    bool neverMade = false;
    HWND hWnd = platform::ui::CreateDialogFor(page, t, m_hWnd, AfxDlgProc, neverMade);
    if (neverMade)
        page->PostNcDestroy();
    if (!hWnd)
        return FALSE;
    PlacePage(nPage);
    return TRUE;
}

BOOL CPropertySheet::SelectPage(int nPage, BOOL bAskCurrent)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Selecting the current page succeeds without any notification.
    if (nPage == m_nCurPage)
        return TRUE;
    const int old = m_nCurPage;
    // A click on a tab passes FALSE for bAskCurrent, because TCN_SELCHANGING has already asked the
    // current page. Asking twice would run its validation twice.
    if (bAskCurrent && old >= 0 && NotifyPage(old, PSN_KILLACTIVE) != 0)
        return FALSE;  // the page keeps the sheet on it (its data did not validate)
    if (!MakePage(nPage))
        return FALSE;
    if (NotifyPage(nPage, PSN_SETACTIVE) == -1) {
        // Refused: the sheet stays where it was.
        if (old >= 0)
            NotifyPage(old, PSN_SETACTIVE);
        GetTabControl()->SetCurSel(old);
        return FALSE;
    }
    m_nCurPage = nPage;
    GetTabControl()->SetCurSel(nPage);
    PlacePage(nPage);
    ::ShowWindow(GetPage(nPage)->m_hWnd, SW_SHOW);
    // The old page is hidden, not destroyed, so its controls keep their contents and ApplyAll can
    // still reach it.
    if (old >= 0 && old != nPage && GetPage(old) && GetPage(old)->m_hWnd)
        ::ShowWindow(GetPage(old)->m_hWnd, SW_HIDE);
    return TRUE;
}

void CPropertySheet::UpdateApply()
{
    // Apply stays enabled as long as one page is still marked: if two pages report changes and one
    // takes its report back, the other keeps the button active. On a modeless sheet it stays
    // disabled.
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW))
        ::EnableWindow(apply, !m_modified.empty() && !m_bModeless);
}

BOOL CPropertySheet::ApplyAll(BOOL bOK)
{
    // The active page's controls are moved into its members before any page is told to apply. If
    // it refuses, no page has applied anything yet.
    if (m_nCurPage >= 0 && NotifyPage(m_nCurPage, PSN_KILLACTIVE) != 0)
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (!GetPage(i)->m_hWnd)
            continue;  // never shown: nothing changed there
        LRESULT r = NotifyPage(i, PSN_APPLY, bOK);
        // The page that refused is brought to the front without asking the current one again.
        // Pages before it in the order have already applied, and the modified list is left as it
        // was, so Apply keeps its state.
        if (r == PSNRET_INVALID_NOCHANGEPAGE) {
            SelectPage(i, FALSE);
            return FALSE;
        }
        if (r == PSNRET_INVALID)
            return FALSE;
    }
    m_modified.clear();
    UpdateApply();
    return TRUE;
}

void CPropertySheet::PressOK()
{
    if (!ApplyAll(TRUE))
        return;
    EndDialog(IDOK);
}

void CPropertySheet::PressCancel(BOOL bCloseBox)
{
    // Only the active page can veto the cancel. After that, each page with a window gets
    // PSN_RESET, whose lParam is TRUE when the close box was used.
    if (m_nCurPage >= 0 && NotifyPage(m_nCurPage, PSN_QUERYCANCEL) != 0)
        return;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->m_hWnd)
            NotifyPage(i, PSN_RESET, bCloseBox);
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::SheetMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT r = 0;
    switch (message) {
    case WM_INITDIALOG: {
        // An out-of-range start page is brought into range: 7 with three pages becomes 2. With no
        // pages the result is 0, which SelectPage rejects, so the sheet opens empty.
        int start = std::clamp(int(m_psh.nStartPage), 0, std::max(GetPageCount() - 1, 0));
        SelectPage(start, FALSE);
        *pResult = TRUE;
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: PressOK(); break;
        case IDCANCEL: PressCancel(FALSE); break;
        case ID_APPLY_NOW: ApplyAll(FALSE); break;
        case IDHELP: NotifyPage(m_nCurPage, PSN_HELP); break;
        default: return FALSE;
        }
        return TRUE;
    case WM_CLOSE: {
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (!cancel || ::IsWindowEnabled(cancel))
            PressCancel(TRUE);
        else
            PressOK();  // after CancelToClose the close box closes as OK does
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm->idFrom != AFX_IDC_TAB_CONTROL)
            return FALSE;
        if (nm->code == TCN_SELCHANGING) {
            // TRUE tells the tab control to stay on the current tab, so no TCN_SELCHANGE follows.
            r = (m_nCurPage >= 0 && NotifyPage(m_nCurPage, PSN_KILLACTIVE) != 0) ? TRUE : FALSE;
        } else if (nm->code == TCN_SELCHANGE) {
            // The control has already moved its selection when this arrives. If the page cannot be
            // made or refuses, the selection is put back to m_nCurPage.
            int want = GetTabControl()->GetCurSel();
            if (!SelectPage(want, FALSE))
                GetTabControl()->SetCurSel(m_nCurPage);
        } else {
            return FALSE;
        }
        break;
    }
    case PSM_SETCURSEL:
        // A page pointer in lParam takes precedence over the index in wParam. An unknown page
        // gives -1, and the message answers FALSE.
        r = SelectPage(lParam ? GetPageIndex(reinterpret_cast<CPropertyPage*>(lParam)) : int(wParam), TRUE);
        break;
    case PSM_CHANGED: {
        auto page = reinterpret_cast<HWND>(wParam);
        // The same page may report changes many times, for example at each keystroke, but is
        // listed once. One PSM_UNCHANGED then clears it.
        if (page && std::find(m_modified.begin(), m_modified.end(), page) == m_modified.end())
            m_modified.push_back(page);
        UpdateApply();
        break;
    }
    case PSM_UNCHANGED:
        std::erase(m_modified, reinterpret_cast<HWND>(wParam));
        UpdateApply();
        break;
    case PSM_APPLY:
        r = ApplyAll(FALSE);
        break;
    case PSM_CANCELTOCLOSE:
        // Once changes can no longer be undone, Cancel is disabled and OK is relabelled as Close.
        // Its id stays IDOK, so pressing it still applies the pages.
        if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL))
            ::EnableWindow(cancel, FALSE);
        if (HWND ok = ::GetDlgItem(m_hWnd, IDOK))
            ::SetWindowTextW(ok, kCloseText);
        break;
    case PSM_QUERYSIBLINGS:
        // Pages with windows are asked in order, the sender included, and the first nonzero answer
        // ends the search.
        for (int i = 0; i < GetPageCount() && r == 0; ++i)
            if (GetPage(i)->m_hWnd)
                r = ::SendMessageW(GetPage(i)->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam);
        break;
    case PSM_PRESSBUTTON: {
        UINT id = 0;
        switch (int(wParam)) {
        case PSBTN_OK: id = IDOK; break;
        case PSBTN_CANCEL: id = IDCANCEL; break;
        case PSBTN_APPLYNOW: id = ID_APPLY_NOW; break;
        case PSBTN_HELP: id = IDHELP; break;
        default: break;
        }
        // The click is posted, not handled at once, so a page may press a button from inside a
        // notification and finish its own work before the sheet closes. The answer says that the
        // button is known, not that the press succeeded.
        if (id)
            ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        r = id != 0;
        break;
    }
    case PSM_SETTITLEW: {
        CString caption = reinterpret_cast<LPCWSTR>(lParam);
        if (wParam & PSH_PROPTITLE)
            caption += L" 属性";
        SetWindowText(caption);
        break;
    }
    case PSM_GETTABCONTROL:
        r = reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
        break;
    case PSM_GETCURRENTPAGEHWND: {
        CPropertyPage* page = m_bDone ? nullptr : GetPage(m_nCurPage);
        r = reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr);
        break;
    }
    case PSM_ISDIALOGMESSAGE:
        r = PreTranslateMessage(reinterpret_cast<MSG*>(lParam));
        break;
    case PSM_INDEXTOHWND: {
        CPropertyPage* page = GetPage(int(wParam));
        r = reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr);
        break;
    }
    case PSM_HWNDTOINDEX:
        // A page without a window has a null handle, so the loop tests for that first; otherwise a
        // null wParam would match such a page. No match leaves -1.
        r = -1;
        for (int i = 0; i < GetPageCount(); ++i)
            if (GetPage(i)->m_hWnd && GetPage(i)->m_hWnd == reinterpret_cast<HWND>(wParam))
                r = i;
        break;
    case PSM_GETRESULT:
        r = m_nModalResult;
        break;
    default:
        return FALSE;
    }
    *pResult = r;
    return TRUE;
}

INT_PTR CALLBACK AfxPropSheetDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before the window is tied to its object, or for a window of another
    // class, are left to the default handling.
    CPropertySheet* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(hWnd));
    if (!sheet)
        return FALSE;
    LRESULT r = 0;
    if (!sheet->SheetMessage(message, wParam, lParam, &r))
        return FALSE;
    // WM_INITDIALOG is one of the messages whose result a dialog procedure returns directly. For
    // the others here, the result goes into DWLP_MSGRESULT and TRUE only says that the message was
    // handled, which is how a TCN_SELCHANGING refusal reaches the tab control.
    if (message == WM_INITDIALOG)
        return INT_PTR(r);
    ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, r);
    return TRUE;
}
