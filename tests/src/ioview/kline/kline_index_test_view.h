// A K-line view for the indicator tests: the chart's regions as the K-line page lays them
// out, candles of given bars in the main region, and the view's surroundings answered by the
// test (toasts, questions, formula choosers, the strategy banner, the server's clock).
#pragma once

#include "ioview/chart/chart_test_view.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/kline/IoViewKLine.h"

#include <gtest/gtest.h>
#include "plotcore/Drawers.h"

#include <memory>
#include <string>
#include <vector>

namespace klinetest {

// Shows a fixed set of bars through the chart's own regions and indicator code, while the calls
// the view makes to its surroundings end in public fields. A test sets the answer fields first,
// such as pChosen, iAnswer or bBannerActive, then runs a command and reads the recording lists and
// counters. ShowBars has to come after the window's regions exist, because it draws into the main
// region. Layout and Sub then tell where the indicators ended up, and KLineIndexFixture does the
// set-up in the needed order.
class CKLineIndexView : public CIoViewKLine {
public:
    CKLineIndexView() : m_Param(this)
    {
        m_iChartType = 1;
        m_pRegionViewParam = &m_Param;
    }

    // The merchandise's bars in the main record (the newest iShow of them shown) with their
    // candles in the main region.
    T_MerchNodeUserData* ShowBars(CMerch* pMerch, const std::vector<CKLine>& aBars, int iShow = 0,
                                  E_NodeTimeInterval eInterval = ENTIDay)
    {
        m_pMerchXml = pMerch;
        T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, nullptr);
        pData->m_pMerchNode = pMerch;
        pData->m_eTimeIntervalFull = eInterval;
        pData->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : aBars)
            pData->m_aKLinesFull.Add(k);
        // The shown part is cut from the end of the list: 120 bars with iShow 50 give position 70
        // and count 50. An iShow of 0, or one not below the bar count, shows the whole list.
        const int n = int(aBars.size());
        const int iCount = iShow > 0 && iShow < n ? iShow : n;
        pData->UpdateShowData(n - iCount, iCount);
        // The candle curve is made once and kept, so a second call swaps its bars instead of
        // stacking another curve in the main region.
        if (!m_pCandles) {
            m_pCandles = m_pRegionMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine | ECFPriceData);
            m_pCandles->AttatchDrawer(new CChartDrawer(this, ECDSHollowCandle));
        }
        m_pCandles->AttatchNodes(pData->m_pKLinesShow);
        return pData;
    }

    // Names per region: "main:MA|1:MACD" (sub regions counted from 1, sets of the main record).
    std::string Layout() const
    {
        std::string s;
        // Only sets whose pRegion is the asked region are listed, in parameter order and joined by
        // commas, so two sets in the main region read "main:MA,BOLL". Without a main record each
        // region is still written, with no names after its colon.
        auto names = [&](CChartRegion* pRegion) {
            std::string r;
            T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() ? m_MerchParamArray[0] : nullptr;
            for (int i = 0; pData && i < pData->GetIndexParamNum(); ++i)
                if (T_IndexParam* p = pData->GetIndexParam(i); p && p->pRegion == pRegion)
                    r += (r.empty() ? "" : ",") + std::string(CW2A(p->strIndexName, CP_UTF8));
            return r;
        };
        s = "main:" + names(m_pRegionMain);
        for (int i = 0; i < GetSubRegionCount(); ++i)
            s += "|" + std::to_string(i + 1) + ":" + names(m_SubRegions[i].m_pSubRegionMain);
        return s;
    }
    // Counts from 0, while Layout numbers from 1: Sub(0) is the region printed as "1:".
    CChartRegion* Sub(int i) const { return m_SubRegions[i].m_pSubRegionMain; }
    // Null before the first ShowBars, and also when the curve's drawer is not a CChartDrawer.
    CChartDrawer* PriceDrawer() const { return m_pCandles ? dynamic_cast<CChartDrawer*>(m_pCandles->GetDrawer()) : nullptr; }

    // ---- the surroundings ----
    void ShowChartToast(const CString& StrText, bool) override { aToasts.push_back(std::wstring(StrText.GetString())); }
    // Banner is left untouched when no banner is active, so a caller must look at the result
    // first.
    bool GetVirtualCloudBanner(T_VirtualCloudBanner& Banner) override
    {
        if (!bBannerActive)
            return false;
        Banner = banner;
        return true;
    }
    // Notes the code it was asked for and replaces the whole output list with aVirtual; the first
    // argument is ignored.
    void GetVirtualCloudFormulas(const CString&, const CString& StrCode, std::vector<CFormularContent*>& aOut) override
    {
        aCloudCodes.push_back(std::wstring(StrCode.GetString()));
        aOut = aVirtual;
    }
    CFormularContent* ChooseFormulaByDialog(int iMode) override
    {
        aChooserModes.push_back(iMode);
        return pChosen;
    }
    // Gives the same pChosen as the dialog chooser but records nothing, so aChooserModes counts
    // dialog runs only.
    CFormularContent* ChooseFormulaByManager() override { return pChosen; }
    int AskQuestion(const CString& StrText) override
    {
        aQuestions.push_back(std::wstring(StrText.GetString()));
        return iAnswer;
    }
    CGmtTime GetSaneServerTime() override { return Now; }
    bool IsSaneMarketClosed(CMerch*) override { return bMarketClosed; }
    void StopSaneIndexTimer() override { ++iTimerStops; }
    void ResetSaneIndexTimer() override { ++iTimerResets; }
    // No market here: the bars stay as shown and the indicators are computed again.
    int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool) override
    {
        // Computes over the window the record already shows, so a change of indicators takes
        // effect without a new bar request. A null record is skipped and still answered with 1.
        if (pData)
            UpdateMainIndexes(pData, 3, pData->m_iShowPosInFullList, pData->m_iShowCountInFullList);
        return 1;
    }
    void SetExpertTradeHook(int iType) override { aExpertTypes.push_back(iType); }
    void ClearStrategyCurvesHook() override { ++iStrategyClears; }
    void StrategyBannerCommandHook(int iCommand, int iValue, const CString&) override
    {
        aBannerCommands.push_back({iCommand, iValue});
    }
    // The merchandise change of a group re-applies nothing here.
    void OnVDataMerchChanged(int, const CString&, CMerch*) override { ++iMerchChanges; }
    // A region menu is kept, not shown: (depth, id, text) of every item, pop-ups as id -1.
    UINT TrackRegionMenu(CNewMenu* pPopup, CPoint, UINT) override
    {
        // Only the last menu is kept. Ids and texts are copied out here, so the list stays
        // readable after the menu is gone, and the 0 returned means that no command was picked.
        aMenuItems.clear();
        KeepMenu(pPopup, 0);
        return 0;
    }
    void KeepMenu(CNewMenu* pMenu, int iDepth)
    {
        // Walks depth first, so a pop-up's items follow it directly, one level deeper;
        // MenuItemsUnder relies on this order. The null test also ends the recursion when an item
        // has no sub menu.
        for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i) {
            CString Str;
            pMenu->GetMenuText(UINT(i), Str, MF_BYPOSITION);
            const UINT nId = pMenu->GetMenuItemID(i);
            aMenuItems.push_back({iDepth, nId, std::wstring(Str.GetString())});
            if (nId == UINT(-1))
                KeepMenu(pMenu->GetSubMenu(i), iDepth + 1);
        }
    }
    struct T_KeptItem {
        int iDepth;
        UINT nId;
        std::wstring StrText;
    };
    // The items right under the pop-up named StrPopup.
    std::vector<T_KeptItem> MenuItemsUnder(const std::wstring& StrPopup) const
    {
        std::vector<T_KeptItem> a;
        for (size_t i = 0; i < aMenuItems.size(); ++i) {
            // Pop-ups are matched by id -1 as well as by text, so a plain command with the same
            // text is passed over. If several pop-ups share the name, the items of each are
            // appended.
            if (aMenuItems[i].nId != UINT(-1) || aMenuItems[i].StrText != StrPopup)
                continue;
            // The scan ends at the first item that is no deeper than the pop-up. With A(0), x(1),
            // separator(1), B(1), y(2), z(0), asking for A gives x and B: y lies too deep, the
            // separator has id 0, and z ends the scan.
            for (size_t j = i + 1; j < aMenuItems.size() && aMenuItems[j].iDepth > aMenuItems[i].iDepth; ++j)
                if (aMenuItems[j].iDepth == aMenuItems[i].iDepth + 1 && aMenuItems[j].nId != 0)
                    a.push_back(aMenuItems[j]);
        }
        return a;
    }
    std::vector<T_KeptItem> aMenuItems;

    using CIoViewChart::m_aRegionXml;

    CChartRegionViewParam m_Param;
    CChartCurve* m_pCandles = nullptr;
    std::vector<std::wstring> aToasts, aQuestions, aCloudCodes;
    std::vector<int> aChooserModes, aExpertTypes;
    std::vector<std::pair<int, int>> aBannerCommands;
    CFormularContent* pChosen = nullptr;
    // Questions are answered with yes unless the test changes this.
    int iAnswer = IDYES;
    bool bBannerActive = false;
    T_VirtualCloudBanner banner;
    std::vector<CFormularContent*> aVirtual;
    CGmtTime Now;
    bool bMarketClosed = false;
    int iTimerStops = 0, iTimerResets = 0, iStrategyClears = 0, iMerchChanges = 0;
};

// A shown K-line view over a merchandise of the given report type.
class KLineIndexFixture : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this method, not the test that called it; pData is then not set
    // by this call. The messages are pumped before the split is checked, and the bars come last
    // because they need the main region.
    void Make(int iBars = 120, E_ReportType eType = ERTStockCn, int cx = 900, int cy = 800)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr,
                                    nullptr));
        view = std::make_unique<CKLineIndexView>();
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        view->InitialIoViewFace(view.get());
        platform::test::Pump();
        ASSERT_TRUE(view->IsRegionSplitDone());
        const bool bIndex = eType == ERTExp;
        // An index is looked up as 000001 on market 0, other types as 600001 on market 1. A
        // merchandise already in the center is reused with the type it has, so eType counts only
        // when it is added here.
        pMerch = center.manager.FindMerch(bIndex ? L"000001" : L"600001", bIndex ? 0 : 1);
        if (!pMerch)
            pMerch = bIndex ? center.Add(0, 0, L"000001", L"测试指数", ERTExp)
                            : center.Add(0, 1, L"600001", L"测试股份", eType);
        aBars = charttest::MakeBars(iBars);
        pData = view->ShowBars(pMerch, aBars);
    }
    void TearDown() override
    {
        // The child window goes before its parent, and the view object before the formula library.
        // Dropping the library instance keeps one test's user formulas out of the next.
        if (view && view->m_hWnd)
            view->DestroyWindow();
        view.reset();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        CFormulaLib::DelInstance();
    }
    // A user formula of the library.
    static CFormularContent* AddUserFormula(const wchar_t* pszName, const wchar_t* pszText, DWORD dwFlag,
                                            int iKind = EFTNormal, int iStockType = 0)
    {
        CFormulaLib* pLib = CFormulaLib::instance();
        CFormularContent f;
        f.InitNew();
        f.name = pszName;
        f.formular = pszText;
        f.flag = dwFlag;
        f.m_eFormularType = iKind;
        f.m_iStockType = iStockType;
        // A group has to be there before the formula is added. Kinds other than colour K-line and
        // trade choice share the normal group, which is made only when missing.
        if (iKind != EFTClrKLine && iKind != EFTTradeChose && !pLib->m_pUserIndex->GetGroup(EFTNormal))
            pLib->m_pUserIndex->NewGroupNormal();
        else if (iKind == EFTClrKLine)
            pLib->m_pUserIndex->NewGroupClrKLine();
        else if (iKind == EFTTradeChose)
            pLib->m_pUserIndex->NewGroupTradeChose();
        // The two kinds with a group of their own are added under an empty group name, the others
        // under the indicators' group. A refused add gives null, so callers should check the
        // result.
        const bool bOwnGroup = iKind == EFTClrKLine || iKind == EFTTradeChose;
        if (!pLib->m_pUserIndex->Add(bOwnGroup ? L"" : L"技术指标", L"", f))
            return nullptr;
        CFormularContent* p = pLib->GetFomular(pszName);
        if (p)
            p->m_eFormularType = iKind;  // cloud kinds live in the indicators' group
        return p;
    }

    // Declared before the view, so it is destroyed after it and the merchandise outlives the view
    // that shows it.
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    std::vector<CKLine> aBars;
    T_MerchNodeUserData* pData = nullptr;
    CWnd parent;
    std::unique_ptr<CKLineIndexView> view;
};

}  // namespace klinetest
