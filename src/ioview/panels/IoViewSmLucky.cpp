/*
 * Runs a quote panel for one merchandise, with prices, ticks, finance figures and broker queues in
 * a single grid of fixed rows. A change of merchandise goes through OnVDataMerchChanged, which
 * rebuilds the attend list, clears the cells, asks for data and fills in what is already known.
 * Later answers refresh just the cells they concern, most of them after a check against the
 * current merchandise or its underlying. Creation posts a message to itself, so the first
 * merchandise is loaded only when the window stands. Fonts, row heights and column widths have to
 * be set before RecalcLayout, because it compares the grid's virtual size with the client area to
 * decide on the scroll bars.
 */
#include "ioview/panels/IoViewSmLucky.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/FavBrokerStore.h"
#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kSlDefaultMarket = 2002;
constexpr const wchar_t* kSlDefaultCode = L"00001";

} // namespace

IMPLEMENT_DYNCREATE(CIoViewSmLucky, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSmLucky, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(CIoViewSmLucky::kMsgDeferredStart, &CIoViewSmLucky::OnDeferredStart)
    ON_NOTIFY(NM_CLICK, CIoViewSmLucky::kGridId, &CIoViewSmLucky::OnGridClick)
    ON_COMMAND_RANGE(CIoViewSmLucky::kCmdFirst, CIoViewSmLucky::kCmdLast, &CIoViewSmLucky::OnBrokerMenuRange)
END_MESSAGE_MAP()

CIoViewSmLucky::CIoViewSmLucky()
{
    // The store is given this object's address, so the destructor has to take it off again;
    // otherwise a change of favourites would call a destroyed panel.
    CFavBrokerStore::Instance()->AddListener(this);
}

CIoViewSmLucky::~CIoViewSmLucky()
{
    // The panel owns this font description; deleting a null pointer does nothing.
    delete m_pPriceLogFont;
    m_pPriceLogFont = nullptr;
    m_mapFavBrokers.clear();
    CFavBrokerStore::Instance()->RemoveListener(this);
}

// A null merchandise counts as a stock page too, so a caller who needs a real one tests the
// pointer first, as UpdateUnderlyingMerch does.
bool CIoViewSmLucky::IsStockPage(const CMerch* pMerch)
{
    return !pMerch || pMerch->GetMarketId() == 2000 || pMerch->GetMarketId() == 2002;
}

// ---- creation -------------------------------------------------------------------------------------

int CIoViewSmLucky::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from here makes Windows give up creating the window.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    // Created with no size; RecalcLayout gives the grid its place once the client area isn't
    // empty.
    if (!m_GridCtrl.GetSafeHwnd()) {
        if (!m_GridCtrl.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return -1;
        m_GridCtrl.SetIoViewBase(this);
        m_GridCtrl.SetTextColor(CLR_DEFAULT);
        m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
        m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
        m_GridCtrl.SetBkColor(CLR_DEFAULT);
        m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
        m_GridCtrl.EnableBlink(TRUE);
        // Visits the four default cells, fixed or not by row and by column, so that new cells
        // start right-aligned in the normal font. A default cell of another class is skipped.
        for (BOOL bRow : {FALSE, TRUE})
            for (BOOL bCol : {FALSE, TRUE})
                if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetDefaultCell(bRow, bCol))) {
                    pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    pCell->SetDefaultFont(ESFNormal);
                }
        m_GridCtrl.SetHeaderSort(FALSE);
        m_GridCtrl.EnableSelection(FALSE);
        m_GridCtrl.ShowGridLine(FALSE);
        m_GridCtrl.EnableTitleTips(TRUE);
        m_GridCtrl.EnableTitleMark(FALSE);
        m_GridCtrl.SetDonotScrollToNonExistCell(3);
        CreatePriceFont();
    }

    // The bars are children of the panel but have the grid as owner, and the grid in turn is told
    // of both. All three windows must exist before they are linked below.
    m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kVertBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kHorzBarId);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    m_XSBVert.SetOwnerWnd(&m_GridCtrl);
    m_XSBHorz.SetOwnerWnd(&m_GridCtrl);
    m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    SetBarsFace(false);

    // The size comes before the merges, which address rows up to 16 and columns up to 3.
    m_GridCtrl.SetRowCount(kRows);
    m_GridCtrl.SetColumnCount(kCols);
    m_GridCtrl.SetUserCB(this);
    AutoSizeColumns();
    m_GridCtrl.SetIgnoreHideTextFlag(TRUE);
    m_GridCtrl.SetAutoHideFragmentaryCell(FALSE);

    // The arguments are first row, first column, last row, last column: 9, 2, 10, 2 joins two rows
    // of column 2 into one tall cell, while 0, 2, 0, 3 joins two columns of the top row.
    m_GridCtrl.MergeCells(0, 2, 0, 3);
    m_GridCtrl.MergeCells(9, 2, 10, 2);
    m_GridCtrl.MergeCells(9, 3, 10, 3);
    m_GridCtrl.MergeCells(6, 2, 7, 2);
    m_GridCtrl.MergeCells(6, 3, 7, 3);
    for (int r = 1; r <= 5; ++r)
        m_GridCtrl.MergeCells(r, 2, r, 3);
    m_GridCtrl.MergeCells(16, 0, 16, 1);
    m_GridCtrl.MergeCells(16, 2, 16, 3);

    // The default merchandise, shown once the window is ready (the deferred start).
    m_pMerchXml = ConvertMerchKeyToMerch(kSlDefaultMarket, kSlDefaultCode);
    // Posted, not sent, so that it is handled after OnCreate has returned.
    PostMessage(kMsgDeferredStart, 0, 0);

    SetGridLabels();
    SetCellBorders();
    SetRowHeights();
    SetCellMargins();
    return 0;
}

LRESULT CIoViewSmLucky::OnDeferredStart(WPARAM, LPARAM)
{
    // The pointer is taken out and cleared first, because OnVDataMerchChanged ignores the
    // merchandise already shown and would load nothing. If a layout element has picked another one
    // before the message arrives, that one is loaded again instead of the default.
    CMerch* pMerch = m_pMerchXml;
    m_pMerchXml = nullptr;
    if (pMerch)
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    AutoSizeColumns();
    SetGridLabels();
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
    return 0;
}

// ---- the layout element ---------------------------------------------------------------------------

bool CIoViewSmLucky::FromXml(TiXmlElement* pElement)
{
    // Both the tag name and the view type must match before anything is changed, so a refused
    // element leaves the panel as it was. A null tag name is compared as empty text, since
    // std::string can't be built from a null pointer.
    if (!pElement || std::string(pElement->Value() ? pElement->Value() : "") != GetXmlElementValue())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != GetIoViewXmlName())
        return false;
    // Fonts and colours are read before the merchandise change fills the cells and before the
    // columns are sized.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    // A missing or empty market becomes -1. If the key leads to no merchandise, the current one
    // stays, and the element still counts as read.
    const int iMarketId = pszMarket && *pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(Utf8ToUnicode(pszCode).c_str()) : CString();
    CMerch* pMerch = ConvertMerchKeyToMerch(iMarketId, StrCode);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    AutoSizeColumns();
    SetGridLabels();
    SetBarsFace(false);
    return true;
}

CString CIoViewSmLucky::ToXml()
{
    std::wstring StrXml = L"<";
    StrXml += CString(GetXmlElementValue()).GetString();
    // Values are escaped, so a quote or an ampersand in one can't break the element.
    auto Attr = [&StrXml](const char* pszName, const CString& StrValue) {
        StrXml += L" ";
        StrXml += CString(pszName).GetString();
        StrXml += L"=\"" + XmlEscape(std::wstring(StrValue.GetString())) + L"\"";
    };
    Attr(GetXmlElementAttrIoViewType(), GetIoViewXmlName());
    CString StrMarket;
    // Without a merchandise both attributes are written empty, which FromXml reads back as market
    // -1 and an empty code.
    if (m_pMerchXml)
        StrMarket.Format(L"%d", m_pMerchXml->GetMarketId());
    Attr(GetXmlElementAttrMerchCode(), m_pMerchXml ? m_pMerchXml->GetCode() : CString());
    Attr(GetXmlElementAttrMarketId(), StrMarket);
    StrXml += L" ";
    // Colours and fonts are added before the closing bracket, so they become attributes of the
    // same start tag.
    StrXml += SaveColorsToXml().GetString();
    StrXml += SaveFontsToXml().GetString();
    StrXml += L">\n</";
    StrXml += CString(GetXmlElementValue()).GetString();
    StrXml += L">\n";
    return CString(StrXml.c_str());
}

// ---- the merchandise ------------------------------------------------------------------------------

bool CIoViewSmLucky::Attend(CMerch* pMerch)
{
    // The result is true only when an entry was really added; null and a merchandise already
    // listed give false. OnVDataLinkMerchUpdate relies on this to announce a new underlying just
    // once.
    if (!pMerch)
        return false;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
            return false;
    CSmartAttendMerch Attend;
    Attend.m_pMerch = pMerch;
    Attend.m_iDataServiceTypes = kAttendMask;
    m_aSmartAttendMerchs.Add(Attend);
    return true;
}

void CIoViewSmLucky::UpdateUnderlyingMerch()
{
    // Cleared first, so that the underlying of an earlier merchandise can't remain. Only the first
    // link is used, and a stock page has none.
    m_pUnderlyingMerch = nullptr;
    if (m_pMerchXml && !IsStockPage(m_pMerchXml) && m_pMerchXml->m_aLinkMerchs.GetSize() > 0)
        m_pUnderlyingMerch = m_pMerchXml->m_aLinkMerchs[0];
}

void CIoViewSmLucky::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Null, a merchandise without the panel flag and the one already shown are all ignored, and
    // the current content stays.
    if (!pMerch || !(pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel) || pMerch == m_pMerchXml)
        return;
    // Set before the rest, since the underlying and the cell updates are worked out from this
    // member. The attend list is then rebuilt from empty: the merchandise, then its underlying if
    // there is one.
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    m_mapFavBrokers = CFavBrokerStore::Instance()->GetBrokers(pMerch);
    NotifyMerchChanged(iMarketId, StrMerchCode, pMerch);
    Attend(pMerch);
    UpdateUnderlyingMerch();
    Attend(m_pUnderlyingMerch);
    // The old values are wiped before the new ones are filled in, so a figure the new merchandise
    // lacks doesn't show its predecessor's. The updates after the request show what is already
    // held, without waiting for the answers.
    ResetValueCells();
    RequestViewData();
    UpdatePriceCells();
    UpdateTickCells();
    UpdateFinanceCells(true);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
}

// ---- requests --------------------------------------------------------------------------------------

void CIoViewSmLucky::RequestMerchData(bool bForce)
{
    // Sends one request for each kind of data and passes bForce on to all of them. Without a
    // merchandise or a center manager nothing goes out.
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !m_pAbsCenterManager)
        return;
    const int iMarketId = pMerch->GetMarketId();
    const CString& StrCode = pMerch->GetCode();

    CMmiReqRealtimePrice Price;
    Price.m_iMarketId = iMarketId;
    Price.m_StrMerchCode = StrCode;
    SendViewRequest(Price, bForce);

    // The underlying needs only its price, as it feeds just the price cells.
    if (m_pUnderlyingMerch) {
        CMmiReqRealtimePrice Underlying;
        Underlying.m_iMarketId = m_pUnderlyingMerch->GetMarketId();
        Underlying.m_StrMerchCode = m_pUnderlyingMerch->GetCode();
        SendViewRequest(Underlying, bForce);
    }

    CMmiReqMerchTimeSales Ticks;
    Ticks.m_iMarketId = iMarketId;
    Ticks.m_StrMerchCode = StrCode;
    Ticks.m_eReqTimeType = ERTYFrontCount;
    // Ten ticks are asked for with the server's time as the reference, so a wrong clock on this
    // computer doesn't matter.
    Ticks.m_TimeSpecify = m_pAbsCenterManager->GetServerTime();
    Ticks.m_iFrontCount = 10;
    SendViewRequest(Ticks, bForce);

    // The spread table is asked for by market alone, and the broker list below by breed and
    // market; neither depends on the code.
    CMmiReqSpreatTable Spread;
    Spread.m_iMarketId = iMarketId;
    SendViewRequest(Spread, bForce);

    CMmiReqPublicFile Finance;
    Finance.m_ePublicFileType = EPFTF10;
    Finance.m_iMarketId = iMarketId;
    Finance.m_StrMerchCode = StrCode;
    Finance.m_uiCRC32 = 0;
    SendViewRequest(Finance, bForce);

    CMmiReqBroker Broker;
    Broker.m_iBreedId = pMerch->m_Market.m_Breed.m_iBreedId;
    Broker.m_iMarketId = iMarketId;
    Broker.m_iFlag = 0;
    SendViewRequest(Broker, bForce);

    CMmiReqRealtimeLevel2 Level2;
    Level2.m_iMarketId = iMarketId;
    Level2.m_StrMerchCode = StrCode;
    SendViewRequest(Level2, bForce);

    // The answer can bring an underlying that wasn't known when the price requests above were
    // built; OnVDataLinkMerchUpdate then asks for its price.
    CMmiReqLinkMerch Link;
    Link.m_iMarketId = iMarketId;
    Link.m_StrMerchCode = StrCode;
    SendViewRequest(Link, bForce);

    // Announces the attend list, which must be complete by now.
    m_pAbsCenterManager->OnAttendChanged();
}

// ---- the center manager's answers ------------------------------------------------------------------

void CIoViewSmLucky::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // The null test matters: without an underlying that member is null, and a null answer would
    // otherwise match it.
    if (pMerch && (pMerch == m_pMerchXml || pMerch == m_pUnderlyingMerch))
        UpdatePriceCells();
}

void CIoViewSmLucky::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD)
{
    if (pMerch && pMerch == m_pMerchXml)
        UpdateTickCells();
}

void CIoViewSmLucky::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

void CIoViewSmLucky::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType)
{
    if (pMerch && pMerch == m_pMerchXml)
        UpdateFinanceCells(true);
}

void CIoViewSmLucky::OnVDataSpreatTableUpdate(long)
{
    // The spread cell is computed from the table.
    UpdatePriceCells();
}

// The argument isn't looked at: the underlying is worked out anew from the current merchandise, so
// an answer for another one changes nothing wrongly attributed to it.
void CIoViewSmLucky::OnVDataLinkMerchUpdate(CMerch*)
{
    UpdateUnderlyingMerch();
    if (!m_pUnderlyingMerch)
        return;
    // An underlying that comes with a late answer is attended like one known at the change,
    // so that its pushes reach the panel.
    if (Attend(m_pUnderlyingMerch) && m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = m_pUnderlyingMerch->GetMarketId();
    Req.m_StrMerchCode = m_pUnderlyingMerch->GetCode();
    SendViewRequest(Req, false);
}

void CIoViewSmLucky::OnVDataForceUpdate()
{
    // The price font and the row heights come before the layout, whose choice of scroll bars
    // depends on them. The data is then asked for again with force.
    SetGridLabels();
    AutoSizeColumns();
    CreatePriceFont();
    SetRowHeights();
    RecalcLayout(false);
    RedrawAll();
    RequestMerchData(true);
}

// ---- notifications ---------------------------------------------------------------------------------

void CIoViewSmLucky::RedrawAll()
{
    if (!m_hWnd)
        return;
    UpdateWindow();
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    Invalidate();
}

// The colour is set even before the bars have windows; only the repaint needs one. Callers that
// repaint anyway pass false.
void CIoViewSmLucky::SetBarsFace(bool bInvalidate)
{
    const COLORREF clr = GetIoViewColor(ESCBackground);
    for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
        pBar->SetFaceChemeColor(clr);
        if (bInvalidate && pBar->GetSafeHwnd())
            pBar->Invalidate();
    }
}

void CIoViewSmLucky::SetShortShow(BOOL bShort)
{
    // The base class takes the new mode first, then the columns and cells are redone from it.
    CIoViewBase::SetShortShow(bShort);
    AutoSizeColumns();
    UpdatePriceCells();
    UpdateTickCells();
    RecalcLayout(false);
    RedrawAll();
}

void CIoViewSmLucky::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    SetBarsFace(true);
    if (m_hWnd)
        Invalidate();
}

bool CIoViewSmLucky::UiNotifyUpdate()
{
    SetGridLabels();
    UpdatePriceCells();
    if (m_hWnd)
        Invalidate();
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
    return true;
}

// The work follows what changed: a font alters sizes and needs a new layout, a colour only needs
// the cells filled again, and a skin needs both along with the bars.
void CIoViewSmLucky::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    switch (eUpdate) {
    case ESFUFont:
        // Sizes first, layout second: RecalcLayout reads the virtual size that these calls change.
        AutoSizeColumns();
        CreatePriceFont();
        SetRowHeights();
        RecalcLayout(false);
        RedrawAll();
        break;
    case ESFUColor:
        SetGridLabels();
        UpdatePriceCells();
        UpdateTickCells();
        UpdateFinanceCells(true);
        SetBarsFace(false);
        if (m_hWnd)
            Invalidate();
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.Refresh();
        break;
    case ESFUSkin:
        AutoSizeColumns();
        CreatePriceFont();
        SetRowHeights();
        SetGridLabels();
        UpdatePriceCells();
        UpdateTickCells();
        UpdateFinanceCells(true);
        UpdateBrokerQueue(true, true);
        UpdateBrokerQueue(false, true);
        SetBarsFace(false);
        m_XSBVert.InitResurceId(0);
        m_XSBHorz.InitResurceId(0);
        RecalcLayout(false);
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.Refresh();
        if (m_hWnd)
            Invalidate();
        break;
    }
}

// ---- broker display and favourite brokers ----------------------------------------------------------

void CIoViewSmLucky::ToggleDisplayMode()
{
    m_bShowName = !m_bShowName;
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

void CIoViewSmLucky::OnBrokerFollowChanged()
{
    // The panel works on its own set of favourites, so it fetches them again before the queues are
    // redrawn.
    m_mapFavBrokers = CFavBrokerStore::Instance()->GetBrokers(m_pMerchXml);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

void CIoViewSmLucky::OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* pNote = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    // The broker rows start below row 16: a click on row 17 switches the display, one on row 16
    // does nothing.
    if (pNote && pNote->iRow > 16)
        ToggleDisplayMode();
}

// ---- layout ----------------------------------------------------------------------------------------

void CIoViewSmLucky::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A size message can arrive before the grid exists; RecalcLayout then returns at once.
    RecalcLayout(false);
}

void CIoViewSmLucky::OnPaint()
{
    CPaintDC dc(this);  // the grid, the bars and the background draw everything
}

BOOL CIoViewSmLucky::OnEraseBkgnd(CDC* pDC)
{
    const COLORREF clr = GetIoViewColor(ESCBackground);
    // Only the places of hidden bars are filled, as the grid and the visible bars paint their own
    // areas.
    for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
        if (!pBar->GetSafeHwnd() || pBar->IsWindowVisible())
            continue;
        CRect rc;
        pBar->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pDC->FillSolidRect(&rc, clr);
    }
    return TRUE;
}

// Judges by the grid's present client area, not by the panel's as RecalcLayout does: a client
// height of 200 with 260 of virtual height shows the vertical bar. It moves nothing.
void CIoViewSmLucky::UpdateScrollBars()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    CRect rc;
    m_GridCtrl.GetClientRect(&rc);
    if (m_XSBVert.GetSafeHwnd())
        m_XSBVert.ShowWindow(rc.Height() < m_GridCtrl.GetVirtualHeight() ? SW_SHOW : SW_HIDE);
    if (m_XSBHorz.GetSafeHwnd())
        m_XSBHorz.ShowWindow(rc.Width() < m_GridCtrl.GetVirtualWidth() ? SW_SHOW : SW_HIDE);
}

void CIoViewSmLucky::OnGridVirtualSizeChange()
{
    // The visibility is noted before the update, so that it can be compared afterwards to see
    // whether a bar came or went.
    const bool bVert = m_XSBVert.GetSafeHwnd() && m_XSBVert.IsWindowVisible();
    const bool bHorz = m_XSBHorz.GetSafeHwnd() && m_XSBHorz.IsWindowVisible();
    UpdateScrollBars();
    // A bar that comes or goes takes its room from the grid or gives it back; otherwise the
    // grid keeps its place.
    const bool bChanged = bVert != (m_XSBVert.GetSafeHwnd() && m_XSBVert.IsWindowVisible()) ||
                          bHorz != (m_XSBHorz.GetSafeHwnd() && m_XSBHorz.IsWindowVisible());
    RecalcLayout(!bChanged);
}

void CIoViewSmLucky::RecalcLayout(bool bKeepGrid)
{
    if (!m_hWnd || !m_GridCtrl.GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    // With a client area of 400 by 300 and bars of 16, the vertical bar spans 384 to 400 and stops
    // at 284, while the horizontal one fills 284 to 300. The corner is thus never claimed twice.
    CRect rcVert(rcClient.right - kBarSize, rcClient.top, rcClient.right, rcClient.bottom - kBarSize);
    const CRect rcHorz(rcClient.left, rcClient.bottom - kBarSize, rcClient.right, rcClient.bottom);
    CRect rcGrid = rcClient;
    const bool bVert = m_GridCtrl.GetVirtualHeight() > rcVert.Height();
    m_XSBVert.ShowWindow(bVert ? SW_SHOW : SW_HIDE);
    if (bVert)
        rcGrid.right = rcClient.right - kBarSize;
    const bool bHorz = m_GridCtrl.GetVirtualWidth() > rcHorz.Width();
    m_XSBHorz.ShowWindow(bHorz ? SW_SHOW : SW_HIDE);
    if (bHorz)
        rcGrid.bottom = rcClient.bottom - kBarSize;
    // With no horizontal bar below it, the vertical bar is extended to the bottom, 300 in the
    // example.
    if (!bHorz && bVert)
        rcVert.bottom = rcClient.bottom;
    // The grid is left alone when only its content size changed; the bars are still placed below.
    if (!bKeepGrid)
        m_GridCtrl.MoveWindow(&rcGrid, TRUE);
    SetBarsFace(false);
    m_XSBHorz.SetSBRect(rcHorz);
    m_XSBVert.SetSBRect(rcVert);
    AutoSizeColumns();
}
