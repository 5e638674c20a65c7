// The benchmark's chart: a main region with daily candles and three moving averages, a
// volume region and a MACD region, with axes, grid and labels, in either skin. The tests
// draw the same chart.
#pragma once

#include "plotcore/PlotCore.h"
#include "ctrlpack/IoViewBase.h"

#include <memory>
#include <string>
#include <vector>

struct T_BenchBars {
    std::vector<CKLine> aBars;
    std::vector<float> aMa[3];        // 5, 10, 20
    std::vector<float> aDif, aDea, aMacd;
    std::vector<int> aRiseFall;
};
// Deterministic daily bars (a seeded random walk) with their averages and MACD.
T_BenchBars MakeBenchBars(int iCount, unsigned uSeed = 7);
void RecalcLastBar(T_BenchBars& bars);

class CBenchFace : public IIoViewBase {
public:
    explicit CBenchFace(bool bWhite) : m_bWhite(bWhite) {}
    COLORREF GetIoViewColor(E_SysColor e) override;
    bool m_bWhite;
};

class CBenchChart : public CChartRegionViewParam {
public:
    CBenchChart(int cx, int cy, const T_BenchBars& bars, bool bWhiteSkin);
    ~CBenchChart() override;
    bool GetViewRegionRect(LPRECT pRect) override;

    // Redraws everything / only what the newest bar's change needs.
    void FullRepaint();
    void LastBarRepaint();
    // Puts a new close into the newest bar (high/low widened) and its averages.
    void ChangeLastBar(float fClose);
    bool SavePng(const std::wstring& path);
    CMemDCEx& DC() { return m_dc; }

    CBenchFace m_face;
    T_BenchBars m_bars;
    std::unique_ptr<CChartRegion> m_pMain, m_pXAxis, m_pAnchor, m_pLeftY, m_pRightY, m_pCornerL, m_pCornerR;
    std::unique_ptr<CChartRegion> m_pVol, m_pVolL, m_pVolR, m_pMacd, m_pMacdL, m_pMacdR;
    CNodeSequence m_nodesK, m_nodesMa[3], m_nodesVol, m_nodesDif, m_nodesDea, m_nodesMacd;
    CFont m_font;

private:
    void Fill();
    CRect m_rcView;
    CMemDCEx m_dc;
};
