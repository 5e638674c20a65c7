// The side-by-side view in a window of its own over a directory of test merchandise, with a
// list view that ends (it does not go round) to stand for the list the view was opened from.
#pragma once

#include "../chart/chart_test_view.h"
#include "../plain_test_view.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace duogutest {

// A list of merchandise in a fixed order: no merchandise before the first or after the last.
class CEndingList : public CPlainTestView {
public:
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override
    {
        for (size_t i = 0; i < aMerchs.size(); ++i)
            if (aMerchs[i] == pMerch) {
                if (dwPrev)
                    return i > 0 ? aMerchs[i - 1] : nullptr;
                return i + 1 < aMerchs.size() ? aMerchs[i + 1] : nullptr;
            }
        return nullptr;
    }
    std::vector<CMerch*> aMerchs;
};

// The view with its full-chart page recorded instead of opened.
class CRecordingDuoGu : public CIoViewDuoGuTongLie {
public:
    struct T_Opened {
        int iCommand;
        CMerch* pMerch;
    };
    std::vector<T_Opened> aOpened;
    CIoViewBase* pFrameView = nullptr;  // what the frame shows as active afterwards

protected:
    CIoViewBase* OpenFullChart(int iCommand, CMerch* pMerch) override
    {
        aOpened.push_back({iCommand, pMerch});
        return pFrameView;
    }
};

class DuoGuView : public ::testing::Test {
protected:
    // A directory of iCount merchandise "600001", "600002", ... in one market.
    void MakeMarket(int iCount)
    {
        for (int i = 0; i < iCount; ++i) {
            CString StrCode;
            StrCode.Format(L"6%05d", i + 1);
            CString StrName;
            StrName.Format(L"测试%d", i + 1);
            aMerchs.push_back(center.Add(0, 1, StrCode, StrName));
        }
    }
    void MakeView(int cx = 960, int cy = 600)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CRecordingDuoGu>();
        view->SetCenterManager(&center);
        ASSERT_TRUE(view->Create(WS_CHILD | WS_VISIBLE, &parent, CRect(0, 0, cx, cy), 300));
        platform::test::Pump();
    }
    // The list view the side-by-side view steps through, holding the first iCount merchandise.
    void UseEndingList(int iCount)
    {
        list = std::make_unique<CEndingList>();
        list->aMerchs.assign(aMerchs.begin(), aMerchs.begin() + iCount);
        ASSERT_TRUE(list->Create(WS_CHILD, &parent, CRect(0, 0, 0, 0), 301));
        view->m_hResourceReport = list->GetSafeHwnd();
    }
    void TearDown() override
    {
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        view.reset();
        if (list && list->GetSafeHwnd())
            list->DestroyWindow();
        list.reset();
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
    }
    // The 1-based numbers of the merchandise the cells show, in list order (0: none).
    std::vector<int> Shown()
    {
        CArray<CIoViewBase*, CIoViewBase*> aViews;
        view->GetSubViews(aViews);
        std::vector<int> a;
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
            a.push_back(Number(aViews[i]->GetMerchXml()));
        return a;
    }
    int Number(const CMerch* pMerch) const
    {
        for (size_t i = 0; i < aMerchs.size(); ++i)
            if (aMerchs[i] == pMerch)
                return int(i) + 1;
        return 0;
    }
    CMerch* M(int iNumber) { return aMerchs[size_t(iNumber - 1)]; }
    // A message as the loop would hand it to the view, for a cell's window or the view's.
    BOOL Pre(UINT message, WPARAM wParam, HWND hTarget = nullptr)
    {
        MSG msg{};
        msg.hwnd = hTarget ? hTarget : view->GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        return view->PreTranslateMessage(&msg);
    }
    void Key(UINT nKey) { ::SendMessageW(view->GetSafeHwnd(), WM_KEYDOWN, nKey, 0); }

    charttest::CMerchCenter center;
    std::vector<CMerch*> aMerchs;
    CWnd parent;
    std::unique_ptr<CRecordingDuoGu> view;
    std::unique_ptr<CEndingList> list;
};

}  // namespace duogutest
