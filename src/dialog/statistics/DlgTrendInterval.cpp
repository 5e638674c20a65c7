/*
 * Analyses the deals behind a run of K-line bars and shows them on three pages: figures with a
 * pie, a list of big deals, and volume by price. ShowPage reads the controls, asks for missing
 * ticks and fills the current page. Answers arrive through the data listener, where CollectTicks
 * copies the matching deals from the merchandise's store, recalculates the statistics and calls
 * ShowPage again. This cycle ends when the store covers the interval or stops changing. The
 * big-deal limit splits the statistics and filters the list, and is kept in a file per user.
 */
#include "dialog/statistics/DlgTrendInterval.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/FaceScheme.h"
#include "ioview/chart/IoViewChart.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include "commctrl.h"
#include "tinyxml.h"

#include <algorithm>
#include <cmath>

BEGIN_MESSAGE_MAP(CDlgTrendInterval, CDialogEx)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_TIMER()
ON_BN_CLICKED(CDlgTrendInterval::IDC_APPLY, &CDlgTrendInterval::OnApply)
ON_BN_CLICKED(CDlgTrendInterval::IDC_PAGE_STATS, &CDlgTrendInterval::OnPageStats)
ON_BN_CLICKED(CDlgTrendInterval::IDC_PAGE_BIG, &CDlgTrendInterval::OnPageBig)
ON_BN_CLICKED(CDlgTrendInterval::IDC_PAGE_PRICES, &CDlgTrendInterval::OnPagePrices)
ON_NOTIFY(LVN_COLUMNCLICK, CDlgTrendInterval::IDC_LIST, &CDlgTrendInterval::OnColumnClick)
END_MESSAGE_MAP()

namespace {

// One-shot timer: OnTimer repaints and kills it, so several fills within 100 ms end in one
// repaint.
constexpr UINT_PTR kTrendIntervalRepaintTimer = 1;

// The statistics page's fields and labels (the list and the drawing share their place).
const int kTrendIntervalStatIds[] = {
    1213, 1214, 1215, 1216, 1217, 1380, 1219, 1220, 1221, 1381, 1223, 1379, 1218, 1395, 1382, 1222,
    1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416, 1417, 1418, 1294, 1295,
    1419, 1420, 1421, 1422, 1423, 1424, 1425, 1388, 1390, 1391, 1392, 1393};

// Index order is big buy, small buy, big sell, small sell, neutral. CalcStats fills m_afShares in
// the same order, and the squares, share fields and pie rely on it.
const COLORREF kTrendIntervalColours[5] = {RGB(200, 0, 0), RGB(120, 0, 0), RGB(0, 190, 0), RGB(0, 110, 0), RGB(0, 0, 0)};

// Six significant digits without trailing zeros: 12.50 gives 12.5, but 1234567 gives 1.23457e+06.
CString TrendIntervalFloat(float f)
{
    CString Str;
    Str.Format(L"%.*g", 6, double(f));
    return Str;
}

// The item values are the T_BigRow pointers set by FillBigList; lParamSort points to a pair of
// column and flag.
int CALLBACK TrendIntervalCompare(LPARAM a, LPARAM b, LPARAM lParamSort)
{
    const auto* pDlg = reinterpret_cast<const std::pair<int, int>*>(lParamSort);
    return CDlgTrendInterval::CompareRows(reinterpret_cast<const CDlgTrendInterval::T_BigRow*>(a),
                                          reinterpret_cast<const CDlgTrendInterval::T_BigRow*>(b), pDlg->first,
                                          pDlg->second);
}

}  // namespace

// ---- the parts -------------------------------------------------------------------------------------------

T_TrendIntervalStats CDlgTrendInterval::CalcStats(const CTick* pTicks, int iCount, int iLimit)
{
    // Null or empty input gives the default statistics, as the loop and the share step are both
    // skipped. iLimit is in the unit of the tick volumes, so callers pass LimitVolume() and not
    // the typed number.
    T_TrendIntervalStats s;
    double fTotal = 0;
    for (int i = 0; pTicks && i < iCount; ++i) {
        const CTick& t = pTicks[i];
        fTotal += t.m_fVolume;
        if (t.m_eTradeKind == ETKSell) {
            s.m_fSellVolume += t.m_fVolume;
            s.m_mapPrices[t.m_fPrice].first += t.m_fVolume;
        } else if (t.m_eTradeKind == ETKBuy) {
            s.m_fBuyVolume += t.m_fVolume;
            s.m_mapPrices[t.m_fPrice].second += t.m_fVolume;
        } else {
            // Neutral deals count towards the total, and so towards the shares, but belong to
            // neither big nor small and stay out of the price map.
            ++s.m_iNeutralCount;
            s.m_fNeutralVolume += t.m_fVolume;
            continue;
        }
        // The limit itself is big: with a limit of 500, a deal of 500 is big and one of 499 is
        // small.
        const bool bBig = t.m_fVolume >= float(iLimit);
        (bBig ? s.m_iBigCount : s.m_iSmallCount) += 1;
        (bBig ? s.m_fBigVolume : s.m_fSmallVolume) += t.m_fVolume;
        if (t.m_eTradeKind == ETKBuy) {
            (bBig ? s.m_iBigBuyCount : s.m_iSmallBuyCount) += 1;
            (bBig ? s.m_fBigBuyVolume : s.m_fSmallBuyVolume) += t.m_fVolume;
        } else {
            (bBig ? s.m_iBigSellCount : s.m_iSmallSellCount) += 1;
            (bBig ? s.m_fBigSellVolume : s.m_fSmallSellVolume) += t.m_fVolume;
        }
    }
    // Without any volume there is nothing to share out: every share is 0.
    if (fTotal > 0) {
        // Volumes of 600, 100, 200, 50 and 50 total 1000 and give shares of 0.6, 0.1, 0.2, 0.05
        // and 0.05.
        const float af[5] = {s.m_fBigBuyVolume, s.m_fSmallBuyVolume, s.m_fBigSellVolume, s.m_fSmallSellVolume,
                             s.m_fNeutralVolume};
        for (int i = 0; i < 5; ++i)
            s.m_afShares[i] = float(af[i] / fTotal);
    }
    // Each side keeps its own maximum, which PaintPricePage uses as the full bar length of that
    // side.
    for (const auto& [fPrice, v] : s.m_mapPrices) {
        s.m_fMaxSellAtPrice = std::max(s.m_fMaxSellAtPrice, v.first);
        s.m_fMaxBuyAtPrice = std::max(s.m_fMaxBuyAtPrice, v.second);
    }
    return s;
}

// Copies the deals from Begin's minute to End's minute into aOut and tells whether the store spans
// the whole interval. The result is about coverage, not about finding something: aOut may hold
// deals when it is false and be empty when it is true.
bool CDlgTrendInterval::CollectTicks(const CMerchTimeSales& Store, const CGmtTime& Begin, const CGmtTime& End,
                                     CTickArray& aOut)
{
    aOut.RemoveAll();
    const int n = int(Store.m_Ticks.GetSize());
    // One tick can't show a span, so a store needs at least two.
    if (n <= 1)
        return false;
    // Rounds down to the minute, also for negative times: 125 gives 120, and -1 gives -60, where a
    // plain remainder would give 0.
    auto minute = [](int64_t t) { return t - ((t % 60) + 60) % 60; };
    const int64_t iFirst = minute(Store.m_Ticks[0].m_TimeCurrent.GetTime().GetTime());
    const int64_t iLast = minute(Store.m_Ticks[n - 1].m_TimeCurrent.GetTime().GetTime());
    const int64_t iBegin = minute(Begin.GetTime()), iEnd = minute(End.GetTime());
    const int a = Store.QuickFindTickWithBigOrEqualReferTime(CMsTime(CGmtTime(iBegin), 0));
    // Bars are stamped with their minute's start: the last bar's deals run to its minute's end.
    const int b = Store.QuickFindTickWithSmallOrEqualReferTime(CMsTime(CGmtTime(iEnd + 59), 999));
    // Whole minutes are compared, so a store whose first deal is at 09:30:20 still covers an
    // interval that begins at 09:30.
    const bool bComplete = iFirst <= iBegin && iLast >= iEnd;
    // No deal lies in the interval. If the store spans it anyway, the empty answer is final and
    // nothing more needs to be requested.
    if (a < 0 || b < 0 || b - a + 1 <= 0)
        return bComplete;
    for (int i = a; i <= b; ++i)
        aOut.Add(Store.m_Ticks[i]);
    return bComplete;
}

CString CDlgTrendInterval::TickTimeText(const CMsTime& Time)
{
    return FormatMarketTime(Time.GetTime(), L"%m/%d %H:%M");
}

// The order lambda is reversed: for prices 10 and 11 with flag 0 it gives 1, which puts 11 first;
// flag 1 negates this to smallest first. A null row gives -1 and an unknown column 1, whatever the
// flag.
int CDlgTrendInterval::CompareRows(const T_BigRow* a, const T_BigRow* b, int iColumn, int iFlag)
{
    if (!a || !b)
        return -1;
    auto order = [](auto x, auto y) { return x < y ? 1 : x > y ? -1 : 0; };
    int r = 0;
    switch (iColumn) {
    case 0: r = order(a->m_iKind, b->m_iKind); break;
    case 1: r = order(a->m_fPrice, b->m_fPrice); break;
    case 2: r = order(a->m_fVolume, b->m_fVolume); break;
    case 3: r = order(a->m_iTime, b->m_iTime); break;
    default: return 1;
    }
    // Flag 0: the largest first; equal rows compare equal (the sort keeps them apart as they were).
    return iFlag ? -r : r;
}

// The limit is the value attribute of the root's first child element, whatever that element is
// called. An empty path, an unloaded file or a missing value gives iDefault as it came; a value
// that is read passes through ClampLimit, text without a number as 0.
int CDlgTrendInterval::ReadLimitFile(const CString& StrPath, int iDefault)
{
    if (StrPath.IsEmpty())
        return iDefault;
    TiXmlDocument Doc;
    if (LoadUserXmlDoc(Doc, StrPath.GetString()) != EUserXml::Loaded || !Doc.RootElement())
        return iDefault;
    const TiXmlElement* pLimit = Doc.RootElement()->FirstChildElement();
    const char* pValue = pLimit ? pLimit->Attribute("value") : nullptr;
    if (!pValue || !*pValue)
        return iDefault;
    return ClampLimit(std::atoi(pValue));
}

bool CDlgTrendInterval::WriteLimitFile(const CString& StrPath, int iLimit)
{
    if (StrPath.IsEmpty())
        return false;
    TiXmlDocument Doc;
    if (LoadUserXmlDoc(Doc, StrPath.GetString()) == EUserXml::Loaded && Doc.RootElement() &&
        Doc.RootElement()->FirstChildElement()) {
        // Changing the loaded document in place keeps the rest of its content.
        Doc.RootElement()->FirstChildElement()->SetAttribute("value", iLimit);
        return SaveTiXmlDoc(Doc, StrPath.GetString());
    }
    // A missing file, or one set aside as damaged: a new one.
    TiXmlDocument New;
    // LinkEndChild takes ownership of the nodes made with new, so they aren't deleted here.
    New.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* pRoot = new TiXmlElement("XMLDATA");
    pRoot->SetAttribute("version", "1.0.1.0");
    pRoot->SetAttribute("app", "plexar");
    pRoot->SetAttribute("data", "trend_interval");
    auto* pLimit = new TiXmlElement("limit");
    pLimit->SetAttribute("value", iLimit);
    pRoot->LinkEndChild(pLimit);
    New.LinkEndChild(pRoot);
    return SaveTiXmlDoc(New, StrPath.GetString());
}

// Stacks iCount rows from the bottom up, row 0 lowest. Between 0 and 100 with 3 rows and labels 12
// high, a row could take 33, so it is cut to 20 with gaps of (100 - 60) / 4 = 10: the rows span
// 70-90, 40-60 and 10-30.
std::vector<CDlgTrendInterval::T_PriceRow> CDlgTrendInterval::LayoutPriceRows(int iTop, int iBottom, int iCount,
                                                                               int iLabelHeight)
{
    std::vector<T_PriceRow> aRows;
    if (iCount <= 0 || iBottom <= iTop)
        return aRows;
    const int iHeight = iBottom - iTop;
    int iRow = iHeight / iCount, iExtra = 0, iGap = 0;
    if (iLabelHeight < iRow && iRow > 20) {
        iRow = 20;
        iGap = (iHeight - 20 * iCount) / (iCount + 1);
    } else {
        // Rows without gaps share out the remainder: 30 rows in 100 pixels are 3 high with 10 left
        // over, so the first ten get 4. With more rows than pixels, iRow is 0 and the later rows
        // have no height.
        iExtra = iHeight - iCount * iRow;
    }
    int y = iBottom - iGap;
    int iLastLabelTop = y;
    for (int i = 0; i < iCount; ++i) {
        T_PriceRow r;
        r.m_iBottom = y;
        r.m_iTop = y - iRow - (iExtra >= 1 ? 1 : 0);
        // A label goes where it does not overlap the one below it.
        if (iLastLabelTop >= r.m_iBottom) {
            r.m_bLabel = true;
            iLastLabelTop = r.m_iBottom - iLabelHeight;
        }
        aRows.push_back(r);
        y -= iRow + (iExtra >= 1 ? 1 : 0) + iGap;
        --iExtra;
    }
    return aRows;
}

// ---- the dialog ----------------------------------------------------------------------------------------

CDlgTrendInterval::CDlgTrendInterval(CWnd* pParent) : CDialogEx(IDD, pParent)
{
    m_iDataListnerType = 26;
}

// The manager was given this object as a listener and must drop it before the object goes.
CDlgTrendInterval::~CDlgTrendInterval()
{
    if (m_pCenter)
        m_pCenter->DelDataListner(this);
}

CAbsCenterManager* CDlgTrendInterval::FindCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

// The bars are copied, so the caller's array may go afterwards; the view and the merchandise are
// kept as pointers. A null view or merchandise leaves the earlier data untouched. The bars must be
// in place before OnInitDialog, whose ShowPage requests the ticks for them.
void CDlgTrendInterval::SetIntervalData(CIoViewChart* pView, CMerch* pMerch, float fPrevClose, const CKLine* pKLines,
                                        int iCount)
{
    if (!pView || !pMerch)
        return;
    m_pView = pView;
    m_pMerch = pMerch;
    m_fPrevClose = fPrevClose;
    m_aKLines.RemoveAll();
    for (int i = 0; pKLines && i < iCount; ++i)
        m_aKLines.Add(pKLines[i]);
}

int CDlgTrendInterval::LimitVolume() const
{
    // The limit is typed in lots; deals come in shares (contracts).
    const int iLot = m_pMerch && m_pMerch->m_MerchInfo.m_iVolScale > 1 ? m_pMerch->m_MerchInfo.m_iVolScale : 1;
    // A limit of 50 with a scale of 100 gives 5000; a scale of 1 or less, or no merchandise,
    // leaves the number as typed.
    return m_iLimit * iLot;
}

CString CDlgTrendInterval::LimitFilePath() const
{
    // Without a user name the path is empty, which makes ReadLimitFile keep its default and
    // WriteLimitFile do nothing.
    const CString StrUser = m_pCenter ? m_pCenter->GetUserName() : CString();
    return StrUser.IsEmpty() ? CString() : CPathFactory::GetIntervalTrendPath(StrUser);
}

BOOL CDlgTrendInterval::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Registering comes before ShowPage at the end, which sends the request whose answer this
    // listener waits for. The limit is read after this step too, since its path needs the
    // manager's user name.
    if (!m_pCenter) {
        m_pCenter = FindCenterManager();
        if (m_pCenter)
            m_pCenter->AddDataListner(this);
    }
    m_iLimit = m_iLimitEdit = ReadLimitFile(LimitFilePath(), m_iLimit);
    SetDlgItemInt(IDC_LIMIT, UINT(m_iLimitEdit));
    // The three page buttons must have consecutive ids: button IDC_PAGE_STATS + i stands for page
    // i here and in ReadControls.
    CheckRadioButton(IDC_PAGE_STATS, IDC_PAGE_PRICES, IDC_PAGE_STATS + m_iPage);
    if (CWnd* pList = GetDlgItem(IDC_LIST)) {
        m_List.SubclassWindow(pList->GetSafeHwnd());
        m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        if (m_Images.Create(IDB_DIRECTION, 16, 0, RGB(255, 255, 255)))
            m_List.SetImageList(&m_Images, LVSIL_SMALL);
        const wchar_t* aHeads[] = {L"买卖方向", L"成交价", L"成交量", L"日期"};
        const wchar_t* aSamples[] = {L"主买主买", L"0000.00", L"000000000", L"00/00 00:00"};
        for (int i = 0; i < 4; ++i) {
            const CString StrHead = LgConvertTS(aHeads[i]);
            m_List.InsertColumn(i, StrHead, LVCFMT_LEFT, 60);
            // A column fits the wider of its header and a sample value, plus 16 pixels.
            const int cx = std::max(m_List.GetStringWidth(aSamples[i]), m_List.GetStringWidth(StrHead)) + 16;
            m_List.SetColumnWidth(i, cx);
        }
    }
    for (int i = 0; i < 5; ++i)  // the colour squares are drawn in their places
        if (CWnd* p = GetDlgItem(IDC_SQUARE_FIRST + i))
            p->ShowWindow(SW_HIDE);
    if (CWnd* pPie = GetDlgItem(IDC_PIE)) {
        m_Pie.SubclassWindow(pPie->GetSafeHwnd());
        m_Pie.Reset();
        m_Pie.ShowWindow(SW_HIDE);
    }
    ShowPage(false);
    return TRUE;
}

void CDlgTrendInterval::OnDestroy()
{
    // The timer may still be pending when the window closes.
    KillTimer(kTrendIntervalRepaintTimer);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->ClearIntervalTime();
    CDialogEx::OnDestroy();
}

void CDlgTrendInterval::RequestRange(CGmtTime& Begin, CGmtTime& End) const
{
    // Without bars, Begin and End stay as the caller passed them.
    if (m_aKLines.GetSize() <= 0)
        return;
    Begin = m_aKLines[0].m_TimeCurrent;
    End = m_aKLines[m_aKLines.GetSize() - 1].m_TimeCurrent;
    if (!m_pMerch)
        return;
    // Bars at the day's open or close reach to the day's edges, where auction deals lie.
    CMarketIOCTimeInfo Day;
    // Only an exact match widens the range: a first bar stamped with the opening time moves Begin
    // to m_TimeInit, while one stamped a minute later stays. Day is filled anew for End, which may
    // lie on another trading day.
    if (m_pMerch->m_Market.GetRecentTradingDay(Begin, Day, m_pMerch) && Day.m_TimeOpen == Begin)
        Begin = Day.m_TimeInit;
    if (m_pMerch->m_Market.GetRecentTradingDay(End, Day, m_pMerch) && Day.m_TimeClose == End)
        End = Day.m_TimeInit + CGmtTimeSpan(0, 23, 59, 59);
}

void CDlgTrendInterval::RequestTicks()
{
    // m_bRequestNeeded stops the same request from going out at each ShowPage. It is raised again
    // in CollectTicks when the store's first or last tick has changed, so an answer that brings
    // nothing new ends the asking.
    if (m_bComplete || !m_pMerch || !m_bRequestNeeded || m_aKLines.GetSize() <= 0 || !m_pCenter)
        return;
    CMmiReqMerchTimeSales Req;
    Req.m_iMarketId = m_pMerch->m_MerchInfo.m_iMarketId;
    Req.m_StrMerchCode = m_pMerch->m_MerchInfo.m_StrMerchCode;
    Req.m_eReqTimeType = ERTYSpecifyTime;
    RequestRange(Req.m_TimeStart, Req.m_TimeEnd);
    CMerchManager* pMerchs = m_pCenter->GetMerchManager();
    if (!pMerchs || !pMerchs->FindMerch(Req.m_StrMerchCode, Req.m_iMarketId))
        return;
    m_pCenter->RequestData(Req, -1, 0);
    // Cleared after sending, so the early returns above leave the request due for the next call.
    m_bRequestNeeded = false;
}

// The answer's own content isn't read; it is a signal to look at the merchandise's store again.
void CDlgTrendInterval::OnDataRespMerchTimeSales(int, const CMmiRespMerchTimeSales*)
{
    CollectTicks();
}

void CDlgTrendInterval::CollectTicks()
{
    if (m_bComplete || !m_pMerch || m_aKLines.GetSize() <= 0)
        return;
    // The ticks are collected afresh each time, because an answer may add deals before or between
    // those already held.
    m_aTicks.RemoveAll();
    CGmtTime Begin, End;
    RequestRange(Begin, End);
    const CMerchTimeSales* pStore = m_pMerch->m_pMerchTimeSales;
    if (pStore && pStore->m_Ticks.GetSize() > 1) {
        const CTick& First = pStore->m_Ticks[0];
        const CTick& Last = pStore->m_Ticks[pStore->m_Ticks.GetSize() - 1];
        if (!(First == m_TickFirst) || !(Last == m_TickLast)) {
            m_bRequestNeeded = true;  // the store moved: asking again may fill the rest
            m_TickFirst = First;
            m_TickLast = Last;
        }
        // This must come before ShowPage below: the flag decides whether RequestTicks asks again
        // and whether FillBigList may keep its rows.
        m_bComplete = CollectTicks(*pStore, Begin, End, m_aTicks);
    }
    // Without ticks the former statistics stay.
    if (m_aTicks.GetSize() > 0)
        m_Stats = CalcStats(m_aTicks.GetData(), int(m_aTicks.GetSize()), LimitVolume());
    if (GetSafeHwnd())
        ShowPage(false);
}

void CDlgTrendInterval::ReadControls()
{
    if (!GetSafeHwnd())
        return;
    BOOL bOk = FALSE;
    const UINT v = GetDlgItemInt(IDC_LIMIT, &bOk, FALSE);
    // An empty or unreadable field keeps the last number. The typed value goes to m_iLimitEdit and
    // takes effect as m_iLimit in OnApply.
    if (bOk)
        m_iLimitEdit = int(v);
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(IDC_PAGE_STATS + i) == BST_CHECKED)
            m_iPage = i;
}

void CDlgTrendInterval::ShowStatsControls(bool bStats, bool bList)
{
    for (int iId : kTrendIntervalStatIds)
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bStats ? SW_SHOW : SW_HIDE);
    if (m_Pie.GetSafeHwnd())
        m_Pie.ShowWindow(bStats ? SW_SHOW : SW_HIDE);
    if (m_List.GetSafeHwnd())
        m_List.ShowWindow(bList ? SW_SHOW : SW_HIDE);
}

// Runs for page clicks, answers and a new limit alike. The controls are read first because the
// checked button decides the page; bForce matters to the big-deal list alone.
void CDlgTrendInterval::ShowPage(bool bForce)
{
    ReadControls();
    switch (m_iPage) {
    case 0:
        ShowStatsControls(true, false);
        RequestTicks();
        FillStatsPage();
        break;
    case 1:
        ShowStatsControls(false, true);
        RequestTicks();
        FillBigList(bForce);
        break;
    default:
        ShowStatsControls(false, false);
        RequestTicks();
        // The price page is drawn in OnPaint; the timer adds a second repaint 100 ms after this
        // one.
        SetTimer(kTrendIntervalRepaintTimer, 100, nullptr);
        Invalidate();
        break;
    }
}

void CDlgTrendInterval::FillStatsPage()
{
    const int n = int(m_aKLines.GetSize());
    const int iTicks = int(m_aTicks.GetSize());
    // Until both bars and ticks are there, the fields keep their former texts.
    if (n <= 0 || iTicks <= 0)
        return;
    auto timeText = [](const CGmtTime& t) { return FormatMarketTime(t, L"%m/%d %H:%M"); };
    SetDlgItemText(IDC_START, timeText(m_aKLines[0].m_TimeCurrent));
    SetDlgItemText(IDC_END, timeText(m_aKLines[n - 1].m_TimeCurrent));
    float fHigh = m_aKLines[0].m_fPriceHigh, fLow = m_aKLines[0].m_fPriceLow;
    double fVolume = 0, fAmount = 0;
    for (int i = 0; i < n; ++i) {
        fHigh = std::max(fHigh, m_aKLines[i].m_fPriceHigh);
        fLow = std::min(fLow, m_aKLines[i].m_fPriceLow);
        fVolume += m_aKLines[i].m_fVolume;
        fAmount += m_aKLines[i].m_fAmount;
    }
    const float fClose = m_aKLines[n - 1].m_fPriceClose;
    SetDlgItemText(IDC_OPEN, TrendIntervalFloat(m_aKLines[0].m_fPriceOpen));
    SetDlgItemText(IDC_CLOSE, TrendIntervalFloat(fClose));
    SetDlgItemText(IDC_HIGH, TrendIntervalFloat(fHigh));
    SetDlgItemText(IDC_LOW, TrendIntervalFloat(fLow));
    // Volumes are shares (contracts), as the charts show them; the average is the price per share.
    const float fMultiplier = m_pMerch && m_pMerch->m_MerchInfo.m_fMultiplier > 0 ? m_pMerch->m_MerchInfo.m_fMultiplier : 1.f;
    SetDlgItemText(IDC_VOLUME, Float2String(fVolume, 2, true, true, false));
    // The average volume is per deal: the bars' volume divided by the number of ticks, not by the
    // number of bars.
    SetDlgItemText(IDC_AVG_VOLUME, Float2String(fVolume / iTicks, 2, true, true, false));
    if (fVolume != 0)
        SetDlgItemText(IDC_AVG_PRICE, TrendIntervalFloat(float(fAmount / (fVolume * fMultiplier))));
    // The change is measured from the previous close, or from the first bar's close when that is
    // 0. From 10 to 10.5 it reads 0.50(5.00%); with both at 0, the field is emptied.
    const float fBase = m_fPrevClose != 0 ? m_fPrevClose : m_aKLines[0].m_fPriceClose;
    CString Str;
    if (fBase != 0)
        Str.Format(L"%.2f(%.2f%%)", double(fClose - fBase), double((fClose - fBase) / fBase * 100));
    SetDlgItemText(IDC_CHANGE, Str);
    // A high of 11 over a low of 10 reads 1.00(10.00%); a low of 0 would divide by zero, so the
    // field is then left alone.
    if (fLow != 0) {
        Str.Format(L"%.2f(%.2f%%)", double(fHigh - fLow), double((fHigh - fLow) / fLow * 100));
        SetDlgItemText(IDC_AMPLITUDE, Str);
    }
    SetDlgItemInt(IDC_MINUTES, UINT(n));
    SetDlgItemInt(IDC_TICKS, UINT(iTicks));
    SetDlgItemText(IDC_INNER, Float2String(m_Stats.m_fSellVolume, 2, true, true, false));
    SetDlgItemText(IDC_OUTER, Float2String(m_Stats.m_fBuyVolume, 2, true, true, false));
    auto bigText = [](float fVol, int iCount) {
        CString S;
        S.Format(L"%s[%d个]", Float2String(fVol, 2, true, false, false).GetString(), iCount);
        return S;
    };
    SetDlgItemText(IDC_BIG, bigText(m_Stats.m_fBigVolume, m_Stats.m_iBigCount));
    SetDlgItemText(IDC_BIG_BUY, bigText(m_Stats.m_fBigBuyVolume, m_Stats.m_iBigBuyCount));
    SetDlgItemText(IDC_BIG_SELL, bigText(m_Stats.m_fBigSellVolume, m_Stats.m_iBigSellCount));
    const int aShareIds[5] = {IDC_SHARE_BIG_BUY, IDC_SHARE_SMALL_BUY, IDC_SHARE_BIG_SELL, IDC_SHARE_SMALL_SELL,
                              IDC_SHARE_NEUTRAL};
    for (int i = 0; i < 5; ++i) {
        // Each share is rounded by itself, so the five needn't add up to 100: three equal shares
        // show 33% each.
        Str.Format(L"%.0f%%", double(m_Stats.m_afShares[i]) * 100);
        SetDlgItemText(aShareIds[i], Str);
    }
    // The pie and the colour squares take the new shares in OnPaint, so the page needs a repaint.
    SetTimer(kTrendIntervalRepaintTimer, 100, nullptr);
}

void CDlgTrendInterval::FillBigList(bool bForce)
{
    if (!m_List.GetSafeHwnd())
        return;
    // A complete list keeps its rows and the user's sorting. An incomplete one is refilled at each
    // call, and OnApply forces a refill because the limit decides which rows belong.
    if (m_bComplete && m_List.GetItemCount() > 0 && !bForce)
        return;
    // The items go before the rows, as their data points into m_aRows.
    m_List.DeleteAllItems();
    m_aRows.clear();
    m_aRows.reserve(size_t(m_aTicks.GetSize()));
    for (INT_PTR i = 0; i < m_aTicks.GetSize(); ++i) {
        const CTick& t = m_aTicks[i];
        // The limit is inclusive, as in CalcStats; kinds that come after ETKBuy in the enumeration
        // are left out.
        if (t.m_fVolume < float(LimitVolume()) || t.m_eTradeKind > ETKBuy)
            continue;
        m_aRows.push_back({int(t.m_eTradeKind), t.m_fPrice, t.m_fVolume, t.m_TimeCurrent.GetTime().GetTime()});
    }
    // A second loop, because the items store addresses of m_aRows elements: adding to the vector
    // after this point could move them and leave SortList with dangling pointers.
    for (size_t i = 0; i < m_aRows.size(); ++i) {
        const T_BigRow& r = m_aRows[i];
        const wchar_t* pKind = r.m_iKind == ETKBuy ? L"主买" : r.m_iKind == ETKSell ? L"主卖" : L"中性";
        const int iRow = m_List.InsertItem(int(i), LgConvertTS(pKind), r.m_iKind == ETKBuy ? 1 : 0);
        m_List.SetItemText(iRow, 1, Float2String(r.m_fPrice, 2, false, true, false));
        m_List.SetItemText(iRow, 2, Float2String(r.m_fVolume, 0, false, true, false));
        m_List.SetItemText(iRow, 3, TickTimeText(CMsTime(CGmtTime(r.m_iTime), 0)));
        m_List.SetItemData(iRow, DWORD_PTR(&m_aRows[i]));
    }
    // A fresh list starts with the latest deal on top.
    m_iSortColumn = 3;
    m_iSortFlag = 0;
    SortList();
}

void CDlgTrendInterval::SortList()
{
    // A local pair is enough, since SortItems has finished comparing when it returns.
    std::pair<int, int> Sort(m_iSortColumn, m_iSortFlag);
    m_List.SortItems(TrendIntervalCompare, DWORD_PTR(&Sort));
}

void CDlgTrendInterval::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pView = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (pView) {
        if (pView->iSubItem == m_iSortColumn) {
            // A second click on a column reverses it; another column starts with the smallest
            // first. After a fill, clicking the time puts the oldest deal on top, and then
            // clicking the price puts the lowest price first.
            m_iSortFlag = m_iSortFlag ? 0 : 1;
        } else {
            m_iSortColumn = pView->iSubItem;
            m_iSortFlag = 1;
        }
        SortList();
    }
    if (pResult)
        *pResult = 0;
}

void CDlgTrendInterval::OnApply()
{
    ReadControls();
    // The clamped number is written back to the field, so the user sees the limit that is really
    // used and saved.
    m_iLimit = ClampLimit(m_iLimitEdit);
    m_iLimitEdit = m_iLimit;
    SetDlgItemInt(IDC_LIMIT, UINT(m_iLimit));
    WriteLimitFile(LimitFilePath(), m_iLimit);
    // A new limit regroups the ticks already held. This comes before ShowPage, which fills the
    // page from m_Stats.
    if (m_aTicks.GetSize() > 0)
        m_Stats = CalcStats(m_aTicks.GetData(), int(m_aTicks.GetSize()), LimitVolume());
    ShowPage(true);
}

void CDlgTrendInterval::OnPageStats()
{
    // ShowPage may start the repaint timer, so it is killed after the call: the Invalidate here
    // already brings the repaint.
    ShowPage(false);
    Invalidate();
    KillTimer(kTrendIntervalRepaintTimer);
}

void CDlgTrendInterval::OnPageBig()
{
    ShowPage(false);
}

void CDlgTrendInterval::OnPagePrices()
{
    ShowPage(false);
    Invalidate();
    KillTimer(kTrendIntervalRepaintTimer);
}

void CDlgTrendInterval::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTrendIntervalRepaintTimer) {
        Invalidate();
        KillTimer(kTrendIntervalRepaintTimer);
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

void CDlgTrendInterval::OnPaint()
{
    // CPaintDC is made for every page, also for the list page that draws nothing here, because it
    // validates the window.
    CPaintDC dc(this);
    if (m_iPage == 0) {
        for (int i = 0; i < 5; ++i)
            if (CWnd* p = GetDlgItem(IDC_SQUARE_FIRST + i)) {
                CRect rc;
                p->GetWindowRect(&rc);
                // The hidden controls serve as placeholders: their screen rectangles, turned into
                // client coordinates, say where the squares go.
                ScreenToClient(&rc);
                dc.FillSolidRect(&rc, kTrendIntervalColours[i]);
            }
        if (m_Pie.GetSafeHwnd()) {
            // The pie is emptied first, otherwise each paint would add five more pieces.
            m_Pie.Reset();
            m_Pie.ShowWindow(SW_SHOW);
            for (int i = 0; i < 5; ++i)
                m_Pie.AddPiece(kTrendIntervalColours[i], RGB(255, 255, 255), m_Stats.m_afShares[i], CString());
        }
    } else if (m_iPage == 2) {
        PaintPricePage(dc);
    }
}

void CDlgTrendInterval::PaintPricePage(CDC& dc)
{
    CWnd* pArea = GetDlgItem(IDC_PRICE_AREA);
    // Both maxima are divisors below, so the page stays empty until sells and buys each have
    // volume.
    if (m_Stats.m_fMaxSellAtPrice <= 0 || m_Stats.m_fMaxBuyAtPrice <= 0 || !pArea || m_Stats.m_mapPrices.empty())
        return;
    CRect rcArea;
    pArea->GetWindowRect(&rcArea);
    ScreenToClient(&rcArea);
    CFont* pOldFont = dc.SelectObject(CFaceScheme::Instance()->GetSysFontObject(1));
    // The label column is as wide as this sample, measured in the font selected just before; the
    // chart takes the rest.
    const CSize szLabel = dc.GetTextExtent(L"200.000");
    CRect R(rcArea.left + szLabel.cx, rcArea.top, rcArea.right, rcArea.bottom - 20);
    dc.Draw3dRect(&R, RGB(123, 123, 123), RGB(123, 123, 123));
    R.DeflateRect(1, 1);
    const int iCentre = R.left + R.Width() / 2;
    const std::vector<T_PriceRow> aRows =
        LayoutPriceRows(R.top, R.bottom, int(m_Stats.m_mapPrices.size()), szLabel.cy);
    dc.SetBkMode(TRANSPARENT);
    size_t i = 0;
    // Rows are handed out in the order the map is walked, so the first price gets the bottom row.
    for (const auto& [fPrice, v] : m_Stats.m_mapPrices) {
        const T_PriceRow& r = aRows[i++];
        // The largest sell volume fills the left half: with a width of 400 and a maximum of 1000,
        // a volume of 500 gives 400 * 500 / 2000 = 100 pixels. Bars that come to 0 pixels aren't
        // drawn.
        const int iSell = int(double(R.Width()) * v.first / (2 * double(m_Stats.m_fMaxSellAtPrice)));
        if (iSell > 0) {
            CRect rc(iCentre - iSell, r.m_iTop, iCentre, r.m_iBottom);
            dc.FillSolidRect(&rc, RGB(245, 0, 0));
            dc.Draw3dRect(&rc, RGB(255, 0, 0), RGB(188, 0, 0));
        }
        // Buys grow to the right and are scaled by their own maximum, so equal lengths on the two
        // sides needn't mean equal volumes.
        const int iBuy = int(double(R.Width()) * v.second / (2 * double(m_Stats.m_fMaxBuyAtPrice)));
        if (iBuy > 0) {
            CRect rc(iCentre, r.m_iTop, iCentre + iBuy, r.m_iBottom);
            dc.FillSolidRect(&rc, RGB(0, 255, 0));
            dc.Draw3dRect(&rc, RGB(0, 255, 0), RGB(0, 150, 0));
        }
        if (r.m_bLabel) {
            // The label stands on the row's bottom edge and may reach above a thin row;
            // LayoutPriceRows has kept that space free of other labels.
            CRect rcLabel(rcArea.left, r.m_iBottom - szLabel.cy, rcArea.left + szLabel.cx, r.m_iBottom);
            CString StrPrice;
            StrPrice.Format(L"%.2f", double(fPrice));
            dc.DrawText(StrPrice, &rcLabel, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // The shared font must be out of the device context before it is released.
    dc.SelectObject(pOldFont);
}
