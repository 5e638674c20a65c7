/*
 * Lists pairs of A and H shares, one pair to a row, with prices and a discount worked out through
 * a currency rate. LoadAHPairs reads the pairs from a file and requests prices for the rows in
 * view; pushes then reach OnVDataRealtimePriceUpdate, which computes cells with GetCellValue and
 * redraws those the cell cache finds changed. The pair list, the merchandise-to-row map and the
 * cache describe the same rows and must be cleared together. The map holds grid rows, fixed rows
 * included, while the list and the cache count from the first pair.
 */
#include "ioview/hk/IoViewAHReport.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <ctime>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewAHReport, CIoViewBase)

namespace {

// The merchandise whose price is the rate: H prices are divided by it to compare them with A
// prices.
constexpr const wchar_t* kAHRateCode = L"CNYHKD";

std::string AHUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

CString AHWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

bool AHIsZero(float f)
{
    // True within 0.00001 of zero on either side, so rounding noise counts as no figure.
    return f + 0.00001f >= 0.f && f <= 0.00001f;
}

// The figures of one side of a pair; all 0 when the share or its price is missing.
struct T_AHSide {
    float fPrice = 0, fPrevClose = 0, fVolume = 0;
    int iDecimals = 0;
    // Kept beside the figures because the time column reads it directly; null when the share has
    // no price record.
    const CRealtimePrice* pPrice = nullptr;
};

T_AHSide AHSideOf(const CMerch* pMerch)
{
    T_AHSide s;
    if (!pMerch)
        return s;
    // The decimals belong to the merchandise, so they are set even when there is no price yet.
    s.iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
    if ((s.pPrice = pMerch->m_pRealtimePrice) != nullptr) {
        s.fPrice = s.pPrice->m_fPriceNew;
        s.fPrevClose = s.pPrice->m_fPricePrevClose;
        s.fVolume = s.pPrice->m_fVolumeTotal;
    }
    return s;
}

COLORREF AHUserBlockColor(const CMerch* pMerch)
{
    CUserBlockManager* pManager = pMerch ? CUserBlockManager::Instance() : nullptr;
    CArray<T_Block*, T_Block*> aBlocks;
    if (pManager)
        pManager->GetBlockByMerch(pMerch, aBlocks);
    // 0xFF000000 stands for no colour, in a block as well as in the result. The first block that
    // has a colour wins.
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (aBlocks[i] && aBlocks[i]->m_clrBlock != 0xFF000000)
            return aBlocks[i]->m_clrBlock;
    return 0xFF000000;
}

}  // namespace

// ---- cell cache ------------------------------------------------------------------------------------

const GV_ITEM* CIoViewAHReport::T_AHCellCache::Find(int iRow, int iType) const
{
    auto r = m_mapRows.find(iRow);
    if (r == m_mapRows.end())
        return nullptr;
    auto c = r->second.find(iType);
    return c == r->second.end() ? nullptr : &c->second;
}

bool CIoViewAHReport::T_AHCellCache::Update(int iRow, int iType, const GV_ITEM& Item)
{
    auto& mapRow = m_mapRows[iRow];
    auto it = mapRow.find(iType);
    // A cell not cached yet counts as changed, so its first figure gets drawn.
    if (it == mapRow.end()) {
        mapRow.emplace(iType, Item);
        return true;
    }
    GV_ITEM& Old = it->second;
    // Text, both colours and the format decide whether a redraw is worth it; the new item is
    // stored either way.
    const bool bChanged = Old.strText != Item.strText || Old.crFgClr != Item.crFgClr || Old.crBkClr != Item.crBkClr ||
                          Old.nFormat != Item.nFormat;
    Old = Item;
    return bChanged;
}

void CIoViewAHReport::T_AHCellCache::Erase(int iRow, int iType)
{
    auto r = m_mapRows.find(iRow);
    if (r == m_mapRows.end())
        return;
    r->second.erase(iType);
    // A row that has lost its last cell goes too, so the map holds no empty rows.
    if (r->second.empty())
        m_mapRows.erase(r);
}

// ---- construction ----------------------------------------------------------------------------------

CIoViewAHReport::CIoViewAHReport() : m_aTitles(gAHReportHeaders) {}

CIoViewAHReport::~CIoViewAHReport()
{
    // The main frame holds a bare pointer to its hot-key target, which would dangle once this view
    // is gone. A target that is another view is left alone.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
}

DWORD CIoViewAHReport::SendViewRequest(CMmiCommBase& Req, DWORD bForce)
{
    return DoRequestViewData(Req, bForce, 1);
}

CString CIoViewAHReport::GetPairFilePath()
{
    // Without a center manager or a user name the path is empty, which LoadAHPairs takes as
    // nothing to read.
    const CString StrUser = m_pAbsCenterManager ? m_pAbsCenterManager->GetUserName() : CString();
    return StrUser.IsEmpty() ? CString() : CPathFactory::GetAHcfgPath(StrUser);
}

// ---- pairs -----------------------------------------------------------------------------------------

void CIoViewAHReport::ClearAHPairs()
{
    m_aAHLines.RemoveAll();
    m_mapMerchRow.clear();
    m_CellCache.Clear();
    // The data can be cleared before the grid window exists. When it does exist, its header rows
    // stay.
    if (m_GridCtrl.GetSafeHwnd()) {
        m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount());
        RedrawAll();
    }
}

void CIoViewAHReport::LoadAHPairs()
{
    // Cleared before anything can fail, so an unreadable file or a missing user leaves an empty
    // list and not the previous pairs.
    ClearAHPairs();
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    const CString StrPath = GetPairFilePath();
    TiXmlDocument Doc;
    // The file is a cache of the server's list: a damaged one shows no rows until the next
    // answer rewrites it.
    if (pManager && !StrPath.IsEmpty() && Doc.LoadFile(AHUtf8(StrPath).c_str(), TIXML_ENCODING_UTF8) &&
        Doc.RootElement()) {
        // One header row is assumed while the grid reports none, so that the map's row numbers
        // leave room for it.
        const int iFixedRows = m_GridCtrl.GetFixedRowCount() > 0 ? m_GridCtrl.GetFixedRowCount() : 1;
        for (const TiXmlElement* p = Doc.RootElement()->FirstChildElement("s"); p; p = p->NextSiblingElement("s")) {
            // A missing attribute reads as an empty text, and a missing market therefore as 0.
            auto attr = [p](const char* pszName) { return AHWide(p->Attribute(pszName)); };
            T_AHLine Line;
            pManager->FindMerch(attr("a"), _wtoi(attr("am")), Line.m_pMerchA);
            pManager->FindMerch(attr("h"), _wtoi(attr("hm")), Line.m_pMerchH);
            // One known share is enough for a row; the figures of the other side then stay empty.
            // A pair with neither share is dropped.
            if (!Line.m_pMerchA && !Line.m_pMerchH)
                continue;
            // The row follows from the pairs kept so far, not from the position in the file, so
            // dropped pairs leave no gaps. With one fixed row, the third pair kept is data row 2
            // and grid row 3.
            const int iRow = iFixedRows + int(m_aAHLines.GetSize());
            if (Line.m_pMerchA)
                m_mapMerchRow.emplace(Line.m_pMerchA, iRow);
            if (Line.m_pMerchH)
                m_mapMerchRow.emplace(Line.m_pMerchH, iRow);
            m_aAHLines.Add(Line);
        }
    }
    // The rate merchandise is kept across reloads; as long as it has not been found, each load
    // tries again.
    if (!m_pMerchRate && pManager)
        pManager->FindMerch(CString(kAHRateCode), m_pMerchRate);
    // The rows come first, because the request covers only pairs the grid is showing.
    ResetGridRows();
    RequestVisibleRealtime();
}

// ---- requests --------------------------------------------------------------------------------------

void CIoViewAHReport::GetVisibleLines(CArray<T_AHLine, const T_AHLine&>& aLines)
{
    aLines.RemoveAll();
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    const CCellRange Range = m_GridCtrl.GetVisibleNonFixedCellRange(nullptr, TRUE);
    if (!Range.IsValid())
        return;
    // A few rows below the visible ones are taken along, so a short scroll down meets shares
    // already asked for. The last grid row is the limit.
    const int iLast = std::min(Range.GetMaxRow() + int(kRowsBelow), m_GridCtrl.GetRowCount() - 1);
    for (int r = Range.GetMinRow(); r <= iLast; ++r) {
        // Grid rows and pairs are numbered differently; a row with no pair behind it is skipped.
        const int d = GetDataRowOfGridRow(r);
        if (d >= 0 && d < int(m_aAHLines.GetSize()))
            aLines.Add(m_aAHLines[d]);
    }
}

void CIoViewAHReport::GetVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    // The rate is wanted whichever rows are in view, since the discount columns of every pair
    // depend on it.
    if (m_pMerchRate)
        aMerchs.Add(m_pMerchRate);
    CArray<T_AHLine, const T_AHLine&> aLines;
    GetVisibleLines(aLines);
    for (INT_PTR i = 0; i < aLines.GetSize(); ++i) {
        if (aLines[i].m_pMerchH)
            aMerchs.Add(aLines[i].m_pMerchH);
        if (aLines[i].m_pMerchA)
            aMerchs.Add(aLines[i].m_pMerchA);
    }
}

void CIoViewAHReport::RequestVisibleRealtime()
{
    CArray<CMerch*, CMerch*> aMerchs;
    GetVisibleMerchs(aMerchs);
    // The list is rebuilt from nothing on each call, even when it ends up empty, so shares that
    // have scrolled out of view drop out of it.
    m_aSmartAttendMerchs.RemoveAll();
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8));
        // The request names one merchandise in its own fields and the rest in m_aMerchMore: a rate
        // and two shares make one main key and two more.
        if (i == 0) {
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
        } else {
            Req.m_aMerchMore.Add(CMerchKey(pMerch->GetMarketId(), pMerch->GetCode()));
        }
    }
    // With no rate and no pair in view there is no main key, so nothing is sent.
    if (Req.m_StrMerchCode.IsEmpty())
        return;
    SendViewRequest(Req, 0);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewAHReport::OnVDataForceUpdate()
{
    // The split tracking that locked the drawing has ended.
    if (IsLockRedraw() && !GetParentPlexarViewDragFlag() && !GetBiSplitTrackDelFlag()) {
        KillTimer(kTimerUnlock);
        UnLockRedraw();
    }
    // Prices are asked for again only once the view has a current merchandise.
    if (m_pMerchXml)
        RequestVisibleRealtime();
}

// ---- pushes ----------------------------------------------------------------------------------------

void CIoViewAHReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || !m_GridCtrl.GetSafeHwnd())
        return;
    // Cells are worked out for the visible range only; a push for a pair outside it costs no more
    // than the map lookup.
    const CCellRange Range = m_GridCtrl.GetVisibleNonFixedCellRange(nullptr, FALSE);
    if (!Range.IsValid())
        return;
    const int iFixedRows = m_GridCtrl.GetFixedRowCount();
    const int iFixedCols = m_GridCtrl.GetFixedColumnCount();
    const int iCols = std::min(m_GridCtrl.GetColumnCount(), int(m_aHeaders.GetSize()));
    auto it = m_mapMerchRow.find(pMerch);
    if (it != m_mapMerchRow.end()) {
        // Taking off the fixed rows turns the grid row into the index of the pair and of its cache
        // row: grid row 5 under one fixed row is pair 4.
        const int r = it->second, d = r - iFixedRows;
        if (r >= Range.GetMinRow() && r <= Range.GetMaxRow() && d >= 0 && d < int(m_aAHLines.GetSize())) {
            for (int i = 0; i < iCols; ++i) {
                const int iType = m_aHeaders[i].columnId;
                // Fixed columns stay on screen however far the grid is scrolled, so they are not
                // tested against the visible range.
                if (i < iFixedCols || (i >= Range.GetMinCol() && i <= Range.GetMaxCol())) {
                    GV_ITEM Item;
                    GetCellValue(m_aAHLines[d], iType, Item);
                    if (m_CellCache.Update(d, iType, Item))
                        m_GridCtrl.DeferRedrawCell(r, i);
                } else {
                    // The price has moved while this column is out of sight. Dropping the cached
                    // cell keeps an outdated figure from being found later, and the next push
                    // after the column scrolls back counts as a change.
                    m_CellCache.Erase(d, iType);
                }
            }
        }
    }
    // A new rate affects each visible pair, not one row, but only in the two discount columns 11
    // and 12; the others do not use it.
    if (pMerch == m_pMerchRate) {
        for (int r = Range.GetMinRow(); r <= Range.GetMaxRow(); ++r) {
            const int d = r - iFixedRows;
            if (d < 0 || d >= int(m_aAHLines.GetSize()))
                continue;
            for (int i = 0; i < iCols; ++i) {
                const int iType = m_aHeaders[i].columnId;
                if (iType != 11 && iType != 12)
                    continue;
                GV_ITEM Item;
                GetCellValue(m_aAHLines[d], iType, Item);
                if (m_CellCache.Update(d, iType, Item))
                    m_GridCtrl.DeferRedrawCell(r, i);
            }
        }
    }
}

// ---- cells -----------------------------------------------------------------------------------------

bool CIoViewAHReport::GetRate(float& fRate)
{
    fRate = 0;
    // A rate price of 0 counts as no rate, which keeps GetCellValue from dividing by it.
    if (!m_pMerchRate || !m_pMerchRate->m_pRealtimePrice || m_pMerchRate->m_pRealtimePrice->m_fPriceNew == 0.0f)
        return false;
    fRate = m_pMerchRate->m_pRealtimePrice->m_fPriceNew;
    return true;
}

void CIoViewAHReport::GetCellValue(const T_AHLine& Line, int iType, GV_ITEM& Item)
{
    // Cleared first, so a case that finds no figure gives an empty cell. Colour and format stay as
    // the caller passed them wherever no case sets them.
    Item.strText.Empty();
    if (iType > 18)
        return;
    constexpr DWORD kLeft = 2084, kRight = 2086;
    // A missing share comes back with zero figures, so the price cases test for zero instead of
    // for a null merchandise.
    const T_AHSide H = AHSideOf(Line.m_pMerchH), A = AHSideOf(Line.m_pMerchA);
    auto color = [this](int i) { return GetIoViewColor(E_SysColor(i)); };
    switch (iType) {
    case 0:
        if (Line.m_pMerchH) {
            Item.crFgClr = color(46);
            Item.nFormat = kLeft;
            Item.strText = Line.m_pMerchH->GetCode();
        }
        break;
    case 1: {
        // The H share names the row, and the A share stands in when there is none. A colour from
        // one of the user's blocks takes the place of the normal name colour.
        CMerch* pName = Line.m_pMerchH ? Line.m_pMerchH : Line.m_pMerchA;
        if (pName) {
            const COLORREF clrBlock = AHUserBlockColor(pName);
            Item.crFgClr = clrBlock != 0xFF000000 ? clrBlock : color(45);
            Item.nFormat = kLeft;
            Item.strText = CUtilTool::GetMerchNameUseLanguage(pName, 0);
        }
        break;
    }
    case 2:
        Item.crFgClr = color(1), Item.nFormat = kRight;
        if (!AHIsZero(H.fPrice))
            Item.strText = Float2SymbolString(H.fPrice, H.fPrevClose, H.iDecimals, false, true);
        break;
    case 3:
    case 4:
        Item.crFgClr = color(1), Item.nFormat = kRight;
        // Both prices are needed: without the previous close the percentage would divide by zero,
        // and without a latest price the change would read as a fall of 100 percent.
        if (!AHIsZero(H.fPrice) && !AHIsZero(H.fPrevClose)) {
            const float fChange = H.fPrice - H.fPrevClose;
            Item.strText = Float2SymbolString(iType == 3 ? fChange : fChange / H.fPrevClose * 100.f, 0, 2);
        }
        break;
    case 5:
        Item.crFgClr = color(10), Item.nFormat = kRight;
        if (!AHIsZero(H.fVolume))
            Item.strText = Float2DelvoString2(true, H.fVolume, 0, true);
        break;
    case 6:
        if (Line.m_pMerchA) {
            Item.crFgClr = color(46);
            Item.nFormat = kRight;
            Item.strText = L" " + Line.m_pMerchA->GetCode();
        }
        break;
    case 7:
        Item.crFgClr = color(1), Item.nFormat = kRight;
        if (!AHIsZero(A.fPrice))
            Item.strText = Float2SymbolString(A.fPrice, A.fPrevClose, A.iDecimals, false, true);
        break;
    case 8:
    case 9:
        Item.crFgClr = color(1), Item.nFormat = kRight;
        if (!AHIsZero(A.fPrice) && !AHIsZero(A.fPrevClose)) {
            // A price of 10.5 after a close of 10 gives 0.5 in column 8 and 5 percent in column 9.
            const float fChange = A.fPrice - A.fPrevClose;
            Item.strText = iType == 8 ? Float2SymbolString(fChange, 0, A.iDecimals)
                                      : Float2SymbolString(fChange / A.fPrevClose * 100.f, 0, 2);
        }
        break;
    case 10:
        Item.crFgClr = color(10), Item.nFormat = kRight;
        if (!AHIsZero(A.fVolume))
            Item.strText = Float2DelvoString2(true, A.fVolume, 0, true);
        break;
    case 11:
    case 12: {
        Item.crFgClr = color(1), Item.nFormat = kRight;
        float fRate = 0;
        if (!AHIsZero(A.fPrice) && !AHIsZero(H.fPrice) && GetRate(fRate)) {
            // With H at 11, a rate of 1.1 and A at 12, the H price converts to 10: column 11 gets
            // 2 and column 12 gets 2 / 12, about 16.67 percent of the A price. The result is
            // negative when the H share is the dearer one.
            const float fDiscount = A.fPrice - H.fPrice / fRate;
            Item.strText = iType == 11 ? Float2SymbolString(fDiscount, 0, H.iDecimals, false, true)
                                       : Float2SymbolString(fDiscount / A.fPrice * 100.f, 0, 2, false, true);
        }
        break;
    }
    case 18:
        Item.crFgClr = color(44), Item.nFormat = kRight;
        // A price record with time 0 shows a dash; with no record at all the cell stays empty.
        if (H.pPrice) {
            const int64_t t = H.pPrice->m_TimeCurrent.GetTime().GetTime();
            if (t == 0) {
                Item.strText = L"-";
            } else {
                const time_t tt = time_t(t);
                tm Tm{};
                localtime_s(&Tm, &tt);  // the market's zone
                // tm_mon counts from 0, hence the + 1.
                Item.strText.Format(L"%02d/%02d %02d:%02d", Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min);
            }
        }
        break;
    default:
        break;
    }
}

// ---- merchandise -----------------------------------------------------------------------------------

void CIoViewAHReport::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // The rows do not depend on the current merchandise; a null one keeps the current.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // Stored before the sync, so if that leads back here with the same merchandise, the test above
    // ends it.
    m_pMerchXml = pMerch;
    SyncMerchToSingleReportEx(pMerch);
}

CMerch* CIoViewAHReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const int n = int(m_aAHLines.GetSize());
    if (n == 0)
        return nullptr;
    // The walk stays on the side the given share belongs to: an H share leads to H shares, any
    // other share to A shares. A null one takes the A side.
    const bool bH = pMerch && CReportScheme::IsHKMerch(int(pMerch->GetReportType()));
    auto side = [&](int i) { return bH ? m_aAHLines[i].m_pMerchH : m_aAHLines[i].m_pMerchA; };
    // A nonzero dwPrev steps up, zero steps down, and both stop at the ends: in a list of 3, going
    // down from pair 2 stays at pair 2. A share that is not listed falls through to the first
    // pair. The result is null where the pair reached has no share on that side.
    for (int i = 0; pMerch && i < n; ++i)
        if (side(i) == pMerch)
            return side(dwPrev ? std::max(i - 1, 0) : std::min(i + 1, n - 1));
    return side(0);
}

// ---- layout element --------------------------------------------------------------------------------

bool CIoViewAHReport::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.AutoSizeRows();
    if (!pElement || pElement->ValueStr() != GetXmlElementValue())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || AHWide(pszType) != CIoViewManager::GetIoViewString(this))
        return false;
    // The page's tab names and the view's own id live in the same element.
    if (const char* p = pElement->Attribute(GetXmlElementAttrShowTabName()))
        m_StrTabName = AHWide(p);
    if (const char* p = pElement->Attribute(GetXmlElementAttrShowTabTradName()))
        m_StrTabTradName = AHWide(p);
    // An id that is absent from the element leaves the view's present one as it is.
    if (const char* p = pElement->Attribute(GetXmlElementAttrRelativeID()))
        SetRelativeID(AHWide(p));
    if (const char* p = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(AHWide(p));
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    // -1 is also what ToXml writes when there is no merchandise. If the lookup below finds none,
    // OnVDataMerchChanged gets null and the current merchandise stays.
    const int iMarketId = pszMarket ? atoi(pszMarket) : -1;
    const CString StrCode = AHWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    if (CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr)
        pManager->FindMerch(StrCode, iMarketId, pMerch);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    SetBarsFace();
    return true;
}

CString CIoViewAHReport::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), AHUtf8(CIoViewManager::GetIoViewString(this)).c_str());
    // The tab names are written as a pair: when either is set both appear, the other one as an
    // empty text.
    if (!m_StrTabName.IsEmpty() || !m_StrTabTradName.IsEmpty()) {
        Element.SetAttribute(GetXmlElementAttrShowTabName(), AHUtf8(m_StrTabName).c_str());
        Element.SetAttribute(GetXmlElementAttrShowTabTradName(), AHUtf8(m_StrTabTradName).c_str());
    }
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? AHUtf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    // The view's own id is left out when empty, while the bind id is written in every case.
    if (!GetRelativeID().IsEmpty())
        Element.SetAttribute(GetXmlElementAttrRelativeID(), AHUtf8(GetRelativeID()).c_str());
    Element.SetAttribute(GetXmlElementAttrBindRelavtiveViewID(), AHUtf8(ToBindViewIdString()).c_str());
    return FinishIoViewXml(Element);
}
