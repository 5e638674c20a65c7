// The intraday chart's regions, the titles of its price curves and the breath lamp around
// the latest price.
#include "ioview/trend/IoViewTrend.h"

#include "gdiplus.h"
#include "ioview/trend/TickViewText.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

// ---- regions -------------------------------------------------------------------------------------

void CIoViewTrend::CreateRegion()
{
    CIoViewChart::CreateRegion();
    CChartRegionViewParam* pParam = m_pRegionViewParam;
    // Without parameters the method ends before any region is created here, so users of the region
    // pointers have to check them.
    if (!pParam) {
        TRACE(L"trend: no region parameters, no regions\n");
        return;
    }
    pParam->UpdateGDIObject();
    // Creates a region straight into the given member and makes this view both its face and its
    // data source.
    auto make = [&](CChartRegion*& pMember, const wchar_t* pszName, uint32_t uiStyle) {
        pMember = new CChartRegion(pParam, this, pszName, uiStyle, nullptr, false);
        // The view draws the grids and axis texts on the regions' notifications: plotcore's
        // own would draw them a second time.
        pMember->SetViewDrawsAxes(true);
        pMember->SetFace(this);
        pMember->SetRegionData(this);
        return pMember;
    };
    // Registers the view's drawing for the given moments; without a notify object the regions are
    // left without it.
    auto notify = [&](CChartRegion* p, std::initializer_list<E_DrawNotifyKind> aKinds) {
        if (m_pRegionDrawNotify)
            for (E_DrawNotifyKind e : aKinds)
                p->AddDrawNotify(m_pRegionDrawNotify, e);
    };
    // The main region comes first because the axis regions below take it as their data source.
    make(m_pRegionMain, L"Trend", 0x8041);
    m_pRegionMain->SetLevel(1);
    m_pRegionMain->SetTopSkip(18);
    m_pRegionMain->SetBottomSkip(0);
    notify(m_pRegionMain, {EDNBeforeCurves, EDNAfterCurves, EDNAfterAll});

    make(m_pRegionXAxis, L"x轴", 0x20002);
    notify(m_pRegionXAxis, {EDNBeforeCurves});
    m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);

    make(m_pRegionSubAnchor, L"split", 0x8);
    notify(m_pRegionSubAnchor, {EDNAfterCurves});

    // Both value axes get the main region's top skip of 18 and bottom skip of 0, so that a price
    // stands at the same height in all three.
    for (CChartRegion** pp : {&m_pRegionLeftY, &m_pRegionRightY}) {
        const bool bLeft = pp == &m_pRegionLeftY;
        make(*pp, bLeft ? L"左y轴" : L"右y轴", bLeft ? 0x11204 : 0x10204);
        (*pp)->SetTopSkip(18);
        (*pp)->SetBottomSkip(0);
        // This ties the axis to the main region's vertical scale.
        m_pRegionMain->AddYDependentRegion(*pp);
        notify(*pp, {EDNBeforeCurves});
        (*pp)->SetDataSourceRegion(m_pRegionMain);
    }
    for (CChartRegion** pp : {&m_pRegionXAxisLeft, &m_pRegionXAxisRight}) {
        make(*pp, pp == &m_pRegionXAxisLeft ? L"左下角" : L"右下角", 0x30008);
        notify(*pp, {EDNBeforeCurves, EDNAfterCurves});
    }
}

int CIoViewTrend::AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                               int iHeight)
{
    const int iResult = CIoViewChart::AddSubRegion(ulFromXml, ulShowTip, ulUserOperate, iHeight);
    if (iResult && m_SubRegions.GetSize() > 0) {
        // The region just added is taken to be the last entry; its value axes may be missing,
        // hence the check of each pointer.
        const T_SubRegionParam& Sub = m_SubRegions[m_SubRegions.GetSize() - 1];
        for (CChartRegion* p : {Sub.m_pSubRegionMain, Sub.m_pSubRegionYLeft, Sub.m_pSubRegionYRight})
            if (p)
                p->SetViewDrawsAxes(true);
    }
    return iResult;
}

void CIoViewTrend::Draw()
{
    CIoViewChart::Draw();
    // The value axes take the width of the texts this drawing measured: the first drawing
    // (or one with wider prices) lays the regions out again and draws once more.
    const int iWidth = m_pRegionRightY ? m_pRegionRightY->GetRectView().Width() : 0;
    // The widths are known only after a drawing has measured the texts, so the layout is adjusted
    // afterwards. The second drawing is not checked again, which limits one call to two passes.
    UpdateAxisSize(0);
    if (m_pRegionRightY && m_pRegionRightY->GetRectView().Width() != iWidth)
        CIoViewChart::Draw();
    // The button bar is drawn last so that a second pass cannot paint over it.
    DrawTrendBtnBar();
}

void CIoViewTrend::SplitRegion()
{
    // A chart inside another view shows no right value axis, whatever its element says.
    if (ParentIsIoView())
        m_iEnableRightY = 0;
    // The base lays out the regions, so m_iEnableRightY has to be settled before this call.
    CIoViewChart::SplitRegion();
    if (m_pRegionViewParam)
        m_pRegionViewParam->UpdateGDIObject();
}

void CIoViewTrend::SetXmlSource()
{
    // An intraday chart has no K-line cycle, drawing type or node count of its own.
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    m_iNodeNumber = 0;
}

// ---- curve titles --------------------------------------------------------------------------------

void CIoViewTrend::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_pKLinesShow || !pData->m_pMerchNode)
        return;
    CMerch* pMerch = pData->m_pMerchNode;
    const CString StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    if (pData->m_bMainMerch) {
        pData->m_pKLinesShow->SetName(StrName);
        return;
    }
    const float fRefer = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
    // An overlay without a reference price or a quote has no direction to show, so its title is
    // the name with the overlay mark alone.
    if (fRefer == 0 || !pPrice) {
        pData->m_pKLinesShow->SetName(L"[" + StrName + tickview::Tr(L"IoViewTrend_886_1", L" 叠加] "));
        return;
    }
    const float fNew = pPrice->m_fPriceNew;
    // The arrow compares the latest price with the overlay's own reference: 10.25 against 10.00
    // with two decimals ends the title in 10.25▲, and an equal price gets no arrow.
    const wchar_t* pszArrow = fRefer > fNew ? L"▼" : (fNew > fRefer ? L"▲" : L"");
    // The name goes in as text, never as part of the format.
    CString StrPrice;
    // The star takes the number of decimals from the argument list, which requires an int there.
    StrPrice.Format(L"%.*f", int(pMerch->m_MerchInfo.m_iSaveDec), double(fNew));
    pData->m_pKLinesShow->SetName(L"[" + StrName + L" " + StrPrice + pszArrow + L"]");
}

void CIoViewTrend::SetMainCurveTitles()
{
    if (!m_pMerchXml)
        return;
    if (m_pRegionMain) {
        // Curve 0 is titled as the price line and curve 1 as its average, so the order in which
        // the curves are created matters.
        if (CChartCurve* p = m_pRegionMain->GetCurve(0))
            p->SetTitle(tickview::Tr(L"IoViewTrend_88_0", L" 分时走势"));
        if (CChartCurve* p = m_pRegionMain->GetCurve(1))
            p->SetTitle(tickview::Tr(L"IoViewTrend_89_0", L"均线"));
    }
    UpdateTrendTitle();
}

// ---- breath lamp ---------------------------------------------------------------------------------

void CIoViewTrend::DrawBreathLamp(int iStep)
{
    if (!m_pRegionMain)
        return;
    CRegionViewParam* pParam = m_pRegionMain->GetViewParam();
    CWnd* pView = pParam ? pParam->GetView() : nullptr;
    // Leaving before KillTimer keeps a running lamp timer alive, so the lamp goes on once the
    // window is visible again.
    if (!pView || !pView->GetSafeHwnd() || !pView->IsWindowVisible())
        return;
    const int x = m_ptLatest.x, y = m_ptLatest.y;
    // A point at 0, 0 stands for no latest price drawn yet.
    if (x == 0 && y == 0)
        return;
    const CRect rcCurves = m_pRegionMain->GetRectCurves();
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    {
        // The inner block destroys the Graphics object before ReleaseDC gives back the device
        // context it draws on.
        Gdiplus::Graphics g(pDC->GetSafeHdc());
        const BYTE r = GetRValue(m_clrLatestPoint), gr = GetGValue(m_clrLatestPoint), b = GetBValue(m_clrLatestPoint);
        Gdiplus::SolidBrush BrushOuter(Gdiplus::Color(90, r, gr, b));
        Gdiplus::SolidBrush BrushInner(Gdiplus::Color(150, r, gr, b));
        // The ring is the halo's square less the dot, which the lamp never erases.
        CRgn Ring, Dot;
        // The square spans 14 pixels, the size of the larger disc in step 2, so erasing it removes
        // both discs.
        Ring.CreateRectRgn(x - 7, y - 7, x + 7, y + 7);
        Dot.CreateEllipticRgn(x - 3, y - 3, x + 3, y + 3);
        Ring.CombineRgn(&Ring, &Dot, RGN_DIFF);

        // The step number serves as the timer id, which makes a lamp timer a single shot until
        // step 3 sets it again.
        KillTimer(UINT_PTR(iStep));
        // At the right or bottom edge of the curves no disc is drawn. The ring is erased instead,
        // and since step 3 then sets no timers, the cycle is not renewed from here.
        if (x < rcCurves.right - 1 && y < rcCurves.bottom - 1) {
            if (iStep == 1) {
                g.FillEllipse(&BrushInner, x - 5, y - 5, 10, 10);
            } else if (iStep == 2) {
                g.FillEllipse(&BrushOuter, x - 7, y - 7, 14, 14);
            } else if (iStep == 3) {
                InvalidateRgn(&Ring, TRUE);
                // Step 3 drives the cycle: after erasing it starts all three timers, so the small
                // disc follows after 800 ms, the large one after 1200 ms and the next erasing
                // after 1600 ms.
                SetTimer(kTimerLamp1, 800, nullptr);
                SetTimer(kTimerLamp2, 1200, nullptr);
                SetTimer(kTimerLamp3, 1600, nullptr);
            }
        } else {
            InvalidateRgn(&Ring, TRUE);
        }
    }
    ReleaseDC(pDC);
}
