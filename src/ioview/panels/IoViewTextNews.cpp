#include "ioview/panels/IoViewTextNews.h"

#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "centerhub/AbsCenterManager.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/news/DlgNews.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/MmiComm.h"
#include "toolbar/NewTBWnd.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <tinyxml.h>

namespace {

CString TextNewsWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

CMainFrame* TextNewsFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// "YYYY-MM-DD HH:MM:SS" as its parts; false for another form.
bool ParseNewsTime(const CString& StrTime, int& y, int& mo, int& d, int& h, int& mi, int& s)
{
    if (StrTime.GetLength() != 19)
        return false;
    return std::swscanf(StrTime.GetString(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6;
}

}  // namespace

int CIoViewTextNews::s_iLiveCount = 0;
int CIoViewTextNews::s_iSharedTabFallback = 0;

IMPLEMENT_DYNCREATE(CIoViewTextNews, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTextNews, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewTextNews::OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(CListEx::UM_RowClicked, &CIoViewTextNews::OnRowClicked)
    ON_MESSAGE(CListEx::UM_AskFocus, &CIoViewTextNews::OnAskFocus)
    ON_MESSAGE(XSB_MSG_SCROLLED, &CIoViewTextNews::OnMsg700)
    ON_MESSAGE(CIoViewTextNews::UM_ShowContent, &CIoViewTextNews::OnShowContent)
END_MESSAGE_MAP()

CIoViewTextNews::CIoViewTextNews()
{
    m_CurrentNews.m_iInfoIndex = -1;
    if (CConfigManager* pConfig = CConfigManager::Instance(); pConfig && pConfig->GetMember() == 0)
        m_iShowTab = 0;
    ++s_iLiveCount;
}

CIoViewTextNews::~CIoViewTextNews()
{
    m_aFeatured.clear();
    m_aLive.clear();
}

int CIoViewTextNews::GetSharedTab()
{
    CMainFrame* pMain = TextNewsFrame();
    return pMain && pMain->m_pNewWndTB ? pMain->m_pNewWndTB->m_iTextNewsTab : s_iSharedTabFallback;
}

void CIoViewTextNews::SetSharedTab(int iTab)
{
    CMainFrame* pMain = TextNewsFrame();
    if (pMain && pMain->m_pNewWndTB)
        pMain->m_pNewWndTB->m_iTextNewsTab = iTab;
    else
        s_iSharedTabFallback = iTab;
}

int CIoViewTextNews::OnCreate(LPCREATESTRUCT)
{
    // The base creation is not run: the view makes its own children.
    InitialIoViewFace(this);
    const DWORD dwList = WS_CHILD | WS_CLIPSIBLINGS;
    if (!m_ListFeatured.Create(dwList | WS_VISIBLE, CRect(0, 0, 0, 0), this, kFeaturedListId))
        return -1;
    m_ListLive.Create(dwList, CRect(0, 0, 0, 0), this, kLiveListId);
    for (CListEx* pList : {&m_ListFeatured, &m_ListLive}) {
        pList->SetGridLines(FALSE);
        pList->InsertColumn(0, L"", LVCFMT_CENTER, 30);
        pList->InsertColumn(1, L"", LVCFMT_LEFT, 200);
        pList->InsertColumn(2, L"", LVCFMT_RIGHT, 60);
    }
    ApplyListColours();
    if (m_pAbsCenterManager)
        m_iLiveColumn = m_pAbsCenterManager->GetNewsRequestId();
    const int aIds[4] = {kFeaturedVScrollId, kFeaturedHScrollId, kLiveVScrollId, kLiveHScrollId};
    for (int i = 0; i < 4; ++i) {
        const bool bVert = i % 2 == 0;
        m_aBars[i].Create(WS_CHILD | (bVert ? SBS_VERT : SBS_HORZ), this, CRect(0, 0, 0, 0), UINT(aIds[i]));
        m_aBars[i].SetScrollRange(0, 10);
        m_aBars[i].SetFaceChemeColor(GetIoViewColor(ESCBackground));
        m_aBars[i].AddMsgListener(this);
    }
    m_ListFeatured.SetScrollBar(&m_aBars[1], &m_aBars[0]);
    m_ListLive.SetScrollBar(&m_aBars[3], &m_aBars[2]);
    ApplyListFonts();
    LayoutColumns();
    if (!m_uLoadTimer)
        m_uLoadTimer = SetTimer(kTimerLoadMore, kTimerLoadMoreMs, nullptr);
    if (!m_uPushTimer)
        m_uPushTimer = SetTimer(kTimerUpdatePush, kTimerUpdatePushMs, nullptr);
    if (m_iShowTab)
        BuildTabs();
    m_wndWeb.Create(kWebId, this, CRect(0, 0, 0, 0), L"alias://calendar");
    SwitchTab(GetSharedTab());
    return 0;
}

void CIoViewTextNews::BuildTabs()
{
    const CString aCaptions[2] = {L"实时解盘", L"精品资讯"};
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lstrcpyn(lf.lfFaceName, gFontFactory.GetExistFontName(L"Arial"), LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(&font);
    int x = 0;
    for (int i = 0; i < 2; ++i) {
        const CString StrCaption = LgConvertTS(aCaptions[i]);
        const int w = dc.GetTextExtent(StrCaption).cx + 10;
        CNCButton& b = m_mapTabs[i];
        b.CreateButton(StrCaption, CRect(x, 0, x + w, kTabHeight), this, nullptr, 0, UINT(i));
        b.SetFont(lf.lfFaceName, 13.f * 0.75f);
        b.SetTextFrameColor(Gdiplus::Color(0xFF323232), Gdiplus::Color(0xFF2D2D2D), Gdiplus::Color(0xFF0245EE));
        b.SetTextColor(Gdiplus::Color(0xFFBEBEBE), Gdiplus::Color(0xFFFFFFFF), Gdiplus::Color(0xFFFFFFFF));
        b.SetTextBkgColor(Gdiplus::Color(0xFF191919), Gdiplus::Color(0xFF2D2D2D), Gdiplus::Color(0xFF0245EE));
        b.SetCheck(i == 0, FALSE);
        x += w;
    }
    dc.SelectObject(pOld);
}

void CIoViewTextNews::OnDestroy()
{
    if (m_uLoadTimer)
        KillTimer(kTimerLoadMore);
    if (m_uPushTimer)
        KillTimer(kTimerUpdatePush);
    m_uLoadTimer = m_uPushTimer = 0;
    if (--s_iLiveCount == 0 && m_pAbsCenterManager) {
        CMmmiNewsReqDelPush Req;
        m_pAbsCenterManager->RequestData(Req, -1, 0);
    }
    CIoViewBase::OnDestroy();
}

void CIoViewTextNews::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutColumns();
    LayoutChildren();
}

void CIoViewTextNews::LayoutChildren()
{
    CRect rc;
    GetClientRect(&rc);
    if (m_iShowTab)
        rc.top += kTabHeight;
    for (CWnd* p : {static_cast<CWnd*>(&m_ListFeatured), static_cast<CWnd*>(&m_ListLive), static_cast<CWnd*>(&m_wndWeb)})
        if (p->m_hWnd)
            p->MoveWindow(rc);
}

BOOL CIoViewTextNews::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewTextNews::OnPaint()
{
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (m_iShowTab)
        PaintTabs(&dc);
}

void CIoViewTextNews::PaintTabs(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    rc.bottom = rc.top + kTabHeight;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC, std::max(1, rc.Width()), kTabHeight);
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(CRect(0, 0, rc.Width(), kTabHeight), RGB(0x19, 0x19, 0x19));
    {
        Gdiplus::Graphics g(mem.GetSafeHdc());
        for (auto& [id, b] : m_mapTabs)
            b.DrawButton(&g);
    }
    pDC->BitBlt(0, 0, rc.Width(), kTabHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
}

void CIoViewTextNews::OnMouseMove(UINT nFlags, CPoint point)
{
    int iHover = -1;
    for (auto& [id, b] : m_mapTabs)
        if (b.PtInButton(point))
            iHover = id;
    if (iHover != m_iHoverTab) {
        if (m_mapTabs.count(m_iHoverTab))
            m_mapTabs[m_iHoverTab].MouseLeave();
        if (m_mapTabs.count(iHover))
            m_mapTabs[iHover].MouseHover();
        m_iHoverTab = iHover;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewTextNews::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_mapTabs.count(m_iHoverTab))
        m_mapTabs[m_iHoverTab].MouseLeave();
    m_iHoverTab = -1;
    return 0;
}

void CIoViewTextNews::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (auto& [id, b] : m_mapTabs)
        if (b.PtInButton(point) && !b.GetCheck()) {
            SwitchTab(id);
            break;
        }
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewTextNews::OnLButtonUp(UINT nFlags, CPoint point)
{
    for (auto& [id, b] : m_mapTabs)
        if (b.PtInButton(point))
            b.LButtonUp();
    CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewTextNews::SwitchTab(int iTab)
{
    for (auto& [id, b] : m_mapTabs)
        b.SetCheck(id == iTab, FALSE);
    SendMessage(WM_COMMAND, WPARAM(iTab), 0);
    if (m_hWnd)
        InvalidateRect(CRect(0, 0, 10000, kTabHeight), FALSE);
}

BOOL CIoViewTextNews::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iCmd = int(LOWORD(wParam));
    if (lParam == 0 && iCmd >= 0 && iCmd <= 2) {
        SetSharedTab(iCmd);
        if (m_ListFeatured.m_hWnd)
            m_ListFeatured.ShowWindow(iCmd == 1 ? SW_SHOW : SW_HIDE);
        if (m_ListLive.m_hWnd)
            m_ListLive.ShowWindow(iCmd == 0 ? SW_SHOW : SW_HIDE);
        if (m_wndWeb.m_hWnd)
            m_wndWeb.ShowWindow(iCmd == 2 ? SW_SHOW : SW_HIDE);
        for (int i = 0; i < 4; ++i)
            if (m_aBars[i].m_hWnd)
                m_aBars[i].ShowWindow(SW_HIDE);
    }
    return CIoViewBase::OnCommand(wParam, lParam);
}

// ---- XML -------------------------------------------------------------------------------------------

bool CIoViewTextNews::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || TextNewsWide(pszType) != GetIoViewXmlName())
        return false;
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    m_iShowTab = 1;
    if (const char* psz = pElement->Attribute("ShowTab"); psz && *psz)
        m_iShowTab = std::atoi(psz);
    return true;
}

CString CIoViewTextNews::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), CStringA(CW2A(GetIoViewXmlName(), CP_UTF8)).GetString());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), CStringA(CW2A(m_StrTabName, CP_UTF8)).GetString());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), CStringA(CW2A(m_StrTabTradName, CP_UTF8)).GetString());
    Element.SetAttribute("ShowTab", m_iShowTab);
    return FinishIoViewXml(Element);
}

CString CIoViewTextNews::GetDefaultXML()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), CStringA(CW2A(GetIoViewXmlName(), CP_UTF8)).GetString());
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Element.Accept(&Printer);
    return CString(CA2W(Printer.CStr(), CP_UTF8));
}

void CIoViewTextNews::SetChildFrameTitle()
{
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(CString());
}

// ---- activation and drawing state -------------------------------------------------------------------

void CIoViewTextNews::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    SetChildFrameTitle();
    const int iTab = GetSharedTab();
    if (!m_iShowTab)
        PostMessage(WM_COMMAND, WPARAM(iTab), 0);
    else
        SwitchTab(iTab);
}

void CIoViewTextNews::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    if (m_ListFeatured.m_hWnd)
        m_ListFeatured.RedrawWindow();
}

void CIoViewTextNews::LockRedraw()
{
    if (m_bRedrawLocked)
        return;
    m_bRedrawLocked = true;
    for (CWnd* p : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_ListFeatured), static_cast<CWnd*>(&m_ListLive)})
        if (p->m_hWnd)
            p->SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewTextNews::UnLockRedraw()
{
    if (!m_bRedrawLocked)
        return;
    m_bRedrawLocked = false;
    for (CWnd* p : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_ListFeatured), static_cast<CWnd*>(&m_ListLive)})
        if (p->m_hWnd)
            p->SendMessage(WM_SETREDRAW, TRUE, 0);
}

bool CIoViewTextNews::UiNotifyUpdate()
{
    if (m_ListFeatured.m_hWnd) {
        m_ListFeatured.RedrawWindow();
        m_ListFeatured.Invalidate();
    }
    return true;
}

void CIoViewTextNews::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind == 0 || iKind == 2) {
        ApplyListFonts();
        LayoutColumns();
    }
    if (iKind == 2)
        for (CXScrollBar& b : m_aBars) {
            b.InitResurceId(FALSE);
            if (b.m_hWnd)
                b.Invalidate();
        }
    if (iKind > 2)
        return;
    ApplyListColours();
    for (CListEx* pList : {&m_ListFeatured, &m_ListLive})
        if (pList->m_hWnd)
            pList->Invalidate();
}

void CIoViewTextNews::ApplyListColours()
{
    // The light grey of the dark skins is unreadable on a light background: there the face's
    // text colour is taken.
    const COLORREF clrBk = GetIoViewColor(ESCBackground);
    const bool bLight = GetRValue(clrBk) * 299 + GetGValue(clrBk) * 587 + GetBValue(clrBk) * 114 > 128000;
    const COLORREF clrText = bLight ? GetIoViewColor(ESCText) : RGB(0xB7, 0xB7, 0xB7);
    for (CListEx* pList : {&m_ListFeatured, &m_ListLive}) {
        pList->SetBkColor(clrBk);
        pList->SetTextColors(clrText, RGB(0xEE, 0x45, 0x02));
    }
}

void CIoViewTextNews::ApplyListFonts()
{
    if (!m_ListFeatured.m_hWnd)
        return;
    const LOGFONT* pFont = GetIoViewFont(ESFText);
    if (!pFont)
        return;
    for (CListEx* pList : {&m_ListFeatured, &m_ListLive})
        for (int c : {1, 2})
            pList->SetColumnFont(c, pFont);
    m_ListFont = *pFont;
    m_ListFont.lfHeight += m_ListFont.lfHeight < 0 ? -2 : 2;
}

void CIoViewTextNews::LayoutColumns()
{
    CRect rc;
    GetClientRect(&rc);
    const int iWidth = rc.IsRectEmpty() ? 500 : rc.Width();
    int iTime = 60;
    if (m_hWnd) {
        CClientDC dc(this);
        CFont font;
        if (m_ListFont.lfFaceName[0] && font.CreateFontIndirect(&m_ListFont)) {
            CFont* pOld = dc.SelectObject(&font);
            iTime = dc.GetTextExtent(L" 01-01 ").cx + 10;
            dc.SelectObject(pOld);
        }
    }
    for (CListEx* pList : {&m_ListFeatured, &m_ListLive}) {
        pList->SetColumnWidth(0, 30);
        pList->SetColumnWidth(2, iTime);
        pList->SetColumnWidth(1, std::max(0, iWidth - 30 - iTime));
    }
}

// ---- requests ----------------------------------------------------------------------------------------

void CIoViewTextNews::RequestViewData()
{
    if (!m_pAbsCenterManager)
        return;
    CMmiNewsReqTitleList Featured;
    Featured.m_iIndexID = kFeaturedColumn;
    Featured.m_iStart = 0;
    Featured.m_iCount = kPageCount;
    m_pAbsCenterManager->RequestData(Featured, -1, 0);
    CMmiNewsReqTitleList Live;
    Live.m_iIndexID = m_iLiveColumn;
    Live.m_iStart = 0;
    Live.m_iCount = kPageCount;
    m_pAbsCenterManager->RequestData(Live, -1, 0);
    RegisterNewsPush();
}

void CIoViewTextNews::RegisterNewsPush()
{
    if (!m_pAbsCenterManager)
        return;
    CMmmiNewsReqAddPush Featured;
    m_pAbsCenterManager->RequestData(Featured, -1, 0);
    CMmmiNewsReqAddPush Live;
    Live.m_iIndexID = m_iLiveColumn;
    m_pAbsCenterManager->RequestData(Live, -1, 0);
}

void CIoViewTextNews::UpdateNewsPush()
{
    if (!m_pAbsCenterManager)
        return;
    CMmmiNewsReqUpdatePush Featured;
    Featured.m_iIndexID = kFeaturedColumn;
    m_pAbsCenterManager->RequestData(Featured, -1, 0);
    CMmmiNewsReqUpdatePush Live;
    Live.m_iIndexID = m_iLiveColumn;
    m_pAbsCenterManager->RequestData(Live, -1, 0);
}

void CIoViewTextNews::LoadMore(int iPos, bool bUnconditional)
{
    if (m_iLoadedCount < 1)
        return;
    if (!bUnconditional) {
        CRect rc;
        GetClientRect(&rc);
        if (m_ListFeatured.GetTotalHeight() - iPos >= 2 * rc.Height())
            return;
    }
    m_bAppendFeatured = m_bAppendLive = true;
    if (m_pAbsCenterManager) {
        CMmiNewsReqTitleList Req;
        Req.m_iStart = m_iLoadedCount;
        Req.m_iCount = kPageCount;
        m_pAbsCenterManager->RequestData(Req, -1, 0);
    }
    m_iLoadedCount = 0;
}

void CIoViewTextNews::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerLoadMore) {
        if (m_ListFeatured.m_hWnd && m_ListFeatured.GetItemCount() > 1 && m_ListFeatured.GetColumnCount() > 0 &&
            m_ListFeatured.IsItemVisible(m_ListFeatured.GetItemCount() - 1) && m_iLoadedCount > 0)
            LoadMore(0, true);
    } else if (nIDEvent == kTimerUpdatePush) {
        UpdateNewsPush();
    }
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTextNews::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    m_iScrollPos = int(nPos);
    LoadMore(m_iScrollPos, false);
    CIoViewBase::OnVScroll(nSBCode, nPos, pScrollBar);
}

// ---- answers -----------------------------------------------------------------------------------------

void CIoViewTextNews::OnVDataNewsTitleUpdate(const CNewsInfoArray& aNews)
{
    if (aNews.IsEmpty())
        return;
    MergeTitles(aNews, aNews[0].m_iIndexID);
}

void CIoViewTextNews::MergeTitles(const CNewsInfoArray& aNews, int iColumn)
{
    const DWORD dwNow = ::GetTickCount();
    const auto Accept = [&](bool& bAppend, DWORD& dwTick, std::deque<T_NewsInfo>& aStore) {
        if (bAppend) {
            bAppend = false;
            return true;
        }
        if (dwNow - dwTick < DWORD(kRefreshGapMs) && dwTick != 0 && !aStore.empty())
            return false;
        dwTick = dwNow;
        aStore.clear();
        return true;
    };
    if (iColumn == kFeaturedColumn && !Accept(m_bAppendFeatured, m_dwFeaturedTick, m_aFeatured))
        return;
    if (iColumn == m_iLiveColumn && iColumn != kFeaturedColumn && !Accept(m_bAppendLive, m_dwLiveTick, m_aLive))
        return;
    for (INT_PTR i = 0; i < aNews.GetSize(); ++i)
        (aNews[i].m_iIndexID == m_iLiveColumn ? m_aLive : m_aFeatured).push_back(aNews[i]);
    if (iColumn == kFeaturedColumn)
        RefillList(m_aFeatured, m_ListFeatured);
    else if (iColumn == m_iLiveColumn)
        RefillList(m_aLive, m_ListLive);
}

void CIoViewTextNews::RefillList(std::deque<T_NewsInfo>& aStore, CListEx& List)
{
    if (!List.m_hWnd)
        return;
    if (GetBiSplitTrackDelFlag() || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!aStore.empty()) {
        List.DeleteAllItems();
        for (size_t i = 0; i < aStore.size(); ++i) {
            List.InsertItem(int(i), L"");
            FillNewsRow(aStore[i], int(i), int(i), List);
        }
    }
    m_iLoadedCount = int(aStore.size());
    LayoutColumns();
    List.Invalidate();
}

int CIoViewTextNews::TodayYmd() const
{
    const CGmtTime now = m_pAbsCenterManager ? m_pAbsCenterManager->GetServerTime() : CGmtTime(std::time(nullptr));
    return GetMarketDate(now);
}

CString CIoViewTextNews::TimeText(const CString& StrTime, int iTodayYmd)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ParseNewsTime(StrTime, y, mo, d, h, mi, s))
        return StrTime;
    CString Str;
    // The whole date decides "today": the same day of another month is another day.
    if (y * 10000 + mo * 100 + d == iTodayYmd)
        Str.Format(L"%02d:%02d", h, mi);
    else
        Str.Format(L"%02d-%02d", mo, d);
    return Str;
}

void CIoViewTextNews::FillNewsRow(const T_NewsInfo& News, int iRow, int iStoreIndex, CListEx& List)
{
    List.SetItemText(iRow, 2, TimeText(News.m_StrTimeUpdate, TodayYmd()));
    List.SetItemText(iRow, 1, News.m_StrContent);
    // The row keeps its entry's place in the store, which appending does not move.
    List.SetItemData(iRow, DWORD_PTR(iStoreIndex + 1));
    List.SetItemText(iRow, 0, L"■");
    if (const LOGFONT* pFont = GetIoViewFont(ESFText)) {
        List.SetColumnFont(1, pFont);
        List.SetColumnFont(2, pFont);
        m_ListFont = *pFont;
    }
}

void CIoViewTextNews::OnVDataNewsPushTitle(const T_NewsInfo& News)
{
    if (News.m_iInfoIndex <= 0 || News.m_StrTimeUpdate.IsEmpty())
        return;
    std::deque<T_NewsInfo>* pStore = nullptr;
    CListEx* pList = nullptr;
    if (News.m_iIndexID == kFeaturedColumn)
        pStore = &m_aFeatured, pList = &m_ListFeatured;
    else if (News.m_iIndexID == m_iLiveColumn)
        pStore = &m_aLive, pList = &m_ListLive;
    if (!pStore)
        return;
    pStore->push_back(News);
    if (!pList->m_hWnd)
        return;
    pList->InsertItem(0, L"");
    FillNewsRow(News, 0, int(pStore->size()) - 1, *pList);
    pList->Invalidate();
}

const T_NewsInfo* CIoViewTextNews::EntryOfRow(const CListEx& List, int iRow) const
{
    const DWORD_PTR dw = List.GetItemData(iRow);
    const std::deque<T_NewsInfo>& aStore = List.GetDlgCtrlID() == kLiveListId ? m_aLive : m_aFeatured;
    if (dw == 0 || dw > aStore.size())
        return nullptr;
    return &aStore[size_t(dw - 1)];
}

LRESULT CIoViewTextNews::OnRowClicked(WPARAM wParam, LPARAM lParam)
{
    const int iRow = int(wParam);
    const int iList = int(lParam);
    CListEx& List = iList == kLiveListId ? m_ListLive : m_ListFeatured;
    if (iList == kLiveListId)
        m_iSelectedLiveRow = iRow;
    const T_NewsInfo* pEntry = EntryOfRow(List, iRow);
    if (!pEntry || pEntry->m_iInfoIndex < 1 || pEntry->m_StrTimeUpdate.IsEmpty())
        return 0;
    m_CurrentNews = *pEntry;
    m_iCurrentList = iList;
    if (m_pAbsCenterManager) {
        CMmiNewsReqNewsContent Req;
        Req.m_iInfoIndex = pEntry->m_iInfoIndex;
        m_pAbsCenterManager->RequestData(Req, -1, 0);
    }
    return 0;
}

LRESULT CIoViewTextNews::OnAskFocus(WPARAM, LPARAM)
{
    // No focus while the quick search is open: the typing is its.
    CMainFrame* pMain = TextNewsFrame();
    CWnd* pSpirit = pMain ? pMain->GetKeyBoardDlg() : nullptr;
    return pSpirit && ::IsWindow(pSpirit->GetSafeHwnd()) && pSpirit->IsWindowVisible() ? 0 : 1;
}

CString CIoViewTextNews::LinkOf(const CString& StrContent)
{
    const CString StrHead = StrContent.Left(8);
    if (StrHead.Left(4).CompareNoCase(L"www.") == 0)
        return L"https://" + StrContent;
    if (StrContent.Left(7).CompareNoCase(L"http://") == 0 || StrHead.CompareNoCase(L"https://") == 0)
        return StrContent;
    return CString();
}

void CIoViewTextNews::OnVDataNewsContentUpdate(const T_NewsInfo& News)
{
    if (!IsActive())
        return;
    if (!News.m_StrContent.IsEmpty() && News.m_iInfoIndex != m_CurrentNews.m_iInfoIndex)
        return;
    // The dialog opens after the center manager's call has returned.
    m_PendingContent = News;
    m_bContentPending = true;
    if (m_hWnd)
        PostMessage(UM_ShowContent, 0, 0);
}

LRESULT CIoViewTextNews::OnShowContent(WPARAM, LPARAM)
{
    if (!m_bContentPending)
        return 0;
    m_bContentPending = false;
    const T_NewsInfo News = m_PendingContent;
    if (News.m_StrContent.IsEmpty()) {
        ShowNewsDialog(CString(), kExpiredText, CString());
        return 0;
    }
    const CString StrHead = News.m_StrContent.Left(4);
    if (StrHead.CompareNoCase(L"www.") == 0 || StrHead.CompareNoCase(L"http") == 0) {
        // Only web addresses open; a featured link keeps its own entry's title.
        const CString StrUrl = LinkOf(News.m_StrContent);
        CString StrTitle = m_CurrentNews.m_StrContent;
        if (m_iCurrentList == kLiveListId && m_ListLive.m_hWnd)
            StrTitle = m_ListLive.GetItemText(m_iSelectedLiveRow, 1);
        if (!StrUrl.IsEmpty())
            ShowNewsLink(StrTitle, StrUrl);
        m_CurrentNews.m_iInfoIndex = -1;
        return 0;
    }
    CString StrTime;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (ParseNewsTime(m_CurrentNews.m_StrTimeUpdate, y, mo, d, h, mi, s))
        StrTime.Format(L"%02d/%02d/%04d %02d:%02d", mo, d, y, h, mi);
    ShowNewsDialog(m_CurrentNews.m_StrContent, News.m_StrContent, StrTime);
    m_CurrentNews.m_iInfoIndex = -1;
    return 0;
}

void CIoViewTextNews::ShowNewsDialog(const CString& StrTitle, const CString& StrBody, const CString& StrTime)
{
    CDlgNews Dlg(this);
    Dlg.m_StrTitle = StrTitle;
    Dlg.m_StrBody = StrBody;
    Dlg.m_StrTime = StrTime;
    Dlg.DoModal();
}

void CIoViewTextNews::ShowNewsLink(const CString& StrTitle, const CString& StrUrl)
{
    // The frame shows the address as a tab of its news-detail window (both texts freed there).
    if (CMainFrame* pMain = TextNewsFrame())
        pMain->SendMessage(UM_BrowserPopup, WPARAM(new CString(StrTitle)), LPARAM(new CString(StrUrl)));
}

// ---- keys and menu ----------------------------------------------------------------------------------

BOOL CIoViewTextNews::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_RBUTTONDOWN) {
        ShowContextMenu();
        return TRUE;
    }
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F7 && IsWindowVisible()) {
        if (CMainFrame* pMain = TextNewsFrame()) {
            pMain->ToggleViewZoom(this);
            return TRUE;
        }
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewTextNews::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kMenuContext))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup) {
        Menu.DestroyMenu();
        return;
    }
    // Broker names belong to the Hong Kong panels: nothing here shows them.
    pPopup->EnableMenuItem(63046, MF_BYCOMMAND | MF_GRAYED);
    if (CNewMenu* pInsert = pPopup->GetSubMenu(L"插入内容"))
        AppendIoViewsMenu(pInsert, IsLockedSplit());
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, {});
    CPoint pt;
    ::GetCursorPos(&pt);
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_VERTICAL, pt.x, pt.y, pOwner);
    Menu.DestroyMenu();
}
