/*
 * Stacks several widgets in one window and keeps them fed with index signals and money figures.
 * OnCreate builds the widget list, OnSize gives the widgets their surfaces, and from then on
 * drawing has two stages: RedrawGraphs lets the widgets draw themselves and invalidates the
 * window, and OnPaint only passes them the paint DC. Data comes in through the OnVData handlers,
 * which drop what does not belong to m_pMerchXml, hand new values to a widget found by type and
 * then redraw. The pictures belong to the view, while the widgets hold plain pointers to them.
 */
#include "ioview/panels/IoViewGraph.h"

#include "centerhub/AbsCenterManager.h"
#include "gdiplus.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

using namespace index_signals;

IMPLEMENT_DYNCREATE(CIoViewGraph, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewGraph, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewGraph::CIoViewGraph()
{
    // The pictures are loaded before OnCreate can run, so that the widgets made there can be given
    // their raw pointers.
    m_pImgBull.reset(LoadTrendImage(ETSBull));
    m_pImgBear.reset(LoadTrendImage(ETSBear));
    m_pImgConsolidation.reset(LoadTrendImage(ETSConsolidation));
    m_pImgThree.reset(LoadPositionImage(EPLThree));
    m_pImgFive.reset(LoadPositionImage(EPLFive));
    m_pImgEight.reset(LoadPositionImage(EPLEight));
    // The outer loop runs over the codes, so the result follows their order and not the table's. A
    // code missing from the table adds nothing, and one that stands there more than once adds each
    // of its entries.
    const std::vector<T_IndexCodeName>& aTable = SignalIndexTable();
    for (const wchar_t* pszCode : {L"000001", L"399001", L"399300", L"399006"})
        for (const T_IndexCodeName& Index : aTable)
            if (Index.m_StrCode == pszCode)
                m_aSignalIndexes.push_back(Index);
}

CIoViewGraph::~CIoViewGraph()
{
    // The widgets point at the pictures: they go first.
    m_aGraphs.clear();
}

int CIoViewGraph::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // The list starts empty, and the order of the push_back calls below is the order of the
    // widgets from top to bottom.
    m_aGraphs.clear();
    m_aGraphs.push_back(std::make_unique<CCaptionGraph>(this));
    auto pTrend = std::make_unique<CAnalysisGraph>(this);
    pTrend->SetMargins(0, 1, 0, 0);
    pTrend->AddImage(ETSBull, m_pImgBull.get());
    pTrend->AddImage(ETSBear, m_pImgBear.get());
    pTrend->AddImage(ETSConsolidation, m_pImgConsolidation.get());
    // Two trend states share one picture, so selecting either shows the same image.
    pTrend->AddImage(ETSConsolidation2, m_pImgConsolidation.get());
    m_aGraphs.push_back(std::move(pTrend));
    auto pMoney = std::make_unique<CDKMoneyGraph>(this);
    pMoney->SetMargins(0, 1, 0, 0);
    m_aGraphs.push_back(std::move(pMoney));
    auto pPosition = std::make_unique<CSuggestVolumnGraph>(this);
    pPosition->SetMargins(0, 1, 0, 0);
    pPosition->AddImage(EPLThree, m_pImgThree.get());
    pPosition->AddImage(EPLFive, m_pImgFive.get());
    pPosition->AddImage(EPLEight, m_pImgEight.get());
    m_aGraphs.push_back(std::move(pPosition));
    // Windows removes this timer together with the window.
    SetTimer(kTimerRefresh, kTimerRefreshMs, nullptr);
    return 0;
}

std::vector<CRect> CIoViewGraph::LayoutGraphs(const std::vector<int>& aTypes, int cx, int cy)
{
    std::vector<CRect> aRects;
    const int N = int(aTypes.size());
    int K = 0;
    for (int iType : aTypes)
        if (iType == IGraph::EGTCaption)
            ++K;
    // With one caption, three other widgets and cy = 400, the others get (400 - 42) / 3 = 119
    // each, with edges at 42, 161, 280 and 399. The N > K test avoids a division by zero when
    // there are only captions.
    const int iOther = N > K ? (cy - kCaptionHeight * K) / (N - K) : 0;
    int y = 0;
    for (int iType : aTypes) {
        const int h = iType == IGraph::EGTCaption ? int(kCaptionHeight) : iOther;
        aRects.emplace_back(0, y, cx, y + h);
        y += h;
    }
    // Here the last bottom moves from 399 to 400, so no strip is left without a widget.
    if (!aRects.empty())
        aRects.back().bottom = cy;
    return aRects;
}

void CIoViewGraph::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A minimized window reports a size of zero; the present surfaces are then kept.
    if (cx <= 0 || cy <= 0)
        return;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    std::vector<int> aTypes;
    for (const auto& pGraph : m_aGraphs)
        aTypes.push_back(pGraph->GetType());
    // LayoutGraphs returns one rectangle per type in the same order, which is why index i fits
    // both lists below.
    const std::vector<CRect> aRects = LayoutGraphs(aTypes, cx, cy);
    for (size_t i = 0; i < m_aGraphs.size(); ++i)
        m_aGraphs[i]->CreateSurface(pDC, aRects[i]);
    ReleaseDC(pDC);
    // The surfaces have just been created anew and OnPaint does not call Draw, so the widgets must
    // draw again here.
    RedrawGraphs(TRUE);
}

void CIoViewGraph::OnPaint()
{
    // The paint DC is made before the early return because it validates the update region; without
    // it Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    for (const auto& pGraph : m_aGraphs)
        pGraph->PaintTo(&dc);
}

BOOL CIoViewGraph::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased avoids flicker, as the widgets' rectangles span the
    // client area.
    return TRUE;
}

void CIoViewGraph::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewGraph::RedrawGraphs(BOOL bErase)
{
    for (const auto& pGraph : m_aGraphs)
        pGraph->Draw();
    // Data can arrive before the window exists, and Invalidate needs a window handle.
    if (m_hWnd)
        Invalidate(bErase);
}

// Returns the first widget of the type, still owned by the view, or null, which is the case before
// OnCreate has run.
IGraph* CIoViewGraph::FindGraph(int iType) const
{
    for (const auto& pGraph : m_aGraphs)
        if (pGraph->GetType() == iType)
            return pGraph.get();
    return nullptr;
}

// ---- data ---------------------------------------------------------------------------------------------

void CIoViewGraph::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    m_aSmartAttendMerchs.RemoveAll();
    CSmartAttendMerch Attend;
    Attend.m_pMerch = pMerch;
    Attend.m_iDataServiceTypes = EDSTGeneral;
    m_aSmartAttendMerchs.Add(Attend);
    // The member must be set before the two calls below: one reads it to decide on the request,
    // the other ignores a merchandise that differs from it.
    m_pMerchXml = pMerch;
    RequestSignalKLine();
    // Works out the signals at once from the K-lines already held, without waiting for an answer.
    OnVDataMerchKLineUpdate(pMerch, EKTBDay);
}

void CIoViewGraph::RequestViewData()
{
    RequestDKMoney();
    RequestSignalKLine();
}

void CIoViewGraph::RequestSignalKLine()
{
    if (!m_pMerchXml || IsSignalIndex(m_aSignalIndexes, m_pMerchXml->GetMarketId(), m_pMerchXml->GetCode()))
        return;
    CMmiReqMerchKLine Req;
    FillDayKLineRequest(Req, m_iDefaultMarketId, m_StrDefaultCode, m_pAbsCenterManager);
    DoRequestViewData(Req, 1, 1);
}

void CIoViewGraph::RequestDKMoney()
{
    SendDKMoneyRequest(m_pAbsCenterManager, m_pMerchXml);
}

void CIoViewGraph::UpdateDKMoney(const CMmiRespDKMoney& Resp)
{
    auto* pMoney = static_cast<CDKMoneyGraph*>(FindGraph(IGraph::EGTDKMoney));
    // An answer can arrive after the view has moved to another merchandise, so figures that are
    // not for the current one are dropped.
    if (!pMoney || !IsDKMoneyOf(Resp, m_pMerchXml))
        return;
    float aFigures[4];
    DKMoneyFigures(Resp, aFigures);
    pMoney->SetData(aFigures[0], aFigures[1], aFigures[2], aFigures[3]);
    RedrawGraphs(FALSE);
}

void CIoViewGraph::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (const auto* pMoney = PluginCast<CMmiRespDKMoney>(pResp))
        UpdateDKMoney(*pMoney);
}

void CIoViewGraph::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    // The K-line type is not looked at: an update of whatever type for the current merchandise
    // leads to a new calculation.
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    Recompute();
}

void CIoViewGraph::Recompute()
{
    bool bRedraw = false;
    if (CMerch* pSource = TrendKLineSource(m_pMerchXml)) {
        bRedraw = true;
        if (const CKLineArray* pKLines = DayKLines(pSource)) {
            const T_SignalResult Trend = CalcTrendState(nullptr, *pKLines, this);
            // Without a value the picture selected earlier stays, though the view is still redrawn
            // because a source was found.
            if (Trend.m_bHasValue)
                if (auto* pGraph = static_cast<CAnalysisGraph*>(FindGraph(IGraph::EGTTrend)))
                    pGraph->SelectImage(Trend.m_iValue);
        }
    }
    auto* pPosition = static_cast<CAnalysisGraph*>(FindGraph(IGraph::EGTPosition));
    // The day K-lines are looked up only if the position widget exists. Unlike the trend, the
    // position causes a redraw only when it yields a value.
    if (const CKLineArray* pKLines = pPosition ? DayKLines(m_pMerchXml) : nullptr) {
        const T_SignalResult Level = CalcPositionLevel(nullptr, *pKLines, this, kMaxPositionLines);
        if (Level.m_bHasValue) {
            pPosition->SelectImage(Level.m_iValue);
            bRedraw = true;
        }
    }
    if (bRedraw)
        RedrawGraphs(FALSE);
}

BOOL CIoViewGraph::IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType)
{
    // Matches what OnVDataMerchChanged registers: the current merchandise with EDSTGeneral.
    return (pMerch && pMerch == m_pMerchXml && eDataServiceType == EDSTGeneral) ? TRUE : FALSE;
}

void CIoViewGraph::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // The old look is still in the surfaces, so repainting alone would not be enough.
    RedrawGraphs(TRUE);
}

void CIoViewGraph::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestViewData();
}

bool CIoViewGraph::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = nullptr;
    if (!SignalViewFromXml(this, pElement, kXmlName, iMarketId, StrCode, pMerch))
        return false;
    // A null merchandise, or the one already shown, changes nothing here, and the function still
    // returns true.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    // The change above asks only for K-lines; this call also asks for the money figures without
    // waiting for the timer.
    OnVDataForceUpdate();
    return true;
}
