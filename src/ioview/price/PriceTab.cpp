/*
 * Draws a merchandise's strip with name, code, mark, block labels, price and change, and runs its
 * two buttons for user blocks and diagnosis. OnPaint reads the shown values afresh from the owner
 * view's merchandise and stores the rectangles and tip texts that the mouse handlers test later.
 * Adding or removing the merchandise is only requested here: the answer goes to the main frame,
 * and OnUserBlockUpdate re-reads the membership when told of a change. The user block button
 * carries that membership as user data 1 or 0, from which the painting picks its picture. With
 * several blocks a pull-down offers one row per block.
 */
#include "ioview/price/PriceTab.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/DllConfig.h"
#include "commonlib/UrlParser.h"
#include "common/MemDC.h"
#include "config/ConfigManager.h"
#include "config/ConfigRecords.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/MarkManager.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "gdiplus.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "toolbar/BarImages.h"
#include "toolbar/DlgPullDown.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CPriceTab, CStatic)

BEGIN_MESSAGE_MAP(CPriceTab, CStatic)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

// Margin between the strip's edge and its buttons, above and below.
constexpr int kButtonMargin = 13;

// Same tolerance as the field reader's test for a missing price, so such a value is painted in the
// flat colour instead of as a fall.
bool NonZero(float f)
{
    return f > 1e-5f || f < -1e-5f;
}

// Rise above the reference, flat at it (and when the two do not compare), fall below.
COLORREF ColorAgainst(double v, double r)
{
    CFaceScheme* pFace = CFaceScheme::Instance();
    if (v > r)
        return pFace->GetSysColorEx(ESCRise);
    if (v < r)
        return pFace->GetSysColorEx(ESCFall);
    return pFace->GetSysColorEx(ESCKeep);
}

void MakeFont(CFont& Font, int iHeight, int iWeight)
{
    Font.CreateFont(iHeight, 0, 0, 0, iWeight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
}

// A text drawn from x into a rectangle as wide as the text and as high as the band; returns
// that rectangle.
CRect DrawTextAt(CDC& dc, const CString& StrText, int x, int iTop, int iBottom, COLORREF clr)
{
    // Measures with the font now selected, so the caller selects it first. The returned right edge
    // is where the next text is placed from.
    const CSize sz = dc.GetTextExtent(StrText);
    CRect rc(x, iTop, x + sz.cx, iBottom);
    dc.SetTextColor(clr);
    dc.DrawText(StrText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return rc;
}

// A value's text without its comparison mark; a rise keeps an explicit plus.
CString SignedText(double v, int iDecimals, bool bPercent)
{
    return StripSymbolStringMark(Float2SymbolString(v, 0, iDecimals, false, false, bPercent, true));
}

bool IsWhiteSkin()
{
    return CSkinManager::GetSkinType() == 1;
}

int ThirdHeight(Gdiplus::Image* pImage)
{
    // Button pictures stack three frames, so a third is the height of one: 65 pixels give 21, the
    // remainder is dropped. A missing picture gives 0.
    return pImage ? int(pImage->GetHeight()) / 3 : 0;
}

CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

CPriceTab::CPriceTab(CIoViewBase* pOwnerView) : m_pOwnerView(pOwnerView) {}

CPriceTab::~CPriceTab()
{
    for (Gdiplus::Image* p : {m_pImgOptWhite, m_pImgOptBlack, m_pImgNoOptWhite, m_pImgNoOptBlack,
                              m_pImgSubItemUncheckBlack, m_pImgSubItemUncheckWhite, m_pImgSubItemBlack,
                              m_pImgSubItemWhite, m_pImgDiagnoseWhite, m_pImgDiagnoseBlack})
        delete p;
    // The pull-down and the tips were created on this window, so they go while it still exists.
    delete m_pPullDown;
    if (m_tipBlocks.GetSafeHwnd())
        m_tipBlocks.DestroyWindow();
    if (m_tipMark.GetSafeHwnd())
        m_tipMark.DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

int CPriceTab::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Pictures come first because the buttons below are handed raw pointers to them; the tab stays
    // the owner and frees them in its destructor.
    m_pImgOptWhite = LoadBarImage(L"image//SkinWhite//PriceTabOpt.png");
    m_pImgOptBlack = LoadBarImage(L"image//SkinBlack//PriceTabOpt.png");
    m_pImgNoOptWhite = LoadBarImage(L"image//SkinWhite//PriceTabNoOpt.png");
    m_pImgNoOptBlack = LoadBarImage(L"image//SkinBlack//PriceTabNoOpt.png");
    m_pImgSubItemUncheckBlack = LoadBarImage(L"image//SkinBlack//ToolBar//new//subItemUncheck.png");
    m_pImgSubItemUncheckWhite = LoadBarImage(L"image//SkinWhite//ToolBar//new//subItemUncheck.png");
    m_pImgSubItemBlack = LoadBarImage(L"image//SkinBlack//ToolBar//new//subItem.png");
    m_pImgSubItemWhite = LoadBarImage(L"image//SkinWhite//ToolBar//new//subItem.png");
    m_pImgDiagnoseWhite = LoadBarImage(L"image//SkinWhite//diagnosestock.png");
    m_pImgDiagnoseBlack = LoadBarImage(L"image//SkinBlack//diagnosestock.png");

    const bool bWhite = IsWhiteSkin();
    Gdiplus::Image* pOpt = nullptr;
    // The set is used only when complete: a later switch of skin or membership may pick any of the
    // four.
    if (m_pImgOptWhite && m_pImgOptBlack && m_pImgNoOptWhite && m_pImgNoOptBlack) {
        if (m_btnUserBlock.GetUserData())
            pOpt = bWhite ? m_pImgOptWhite : m_pImgOptBlack;
        else
            pOpt = bWhite ? m_pImgNoOptWhite : m_pImgNoOptBlack;
    }
    // PaintButtons fills in the empty rectangle, so until the first paint no mouse point hits the
    // button.
    m_btnUserBlock.CreateButton(L"自选", CRect(), this, pOpt, 3, kIdUserBlock, nullptr, nullptr, L"");
    m_btnUserBlock.SetClientDC(TRUE);
    m_btnUserBlock.SetShowCaption(TRUE, FALSE);
    m_btnUserBlock.SetNoWrap();

    Gdiplus::Image* pDiagnose = nullptr;
    if (m_pImgDiagnoseWhite && m_pImgDiagnoseBlack)
        pDiagnose = bWhite ? m_pImgDiagnoseWhite : m_pImgDiagnoseBlack;
    m_btnDiagnose.CreateButton(L"诊股", CRect(), this, pDiagnose, 3, kIdDiagnose, nullptr, nullptr, L"");
    m_btnDiagnose.SetClientDC(TRUE);
    m_btnDiagnose.SetShowCaption(TRUE, FALSE);
    m_btnDiagnose.SetNoWrap();

    for (CXTipWnd* pTip : {&m_tipBlocks, &m_tipMark}) {
        if (pTip->GetSafeHwnd())
            pTip->DestroyWindow();
        pTip->Create(this);
    }
    return CStatic::OnCreate(lpCreateStruct);
}

// ---- state ------------------------------------------------------------------------------------------

CMerch* CPriceTab::GetMerch() const
{
    // Asked anew on each call, so the tab follows whatever the owner view returns at that moment
    // and keeps no pointer of its own.
    return m_pOwnerView ? m_pOwnerView->GetMerchXml() : nullptr;
}

bool CPriceTab::IsInUserBlock() const
{
    CMerch* pMerch = GetMerch();
    CUserBlockManager* pStore = CUserBlockManager::Instance();
    // The store is asked by merchandise alone, with no block name, so a yes does not mean that the
    // default block holds it.
    return pMerch && pStore && pStore->GetBlock(static_cast<const CMerch*>(pMerch)) != nullptr;
}

void CPriceTab::UpdateUserBlockCheck()
{
    if (!m_btnUserBlock.GetCreate())
        return;
    m_btnUserBlock.SetUserData(IsInUserBlock() ? 1 : 0, L"");
    m_btnUserBlock.Refresh();
}

// For use after the merchandise or its blocks changed: the membership is read from the store
// again, which a plain repaint through RefreshTab does not do.
void CPriceTab::RefreshData()
{
    if (!GetSafeHwnd())
        return;
    UpdateUserBlockCheck();
    Invalidate(TRUE);
}

// Enough for new prices, since OnPaint reads them itself; the button's check stays as it was.
void CPriceTab::RefreshTab()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CPriceTab::UpdateUserBlockButton(bool bForce)
{
    // The condition groups as (bForce || IsInUserBlock()) ? 1 : 0. With bForce the check is set
    // without asking the store, even while the store does not hold the merchandise.
    m_btnUserBlock.SetUserData(bForce || IsInUserBlock() ? 1 : 0, L"");
    RedrawNow();
}

void CPriceTab::OnUserBlockUpdate(int iKind)
{
    if (iKind == CSubjectUserBlock::EUBUMerch || iKind == CSubjectUserBlock::EUBUBlock)
        UpdateUserBlockCheck();
}

void CPriceTab::RedrawNow()
{
    // Paints before returning, unlike RefreshTab, whose repaint waits for the message loop.
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// ---- user blocks -------------------------------------------------------------------------------------

bool CPriceTab::SyncWithServer(const CString& StrBlockName, bool bAdd)
{
    CMerch* pMerch = GetMerch();
    CMainFrame* pMain = MainFrame();
    // The answer goes to the main frame, which applies the pending change: without it the
    // change could never be applied, so nothing is asked.
    if (!pMerch || !pMain)
        return false;
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Add(pMerch);
    // True means only that the request was accepted, not that the block has changed.
    return pMain->RequestUserBlockMerchs(aMerchs, StrBlockName, bAdd);
}

void CPriceTab::AddToDefaultUserBlock()
{
    if (!GetMerch() || !CUserBlockManager::Instance())
        return;
    SyncWithServer(CUserBlockManager::GetDefaultUserOptionsBlockName(), true);
}

void CPriceTab::RemoveFromDefaultUserBlock()
{
    if (!GetMerch() || !CUserBlockManager::Instance())
        return;
    SyncWithServer(CUserBlockManager::GetDefaultUserOptionsBlockName(), false);
}

// A second click while the list is visible hides it. Otherwise the rows are rebuilt from the store
// on every opening, so blocks added, renamed or removed meanwhile show up. The window itself is
// created on first use and kept.
void CPriceTab::ShowUserBlockPullDown()
{
    if (!m_pPullDown) {
        m_pPullDown = new CDlgPullDown(this);
        m_pPullDown->CreatePullDown();
    }
    if (!m_pPullDown->GetSafeHwnd())
        return;
    if (m_pPullDown->IsWindowVisible()) {
        m_pPullDown->ShowWindow(SW_HIDE);
        return;
    }
    CArray<T_Block*, T_Block*> aMerchBlocks;
    CBlockArray aBlocks;
    if (CUserBlockManager* pStore = CUserBlockManager::Instance()) {
        // aMerchBlocks gets the blocks that hold the merchandise, aBlocks all of them; comparing
        // the two gives each row its check. Both stay empty without a store.
        pStore->GetBlockByMerch(GetMerch(), aMerchBlocks);
        pStore->GetBlocks(aBlocks);
    }
    const int n = int(aBlocks.GetSize());
    m_aPullDownButtons.clear();

    const bool bBlack = CSkinManager::GetSkinType() == 0;
    Gdiplus::Image* pUncheck = bBlack ? m_pImgSubItemUncheckBlack : m_pImgSubItemUncheckWhite;
    int w = pUncheck ? int(pUncheck->GetWidth()) : 0;
    int h = ThirdHeight(pUncheck);
    const T_SkinThreeColor Colors = CSkinManager::Ins()->GetThreeColor(7);
    const BOOL bChinese = CLanguage::GetInistance().IsChinese();
    if (n > 0) {
        for (int i = 0; i < n; ++i) {
            const CString StrCaption = CLanguage::ConvertTS(aBlocks[i].m_StrName, bChinese);
            // By the stored name: two names may show alike.
            bool bChecked = false;
            for (int j = 0; j < int(aMerchBlocks.GetSize()) && !bChecked; ++j)
                bChecked = aMerchBlocks[j]->m_StrName == aBlocks[i].m_StrName;
            CNCButton Btn;
            // One pixel is left free around the rows: with a frame height of 24, row 2 spans 49 to
            // 73. The id is the block's position in store order, counted from
            // kIdFirstPullDownBlock, which OnPullDownClick turns back into a block.
            Btn.CreateButton(StrCaption, CRect(1, i * h + 1, w + 1, (i + 1) * h + 1), m_pPullDown, pUncheck, 3,
                             UINT(kIdFirstPullDownBlock + i), nullptr, nullptr, L"");
            Btn.SetCaption(StrCaption, FALSE, 0);
            Btn.SetNoWrap();
            Btn.SetShowCaption(TRUE, FALSE);
            Btn.SetTextColor(Colors);
            Btn.SetTextOffPos(5, 0);
            Btn.SetCheckStatus(bChecked ? TRUE : FALSE, FALSE);
            // The vector stores a copy, so whatever is set on Btn has to be set before this line.
            m_aPullDownButtons.push_back(Btn);
        }
        Gdiplus::Image* pClose = bBlack ? m_pImgSubItemBlack : m_pImgSubItemWhite;
        // From here w and h belong to the close picture and also size the whole list below. The
        // close row starts at n * h, so both pictures need the same frame height for it to follow
        // the last block row.
        w = pClose ? int(pClose->GetWidth()) : 0;
        h = ThirdHeight(pClose);
        const CString StrClose = CLanguage::ConvertTS(L"关闭", bChinese);
        // One past the last block's id: with three blocks the rows take offsets 0 to 2 and the
        // close row 3. OnCommand compares against it.
        m_nCloseButtonId = kIdFirstPullDownBlock + n;
        CNCButton Close;
        Close.CreateButton(StrClose, CRect(1, n * h + 1, w + 1, (n + 1) * h + 1), m_pPullDown, pClose, 3,
                           UINT(m_nCloseButtonId), nullptr, nullptr, L"");
        Close.SetCaption(StrClose, FALSE, 0);
        Close.SetNoWrap();
        Close.SetShowCaption(TRUE, FALSE);
        Close.SetTextColor(Colors);
        Close.SetTextOffPos(5, 0);
        Close.EnableDrawEx(TRUE);
        m_aPullDownButtons.push_back(Close);
    }

    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcList;
    // The list hangs under the user block button, one row picture's width in from the right edge.
    // The extra 2 pixels are the border: three blocks of height 24 plus the close row give 4 * 24
    // + 2 = 98.
    rcList.left = rcClient.right - (pUncheck ? int(pUncheck->GetWidth()) : 0);
    rcList.top = m_btnUserBlock.GetRect().bottom + 1;
    rcList.right = rcList.left + w + 2;
    rcList.bottom = rcList.top + (n + 1) * h + 2;
    CRect rcAnchor = m_btnUserBlock.GetRect();
    // Both rectangles are in the tab's client coordinates until here; the pull-down is placed in
    // screen coordinates.
    ClientToScreen(&rcList);
    ClientToScreen(&rcAnchor);
    m_pPullDown->SetButtons(m_aPullDownButtons, rcAnchor);
    m_pPullDown->MoveWindow(rcList, TRUE);
    m_pPullDown->ShowWindow(SW_SHOWNORMAL);
}

// Turns a row click into one request for the opposite of the row's check. The row is found by its
// id in the list built at opening, then matched with the store as it is now, and checks change
// only once the request has been accepted.
void CPriceTab::OnPullDownClick(UINT nID)
{
    CUserBlockManager* pStore = CUserBlockManager::Instance();
    CMerch* pMerch = GetMerch();
    if (!pStore || !pMerch)
        return;
    int iClicked = -1;
    for (int i = 0; i < int(m_aPullDownButtons.size()); ++i)
        if (m_aPullDownButtons[i].GetControlId() == nID) {
            iClicked = i;
            break;
        }
    if (iClicked < 0)
        return;
    CNCButton& Clicked = m_aPullDownButtons[iClicked];

    // Button i stands for block i in store order; the server hears the block's stored name
    // (never one converted back from the caption, which two names may share). A store that
    // changed since the pull-down was built leaves the click alone.
    CBlockArray aBlocks;
    pStore->GetBlocks(aBlocks);
    // With blocks A, B and C listed and A deleted since, a click on B has offset 1, which now
    // names C; the captions differ and the click is dropped.
    const int iBlock = int(nID) - int(kIdFirstPullDownBlock);
    const BOOL bChinese = CLanguage::GetInistance().IsChinese();
    if (iBlock < 0 || iBlock >= int(aBlocks.GetSize()) ||
        CLanguage::ConvertTS(aBlocks[iBlock].m_StrName, bChinese) != Clicked.GetCaption(1))
        return;
    const CString StrName = aBlocks[iBlock].m_StrName;

    // The default block's button, checked as well when another block takes the merchandise.
    int iDefault = -1;
    const CString StrDefault = CUserBlockManager::GetDefaultUserOptionsBlockName();
    for (int i = 0; i < int(aBlocks.GetSize()) && i < int(m_aPullDownButtons.size()); ++i)
        if (aBlocks[i].m_StrName == StrDefault) {
            iDefault = i;
            break;
        }
    if (iDefault == iClicked)
        iDefault = -1;

    // State before the click: a checked row asks for removal, an unchecked one for adding.
    const bool bChecked = Clicked.GetCheck() != FALSE;
    // A request refused (another one waits) changes no check.
    if (!SyncWithServer(StrName, !bChecked))
        return;
    if (bChecked) {
        CArray<T_Block*, T_Block*> aHolding;
        pStore->GetBlockByMerch(pMerch, aHolding);
        if (aHolding.IsEmpty())
            m_btnUserBlock.SetUserData(IsInUserBlock() ? 1 : 0, L"");
    } else if (iDefault != -1 && (!IsLine5Program() || DllCfg::CDllConfig::Ins().IsCheckDefaultBlockOnAdd())) {
        // Only the shown check changes, as the request named the clicked block alone. In the Line5
        // program a setting decides whether this happens.
        m_aPullDownButtons[iDefault].SetCheckStatus(TRUE, TRUE);
    }
    RedrawNow();
    Clicked.SetCheckStatus(bChecked ? FALSE : TRUE, TRUE);
    m_pPullDown->SetButtons(m_aPullDownButtons, m_btnUserBlock.GetRect());
    m_pPullDown->Invalidate();
}

// ---- commands and mouse ---------------------------------------------------------------------------------

BOOL CPriceTab::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID == kIdUserBlock) {
        if (!GetMerch())
            return TRUE;
        CUserBlockManager* pStore = CUserBlockManager::Instance();
        const int n = pStore ? pStore->GetBlockCount() : 0;
        const bool bIn = IsInUserBlock();
        // With more than one block the user chooses in the pull-down, whether the merchandise is
        // held or not. With a single block the click acts at once: held means remove from the
        // default block, not held means add to it.
        if (bIn && n > 1) {
            ShowUserBlockPullDown();
        } else if (bIn && n == 1) {
            RemoveFromDefaultUserBlock();
            RedrawNow();
        } else if (n <= 1) {
            AddToDefaultUserBlock();
            RedrawNow();
        } else {
            ShowUserBlockPullDown();
        }
        return TRUE;
    }
    if (nID == kIdDiagnose) {
        CString StrTitle = L"诊股";
        int iWidth = 1024, iHeight = 700;
        CWndSize Size;
        if (AfxGetApp() && CConfigManager::Instance()->FindWndSize(L"诊股", Size)) {
            StrTitle = Size.m_StrTitle;
            iWidth = Size.m_iWidth;
            iHeight = Size.m_iHeight;
        }
        CMainFrame* pMain = MainFrame();
        CMerch* pMerch = GetMerch();
        if (pMain && pMerch) {
            UrlParser Parser(L"alias://zhengu");
            Parser.SetQueryValue(L"code", pMerch->GetCode(), true);
            const CString StrUrl = Parser.GetUrl();
            // An address not configured would give an empty window: the user is told instead.
            if (StrUrl.IsEmpty())
                ShowToastMessage(L"没有配置地址!", 0, 2000);
            else if (CDlgNewCommentIE* pDlg = pMain->GetNewCommentDlg())
                CDlgNewCommentIE::ShowUrl(pDlg, CLanguage::ConvertTS(StrTitle, TRUE), CLanguage::ConvertTS(StrTitle, FALSE),
                                          StrUrl, CRect(0, 0, iWidth, iHeight), FALSE, FALSE);
        }
        return TRUE;
    }
    if (m_pPullDown && m_pPullDown->GetSafeHwnd() && m_pPullDown->IsWindowVisible()) {
        if (int(nID) == m_nCloseButtonId) {
            m_pPullDown->ShowWindow(SW_HIDE);
            RedrawNow();
        } else {
            OnPullDownClick(nID);
        }
    }
    return CStatic::OnCommand(wParam, lParam);
}

BOOL CPriceTab::PreTranslateMessage(MSG* pMsg)
{
    // PreTranslateMessage sees queued messages only, so the closing message has an effect here
    // just when it is posted. It takes the hover look off the button once the list is gone.
    if (pMsg->message == CDlgPullDown::kMsgClosed)
        m_btnUserBlock.MouseLeave(TRUE);
    return CStatic::PreTranslateMessage(pMsg);
}

// The tab paints the buttons itself and passes on mouse events by testing their rectangles, which
// PaintButtons sets. A static control without SS_NOTIFY is transparent to the mouse, so these
// handlers depend on that style.
void CPriceTab::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (CNCButton* pBtn : {&m_btnUserBlock, &m_btnDiagnose})
        if (pBtn->GetRect().PtInRect(point))
            pBtn->LButtonDown(TRUE);
    CStatic::OnLButtonDown(nFlags, point);
}

void CPriceTab::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release is tested by its own point and no mouse capture is taken: a button pressed and
    // then left gets no LButtonUp from here.
    for (CNCButton* pBtn : {&m_btnUserBlock, &m_btnDiagnose})
        if (pBtn->GetRect().PtInRect(point))
            pBtn->LButtonUp(TRUE);
    CStatic::OnLButtonUp(nFlags, point);
}

void CPriceTab::OnMouseMove(UINT nFlags, CPoint point)
{
    for (CNCButton* pBtn : {&m_btnUserBlock, &m_btnDiagnose}) {
        if (pBtn->PtInButton(point, FALSE))
            pBtn->MouseHover(TRUE);
        else
            pBtn->MouseLeave(TRUE);
    }
    // Rectangle and text were stored by the last paint, so no tip can appear before the strip has
    // been drawn.
    if (m_bHasBlockLabels && m_tipBlocks.GetSafeHwnd() && !m_strBlocksTip.IsEmpty()) {
        if (m_rectBlocks.PtInRect(point))
            m_tipBlocks.Show(point, m_strBlocksTip, L"", 0, false);
        else
            m_tipBlocks.Hide();
    }
    if (m_tipMark.GetSafeHwnd() && !m_strMarkTip.IsEmpty()) {
        if (m_rectMark.PtInRect(point))
            m_tipMark.Show(point, m_strMarkTip, L"", 0, false);
        else
            m_tipMark.Hide();
    }
    // A leave request is used up by the WM_MOUSELEAVE it causes, so it is renewed on each move.
    // Without it OnMouseLeave would not run and a tip could stay up.
    TRACKMOUSEEVENT Track{};
    Track.cbSize = sizeof(Track);
    Track.dwFlags = TME_LEAVE;
    Track.hwndTrack = GetSafeHwnd();
    ::TrackMouseEvent(&Track);
    CStatic::OnMouseMove(nFlags, point);
}

void CPriceTab::OnMouseLeave()
{
    // Once the pointer is outside, no further move arrives to hide the tips.
    if (m_bHasBlockLabels && m_tipBlocks.GetSafeHwnd())
        m_tipBlocks.Hide();
    if (m_tipMark.GetSafeHwnd())
        m_tipMark.Hide();
    CStatic::OnMouseLeave();
}

// ---- painting ----------------------------------------------------------------------------------------

void CPriceTab::DrawBlockLabel(CDC* pDC, const CRect& rect, COLORREF clrText, COLORREF clrFill, const CString& StrText)
{
    if (!pDC)
        return;
    CRgn Rgn;
    Rgn.CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, 5, 5);
    CBrush Brush(clrFill);
    pDC->FillRgn(&Rgn, &Brush);
    CPen* pOldPen = pDC->GetCurrentPen();
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc = rect;
    pDC->DrawText(StrText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(iOldMode);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

// The prefix goes first, so the cloud lookup gets the bare code. The cut is after the last dash:
// "IDX-A-100" becomes "100". A code that starts with IDX but has no dash stays whole, and one
// without a cloud code is shown as it is.
CString CPriceTab::GetShownCode(const CString& StrCode)
{
    CString StrShown = StrCode;
    // Block indexes of the service carry a prefix ("IDX...-"): the code after it is shown.
    if (StrShown.Left(3) == L"IDX" && StrShown.Find(L'-') >= 0)
        StrShown = StrShown.Mid(StrShown.ReverseFind(L'-') + 1);
    CString StrCloudCode;
    if (CBlockConfig::Instance()->GetCloudBlockCode(StrShown, StrCloudCode))
        StrShown = StrCloudCode;
    return StrShown;
}

void CPriceTab::OnPaint()
{
    // Built before any return: its constructor begins the paint and validates the window. Without
    // that Windows would keep sending WM_PAINT while there is no merchandise.
    CPaintDC dc(this);
    CMerch* pMerch = GetMerch();
    if (!m_pOwnerView || !pMerch)
        return;

    CStringArray aBlockNames;
    m_bHasBlockLabels = IsLine5Program() ? line5::GetPriceTabBlockNames(pMerch, aBlockNames)
                                         : CBlockConfig::Instance()->GetCloudBlockNameByMerch(pMerch, aBlockNames);

    float fPrice = 0, fChange = 0, fRate = 0;
    CString StrName, StrCode;
    {
        T_MerchFieldReader Reader(pMerch);
        Reader.GetField(6)->GetFloat(&fPrice);
        Reader.GetField(14)->GetFloat(&fChange);
        Reader.GetField(15)->GetFloat(&fRate);
        Reader.GetField(2)->GetText(StrName);
        Reader.GetField(1)->GetText(StrCode);
    }
    // Stays 0 without a realtime record. Futures compare with the previous settlement, as in the
    // reader's change fields, so that colour and change agree.
    float fBase = 0;
    if (const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice)
        fBase = CIoViewBase::GetMerchKind(pMerch) == ERTFuturesCn ? pPrice->GetPreSettle() : pPrice->m_fPricePrevClose;

    StrCode = GetShownCode(StrCode);

    T_MarkData Mark;
    CMarkManager::Instance().QueryMark(pMerch, Mark);
    _GV_DRAWMARK_ITEM MarkItem;
    m_pOwnerView->InitDrawMarkItem(pMerch, MarkItem);
    m_strMarkTip = Mark.m_eType == 0 ? Mark.m_StrTip : CString();

    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC Mem(&dc, &rcClient);
    Mem.FillSolidRect(rcClient, m_pOwnerView->GetIoViewColor(ESCBackground));
    Mem.SetBkMode(TRANSPARENT);
    CRect rcInner = rcClient;
    rcInner.DeflateRect(5, 2, 5, 2);
    const int H = rcInner.Height();

    int iNameTop = rcInner.top, iNameBottom, iPriceTop;
    const int iPriceBottom = rcInner.bottom;
    // With labels the height is cut into thirds for name, labels and price, without them into
    // halves. For H = 62 the name ends at 20 and the price starts at 124 / 3 = 41, so the price
    // band takes the rounding remainder.
    if (m_bHasBlockLabels) {
        iNameBottom = rcInner.top + H / 3;
        iPriceTop = rcInner.top + (2 * H) / 3;
    } else {
        iNameBottom = rcInner.top + H / 2;
        iPriceTop = iNameBottom;
    }
    CFont* pOldFont = Mem.GetCurrentFont();

    // Name, code and mark.
    CFont FontName, FontCode;
    MakeFont(FontName, 30, FW_BOLD);
    MakeFont(FontCode, 20, FW_BOLD);
    Mem.SelectObject(&FontName);
    const CRect rcName = DrawTextAt(Mem, StrName, rcInner.left, iNameTop, iNameBottom, ColorAgainst(fPrice, fBase));
    Mem.SelectObject(&FontCode);
    CString StrCodeText;
    StrCodeText.Format(L"(%s)", StrCode.GetString());
    const CRect rcCode = DrawTextAt(Mem, StrCodeText, rcName.right + 10, iNameTop + 3, iNameBottom,
                                    CFaceScheme::Instance()->GetSysColorEx(ESCKeep));
    if (Mark.m_eType != 7) {
        // Measured with the code font, which is still selected. The rectangle is a member because
        // OnMouseMove needs it for the tip.
        const CSize sz = Mem.GetTextExtent(MarkItem.strDrawMark);
        m_rectMark = CRect(rcCode.right + 10, iNameTop, rcCode.right + 10 + sz.cx, iNameTop + sz.cy);
        Mem.SetTextColor(MarkItem.clrDrawMark);
        CRect rcMark = m_rectMark;
        Mem.DrawText(MarkItem.strDrawMark, rcMark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    // Block labels: as many as fit; the tip names them all.
    m_strBlocksTip.Empty();
    if (m_bHasBlockLabels) {
        CFont FontLabel;
        FontLabel.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_STRING_PRECIS,
                             CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                             gFontFactory.GetExistFontName(L"Arial"));
        Mem.SelectObject(&FontLabel);
        m_rectBlocks = rcInner;
        m_rectBlocks.top = rcInner.top + H / 3;
        m_rectBlocks.bottom = m_rectBlocks.top + H / 3;
        // Brings the band to about 20 pixels. A height of 26 gives 3 off each side; a height of 16
        // gives -2, which makes the rectangle grow to 20 instead.
        const int iShrink = (m_rectBlocks.Height() - 20) / 2;
        m_rectBlocks.DeflateRect(0, iShrink, 0, iShrink);
        if (m_pImgOptWhite)
            m_rectBlocks.right -= int(m_pImgOptWhite->GetWidth());
        int x = m_rectBlocks.left;
        bool bFits = true;
        CFaceScheme* pFace = CFaceScheme::Instance();
        for (int i = 0; i < int(aBlockNames.GetSize()); ++i) {
            m_strBlocksTip += aBlockNames[i] + L" ";
            const CRect rcLabel(x, m_rectBlocks.top, x + Mem.GetTextExtent(aBlockNames[i]).cx + 10, m_rectBlocks.bottom);
            // Once a label does not fit, none after it is drawn, even a shorter one, so the labels
            // shown are the first ones in order. The loop runs on for the tip text. A name 40
            // pixels wide at x = 5 takes 5 to 55, and the next starts at 58.
            bFits = bFits && rcLabel.right < m_rectBlocks.right;
            if (bFits)
                DrawBlockLabel(&Mem, rcLabel, pFace->GetSysColorEx(ESCKeep), pFace->GetSysColorEx(ESCBackground),
                               aBlockNames[i]);
            x = rcLabel.right + 3;
        }
        m_strBlocksTip.Trim();
    }

    // Latest price with its arrow, change and change percentage.
    const int iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
    CFont FontPrice, FontChange;
    MakeFont(FontPrice, 25, FW_BOLD);
    MakeFont(FontChange, 17, FW_NORMAL);
    Mem.SelectObject(&FontPrice);
    CString StrPrice = StripSymbolStringMark(Float2SymbolString(fPrice, fBase, iDecimals, false, true, false, false));
    StrPrice.Remove(L'-');
    StrPrice.Remove(L'+');
    const COLORREF clrFlat = CFaceScheme::Instance()->GetSysColorEx(ESCKeep);
    // A missing price is 0, which would compare as a fall; it is painted flat instead.
    CRect rcPrice = DrawTextAt(Mem, StrPrice, rcInner.left, iPriceTop, iPriceBottom,
                               NonZero(fPrice) ? ColorAgainst(fPrice, fBase) : clrFlat);
    if (NonZero(fPrice) && fPrice != fBase) {
        // Lives only inside this block, so GDI+ has let go of the DC before the GDI text that
        // follows.
        Gdiplus::Graphics G(Mem.GetSafeHdc());
        G.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        const int x0 = rcPrice.right - 2;
        // Distance of the arrow's tip from the top of the band for a rise, from its bottom for a
        // fall; larger when the band is half the strip. A rise without labels has its tip 13 below
        // iPriceTop and its shaft from 15 to 24.
        const int h = m_bHasBlockLabels ? 7 : 13;
        const bool bRise = fPrice > fBase;
        Gdiplus::Color Clr;
        Clr.SetFromCOLORREF(bRise ? CFaceScheme::Instance()->GetSysColorEx(ESCRise)
                                  : CFaceScheme::Instance()->GetSysColorEx(ESCFall));
        Gdiplus::Pen Pen(Clr, 3.0f);
        Gdiplus::SolidBrush Brush(Clr);
        Gdiplus::Point aHead[3];
        Gdiplus::Rect Shaft;
        if (bRise) {
            aHead[0] = Gdiplus::Point(x0 + 5, iPriceTop + h + 2);
            aHead[1] = Gdiplus::Point(x0 + 7, iPriceTop + h);
            aHead[2] = Gdiplus::Point(x0 + 9, iPriceTop + h + 2);
            Shaft = Gdiplus::Rect(x0 + 6, iPriceTop + h + 2, 2, 9);
        } else {
            aHead[0] = Gdiplus::Point(x0 + 5, iPriceBottom - h - 2);
            aHead[1] = Gdiplus::Point(x0 + 7, iPriceBottom - h);
            aHead[2] = Gdiplus::Point(x0 + 9, iPriceBottom - h - 2);
            Shaft = Gdiplus::Rect(x0 + 6, iPriceBottom - h - 12, 2, 10);
        }
        G.DrawPolygon(&Pen, aHead, 3);
        G.FillPolygon(&Brush, aHead, 3);
        G.DrawRectangle(&Pen, Shaft);
        G.FillRectangle(&Brush, Shaft);
        // Makes room for the arrow, so the change that follows starts clear of it.
        rcPrice.right += 10;
    }
    Mem.SelectObject(&FontChange);
    const CRect rcChange = DrawTextAt(Mem, SignedText(fChange, iDecimals, false), rcPrice.right + 10, iPriceTop,
                                      iPriceBottom, NonZero(fChange) ? ColorAgainst(fChange, 0) : clrFlat);
    DrawTextAt(Mem, SignedText(fRate, iDecimals, true), rcChange.right + 10, iPriceTop, iPriceBottom,
               NonZero(fRate) ? ColorAgainst(fRate, 0) : clrFlat);
    if (pOldFont)
        Mem.SelectObject(pOldFont);

    PaintButtons(Mem, rcInner);

    CPen Line(PS_SOLID, 1, CSkinManager::Ins()->GetOneColor(33));
    CPen* pOldPen = Mem.SelectObject(&Line);
    // The client rectangle's bottom is exclusive, so the last visible row is bottom - 1.
    Mem.MoveTo(rcClient.left, rcClient.bottom - 1);
    Mem.LineTo(rcClient.right, rcClient.bottom - 1);
    Mem.SelectObject(pOldPen);
}

// Runs on every paint, so a change of skin, language or membership shows at the next one. It also
// gives the buttons the rectangles that the mouse handlers test.
void CPriceTab::PaintButtons(CDC& dc, const CRect& rcInner)
{
    if (!m_btnUserBlock.GetCreate())
        return;
    Gdiplus::Graphics G(dc.GetSafeHdc());
    const bool bWhite = IsWhiteSkin();
    // The black pictures' heights stand for both skins, so the white ones must match them in size.
    const int dh = ThirdHeight(m_pImgDiagnoseBlack);
    const int oh = ThirdHeight(m_pImgOptBlack);
    // Spare height goes between the buttons. With 90 pixels inside and frames of 24 it is 90 - (26
    // + 48) = 16: diagnosis starts at 13, the user block button at 13 + 24 + 16 = 53 and ends at
    // 77, 13 above the bottom. When it is negative, neither button is drawn.
    const int iSpare = rcInner.Height() - (2 * kButtonMargin + dh + oh);
    if (iSpare < 0)
        return;
    const BOOL bChinese = CLanguage::GetInistance().IsChinese();
    const CNCButton::T_NcFont Font(gFontFactory.GetExistFontName(L"Arial"), 8.0f, 0);
    // Both buttons: picture, caption in the user's characters, and the image's top third.
    const auto Place = [&](CNCButton& Btn, Gdiplus::Image* pImage, int iTop, int iHeight) {
        // pImage is used without a check, so callers make sure first that the pictures loaded.
        const CRect rc(rcInner.right - int(pImage->GetWidth()), iTop, rcInner.right, iTop + iHeight);
        Btn.SetRect(rc);
        Btn.SetTextOffPos(5, 2);
        Btn.SetFont(Font);
        Btn.SetTextColor(CSkinManager::Ins()->GetThreeColor(7));  // readable on either skin's picture
        // No repaint requests from inside the paint.
        Btn.SetCaption(CLanguage::ConvertTS(Btn.GetCaption(1), bChinese), FALSE, bChinese ? 1 : 0);
        Btn.SetImage(pImage, FALSE);
        // Source and target have the same size, so the frame is drawn unscaled and the two frames
        // below it are left out.
        G.DrawImage(pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), iHeight), 0, 0, rc.Width(), iHeight,
                    Gdiplus::UnitPixel);
    };
    if (m_pImgDiagnoseWhite && m_pImgDiagnoseBlack)
        Place(m_btnDiagnose, bWhite ? m_pImgDiagnoseWhite : m_pImgDiagnoseBlack, rcInner.top + kButtonMargin, dh);
    m_btnDiagnose.DrawButton(&G);
    if (m_pImgOptWhite && m_pImgOptBlack && m_pImgNoOptWhite && m_pImgNoOptBlack) {
        Gdiplus::Image* pImage = m_btnUserBlock.GetUserData() ? (bWhite ? m_pImgOptWhite : m_pImgOptBlack)
                                                              : (bWhite ? m_pImgNoOptWhite : m_pImgNoOptBlack);
        Place(m_btnUserBlock, pImage, rcInner.top + kButtonMargin + dh + iSpare, oh);
    }
    m_btnUserBlock.DrawButton(&G);
}
