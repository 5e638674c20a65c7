// A K-line view for the K-line tests: the regions as the view lays them out, candles of a
// fixed bar array in the main region, a center manager that records the bar requests, and
// the view's dialogs, menus and toasts answered or recorded instead of shown.
#pragma once

#include "../chart/chart_test_view.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "ioview/kline/IoViewKLine.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klinetest {

// The center manager: merchandise the tests add, a fixed server time, the bar requests kept.
class CRecordingCenter : public charttest::CMerchCenter {
public:
    using CAbsCenterManager::RequestData;
    // Bar requests are kept as copies in the order sent, and other kinds are dropped. Nothing is
    // answered, so a test has to supply the bars itself, through ShowBars or FillBars.
    int RequestData(const CMmiCommBase& Req, int, int) override
    {
        if (auto* p = dynamic_cast<const CMmiReqMerchKLine*>(&Req))
            aKLineReqs.push_back(*p);
        return 0;
    }
    // Falls on the date of the first bar that RoundBars makes, so results that depend on the
    // server's day stay the same on each run.
    CGmtTime GetServerTime() const override { return CGmtTime(2015, 3, 2, 7, 0, 0); }
    std::vector<CMmiReqMerchKLine> aKLineReqs;
};

// One item of a shown menu, pop-ups written as their text with the items below them.
struct T_MenuItem {
    int iDepth = 0;
    UINT nId = 0;  // 0 for a separator, UINT(-1) for a pop-up
    std::wstring StrText;
    bool bChecked = false;
    bool bGrayed = false;
};

// Appends without clearing, which the recursion needs; the caller empties the list first. Items
// come depth first, each pop-up directly followed by its own items one level deeper, and a null
// menu adds nothing.
inline void SnapshotMenu(CNewMenu* pMenu, int iDepth, std::vector<T_MenuItem>& aOut)
{
    for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i) {
        T_MenuItem m;
        m.iDepth = iDepth;
        m.nId = pMenu->GetMenuItemID(i);
        CString Str;
        pMenu->GetMenuText(UINT(i), Str, MF_BYPOSITION);
        m.StrText = Str.GetString();
        // For a pop-up the state also carries its item count in the high byte. The flags tested
        // here lie in the low byte, so the count does not disturb them.
        const UINT nState = pMenu->GetMenuState(UINT(i), MF_BYPOSITION);
        m.bChecked = (nState & MF_CHECKED) != 0;
        // Either flag counts as grayed, so an item that is disabled but not drawn gray is reported
        // the same way.
        m.bGrayed = (nState & (MF_GRAYED | MF_DISABLED)) != 0;
        aOut.push_back(m);
        if (m.nId == UINT(-1))
            SnapshotMenu(pMenu->GetSubMenu(i), iDepth + 1, aOut);
    }
}

// A view whose overrides store what they were given and answer from fields the test sets
// beforehand. The defaults are the quiet ones: no menu command, IDNO for the axis question, no
// colour formula.
class CKLineTestView : public CIoViewKLine {
public:
    CKLineTestView() { m_bShowTopToolBar = false; m_bShowIndexToolBar = false; }

    // The main merchandise with its bars as candles in the main region.
    T_MerchNodeUserData* ShowBars(CMerch* pMerch, const std::vector<CKLine>& aBars, E_NodeTimeInterval eCycle = ENTIDay)
    {
        m_pMerchXml = pMerch;
        int iReused = 0;
        T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, &iReused);
        pData->m_eTimeIntervalFull = eCycle;
        pData->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : aBars)
            pData->m_aKLinesFull.Add(k);
        // The whole list is on screen: 20 bars give position 0 and count 20.
        pData->UpdateShowData(0, int(aBars.size()));
        pData->m_iShowPosInFullList = 0;
        pData->m_iShowCountInFullList = int(aBars.size());
        // The curve, its drawer and the title are made on the first call only; later calls just
        // attach the new bars.
        if (!m_pCandles) {
            m_pCandles = m_pRegionMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine | ECFPriceData);
            m_pCandles->AttatchDrawer(new CChartDrawer(this, ECDSHollowCandle));
            m_pRegionMain->SetTitle(L"日线 测试股份");
        }
        m_pCandles->AttatchNodes(pData->m_pKLinesShow);
        return pData;
    }
    // An overlay's bars as the update road leaves them in its node data.
    static void FillBars(T_MerchNodeUserData* pData, const std::vector<CKLine>& aBars)
    {
        // Emptied first, so filling the same record again replaces its bars. No curve is touched;
        // this only prepares the data.
        pData->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : aBars)
            pData->m_aKLinesFull.Add(k);
        pData->UpdateShowData(0, int(aBars.size()));
    }

    UINT TrackRegionMenu(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags) override
    {
        // The menu is copied before the answer is returned, so a test can inspect it even when
        // nMenuAnswer picks a command. aMenu holds the last menu only, while iMenus counts them
        // all.
        aMenu.clear();
        SnapshotMenu(pPopup, 0, aMenu);
        ++iMenus;
        ptMenu = ptScreen;
        nMenuFlags = nFlags;
        return nMenuAnswer;
    }
    void OpenNotePad(int iMode, const CGmtTime& Time) override { aNotePads.push_back({iMode, Time.GetTime()}); }
    int AskOverlayLogAxis() override
    {
        ++iAxisQuestions;
        return iAxisAnswer;
    }
    void OpenCommentWeb(const CString& StrText, const CString& StrUrl) override
    {
        aWebs.push_back({StrText.GetString(), StrUrl.GetString()});
    }
    void ShowPickNodeTip(CChartRegion*, const CString& StrText, const CString& StrTitle) override
    {
        // Only the latest tip is kept; iTips tells whether another one came, even with the same
        // text.
        StrTip = StrText.GetString();
        StrTipTitle = StrTitle.GetString();
        ++iTips;
    }
    // The view's own tip window, for the pictures.
    void ShowRealPickNodeTip(CChartRegion* pRegion, const CString& StrText, const CString& StrTitle)
    {
        // The qualified call goes past the recording override above, so the tip is really shown
        // and iTips does not change.
        CIoViewKLine::ShowPickNodeTip(pRegion, StrText, StrTitle);
    }
    void SetCrossKLine(CKLine KLine) override { aCrossKLines.push_back(KLine); }
    void SetFloatData(CGridCtrl*, CKLine& KLine, float fPrev, float fCur, CString StrTime, CString StrTitle,
                      long lFlag) override
    {
        // The three texts are joined by bars: time "0302", title "T" and flag 4 become "0302|T|4".
        // The previous value is not recorded.
        aFloatRows.push_back({KLine.m_TimeCurrent.GetTime(), fCur, std::wstring(StrTime.GetString()) + L"|" +
                                                                       StrTitle.GetString() + L"|" + std::to_wstring(lFlag)});
        (void)fPrev;
    }
    void SetFloatData(CGridCtrl*, float fValue, long lFlag) override
    {
        // Rows without a bar have time 0 and a text such as "value|4", which tells them from the
        // rows of the other overload.
        aFloatRows.push_back({0, fValue, L"value|" + std::to_wstring(lFlag)});
    }
    CFormularContent* GetClrFomular() override { return pClrFormula; }
    bool IsMerchInUserOptions(CMerch* p) override
    {
        return bRealUserOptions ? CIoViewKLine::IsMerchInUserOptions(p) : bInUserOptions;
    }
    bool IsFrameSplitLocked() override { return bSplitLocked; }
    bool IsActivePageUserOnly() override { return true; }
    void ShowChartToast(const CString& StrText, bool) override { aToasts.push_back(StrText.GetString()); }

    // Gives the first match, so id 0 finds the first separator and UINT(-1) the first pop-up. The
    // pointer leads into aMenu and is good only until the next menu is tracked.
    const T_MenuItem* FindItem(UINT nId) const
    {
        for (const T_MenuItem& m : aMenu)
            if (m.nId == nId)
                return &m;
        return nullptr;
    }
    // The whole text has to match, including any shortcut part or ampersand in it.
    const T_MenuItem* FindText(const std::wstring& Str) const
    {
        for (const T_MenuItem& m : aMenu)
            if (m.StrText == Str)
                return &m;
        return nullptr;
    }

    CChartCurve* m_pCandles = nullptr;
    std::vector<T_MenuItem> aMenu;
    int iMenus = 0;
    CPoint ptMenu;
    UINT nMenuFlags = 0;
    UINT nMenuAnswer = 0;
    std::vector<std::pair<int, int64_t>> aNotePads;
    int iAxisQuestions = 0;
    int iAxisAnswer = IDNO;
    std::vector<std::pair<std::wstring, std::wstring>> aWebs;
    std::wstring StrTip, StrTipTitle;
    int iTips = 0;
    bool bInUserOptions = false;
    bool bRealUserOptions = false;  // the user-block store answers, not bInUserOptions
    bool bSplitLocked = false;
    std::vector<std::wstring> aToasts;
    std::vector<CKLine> aCrossKLines;
    struct T_FloatRow {
        int64_t iTime;
        float fValue;
        std::wstring StrTexts;
    };
    std::vector<T_FloatRow> aFloatRows;
    CFormularContent* pClrFormula = nullptr;
};

// A view in a window of its own, split and sized.
class KLineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pMerch = center.Add(0, 0, L"600000", L"测试股份");
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                    nullptr));
        // The center manager is set before the window is created, so the view already has it while
        // the creation messages run.
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent, 1));
        platform::test::Pump();
    }
    void TearDown() override
    {
        // Child window first, then the parent; the handle tests cover a SetUp that stopped early.
        // The view is detached from the center last, before either object is destroyed.
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        view.SetCenterManager(nullptr);
    }
    // Daily bars of March 2015 with round prices: open 10 + i, close open + 0.5.
    static std::vector<CKLine> RoundBars(int iCount)
    {
        std::vector<CKLine> a;
        // Bar 3 is 5 March with open 13, close 13.5, high 14 and low 12.5. Every bar rises, and
        // weekends are not skipped. The day is 2 + i, so 30 bars reach 31 March and a larger count
        // would leave the month.
        for (int i = 0; i < iCount; ++i) {
            CKLine k;
            k.m_TimeCurrent = CGmtTime(2015, 3, 2 + i, 0, 0, 0);
            k.m_fPriceOpen = 10.f + float(i);
            k.m_fPriceClose = k.m_fPriceOpen + 0.5f;
            k.m_fPriceHigh = k.m_fPriceOpen + 1.f;
            k.m_fPriceLow = k.m_fPriceOpen - 0.5f;
            k.m_fVolume = 12345.f;
            k.m_fAmount = 98765.f;
            a.push_back(k);
        }
        return a;
    }

    // Declared ahead of the view so that it is destroyed after it.
    klinetest::CRecordingCenter center;
    CMerch* pMerch = nullptr;
    CWnd parent;
    CKLineTestView view;
};

}  // namespace klinetest
