/*
 * Runs a Hong Kong quote panel made of a main grid, two broker grids and a VCM/CAS grid, all
 * showing data of one current merchandise, m_pMerchXml. OnCreate builds the hidden child windows
 * and posts kMsgDelayInit; OnDelayInit then passes the chosen merchandise through
 * OnVDataMerchChanged, which resets the state and refills the rows. RequestAllData asks the center
 * for data, and the answers return through the OnVData... methods, which drop what does not belong
 * to the panel and refill the rows concerned. Price answers and pushes meet in
 * OnMerchPriceChanged, where the CAS and VCM states are also switched. Those two states, the
 * broker mode and the attend list are shared by the timers, the layout and the drawing.
 */
#include "ioview/hk/IoViewBigLucky.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "ctrlpack/FaceScheme.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/hk/HkPanelText.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/FavBrokerStore.h"
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

// MFC can create the view from its runtime class, which is why the constructor must keep working
// without arguments.
IMPLEMENT_DYNCREATE(CIoViewBigLucky, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewBigLucky, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_DBLCLK, CIoViewBigLucky::kGridMainId, &CIoViewBigLucky::OnMainGridDblClk)
    ON_NOTIFY(NM_DBLCLK, CIoViewBigLucky::kGridBrokerBuyId, &CIoViewBigLucky::OnBrokerGridDblClk)
    ON_NOTIFY(NM_DBLCLK, CIoViewBigLucky::kGridBrokerSellId, &CIoViewBigLucky::OnBrokerGridDblClk)
    ON_NOTIFY(LVN_ITEMCHANGING, CIoViewBigLucky::kGridMainId, &CIoViewBigLucky::OnMainGridSelChanging)
    ON_COMMAND_RANGE(41001, 45000, &CIoViewBigLucky::OnBrokerCommand)
    ON_COMMAND_RANGE(45001, 46000, &CIoViewBigLucky::OnBrokerKindCommand)
    ON_MESSAGE(CIoViewBigLucky::kMsgDelayInit, &CIoViewBigLucky::OnDelayInit)
END_MESSAGE_MAP()

namespace {

// OnCreate looks up this market and code as the first merchandise. A merchandise read by FromXml
// before OnDelayInit runs takes its place.
constexpr int BlkDefaultMarket = 2002;
const wchar_t* const BlkDefaultCode = L"00001";

// XML attribute text arrives as UTF-8. A missing attribute is a null pointer and becomes an empty
// string, so callers can pass the result of Attribute() directly.
CString BlkWide(const char* psz)
{
    return psz ? CString(CA2T(psz, CP_UTF8)) : CString();
}

// Looks a merchandise up by code alone, without a market. The result is null when the center, its
// manager or the code is missing, so every caller has to test it.
CMerch* BlkFindByCode(CAbsCenterManager* pCenter, const wchar_t* pszCode)
{
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (!pMerchs || !pMerchs->FindMerch(pszCode, pMerch, 0))
        return nullptr;
    return pMerch;
}

} // namespace

CIoViewBigLucky::CIoViewBigLucky()
{
    m_rcBrokerTitle.SetRectEmpty();
    m_rcBrokerSplit.SetRectEmpty();
    m_rcVcm.SetRectEmpty();
    m_rcCas.SetRectEmpty();
    m_rcVcmCasGrid.SetRectEmpty();
    m_rcVcmCasTitle.SetRectEmpty();
    m_rcBrokerSell.SetRectEmpty();
    // The store holds a plain pointer to this view from here on. The destructor has to remove it,
    // or a later change of the followed brokers would call into a deleted object.
    CFavBrokerStore::Instance()->AddListener(this);
}

CIoViewBigLucky::~CIoViewBigLucky()
{
    delete m_pFontTitle;
    if (m_pFontBox) {
        m_pFontBox->DeleteObject();
        delete m_pFontBox;
    }
    CFavBrokerStore::Instance()->RemoveListener(this);
}

// No merchandise counts as a stock, so the stock variant is also the default for an empty panel.
// Otherwise only the markets 2000 and 2002 qualify.
bool CIoViewBigLucky::IsStockMerch(const CMerch* pMerch)
{
    return !pMerch || pMerch->GetMarketId() == 2000 || pMerch->GetMarketId() == 2002;
}

CString CIoViewBigLucky::PadBrokerCount(int iCount, int iWidth)
{
    return HkPadBrokerCount(iCount, iWidth);
}

CString CIoViewBigLucky::PadToWidth(const CString& StrText, double fWidth)
{
    return HkPadToWidth(StrText, fWidth);
}

bool CIoViewBigLucky::HasAppDocument() const
{
    return GetAppDocument() != nullptr;
}

DWORD CIoViewBigLucky::SendViewRequest(CMmiCommBase& Req, BOOL bForce)
{
    return DoRequestViewData(Req, bForce ? 1 : 0, 1);
}

// RDW_ERASE matters here: the background, the VCM and CAS boxes and the broker title are drawn in
// OnEraseBkgnd, so a redraw without erasing would leave them stale. RDW_UPDATENOW paints before
// the call returns.
void CIoViewBigLucky::RedrawAll()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- creation ----------------------------------------------------------------------------------------

void CIoViewBigLucky::CreateGrid(CGridCtrlSys& Grid, UINT nId)
{
    // A grid that already has a window is left as it is, so a second call neither creates it twice
    // nor resets its settings.
    if (::IsWindow(Grid.GetSafeHwnd()))
        return;
    Grid.Create(CRect(0, 0, 0, 0), this, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    Grid.SetIoViewBase(this);
    Grid.SetTextColor(CLR_DEFAULT);
    Grid.SetFixedTextColor(CLR_DEFAULT);
    Grid.SetTextBkColor(CLR_DEFAULT);
    Grid.SetBkColor(CLR_DEFAULT);
    Grid.SetFixedBkColor(CLR_DEFAULT);
    Grid.EnableBlink(TRUE);
    // The two indexes select among four default cells. Each is changed separately, and a null one
    // is skipped.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pCell = Grid.GetDefaultCell(r, c))
                pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    Grid.SetHeaderSort(FALSE);
    Grid.EnableSelection(FALSE);
    Grid.ShowGridLine(FALSE);
    LOGFONT lf = {};
    if (const LOGFONT* pFont = GetIoViewFont(ESFNormal))
        lf = *pFont;
    // The two low bits of this byte hold the pitch and the high bits the font family. Only the
    // pitch is replaced: 0x22 (swiss, variable) becomes 0x20 after the mask and 0x21 with
    // FIXED_PITCH.
    lf.lfPitchAndFamily = BYTE((lf.lfPitchAndFamily & ~0x03) | FIXED_PITCH);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pCell = Grid.GetDefaultCell(r, c))
                pCell->SetFont(&lf);
    Grid.AutoSize(0);
}

// A result of -1 makes window creation fail. Without an application document the window still
// comes up but has no grids or scroll bars, which is one reason why many methods test IsWindow
// before they touch them.
int CIoViewBigLucky::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!HasAppDocument())
        return 0;
    m_pMerchHsi = BlkFindByCode(m_pAbsCenterManager, L"HSI");
    m_pMerchHscei = BlkFindByCode(m_pAbsCenterManager, L"HSCEI");
    InitialIoViewFace(this);
    CalcHeadHeight();

    CreateGrid(m_GridMain, kGridMainId);
    CreateGrid(m_GridBrokerBuy, kGridBrokerBuyId);
    CreateGrid(m_GridBrokerSell, kGridBrokerSellId);
    CreateGrid(m_GridVcmCas, kGridVcmCasId);

    const COLORREF clrFace = GetIoViewColor(ESCBackground);
    // The range, owner and colour are set even when the bar already exists; only the creation is
    // skipped.
    auto MakeBar = [&](CXScrollBar& Bar, bool bVert, UINT nId, CGridCtrlSys& Owner) {
        if (!::IsWindow(Bar.GetSafeHwnd()))
            Bar.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED | (bVert ? SBS_VERT : SBS_HORZ), this, CRect(0, 0, 0, 0), nId);
        Bar.SetScrollRange(0, 10, TRUE);
        Bar.SetOwnerWnd(&Owner);
        Bar.SetFaceChemeColor(clrFace);
    };
    MakeBar(m_ScrollMainV, true, kScrollMainVId, m_GridMain);
    MakeBar(m_ScrollMainH, false, kScrollMainHId, m_GridMain);
    m_GridMain.SetScrollBar(&m_ScrollMainH, &m_ScrollMainV);
    MakeBar(m_ScrollVcmCas, true, kScrollVcmCasId, m_GridVcmCas);
    m_GridVcmCas.SetScrollBar(nullptr, &m_ScrollVcmCas);

    m_GridMain.SetRowCount(kRows);
    m_GridMain.SetColumnCount(kCols);
    for (CGridCtrlSys* pGrid : {&m_GridBrokerBuy, &m_GridBrokerSell}) {
        pGrid->SetRowCount(kBrokerRows);
        pGrid->SetColumnCount(kBrokerCols);
    }
    m_GridVcmCas.SetRowCount(kVcmCasRows);
    m_GridVcmCas.SetColumnCount(kVcmCasCols);
    // Everything starts hidden. OnDelayInit shows the children that fit the current mode, and
    // UpdateVcmCasGrid decides about the VCM/CAS grid.
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_GridMain), static_cast<CWnd*>(&m_ScrollMainV),
                       static_cast<CWnd*>(&m_ScrollMainH), static_cast<CWnd*>(&m_GridBrokerBuy),
                       static_cast<CWnd*>(&m_GridBrokerSell), static_cast<CWnd*>(&m_GridVcmCas),
                       static_cast<CWnd*>(&m_ScrollVcmCas)})
        pWnd->ShowWindow(SW_HIDE);

    for (CGridCtrlSys* pGrid : {&m_GridMain, &m_GridBrokerBuy, &m_GridBrokerSell}) {
        pGrid->EnableTitleTips(TRUE);
        pGrid->EnableTitleMark(FALSE);
    }
    m_GridMain.SetDonotScrollToNonExistCell(3);
    m_GridMain.SetAutoHideFragmentaryCell(FALSE);

    CreateFonts();
    SetGridCaptions();
    SetVcmCasCaptions();
    // The link list counts one more entry per row than the grid has columns, and a page has three
    // rows. With 8 columns that would be 9 per row and 27 per page. The column count must
    // therefore be set before this point.
    m_iLinkPerRow = m_GridMain.GetColumnCount() + 1;
    m_iLinkPageSize = 3 * m_iLinkPerRow;
    SetMainCellBorders();
    SetMainCellMargins();
    m_GridMain.SetUserCB(this);
    m_GridMain.Refresh();
    m_ScrollMainV.SetFaceChemeColor(clrFace);
    m_ScrollMainH.SetFaceChemeColor(clrFace);

    // The default merchandise is only remembered here. No rows are filled for it until OnDelayInit
    // hands it to OnVDataMerchChanged.
    m_pMerchXml = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            m_pMerchXml = pMerchs->FindMerch(BlkDefaultCode, BlkDefaultMarket);

    m_aSmartAttendMerchs.RemoveAll();
    AddIndexAttends();
    FillTradeCompare();
    MergeMainCells();

    // Posted, not sent: the handler runs from the message queue after OnCreate has returned, so
    // the first filling and layout work on a finished window.
    PostMessage(kMsgDelayInit, 0, 0);
    SetTimer(kTimerClose, kTimerCloseMs, nullptr);
    return 1;
}

// HSI and HSCEI belong to the panel whatever merchandise is shown. Each place that empties the
// attend list calls this again, otherwise the index comparison would lose its prices. An index
// that was not found is left out.
void CIoViewBigLucky::AddIndexAttends()
{
    for (CMerch* pIndex : {m_pMerchHsi, m_pMerchHscei})
        if (pIndex)
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(pIndex, kAttendIndex));
}

LRESULT CIoViewBigLucky::OnDelayInit(WPARAM, LPARAM)
{
    // In broker mode only the visibility is set; the quote page is neither filled nor laid out.
    if (m_bBrokerMode) {
        m_GridMain.ShowWindow(SW_HIDE);
        m_ScrollMainV.ShowWindow(SW_HIDE);
        m_ScrollMainH.ShowWindow(SW_HIDE);
        m_GridBrokerBuy.ShowWindow(SW_SHOW);
        m_GridBrokerSell.ShowWindow(SW_SHOW);
        return 0;
    }
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return 0;
    m_GridMain.ShowWindow(SW_SHOW);
    m_ScrollMainV.ShowWindow(SW_SHOW);
    m_ScrollMainH.ShowWindow(SW_SHOW);
    m_GridBrokerBuy.ShowWindow(SW_HIDE);
    m_GridBrokerSell.ShowWindow(SW_HIDE);

    // OnVDataMerchChanged returns at once when it gets the merchandise already in m_pMerchXml.
    // Clearing the member first makes the call do its full work. If the merchandise lacks the
    // EMFHkPanel flag, it is refused and the member stays null.
    CMerch* pKept = m_pMerchXml;
    m_pMerchXml = nullptr;
    SetGridCaptions();
    if (pKept)
        OnVDataMerchChanged(pKept->GetMarketId(), pKept->GetCode(), pKept);
    AutoSizeMainColumns();
    if (m_pMerchXml)
        AdjustRowHeights();
    CalcHeadHeight();
    RecalcLayout(FALSE);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    FillSummaryRow(FALSE);
    m_GridMain.Refresh();
    // The positions may have been read by FromXml before the grid had its contents and size, so
    // they are applied again after the filling and the layout.
    m_ScrollMainH.SetScrollPos(m_iScrollX, TRUE);
    m_ScrollMainV.SetScrollPos(m_iScrollY, TRUE);
    return 0;
}

void CIoViewBigLucky::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout(FALSE);
}

// The CPaintDC is needed although nothing is drawn with it. Its constructor validates the update
// region; without that, Windows would keep sending WM_PAINT. It also triggers a pending background
// erase.
void CIoViewBigLucky::OnPaint()
{
    // The grids paint themselves; the panel's own drawing comes with the background.
    CPaintDC dc(this);
}

// The fill comes first because the boxes and the title are drawn on top of it. TRUE tells Windows
// that the background is done.
BOOL CIoViewBigLucky::OnEraseBkgnd(CDC* pDC)
{
    if (pDC) {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    }
    DrawVcmBox(pDC);
    DrawCasBox(pDC);
    if (m_bBrokerMode)
        DrawBrokerTitle(pDC);
    else
        EraseScrollBarAreas(pDC);
    return TRUE;
}

void CIoViewBigLucky::OnDestroy()
{
    KillTimer(kTimerBroker);
    CIoViewBase::OnDestroy();
}

void CIoViewBigLucky::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerBroker:
        // While broker mode lasts, each tick asks again for the chosen broker, and
        // OnVDataBrokerBuySellUpdate takes the answer. The first tick after the mode has ended
        // stops the timer.
        if (m_bBrokerMode) {
            CMmiReqBrokerBuySell Req;
            Req.m_aBrokers.Add(m_iBrokerCode);
            Req.m_aMarkets.Add(m_iBrokerMarketId);
            SendViewRequest(Req, FALSE);
        } else {
            KillTimer(kTimerBroker);
        }
        return;
    case kTimerClose:
        // The broker grids show no close or CAS state: both wait for the quote page.
        if (!m_pMerchXml || m_bBrokerMode)
            return;
        // The close flag has to be renewed before IsCasActiveNow, which reads it. This way the CAS
        // box goes away after the close even if no further price arrives.
        m_bPassedClose = BePassedCloseTime(m_pMerchXml, m_pAbsCenterManager);
        if (m_bCasActive && !IsCasActiveNow()) {
            m_bCasActive = FALSE;
            OnCasStateChanged();
        }
        return;
    case kTimerVcm: {
        const BOOL bActive = IsVcmActiveNow();
        // The VCM period can end by the clock alone, with no new quote. OnMerchPriceChanged then
        // repeats the test, sees the change and stores the new state, so the switch stays in one
        // place.
        if (m_bVcmActive && !bActive) {
            OnMerchPriceChanged(m_pMerchXml);
            KillTimer(kTimerVcm);
        }
        return;
    }
    default:
        return;
    }
}

// ---- XML ----------------------------------------------------------------------------------------------

bool CIoViewBigLucky::FromXml(TiXmlElement* pElement)
{
    // The element name and the view type are both checked before anything is changed, so a foreign
    // element leaves the view untouched.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || BlkWide(pszType) != CIoViewManager::GetIoViewString(this))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    CFaceScheme::Instance()->SetNowUseFonts(m_aIoViewFont);
    if (const char* psz = pElement->Attribute(GetXmlElementAttrShowTabName()))
        m_StrTabName = BlkWide(psz);
    if (const char* psz = pElement->Attribute(GetXmlElementAttrShowTabTradName()))
        m_StrTabTradName = BlkWide(psz);

    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    // A missing market gives -1, while text that is not a number gives 0 from atoi.
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = BlkWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    // These three attributes are optional: one that is absent keeps the present value.
    if (const char* psz = pElement->Attribute("showname"))
        m_bShowName = std::atoi(psz) != 0;
    if (const char* psz = pElement->Attribute("scrollx"))
        m_iScrollX = std::atoi(psz);
    if (const char* psz = pElement->Attribute("scrolly"))
        m_iScrollY = std::atoi(psz);
    if (::IsWindow(m_ScrollMainH.GetSafeHwnd()))
        m_ScrollMainH.SetScrollPos(m_iScrollX, TRUE);
    if (::IsWindow(m_ScrollMainV.GetSafeHwnd()))
        m_ScrollMainV.SetScrollPos(m_iScrollY, TRUE);

    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    // Set directly, not through OnVDataMerchChanged. While kMsgDelayInit is still waiting in the
    // queue, OnDelayInit picks this merchandise up and fills the rows for it.
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    if (pMerch) {
        CSmartAttendMerch Attend(pMerch, kAttendMerchXml);
        Attend.m_bCurrent = TRUE;
        m_aSmartAttendMerchs.Add(Attend);
    }
    AddIndexAttends();
    AutoSizeMainColumns();
    CalcHeadHeight();
    // Comes last because the requests take their market and code from m_pMerchXml, and the center
    // is told afterwards to read the attend list built above.
    RequestAllData(TRUE);
    return true;
}

void CIoViewBigLucky::AddXmlExtraAttributes(TiXmlElement& Element)
{
    // Without a merchandise both values are empty.
    if (!m_pMerchXml)
        Element.SetAttribute(GetXmlElementAttrMarketId(), "");
    Element.SetAttribute("showname", m_bShowName ? 1 : 0);
    // The live bar position wins. If the bar has no window, the remembered value is written back,
    // so saving a view that was never created does not lose its position.
    Element.SetAttribute("scrollx", ::IsWindow(m_ScrollMainH.GetSafeHwnd()) ? m_ScrollMainH.GetScrollPos() : m_iScrollX);
    Element.SetAttribute("scrolly", ::IsWindow(m_ScrollMainV.GetSafeHwnd()) ? m_ScrollMainV.GetScrollPos() : m_iScrollY);
}

CString CIoViewBigLucky::ToXml()
{
    return ToXmlSimple();
}

// ---- merchandise -------------------------------------------------------------------------------------

void CIoViewBigLucky::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Merchandise without the EMFHkPanel flag is refused and the current one stays. Null passes
    // this test and empties the panel.
    if (pMerch && !(pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel))
        return;
    if (pMerch == m_pMerchXml)
        return;

    // The CAS and VCM states belong to the old merchandise. They are cleared, together with the
    // waiting band and the VCM timer, before the new one is stored, so that nothing of the old
    // period is carried over.
    m_bCasActive = FALSE;
    m_bVcmActive = FALSE;
    m_bVcmBandPending = false;
    OnCasStateChanged();
    OnVcmStateChanged();
    if (m_hWnd)
        KillTimer(kTimerVcm);
    FillVcmCasGrid(TRUE);
    LeaveBrokerMode(iMarketId, StrMerchCode, FALSE);

    m_pMerchXml = pMerch;
    // The underlying is not known yet; UpdateLinkMerchs finds it when the link list arrives. Until
    // then a price of the former underlying must not be taken for one of this panel.
    m_pMerchUnderlying = nullptr;
    m_pMerchAShare = (pMerch && m_pAbsCenterManager) ? m_pAbsCenterManager->GetAShareOfH(pMerch) : nullptr;
    m_mapFollowBrokers = CFavBrokerStore::Instance()->GetBrokers(pMerch);
    NotifyMerchChanged(iMarketId, StrMerchCode, pMerch);
    ResetGrid();

    // The list is built anew for the new merchandise, then the indexes, and finally the A share
    // with its rate if there is one.
    m_aSmartAttendMerchs.RemoveAll();
    if (pMerch) {
        CSmartAttendMerch Attend(pMerch, kAttendMerchChange);
        Attend.m_bCurrent = TRUE;
        m_aSmartAttendMerchs.Add(Attend);
    }
    AddIndexAttends();
    m_pMerchRate = nullptr;
    if (m_pMerchAShare) {
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(m_pMerchAShare, kAttendAShare));
        // The rate is attended only together with an A share, since OnMerchPriceChanged refills
        // the A share row for a price of either.
        m_pMerchRate = BlkFindByCode(m_pAbsCenterManager, L"CNYHKD");
        if (m_pMerchRate)
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(m_pMerchRate, kAttendAShare));
    }

    if (::IsWindow(m_GridMain.GetSafeHwnd())) {
        if (CGridCellBase* pCell = m_GridMain.GetCell(16, m_GridMain.GetColumnCount() - 1))
            pCell->SetTipText(L"");
        ClearBrokerQueue();
        ResetLinkList(FALSE);
        FillTitleRows();
        FillPriceRows(FALSE);
        FillSpreadCell(FALSE);
        FillSummaryRow(FALSE);
        FillTicks(FALSE);
        FillFreeText(FALSE);
        FillFinanceRows(FALSE);
        FillBrokerQueue(TRUE, FALSE);
        FillBrokerQueue(FALSE, FALSE);
        FillLinkPage(FALSE);
        FillMonthHighLow();
        FillAShareRow();
        m_bPassedClose = BePassedCloseTime(pMerch, m_pAbsCenterManager);
        m_GridMain.Refresh();
        RedrawAll();
        // UpdateVcmCasGrid reads the flags of m_pMerchXml, so it can only run after the new
        // merchandise has been stored.
        if (m_bVcmCasWanted)
            UpdateVcmCasGrid();
    }
    m_bFirstFillDone = 0;
}

// ---- requests ----------------------------------------------------------------------------------------

void CIoViewBigLucky::RequestAllData(BOOL bForce)
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !m_pAbsCenterManager)
        return;
    const int iMarketId = pMerch->GetMarketId();
    const CString StrCode = pMerch->GetCode();
    // Works for each request type that has these two fields. Requests that need only a market,
    // such as the spread table and the brokers, are filled and sent by hand below.
    auto MerchReq = [&](auto& Req) {
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        SendViewRequest(Req, bForce);
    };
    CMmiReqRealtimePrice ReqPrice;
    MerchReq(ReqPrice);
    // The same price request is sent again with another market and code. Partners that do not
    // exist are null and skipped, as the underlying is until UpdateLinkMerchs has found it.
    for (CMerch* pOther : {m_pMerchAShare, m_pMerchRate, m_pMerchUnderlying})
        if (pOther) {
            ReqPrice.m_iMarketId = pOther->GetMarketId();
            ReqPrice.m_StrMerchCode = pOther->GetCode();
            SendViewRequest(ReqPrice, bForce);
        }
    CMmiReqMerchTimeSales ReqTicks;
    ReqTicks.m_eReqTimeType = ERTYFrontCount;
    // The count is anchored at the server's time, so a wrong clock on the PC does not shift the
    // ticks asked for. The monthly bars below do the same.
    ReqTicks.m_TimeSpecify = m_pAbsCenterManager->GetServerTime();
    ReqTicks.m_iFrontCount = 15;
    MerchReq(ReqTicks);
    CMmiReqSpreatTable ReqSpread;
    ReqSpread.m_iMarketId = iMarketId;
    SendViewRequest(ReqSpread, bForce);
    CMmiReqRealtimeLevel2 ReqLevel2;
    MerchReq(ReqLevel2);
    CMmiReqPublicFile ReqFile;
    ReqFile.m_ePublicFileType = EPFTF10;
    ReqFile.m_uiCRC32 = 0;
    MerchReq(ReqFile);
    CMmiReqLinkMerch ReqLink;
    MerchReq(ReqLink);
    CMmiReqOddLot ReqOddLot;
    MerchReq(ReqOddLot);
    CMmiReqFreeText ReqFreeText;
    MerchReq(ReqFreeText);
    CMmiReqMerchSummary ReqSummary;
    MerchReq(ReqSummary);
    CMmiReqBroker ReqBroker;
    ReqBroker.m_iBreedId = pMerch->m_Market.m_Breed.m_iBreedId;
    ReqBroker.m_iMarketId = iMarketId;
    ReqBroker.m_iFlag = 0;
    SendViewRequest(ReqBroker, bForce);
    CMmiReqMerchKLine ReqMonth;
    ReqMonth.m_eKLineTypeBase = EKTBMonth;
    ReqMonth.m_eReqTimeType = ERTYFrontCount;
    ReqMonth.m_TimeSpecify = m_pAbsCenterManager->GetServerTime();
    ReqMonth.m_iFrontCount = 2;
    MerchReq(ReqMonth);
    RequestIndexPrices(bForce);
    // Called after the requests so that the center takes up the attend list as it now stands.
    m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewBigLucky::RequestIndexPrices(BOOL bForce)
{
    for (const wchar_t* pszCode : {L"HSI", L"HSCEI"})
        if (CMerch* pIndex = BlkFindByCode(m_pAbsCenterManager, pszCode)) {
            CMmiReqRealtimePrice Req;
            Req.m_iMarketId = pIndex->GetMarketId();
            Req.m_StrMerchCode = pIndex->GetCode();
            SendViewRequest(Req, bForce);
        }
}

// ---- listener -----------------------------------------------------------------------------------------

void CIoViewBigLucky::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // An answer (pushes come the other way): it carries the band asked for when the VCM
    // period began.
    if (pMerch && pMerch == m_pMerchXml && m_bVcmBandPending) {
        // Cleared before the filling: while the flag is set, the band is shown as "-", and the new
        // values would not appear.
        m_bVcmBandPending = false;
        FillVcmCasGrid(FALSE);
        if (m_bVcmActive && m_hWnd && !m_rcVcm.IsRectEmpty())
            InvalidateRect(m_rcVcm);
    }
    OnMerchPriceChanged(pMerch);
}

void CIoViewBigLucky::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    (void)pFlags;
    OnMerchPriceChanged(pMerch);
}

// Common end of price answers, pushes and the VCM timer. A price of the merchandise or its
// underlying updates the states and price rows, one of the A share or rate only the A share row.
// The first case goes on to OnIndexPriceUpdate, so a current merchandise that is itself an index
// also updates the comparison.
void CIoViewBigLucky::OnMerchPriceChanged(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (pMerch == m_pMerchXml || pMerch == m_pMerchUnderlying) {
        const BOOL bCas = IsCasActiveNow();
        // A change of state moves the layout and redraws everything; an unchanged active state
        // only repaints its box. The VCM state below follows the same pattern.
        if (bCas != m_bCasActive) {
            m_bCasActive = bCas;
            OnCasStateChanged();
        } else if (m_bCasActive && m_hWnd) {
            InvalidateRect(m_rcCas);
        }
        const BOOL bFilled = FillPriceRows(TRUE);
        const BOOL bVcm = IsVcmActiveNow();
        if (bVcm != m_bVcmActive) {
            m_bVcmActive = bVcm;
            // If the period ends before the forced answer has come, nobody is waiting for the band
            // any more.
            if (!bVcm)
                m_bVcmBandPending = false;
            OnVcmStateChanged();
        } else if (m_bVcmActive && m_hWnd) {
            InvalidateRect(m_rcVcm);
        }
        UnLockRedraw();
        if (bFilled && ::IsWindow(m_GridMain.GetSafeHwnd()))
            m_GridMain.Refresh();
    } else if (pMerch == m_pMerchAShare || pMerch == m_pMerchRate) {
        FillAShareRow();
        return;
    }
    OnIndexPriceUpdate(pMerch);
}

void CIoViewBigLucky::OnIndexPriceUpdate(CMerch* pMerch)
{
    if (pMerch && (pMerch == m_pMerchHsi || pMerch == m_pMerchHscei))
        FillTradeCompare();
}

void CIoViewBigLucky::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    FillBrokerQueue(TRUE, FALSE);
    FillBrokerQueue(FALSE, TRUE);
}

void CIoViewBigLucky::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag)
{
    (void)dwFlag;
    if (pMerch && pMerch == m_pMerchXml)
        FillTicks(TRUE);
}

void CIoViewBigLucky::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    // The center tells the base type of the updated series: the monthly bars are the ones
    // this panel asked for.
    if (pMerch && pMerch == m_pMerchXml && m_pAbsCenterManager && dwKLineTypeBase == DWORD(EKTBMonth))
        FillMonthHighLow();
}

void CIoViewBigLucky::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    (void)eType;
    if (pMerch && pMerch == m_pMerchXml) {
        FillTitleRows();  // the currency comes with the finance file
        FillFinanceRows(TRUE);
    }
}

void CIoViewBigLucky::OnVDataSpreatTableUpdate(long lMarketId)
{
    (void)lMarketId;
    LockRedraw();
    FillSpreadCell(TRUE);
    UnLockRedraw();
}

void CIoViewBigLucky::OnVDataLinkMerchUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    UpdateLinkMerchs();
    FillLinkPage(TRUE);
}

void CIoViewBigLucky::OnVDataFreeTextUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    FillFreeText(TRUE);
    // The new text may need another row height. A changed height reports a new virtual size, which
    // leads to OnGridVirtualSizeChange.
    if (::IsWindow(m_GridMain.GetSafeHwnd()))
        m_GridMain.AutoSizeRow(26);
}

void CIoViewBigLucky::OnVDataMerchSummaryUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    FillSummaryRow(TRUE);
    if (::IsWindow(m_GridMain.GetSafeHwnd()))
        m_GridMain.AutoSizeRow(28);
}

void CIoViewBigLucky::OnVDataBrokerBuySellUpdate(long lBrokerId)
{
    // Answers for a broker chosen earlier may still arrive and are dropped here.
    if (lBrokerId != m_iBrokerCode)
        return;
    FillBrokerGrid(TRUE);
    FillBrokerGrid(FALSE);
    if (::IsWindow(m_GridMain.GetSafeHwnd()))
        m_GridMain.Refresh();
}

void CIoViewBigLucky::OnVDataForceUpdate()
{
    SetGridCaptions();
    CreateFonts();
    FillTitleRows();
    RequestAllData(TRUE);
}

void CIoViewBigLucky::UpdateLinkMerchs()
{
    if (!m_pMerchXml)
        return;
    // The panel filters its own array, so the list kept by the merchandise stays complete.
    m_aLinkMerchs.Copy(m_pMerchXml->m_aLinkMerchs);
    if (IsStockMerch()) {
        // Runs from the end because RemoveAt moves the later entries down. With markets 2003,
        // 2002, 2004 it keeps index 2, removes index 1 and keeps index 0, so two entries remain
        // and none is skipped.
        for (INT_PTR i = m_aLinkMerchs.GetSize() - 1; i >= 0; --i) {
            CMerch* p = m_aLinkMerchs[i];
            if (!p || (p->GetMarketId() != 2003 && p->GetMarketId() != 2004))
                m_aLinkMerchs.RemoveAt(i);
        }
        return;
    }
    if (m_aLinkMerchs.IsEmpty())
        return;
    CMerch* pUnder = m_aLinkMerchs[0];
    // For anything but a stock, the first link is taken as the underlying unless its code starts
    // with something other than "0": "00001" is accepted, "HSI" is not. An empty code is accepted
    // too.
    if (pUnder && !pUnder->GetCode().IsEmpty() && pUnder->GetCode()[0] != L'0')
        pUnder = nullptr;
    m_pMerchUnderlying = pUnder;
    if (!pUnder)
        return;
    // Link answers can come more than once, and the underlying may already be in the list. The
    // search keeps it from being added twice.
    bool bAttended = false;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        bAttended = bAttended || m_aSmartAttendMerchs[i].m_pMerch == pUnder;
    if (!bAttended)
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pUnder, kAttendMerchXml));
    FillFinanceRows(TRUE);
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = pUnder->GetMarketId();
    ReqPrice.m_StrMerchCode = pUnder->GetCode();
    SendViewRequest(ReqPrice, TRUE);
    CMmiReqPublicFile ReqFile;
    ReqFile.m_iMarketId = pUnder->GetMarketId();
    ReqFile.m_StrMerchCode = pUnder->GetCode();
    ReqFile.m_ePublicFileType = EPFTF10;
    ReqFile.m_uiCRC32 = 0;
    SendViewRequest(ReqFile, TRUE);
    // It comes after the batch of the merchandise: the center takes up the attend list
    // again, so that the underlying's prices are pushed too.
    if (m_pAbsCenterManager && !bAttended)
        m_pAbsCenterManager->OnAttendChanged();
}

// ---- sizes, language and skin --------------------------------------------------------------------------

void CIoViewBigLucky::OnGridVirtualSizeChange()
{
    // An unchanged size ends the call at once, which keeps layout and size reports from calling
    // each other without end.
    const CSize Now(int(m_GridMain.GetVirtualWidth()), int(m_GridMain.GetVirtualHeight()));
    if (Now == m_sizeGridVirtual || m_bInVirtualSizeChange)
        return;
    // The layout sizes the rows again, and each row's new height reports a virtual size of
    // its own: those reports come while this one is handled and are not handled again.
    m_bInVirtualSizeChange = true;
    UpdateMainScrollBars();
    RecalcLayout(TRUE);
    // Read again instead of storing Now, because the layout may have changed the row heights. With
    // the old value, the next report of the same size would look like a change.
    m_sizeGridVirtual = CSize(int(m_GridMain.GetVirtualWidth()), int(m_GridMain.GetVirtualHeight()));
    m_bInVirtualSizeChange = false;
}

void CIoViewBigLucky::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return;
    // Columns are sized before the prices and ticks are refilled, and row heights before the head
    // height and layout, since each step uses the sizes left by the one before.
    AutoSizeMainColumns();
    OnMerchPriceChanged(m_pMerchXml);
    FillTicks(FALSE);
    if (m_pMerchXml)
        AdjustRowHeights();
    CalcHeadHeight();
    RecalcLayout(FALSE);
    RedrawAll();
    m_GridMain.Refresh();
}

bool CIoViewBigLucky::UiNotifyUpdate()
{
    // Writes the captions and texts again without measuring anything: column widths, row heights
    // and layout stay as they are.
    SetGridCaptions();
    FillTitleRows();
    FillFreeText(FALSE);
    FillSummaryRow(FALSE);
    FillSpreadCell(FALSE);
    FillFinanceRows(FALSE);
    FillLinkPage(FALSE);
    FillPriceRows(FALSE);
    FillTicks(FALSE);
    FillBrokerQueue(TRUE, FALSE);
    FillBrokerQueue(FALSE, FALSE);
    FillBrokerGrid(TRUE);
    FillBrokerGrid(FALSE);
    if (::IsWindow(m_GridMain.GetSafeHwnd()))
        m_GridMain.Refresh();
    return true;
}

void CIoViewBigLucky::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return;
    const int iKind = int(eUpdate);
    const COLORREF clrFace = GetIoViewColor(ESCBackground);
    // Sizes the rows first and then spreads the columns over the width. It is shared by the two
    // branches that measure again.
    auto VcmCasGridSized = [this]() {
        if (::IsWindow(m_GridVcmCas.GetSafeHwnd())) {
            m_GridVcmCas.AutoSizeRows();
            m_GridVcmCas.ExpandColumnsToFit(TRUE);
        }
    };
    // Kind 0 rebuilds fonts and sizes, kind 1 renews texts and colours without a new layout, and
    // kind 2 does both and also reloads the scroll bar resources. Any other value gets only the
    // base class's handling.
    if (iKind == 0) {
        AutoSizeMainColumns();
        CreateFonts();
        FillTitleRows();
        SetGridCaptions();
        FillPriceRows(TRUE);
        if (m_pMerchXml)
            AdjustRowHeights();
        VcmCasGridSized();
        CalcHeadHeight();
        RecalcLayout(FALSE);
        RedrawAll();
        FillSummaryRow(FALSE);
        m_GridMain.Refresh();
    } else if (iKind == 1) {
        UiNotifyUpdate();
        for (CXScrollBar* pBar : {&m_ScrollMainV, &m_ScrollMainH}) {
            pBar->SetFaceChemeColor(clrFace);
            pBar->Invalidate();
        }
        m_GridMain.Refresh();
        if (m_GridVcmCas.IsWindowVisible()) {
            SetVcmCasCaptions();
            m_GridVcmCas.Refresh();
        }
        RedrawAll();
    } else if (iKind == 2) {
        AutoSizeMainColumns();
        CreateFonts();
        SetGridCaptions();
        if (m_pMerchXml)
            AdjustRowHeights();
        FillTitleRows();
        FillFreeText(FALSE);
        FillSummaryRow(FALSE);
        FillSpreadCell(FALSE);
        FillFinanceRows(FALSE);
        FillLinkPage(FALSE);
        FillPriceRows(FALSE);
        FillTicks(FALSE);
        FillBrokerQueue(TRUE, TRUE);
        FillBrokerQueue(FALSE, TRUE);
        FillBrokerGrid(TRUE);
        FillBrokerGrid(FALSE);
        FillMonthHighLow();
        for (CXScrollBar* pBar : {&m_ScrollMainV, &m_ScrollMainH})
            pBar->SetFaceChemeColor(clrFace);
        if (::IsWindow(m_ScrollMainV.GetSafeHwnd()) && ::IsWindow(m_ScrollMainH.GetSafeHwnd())) {
            m_ScrollMainV.InitResurceId(FALSE);
            m_ScrollMainH.InitResurceId(FALSE);
        }
        m_ScrollMainV.Invalidate();
        m_ScrollMainH.Invalidate();
        m_GridMain.Refresh();
        if (m_GridVcmCas.IsWindowVisible()) {
            SetVcmCasCaptions();
            VcmCasGridSized();
            m_GridVcmCas.Refresh();
        }
        CalcHeadHeight();
        RecalcLayout(FALSE);
        RedrawAll();
    }
}

// Called for a change in the store where the constructor registered this view. The map is read
// again for the current merchandise before both queues are drawn from it.
void CIoViewBigLucky::OnBrokerFollowChanged()
{
    m_mapFollowBrokers = CFavBrokerStore::Instance()->GetBrokers(m_pMerchXml);
    FillBrokerQueue(TRUE, FALSE);
    FillBrokerQueue(FALSE, TRUE);
}

// ---- VCM and CAS rules --------------------------------------------------------------------------------

BOOL CIoViewBigLucky::IsCasActiveNow()
{
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pPrice || !(m_pMerchXml->m_MerchInfo.m_dwFlag & CMerchInfo::EMFCas) || m_bPassedClose ||
        pPrice->m_fCasRefPrice == 0)
        return FALSE;
    if (!m_bCasActive)
        RecalcLayout(FALSE);
    return TRUE;
}

BOOL CIoViewBigLucky::IsVcmActiveNow()
{
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pPrice || !m_pAbsCenterManager || !(m_pMerchXml->m_MerchInfo.m_dwFlag & CMerchInfo::EMFVcm))
        return FALSE;
    const int64_t iNow = m_pAbsCenterManager->GetServerTime().GetTime();
    // Both ends belong to the period: with a start of 1000 and an end of 1300, the times 1000 and
    // 1300 are active and 1301 is not. A zero time or reference price means that there is no
    // period.
    if (pPrice->m_iVcmStartTime == 0 || pPrice->m_iVcmEndTime == 0 || iNow < pPrice->m_iVcmStartTime ||
        iNow > pPrice->m_iVcmEndTime || pPrice->m_fVcmRefPrice == 0)
        return FALSE;
    // Everything below happens only at the change to active. OnMerchPriceChanged stores the result
    // in m_bVcmActive; if it did not, each new price would send another forced request.
    if (m_bVcmActive)
        return TRUE;
    // The period has just begun. The quote record is every view's: its band stays as it is,
    // this panel shows "-" for it until the forced answer arrives.
    m_bVcmBandPending = true;
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(Req, TRUE);
    FillVcmCasGrid(FALSE);
    if (m_hWnd) {
        InvalidateRect(m_rcVcm);
        // The timer watches for the end of the period, which may pass without any price coming in.
        SetTimer(kTimerVcm, kTimerVcmMs, nullptr);
    }
    return TRUE;
}

void CIoViewBigLucky::OnCasStateChanged()
{
    RecalcLayout(FALSE);
    RedrawAll();
}

void CIoViewBigLucky::OnVcmStateChanged()
{
    RecalcLayout(FALSE);
    RedrawAll();
}

void CIoViewBigLucky::UpdateVcmCasGrid()
{
    if (!m_pMerchXml)
        return;
    m_bVcmCasSupported = (m_pMerchXml->m_MerchInfo.m_dwFlag & (CMerchInfo::EMFVcm | CMerchInfo::EMFCas)) != 0;
    // The grid appears only if the merchandise supports VCM or CAS and the user side has asked for
    // it through m_bVcmCasWanted.
    const BOOL bShow = m_bVcmCasSupported && m_bVcmCasWanted;
    // Hidden and staying hidden: returning here saves a layout and a full redraw, and avoids
    // touching a grid that has no window.
    if (!bShow && (!::IsWindow(m_GridVcmCas.GetSafeHwnd()) || !m_GridVcmCas.IsWindowVisible()))
        return;
    m_GridVcmCas.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // The layout follows ShowWindow so that it can take the grid's new visibility into account,
    // and the grid has its place before it is filled.
    RecalcLayout(FALSE);
    if (bShow)
        FillVcmCasGrid(FALSE);
    m_GridVcmCas.Refresh();
    RedrawAll();
}
