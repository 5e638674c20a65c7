/*
 * Runs one panel that shows a single merchandise in a main grid, with a CAS/VCM grid, two broker
 * grids and the HSI and HSCEI prices beside it. OnCreate builds the windows and posts
 * kMsgDeferredStart, whose handler makes the first real change of merchandise through
 * OnVDataMerchChanged. From then on RequestMerchData sends the requests and the OnVData callbacks
 * refill the cells they concern, mostly after comparing the incoming pointer with m_pMerchXml.
 * That pointer, m_aSmartAttendMerchs and the CAS/VCM flags are the shared state, so they have to
 * be up to date before the layout or the cells are refreshed. Timers cover what no callback
 * reports, such as the close time passing, the end of the VCM window and level 2 updates that were
 * held back.
 */
#include "ioview/panels/IoViewSingleReportEx.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/FaceScheme.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/FavBrokerStore.h"
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The runtime class lets MFC create the view without naming its type. In the map below the two
// command ranges meet without overlapping: 45000 still goes to OnBrokerCommand, 45001 to
// OnBrokerMarketCommand. Both broker grids share one double-click handler.
IMPLEMENT_DYNCREATE(CIoViewSingleReportEx, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSingleReportEx, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(CIoViewSingleReportEx::kMsgDeferredStart, &CIoViewSingleReportEx::OnMsgDeferredStart)
    ON_NOTIFY(NM_DBLCLK, CIoViewSingleReportEx::kGridId, &CIoViewSingleReportEx::OnGridDblClick)
    ON_NOTIFY(NM_DBLCLK, CIoViewSingleReportEx::kGridBrokerBuyId, &CIoViewSingleReportEx::OnBrokerGridDblClick)
    ON_NOTIFY(NM_DBLCLK, CIoViewSingleReportEx::kGridBrokerSellId, &CIoViewSingleReportEx::OnBrokerGridDblClick)
    ON_NOTIFY(LVN_ITEMCHANGING, CIoViewSingleReportEx::kGridId, &CIoViewSingleReportEx::OnGridSelChanging)
    ON_COMMAND_RANGE(45001, 46000, &CIoViewSingleReportEx::OnBrokerMarketCommand)
    ON_COMMAND_RANGE(41001, 45000, &CIoViewSingleReportEx::OnBrokerCommand)
END_MESSAGE_MAP()

namespace {

constexpr int SrxkDefaultMarket = 2002;
const wchar_t* const SrxkDefaultCode = L"00001";

std::string SrxUtf8(const CString& Str)
{
    return Unicode2MultiChar(CP_UTF8, Str.GetString());
}

// Null gives an empty string, so the result of Attribute can be passed straight in even when the
// attribute is absent.
CString SrxWide(const char* psz)
{
    return psz ? CString(CA2T(psz, CP_UTF8)) : CString();
}

// An attribute written as the element's text has it: name="escaped value".
std::string SrxAttr(const char* pszName, const std::string& Utf8Value)
{
    // The value is escaped because a quote inside it would otherwise end the attribute early.
    return std::string(pszName) + "=\"" + XmlEscape(Utf8Value) + "\"";
}

} // namespace

CIoViewSingleReportEx::CIoViewSingleReportEx()
{
    m_rcCas.SetRectEmpty();
    m_rcVcm.SetRectEmpty();
    m_rcBrokerCaption.SetRectEmpty();
    m_rcBrokerBuy.SetRectEmpty();
    // Paired with RemoveListener in the destructor; the store holds a raw pointer to this view in
    // between.
    CFavBrokerStore::Instance()->AddListener(this);
}

// The view owns both font objects, and deleting a null m_pNameLogFont is harmless. The listener
// has to be removed here, or the store would keep a pointer to a destroyed view.
CIoViewSingleReportEx::~CIoViewSingleReportEx()
{
    delete m_pNameLogFont;
    if (m_pBannerFont) {
        m_pBannerFont->DeleteObject();
        delete m_pBannerFont;
    }
    CFavBrokerStore::Instance()->RemoveListener(this);
}

// Null counts as a stock page, so a panel without merchandise uses the stock layout. Markets 2000
// and 2002 are stock pages too; 2003, for example, gives false and leads to the other set of
// merges and labels.
bool CIoViewSingleReportEx::IsStockPage(const CMerch* pMerch)
{
    return !pMerch || pMerch->GetMarketId() == 2000 || pMerch->GetMarketId() == 2002;
}

// ---- creation -----------------------------------------------------------------------------------------

void CIoViewSingleReportEx::CreateGrid(CGridCtrlSys& Grid, UINT nId, int iRows, int iCols)
{
    // The window is created only once, while the settings below are applied on every call. Its
    // size is empty here because the layout places it later.
    if (!::IsWindow(Grid.GetSafeHwnd()))
        Grid.Create(CRect(0, 0, 0, 0), this, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    Grid.SetIoViewBase(this);
    Grid.SetTextColor(CLR_DEFAULT);
    Grid.SetFixedTextColor(CLR_DEFAULT);
    Grid.SetTextBkColor(CLR_DEFAULT);
    Grid.SetBkColor(CLR_DEFAULT);
    Grid.SetFixedBkColor(CLR_DEFAULT);
    Grid.EnableBlink(TRUE);
    LOGFONT lf = {};
    if (const LOGFONT* pFont = GetIoViewFont(ESFNormal))
        lf = *pFont;
    // The two lowest bits hold the pitch and the higher ones the family, so only the pitch is
    // replaced. A variable-pitch Swiss font, 0x22, becomes 0x21.
    lf.lfPitchAndFamily = BYTE((lf.lfPitchAndFamily & ~0x03) | FIXED_PITCH);
    // The two flags select four default cells, and each gets the same right-aligned format and
    // font, so cells without settings of their own follow them.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pCell = Grid.GetDefaultCell(r, c)) {
                pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                pCell->SetFont(&lf);
            }
    Grid.SetHeaderSort(FALSE);
    Grid.EnableSelection(FALSE);
    Grid.ShowGridLine(FALSE);
    Grid.SetColumnResize(FALSE);
    Grid.SetRowCount(iRows);
    Grid.SetColumnCount(iCols);
    Grid.AutoSize();
}

int CIoViewSingleReportEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes MFC give up creating the window, so nothing below may run after the base
    // class has failed.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager()) {
            // A failed lookup must leave null, because AddIndexAttends and OnIndexPrice test these
            // pointers before using them.
            if (!pMerchs->FindMerch(L"HSI", m_pMerchHSI, 0))
                m_pMerchHSI = nullptr;
            if (!pMerchs->FindMerch(L"HSCEI", m_pMerchHSCEI, 0))
                m_pMerchHSCEI = nullptr;
        }
    InitialIoViewFace(this);
    CalcTextRowHeight();

    CreateGrid(m_GridCtrl, kGridId, kRows, kCols);
    CreateGrid(m_GridBrokerBuy, kGridBrokerBuyId, kBrokerRows, kBrokerCols);
    CreateGrid(m_GridBrokerSell, kGridBrokerSellId, kBrokerRows, kBrokerCols);
    CreateGrid(m_GridCasVcm, kGridCasVcmId, kCasVcmRows, kCasVcmCols);

    for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
        const bool bVert = pBar == &m_XSBVert;
        if (!::IsWindow(pBar->GetSafeHwnd()))
            pBar->Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED | (bVert ? SBS_VERT : SBS_HORZ), this, CRect(0, 0, 0, 0),
                         bVert ? kScrollVertId : kScrollHorzId);
        // Only a starting range; UpdateScrollBars later shows or hides the bars according to the
        // grid's virtual size.
        pBar->SetScrollRange(0, 10, TRUE);
        pBar->SetOwnerWnd(&m_GridCtrl);
        pBar->SetFaceChemeColor(GetIoViewColor(ESCBackground));
    }
    m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);

    // Everything starts hidden. OnMsgDeferredStart shows either the main grid or the broker grids,
    // and UpdateCasVcmPanel decides about the CAS/VCM grid.
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_GridCtrl), static_cast<CWnd*>(&m_GridBrokerBuy),
                       static_cast<CWnd*>(&m_GridBrokerSell), static_cast<CWnd*>(&m_GridCasVcm),
                       static_cast<CWnd*>(&m_XSBVert), static_cast<CWnd*>(&m_XSBHorz)})
        pWnd->ShowWindow(SW_HIDE);

    InitMerges();
    for (CGridCtrlSys* pGrid : {&m_GridCtrl, &m_GridBrokerBuy, &m_GridBrokerSell}) {
        pGrid->EnableTitleTips(TRUE);
        pGrid->EnableTitleMark(FALSE);
    }
    m_GridCtrl.SetDonotScrollToNonExistCell(3);
    m_GridCtrl.SetAutoHideFragmentaryCell(FALSE);

    CreateFonts();
    SetGridLabels();
    SetCasVcmLabels();
    m_iLinkPerRow = m_GridCtrl.GetColumnCount() + 1;
    m_iLinkPageSize = 3 * m_iLinkPerRow;
    SetCellBorders();
    m_GridCtrl.SetUserCB(this);
    m_GridCtrl.Refresh();
    m_XSBVert.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    m_XSBHorz.SetFaceChemeColor(GetIoViewColor(ESCBackground));

    // Only the indices are attended at this point; ResetAttends puts the merchandise in front of
    // them once it is known.
    m_aSmartAttendMerchs.RemoveAll();
    AddIndexAttends();
    UpdateIndexCell();

    // Posted rather than sent, so the handler runs after OnCreate has returned and finds
    // m_pMerchXml as set below, or as FromXml has replaced it in the meantime.
    PostMessage(kMsgDeferredStart, 0, 0);

    // The default merchandise, taken without processing: the deferred start changes to it.
    m_pMerchXml = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            m_pMerchXml = pMerchs->FindMerch(SrxkDefaultCode, SrxkDefaultMarket);

    SetTimer(kTimerClose, kTimerCloseMs, nullptr);
    m_GridCtrl.AutoSizeRows();
    SetCellMargins();
    return 0;
}

// The row height is the text height in the panel's normal font plus 10 pixels, so text 16 pixels
// high gives rows of 26. It has to be called again after a font change.
void CIoViewSingleReportEx::CalcTextRowHeight()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CFont* pOld = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOld = dc.SelectObject(pFont);
    m_iTextRowHeight = dc.GetTextExtent(L"测试").cy + 10;
    // The previous font goes back before the DC is destroyed, because a font still selected into a
    // DC cannot be deleted properly.
    if (pOld)
        dc.SelectObject(pOld);
}

// Derives the name and banner fonts from the normal one. With a base weight of 400 and height of
// -12, the name font gets 700 and -18 and the banner font 500 and -18; a negative height means
// character height, so -18 is larger.
void CIoViewSingleReportEx::CreateFonts()
{
    const LOGFONT* pBase = GetIoViewFont(ESFNormal);
    if (!pBase)
        pBase = CFaceScheme::Instance()->GetSysFont(ESFNormal);
    if (!pBase)
        return;  // the fonts made before stay
    LOGFONT lfName = *pBase;
    lfName.lfWeight += 300;
    lfName.lfHeight -= 6;
    delete m_pNameLogFont;
    m_pNameLogFont = new LOGFONT(lfName);

    LOGFONT lfBanner = *pBase;
    lfBanner.lfWeight += 100;
    lfBanner.lfHeight -= 6;
    // The old banner font is released first, since this runs again on skin changes and the pointer
    // is about to be overwritten.
    if (m_pBannerFont) {
        m_pBannerFont->DeleteObject();
        delete m_pBannerFont;
    }
    m_pBannerFont = new CFont;
    m_pBannerFont->CreateFontIndirect(&lfBanner);
}

// Both parts check for a window first, so this may be called before creation, as FromXml can do.
// The CAS/VCM grid is sized only when the merchandise has that data and the option is on.
void CIoViewSingleReportEx::AutoSizeColumns()
{
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()) && m_GridCtrl.GetColumnCount() > 0)
        m_GridCtrl.AutoSizeAllColumns(20, 12);
    if (::IsWindow(m_GridCasVcm.GetSafeHwnd()) && m_bCasVcmMerch && m_bShowCasVcm) {
        m_GridCasVcm.AutoSize();
        // The grid keeps the width the layout gave it: its columns fill it again.
        m_GridCasVcm.ExpandColumnsToFit(TRUE);
    }
}

void CIoViewSingleReportEx::AddIndexAttends()
{
    for (CMerch* pIndex : {m_pMerchHSI, m_pMerchHSCEI})
        if (pIndex)
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(pIndex, kAttendIndex));
}

// Rebuilds the attention list as the current merchandise, marked m_bCurrent, followed by the
// indices. An underlying added by UpdateLinkMerchs is dropped here and comes back with the next
// link answer.
void CIoViewSingleReportEx::ResetAttends()
{
    m_aSmartAttendMerchs.RemoveAll();
    if (m_pMerchXml) {
        CSmartAttendMerch Attend(m_pMerchXml, kAttendMerch);
        Attend.m_bCurrent = TRUE;
        m_aSmartAttendMerchs.Add(Attend);
    }
    AddIndexAttends();
}

LRESULT CIoViewSingleReportEx::OnMsgDeferredStart(WPARAM, LPARAM)
{
    // With the broker view open only the visibility is set; the pending change of merchandise is
    // not carried out.
    if (m_bBrokerView) {
        m_GridCtrl.ShowWindow(SW_HIDE);
        m_XSBVert.ShowWindow(SW_HIDE);
        m_XSBHorz.ShowWindow(SW_HIDE);
        m_GridBrokerBuy.ShowWindow(SW_SHOW);
        m_GridBrokerSell.ShowWindow(SW_SHOW);
        return 0;
    }
    m_GridCtrl.ShowWindow(SW_SHOW);
    m_XSBVert.ShowWindow(SW_SHOW);
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_GridBrokerBuy.ShowWindow(SW_HIDE);
    m_GridBrokerSell.ShowWindow(SW_HIDE);

    // The pointer is taken out and the member cleared, because OnVDataMerchChanged returns early
    // when the new merchandise equals m_pMerchXml and would then fill nothing.
    CMerch* pMerch = m_pMerchXml;
    m_pMerchXml = nullptr;
    SetGridLabels();
    if (pMerch)
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    AutoSizeColumns();
    // The member is still null if there was no merchandise or OnVDataMerchChanged refused it.
    if (m_pMerchXml)
        m_GridCtrl.AutoSizeRows();
    CalcTextRowHeight();
    RecalcLayout(false);
    RedrawWhole();
    UpdateSummaryCells(false);
    m_GridCtrl.Refresh();
    // Applied last, after the cells have been filled and the layout computed, so the positions
    // read by FromXml refer to the finished grid.
    m_GridCtrl.SetScrollPos32(SB_HORZ, m_iScrollX, TRUE);
    m_GridCtrl.SetScrollPos32(SB_VERT, m_iScrollY, TRUE);
    return 0;
}

void CIoViewSingleReportEx::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout(false);
}

void CIoViewSingleReportEx::OnDestroy()
{
    KillTimer(kTimerBrokerView);
    CIoViewBase::OnDestroy();
}

void CIoViewSingleReportEx::RedrawWhole()
{
    // RDW_UPDATENOW paints before the call returns, children included, so callers must have
    // updated their state and layout beforehand.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- XML ----------------------------------------------------------------------------------------------

bool CIoViewSingleReportEx::FromXml(TiXmlElement* pElement)
{
    // Element name and view type must both match before anything is changed; a foreign element
    // returns false and leaves the panel as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || SrxWide(pszType) != CIoViewManager::GetIoViewString(this))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    CFaceScheme::Instance()->SetNowUseFonts(m_aIoViewFont);

    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    // A missing market attribute becomes -1 and a missing code an empty string, and the lookup
    // below still runs with them.
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = SrxWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    // The optional attributes overwrite their members only when present, so older or shorter
    // elements keep the current values.
    if (const char* psz = pElement->Attribute("showname"))
        m_bShowBrokerNo = std::atoi(psz) != 0;
    if (const char* psz = pElement->Attribute("scrollx"))
        m_iScrollX = std::atoi(psz);
    if (const char* psz = pElement->Attribute("scrolly"))
        m_iScrollY = std::atoi(psz);
    // Without a grid window the positions just stay in the members, and OnMsgDeferredStart applies
    // them later.
    if (::IsWindow(m_GridCtrl.GetSafeHwnd())) {
        m_GridCtrl.SetScrollPos32(SB_HORZ, m_iScrollX, TRUE);
        m_GridCtrl.SetScrollPos32(SB_VERT, m_iScrollY, TRUE);
    }
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    // Set directly, not through OnVDataMerchChanged. If the deferred start is still waiting in the
    // queue, it picks up this pointer and makes the full change with it.
    m_pMerchXml = pMerch;
    ResetAttends();
    AutoSizeColumns();
    CalcTextRowHeight();
    RequestMerchData(true);
    return true;
}

CString CIoViewSingleReportEx::ToXml()
{
    // The live scroll bars are preferred, and the stored positions serve when the bars do not
    // exist, so a view saved before creation keeps what FromXml read.
    const int iScrollX = ::IsWindow(m_XSBHorz.GetSafeHwnd()) ? m_XSBHorz.GetScrollPos() : m_iScrollX;
    const int iScrollY = ::IsWindow(m_XSBVert.GetSafeHwnd()) ? m_XSBVert.GetScrollPos() : m_iScrollY;
    std::string Str = "<" + std::string(GetXmlElementValue()) + " ";
    Str += SrxAttr(GetXmlElementAttrIoViewType(), SrxUtf8(CIoViewManager::GetIoViewString(this))) + " ";
    Str += SrxAttr(GetXmlElementAttrMerchCode(), m_pMerchXml ? SrxUtf8(m_pMerchXml->GetCode()) : std::string()) + " ";
    Str += SrxAttr(GetXmlElementAttrMarketId(), m_pMerchXml ? std::to_string(m_pMerchXml->GetMarketId()) : std::string()) +
           " ";
    Str += SrxAttr("showname", m_bShowBrokerNo ? "1" : "0") + " ";
    Str += SrxAttr("scrollx", std::to_string(iScrollX)) + " ";
    Str += SrxAttr("scrolly", std::to_string(iScrollY));
    CString StrOut(CA2T(Str.c_str(), CP_UTF8));
    // The opening tag has not been closed yet, so colours and fonts join it as further attributes.
    // Empty parts are skipped, and the closing bracket may be added only after this loop.
    for (const CString& StrFace : {SaveColorsToXml(), SaveFontsToXml()})
        if (!StrFace.IsEmpty())
            StrOut += L" " + StrFace;
    StrOut += L">\n</";
    StrOut += CString(GetXmlElementValue());
    StrOut += L">\n";
    return StrOut;
}

// ---- merchandise ----------------------------------------------------------------------------------------

bool CIoViewSingleReportEx::PassedCloseTime(CMerch* pMerch)
{
    return BePassedCloseTime(pMerch, m_pAbsCenterManager) != FALSE;
}

void CIoViewSingleReportEx::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (pMerch && !(pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel))
        return;  // not a merchandise the panel shows: the previous one stays
    // Worked out before m_pMerchXml changes, by comparing the merges now in the grid with those
    // the new merchandise needs. Going from market 2002 to 2003, the grid is merged for stock but
    // IsStockPage is false, so the page changes.
    const bool bPageChange = m_bMergedForStock != IsStockPage(pMerch);
    // The same merchandise is left alone, with no refill and no reset.
    if (pMerch == m_pMerchXml)
        return;

    // These flags describe the previous merchandise. They are cleared before the layout runs, and
    // the VCM timer is stopped, so no CAS or VCM state carries over to the new one.
    m_bCasActive = false;
    m_bVcmActive = false;
    m_bVcmLimitsPending = false;
    RecalcLayout(false);
    RedrawWhole();
    if (m_hWnd)
        KillTimer(kTimerVcm);
    UpdateCasVcmGrid(true);
    ExitBrokerView(iMarketId, StrMerchCode, false);

    // Everything above ran with the old pointer; from here on the cell updates read the new
    // record. The underlying is unknown until the link answer arrives, and null is accepted and
    // leaves the panel without merchandise.
    m_pMerchXml = pMerch;
    m_pUnderlyingMerch = nullptr;
    m_mapFavBrokers = CFavBrokerStore::Instance()->GetBrokers(pMerch);
    NotifyMerchChanged(iMarketId, StrMerchCode, pMerch);

    // Merges come before the labels and values, because those are written into the cells of the
    // new page layout.
    if (bPageChange) {
        ApplyPageMerges();
        SetGridLabels();
    }

    ResetValueCells();
    ResetAttends();
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(16, 12))
        pCell->SetTipText(L"");
    // Stops a level 2 refresh still pending for the previous merchandise and lets the first update
    // of the new one through at once.
    CancelLevel2Deferral();
    ClearBrokerQueue();
    ClearLinkMerchs(false);

    // Fills the cells from what the record already holds, so known values appear without waiting
    // for answers. The grid is refreshed once, further down.
    UpdateTitleCells();
    UpdatePriceCells(false);
    UpdateSpreadCell(false);
    UpdateSummaryCells(false);
    UpdateTickCells(false);
    UpdateFreeTextCells(false);
    UpdateFinanceCells(false);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    UpdateLinkMerchCells(false);

    // Must precede RelabelCloseCell, which picks its text from this flag.
    m_bPassedCloseTime = PassedCloseTime(pMerch);
    RelabelCloseCell();

    AutoSizeColumns();
    if (::IsWindow(m_GridCtrl.GetSafeHwnd())) {
        m_GridCtrl.Refresh();
        m_GridCtrl.RedrawWindow();
    }
    if (m_bShowCasVcm)
        UpdateCasVcmPanel();
    // Lets the next level 2 update size the columns once more, as its contents may be wider than
    // what is shown now.
    m_bColumnsSized = false;
}

// Cell (5, 0) reads as the closing price once the close time has passed and as the traded price
// before that. The guard skips a grid with fewer than six rows or no columns.
void CIoViewSingleReportEx::RelabelCloseCell()
{
    if (m_GridCtrl.GetRowCount() <= 5 || m_GridCtrl.GetColumnCount() <= 0)
        return;
    CLanguage& Lang = CLanguage::GetInistance();
    SetCellTextEx(5, 0,
                  m_bPassedCloseTime ? Lang.TranslateText(L"IoViewSingleReport_2468_1", L"收盘价")
                                     : Lang.TranslateText(L"IoViewSingleReport_2595_1", L"成交价"),
                  ESCPanelValue, 2084, false);
}

// ---- requests -----------------------------------------------------------------------------------------------

DWORD CIoViewSingleReportEx::SendViewRequest(CMmiCommBase& Req, bool bForce)
{
    return DoRequestViewData(Req, bForce ? 1 : 0, 1);
}

// Sends the whole batch of requests for the current merchandise, and does nothing without one or
// without a center manager. bForce is handed on to each of them except the index prices, which are
// always forced.
void CIoViewSingleReportEx::RequestMerchData(bool bForce)
{
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return;
    CMerch* pMerch = m_pMerchXml;
    const int iMarketId = pMerch->GetMarketId();
    const CString& StrCode = pMerch->GetCode();
    // Fills in market and code and sends the request; settings special to a request must be made
    // before the call. The spread table and broker requests carry no merchandise code, so they are
    // sent by hand.
    auto merchReq = [&](auto& Req) {
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        SendViewRequest(Req, bForce);
    };
    CMmiReqRealtimePrice ReqPrice;
    merchReq(ReqPrice);
    CMmiReqMerchTimeSales ReqTicks;
    // Ticks are requested by count, 10 of them, with the server time as reference.
    ReqTicks.m_eReqTimeType = ERTYFrontCount;
    ReqTicks.m_TimeSpecify = m_pAbsCenterManager->GetServerTime();
    ReqTicks.m_iFrontCount = 10;
    merchReq(ReqTicks);
    CMmiReqSpreatTable ReqSpread;
    ReqSpread.m_iMarketId = iMarketId;
    SendViewRequest(ReqSpread, bForce);
    CMmiReqRealtimeLevel2 ReqLevel2;
    merchReq(ReqLevel2);
    CMmiReqPublicFile ReqFile;
    ReqFile.m_ePublicFileType = EPFTF10;
    ReqFile.m_uiCRC32 = 0;
    merchReq(ReqFile);
    CMmiReqLinkMerch ReqLink;
    merchReq(ReqLink);
    CMmiReqOddLot ReqOddLot;
    merchReq(ReqOddLot);
    CMmiReqFreeText ReqFreeText;
    merchReq(ReqFreeText);
    CMmiReqMerchSummary ReqSummary;
    merchReq(ReqSummary);
    CMmiReqBroker ReqBroker;
    ReqBroker.m_iBreedId = pMerch->m_Market.m_Breed.m_iBreedId;
    ReqBroker.m_iMarketId = iMarketId;
    ReqBroker.m_iFlag = 0;
    SendViewRequest(ReqBroker, bForce);
    RequestIndexPrices(true);
    // The center manager gathers the attention lists again, so m_aSmartAttendMerchs must be
    // complete before this point.
    m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewSingleReportEx::RequestIndexPrices(bool bForce)
{
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pMerchs)
        return;
    // The indices are looked up by code on each call, not through the member pointers, and one
    // that is not found is skipped without stopping the other.
    for (const wchar_t* pszCode : {L"HSI", L"HSCEI"}) {
        CMerch* pIndex = nullptr;
        if (!pMerchs->FindMerch(pszCode, pIndex, 0) || !pIndex)
            continue;
        CMmiReqRealtimePrice Req;
        Req.m_iMarketId = pIndex->GetMarketId();
        Req.m_StrMerchCode = pIndex->GetCode();
        SendViewRequest(Req, bForce);
    }
}

// ---- listener callbacks ---------------------------------------------------------------------------------

void CIoViewSingleReportEx::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // An answer (pushes come through OnVDataRealtimePricePush): it carries the VCM limits
    // asked for on entering the window.
    if (pMerch && pMerch == m_pMerchXml && m_bVcmLimitsPending) {
        // The flag is cleared even when the VCM window has closed meanwhile; only the repaint
        // depends on the pane being visible.
        m_bVcmLimitsPending = false;
        if (m_bVcmActive && m_hWnd && !m_rcVcm.IsRectEmpty())
            InvalidateRect(m_rcVcm);
    }
    OnPriceUpdate(pMerch, false);
}

void CIoViewSingleReportEx::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    (void)pFlags;
    OnPriceUpdate(pMerch, true);
}

// Answers and pushes meet here. The CAS state is settled first, then the prices, then the VCM
// state; a change of state needs a new layout and full redraw, an unchanged active one only
// repaints its own rectangle. Null is ignored.
void CIoViewSingleReportEx::OnPriceUpdate(CMerch* pMerch, bool bPush)
{
    (void)bPush;
    if (!pMerch)
        return;
    if (pMerch == m_pMerchXml || pMerch == m_pUnderlyingMerch) {
        const bool bCas = CalcCasActive();
        if (bCas != m_bCasActive) {
            m_bCasActive = bCas;
            RecalcLayout(false);
            RedrawWhole();
        } else if (m_bCasActive && m_hWnd) {
            InvalidateRect(m_rcCas);
        }
        UpdatePriceCells(true);
        // The result is kept apart from m_bVcmActive because CalcVcmActive reads the old flag to
        // recognise the moment of entering the window. Setting the flag first would suppress its
        // request and timer.
        const bool bVcm = CalcVcmActive();
        if (bVcm != m_bVcmActive) {
            m_bVcmActive = bVcm;
            RecalcLayout(false);
            RedrawWhole();
        } else if (m_bVcmActive && m_hWnd) {
            InvalidateRect(m_rcVcm);
        }
    }
    // Called for any merchandise, so an index that is also the one shown updates both its cells
    // and the index cell.
    OnIndexPrice(pMerch);
}

void CIoViewSingleReportEx::OnIndexPrice(CMerch* pMerch)
{
    if (pMerch && (pMerch == m_pMerchHSI || pMerch == m_pMerchHSCEI))
        UpdateIndexCell();
}

void CIoViewSingleReportEx::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag)
{
    (void)dwFlag;
    if (pMerch && pMerch == m_pMerchXml)
        UpdateTickCells(true);
}

void CIoViewSingleReportEx::OnVDataSpreatTableUpdate(long lMarketId)
{
    (void)lMarketId;
    // Redrawing is held back while the cell changes, and every lock needs its unlock. The market
    // id is ignored, so an update for another market merely refreshes the same value.
    CIoViewBase::LockRedraw();
    UpdateSpreadCell(true);
    CIoViewBase::UnLockRedraw();
}

void CIoViewSingleReportEx::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    (void)eType;
    if (pMerch && pMerch == m_pMerchXml) {
        UpdateTitleCells();  // the currency comes with the finance file
        UpdateFinanceCells(true);
    } else if (pMerch && pMerch == m_pUnderlyingMerch)
        UpdateFinanceCells(true);  // the underlying's strength index
}

void CIoViewSingleReportEx::OnVDataLinkMerchUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // The member list has to be copied and filtered before the cells are filled from it.
    UpdateLinkMerchs();
    UpdateLinkMerchCells(true);
}

void CIoViewSingleReportEx::OnVDataFreeTextUpdate(CMerch* pMerch)
{
    if (pMerch && pMerch == m_pMerchXml)
        UpdateFreeTextCells(true);
}

void CIoViewSingleReportEx::OnVDataMerchSummaryUpdate(CMerch* pMerch)
{
    if (pMerch && pMerch == m_pMerchXml)
        UpdateSummaryCells(true);
}

void CIoViewSingleReportEx::OnVDataBrokerBuySellUpdate(long lBrokerId)
{
    // Answers for a broker other than the selected one are dropped, such as a late one after the
    // user has moved on.
    if (lBrokerId != m_iBrokerNo)
        return;
    FillBrokerTradeGrid(true);
    FillBrokerTradeGrid(false);
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.Refresh();
}

void CIoViewSingleReportEx::OnVDataForceUpdate()
{
    SetGridLabels();
    UpdateTitleCells();
    RequestMerchData(true);
}

// ---- CAS and VCM --------------------------------------------------------------------------------------------

bool CIoViewSingleReportEx::CalcCasActive()
{
    // CAS counts as active only with a price record, the EMFCas flag, a close time not yet passed
    // and a non-zero reference price. It relies on m_bPassedCloseTime, which the caller has to
    // refresh first when time has moved on.
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pPrice || !(m_pMerchXml->m_MerchInfo.m_dwFlag & CMerchInfo::EMFCas) || m_bPassedCloseTime ||
        pPrice->m_fCasRefPrice == 0)
        return false;
    if (!m_bCasActive)
        RecalcLayout(false);
    return true;
}

// Tells whether the server time lies in the VCM window, and on entering it also requests fresh
// limits and starts a timer. It therefore has side effects whenever it returns true while
// m_bVcmActive is still false.
bool CIoViewSingleReportEx::CalcVcmActive()
{
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pPrice || !(m_pMerchXml->m_MerchInfo.m_dwFlag & CMerchInfo::EMFVcm) || !m_pAbsCenterManager)
        return false;
    // A zero time or reference price means there is no window to compare with.
    if (pPrice->m_iVcmStartTime == 0 || pPrice->m_iVcmEndTime == 0 || pPrice->m_fVcmRefPrice == 0)
        return false;
    const int64_t iNow = m_pAbsCenterManager->GetServerTime().GetTime();
    // Both ends belong to the window: with start 1000 and end 1300, the times 1000 and 1300 are
    // active and 1301 is not.
    if (iNow < pPrice->m_iVcmStartTime || iNow > pPrice->m_iVcmEndTime)
        return false;
    // Already inside the window, so the request and the timer are not started again on each price.
    if (m_bVcmActive)
        return true;
    // Entering the window: the band is asked for afresh. The merchandise's record is shared
    // with every view, so its limits stay as they are; this panel shows "-" for them until
    // the forced answer comes.
    m_bVcmLimitsPending = true;
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(Req, true);
    UpdateCasVcmGrid(false);
    if (m_hWnd) {
        InvalidateRect(m_rcVcm);
        // The timer notices the end of the window even when no further price arrives to trigger
        // OnPriceUpdate.
        SetTimer(kTimerVcm, kTimerVcmMs, nullptr);
    }
    return true;
}

void CIoViewSingleReportEx::UpdateCasVcmPanel()
{
    if (!m_pMerchXml)
        return;
    // Either flag is enough for the grid to be useful. The member is also read by AutoSizeColumns.
    m_bCasVcmMerch = (m_pMerchXml->m_MerchInfo.m_dwFlag & (CMerchInfo::EMFVcm | CMerchInfo::EMFCas)) != 0;
    const bool bShow = m_bCasVcmMerch && m_bShowCasVcm;
    // Nothing to show and nothing visible to hide, so the costly layout and full redraw are
    // skipped.
    if (!bShow && (!::IsWindow(m_GridCasVcm.GetSafeHwnd()) || !m_GridCasVcm.IsWindowVisible()))
        return;
    m_GridCasVcm.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    RecalcLayout(false);
    if (bShow)
        UpdateCasVcmGrid(false);
    m_GridCasVcm.Refresh();
    RedrawWhole();
}

// ---- level 2 ------------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    if (IsLevel2Deferred(pMerch))
        return;
    // Both queues are filled, and only the second call asks for the redraw, so the two sides
    // appear together.
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
    if (!m_bColumnsSized) {
        AutoSizeColumns();
        m_bColumnsSized = true;
    }
    // Noted after drawing; the interval in which further updates are held back starts here.
    m_pLevel2Merch = pMerch;
    m_dwLevel2Time = ::GetTickCount();
}

// Limits how often the queues are redrawn without losing the last state. Were kLevel2Ms 200 and a
// draw made at 1000, updates at 1050 and 1120 would both be held back, the first starting a timer
// that fires near 1250 and draws the newest data.
bool CIoViewSingleReportEx::IsLevel2Deferred(CMerch* pMerch)
{
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // gives 32 ms. A time of 0 stands for no draw yet, so that update passes.
    if (!m_pLevel2Merch || m_dwLevel2Time == 0 || pMerch != m_pLevel2Merch ||
        ::GetTickCount() - m_dwLevel2Time > DWORD(kLevel2Ms))
        return false;
    // The timer is set only once per interval. Setting it again with the same id would restart its
    // countdown, and a steady stream of updates could postpone the redraw for good.
    if (!m_bLevel2Pending) {
        m_bLevel2Pending = true;
        if (m_hWnd)
            SetTimer(kTimerLevel2, kLevel2Ms, nullptr);
    }
    return true;
}

// Resets the whole deferral, so the next level 2 update is drawn immediately.
void CIoViewSingleReportEx::CancelLevel2Deferral()
{
    if (m_hWnd)
        KillTimer(kTimerLevel2);
    m_pLevel2Merch = nullptr;
    m_dwLevel2Time = 0;
    m_bLevel2Pending = false;
}

// ---- related merchandise ------------------------------------------------------------------------------------

void CIoViewSingleReportEx::UpdateLinkMerchs()
{
    if (!m_pMerchXml)
        return;
    // Works on a copy, since the filtering below must not shorten the list in the merchandise's
    // own record.
    m_aLinkMerchs.Copy(m_pMerchXml->m_aLinkMerchs);
    if (IsStockPage()) {
        // On a stock page only entries of markets 2003 and 2004 remain. Going backwards keeps the
        // index right: after removing entry 3 of 5, the old entry 4 moves to 3, which has already
        // been checked.
        for (INT_PTR i = m_aLinkMerchs.GetSize() - 1; i >= 0; --i) {
            CMerch* p = m_aLinkMerchs[i];
            if (!p || (p->GetMarketId() != 2003 && p->GetMarketId() != 2004))
                m_aLinkMerchs.RemoveAt(i);
        }
        return;
    }
    if (m_aLinkMerchs.IsEmpty())
        return;
    // On other pages the first link is taken as the underlying, provided its code starts with 0:
    // 00001 is accepted, 12345 is not. The test for an empty code guards the access to the first
    // character.
    CMerch* pUnder = m_aLinkMerchs[0];
    if (pUnder && !pUnder->GetCode().IsEmpty() && pUnder->GetCode()[0] != L'0')
        pUnder = nullptr;
    m_pUnderlyingMerch = pUnder;
    if (!pUnder)
        return;
    // Link answers can repeat, so the underlying is added only if the list does not hold it yet;
    // otherwise duplicates would pile up.
    bool bAttended = false;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        bAttended = bAttended || m_aSmartAttendMerchs[i].m_pMerch == pUnder;
    if (!bAttended)
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pUnder, kAttendMerch));
    // Shows what is already known of the underlying at once; the two forced requests below bring
    // the rest through OnPriceUpdate and OnVDataPublicFileUpdate.
    UpdateFinanceCells(true);
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = pUnder->GetMarketId();
    ReqPrice.m_StrMerchCode = pUnder->GetCode();
    SendViewRequest(ReqPrice, true);
    CMmiReqPublicFile ReqFile;
    ReqFile.m_iMarketId = pUnder->GetMarketId();
    ReqFile.m_StrMerchCode = pUnder->GetCode();
    ReqFile.m_ePublicFileType = EPFTF10;
    ReqFile.m_uiCRC32 = 0;
    SendViewRequest(ReqFile, true);
    // The underlying arrives after the batch of the merchandise: the center manager gathers
    // the attention lists again, so that its prices are pushed too.
    if (m_pAbsCenterManager && !bAttended)
        m_pAbsCenterManager->OnAttendChanged();
}

// ---- timers ---------------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerBrokerView:
        // While the broker view is open each tick asks for that broker's trades again. Once it has
        // closed, the timer ends itself on its next tick.
        if (m_bBrokerView) {
            CMmiReqBrokerBuySell Req;
            Req.m_aBrokers.Add(m_iBrokerNo);
            Req.m_aMarkets.Add(m_iBrokerMarket);
            SendViewRequest(Req, false);
        } else {
            KillTimer(kTimerBrokerView);
        }
        return;
    case kTimerClose:
        if (m_pMerchXml && !m_bBrokerView) {
            const bool bPassed = PassedCloseTime(m_pMerchXml);
            // The label changes only when the close time has just been crossed. The flag is stored
            // first, because RelabelCloseCell and the CalcCasActive call below both read it.
            if (bPassed != m_bPassedCloseTime) {
                m_bPassedCloseTime = bPassed;
                RelabelCloseCell();
                m_GridCtrl.Invalidate();
            }
            m_bPassedCloseTime = bPassed;
            if (m_bCasActive && !CalcCasActive()) {
                m_bCasActive = false;
                RecalcLayout(false);
                RedrawWhole();
            }
        }
        return;
    case kTimerVcm:
        // Acts only when an active window has just ended. The flag is left for OnPriceUpdate,
        // which sees the difference, clears it and redoes the layout; clearing it here would hide
        // that change.
        if (const bool bVcm = CalcVcmActive(); m_bVcmActive && !bVcm) {
            OnPriceUpdate(m_pMerchXml, true);
            KillTimer(kTimerVcm);
        }
        return;
    case kTimerLevel2:
        // Has to come before the update, which could otherwise be held back again. It also kills
        // the timer, which would go on repeating.
        CancelLevel2Deferral();
        OnVDataRealtimeLevel2Update(m_pMerchXml);
        return;
    default:
        CIoViewBase::OnTimer(nIDEvent);
        return;
    }
}

// ---- grid size, notifications --------------------------------------------------------------------------------

void CIoViewSingleReportEx::OnGridVirtualSizeChange()
{
    const CSize Now(int(m_GridCtrl.GetVirtualWidth()), int(m_GridCtrl.GetVirtualHeight()));
    if (Now == m_szLastVirtual)
        return;
    // Stored before the layout runs, so a nested notification with the same size returns at once
    // instead of recursing.
    m_szLastVirtual = Now;
    UpdateScrollBars();
    RecalcLayout(true);
}

void CIoViewSingleReportEx::UpdateScrollBars()
{
    // In the broker view the main grid is hidden and its bars must stay hidden too.
    if (!m_hWnd || m_bBrokerView)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_XSBVert.ShowWindow(rc.Height() < m_GridCtrl.GetVirtualHeight() ? SW_SHOW : SW_HIDE);
    m_XSBHorz.ShowWindow(rc.Width() < m_GridCtrl.GetVirtualWidth() ? SW_SHOW : SW_HIDE);
}

// Refills the value cells from the current records without sending requests. The labels are not
// included, so callers set those first.
void CIoViewSingleReportEx::FillAll(bool bRedrawQueues)
{
    UpdateFreeTextCells(false);
    UpdateSummaryCells(false);
    UpdateSpreadCell(false);
    UpdateFinanceCells(false);
    UpdateLinkMerchCells(false);
    UpdatePriceCells(false);
    UpdateTickCells(false);
    UpdateBrokerQueue(true, bRedrawQueues);
    UpdateBrokerQueue(false, bRedrawQueues);
    FillBrokerTradeGrid(true);
    FillBrokerTradeGrid(false);
}

bool CIoViewSingleReportEx::UiNotifyUpdate()
{
    SetGridLabels();
    UpdateTitleCells();
    FillAll(false);
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.Refresh();
    return true;
}

void CIoViewSingleReportEx::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (!::IsWindow(m_GridCtrl.GetSafeHwnd()))
        return;
    const int iKind = int(eUpdate);
    const COLORREF clrFace = GetIoViewColor(ESCBackground);
    // Kind 0 rebuilds the fonts and sizes, kind 1 the labels, values and bar colours, and kind 2
    // does both. Other values only reach the base class.
    if (iKind == 0) {
        AutoSizeColumns();
        CreateFonts();
        UpdateTitleCells();
        if (m_pMerchXml)
            m_GridCtrl.AutoSizeRows();
        if (::IsWindow(m_GridCasVcm.GetSafeHwnd())) {
            m_GridCasVcm.AutoSizeRows();
            m_GridCasVcm.AutoSize();
        }
        // The row height depends on the new font and must be measured before the layout is
        // computed.
        CalcTextRowHeight();
        RecalcLayout(false);
        RedrawWhole();
        UpdateSummaryCells(false);
        m_GridCtrl.Refresh();
    } else if (iKind == 1) {
        SetGridLabels();
        UpdateTitleCells();
        FillAll(false);
        for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
            pBar->SetFaceChemeColor(clrFace);
            pBar->Invalidate();
        }
        m_GridCtrl.Refresh();
        if (m_GridCasVcm.IsWindowVisible()) {
            SetCasVcmLabels();
            m_GridCasVcm.Refresh();
        }
        Invalidate();
    } else if (iKind == 2) {
        AutoSizeColumns();
        CreateFonts();
        SetGridLabels();
        UpdateTitleCells();
        // Follows CreateFonts and the labels, so the cells are filled with the new fonts in place.
        FillAll(true);
        for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
            pBar->SetFaceChemeColor(clrFace);
            pBar->InitResurceId(FALSE);
        }
        if (::IsWindow(m_XSBVert.GetSafeHwnd()) && ::IsWindow(m_XSBHorz.GetSafeHwnd())) {
            m_XSBVert.Invalidate();
            m_XSBHorz.Invalidate();
        }
        m_GridCtrl.Refresh();
        if (m_pMerchXml)
            m_GridCtrl.AutoSizeRows();
        if (m_GridCasVcm.IsWindowVisible()) {
            SetCasVcmLabels();
            m_GridCasVcm.AutoSizeRows();
            m_GridCasVcm.AutoSize();
            m_GridCasVcm.Refresh();
        }
        CalcTextRowHeight();
        RecalcLayout(false);
        Invalidate();
    }
}

void CIoViewSingleReportEx::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    AutoSizeColumns();
    // Without merchandise this passes null, which OnPriceUpdate ignores, so the call needs no
    // check.
    OnPriceUpdate(m_pMerchXml, false);
    UpdateTickCells(false);
    if (m_pMerchXml && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.AutoSizeRows();
    CalcTextRowHeight();
    RecalcLayout(false);
    RedrawWhole();
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.Refresh();
}

void CIoViewSingleReportEx::OnBrokerFollowChanged()
{
    // The map is reloaded before the queues are filled again, and only the second call redraws, as
    // for a level 2 update.
    m_mapFavBrokers = CFavBrokerStore::Instance()->GetBrokers(m_pMerchXml);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}
