/*
 * Shows page tabs next to Back and Home buttons and turns mouse input on them into page changes.
 * The window's mouse handlers pass events on to the buttons; a button's id arrives in OnCommand,
 * which turns it into a key and invokes the callback stored under that key. A tab's key is its
 * frame handle, also kept in the tab's user data, so AddTab and OnPageClosed change the tab list
 * and the callback map together. RecalcLayout hands out rectangles, then OnPaint finds
 * m_nOverflowIndex, the first tab without room, which the mouse handlers and the hidden-tab list
 * read afterwards.
 */
#include "toolbar/NewCaptionTBWnd.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "commonlib/PathFactory.h"
#include "common/MemDC.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "toolbar/BarImages.h"
#include "toolbar/DlgPullDown.h"
#include "toolbar/LeftToolBar.h"
#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CNewCaptionTBWnd, CWnd)

int CNewCaptionTBWnd::s_nNextTabId = 5002;

namespace {
// Points at the bar built last and owns nothing. It is set in the constructor, before any window
// exists, so a caller that gets a bar from GetInstance may still hold one without a window; hence
// the HasWindow tests in the page methods.
CNewCaptionTBWnd* g_pCaptionTB = nullptr;
const wchar_t* const kWebPageName = L"WangYe";

CString Simplified(const CString& StrText)
{
    // Both sides of a caption comparison go through here, so a traditional and a simplified
    // spelling of one caption lead to the same tab.
    return CLanguage::ConvertTS(StrText, TRUE);
}

CMainFrame* MainFrame()
{
    // Gives null when there is no main window or it is of another class, so callers test the
    // result before using it.
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// Colours are handed over again at each paint instead of being kept up to date on a skin change;
// the list items get them once, when the list is filled.
void ApplyButtonColours(CNCButton& Btn, const T_SkinThreeColor& clrText, const T_SkinThreeColor& clrTextBk,
                        COLORREF clrFrame, COLORREF clrBk)
{
    Btn.SetTextColor(clrText);
    Btn.SetTextBkgColor(clrTextBk);
    const Gdiplus::Color frame = Gdiplus::Color::FromCOLORREF(clrFrame);
    Btn.SetTextFrameColor(frame, frame, frame);
    Btn.SetBtnBkgColor(clrBk);
}

// ---- callbacks of the buttons --------------------------------------------------------------------

namespace webTab {
class BackFn : public zvq_delegate::DoFn {
public:
    void Do() override
    {
        if (CMainFrame* pMain = MainFrame())
            pMain->CloseActivePage();
    }
};

class HomeFn : public zvq_delegate::DoFn {
public:
    void Do() override
    {
        if (CMainFrame* pMain = MainFrame())
            pMain->OpenHomePage();
    }
};

// Activates the page frame of its tab.
class CfmFn : public zvq_delegate::DoFn {
public:
    explicit CfmFn(HWND hFrame) : m_hFrame(hFrame) {}
    void Do() override { ActivateCfmFrameWindow(m_hFrame); }

private:
    // A plain handle, not owned. The callback lives in m_mapCallbacks until OnPageClosed or the
    // destructor deletes it.
    HWND m_hFrame;
};
} // namespace webTab

} // namespace

BEGIN_MESSAGE_MAP(CNewCaptionTBWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CNewCaptionTBWnd::OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CNewCaptionTBWnd::CNewCaptionTBWnd()
{
    g_pCaptionTB = this;
}

CNewCaptionTBWnd::~CNewCaptionTBWnd()
{
    // Cleared only if it still points here: when a newer bar has already taken the place,
    // destroying the older one must not unhook it.
    if (g_pCaptionTB == this)
        g_pCaptionTB = nullptr;
    // Registration happens in OnCreate, so an object whose window was never created has nothing to
    // take back.
    if (CUiNotifyCenter::GetInistance()->IsRegistered(this))
        CUiNotifyCenter::GetInistance()->UnRegister(this);
    for (auto& it : m_mapCallbacks)
        delete it.second;
    m_mapCallbacks.clear();
    // Goes before FreeImages, because the list's buttons were created with the item images that
    // FreeImages deletes.
    delete m_pPullDown;  // destroys its window
    FreeImages();
}

CNewCaptionTBWnd* CNewCaptionTBWnd::GetInstance()
{
    return g_pCaptionTB;
}

BOOL CNewCaptionTBWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // With a null class name MFC supplies its own default window class, so no class has to be
    // registered first.
    return CWnd::Create(NULL, lpszWindowName, dwStyle, rect, pParent, nID);
}

void CNewCaptionTBWnd::LoadImages()
{
    // Images of both skins are loaded at once, so a later skin change only has to pick other
    // pointers. Freeing first keeps a repeated call from leaking the earlier set.
    FreeImages();
    m_pMoreBlack = LoadBarImage(L"image//SkinBlack//More.png");
    m_pMoreWhite = LoadBarImage(L"image//SkinWhite//More.png");
    m_pItemBlack = LoadBarImage(L"image//SkinBlack//ToolBar//new//subItem.png");
    m_pItemWhite = LoadBarImage(L"image//SkinWhite//ToolBar//new//subItem.png");
    m_pBkBlack = LoadBarImage(L"image//TabBKImageBlack.png");
    m_pBkWhite = LoadBarImage(L"image//TabBKImageWhite.png");
    m_pTabBlack = LoadBarImage(L"image//SkinBlack//Tab_Out.png");
    m_pTabWhite = LoadBarImage(L"image//SkinWhite//Tab_Out.png");
    m_pHomeBlack = LoadBarImage(L"image//SkinBlack//TabHome.png");
    m_pHomeWhite = LoadBarImage(L"image//SkinWhite//TabHome.png");
    m_pBackBlack = LoadBarImage(L"image//SkinBlack//TabBack.png");
    m_pBackWhite = LoadBarImage(L"image//SkinWhite//TabBack.png");
}

void CNewCaptionTBWnd::FreeImages()
{
    for (Gdiplus::Image** pp : {&m_pMoreBlack, &m_pMoreWhite, &m_pItemBlack, &m_pItemWhite, &m_pBkBlack, &m_pBkWhite,
                                &m_pTabBlack, &m_pTabWhite, &m_pHomeBlack, &m_pHomeWhite, &m_pBackBlack,
                                &m_pBackWhite}) {
        // Deleting null does nothing, and the reset to null lets both LoadImages and the
        // destructor call this at any time without a double delete.
        delete *pp;
        *pp = nullptr;
    }
}

Gdiplus::Image* CNewCaptionTBWnd::SkinImage(Gdiplus::Image* pBlack, Gdiplus::Image* pWhite) const
{
    // Skin type 0 is the black skin and any other value counts as white. The result is null if
    // that image did not load, so callers that read its size test it first.
    return CSkinManager::GetSkinType() == 0 ? pBlack : pWhite;
}

Gdiplus::Image* CNewCaptionTBWnd::MoreImage() const
{
    return SkinImage(m_pMoreBlack, m_pMoreWhite);
}

Gdiplus::Image* CNewCaptionTBWnd::TabImage() const
{
    return SkinImage(m_pTabBlack, m_pTabWhite);
}

int CNewCaptionTBWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Must come before the buttons are created: they are sized from these images and receive the
    // pointers.
    LoadImages();
    Gdiplus::Image* pBack = SkinImage(m_pBackBlack, m_pBackWhite);
    Gdiplus::Image* pHome = SkinImage(m_pHomeBlack, m_pHomeWhite);
    // The image holds three button states one above the other, so a button is a third of its
    // height: an image 40 wide and 90 high gives a 40 by 30 button. A missing image gives a button
    // of zero size.
    const int iBackW = pBack ? int(pBack->GetWidth()) : 0, iBackH = pBack ? int(pBack->GetHeight()) / 3 : 0;
    const int iHomeW = pHome ? int(pHome->GetWidth()) : 0, iHomeH = pHome ? int(pHome->GetHeight()) / 3 : 0;
    const CRect rcBack(0, 0, iBackW, iBackH);
    const CRect rcHome(iBackW, 0, iBackW + iHomeW, iHomeH);
    // Tabs start where Home ends. With Back 40 and Home 50 pixels wide, the first tab begins at x
    // = 90.
    m_nTabsLeft = rcHome.right;

    m_btnBack.CreateButton(L"", rcBack, this, pBack, 3, kBackId, nullptr, nullptr, L"");
    m_btnBack.SetClientDC(TRUE);
    m_btnBack.SetUserData(kKeyBack);
    m_btnHome.CreateButton(L"", rcHome, this, pHome, 3, kHomeId, nullptr, nullptr, L"");
    m_btnHome.SetClientDC(TRUE);
    m_btnHome.SetUserData(kKeyHome);
    // Starts hidden with an empty rectangle; OnPaint gives it a place and shows it once a tab does
    // not fit.
    m_btnMore.CreateButton(L"", CRect(), this, MoreImage(), 1, kMoreId, nullptr, nullptr, L"");
    m_btnMore.SetClientDC(TRUE);
    m_btnMore.SetVisiable(FALSE);

    // These two entries stay in the map for the life of the window. Other code relies on that: a
    // map size above 2 means that at least one page has a callback.
    m_mapCallbacks[kKeyBack] = new webTab::BackFn;
    m_mapCallbacks[kKeyHome] = new webTab::HomeFn;
    CUiNotifyCenter::GetInistance()->Register(this);
    return 0;
}

void CNewCaptionTBWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout(true);
}

void CNewCaptionTBWnd::RecalcLayout(bool bRedraw)
{
    if (!HasWindow())
        return;
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(m_rcMargin);
    // Tabs without room get a rectangle too, running on past the right edge; whether a tab is
    // drawn or reacts to the mouse is decided by m_nOverflowIndex. With m_nTabsLeft at 90, tab 2
    // spans 310 to 420. The top is 1, which leaves row 0 to the line that OnPaint draws.
    for (size_t i = 0; i < m_vecTabs.size(); ++i) {
        const int iLeft = m_nTabsLeft + kTabWidth * int(i);
        m_vecTabs[i].SetRect(CRect(iLeft, 1, iLeft + kTabWidth, rc.bottom));
    }
    // Only the bottom edge follows the window height; left, top and width stay as OnCreate set
    // them.
    for (CNCButton* pBtn : {&m_btnBack, &m_btnHome}) {
        CRect r = pBtn->GetRect();
        r.bottom = rc.bottom;
        pBtn->SetRect(r);
    }
    if (bRedraw)
        Repaint();
}

void CNewCaptionTBWnd::Repaint()
{
    // RDW_UPDATENOW has WM_PAINT handled before this returns, so a caller finds m_nOverflowIndex
    // worked out anew if the window is visible. For the same reason it must not be called from
    // OnPaint.
    if (HasWindow())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- tabs -------------------------------------------------------------------------------------------

int CNewCaptionTBWnd::FindTabByFrame(HWND hFrame) const
{
    // AddTab stored the frame handle as the tab's user data, which identifies a tab even when
    // captions are equal.
    for (size_t i = 0; i < m_vecTabs.size(); ++i)
        if (HWND(m_vecTabs[i].GetUserData()) == hFrame)
            return int(i);
    return -1;
}

int CNewCaptionTBWnd::FindTabByCaption(const CString& StrCaption) const
{
    // The first match from the left wins when several tabs share a caption.
    const CString StrWanted = Simplified(StrCaption);
    for (size_t i = 0; i < m_vecTabs.size(); ++i)
        if (Simplified(m_vecTabs[i].GetCaption(1)) == StrWanted)
            return int(i);
    return -1;
}

int CNewCaptionTBWnd::FindTabById(UINT nId) const
{
    for (size_t i = 0; i < m_vecTabs.size(); ++i)
        if (m_vecTabs[i].GetControlId() == nId)
            return int(i);
    return -1;
}

bool CNewCaptionTBWnd::HasTabCaption(const CString& StrCaption) const
{
    return FindTabByCaption(StrCaption) >= 0;
}

void CNewCaptionTBWnd::CheckTabByCaption(const CString& StrCaption)
{
    const int i = FindTabByCaption(StrCaption);
    if (i < 0)
        return;
    // Checked as a click would: its page comes to the front, so the tab shown checked is the
    // page the user sees (activating it checks this tab and unchecks the others).
    const long lKey = long(m_vecTabs[size_t(i)].GetUserData());
    if (auto it = m_mapCallbacks.find(lKey); it != m_mapCallbacks.end())
        it->second->Invoke();
    // Looked up a second time because activating the page can move, add or remove tabs, which
    // would make the earlier index point at another tab.
    const int j = FindTabByCaption(StrCaption);
    if (j >= 0)
        SelectTab(j);
}

void CNewCaptionTBWnd::AddTab(HWND hFrame, const CString& StrCaption, const CString& StrPageName, bool bCheck)
{
    CNCButton Tab;
    Tab.CreateButton(L"", CRect(), this, TabImage(), 3, UINT(++s_nNextTabId), nullptr, nullptr, L"");
    if (CFaceScheme::HasInstance()) {
        Tab.SetBtnBkgColor(CFaceScheme::Instance()->GetSysColor(ESCBackground));
        Tab.SetClientDC(1);
    }
    const CString StrFace = gFontFactory.GetExistFontName(L"SimSun");
    Tab.SetFont(CNCButton::T_NcFont(StrFace, 8.7f, 0, 1, 1));
    // Keeps the caption out of the close area: of a tab 110 wide, 90 pixels remain for text and
    // the right 20 belong to the close mark.
    Tab.SetAreaOffset(CRect(0, 0, kCloseAreaWidth, 0));
    const CString StrText = Simplified(StrCaption);
    // Both language versions of the caption are filled. Lookups read version 1, so that one must
    // always hold the caption.
    Tab.SetCaption(StrText, 0, 1);
    Tab.SetCaption(StrText, 0, 0);
    Tab.SetUserData(LONG_PTR(hFrame), StrPageName);
    Tab.SetCheckStatus(bCheck ? TRUE : FALSE, 1);
    // The list stores a copy, so everything set on the local button has to be set before this
    // line.
    m_vecTabs.push_back(Tab);
    // The key is cut to a long. Window handles carry 32 significant bits, so different frames
    // still get different keys.
    m_mapCallbacks[long(LONG_PTR(hFrame))] = new webTab::CfmFn(hFrame);
}

bool CNewCaptionTBWnd::SelectTabByCaption(const CString& StrCaption)
{
    const int i = FindTabByCaption(StrCaption);
    return i >= 0 && SelectTab(i);
}

bool CNewCaptionTBWnd::SelectTab(int iIndex)
{
    if (iIndex < 0 || iIndex >= int(m_vecTabs.size()))
        return false;
    m_vecTabs[size_t(iIndex)].SetCheckStatus(1, 1);
    // Without a More image the tabs still get their places; the More button then takes no room.
    Gdiplus::Image* pMore = MoreImage();
    const int iTabW = m_pTabBlack ? int(m_pTabBlack->GetWidth()) : kTabWidth;
    CRect rc;
    GetClientRect(&rc);
    const int iAvailable = rc.Width() - m_nTabsLeft - (pMore ? int(pMore->GetWidth()) : 0);
    // Counts anew how many tabs fit. With 400 pixels available and tabs 110 wide, five tabs need
    // 550; the running sums 110, 220, 330 and 440 first exceed 400 at index 3, so tabs 0 to 2 are
    // visible and 3 and 4 are hidden. If all fit, the index stays -1 and the other tabs keep their
    // check state.
    m_nOverflowIndex = -1;
    if (iAvailable < iTabW * int(m_vecTabs.size())) {
        int iSum = 0;
        for (size_t k = 0; k < m_vecTabs.size(); ++k) {
            iSum += iTabW;
            if (m_nOverflowIndex < 0 && iAvailable < iSum)
                m_nOverflowIndex = int(k);
            m_vecTabs[k].SetCheckStatus(0, 1);
        }
        // Index 0 means that not even the first tab fits, so there is no visible place to trade
        // and the tab is just checked where it is. In the example above, selecting tab 4 swaps it
        // with tab 2, and selecting tab 1 moves nothing.
        if (m_nOverflowIndex <= 0 || iIndex < m_nOverflowIndex) {
            m_vecTabs[size_t(iIndex)].SetCheckStatus(1, 1);
        } else {
            // A hidden tab that becomes current trades places with the last visible one.
            std::swap(m_vecTabs[size_t(iIndex)], m_vecTabs[size_t(m_nOverflowIndex - 1)]);
            m_vecTabs[size_t(m_nOverflowIndex - 1)].SetCheckStatus(1, 1);
            m_vecTabs[size_t(iIndex)].SetCheckStatus(0, 1);
        }
    }
    // The swap exchanged the rectangles along with the buttons, so the places have to be handed
    // out again by index.
    RecalcLayout(true);
    return true;
}

bool CNewCaptionTBWnd::OnCfmPageShown(HWND hFrame, const CString& StrCaption, const CString& StrPageName, bool bCheck)
{
    if (!HasWindow())
        return false;
    // The frame is looked up before the caption, so a page shown again under a new caption renames
    // its tab instead of getting a second one.
    int iIndex = FindTabByFrame(hFrame);
    if (iIndex >= 0) {
        // The frame's own tab, under its newest caption.
        CNCButton& Tab = m_vecTabs[size_t(iIndex)];
        if (!StrCaption.IsEmpty() && Simplified(Tab.GetCaption(1)) != Simplified(StrCaption)) {
            Tab.SetCaption(Simplified(StrCaption), 0, 1);
            Tab.SetCaption(Simplified(StrCaption), 0, 0);
        }
    } else if (DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(hFrame)) && ::IsWindow(hFrame)) {
        // Reached only for a live child frame known to MFC. For any other handle no tab is added
        // and the call falls back to selecting by caption below.
        AddTab(hFrame, StrCaption, StrPageName, bCheck);
        iIndex = int(m_vecTabs.size()) - 1;
    }
    SyncToolBarCaption(StrCaption);
    if (iIndex >= 0)
        return SelectTab(iIndex);
    return SelectTabByCaption(StrCaption);
}

void CNewCaptionTBWnd::OnPageClosed(HWND hFrame)
{
    if (!HasWindow())
        return;
    const long lKey = long(LONG_PTR(hFrame));
    auto it = m_mapCallbacks.find(lKey);
    // Ends here for a frame without a callback. The two key tests protect the entries of Back and
    // Home, whose small numbers share the map with frame handles.
    if (it == m_mapCallbacks.end() || lKey == kKeyBack || lKey == kKeyHome)
        return;
    const int iIndex = FindTabByFrame(hFrame);
    if (iIndex >= 0) {
        m_vecTabs.erase(m_vecTabs.begin() + iIndex);
        // Keeps the index from pointing past the shortened list; the repaint that follows works it
        // out again.
        if (m_nOverflowIndex > int(m_vecTabs.size()))
            m_nOverflowIndex = -1;
        RecalcLayout(true);
    }
    // The iterator is still good here, since removing the tab touched only the vector. The
    // callback is deleted before its entry goes, because the map holds plain pointers.
    delete it->second;
    m_mapCallbacks.erase(it);
    // Two entries left means Back and Home alone: the last page has closed, so no tool bar button
    // should remain checked.
    if (m_mapCallbacks.size() == 2) {
        if (CMainFrame* pMain = MainFrame())
            pMain->UncheckToolBarButtons();
    }
}

void CNewCaptionTBWnd::OnPageActivated(HWND hFrame, bool)
{
    if (!HasWindow())
        return;
    // Goes through the whole list, so at most the tab of this frame ends up checked. If the frame
    // has no tab, every tab is unchecked.
    for (CNCButton& Tab : m_vecTabs) {
        if (HWND(Tab.GetUserData()) == hFrame) {
            Tab.SetCheckStatus(1, 0);
            CLeftToolBar::Instance()->ShowForPage(Tab.GetUserValue());
            SyncToolBarCaption(Tab.GetCaption(1));
        } else {
            Tab.SetCheckStatus(0, 0);
        }
    }
    Repaint();
}

void CNewCaptionTBWnd::SyncToolBarCaption(const CString& StrCaption)
{
    if (CMainFrame* pMain = MainFrame())
        pMain->CheckToolBarPageButton(StrCaption);
}

// ---- painting -------------------------------------------------------------------------------------

void CNewCaptionTBWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC mem(&dc, &rc);
    if (CFaceScheme::HasInstance())
        mem.FillSolidRect(&rc, CFaceScheme::Instance()->GetSysColor(ESCBackground));
    Gdiplus::Graphics g(mem.GetSafeHdc());
    if (m_pBkBlack && m_pBkWhite) {
        Gdiplus::Image* pBk = SkinImage(m_pBkBlack, m_pBkWhite);
        g.DrawImage(pBk, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 0, 0, INT(pBk->GetWidth()) - 1,
                    INT(pBk->GetHeight()), Gdiplus::UnitPixel);
    }
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBk = pSkin->GetOneColor(0), clrFrame = pSkin->GetOneColor(1);
    const T_SkinThreeColor clrTextBk = pSkin->GetThreeColor(0), clrText = pSkin->GetThreeColor(1);
    for (CNCButton* pBtn : {&m_btnBack, &m_btnHome}) {
        ApplyButtonColours(*pBtn, clrText, clrTextBk, clrFrame, clrBk);
        pBtn->DrawButton(&g);
    }

    // The overflow state is rebuilt from nothing at each paint, so a wider window or a closed tab
    // makes More disappear without further work.
    m_btnMore.SetVisiable(FALSE);
    m_nOverflowIndex = -1;
    Gdiplus::Image* pMore = MoreImage();
    const int W = pMore ? int(pMore->GetWidth()) : 0, H = pMore ? int(pMore->GetHeight()) : 0;
    int iSum = 0;
    T_SkinThreeColor clrTabText = clrText, clrTabTextBk = clrTextBk;
    // On tabs the hover colour is replaced by the selected one. These are copies, so Back, Home
    // and More keep their own hover colours.
    clrTabText.m_clrHover = clrTabText.m_clrSelect;
    clrTabTextBk.m_clrHover = clrTabTextBk.m_clrSelect;
    const BOOL bChinese = CLanguage::GetInistance().IsChinese() ? TRUE : FALSE;
    for (size_t i = 0; i < m_vecTabs.size(); ++i) {
        CNCButton& Tab = m_vecTabs[i];
        iSum += Tab.GetRect().Width();
        // The width of More is held back even when it is not shown. The first tab that would cross
        // the limit ends the loop, so the tabs drawn are always an unbroken run from the left.
        if (rc.Width() - m_nTabsLeft - W < iSum) {
            m_nOverflowIndex = int(i);
            break;
        }
        if (!Tab.GetCreate() || !Tab.IsVisiable())
            continue;
        ApplyButtonColours(Tab, clrTabText, clrTabTextBk, clrFrame, clrBk);
        // Set without a redraw: invalidating the bar from its own WM_PAINT would bring
        // WM_PAINT back at once, for ever.
        const CString StrShown = CLanguage::ConvertTS(Tab.GetCaption(1), bChinese);
        // Stored under the current language. In a language other than Chinese, version 1, which
        // the caption lookups compare, is left untouched.
        Tab.SetCaption(StrShown, FALSE, bChinese);
        DrawTab(Tab, &g);
    }
    if (m_nOverflowIndex >= 0) {
        m_btnMore.SetRect(CRect(rc.right - W, rc.top, rc.right, rc.top + H));
        m_btnMore.SetVisiable(TRUE);
        ApplyButtonColours(m_btnMore, clrText, clrTextBk, clrFrame, clrBk);
        m_btnMore.DrawButton(&g);
    }
    const COLORREF clrLine = CSkinManager::GetSkinType() == 0 ? RGB(18, 18, 18) : RGB(226, 226, 226);
    // Drawn last so that neither the background nor a button covers it.
    mem.FillSolidRect(rc.left, rc.top, rc.Width(), 1, clrLine);
}

void CNewCaptionTBWnd::DrawTab(CNCButton& Tab, Gdiplus::Graphics* pGraphics)
{
    // The tab image spans the whole tab, its close mark in the close area at the right end;
    // the caption keeps to the part left of it (the button's area offset).
    const CRect rcOffset = Tab.GetAreaOffset();
    const BOOL bShowCaption = Tab.GetShowCaption();
    Tab.SetAreaOffset(CRect());
    Tab.SetShowCaption(FALSE);
    Tab.DrawButton(pGraphics);
    // Put back before ShowText, which needs the offset to keep the text off the close mark.
    Tab.SetAreaOffset(rcOffset);
    Tab.SetShowCaption(bShowCaption);
    if (bShowCaption)
        Tab.ShowText(pGraphics);
}

// ---- mouse ------------------------------------------------------------------------------------------

void CNewCaptionTBWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows drops a leave request once it has been delivered, so it is renewed with each move;
    // without it WM_MOUSELEAVE would not arrive and the last button would stay highlighted.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    if (::TrackMouseEvent(&tme)) {
        if (m_btnBack.PtInButton(point)) {
            m_btnBack.MouseHover(1);
            m_btnHome.MouseLeave(1);
            for (CNCButton& Tab : m_vecTabs)
                Tab.MouseLeave(1);
            m_nHoverId = int(m_btnBack.GetControlId());
        } else if (m_btnHome.PtInButton(point)) {
            m_btnHome.MouseHover(1);
            m_btnBack.MouseLeave(1);
            for (CNCButton& Tab : m_vecTabs)
                Tab.MouseLeave(1);
            m_nHoverId = int(m_btnHome.GetControlId());
        } else {
            for (CNCButton& Tab : m_vecTabs) {
                if (Tab.PtInButton(point)) {
                    Tab.MouseHover(1);
                    m_nHoverId = int(Tab.GetControlId());
                    m_btnBack.MouseLeave(1);
                    m_btnHome.MouseLeave(1);
                } else {
                    Tab.MouseLeave(1);
                }
            }
        }
        Repaint();
    }
    CWnd::OnMouseMove(nFlags, point);
}

LRESULT CNewCaptionTBWnd::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_nHoverId != -1) {
        if (UINT(m_nHoverId) == m_btnBack.GetControlId()) {
            m_btnBack.MouseLeave(1);
        } else if (UINT(m_nHoverId) == m_btnHome.GetControlId()) {
            m_btnHome.MouseLeave(1);
        } else {
            // The hovered button is remembered by id and not by index, since tabs can change
            // places or vanish between two mouse messages. A vanished tab is simply not found.
            const int i = FindTabById(UINT(m_nHoverId));
            if (i >= 0)
                m_vecTabs[size_t(i)].MouseLeave(1);
        }
        m_nHoverId = -1;
    }
    return 0;
}

void CNewCaptionTBWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Tabs from the overflow index on still have rectangles, and those can lie under More, so they
    // must not take part in the hit test.
    const size_t nVisible = m_nOverflowIndex < 0 ? m_vecTabs.size() : size_t(m_nOverflowIndex);
    for (size_t i = 0; i < nVisible && i < m_vecTabs.size(); ++i)
        if (m_vecTabs[i].PtInButton(point))
            m_vecTabs[i].LButtonDown(1);
    if (m_btnHome.PtInButton(point))
        m_btnHome.LButtonDown(1);
    else if (m_btnBack.PtInButton(point))
        m_btnBack.LButtonDown(1);
    HideHiddenTabList();
    CWnd::OnLButtonDown(nFlags, point);
}

void CNewCaptionTBWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_btnBack.PtInButton(point)) {
        m_btnBack.LButtonUp(1);
    } else if (m_btnHome.PtInButton(point)) {
        m_btnHome.LButtonUp(1);
    } else if (m_btnMore.IsVisiable() && m_btnMore.PtInButton(point)) {
        ToggleHiddenTabList();
    } else {
        const size_t nVisible = m_nOverflowIndex < 0 ? m_vecTabs.size() : size_t(m_nOverflowIndex);
        for (size_t i = 0; i < nVisible && i < m_vecTabs.size(); ++i) {
            // The close area is tested before the tab itself, because it lies inside it. For a tab
            // from 310 to 420 the left edge moves by 90, which leaves 400 to 420.
            CRect rcClose = m_vecTabs[i].GetRect();
            rcClose.left += kTabWidth - kCloseAreaWidth;
            if (rcClose.PtInRect(point)) {
                const CNCButton Tab = m_vecTabs[i];  // closing changes the tab list
                CloseTabPage(Tab);
                return;
            }
            if (m_vecTabs[i].PtInButton(point)) {
                m_vecTabs[i].LButtonUp(1);
                break;
            }
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CNewCaptionTBWnd::CloseTabPage(const CNCButton& Tab)
{
    const HWND hFrame = HWND(Tab.GetUserData());
    if (Tab.GetUserValue() == kWebPageName) {
        // The message is posted, not sent, so the frame closes after this click has been dealt
        // with. The tests drop a handle that is no longer a live child frame.
        if (DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(hFrame)) && ::IsWindow(hFrame))
            ::PostMessageW(hFrame, WM_CLOSE, 0, 0);
        return;
    }
    CloseCfmFrameSaving(Tab.GetUserValue());
}

// ---- the hidden-tab list ----------------------------------------------------------------------------

bool CNewCaptionTBWnd::IsHiddenListVisible() const
{
    return m_pPullDown && ::IsWindow(m_pPullDown->GetSafeHwnd()) && m_pPullDown->IsWindowVisible();
}

void CNewCaptionTBWnd::HideHiddenTabList()
{
    if (IsHiddenListVisible())
        m_pPullDown->ShowWindow(SW_HIDE);
}

void CNewCaptionTBWnd::ToggleHiddenTabList()
{
    if (!m_pPullDown) {
        // The list is the bar's: a picked tab's id comes back to the bar as a command.
        auto* pList = new CDlgPullDown(this);
        // m_pPullDown is set only after the window exists, so a failed attempt leaves it null and
        // the next click tries again. Once made, the list is reused until the bar is destroyed.
        if (!pList->CreatePullDown()) {
            delete pList;
            return;
        }
        m_pPullDown = pList;
    }
    if (IsHiddenListVisible()) {
        HideHiddenTabList();
        return;
    }
    if (m_vecTabs.empty() || m_nOverflowIndex < 0)
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBk = pSkin->GetOneColor(0), clrFrame = pSkin->GetOneColor(1);
    const T_SkinThreeColor clrTextBk = pSkin->GetThreeColor(0), clrText = pSkin->GetThreeColor(1);
    m_vecListItems.clear();
    Gdiplus::Image* pItem = SkinImage(m_pItemBlack, m_pItemWhite);
    if (!pItem)
        return;
    const int iItemW = int(pItem->GetWidth()), h = int(pItem->GetHeight()) / 3;
    CDlgPullDown* pList = m_pPullDown;
    int j = 0;
    // One row for each hidden tab. With five tabs, an overflow index of 3 and rows 24 high, tabs 3
    // and 4 get rows 0 to 24 and 24 to 48, and j ends at 2 for a window 48 high.
    for (size_t i = size_t(m_nOverflowIndex); i < m_vecTabs.size(); ++i, ++j) {
        CNCButton Item;
        // The row carries the control id of its tab; OnCommand uses it to find the tab that was
        // picked.
        Item.CreateButton(m_vecTabs[i].GetCaption(1), CRect(0, h * j, iItemW, h * (j + 1)), pList, pItem, 3,
                          m_vecTabs[i].GetControlId(), nullptr, nullptr, L"");
        Item.SetClientDC(TRUE);
        ApplyButtonColours(Item, clrText, clrTextBk, clrFrame, clrBk);
        m_vecListItems.push_back(Item);
    }
    CRect rc;
    GetClientRect(&rc);
    // Lines the list up with the bar's right end, one pixel below it. The conversion to screen
    // coordinates is needed because SetWindowPos places a top-level window by them.
    CPoint pt(rc.right - iItemW, rc.bottom + 1);
    ClientToScreen(&pt);
    CRect rcMore = m_btnMore.GetRect();
    ClientToScreen(&rcMore);
    pList->SetButtons(m_vecListItems, rcMore);
    pList->SetWindowPos(&CWnd::wndTopMost, pt.x, pt.y, iItemW, h * j, SWP_NOACTIVATE);
    pList->ShowWindow(SW_SHOWNOACTIVATE);
}

// ---- commands ----------------------------------------------------------------------------------------

BOOL CNewCaptionTBWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    long lKey = 0;
    bool bFound = false;
    CString StrCaption;
    if (nId == kBackId) {
        // Back does something only while at least one page has a callback. Otherwise nothing is
        // found and the command goes to the base class.
        if (m_mapCallbacks.size() > 2) {
            lKey = kKeyBack;
            bFound = true;
        }
    } else if (nId == kHomeId) {
        lKey = kKeyHome;
        bFound = true;
    } else {
        int i = FindTabById(nId);
        if (i >= 0 && IsHiddenListVisible()) {
            // A picked list item takes the place of the last visible tab.
            if (m_nOverflowIndex > 0) {
                std::swap(m_vecTabs[size_t(i)], m_vecTabs[size_t(m_nOverflowIndex - 1)]);
                // Follows the picked tab to its new place, so the key and caption read below are
                // its own. With overflow index 3, picking tab 4 swaps it with tab 2 and goes on
                // with 2.
                i = m_nOverflowIndex - 1;
            }
            HideHiddenTabList();
            for (CNCButton& Tab : m_vecTabs)
                Tab.SetCheckStatus(0, 0);
            RecalcLayout(true);
        }
        if (i >= 0) {
            lKey = long(m_vecTabs[size_t(i)].GetUserData());
            // Taken before the callback runs, because activating a page can change the tab list.
            StrCaption = m_vecTabs[size_t(i)].GetCaption(1);
            bFound = true;
        }
    }
    if (bFound) {
        auto it = m_mapCallbacks.find(lKey);
        if (it != m_mapCallbacks.end()) {
            it->second->Invoke();
            SyncToolBarCaption(StrCaption);
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CNewCaptionTBWnd::PreTranslateMessage(MSG* pMsg)
{
    // Swallows Escape and Enter, so that neither reaches the default handling of a dialog or
    // button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- language and skin --------------------------------------------------------------------------------

bool CNewCaptionTBWnd::UiNotifyUpdate()
{
    // A repaint is enough for a language change, since OnPaint converts each visible caption to
    // the current language.
    Repaint();
    return false;
}

void CNewCaptionTBWnd::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (!HasWindow())
        return;
    if (CFaceScheme::HasInstance()) {
        // The buttons hold image pointers, so a new skin has to be handed to each of them; no file
        // is read here.
        if (eUpdate == ESFUSkin) {
            m_btnHome.SetImage(SkinImage(m_pHomeBlack, m_pHomeWhite), 1);
            m_btnBack.SetImage(SkinImage(m_pBackBlack, m_pBackWhite), 1);
            m_btnMore.SetImage(MoreImage(), 1);
            for (CNCButton& Tab : m_vecTabs)
                Tab.SetImage(TabImage(), 1);
        } else if (eUpdate == ESFUColor) {
            for (CNCButton& Tab : m_vecTabs)
                Tab.SetBtnBkgColor(CFaceScheme::Instance()->GetSysColor(ESCBackground));
        }
    }
    Repaint();
}
