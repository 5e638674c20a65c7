/*
 * Fills a two-column grid of labels and figures, under a tip line, from two different sources. The
 * report type of the merchandise decides the layout: BuildRows makes the child windows when first
 * needed and records the type in m_iLayoutType, which the fill methods read to tell index rows
 * from stock rows. Stock figures are read from the merchandise itself once its price and finance
 * records are both there. Index figures come from the plugin data store after a finance request
 * that a timer repeats. Sending and filling are separate steps: RequestViewData and OnTimer send,
 * and the OnVData updates write the cells.
 */
#include "ioview/panels/IoViewValue.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/PluginDataStore.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/price/MerchFieldReader.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

namespace {

constexpr UINT kFormatLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kFormatRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr COLORREF kLabelColor = 0xA0A0A0;

// One index row. The order of the table is the order on screen, while position picks the value in
// the record, so the two need not agree: the fifth row takes position 7, which is m_afValues[6].
// The loops run to kIndexRowCount, so that constant and the number of entries must change
// together.
struct T_IndexRow {
    const wchar_t* key;
    const wchar_t* label;
    int position;  // 1-based in T_GeneralFinance
    int decimals;
    bool unit, dash, percent;
};
// The letters are full-width, as the exchanges print them.
const T_IndexRow kIndexRowTable[] = {
    {L"IoViewValue_216_0", L"总股本", 1, 0, true, true, false},
    {L"IoViewValue_221_0", L"总流通盘", 2, 0, true, true, false},
    {L"IoViewValue_226_0", L"ＡＢ股总市值", 5, 0, true, true, false},
    {L"IoViewValue_231_0", L"流通市值", 6, 0, true, true, false},
    {L"IoViewValue_236_0", L"Ａ股平均市盈率", 7, 2, false, true, false},
    {L"IoViewValue_241_0", L"Ａ股平均市净率", 3, 2, false, true, false},
    {L"IoViewValue_246_0", L"Ａ股平均净益率", 4, 2, false, true, true},
};

// One stock row; its index in the table is its row in the grid. The loops run to kStockRowCount,
// so a new entry needs that constant raised as well. A field of -1 skips the reader and shows
// kNoData.
struct T_StockRow {
    const wchar_t* label;
    int field;  // report field; -1: nothing gives the figure
};
// "净资产收益" would be the latest price under its field (6): a price passed off as a return
// is worse than no figure, so the row has none until a field gives the return itself. The
// price/book field (170) has no reader either.
const T_StockRow kStockRowTable[] = {
    {L"总股本", 76},     {L"流通A股", 77},        {L"每股收益", 83},      {L"每股净资产", 84},
    {L"净资产收益", -1}, {L"市盈率TTM", 27},      {L"每股经营性现金", -1}, {L"每股公积金", 80},
    {L"每股未分配利润", 82}, {L"净利润同比", -1}, {L"营业收入同比", -1},   {L"市净率", -1},
};

// A null pointer gives an empty string, so an attribute that is absent from the XML can be passed
// straight in.
CString Wide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

CString TipText()
{
    return CLanguage::GetInistance().TranslateText(L"IoViewValue_69_0", L"提示:以下数据仅供参考");
}

// A figure; zero (or none) reads as a row without one.
CString FigureText(float fValue, int iDecimals, bool bUnit, bool bDash, bool bPercent)
{
    // The test is for exactly zero, so a true figure of 0 reads "--" as well; 0.004 goes on to
    // Float2String.
    if (fValue == 0)
        return CIoViewValue::kNoData;
    return Float2String(fValue, iDecimals, bUnit, bDash, bPercent);
}

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewValue, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewValue, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewValue::CIoViewValue() = default;
CIoViewValue::~CIoViewValue() = default;

int CIoViewValue::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base window must exist first, because BuildRows makes the tip and the grid as its
    // children and returns false without m_hWnd.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // Merchandise set before the window existed could not build its rows then, so they are built
    // here. Without merchandise the ERTStockHk type gives the twelve stock rows.
    BuildRows(m_pMerchXml ? int(GetMerchKind(m_pMerchXml)) : int(ERTStockHk));
    if (m_Tip.m_hWnd) {
        m_Tip.SetOwnerValues(2, 2, int(GetIoViewColor(ESCBackground)));
        m_Tip.SetTexts(TipText(), CString());
    }
    return 0;
}

void CIoViewValue::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutPanel();
}

void CIoViewValue::OnPaint()
{
    // Constructed before the early returns, since it validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While a parent layout is being dragged the view stays locked and paints nothing. The first
    // paint after the drag gets past this test and unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    // The tip and the grid cover the view; what they leave before the first layout is plain.
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}

void CIoViewValue::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_bShowFlag)
        return;
    if (nIDEvent == kTimerFinance) {
        // The tick just sends the request. The cells change later, when
        // OnVDataGeneralFinanaceUpdate is called for the same merchandise.
        const int iMarket = GeneralFinanceMarketOf(m_pMerchXml);
        if (iMarket >= 0) {
            CMmiReqGeneralFinance Req;
            Req.m_iMarketId = iMarket;
            DoRequestViewData(Req, 0, 1);
        }
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// Market 0 is a valid result, so callers must test for >= 0 and not for non-zero.
int CIoViewValue::GeneralFinanceMarketOf(const CMerch* pMerch)
{
    if (!pMerch)
        return -1;
    if (pMerch->GetMarketId() == 0 && pMerch->GetCode() == L"000001")
        return 0;
    if (pMerch->GetMarketId() == 1000 && pMerch->GetCode() == L"399001")
        return 1000;
    return -1;
}

// ---- rows ------------------------------------------------------------------------------------------

LOGFONT CIoViewValue::LabelFont()
{
    // The font is returned by value, so the caller can keep it in a local and pass its address to
    // the grid. The fallback has a negative height, which asks GDI for a character height of 14
    // rather than a cell height.
    if (const LOGFONT* p = GetIoViewFont(ESFNormal))
        return *p;
    LOGFONT lf{};
    lf.lfHeight = -14;
    lf.lfWeight = 560;
    lstrcpyn(lf.lfFaceName, gFontFactory.GetExistFontName(L"Arial"), LF_FACESIZE);
    return lf;
}

// Safe to repeat: child windows that exist are kept and just the rows are built anew. A false
// return leaves m_iLayoutType as it was, so a later call with the same type tries again.
bool CIoViewValue::BuildRows(int iReportType)
{
    // The grid is tested along with the type, so a matching type without a grid window still goes
    // on to build.
    if (m_iLayoutType == iReportType && m_Grid.m_hWnd)
        return true;
    if (!m_hWnd)
        return false;
    if (!m_Tip.m_hWnd) {
        if (!m_Tip.Create(TipText(), WS_CHILD, CRect(0, 0, 0, 0), this, kTipId))
            return false;
        m_Tip.ShowWindow(SW_SHOW);
    }
    if (!m_Grid.m_hWnd) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return false;
        m_Grid.SetIoViewBase(this);
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
            pCell->SetTextClr(kLabelColor);
            pCell->SetFormat(kFormatRight);
        }
        // Bar and grid are tied both ways: the bar gets the grid as owner, and the grid gets the
        // bar as its vertical one. The null argument leaves the grid without a horizontal bar.
        m_XSBVert.Create(WS_CHILD | SBS_VERT, this, CRect(0, 0, 0, 0), kVScrollId);
        m_XSBVert.SetScrollRange(0, 10);
        m_XSBVert.SetOwnerWnd(&m_Grid);
        m_Grid.SetScrollBar(nullptr, &m_XSBVert);
        m_Grid.ShowGridLine(FALSE);
    }
    // FillLabels keeps any text it finds in the figure column of an index layout, so the old cells
    // have to go before the rows of another type are filled.
    m_Grid.DeleteAllItems();
    m_Grid.EnableSelection(FALSE);
    const LOGFONT* pFont = GetIoViewFont(ESFNormal);
    for (BOOL bFixedRow : {FALSE, TRUE})
        for (BOOL bFixedCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bFixedRow, bFixedCol); pCell && pFont)
                pCell->SetFont(pFont);
    // Set before FillLabels, which reads it to choose the row count and the label table.
    m_iLayoutType = iReportType;
    FillLabels();
    // Margins and heights come after FillLabels, because that call sets the number of rows. With
    // two columns, the second cell here is column 1.
    for (int iRow = 0; iRow < m_Grid.GetRowCount(); ++iRow) {
        if (CGridCellBase* pCell = m_Grid.GetCell(iRow, 0))
            pCell->SetMargin(15);
        if (CGridCellBase* pCell = m_Grid.GetCell(iRow, m_Grid.GetColumnCount() - 1))
            pCell->SetMargin(15);
        m_Grid.SetRowHeight(iRow, kRowHeight);
    }
    LayoutPanel();
    return true;
}

// Runs on a rebuild and again after a change of language, font or skin, so it writes labels in
// place without clearing figures. Stock rows get just their label here; FillStockValues writes the
// rest.
void CIoViewValue::FillLabels()
{
    if (!m_Grid.m_hWnd)
        return;
    const bool bIndex = IsIndexLayout(m_iLayoutType);
    m_Grid.SetColumnCount(2);
    m_Grid.SetRowCount(bIndex ? kIndexRowCount : kStockRowCount);
    const LOGFONT lf = LabelFont();
    const auto Label = [&](int iRow, int iCol, const CString& StrText) {
        m_Grid.SetItemText(iRow, iCol, StrText);
        m_Grid.SetItemFormat(iRow, iCol, kFormatLeft);
        m_Grid.SetItemFont(iRow, iCol, &lf);
        m_Grid.SetItemFgColour(iRow, iCol, kLabelColor);
    };
    if (bIndex) {
        for (int i = 0; i < kIndexRowCount; ++i) {
            Label(i, 0, CLanguage::GetInistance().TranslateText(kIndexRowTable[i].key, kIndexRowTable[i].label));
            // An answered figure stays through a change of language or font.
            if (m_Grid.GetItemText(i, 1).IsEmpty() || m_Grid.GetItemText(i, 1) == kAwaited)
                Label(i, 1, kAwaited);
        }
    } else {
        for (int i = 0; i < kStockRowCount; ++i)
            Label(i, 0, LgConvertTS(kStockRowTable[i].label));
    }
}

void CIoViewValue::LayoutPanel()
{
    if (!m_Grid.m_hWnd || m_Grid.GetRowCount() <= 0 || m_Grid.GetColumnCount() <= 0)
        return;
    // A negative left edge in m_RectClient means that no usable rectangle is set, and the client
    // area is used in its place.
    CRect rcView(m_RectClient);
    if (rcView.left < 0)
        GetClientRect(&rcView);
    CRect rcTip(rcView.left, rcView.top, rcView.right, rcView.top + kTipHeight);
    if (m_Tip.m_hWnd)
        m_Tip.MoveWindow(rcTip);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The grid takes what the tip leaves: in a client area 400 high with the tip at the top, the
    // tip covers 0 to 62 and the grid 62 to 400.
    rcClient.top = rcTip.bottom;
    m_Grid.MoveWindow(rcClient);
    m_Grid.ExpandColumnsToFit();
}

// The cell type is set first, so that format, font, colour, text and margin all land on the cell
// of that type. A null pFont keeps the font the cell has.
void CIoViewValue::SetValueCell(int iRow, const CString& StrText, const LOGFONT* pFont)
{
    m_Grid.SetCellType(iRow, 1, RUNTIME_CLASS(CGridCellSys));
    m_Grid.SetItemFormat(iRow, 1, kFormatRight);
    if (pFont)
        m_Grid.SetItemFont(iRow, 1, pFont);
    m_Grid.SetItemFgColour(iRow, 1, kLabelColor);
    m_Grid.SetItemText(iRow, 1, StrText);
    if (CGridCellBase* pCell = m_Grid.GetCell(iRow, 1))
        pCell->SetMargin(15);
}

CString CIoViewValue::GetValueText(int iRow) const
{
    return m_Grid.m_hWnd && iRow < m_Grid.GetRowCount() ? m_Grid.GetItemText(iRow, 1) : CString();
}

CString CIoViewValue::GetLabelText(int iRow) const
{
    return m_Grid.m_hWnd && iRow < m_Grid.GetRowCount() ? m_Grid.GetItemText(iRow, 0) : CString();
}

// ---- data ---------------------------------------------------------------------------------------------

void CIoViewValue::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Null or the merchandise already shown changes nothing, so a failed lookup leaves the present
    // content in place.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKinds));
    // The rows must stand before the price update, which returns early without a grid and picks
    // its fill method by the layout.
    BuildRows(int(GetMerchKind(pMerch)));
    OnVDataRealtimePriceUpdate(pMerch);
    LayoutPanel();
    if (!m_hWnd)
        return;
    // Setting a timer whose id is already running restarts it, so moving from one index to the
    // other does not leave two. Other merchandise stops it.
    if (GeneralFinanceMarketOf(pMerch) >= 0)
        SetTimer(kTimerFinance, kTimerFinanceMs, nullptr);
    else
        KillTimer(kTimerFinance);
}

// Price and F10 file are asked for separately and may be answered in either order. Both answers
// lead to OnVDataRealtimePriceUpdate, which waits until both records are present.
void CIoViewValue::RequestViewData()
{
    if (!m_pMerchXml)
        return;
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    DoRequestViewData(ReqPrice, 0, 1);
    CMmiReqPublicFile ReqFile;
    ReqFile.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqFile.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqFile.m_ePublicFileType = EPFTF10;
    DoRequestViewData(ReqFile, 0, 1);
    const int iMarket = GeneralFinanceMarketOf(m_pMerchXml);
    if (iMarket >= 0) {
        CMmiReqGeneralFinance ReqFinance;
        ReqFinance.m_iMarketId = iMarket;
        DoRequestViewData(ReqFinance, 0, 1);
    }
}

void CIoViewValue::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // Updates for other merchandise are dropped. Until price and finance records both exist the
    // figure cells stay untouched, so a half-filled table does not appear.
    if (!pMerch || pMerch != m_pMerchXml || !pMerch->m_pRealtimePrice || !pMerch->m_pFinanceData || !m_Grid.m_hWnd)
        return;
    if (!IsIndexLayout(m_iLayoutType))
        FillStockValues();
    MarkIndexRow();
    m_Grid.RedrawWindow();
}

void CIoViewValue::FillStockValues()
{
    LOGFONT lf{};
    lf.lfHeight = -14;
    lf.lfWeight = 560;
    lstrcpyn(lf.lfFaceName, gFontFactory.GetExistFontName(L"Arial"), LF_FACESIZE);
    const int iDecimals = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    for (int i = 0; i < kStockRowCount && i < m_Grid.GetRowCount(); ++i) {
        CString StrText = kNoData;
        if (kStockRowTable[i].field >= 0) {
            // Starts at 0, so a field for which the reader writes nothing comes out as "--".
            float fValue = 0;
            GetMerchFieldFloat(m_pMerchXml, kStockRowTable[i].field, &fValue);
            StrText = FigureText(fValue, iDecimals, true, true, false);
        }
        SetValueCell(i, StrText, &lf);
    }
    m_Grid.Refresh();
}

// Draws a separator under the second row. Cells that are not CGridCellSys are skipped;
// SetValueCell gives the figure column that class.
void CIoViewValue::MarkIndexRow()
{
    if (!IsIndexLayout(m_iLayoutType) || m_Grid.GetRowCount() < 2)
        return;
    for (int iCol = 0; iCol < m_Grid.GetColumnCount(); ++iCol)
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(1, iCol)))
            pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 1);
}

void CIoViewValue::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (pMerch && pMerch == m_pMerchXml && eType == EPFTF10)
        OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewValue::OnVDataGeneralFinanaceUpdate(CMerch* pMerch)
{
    if (!m_pAbsCenterManager || !IsIndexLayout(m_iLayoutType) || !pMerch || pMerch != m_pMerchXml || !m_Grid.m_hWnd)
        return;
    const int iMarket = GeneralFinanceMarketOf(pMerch);
    const CPluginDataStore* pStore = m_pAbsCenterManager->GetPluginDataStore();
    T_GeneralFinance Finance;
    // Without a stored record the cells keep what they show, be it "---" or the figures of the
    // last answer.
    if (iMarket < 0 || !pStore || !pStore->GetGeneralFinance(iMarket, Finance))
        return;
    const LOGFONT lf = LabelFont();
    for (int i = 0; i < kIndexRowCount && i < m_Grid.GetRowCount(); ++i) {
        const T_IndexRow& Row = kIndexRowTable[i];
        // position counts from 1 and the array from 0, hence the subtraction: the second row has
        // position 2 and reads m_afValues[1], with no decimals.
        SetValueCell(i, FigureText(Finance.m_afValues[Row.position - 1], Row.decimals, Row.unit, Row.dash, Row.percent), &lf);
    }
    m_Grid.Refresh();
}

// ---- activation, notices, XML ------------------------------------------------------------------------

void CIoViewValue::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
}

void CIoViewValue::OnIoViewDeactive()
{
    m_bActive = FALSE;
}

// Translates the tip and the labels again for the current language. Figures are kept, so no new
// request is needed.
bool CIoViewValue::UiNotifyUpdate()
{
    if (m_Tip.m_hWnd) {
        m_Tip.SetTexts(TipText(), CString());
        m_Tip.Invalidate();
    }
    FillLabels();
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
    return false;
}

void CIoViewValue::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    switch (eUpdate) {
    case ESFUFont:
        LayoutPanel();
        FillLabels();
        break;
    case ESFUColor:
        if (m_hWnd)
            RedrawWindow();
        break;
    case ESFUSkin:
        LayoutPanel();
        FillLabels();
        // The bars are tested one by one, since a bar without a window has nothing to re-skin.
        if (m_XSBVert.m_hWnd)
            m_XSBVert.InitResurceId(TRUE);
        if (m_XSBHorz.m_hWnd)
            m_XSBHorz.InitResurceId(TRUE);
        if (m_hWnd)
            RedrawWindow();
        break;
    }
}

bool CIoViewValue::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    // The element name and then the view type must match, or the element belongs to another view
    // and false is returned before any merchandise is looked up.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || Wide(pszType) != kXmlName)
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = Wide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    if (CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr)
        pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    // Unknown merchandise arrives here as null and is ignored, yet the element counts as read and
    // true is returned.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewValue::ToXml()
{
    // IoViewType, the tab names, the merchandise and the overrides, every value escaped.
    return ToXmlSimple();
}
