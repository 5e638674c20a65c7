/*
 * Builds a repeatable series of daily bars with averages and MACD, and draws it as a chart with a
 * main region and two sub regions into a memory bitmap. The constructor lays out the regions, ties
 * curves to the node sequences and ends with Fill, which converts the bars into nodes. After that
 * ChangeLastBar edits the newest bar and its nodes in place, and FullRepaint or LastBarRepaint
 * brings the bitmap up to date. SavePng writes whatever was painted last.
 */
#include "bench_chart.h"

#include <cmath>

// The bars depend only on the count and the seed, so two runs with the same arguments draw the
// same data. A count of zero gives empty series.
T_BenchBars MakeBenchBars(int iCount, unsigned uSeed)
{
    T_BenchBars b;
    // The product wraps in unsigned arithmetic, which is well defined; seed 0 starts the generator
    // at 1.
    uint64_t s = uSeed * 2654435761u + 1;
    auto rnd = [&] {  // uniform in [0, 1)
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the top 53 bits, as many as a double holds exactly, so the quotient never rounds
        // up to 1.
        return double(s >> 11) / double(1ULL << 53);
    };
    double close = 20.0;
    const int64_t t0 = 1262304000;  // 2010-01-01 UTC
    for (int i = 0; i < iCount; ++i) {
        CKLine k;
        // One bar for each calendar day, weekends included.
        k.m_TimeCurrent = CGmtTime(t0 + int64_t(i) * 86400);
        // The open lies within 1% of the previous close and the close within 3% of the open. From
        // a close of 20 the open falls between 19.8 and 20.2. The floor of 1.0 keeps a long
        // falling run from reaching zero.
        double open = close * (1 + (rnd() - 0.5) * 0.02);
        close = std::max(1.0, open * (1 + (rnd() - 0.5) * 0.06));
        k.m_fPriceOpen = float(open);
        k.m_fPriceClose = float(close);
        // Scaling the larger price up and the smaller one down keeps high and low around both open
        // and close.
        k.m_fPriceHigh = float(std::max(open, close) * (1 + rnd() * 0.02));
        k.m_fPriceLow = float(std::min(open, close) * (1 - rnd() * 0.02));
        k.m_fVolume = float(1e6 * (0.5 + rnd()));
        k.m_fPriceAvg = float((open + close) / 2);
        b.aBars.push_back(k);
    }
    // Needs all the bars in place, since it sizes the derived series from their count.
    RecalcLastBar(b);
    return b;
}

// Averages and MACD over the whole series (cheap next to drawing; the chart's own data).
void RecalcLastBar(T_BenchBars& b)
{
    const int n = int(b.aBars.size());
    const int aN[3] = {5, 10, 20};
    for (int m = 0; m < 3; ++m) {
        b.aMa[m].assign(size_t(n), KInvalidNodeValue);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            // A sliding window: for the 5-bar average, i = 5 adds bar 5 and removes bar 0, leaving
            // bars 1 to 5. The first value appears at i = 4; entries before it stay
            // KInvalidNodeValue.
            sum += b.aBars[size_t(i)].m_fPriceClose;
            if (i >= aN[m])
                sum -= b.aBars[size_t(i - aN[m])].m_fPriceClose;
            if (i >= aN[m] - 1)
                b.aMa[m][size_t(i)] = float(sum / aN[m]);
        }
    }
    b.aDif.resize(size_t(n));
    b.aDea.resize(size_t(n));
    b.aMacd.resize(size_t(n));
    b.aRiseFall.resize(size_t(n));
    double e12 = 0, e26 = 0, dea = 0;
    for (int i = 0; i < n; ++i) {
        double c = b.aBars[size_t(i)].m_fPriceClose;
        // Each smoothing weight is 2 / (N + 1): 2/13 for 12 bars, 2/27 for 26 and 2/10 for the
        // 9-bar DEA. The first bar seeds the averages, so its DIF, DEA and MACD are 0. With closes
        // 20 and 21.3, e12 becomes 20.2 and e26 about 20.096, giving DIF 0.104, DEA 0.021 and MACD
        // 0.166.
        e12 = i ? e12 + (c - e12) * 2 / 13 : c;
        e26 = i ? e26 + (c - e26) * 2 / 27 : c;
        double dif = e12 - e26;
        dea = i ? dea + (dif - dea) * 2 / 10 : dif;
        b.aDif[size_t(i)] = float(dif);
        b.aDea[size_t(i)] = float(dea);
        b.aMacd[size_t(i)] = float(2 * (dif - dea));
        const CKLine& k = b.aBars[size_t(i)];
        // An unchanged price counts as a rise; there is no third state.
        b.aRiseFall[size_t(i)] = k.m_fPriceClose >= k.m_fPriceOpen ? 1 : -1;
    }
}

COLORREF CBenchFace::GetIoViewColor(E_SysColor e)
{
    // The two skins' chart colours.
    switch (e) {
    case ESCBackground: return m_bWhite ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case ESCText: return m_bWhite ? RGB(40, 40, 40) : RGB(230, 230, 230);
    case ESCChartAxisLine: return m_bWhite ? RGB(176, 176, 176) : RGB(128, 0, 0);
    case ESCKLineRise: return m_bWhite ? RGB(230, 0, 0) : RGB(255, 61, 61);
    case ESCKLineKeep: return m_bWhite ? RGB(80, 80, 80) : RGB(220, 220, 220);
    case ESCKLineFall: return m_bWhite ? RGB(0, 150, 0) : RGB(0, 230, 230);
    case ESCGuideLine1: return m_bWhite ? RGB(40, 40, 40) : RGB(255, 255, 255);
    case ESCGuideLine2: return m_bWhite ? RGB(220, 150, 0) : RGB(255, 255, 0);
    case ESCGuideLine3: return m_bWhite ? RGB(200, 0, 200) : RGB(255, 0, 255);
    case ESCGuideLine4: return m_bWhite ? RGB(0, 130, 0) : RGB(0, 255, 0);
    // Colours without a case of their own share one grey for each skin.
    default: return m_bWhite ? RGB(90, 90, 90) : RGB(200, 200, 200);
    }
}

CBenchChart::CBenchChart(int cx, int cy, const T_BenchBars& bars, bool bWhiteSkin)
    : m_face(bWhiteSkin), m_bars(bars), m_rcView(0, 0, cx, cy)
{
    m_dc.Create(cx, cy);
    // A negative height asks GDI for a character height of 12 rather than a cell height.
    m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    auto make = [&](const wchar_t* name, uint32_t flags) {
        auto p = std::make_unique<CChartRegion>(this, this, name, flags);
        p->SetFace(&m_face);
        return p;
    };
    m_pMain = make(L"k线", 0x8071);
    m_pXAxis = make(L"x轴", 0x20082);
    m_pAnchor = make(L"split", 0x8);
    m_pCornerL = make(L"左下角", 0x30008);
    m_pCornerR = make(L"右下角", 0x30008);
    m_pLeftY = make(L"左y轴", 0x11004);
    m_pRightY = make(L"右y轴", 0x10004);
    m_pVol = make(L"Sub0", 0x8071);
    m_pVolL = make(L"LeftYSub0", 0x10004);
    m_pVolR = make(L"RightYSub0", 0x10004);
    m_pMacd = make(L"Sub1", 0x8071);
    m_pMacdL = make(L"LeftYSub1", 0x10004);
    m_pMacdR = make(L"RightYSub1", 0x10004);

    // The chart's layout: time axis and anchor below the main region, the axes at its
    // sides, then two sub regions taken from the anchor.
    m_pMain->SetRectView(m_rcView);
    m_pMain->SplitRegion(m_pXAxis.get(), ESDBottom, CSize(1, 18));
    m_pMain->SplitRegion(m_pAnchor.get(), ESDBottom, CSize(1, 0));
    // The corners are as wide as the y axes split off below, 64, so the columns line up.
    m_pXAxis->SplitRegion(m_pCornerL.get(), ESDLeft, CSize(64, 18));
    m_pXAxis->SplitRegion(m_pCornerR.get(), ESDRight, CSize(64, 18));
    m_pMain->SplitRegion(m_pLeftY.get(), ESDLeft, CSize(64, 1));
    m_pMain->SplitRegion(m_pRightY.get(), ESDRight, CSize(64, 1));
    // Each pass takes a fifth of the view from the main region. For cy = 600, h is 120: the main
    // region's bottom rises by 240 over the two passes.
    int h = cy / 5;
    for (auto* t : {&m_pVol, &m_pMacd}) {
        CChartRegion* pSub = t->get();
        CChartRegion* pL = (pSub == m_pVol.get()) ? m_pVolL.get() : m_pMacdL.get();
        CChartRegion* pR = (pSub == m_pVol.get()) ? m_pVolR.get() : m_pMacdR.get();
        m_pAnchor->SplitRegion(pSub, ESDSub, CSize(1, 1));
        CRect rcMain = m_pMain->GetRectView();
        rcMain.bottom -= h;
        m_pMain->SetRectView(rcMain);
        // Older sub regions move up with the main region's bottom.
        if (pSub == m_pMacd.get()) {
            // Without this the volume region would stay in the strip that the MACD region is about
            // to fill.
            CRect rc = m_pVol->GetRectView();
            rc.OffsetRect(0, -h);
            m_pVol->SetRectView(rc);
        }
        // Only the top moves, so the new region grows upward into the space the main region has
        // just given up.
        CRect rc = pSub->GetRectView();
        rc.top -= h;
        pSub->SetRectView(rc);
        pSub->SplitRegion(pL, ESDLeft, CSize(64, 1));
        pSub->SplitRegion(pR, ESDRight, CSize(64, 1));
        // The data source runs in a chain: the side axes refer to their sub region, and the sub
        // region refers to the main region.
        pSub->SetDataSourceRegion(m_pMain.get());
        pSub->AddYDependentRegion(pL);
        pSub->AddYDependentRegion(pR);
        pSub->SetTopSkip(18);
        pL->SetDataSourceRegion(pSub);
        pR->SetDataSourceRegion(pSub);
    }
    // The sub regions span the main region's width.
    for (CChartRegion* p : {m_pVol.get(), m_pMacd.get()}) {
        // Only left and right change; the heights set in the loop above stay.
        CRect rc = p->GetRectView();
        rc.left = m_pMain->GetRectView().left, rc.right = m_pMain->GetRectView().right;
        p->SetRectView(rc);
    }
    m_pMain->AddYDependentRegion(m_pLeftY.get());
    m_pMain->AddYDependentRegion(m_pRightY.get());
    m_pXAxis->SetDataSourceRegion(m_pMain.get());
    m_pMain->SetTopSkip(20);
    m_pMain->SetBottomDragAble(true);
    m_pVol->SetBottomDragAble(true);
    m_pMain->NestSizeAll();

    std::vector<CRegion*> aAll;
    m_pMain->GetAllRegions(aAll);
    for (CRegion* r : aAll) {
        // The cast holds because make builds each region of this chart as a CChartRegion; a region
        // of another type in the tree would break it.
        auto* p = static_cast<CChartRegion*>(r);
        p->SetBackColor(m_face.GetIoViewColor(ESCBackground));
        p->SetBorderColor(m_face.GetIoViewColor(ESCChartAxisLine));
        p->SetGridColor(m_face.GetIoViewColor(ESCChartAxisLine));
        p->SetAxisRuleColor(m_face.GetIoViewColor(ESCChartAxisLine));
        p->SetAxisTextColor(m_face.GetIoViewColor(ESCKLineRise));
        p->SetTitleColor(m_face.GetIoViewColor(ESCText));
        p->SetAxisTextFont(&m_font);
        p->SetTitleFont(&m_font);
    }

    CChartCurve* pK = m_pMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine);
    // The curves get the addresses of member sequences that Fill loads later, so the sequences
    // must stay at the same place while the curves exist.
    pK->AttatchNodes(&m_nodesK);
    pK->AttatchDrawer(new CChartDrawer(&m_face, ECDSHollowCandle));
    static const wchar_t* kMaNames[3] = {L"MA5", L"MA10", L"MA20"};
    for (int m = 0; m < 3; ++m) {
        CChartCurve* c = m_pMain->CreateCurve(ECFIndexBase);
        c->SetTitle(kMaNames[m]);
        c->AttatchNodes(&m_nodesMa[m]);
        c->AttatchDrawer(new CIndexDrawer(&m_face, indicalc::EIDSLine, indicalc::EIDSENone, 1, -1, 0));
    }
    m_pMain->SetTitle(L"日线 示例股份");
    CChartCurve* pV = m_pVol->CreateCurve(ECFDependent);
    pV->SetTitle(L"成交量");
    pV->AttatchNodes(&m_nodesVol);
    pV->AttatchDrawer(new CIndexDrawer(&m_face, indicalc::EIDSVolStick, indicalc::EIDSENone, 1, -1, 0));
    CChartCurve* pM = m_pMacd->CreateCurve(ECFDependent);
    pM->SetTitle(L"MACD");
    pM->AttatchNodes(&m_nodesMacd);
    pM->AttatchDrawer(new CIndexDrawer(&m_face, indicalc::EIDSColorStick, indicalc::EIDSENone, 1, -1, 0));
    CChartCurve* pD = m_pMacd->CreateCurve(ECFIndexBase);
    pD->SetTitle(L"DIF");
    pD->AttatchNodes(&m_nodesDif);
    pD->AttatchDrawer(new CIndexDrawer(&m_face, indicalc::EIDSLine, indicalc::EIDSENone, 1, -1, 0));
    CChartCurve* pE = m_pMacd->CreateCurve(ECFIndexBase);
    pE->SetTitle(L"DEA");
    pE->AttatchNodes(&m_nodesDea);
    pE->AttatchDrawer(new CIndexDrawer(&m_face, indicalc::EIDSLine, indicalc::EIDSENone, 1, -1, 0));
    // Comes last, when the curves are already attached to the sequences it fills.
    Fill();
}

// Resets the regions in the reverse order of their creation, so the main region goes last, after
// those split from it.
CBenchChart::~CBenchChart()
{
    // Curves refer to the sequences: the regions go first.
    for (auto* p : {&m_pMacdR, &m_pMacdL, &m_pMacd, &m_pVolR, &m_pVolL, &m_pVol, &m_pRightY, &m_pLeftY, &m_pCornerR,
                    &m_pCornerL, &m_pAnchor, &m_pXAxis, &m_pMain})
        p->reset();
}

// Reports the whole view given at construction, not the smaller rectangle left to the main region.
bool CBenchChart::GetViewRegionRect(LPRECT pRect)
{
    *pRect = m_rcView;
    return true;
}

// Reloads every node sequence from m_bars. One T_IndexOut is reused with its pointer moved from
// series to series, which works because they all have n entries.
void CBenchChart::Fill()
{
    const int n = int(m_bars.aBars.size());
    m_nodesK.SetSize(n);
    // The sequence must have its n nodes before this loop writes to them by index.
    for (int i = 0; i < n; ++i)
        KLine2NodeData(m_bars.aBars[size_t(i)], m_nodesK.GetNodes()[i]);
    T_IndexOut line;
    line.iPointNum = n;
    for (int m = 0; m < 3; ++m) {
        line.pPoint = m_bars.aMa[m].data();
        IndexOutToNodes(line, 0, n, nullptr, m_nodesMa[m]);
    }
    std::vector<float> aVol(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        aVol[size_t(i)] = m_bars.aBars[size_t(i)].m_fVolume;
    line.pPoint = aVol.data();
    // Volume is the one series passed with rise/fall flags, because its values alone do not tell
    // whether the bar rose.
    IndexOutToNodes(line, 0, n, m_bars.aRiseFall.data(), m_nodesVol);
    line.pPoint = m_bars.aMacd.data();
    IndexOutToNodes(line, 0, n, nullptr, m_nodesMacd);
    line.pPoint = m_bars.aDif.data();
    IndexOutToNodes(line, 0, n, nullptr, m_nodesDif);
    line.pPoint = m_bars.aDea.data();
    IndexOutToNodes(line, 0, n, nullptr, m_nodesDea);
}

void CBenchChart::FullRepaint()
{
    // The flag has to be set before ReDrawAll, which takes no argument for how much to draw.
    m_pMain->SetDrawFlag(ERDFAll);
    m_pMain->ReDrawAll(&m_dc);
}

// Asks for the newest node only and draws into the same m_dc as FullRepaint, over the picture
// already there.
void CBenchChart::LastBarRepaint()
{
    m_pMain->SetDrawFlag(ERDFLastNode);
    m_pMain->ReDrawAll(&m_dc);
}

// Edits the newest bar without running Fill again, so a changed value has to be written both to
// m_bars and to its node. Nothing is painted here; a repaint call must follow.
void CBenchChart::ChangeLastBar(float fClose)
{
    const int n = int(m_bars.aBars.size());
    // An empty series has no last bar, and back() on it would be undefined.
    if (n < 1)
        return;
    CKLine& k = m_bars.aBars.back();
    k.m_fPriceClose = fClose;
    // High and low only widen. With high 21 and low 19, a close of 21.5 lifts the high to 21.5,
    // and a later close of 20 leaves it there.
    k.m_fPriceHigh = std::max(k.m_fPriceHigh, fClose);
    k.m_fPriceLow = std::min(k.m_fPriceLow, fClose);
    // Only the newest values change: the averages' and MACD's last entries.
    const int aN[3] = {5, 10, 20};
    for (int m = 0; m < 3; ++m) {
        // With too few bars the average has no value yet, and its entry stays KInvalidNodeValue.
        if (n < aN[m])
            continue;
        double sum = 0;
        // Sums the window afresh, so the cost depends on N and not on the series length: with 100
        // bars the 5-bar average reads bars 95 to 99.
        for (int i = n - aN[m]; i < n; ++i)
            sum += m_bars.aBars[size_t(i)].m_fPriceClose;
        m_bars.aMa[m].back() = float(sum / aN[m]);
        m_nodesMa[m].GetNodes()[n - 1].m_fClose = m_bars.aMa[m].back();
    }
    KLine2NodeData(k, m_nodesK.GetNodes()[n - 1]);
    // The new close may have crossed the open, so the flag is worked out again and copied to the
    // volume node.
    m_bars.aRiseFall.back() = k.m_fPriceClose >= k.m_fPriceOpen ? 1 : -1;
    m_nodesVol.GetNodes()[n - 1].m_iRiseFall = m_bars.aRiseFall.back();
}

bool CBenchChart::SavePng(const std::wstring& path)
{
    // Saves the bitmap as last painted; a changed bar shows only after a repaint.
    return platform::gdi::SaveBitmapFile(m_dc.GetBitmap(), path.c_str()) != FALSE;
}
