// The K-line view's answers to its regions: tips of the marks and of picked nodes, picks,
// double clicks, pan limits, the cross feed, the region link and the queries of the chart data.
#include "ioview/kline/IoViewKLine.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCtrlSys.h"
#include "dialog/blocks/DlgNotePad.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <cstdio>
#include <ctime>
#include <set>

namespace {

// Looks up a text by key in the language table, with the Chinese text passed along. Several
// results serve as Format patterns, so a translation has to keep the same placeholders in the same
// order.
CString KlTipTr(const wchar_t* pszKey, const wchar_t* pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// A mark's time key "y-m-d h:m:s" (UTC fields); the count of numbers read.
int ParseMarkTimeKey(const CString& StrKey, int aFields[6])
{
    // Zeroed first because sscanf leaves unread fields untouched. The key "2024-3-5" gives a count
    // of 3 with hour, minute and second at 0, so callers can accept a date alone by asking for
    // three numbers.
    for (int i = 0; i < 6; ++i)
        aFields[i] = 0;
    const CStringA StrA(StrKey);
    return std::sscanf(StrA.GetString(), "%d-%d-%d %d:%d:%d", &aFields[0], &aFields[1], &aFields[2], &aFields[3],
                       &aFields[4], &aFields[5]);
}

// Without a merch the tips and the cross feed show prices with 0 decimals.
int MerchDecimals(const CMerch* pMerch)
{
    return pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 0;
}

}  // namespace

// The first entry is the main merch of the view. Callers must handle null, which comes back both
// for an empty array and for an empty first slot.
T_MerchNodeUserData* CIoViewKLine::MainNodeData() const
{
    return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
}

// ---- view rectangle, picks, pans ------------------------------------------------------------------

bool CIoViewKLine::GetViewRegionRect(LPRECT pRect)
{
    // On failure the caller's rectangle stays untouched.
    if (!pRect || !m_hWnd || !::IsWindow(m_hWnd))
        return false;
    CRect rc;
    GetClientRect(&rc);
    // The bars are cut from the client area one by one: the merch bar and tool bar from the top,
    // the index tool bar and the outline strip from the bottom. Each cut applies only while its
    // part is shown.
    if (m_bShowTopToolBar)
        rc.top += m_iTopMerchBarHeight + kTopToolBarHeight;
    if (IsIndexToolBarShown())
        rc.bottom -= kIndexToolBarHeight;
    if (m_bShowKlineOutline)
        rc.bottom -= m_iKlineOutlineHeight;
    // In a very low window the cuts can exceed the height. Clamping gives a height of zero instead
    // of a negative one.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    *pRect = rc;
    return true;
}

// A pick counts for a sub region when it lands on either its main part or its left Y axis. Picks
// elsewhere, such as on the main chart, leave the current region and the picked index as they
// were.
void CIoViewKLine::OnPickChart(CChartRegion* pRegion, int x, int y, int iFlag)
{
    (void)x, (void)y, (void)iFlag;
    for (int i = 0; i < GetSubRegionCount(); ++i) {
        const T_SubRegionParam& Sub = m_SubRegions[i];
        if (Sub.m_pSubRegionMain != pRegion && Sub.m_pSubRegionYLeft != pRegion)
            continue;
        m_pRegionCurrent = pRegion;
        // Redraw only when the pick moves to another sub region, so repeated clicks in one place
        // cost nothing. The main region is flagged as well because the change is not confined to
        // the clicked one.
        if (m_iPickSubRegion != i) {
            m_iPickSubRegion = i;
            if (m_pRegionMain)
                m_pRegionMain->SetDrawFlag(0x70000000);
            if (m_hWnd)
                Invalidate();
        }
        return;
    }
}

// Only the main region and the X axis take part in panning; with other regions, or with no main
// data, the answer is no.
bool CIoViewKLine::OnCanPanLeft(CChartRegion* pRegion)
{
    T_MerchNodeUserData* pData = MainNodeData();
    if (!pData || (pRegion != m_pRegionMain && pRegion != m_pRegionXAxis))
        return false;
    // The first shown bar decides: a pan leaves it at least one bar to move onto.
    return pData->m_iShowPosInFullList > 1 && pData->m_iShowPosInFullList < pData->m_aKLinesFull.GetSize();
}

bool CIoViewKLine::OnCanPanRight(CChartRegion* pRegion)
{
    T_MerchNodeUserData* pData = MainNodeData();
    if (!pData || (pRegion != m_pRegionMain && pRegion != m_pRegionXAxis))
        return false;
    // Index of the last shown bar in the full list. With the first shown at 100 and 50 shown, it
    // is 149: a list of 150 bars has nothing further right, a list of 151 has one more. An empty
    // range starting at 0 gives -1 and is refused.
    const int iLast = pData->m_iShowPosInFullList + pData->m_iShowCountInFullList - 1;
    return iLast >= 0 && iLast < int(pData->m_aKLinesFull.GetSize()) - 1;
}

// ---- texts ------------------------------------------------------------------------------------------

CString CIoViewKLine::OnTime2String(int64_t iTime)
{
    T_MerchNodeUserData* pData = MainNodeData();
    // With no main data the interval defaults to minutes, whereas FormatNodeTip defaults to days.
    CGmtTime Time(iTime);
    return Time2String(Time, pData ? pData->m_eTimeIntervalFull : ENTIMinute, 1, 0);
}

CString CIoViewKLine::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    return DoFloat2String(fValue, bZeroAsHyphen, bAddPercent);
}

bool CIoViewKLine::GetCrossTimeText(CString& StrText, int64_t iTime, CPoint pt)
{
    StrText.Empty();
    T_MerchNodeUserData* pData = MainNodeData();
    if (!pData || !m_pRegionMain)
        return false;
    // A time of 0 means the caller knows only the mouse position. The time is then taken from the
    // node under pt.x in the curve that the main region depends on, and the call fails with an
    // empty text if that slot has no node.
    if (iTime == 0) {
        CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
        CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
        const int i = m_pRegionMain->NodeIndexFromClientX(pt.x);
        CNodeData Node;
        if (!pNodes || i < 0 || !pNodes->GetAt(i, Node))
            return false;
        iTime = Node.m_iID;
    }
    tm t{};
    GetMarketTm(CGmtTime(iTime), &t);
    // Day and longer intervals show the full date with the weekday, as in 2024/03/05 followed by
    // the day name. The shorter ones drop the year and show the clock, as in 03/05 14:30.
    switch (pData->m_eTimeIntervalFull) {
    case ENTIDay: case ENTIDayUser: case ENTIWeek: case ENTIMonth: case ENTIQuarter: case ENTIYear:
        StrText.Format(L"%04d/%02d/%02d(%s)", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       GetWeekString(CTime(iTime)).GetString());
        break;
    default:
        StrText.Format(L"%02d/%02d %02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
        break;
    }
    return true;
}

// ---- mark tips --------------------------------------------------------------------------------------

int CIoViewKLine::GetWeightCurrency(const CMerch* pMerch)
{
    // The result selects the wording in FormatWeightTip: 0 gives the yuan patterns for ten shares,
    // 1 the Hong Kong dollar patterns for one share. A missing merch counts as yuan.
    if (!pMerch)
        return 0;
    const E_ReportType e = pMerch->GetReportType();
    return (e == ERTStockHk || e == ERTWarrantHk || e == ERTExpForeign) ? 1 : 0;
}

bool CIoViewKLine::FormatWeightTip(const CWeightData& Weight, int iCurrency, CString& StrText, CString& StrTitle)
{
    // Our records hold per-share values: the yuan patterns speak of ten shares.
    const float fPer = iCurrency == 0 ? 10.f : 1.f;
    // Bonus, rights and dividend scale with the share count; the rights price is already a price
    // for one share and stays as it is. A bonus of 0.3 in yuan becomes 3.00 for every ten shares,
    // while a rights price of 8.5 remains 8.50.
    const float aValues[4] = {Weight.m_fBonusRatio * fPer, Weight.m_fRightsRatio * fPer, Weight.m_fRightsPrice,
                              Weight.m_fDividend * fPer};
    if (Weight.m_TimeCurrent.GetTime() <= 0)
        return false;
    CString StrCurrency;
    if (iCurrency == 0)
        StrCurrency = L"人民币";
    else if (iCurrency == 1)
        StrCurrency = L"港币";
    else if (iCurrency == 2)
        StrCurrency = L"美元";
    // Both pattern tables follow the order of aValues, so an entry moved in one must be moved in
    // all three.
    static const wchar_t* const s_aYuan[4] = {L"每10股送 %.2f 股", L"每10股配 %.2f 股", L"  配股价 %.2f ",
                                             L"每10股派现价 %.2f "};
    static const wchar_t* const s_aOther[4] = {L"每股送 %.2f 股", L"每股配 %.2f 股", L"  配股价 %.2f ",
                                              L"每股派现价 %.2f "};
    CString StrLines;
    for (int i = 0; i < 4; ++i) {
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // values.
        if (!(aValues[i] > 0))
            continue;
        CString StrLine;
        StrLine.Format(LgConvertTS(iCurrency == 0 ? s_aYuan[i] : s_aOther[i]).GetString(), double(aValues[i]));
        // Entries 2 and 3, the rights price and the dividend, are amounts of money and get the
        // currency name; entries 0 and 1 count shares.
        if (i >= 2)
            StrLine += StrCurrency;
        StrLines += StrLine + L"\r\n";
    }
    // A record without one positive value gives no tip, and the date line alone is never shown.
    // StrText and StrTitle are written only past this point, so a false result leaves them
    // unchanged.
    if (StrLines.IsEmpty())
        return false;
    const CGmtTime& T = Weight.m_TimeCurrent;
    CString StrFirst;
    StrFirst.Format(KlTipTr(L"IoViewKLine_2677_0", L"除权,除息: %04d/%02d/%02d\r\n").GetString(), T.GetYear(), T.GetMonth(),
                    T.GetDay());
    StrText = StrFirst + StrLines;
    StrTitle = KlTipTr(L"IoViewKLine_2674_0", L"权息资料变动");
    return true;
}

// Builds four lines: name, time, direction and price. The time is converted with GetMarketTm
// first, and the price has two decimals whatever the merch's own setting.
CString CIoViewKLine::FormatStrategySignalTip(const CString& StrName, const CGmtTime& Time, bool bBuy, float fPrice)
{
    tm t{};
    GetMarketTm(Time, &t);
    CString StrText, s;
    s.Format(KlTipTr(L"IoViewKLine_2802_0", L"策略名称  %s\n").GetString(), StrName.GetString());
    StrText += s;
    // The clock field after the hour shows the minute.
    s.Format(KlTipTr(L"IoViewKLine_2803_0", L"策略时间  %02d-%02d %02d:%02d\n").GetString(), t.tm_mon + 1, t.tm_mday, t.tm_hour,
             t.tm_min);
    StrText += s;
    s.Format(KlTipTr(L"IoViewKLine_2806_0", L"交易方向  %s\n").GetString(),
             (bBuy ? KlTipTr(L"IoViewKLine_2805_0", L"买入") : KlTipTr(L"IoViewKLine_2804_0", L"卖出")).GetString());
    StrText += s;
    s.Format(KlTipTr(L"IoViewKLine_2807_0", L"建议价格  %.2f\n").GetString(), double(fPrice));
    StrText += s;
    return StrText;
}

// The kinds of marks are tested in a fixed order, and the first kind that yields an answer ends
// the search, so overlapping marks show one kind only. StrText is cleared on entry, while StrTitle
// keeps the caller's value until a mark sets it.
bool CIoViewKLine::GetTips(CPoint pt, CString& StrText, CString& StrTitle)
{
    StrText.Empty();
    // 1. special-indicator nodes
    if (!m_aSaneNodeRects.empty() && (GetShowSaneIndexFlag() || GetShowFalcorIndexFlag()))
        for (const T_SaneNodeRect& r : m_aSaneNodeRects)
            if (r.rc.PtInRect(pt))
                return GetSaneNodeTipHook(r.iNode, StrText);
    // 2. ex-rights marks
    for (size_t j = 0; j < m_aWeightRects.size(); ++j) {
        if (!m_aWeightRects[j].PtInRect(pt))
            continue;
        // The rectangles run parallel to m_aWeightDatas, so the index of the hit also selects the
        // record. The bound check covers a record list that is shorter than the rectangles last
        // laid out.
        if (m_pMerchXml && INT_PTR(j) < m_pMerchXml->m_aWeightDatas.GetSize()) {
            CString StrTipTitle;
            if (FormatWeightTip(m_pMerchXml->m_aWeightDatas[INT_PTR(j)], GetWeightCurrency(m_pMerchXml), StrText,
                                StrTipTitle))
                StrTitle = StrTipTitle;
        }
        // A hit ends the search even when the record has nothing to tell; notes and mines under
        // the same point are then not tried.
        return !StrText.IsEmpty();
    }
    // 3. user notes
    std::vector<uint32_t> aNoteIds;
    // Notes may overlap, so every hit is collected and the tip lists the titles of all of them.
    for (const T_NoteRect& r : m_aUserNoteRects)
        if (r.rc.PtInRect(pt))
            aNoteIds.push_back(r.uNoteId);
    if (!aNoteIds.empty() && m_pMerchXml) {
        std::vector<T_UserNoteInfo> aNotes;
        // The headers are fetched only after a hit, which keeps plain mouse moves from asking the
        // note manager.
        CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(m_pMerchXml->GetKey(), aNotes);
        bool bTitled = false;
        for (const T_UserNoteInfo& Note : aNotes)
            for (uint32_t uId : aNoteIds) {
                if (uId != Note.m_uUniqueId)
                    continue;
                StrText += Note.m_StrTitle + L"\r\n";
                // The title carries the date of the first matching note in the manager's order,
                // and the flag stops later notes from replacing it. If no id matches, the search
                // goes on to the mines.
                if (!bTitled) {
                    tm t{};
                    GetMarketTm(Note.m_Time, &t);
                    StrTitle.Format(KlTipTr(L"IoViewKLine_2753_0", L"投资日记:%04d/%02d/%02d/%s").GetString(), t.tm_year + 1900,
                                    t.tm_mon + 1, t.tm_mday, GetWeekString(CTime(Note.m_Time.GetTime())).GetString());
                    bTitled = true;
                }
            }
        if (bTitled)
            return true;
    }
    // 4. information mines
    std::vector<CString> aKeys;
    // Several rectangles can carry the same key; keeping each key once prevents its titles from
    // being listed twice.
    for (const T_KeyRect& r : m_aLandMineRects)
        if (r.rc.PtInRect(pt) && std::find(aKeys.begin(), aKeys.end(), r.StrKey) == aKeys.end())
            aKeys.push_back(r.StrKey);
    bool bMineTitled = false;
    for (const CString& StrKey : aKeys) {
        int f[6];
        // At least year, month and day must have been read, or the key can't name a time.
        if (ParseMarkTimeKey(StrKey, f) < 3)
            continue;
        // The mines are stored under the time in seconds, so the six fields are turned back into
        // such a number. The fields must be the ones the map key was built from, down to the
        // second, or the lookup misses.
        auto it = m_LandMines.find(CGmtTime(f[0], f[1], f[2], f[3], f[4], f[5]).GetTime());
        if (it == m_LandMines.end() || it->second.empty())
            continue;
        if (!bMineTitled) {
            StrTitle = KlTipTr(L"IoViewKLine_2800_0", L"历史信息地雷(双击查看)");
            bMineTitled = true;
        }
        // Each title goes in at the front, so the last one read stands on top: titles A and then B
        // appear as B above A.
        for (const T_LandMineTitle& Mine : it->second)
            StrText.Insert(0, Mine.m_StrTitle + L"\r\n");
    }
    if (bMineTitled)
        return true;
    // 5. strategy signals
    for (const auto& [iTime, rc] : m_mapStrategyMarkRects) {
        if (!rc.PtInRect(pt))
            continue;
        CString StrKey, StrSignal;
        // The time travels as decimal text because GetStrategySignalTipHook takes a string and
        // parses it back to the same number.
        StrKey.Format(L"%lld", static_cast<long long>(iTime));
        if (GetStrategySignalTipHook(StrKey, StrSignal)) {
            StrTitle = KlTipTr(L"IoViewKLine_2801_0", L"策略交易信息");
            StrText = StrSignal;
        }
        return true;
    }
    return !StrTitle.IsEmpty() && !StrText.IsEmpty();
}

// ---- node tip ---------------------------------------------------------------------------------------

CString CIoViewKLine::FormatNodeTip(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node)
{
    // An empty result means there is nothing to show, and ShowPickNodeTip turns it into hiding the
    // tip. It arises for a missing curve and for curves that are neither K-line nor index.
    if (!pCurve)
        return CString();
    // The user data of a node sequence must be a T_MerchNodeUserData, as the cast doesn't check
    // it. An overlaid merch thus uses its own interval and decimals; a sequence without user data
    // borrows those of the main merch.
    T_MerchNodeUserData* pData = pNodes ? static_cast<T_MerchNodeUserData*>(pNodes->GetUserData()) : nullptr;
    if (!pData)
        pData = MainNodeData();
    CGmtTime Time(Node.m_iID);
    const CString StrTime = Time2String(Time, pData ? pData->m_eTimeIntervalFull : ENTIDay, 1, 0);
    const int iDec = MerchDecimals(pData ? pData->m_pMerchNode : m_pMerchXml);
    auto f = [iDec](float v) { return Float2String(v, iDec, true, true, false); };
    CString Str;
    // The K-line flag is tested first, so a curve carrying both flags gets the full tip with open,
    // high, low, close, volume and amount. An index curve has one value, read from the node's
    // close field.
    if (pCurve->GetFlag() & ECFKLine) {
        Str.Format(KlTipTr(L"IoViewKLine_5227_0", L"时: %s \n开: %s\n高: %s\n低: %s\n收: %s\n量: %s\n额: %s\n").GetString(),
                   StrTime.GetString(), f(Node.m_fOpen).GetString(), f(Node.m_fHigh).GetString(),
                   f(Node.m_fLow).GetString(), f(Node.m_fClose).GetString(), f(Node.m_fVolume).GetString(),
                   f(Node.m_fAmount).GetString());
    } else if (pCurve->GetFlag() & ECFIndexBase) {
        Str.Format(KlTipTr(L"IoViewKLine_5238_0", L"时: %s\n%s: %s\n").GetString(), StrTime.GetString(),
                   (pNodes ? pNodes->GetName() : CString()).GetString(), f(Node.m_fClose).GetString());
    }
    return Str;
}

void CIoViewKLine::OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                              int x, int y, int iFlag)
{
    (void)x, (void)y, (void)iFlag;
    if (!pRegion)
        return;
    // No node under the pick also means that a tip from an earlier pick has to go.
    if (!pNode) {
        ShowPickNodeTip(pRegion, CString(), CString());
        return;
    }
    ShowPickNodeTip(pRegion, FormatNodeTip(pCurve, pNodes, *pNode), pNodes ? pNodes->GetName() : CString());
}

void CIoViewKLine::ShowPickNodeTip(CChartRegion* pRegion, const CString& StrText, const CString& StrTitle)
{
    if (StrText.IsEmpty()) {
        pRegion->HideTip();
        return;
    }
    // The tip appears at the last stored mouse position, not at the coordinates of the pick.
    pRegion->ShowTip(m_ptLastMouse, StrText, StrTitle);
}

// ---- double click, drop, link, right space ----------------------------------------------------------

void CIoViewKLine::OnChartDBClick(CPoint pt, int iNodeIndex)
{
    T_MerchNodeUserData* pData = MainNodeData();
    if (!pData || !pData->m_pMerchNode || !m_pRegionMain)
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    const int iAxis = m_pRegionMain->GetAxisNodeCount();
    // The click must fall on an axis slot, and the axis must have at least as many slots as there
    // are nodes. The index is needed for this check only; the mark is found by the point.
    if (iAxis <= 0 || !pNodes || pNodes->GetSize() <= 0 || iAxis < pNodes->GetSize() || iNodeIndex < 0 ||
        iNodeIndex >= iAxis)
        return;
    const CMerchKey Key = pData->m_pMerchNode->GetKey();
    // Notes come before mines, so a note lying over a mine opens first. A rectangle whose id is no
    // longer among the headers is passed over and the search continues.
    for (const T_NoteRect& r : m_aUserNoteRects) {
        if (!r.rc.PtInRect(pt))
            continue;
        std::vector<T_UserNoteInfo> aNotes;
        CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(Key, aNotes);
        for (const T_UserNoteInfo& Note : aNotes)
            if (Note.m_uUniqueId == r.uNoteId) {
                OpenNotePad(1, Note.m_Time);
                return;
            }
    }
    for (const T_KeyRect& r : m_aLandMineRects) {
        if (!r.rc.PtInRect(pt))
            continue;
        int f[6];
        // More than two numbers means a complete date, the same condition as in GetTips. Mode 0
        // opens the pad for a mine, mode 1 for a user note.
        if (ParseMarkTimeKey(r.StrKey, f) > 2)
            OpenNotePad(0, CGmtTime(f[0], f[1], f[2], f[3], f[4], f[5]));
        return;
    }
}

void CIoViewKLine::OpenNotePad(int iMode, const CGmtTime& Time)
{
    ShowNotePadDialog(iMode, &Time, this);
}

void CIoViewKLine::OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest)
{
    if (!pCurve)
        return;
    // Determined before the curve is moved or deleted, since afterwards the main region may depend
    // on another curve.
    const bool bMainCandles = pSrc && pSrc == m_pRegionMain && pCurve == m_pRegionMain->GetDependentCurve();
    // A drop on a region moves the curve there; a drop outside of all regions, with a null
    // destination, deletes it. From here on pCurve must not be used.
    if (pDest)
        DoDropCurve(pCurve, pDest);
    else
        DelCurve(pCurve);
    // The colour K-line goes together with the main candles, so it is removed once they have left
    // their place.
    if (bMainCandles && GetShowClrKLineFlag())
        RemoveClrKLineHook();
    OnCurvesChanged();
    UpdateMainMerchKLineHook();
}

void CIoViewKLine::OnRegionUrl(CChartRegion* pRegion, const CString& StrUrl)
{
    OpenCommentWeb(pRegion ? pRegion->GetTitle() : CString(), StrUrl);
}

// Does nothing when the main window isn't a CMainFrame. The frame's call takes the address first
// and the title last, the reverse of the order here.
void CIoViewKLine::OpenCommentWeb(const CString& StrText, const CString& StrUrl)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->OpenCommentWeb(StrUrl, 800, 600, -1, -1, StrText);
}

void CIoViewKLine::OnRegionSpliteRightSpace(CChartRegion* pRegion, int x, int y)
{
    (void)y;
    if (!pRegion || pRegion != m_pRegionMain)
        return;
    const CRect rc = pRegion->GetRectCurves();
    const int iWidth = rc.Width();
    if (iWidth <= 0)
        return;
    const int xRegion = x - rc.left;
    // The share of the width to the right of the mouse is kept as a ratio, so it doesn't depend on
    // the window size. With curves from x 50 to 850 and the mouse at 650, it is (800 - 600) / 800
    // = 0.25.
    m_fSplitRightSpaceRatio = float(iWidth - xRegion) / float(iWidth);
    CRect rcEmpty;
    ClipGridCtrlFloat(rcEmpty);
    UpdateAxisSize(1);
}

// ---- cross feed -------------------------------------------------------------------------------------

void CIoViewKLine::OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow)
{
    T_MerchNodeUserData* pData = MainNodeData();
    CGridCtrlSys* pGrid = GetFloatGrid();
    // Hiding comes before the data check, so the grid and the clipping are also cleared when the
    // view has no main data.
    if (!bShow) {
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, nullptr);
        return;
    }
    if (!pData)
        return;
    const int iDec = MerchDecimals(pData->m_pMerchNode);
    // In other regions the cross has only a value, so just the price goes to the grid, and the bar
    // last set by SetCrossKLine stays.
    if (pRegion != m_pRegionMain) {
        if (bValid && fPrice > 0 && pGrid)
            SetFloatData(pGrid, fPrice, iDec);
        return;
    }
    // The bar of the cross's slot, measured against the close of the bar before it.
    CKLine KLine;
    float fPrevClose = 0;
    // iPos counts from the first shown bar and the full list from the first loaded one: with the
    // first shown at 100, slot 5 is bar 105. Reading from the full list lets even the leftmost
    // shown bar find its predecessor.
    const bool bBar = iPos >= 0 && iPos < pData->m_iShowCountInFullList &&
                      GetBarAndPrevClose(pData->m_iShowPosInFullList + iPos, KLine, fPrevClose);
    // Slots without a bar, such as those in the right space, take their values from the node
    // passed in.
    if (!bBar)
        NodeData2KLine(node, KLine);
    // Done before the grid check, so the cross bar is kept up to date even when there is no
    // floating grid.
    SetCrossKLine(KLine);
    if (!pGrid || (!bBar && !bValid))
        return;
    CString StrDate, StrTime;
    Time2DateTimeStrings(KLine.m_TimeCurrent, pData->m_eTimeIntervalFull, StrDate, StrTime, false);
    SetFloatData(pGrid, KLine, fPrevClose, fPrice, StrDate, StrTime, iDec);
}

void CIoViewKLine::OnCrossNoData(const CString& StrText, bool bShow)
{
    CGridCtrlSys* pGrid = GetFloatGrid();
    if (!pGrid || !pGrid->GetSafeHwnd())
        return;
    // The first row's value column takes the message and the other rows are blanked, so no figures
    // of an earlier bar remain beside it.
    for (int i = 0; i < pGrid->GetRowCount(); ++i)
        pGrid->SetItemText(i, 1, i == 0 ? LPCTSTR(StrText + L" ") : L" ");
    if (bShow) {
        CRect rc;
        pGrid->GetWindowRect(&rc);
        // The clip rectangle is needed in this view's client coordinates, while GetWindowRect
        // returns screen coordinates.
        ScreenToClient(&rc);
        EnableClipDiff(true, &rc);
        pGrid->ShowWindow(SW_SHOW);
    } else {
        pGrid->ShowWindow(SW_HIDE);
    }
}

// ---- Y-axis type and price base --------------------------------------------------------------------

int CIoViewKLine::GetPriceBaseValue(CChartCurve* pCurve, float& fBase)
{
    // Stays invalid when no base is found and also for axis type 0, which needs none and still
    // returns 1. Callers therefore have to check both the result and the value.
    fBase = KInvalidNodeValue;
    if (!pCurve)
        return 0;
    const int iType = GetAxisYType();
    if (iType == 0)
        return 1;
    // An index drawn in the main region is measured against the base of the main curve, so that
    // both share one scale.
    if ((pCurve->GetFlag() & ECFIndexBase) && m_pRegionMain && m_pRegionMain->GetDependentCurve())
        pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = pCurve->GetNodes();
    const int iCount = pNodes ? pNodes->GetSize() : 0;
    const CNodeData* aNodes = pNodes ? pNodes->GetNodes() : nullptr;
    auto valid = [](const CNodeData& n) { return !n.IsInvalid(); };
    if (iType == 1) {
        // For type 1 the search runs from the curve's own slot, through the main slot 0, to the
        // open of the first valid node. A slot counts only when it is set and its price is
        // positive.
        for (const CSuperimposedKLlineParam& Slot : m_KLineBParam.m_aOverlay)
            if (Slot.m_pCurve == pCurve && Slot.m_bSet && Slot.m_fBasePrice > 0) {
                fBase = Slot.m_fBasePrice;
                return 1;
            }
        const CSuperimposedKLlineParam& Main = m_KLineBParam.m_aOverlay[0];
        if (Main.m_bSet && Main.m_fBasePrice > 0) {
            fBase = Main.m_fBasePrice;
            return 1;
        }
        for (int i = 0; i < iCount; ++i)
            if (valid(aNodes[i])) {
                fBase = aNodes[i].m_fOpen;
                return 1;
            }
        return 0;
    }
    // The other types take the last valid node. Its close is used if positive, otherwise its open.
    for (int i = iCount - 1; i >= 0; --i)
        if (valid(aNodes[i])) {
            fBase = aNodes[i].m_fClose > 0 ? aNodes[i].m_fClose : aNodes[i].m_fOpen;
            return 1;
        }
    return 0;
}

bool CIoViewKLine::ApplyAxisYType(bool bMainOnly)
{
    if (!MainNodeData() || !m_pRegionMain)
        return false;
    CChartCurve* pDep = m_pRegionMain->GetDependentCurve();
    if (!pDep)
        return false;
    const int iType = GetAxisYType();
    // A curve's type is set only when it changes: setting it asks for a full redraw.
    if (pDep->GetAxisYType() != iType)
        pDep->SetAxisYType(iType);
    float fBase = 0;
    // Type 0 passes although its base is invalid, so that the curves still receive their new type.
    // For the other types an invalid base leaves the remaining curves unchanged.
    if (GetPriceBaseValue(pDep, fBase) && (iType == 0 || IsValidNodeValue(fBase))) {
        for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
            CChartCurve* pCurve = m_pRegionMain->GetCurve(i);
            if (pCurve->GetAxisYType() != iType)
                pCurve->SetAxisYType(iType);
            float fOwn = fBase;
            // A curve with its own price base, for instance an overlaid merch in another price
            // range, is measured from that base. When none can be found it gets 0, the same value
            // that all curves get under type 0.
            if ((pCurve->GetFlag() & ECFOwnPriceBase) && !GetPriceBaseValue(pCurve, fOwn))
                fOwn = KInvalidNodeValue;
            pCurve->SetPriceBase(IsValidNodeValue(fOwn) ? fOwn : 0);
        }
    }
    // The ranges come last because they have to be computed with the new axis types and bases.
    CalcReginMinMax(m_pRegionMain);
    if (!bMainOnly)
        for (int i = 0; i < GetSubRegionCount(); ++i)
            CalcReginMinMax(m_SubRegions[i].m_pSubRegionMain);
    return true;
}

// ---- colour K-line, blocks, rises, prices ---------------------------------------------------------

bool CIoViewKLine::BeSysClrKLine()
{
    CFormularContent* p = GetClrFomular();
    return p && p->bSystem;
}

namespace {

void AppendBlockNames(const CMerch* pMerch, int iCollectionId, CString& StrText)
{
    // A null merch yields a null config, so one check covers both cases and the text remains as
    // passed in.
    CBlockConfig* pConfig = pMerch ? CBlockConfig::PureInstance() : nullptr;
    if (!pConfig)
        return;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    pConfig->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
    // Tracks the first matching block rather than index 0, because blocks of other collections are
    // skipped and would otherwise cause a leading comma. Names are appended, so text already in
    // StrText is kept.
    bool bFirst = true;
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
        if (!aBlocks[i] || aBlocks[i]->m_blockInfo.m_iCollectionId != iCollectionId)
            continue;
        if (!bFirst)
            StrText += L"，";
        StrText += aBlocks[i]->m_blockInfo.m_StrBlockName;
        bFirst = false;
    }
}

}  // namespace

void CIoViewKLine::GetLogicBlock(CString& StrText)
{
    AppendBlockNames(m_pMerchXml, CBlockConfig::ECIConcept, StrText);
}

void CIoViewKLine::GetIndustryBlock(CString& StrText)
{
    AppendBlockNames(m_pMerchXml, CBlockConfig::ECISector, StrText);
}

void CIoViewKLine::GetAreaBlock(CString& StrText)
{
    AppendBlockNames(m_pMerchXml, CBlockConfig::ECIRegion, StrText);
}

float CIoViewKLine::GetLastDayKlineRise()
{
    CMerchKLineNode* pNode = m_pMerchXml ? m_pMerchXml->FindMerchKLineNode(EKTBDay) : nullptr;
    // The rise needs two day bars, and a previous close of 0 would divide by zero; both cases
    // return 0, which looks the same as an unchanged price.
    if (!pNode || pNode->m_KLines.GetSize() < 2)
        return 0;
    const INT_PTR n = pNode->m_KLines.GetSize();
    const float fPrev = pNode->m_KLines[n - 2].m_fPriceClose;
    if (fPrev == 0)
        return 0;
    // In percent: closes of 10.0 and then 10.5 give 5.
    return (pNode->m_KLines[n - 1].m_fPriceClose - fPrev) / fPrev * 100.f;
}

float CIoViewKLine::GetPrevReferPrice()
{
    T_MerchNodeUserData* pData = MainNodeData();
    if (!pData)
        return 0;
    float f = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    CMerch* pMerch = pData->m_pMerchNode;
    // A value within 0.00001 of zero counts as not set. Domestic futures then use the previous
    // settlement, the other types the previous close; without realtime data the result stays near
    // zero.
    if (f > -0.00001f && f < 0.00001f && pMerch && pMerch->m_pRealtimePrice)
        f = pMerch->GetReportType() == ERTFuturesCn ? pMerch->m_pRealtimePrice->GetPreSettle()
                                                    : pMerch->m_pRealtimePrice->m_fPricePrevClose;
    return f;
}

int CIoViewKLine::GetAdvertiseRect(int iWidth, int iHeight, CRect* pRect)
{
    if (iWidth <= 0 || iHeight <= 0 || !pRect || !m_pMerchXml || !m_pRegionMain ||
        !m_pRegionMain->GetDependentCurve())
        return 0;
    const CRect rc = m_pRegionMain->GetRectCurves();
    // The box sits at the right edge, centred a quarter of the way down, unless the latest price
    // is drawn in the upper half; then it moves to the lower quarter to keep clear of it. For
    // curves from 0 to 400 and a price at y 120, the centre moves from 100 to 300.
    int iCenter = rc.top + rc.Height() / 4;
    int y = 0;
    CRealtimePrice* pPrice = m_pMerchXml->m_pRealtimePrice;
    if (pPrice && m_pRegionMain->GetDependentCurve()->PriceYToRegionY(pPrice->m_fPriceNew, y) &&
        y <= rc.top + rc.Height() / 2)
        iCenter = rc.bottom - rc.Height() / 4;
    *pRect = CRect(rc.right - iWidth, iCenter - iHeight / 2, rc.right, iCenter - iHeight / 2 + iHeight);
    // The result is in screen coordinates once the window exists; before that it stays relative to
    // the client area.
    if (m_hWnd)
        ClientToScreen(pRect);
    return 1;
}

int CIoViewKLine::CanShowAdvertise()
{
    return m_pMerchXml && m_pMerchXml->m_pRealtimePrice ? 1 : 0;
}

// ---- the other K-line parts ---------------------------------------------------------------------

bool CIoViewKLine::GetSaneNodeTipHook(int iNode, CString& StrText)
{
    return GetSaneNodeTip(StrText, iNode) != 0;
}

bool CIoViewKLine::GetStrategySignalTipHook(const CString& StrKey, CString& StrText)
{
    // The key is the record's trade time; several records at one time show the first.
    StrText.Empty();
    wchar_t* pEnd = nullptr;
    const long long iTime = wcstoll(StrKey.GetString(), &pEnd, 10);
    // The whole key has to be a number: "12a" stops at the letter and is refused, and an empty key
    // would otherwise parse as 0.
    if (StrKey.IsEmpty() || !pEnd || *pEnd != 0)
        return false;
    const auto it = m_StrategyData.find(int64_t(iTime));
    if (it == m_StrategyData.end())
        return false;
    const T_StrategyRecord& r = it->second;
    // Any direction other than 0 is shown as a buy.
    StrText = FormatStrategySignalTip(r.m_StrStrategyName, CGmtTime(r.m_iTradeTime), r.m_iDirector != 0, r.m_fPrice);
    return true;
}

void CIoViewKLine::UpdateMainMerchKLineHook()
{
    if (T_MerchNodeUserData* pMain = GetMainData())
        UpdateMainMerchKLine(pMain, true);
}

void CIoViewKLine::RemoveClrKLineHook()
{
    ClearColorKLine(false);
}
