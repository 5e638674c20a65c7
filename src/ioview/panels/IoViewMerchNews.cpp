/*
 * Steers the splitter pane, the tab bar and the embedded page from a few shared fields: the
 * merchandise, the current tab, m_bStock, m_bOpen and m_bPageReady. FromXml and
 * OnVDataMerchChanged set the merchandise, OnLButtonDown the tab and the open state, and
 * RequestViewData turns them into JSON for CallPage, silently dropping the request while a
 * condition is unmet. m_bOpen has to be set before OpenPane, whose refresh and request test it.
 * The pane's height belongs to the parent splitter, looked up anew for each change, so without a
 * fitting one the pane methods do nothing.
 */
#include "ioview/panels/IoViewMerchNews.h"

#include "app/MainFrm.h"
#include "cefclient/JsBridgeRegistry.h"
#include "common/MemDC.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/WebPageCalls.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/MerchPageXml.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CIoViewMerchNews, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMerchNews, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// One constant for reading and writing, so the two cannot drift apart.
const char kMerchNewsXmlName[] = "IoViewMerchNews";

// The markets whose stocks have news pages: Shanghai, Shenzhen and their boards.
const int kMerchNewsMarkets[] = {1, 2, 7, 101, 1001, 1002, 1004, 1008, 1101};

// A COLORREF carries no alpha, so 255 is supplied to make the colour opaque.
Gdiplus::Color MerchNewsArgb(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

}  // namespace

CIoViewMerchNews::CIoViewMerchNews() = default;

CIoViewMerchNews::~CIoViewMerchNews()
{
    DeleteBarButtons();
}

void CIoViewMerchNews::DeleteBarButtons()
{
    // The button was given the image's raw pointer in OnCreate, so it goes before the image does.
    m_pFoldButton.reset();
    m_pFoldImage.reset();
    m_aTabButtons.clear();
}

// Both tests must hold: kind 1 in market 3 is no news stock, since 3 is not in the list. Null
// gives false.
bool CIoViewMerchNews::IsNewsStock(const CMerch* pMerch)
{
    if (!pMerch)
        return false;
    const int iKind = int(GetMerchKind(pMerch));
    if (iKind != 1 && iKind != 4)
        return false;
    const int iMarketId = pMerch->GetMarketId();
    return std::find(std::begin(kMerchNewsMarkets), std::end(kMerchNewsMarkets), iMarketId) !=
           std::end(kMerchNewsMarkets);
}

CPolygonButton* CIoViewMerchNews::GetTabButton(int i) const
{
    return i >= 0 && i < int(m_aTabButtons.size()) ? m_aTabButtons[size_t(i)].get() : nullptr;
}

CBiSplitterWnd* CIoViewMerchNews::FindParentSplitter() const
{
    // The pane's sizes are those of the lower pane of a stacked splitter; any other splitter
    // (side by side, or the view above) keeps its own layout.
    CWnd* pChild = const_cast<CIoViewMerchNews*>(this);
    // Climbs the parents with pChild one step behind, so at the first splitter pChild is the
    // direct child through which this view hangs. That splitter ends the search even when it does
    // not fit; one further up is never tried. Before the window exists the loop does not run and
    // the result is null.
    for (CWnd* pWnd = m_hWnd ? GetParent() : nullptr; pWnd; pChild = pWnd, pWnd = pWnd->GetParent())
        if (auto* pSplitter = DYNAMIC_DOWNCAST(CBiSplitterWnd, pWnd))
            return !pSplitter->BeVSplit() && pSplitter->GetPaneView(1) == pChild ? pSplitter : nullptr;
    return nullptr;
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewMerchNews::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_wndBrowser.SetBackColor(GetIoViewColor(ESCBackground));
    // Created with an empty rectangle, as OnSize places it later. A failure does not stop the
    // view: the bar still works, and later code tests the browser's window before using it.
    if (m_wndBrowser.Create(kBrowserId, this, CRect(0, 0, 0, 0), CString()))
        ShowBrowserWhenAddressed();

    DeleteBarButtons();
    m_pFoldImage.reset(ImageFromIDResource(kFoldImageId, L"PNG"));
    m_pFoldButton = std::make_unique<CNCButton>();
    m_pFoldButton->CreateButton(L"", CRect(0, 0, kBarHeight, kBarHeight), this, m_pFoldImage.get(), 2, 0);
    m_pFoldButton->SetClientDC(TRUE);
    m_pFoldButton->SetVisiable(TRUE);

    m_aTabDefs = {{0, L"新闻"}, {1, L"公告"}, {2, L"研报"}, {3, L"板块"}};
    const CNCButton::T_NcFont Font(gFontFactory.GetExistFontName(L"Arial"), 9.0f, 0);
    for (size_t i = 0; i < m_aTabDefs.size(); ++i) {
        auto pTab = std::make_unique<CPolygonButton>();
        // Tabs start right of the square fold button: tab 0 spans 23 to 123, tab 1 spans 123 to
        // 223.
        const int iLeft = kBarHeight + kTabWidth * int(i);
        pTab->CreateButton(LgConvertTS(m_aTabDefs[i].m_StrCaption), CRect(iLeft, 0, iLeft + kTabWidth, kBarHeight),
                           this, kTabIdFirst + UINT(i), 20, 0);
        pTab->SetImageCount(3);  // drawn by state: the current tab shows pressed
        pTab->SetFont(Font);
        pTab->SetTextOffPos(0, 2);
        pTab->SetClientDC(TRUE);
        m_aTabButtons.push_back(std::move(pTab));
    }
    // The pressed look has to agree with m_iCurTab, which starts at 0.
    if (!m_aTabButtons.empty())
        m_aTabButtons.front()->LButtonDown(TRUE);
    ApplyBarColours();
    if (CBiSplitterWnd* pSplitter = FindParentSplitter())
        pSplitter->SetRadioXml(kFoldedRatio);
    m_bOpen = false;
    // Set once the buttons exist; until then clicks on the bar are ignored and OnVDataMerchChanged
    // sends no request.
    m_bCreated = true;
    return 0;
}

void CIoViewMerchNews::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    // A resized splitter has a new height, so the hidden position has to be worked out again.
    if (!m_bStock)
        HidePane();
    // The page starts at row 24, under the 23 bar rows and the separator line. The cast keeps the
    // subtraction signed: a height of 200 leaves 176, while 20 gives -4 and is clamped to 0.
    if (m_wndBrowser.m_hWnd)
        m_wndBrowser.MoveWindow(0, kBarHeight + 1, cx, std::max(0, cy - int(kBarHeight) - 1));
}

BOOL CIoViewMerchNews::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself, so erasing first would only flicker.
    return TRUE;
}

void CIoViewMerchNews::ShowBrowserWhenAddressed()
{
    // The address may be stored before or after the browser window is created, so both OnCreate
    // and StorePageAddress come here. SW_SHOWNA shows the page without taking the activation.
    // While hidden, the browser leaves the area to the notice drawn by OnPaint.
    if (m_wndBrowser.m_hWnd)
        m_wndBrowser.ShowWindow(m_wndBrowser.GetUrl().IsEmpty() ? SW_HIDE : SW_SHOWNA);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewMerchNews::ApplyBarColours()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCButtonText);
    const T_SkinThreeColor TextBk = pSkin->GetThreeColor(ESTCButtonBk);
    const COLORREF clrFrame = pSkin->GetOneColor(ESOCToolBarSep);
    const COLORREF clrBack = pSkin->GetOneColor(ESOCToolBarBk);
    // The fold button and the tabs get the same colours, the frame one colour in its three states.
    auto apply = [&](CNCButton& Btn) {
        Btn.SetTextColor(Text);
        Btn.SetTextBkgColor(TextBk);
        Btn.SetTextFrameColor(MerchNewsArgb(clrFrame), MerchNewsArgb(clrFrame), MerchNewsArgb(clrFrame));
        Btn.SetBtnBkgColor(clrBack);
    };
    for (auto& pTab : m_aTabButtons)
        apply(*pTab);
    if (m_pFoldButton)
        apply(*m_pFoldButton);
}

// Draws the bar into a bitmap and copies it in one go. For anything but a news stock only the
// background is drawn, with no buttons.
void CIoViewMerchNews::PaintBar(CDC& dc, int iWidth)
{
    CSkinManager* pSkin = CSkinManager::Ins();
    CDC dcBar;
    dcBar.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, iWidth, kBarHeight);
    CBitmap* pOldBmp = dcBar.SelectObject(&bmp);
    dcBar.FillSolidRect(CRect(0, 0, iWidth, kBarHeight), pSkin->GetOneColor(ESOCToolBarBk));
    {
        // The inner block ends the Graphics object before the copy, so its drawing has reached the
        // bitmap by then.
        Gdiplus::Graphics g(dcBar.GetSafeHdc());
        if (m_bStock) {
            // Counts the visible tabs only, so that a hidden one leaves no gap: with tab 1 hidden,
            // tab 2 moves to 123.
            int n = 0;
            for (auto& pTab : m_aTabButtons) {
                if (!pTab->IsVisiable())
                    continue;
                const int iLeft = kBarHeight + kTabWidth * n++;
                pTab->SetRect(CRect(iLeft, 0, iLeft + kTabWidth, kBarHeight));
                pTab->DrawButton(&g);
            }
            if (m_pFoldButton)
                m_pFoldButton->DrawButton(&g);
        }
    }
    dc.BitBlt(0, 0, iWidth, kBarHeight, &dcBar, 0, 0, SRCCOPY);
    // A bitmap must not be selected in a DC when it is deleted, and bmp is destroyed before dcBar.
    dcBar.SelectObject(pOldBmp);
}

void CIoViewMerchNews::OnPaint()
{
    // Constructed ahead of the early returns, because it validates the update region; without that
    // Windows would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // During a drag nothing is drawn and redrawing stays locked until the first paint after it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    CRect rcBody = rcClient;
    // In a window lower than the bar the body becomes empty instead of turning upside down.
    rcBody.top = std::min<int>(rcClient.bottom, kBarHeight);
    dc.FillSolidRect(rcBody, GetIoViewColor(ESCBackground));
    {
        CPen pen(PS_SOLID, 1, CSkinManager::Ins()->GetOneColor(ESOCToolBarSep));
        CPen* pOldPen = dc.SelectObject(&pen);
        // Row 23 lies between the bar (rows 0 to 22) and the browser, which starts at row 24, so
        // neither covers the line.
        dc.MoveTo(0, kBarHeight);
        dc.LineTo(rcClient.right, kBarHeight);
        dc.SelectObject(pOldPen);
    }
    PaintBar(dc, rcClient.Width());
    // An unconfigured page: the pane says why it is empty.
    if (m_bStock && m_wndBrowser.GetUrl().IsEmpty() && rcBody.Height() > int(kBarHeight)) {
        CFont* pOld = nullptr;
        if (CFont* pFont = GetIoViewFontObject(ESFNormal))
            pOld = dc.SelectObject(pFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetIoViewColor(ESCText));
        // Keeps the notice clear of the separator line.
        rcBody.top += 1;
        dc.DrawText(LgConvertTS(L"未配置商品资讯页面地址"), rcBody, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            dc.SelectObject(pOld);
    }
}

// ---- mouse -------------------------------------------------------------------------------------

void CIoViewMerchNews::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The fold button is tested first and toggles the pane; otherwise the click goes to the first
    // visible tab under the point. The base class gets the click in either case.
    if (m_bStock && m_bCreated) {
        if (m_pFoldButton && m_pFoldButton->PtInButton(point)) {
            m_bOpen = !m_bOpen;
            if (m_bOpen) {
                // The check state follows m_bOpen: 1 while open, 0 once folded.
                m_pFoldButton->SetCheck(1, TRUE);
                OpenPane();
            } else {
                m_pFoldButton->SetCheck(0, TRUE);
                FoldPane();
            }
        } else {
            for (int i = 0; i < int(m_aTabButtons.size()); ++i) {
                CPolygonButton* pTab = m_aTabButtons[size_t(i)].get();
                if (!pTab->IsVisiable() || !pTab->PtInButton(point))
                    continue;
                // A tab also unfolds the pane. With tab 0 current and tab 2 clicked on a folded
                // pane, the request made by OpenPane still names tab 0; the one after the switch
                // names tab 2.
                if (!m_bOpen) {
                    m_bOpen = true;
                    OpenPane();
                }
                // A click on the current tab of an open pane changes nothing and sends nothing.
                if (i != m_iCurTab) {
                    if (CPolygonButton* pOld = GetTabButton(m_iCurTab)) {
                        pOld->LButtonUp(TRUE);
                        pOld->MouseLeave(TRUE);  // the mouse is over the new tab
                    }
                    pTab->LButtonDown(TRUE);
                    m_iCurTab = i;
                    RequestViewData();
                }
                break;
            }
        }
    }
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewMerchNews::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bStock && m_pFoldButton) {
        if (m_pFoldButton->PtInButton(point)) {
            // Hover and leave are reported only on a change, not for every mouse move.
            if (!m_pFoldButton->IsHover())
                m_pFoldButton->MouseHover(TRUE);
        } else if (m_pFoldButton->IsHover()) {
            m_pFoldButton->MouseLeave(TRUE);
        }
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

// ---- the pane ----------------------------------------------------------------------------------

void CIoViewMerchNews::OpenPane()
{
    CBiSplitterWnd* pSplitter = FindParentSplitter();
    if (!pSplitter)
        return;
    CRect rc;
    pSplitter->GetClientRect(&rc);
    // The position is the height of the upper pane, cut to whole pixels: a splitter 801 high gives
    // 560 and leaves the rest to this view.
    const int iPos = int(rc.Height() * 0.7);
    // Already in place: the refresh, the request and the page load below are skipped as well.
    if (pSplitter->GetSplitterPos() == iPos)
        return;
    pSplitter->SetSplitterPos(iPos);
    // An open pane may be resized by hand; FoldPane and HidePane take that away again.
    pSplitter->SetCanDrag(true);
    RefreshLook();
    RequestViewData();
    if (CanLoadUrl())
        m_wndBrowser.LoadStoredUrlOrBlank(true);
}

void CIoViewMerchNews::FoldPane()
{
    CBiSplitterWnd* pSplitter = FindParentSplitter();
    if (!pSplitter)
        return;
    CRect rc;
    pSplitter->GetClientRect(&rc);
    // Leaves 35 pixels at the bottom, so a splitter 800 high is set to 765.
    const int iPos = rc.Height() - 35;
    if (pSplitter->GetSplitterPos() == iPos)
        return;
    pSplitter->SetSplitterPos(iPos);
    pSplitter->SetCanDrag(false);
    if (m_wndBrowser.m_hWnd && CanLoadUrl())
        m_wndBrowser.LoadStoredUrlOrBlank(false);
}

void CIoViewMerchNews::HidePane()
{
    CBiSplitterWnd* pSplitter = FindParentSplitter();
    if (!pSplitter)
        return;
    CRect rc;
    pSplitter->GetClientRect(&rc);
    // OnSize comes here again whenever the pane is resized, so a splitter already at full height
    // is left alone.
    if (pSplitter->GetSplitterNumerator() == rc.Height())
        return;
    // The upper pane takes the full height and nothing remains for this one. m_bOpen is not
    // touched.
    pSplitter->SetSplitterPos(rc.Height());
    pSplitter->SetCanDrag(false);
}

bool CIoViewMerchNews::CanLoadUrl()
{
    // Adds a condition to the base rule: without a browser window there is nothing to load into.
    if (!m_wndBrowser.m_hWnd)
        return false;
    return CIoViewBase::CanLoadUrl();
}

// ---- the page ----------------------------------------------------------------------------------

void CIoViewMerchNews::CallPage(const CString& StrFunction, const Json::Value& Value)
{
    // Without a page of its own the call would go to every page.
    const int iBrowserId = GetPageBrowserId();
    if (iBrowserId < 0)
        return;
    CJsBridgeRegistry::Instance()->ExecuteJs(StrFunction, Value, iBrowserId);
}

void CIoViewMerchNews::RefreshLook()
{
    // A folded page is not sent the style; it gets it when OpenPane calls this with m_bOpen set.
    if (m_bOpen && m_wndBrowser.m_hWnd)
        SendUpdateUserConfig(GetPageBrowserId());
    ApplyBarColours();
    // The bar and its line only, 24 rows; the width merely has to exceed any real one, as Windows
    // clips it to the client area.
    if (m_hWnd)
        InvalidateRect(CRect(0, 0, 100000, kBarHeight + 1), FALSE);
}

void CIoViewMerchNews::RequestViewData()
{
    // MarkPageReady only sets its flag, so a request dropped here is not repeated by it; someone
    // has to ask again afterwards.
    if (!m_bPageReady || !m_pMerchXml || !m_bOpen || !m_wndBrowser.m_hWnd)
        return;
    Json::Value Params(Json::objectValue);
    Params["marketId"] = m_pMerchXml->GetMarketId();
    // The page gets "code" as a UTF-8 string for a news stock but as the number 90000 otherwise,
    // so its type tells the two apart.
    if (IsNewsStock(m_pMerchXml))
        Params["code"] = std::string(CW2A(m_pMerchXml->GetCode(), CP_UTF8));
    else
        Params["code"] = int(kCodeNotStock);
    // The page is told the tab's id, not its position; a position outside the table falls back to
    // 0.
    const int iTab = m_iCurTab >= 0 && m_iCurTab < int(m_aTabDefs.size()) ? m_aTabDefs[size_t(m_iCurTab)].m_iId : 0;
    Params["id"] = iTab;
    CallPage(L"receiveStockInfo", Params);
    CallPage(L"changeStockIndex", Params);
}

bool CIoViewMerchNews::UiNotifyUpdate()
{
    RefreshLook();
    return true;
}

void CIoViewMerchNews::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind >= 0 && iKind <= 2) {
        if (m_wndBrowser.m_hWnd)
            m_wndBrowser.SetBackColor(GetIoViewColor(ESCBackground));
        RefreshLook();
    }
}

// ---- merchandise, keys, XML --------------------------------------------------------------------

void CIoViewMerchNews::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // The same merchandise again would otherwise fold a pane the user has just opened.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_bStock = IsNewsStock(pMerch);
    if (!m_bStock) {
        HidePane();
    } else if (m_bOpen) {
        // A new stock starts folded. With the flag cleared, the request below is dropped until the
        // pane is opened again.
        m_bOpen = false;
        FoldPane();
    }
    if (m_bCreated) {
        for (auto& pTab : m_aTabButtons)
            pTab->SetVisiable(TRUE);
        if (m_hWnd)
            Invalidate(FALSE);
        // After a change from an open stock pane to a non-stock, m_bOpen is still true, so the
        // page is sent the code 90000.
        RequestViewData();
    }
}

BOOL CIoViewMerchNews::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_F7) {
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            pMain->ToggleViewZoom(pMain->GetActiveIoView());
        // The key counts as handled even when there is no main frame.
        return TRUE;
    }
    return CIoViewBase::TestKeyDown(nChar, nRepCnt, nFlags) ? TRUE : FALSE;
}

bool CIoViewMerchNews::FromXml(TiXmlElement* pElement)
{
    CMerch* pMerch = nullptr;
    // An element that cannot be read leaves the view as it was.
    if (!merch_page_xml::Read(pElement, kMerchNewsXmlName, m_pAbsCenterManager, pMerch))
        return false;
    m_pMerchXml = pMerch;
    // Without merchandise m_bStock keeps its value, true from the start, so the bar stays usable.
    if (pMerch)
        m_bStock = IsNewsStock(pMerch);
    StorePageAddress();
    return true;
}

void CIoViewMerchNews::DoInitNoXml()
{
    // A view opened by its command has no element: its page is the same.
    if (m_StrPageUrl.IsEmpty())
        StorePageAddress();
}

void CIoViewMerchNews::StorePageAddress()
{
    m_StrPageUrl = UrlParser(L"alias://MerchNews").GetUrl();
    // The address has to be in the browser first, as the next call decides by it whether to show
    // the page.
    m_wndBrowser.SetUrl(m_StrPageUrl, CString());
    ShowBrowserWhenAddressed();
}

CString CIoViewMerchNews::ToXml()
{
    return merch_page_xml::Write(kMerchNewsXmlName, m_pMerchXml);
}

CString CIoViewMerchNews::GetDefaultXML()
{
    return merch_page_xml::WriteDefault(kMerchNewsXmlName);
}

void CIoViewMerchNews::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    CString StrTitle = LgConvertTS(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"商品资讯");
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    // GetParentFrame needs a window, and the cast gives null for any other frame, which then keeps
    // its title.
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}
