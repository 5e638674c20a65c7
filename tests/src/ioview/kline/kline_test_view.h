// A K-line view for the navigation, command and data-window tests: the regions of a K-line
// chart over a fixed bar array, with the dialogs, pop-ups and toasts recorded instead of shown.
#pragma once

#include "ioview/chart/chart_test_view.h"
#include "ioview/kline/IoViewKLine.h"

#include <string>
#include <vector>

namespace klinetest {

class CKeysKLineView : public CIoViewKLine {
public:
    CKeysKLineView()
    {
        m_iChartType = 1;
        m_pRegionViewParam = &m_Param;
        m_pRegionDrawNotify = &m_DrawNotify;
    }

    // The bars as the main merchandise's full list, the last iShown of them on screen.
    void ShowBars(CMerch* pMerch, const std::vector<CKLine>& aBars, int iShown)
    {
        m_pMerchXml = pMerch;
        T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, nullptr);
        pData->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : aBars)
            pData->m_aKLinesFull.Add(k);
        const int n = int(aBars.size());
        pData->UpdateShowData(n - iShown, n);
        m_iShowNodeNum = iShown + GetKLineSpace();
        if (!m_pCandles) {
            m_pCandles = m_pRegionMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine | ECFPriceData);
            m_pCandles->AttatchDrawer(new CChartDrawer(this, ECDSHollowCandle));
            m_pRegionMain->SetTitle(L"日线 测试股份");
        }
        m_pCandles->AttatchNodes(pData->m_pKLinesShow);
    }
    T_MerchNodeUserData* Main() { return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr; }
    // Lays the regions out and computes the axes, as a paint does.
    void Layout()
    {
        m_pRegionMain->ReSizeAll();
        Draw();
    }

    void RequestViewData() override { ++iRequests; }
    // No market here: the bars stay as the test set them.
    int UpdateMainMerchKLine(T_MerchNodeUserData*, bool) override { return 1; }
    void SetCurveTitle(T_MerchNodeUserData* pData) override { aTitled.push_back(pData); }
    void OnWeightTypeChange() override { ++iWeightChanges; }
    void ShowChartToast(const CString& StrText, bool bOverView) override
    {
        aToasts.push_back(std::wstring(StrText.GetString()));
        aToastOverView.push_back(bOverView);
    }
    int AskAxisValue(T_AxisValueAsk& Ask) override
    {
        aAsked.push_back(Ask);
        if (iAxisAnswer != IDOK)
            return iAxisAnswer;
        Ask.fValue = fAxisValue;
        Ask.bChecked = bAxisChecked;
        return IDOK;
    }
    void RunIntervalDialog() override { ++iIntervalDialogs; }
    int AskUserCycle(int iKind, int& iCount) override
    {
        aUserCycleKinds.push_back(iKind);
        if (iUserCycleAnswer == IDOK)
            iCount = iUserCycleCount;
        return iUserCycleAnswer;
    }
    UINT TrackKLinePopup(CMenu* pPopup, CPoint, UINT) override
    {
        ++iPopups;
        aPopupIds.clear();
        for (int i = 0; pPopup && i < int(pPopup->GetMenuItemCount()); ++i)
            aPopupIds.push_back(pPopup->GetMenuItemID(i));
        return nPopupAnswer;
    }
    bool ChooseOverlayMerchs(CArray<CMerch*, CMerch*>& aMerchs) override
    {
        ++iChooserRuns;
        if (bRealChooser)
            return CIoViewKLine::ChooseOverlayMerchs(aMerchs);
        for (CMerch* p : aChosen)
            aMerchs.Add(p);
        return !aChosen.empty();
    }
    void ShowHistoryTrendHook(const CKLine& KLine) override { aRecalled.push_back(KLine.m_TimeCurrent.GetTime()); }
    void RunQuantDialogHook(T_MerchNodeUserData*, int iBegin) override { aQuantBegins.push_back(iBegin); }
    void ShowVirtualCloudIndexesForStrategy(bool bShow) override { aRotationShown.push_back(bShow); }
    int AskOverlayLogAxis() override { return IDNO; }

    bool bRealChooser = false;  // the shipped stock chooser instead of aChosen
    CChartRegionViewParam m_Param{this};
    CRegionDrawNotify m_DrawNotify;
    CChartCurve* m_pCandles = nullptr;
    int iRequests = 0, iWeightChanges = 0, iIntervalDialogs = 0, iPopups = 0;
    std::vector<T_MerchNodeUserData*> aTitled;
    std::vector<std::wstring> aToasts;
    std::vector<bool> aToastOverView;
    std::vector<T_AxisValueAsk> aAsked;
    int iAxisAnswer = IDCANCEL;
    float fAxisValue = 0;
    bool bAxisChecked = false;
    std::vector<int> aUserCycleKinds;
    int iUserCycleAnswer = IDCANCEL, iUserCycleCount = 0;
    UINT nPopupAnswer = 0;
    std::vector<UINT> aPopupIds;  // the items of the last pop-up
    std::vector<CMerch*> aChosen;  // what the stock chooser answers
    int iChooserRuns = 0;
    std::vector<int64_t> aRecalled;
    std::vector<int> aQuantBegins;
    std::vector<bool> aRotationShown;
};

}  // namespace klinetest
