// The frame as the view library's listener: every operation of CMainFrameListener answered
// from the frame's own operations and the application's services. The adapter is the frame's
// part the views see; it keeps the few values of its own the interface asks for.
#include "app/MainFrm.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "config/ConfigManager.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/alarm/DlgAlarmModifyNew.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/blocks/DlgMark.h"
#include "dialog/blocks/DlgNotePad.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/settings/drawbar/DlgDrawAlarmBar.h"
#include "dialog/settings/drawbar/DlgSDBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewConfig.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ioview/trend/IoViewTick.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>

namespace {

// The document is looked up afresh on every call. The cast gives null both when there is no
// document and when it is of another class, so each caller tests the result before reading a
// member.
CPlexarDoc* ListenerDoc()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// The default view holding the window (the window itself when it is one); null when none.
CPlexarView* HostViewOfWnd(CWnd* pWnd)
{
    // The walk starts at the window itself and climbs parent by parent, so the nearest view wins.
    // FromHandlePermanent gives only objects already attached to a handle, never a temporary CWnd,
    // which is what lets the dynamic_cast see the real class. A null pWnd leaves h null and the
    // loop does not run.
    for (HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr; h && ::IsWindow(h); h = ::GetParent(h))
        if (auto* pView = dynamic_cast<CPlexarView*>(CWnd::FromHandlePermanent(h)))
            return pView;
    return nullptr;
}

// The page frame the window lies in; null when it lies in none.
CMPIChildFrame* PageOfWnd(CWnd* pWnd)
{
    // Same climb as HostViewOfWnd, stopping at the first page frame. A page frame passed in finds
    // itself, and a null window is allowed: methods below pass pWnd on without a test of their own
    // and read null as "in no page".
    for (HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr; h && ::IsWindow(h); h = ::GetParent(h))
        if (auto* pFrame = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(h)))
            return pFrame;
    return nullptr;
}

// Converts to the array type the frame's block requests take. Null entries are dropped and the
// order is kept, so the result can be shorter than the input, or empty when the input held nothing
// but nulls.
CArray<CMerch*, CMerch*> MerchArrayOf(const std::vector<CMerch*>& aMerchs)
{
    CArray<CMerch*, CMerch*> a;
    for (CMerch* p : aMerchs)
        if (p)
            a.Add(p);
    return a;
}

// Makes wide-string copies for the toast calls. Empty texts stay in as entries, so the number and
// order of the toasts match the caller's list.
std::vector<std::wstring> ToastTextsOf(const std::vector<CString>& aTexts)
{
    std::vector<std::wstring> a;
    for (const CString& s : aTexts)
        a.emplace_back(static_cast<LPCWSTR>(s));
    return a;
}

} // namespace

// Two patterns run through the class. Merchandise changes go by view group: with a valid group id
// the registered views of that id are told, otherwise the one view passed in. Questions about a
// window go by climbing its parents to the host view or page frame, with a fixed answer when there
// is none. View types arrive as the interface's numbers and go through ViewCommandOf before the
// frame gets them.
class CMainFrameListenerAdapter final : public CMainFrameListener {
public:
    explicit CMainFrameListenerAdapter(CMainFrame& Frame) : m_Frame(Frame) {}

    // 1-4
    CAbsCenterManager* GetCenterManager() const override { return m_Frame.GetCenterManager(); }
    // Null when the document is missing as well as when the holder itself is not set; the alarm
    // center and the auth client below are answered in the same way.
    CQuoteCommHolder* GetDataCenter() const override
    {
        CPlexarDoc* pDoc = ListenerDoc();
        return pDoc ? pDoc->m_pQuoteCommHolder : nullptr;
    }
    CAlarmCenterNew* GetAlarmCenter() const override
    {
        CPlexarDoc* pDoc = ListenerDoc();
        return pDoc ? pDoc->m_pAlarmCenter : nullptr;
    }
    CAuthClientHolder* GetAuthClient() const override
    {
        CPlexarDoc* pDoc = ListenerDoc();
        return pDoc ? pDoc->m_pAuthClient : nullptr;
    }

    // 5-10
    void ChangeGroupMerchAndRefresh(int iGroupId, CMerch* pMerch, CIoViewBase* pChart) override
    {
        // Id 0 is let through whatever IsValidViewGroup says of it; any other id has to be valid.
        // RefreshGroupViews makes its own validity test afterwards.
        if (iGroupId != 0 && !IsValidViewGroup(iGroupId))
            return;
        // The change has to come before the refresh, or the views would be redrawn with the
        // merchandise they are leaving.
        ChangeGroupMerch(iGroupId, pMerch);
        RefreshGroupViews(iGroupId, pMerch, pChart);
    }
    // The result is that of the refresh step: 1 when both pointers are set, 0 when either is null,
    // in which case neither step does anything.
    int ChangeViewMerchAndRefresh(CIoViewBase* pView, CMerch* pMerch, int iFlag) override
    {
        ChangeGroupViewsMerch(pView, pMerch);
        return RefreshAfterMerchChange(pView, pMerch, iFlag);
    }
    // Tells every registered view whose id equals iGroupId, without the IsRelative test that
    // ChangeGroupViewsMerch makes. The id is not checked here, so a direct caller may pass one
    // that is not a valid group.
    void ChangeGroupMerch(int iGroupId, CMerch* pMerch) override
    {
        if (!pMerch)
            return;
        m_Frame.AddViewedMerch(pMerch);
        m_Frame.AddRecentMerch(pMerch);
        for (CIoViewBase* p : Registered())
            if (p->GetIoViewGroupId() == iGroupId)
                p->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        m_Frame.NotifyMicroTradeMerch(pMerch);
        // The title is set once the views have their new merchandise. The active view gets it
        // whether or not it belongs to the group.
        if (CIoViewBase* pActive = m_Frame.GetActiveIoView())
            pActive->SetChildFrameTitle();
        m_Frame.ReactivateIoView(nullptr);
    }
    // The view-based counterpart of ChangeGroupMerch: the group is taken from pView, and a view
    // outside any valid group is changed alone. It does not redraw; ChangeViewMerchAndRefresh adds
    // that step.
    int ChangeGroupViewsMerch(CIoViewBase* pView, CMerch* pMerch) override
    {
        if (!pView || !pMerch)
            return 0;
        m_pLastMerch = pMerch;
        m_Frame.AddViewedMerch(pMerch);
        m_Frame.AddRecentMerch(pMerch);
        m_Frame.NotifyMicroTradeMerch(pMerch);
        const int iGroupId = pView->GetIoViewGroupId();
        if (IsValidViewGroup(iGroupId)) {
            // Sharing the group id is not enough here: each view must also answer IsRelative for
            // pView. With three views in group 3 of which two are relative to pView, two are told
            // and the third keeps its merchandise. pView gets no special treatment and passes the
            // same test.
            for (CIoViewBase* p : Registered())
                if (p->GetIoViewGroupId() == iGroupId && p->IsRelative(pView))
                    p->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        } else {
            pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        }
        m_Frame.OnViewMerchChangedHook(0, pMerch, 200);
        CIoViewBase::AddLastCurrentMerch(pMerch);
        if (CIoViewBase* pActive = m_Frame.GetActiveIoView())
            pActive->SetChildFrameTitle();
        m_Frame.ReactivateIoView(nullptr);
        return 1;
    }
    // Redraws the views of the group whose m_bShowFlag is set, leaving out pChart. A null pChart
    // leaves out nobody, because Registered never yields a null view.
    void RefreshGroupViews(int iGroupId, CMerch* pMerch, CIoViewBase* pChart) override
    {
        if (IsValidViewGroup(iGroupId))
            for (CIoViewBase* p : Registered())
                if (p->GetIoViewGroupId() == iGroupId && p->m_bShowFlag && p != pChart)
                    p->ForceUpdateVisibleIoView();
        // Stands outside the group test, so the web F10 dialog hears of the merchandise even when
        // the group id is not valid and no view was redrawn.
        m_Frame.UpdateWebF10DialogMerch(nullptr, pMerch);
    }
    int RefreshAfterMerchChange(CIoViewBase* pView, CMerch* pMerch, int iFlag) override
    {
        (void)iFlag;
        if (!pView || !pMerch)
            return 0;
        // The group path passes null as the view to leave out, so pView is redrawn with the
        // others. It returns at once because RefreshGroupViews has already updated the web F10
        // dialog; falling through would update it a second time.
        if (IsValidViewGroup(pView->GetIoViewGroupId())) {
            RefreshGroupViews(pView->GetIoViewGroupId(), pMerch, nullptr);
            return 1;
        }
        // A lone view may be without a window, in which case the redraw is skipped but the dialog
        // below is still told.
        if (::IsWindow(pView->GetSafeHwnd()))
            pView->ForceUpdateVisibleIoView();
        m_Frame.UpdateWebF10DialogMerch(pView, pMerch);
        return 1;
    }

    // 11-14
    void NotifyFormulaChanged(int iKind, const CString& StrName) override
    {
        m_Frame.NotifyViewsFormulaChanged(iKind, StrName);
    }
    void OpenSameChartOfMerch(CIoViewBase* pView) override
    {
        // A null view stands for the active one. After that a page must be open and the view must
        // have merchandise, since both its code and its market id are read below.
        if (!pView)
            pView = m_Frame.GetActiveIoView();
        if (!pView || !m_Frame.MDIGetActive() || !pView->GetMerchXml())
            return;
        // Stays 0 for a view that is none of the three kinds, and then nothing is opened. A tick
        // view gives 4001, which OpenMerchPage turns into page 4002, so tick and trend views end
        // up asking for the same page.
        int iType = 0;
        if (pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
            iType = 4003;
        else if (pView->IsKindOf(RUNTIME_CLASS(CIoViewTick)))
            iType = 4001;
        else if (pView->IsKindOf(RUNTIME_CLASS(CIoViewTrend)))
            iType = 4002;
        if (iType)
            OpenMerchPage(iType, pView->GetMerchXml()->GetCode(), pView->GetMerchXml()->GetMarketId());
    }
    int GetPortalUserId() const override
    {
        CPlexarDoc* pDoc = ListenerDoc();
        return pDoc ? pDoc->m_iPortalUserId : 0;
    }
    void ReservedText14(const CString&) override {}

    // 15-18
    void CollectLinkedKLineViews(CWnd* pWnd, std::vector<CIoViewBase*>& aViews) override
    {
        // The list is emptied first, so the caller gets this call's views only and never a mix
        // with an earlier result.
        aViews.clear();
        // With a null pWnd the page test below is skipped and K-line views of all pages are
        // collected. With a window, only those whose page is the same as the window's are.
        CMPIChildFrame* pFrame = pWnd ? PageOfWnd(pWnd) : nullptr;
        for (CIoViewBase* p : Registered()) {
            auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, p);
            // Besides views of other kinds, this drops K-line views with m_iCrossLink at 0 and the
            // asking view itself, which would otherwise be told of its own movement.
            if (!pKLine || !pKLine->m_iCrossLink || static_cast<CWnd*>(pKLine) == pWnd)
                continue;
            if (pWnd && PageOfWnd(pKLine) != pFrame)
                continue;
            aViews.push_back(pKLine);
        }
    }
    // Offers the merchandise to the whole group and returns whether at least one view took it. The
    // pair is recorded only in that case.
    bool AddGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch) override
    {
        if (!pView || !pMerch)
            return false;
        const int iGroupId = pView->GetIoViewGroupId();
        bool bTaken = false;
        if (IsValidViewGroup(iGroupId)) {
            // The loop does not stop at the first acceptance, because each view of the group must
            // get its chance to add the merchandise.
            for (CIoViewBase* p : Registered())
                if (p->GetIoViewGroupId() == iGroupId && p->OnVDataAddCompareMerch(pMerch))
                    bTaken = true;
        } else {
            bTaken = pView->OnVDataAddCompareMerch(pMerch) != FALSE;
        }
        // One record per successful call, however many views accepted: if two of three views take
        // it, one pair is added. A view without a valid group is recorded under the id it reports,
        // which is the id RemoveGroupCompareMerch looks for.
        if (bTaken) {
            CMainFrame::T_CompareMerchInfo Info;
            Info.m_iGroupId = iGroupId;
            Info.m_pMerch = pMerch;
            m_Frame.m_aCompareMerchs.Add(Info);
        }
        return bTaken;
    }
    void RemoveGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch) override
    {
        if (!pView || !pMerch)
            return;
        const int iGroupId = pView->GetIoViewGroupId();
        if (IsValidViewGroup(iGroupId)) {
            for (CIoViewBase* p : Registered())
                if (p->GetIoViewGroupId() == iGroupId)
                    p->OnVDataRemoveCompareMerch(pMerch);
        } else {
            pView->OnVDataRemoveCompareMerch(pMerch);
        }
        auto& aPairs = m_Frame.m_aCompareMerchs;
        // Runs from the end because RemoveAt shifts the later entries down. With matches at 1 and
        // 2 of three entries, 2 goes first, then 1, and entry 0 is still visited. Going through
        // the whole array also removes pairs recorded more than once.
        for (INT_PTR i = aPairs.GetSize() - 1; i >= 0; --i)
            if (aPairs[i].m_iGroupId == iGroupId && aPairs[i].m_pMerch == pMerch)
                aPairs.RemoveAt(i);
    }
    void ClearGroupCompareMerchs(CIoViewBase* pView) override
    {
        if (!pView)
            return;
        const int iGroupId = pView->GetIoViewGroupId();
        if (!IsValidViewGroup(iGroupId)) {
            pView->OnVDataClearCompareMerchs();
            return;
        }
        for (CIoViewBase* p : Registered())
            if (p->GetIoViewGroupId() == iGroupId)
                p->OnVDataClearCompareMerchs();
    }

    // 19-22
    CIoViewBase* GetActiveIoView() const override { return m_Frame.GetActiveIoView(); }
    CIoViewBase* FindIoViewInFrame(int iViewType, int iGroupId) const override
    {
        return m_Frame.FindIoViewInFrame(ViewCommandOf(iViewType), nullptr, false, true, iGroupId);
    }
    // The new view is created through the manager of the active view, so without an active view,
    // or with one that has no manager, there is nowhere to put it and the answer is null. Of the
    // request only the view type is used.
    CIoViewBase* ShowIoViewInPlace(const T_ShowIoViewInPlace& Request) override
    {
        CIoViewBase* pActive = m_Frame.GetActiveIoView();
        if (!pActive || !pActive->GetIoViewManager())
            return nullptr;
        return m_Frame.CreateIoViewByType(ViewCommandOf(Request.m_iViewType), 1, pActive->GetIoViewManager());
    }
    CIoViewBase* CreateIoViewByType(int iViewType, int iFlag, CMerch* pMerch, CIoViewBase** ppOut) override
    {
        CIoViewBase* pView = m_Frame.CreateIoViewByType(ViewCommandOf(iViewType), iFlag, nullptr);
        // The merchandise is handed over after creation and only if a view came back; a null
        // pMerch leaves the new view as it was created.
        if (pView && pMerch)
            pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        // Written on failure too, so the caller's pointer becomes null and does not keep an old
        // value.
        if (ppOut)
            *ppOut = pView;
        return pView;
    }

    // 23-25
    void ShowArbitrageChart(int iCommand, const CArbitrage& Arb, CIoViewBase* pView) override
    {
        // A null view is replaced by the active one here, whereas ShowArbitrage below passes null
        // on to the frame as it is.
        m_Frame.ShowArbitrageByCommand(ViewCommandOf(iCommand), Arb, pView ? pView : m_Frame.GetActiveIoView());
    }
    void ShowArbitrage(const CArbitrage& Arb, CIoViewBase* pView) override { m_Frame.ShowArbitrage(Arb, pView); }
    bool SelectArbitrageInReport(const CArbitrage& Arb, CIoViewBase* pView) override
    {
        return m_Frame.SelectArbitrageInReport(Arb, pView);
    }

    // 26-31
    CMDIChildWnd* OpenMerchPage(int iViewType, const CString& StrCode, int iMarketId) override
    {
        // Merchandise is looked up only when there is a center manager. An unknown code or market
        // gives null and no page is opened.
        CAbsCenterManager* pCenter = m_Frame.GetCenterManager();
        CMerch* pMerch = pCenter ? m_Frame.FindMerch(StrCode, iMarketId) : nullptr;
        if (!pMerch)
            return nullptr;
        // Several view types share a page: 4001, 4002, 4038 and 4039 open 4002, while 4003 and
        // 4040 open 4003. Any other type is its own page, so 4045 stays 4045.
        int iPage = iViewType;
        if (iViewType == 4001 || iViewType == 4002 || iViewType == 4038 || iViewType == 4039)
            iPage = 4002;
        else if (iViewType == 4003 || iViewType == 4040)
            iPage = 4003;
        return m_Frame.ShowIoViewWithMerch(ViewCommandOf(iPage), pMerch, true);
    }
    // A view of type EIVTSingleMerch decides the answer even when it was registered later than
    // others of the group. Only if the group has none does the first registered view answer. If a
    // list view is registered first and a single-merchandise view second, the second one's
    // merchandise is returned.
    CMerch* GetGroupMerch(int iGroupId) const override
    {
        if (!IsValidViewGroup(iGroupId))
            return nullptr;
        CIoViewBase* pFirst = nullptr;
        for (CIoViewBase* p : Registered()) {
            if (p->GetIoViewGroupId() != iGroupId)
                continue;
            if (p->GetIoViewType() == CIoViewBase::EIVTSingleMerch)
                return p->GetMerchXml();
            if (!pFirst)
                pFirst = p;
        }
        return pFirst ? pFirst->GetMerchXml() : nullptr;
    }
    bool QueryText28(const CString&, int) const override { return true; }
    bool QueryText29(const CString&, int) const override { return true; }
    void SendCommand32779() override
    {
        // Posted, not sent: the call returns before the command is handled. Without an active host
        // view nothing is posted.
        if (CView* pHost = m_Frame.GetActiveHostView())
            pHost->PostMessage(WM_COMMAND, 32779, 0);
    }
    void Reserved31() override {}

    // 32-37
    void ShowSpecialIndexInKLine(const CString& StrName) override { m_Frame.ShowSpecialIndexInKLine(StrName); }
    // The window only serves to find its host view; what is zoomed is that host's own active view.
    // With bFlag false, a null window or a window outside any host, the frame gets null.
    void ToggleViewZoom(bool bFlag, CWnd* pWnd) override
    {
        CIoViewBase* pView = nullptr;
        if (bFlag && pWnd)
            if (CPlexarView* pHost = HostViewOfWnd(pWnd))
                pView = pHost->GetIoViewManager().GetActiveIoView();
        m_Frame.ToggleViewZoom(pView);
    }
    void ShowDrawLineBar() override { ::ShowSelfDrawBar(); }
    // The second drawing window, the alarm-line bar: opened, or kept open when it shows.
    void ShowDrawLineExtra() override
    {
        // A bar that exists but is hidden, or whose window is gone, does not count as open and
        // goes on to the frame's ShowDrawAlarmBar.
        CDlgDrawAlarmBar* pBar = CDlgDrawAlarmBar::GetBar();
        if (pBar && ::IsWindow(pBar->GetSafeHwnd()) && pBar->IsWindowVisible())
            return;
        m_Frame.ShowDrawAlarmBar();
    }
    // Finds or opens a trend view, gives it the merchandise, and does the same for the starting
    // view when that one is in another group. Pages may be opened on the way, so the active view
    // is read again after each opening.
    void ShowMerchInTrendView(CMerch* pMerch, CIoViewBase* pView) override
    {
        if (!pMerch)
            return;
        // Taken before any page can be opened, because the last step compares it with the page
        // active at the end.
        CMDIChildWnd* pBefore = m_Frame.MDIGetActive();
        // A view without a manager is of no use as a starting point and is replaced by the active
        // view, just like a null one.
        if (!pView || !pView->GetIoViewManager())
            pView = m_Frame.GetActiveIoView();
        if (!pView) {
            m_Frame.OpenPageOfKind(true);
            pView = m_Frame.GetActiveIoView();
        }
        if (!pView || !pView->GetCenterManager())
            return;
        CIoViewBase* pTarget = m_Frame.FindTrendViewOfFrame(pView);
        // The search is made from pView. Only when it finds nothing is a page opened, whose active
        // view then becomes the target.
        if (!pTarget) {
            m_Frame.OpenPageOfKind(true);
            pTarget = m_Frame.GetActiveIoView();
        }
        if (!pTarget)
            return;
        ChangeViewMerchAndRefresh(pTarget, pMerch, 0);
        // A starting view with the target's group id is left to the first call. With pView in
        // group 1 and the target in group 2, both calls run; with both in group 2, only the first.
        if (pView != pTarget && pView->GetIoViewGroupId() != pTarget->GetIoViewGroupId())
            ChangeViewMerchAndRefresh(pView, pMerch, 0);
        BringIoViewToFront(pTarget, CString());
        pTarget->ForceUpdateVisibleIoView();
        // Runs only if the active page is no longer the one noted at the start. When no page was
        // open at the start there is nothing to compare, and it is skipped.
        if (pBefore && pBefore != m_Frame.MDIGetActive())
            m_Frame.ReactivateIoView(nullptr);
    }
    bool ShowMerchInPage(int iMarketId, const CString& StrCode, int iViewType) override
    {
        return m_Frame.ShowMerchInPage(iMarketId, StrCode, ViewCommandOf(iViewType));
    }

    // 38-45
    void SetListenerValue(int iValue) override { m_iListenerValue = iValue; }
    int GetListenerValue() const override { return m_iListenerValue; }
    int ShowHistoryTrend(CIoViewBase* pView, CGmtTime Day) override { return m_Frame.ShowHistoryTrend(pView, Day); }
    // The frame's array is copied as it stands, so unlike Registered it does not filter out null
    // entries, and the count returned includes them.
    int GetRegisteredIoViews(std::vector<CIoViewBase*>& aViews) const override
    {
        aViews.assign(m_Frame.m_aIoViews.GetData(), m_Frame.m_aIoViews.GetData() + m_Frame.m_aIoViews.GetSize());
        return int(aViews.size());
    }
    void ResetHistoryTrendWindow() override
    {
        // The page's mark is taken off before the frame forgets the page, since the frame's record
        // is the only way to reach it here. If the window is already gone, just the record is
        // cleared.
        if (CMPIChildFrame* pFrame = m_Frame.GetHistoryTrendFrame())
            if (::IsWindow(pFrame->GetSafeHwnd()))
                pFrame->SetHistoryTrendFrame(false);
        m_Frame.SetHistoryTrendFrame(nullptr, 0);
    }
    // Posted so that the page is closed after the caller has returned; the caller may be a view on
    // that very page.
    void SendCommand34501() override { m_Frame.PostMessage(WM_COMMAND, CMainFrame::kCmdCloseActivePage, 0); }
    void RegisterIoView(CIoViewBase* pView) override { m_Frame.RegisterIoView(pView); }
    void UnregisterIoView(CIoViewBase* pView) override { m_Frame.UnregisterIoView(pView); }

    // 46-50
    void BringIoViewToFront(CIoViewBase* pView, const CString& StrTab) override
    {
        // A view that lies in no page frame has nothing to be brought forward in, so the call is
        // dropped.
        if (pView && PageOfWnd(pView))
            pView->BringIoViewToFront(StrTab);
    }
    bool IsNowCanReqData(CIoViewBase* pView) override { return pView && pView->IsNowCanReqData(); }
    bool IsNowCanRefreshUI(CIoViewBase* pView) override { return pView && pView->IsNowCanRefreshUI(); }
    // True only when the window's host view is the active view of its own page. Whether that page
    // is the active one of the frame is not asked.
    bool IsActiveInFrame(CWnd* pWnd) override
    {
        CPlexarView* pHost = HostViewOfWnd(pWnd);
        CMPIChildFrame* pFrame = PageOfWnd(pWnd);
        return pHost && pFrame && pFrame->GetActiveView() == pHost;
    }
    int GetNextRandom() override { return m_Frame.GetNextRandom(); }

    // 51-53
    void SetResultTarget(CWnd* pWnd, int iKind) override
    {
        // Null means "back to the default": the frame itself becomes the target with its own kind,
        // and iKind is ignored.
        if (pWnd)
            m_Frame.SetHotKeyTarget(pWnd, iKind);
        else
            m_Frame.SetHotKeyTarget(&m_Frame, CMainFrame::kHotKeyTargetFrame);
    }
    CWnd* GetResultTarget() const override { return m_Frame.GetHotKeyTarget(); }
    // Places the keyboard dialog at a rectangle given in the view's client coordinates and makes
    // the view the hot-key target. The answer is 1 in every case, a null view included.
    int ShowKeyBoardForView(CIoViewBase* pView, const CRect& rcView) override
    {
        if (!pView)
            return 1;
        // Converted in a copy because the parameter is const. If the view's client area starts at
        // (200, 100) on the screen, a rectangle at (10, 20) puts the dialog at (210, 120).
        CRect rcScreen = rcView;
        pView->ClientToScreen(&rcScreen);
        // A dialog whose window exists is reused: moved without changing its size or z-order, then
        // shown in case it was hidden. Otherwise the frame creates or shows one for this view.
        if (CWnd* pOpen = m_Frame.GetKeyBoardDlg(); pOpen && ::IsWindow(pOpen->GetSafeHwnd())) {
            pOpen->SetWindowPos(nullptr, rcScreen.left, rcScreen.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            pOpen->ShowWindow(SW_SHOW);
        } else {
            m_Frame.ShowKeyBoardDlgForMsg(rcScreen, nullptr, pView, 0);
        }
        // Needed on both paths: a reused dialog may have been serving another view until now.
        pView->RegisterHotKeyTarget(1, E_HotKeyType(0));
        return 1;
    }

    // 54-61
    bool IsActivePageUserOnly() const override { return CCfmManager::Instance().IsActiveCfmUserOnly(); }
    // Two windows that lie in no page do not count as sharing one, which is why the first page is
    // tested for null before the comparison.
    bool IsSameChildFrame(CWnd* pFirst, CWnd* pSecond) const override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pFirst);
        return pFrame && pFrame == PageOfWnd(pSecond);
    }
    void InitMenuSkinColors() override { ::InitMenuSkinColors(); }
    int Constant57() const override { return 1; }
    bool IsNeedMicroTrade() const override { return CConfigManager::Instance()->IsNeedMicroTrade(); }
    void GetOrgKey(CString& StrKey) const override { StrKey = CConfigManager::Instance()->GetOrgKey(); }
    // Items are appended to aItems, which is not emptied first; a caller that reuses its list must
    // clear it.
    void GetConfigItemList(const CString& StrName, std::vector<T_ConfigItem>& aItems) const override
    {
        std::vector<T_IndexGroupItem> aGroup;
        CConfigManager::Instance()->GetIndexGroup(StrName, aGroup);
        for (const T_IndexGroupItem& Item : aGroup) {
            T_ConfigItem Out;
            Out.m_iFirst = Item.m_iRegion;
            Out.m_iSecond = Item.m_iRegionMainIndex;
            Out.m_StrText = Item.m_StrName;
            aItems.push_back(Out);
        }
    }
    int IsF9MaxState() const override
    {
        auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, m_Frame.MDIGetActive());
        return pFrame && pFrame->IsF9MaxState() ? 1 : 0;
    }

    // 62-69
    bool OpenCfmByName(const CString& StrName) override { return m_Frame.OpenCfmByName(StrName); }
    void GetCfmName(CString& StrName, CWnd* pWnd) const override
    {
        // Only a null window stands for the active page. A window that lies in no page gives an
        // empty name, not the name of the active page.
        CMPIChildFrame* pFrame = pWnd ? PageOfWnd(pWnd) : DYNAMIC_DOWNCAST(CMPIChildFrame, m_Frame.MDIGetActive());
        StrName = pFrame ? pFrame->GetCfmName() : CString();
    }
    int IsLoadingFromXml(CWnd* pWnd) const override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pWnd);
        return pFrame && pFrame->IsLoadingFromXml() ? 1 : 0;
    }
    int IsLockedSplit(CWnd* pWnd) const override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pWnd);
        // Without a page the answer is 1, locked, whereas IsLoadingFromXml above answers 0 in that
        // case.
        return pFrame ? (pFrame->IsLockedSplit() ? 1 : 0) : 1;
    }
    // With bFlag set, items are removed only while the page's split is locked; with it clear, the
    // lock does not matter. A missing page or menu gives 0 and leaves the menu alone.
    int RemoveMenuItemsByName(CMenu* pMenu, const std::vector<CString>& aNames, CWnd* pWnd, bool bFlag) override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pWnd);
        if (!pFrame || !pMenu || (bFlag && !pFrame->IsLockedSplit()))
            return 0;
        return pFrame->RemoveMenuItemsByName(pMenu, aNames);
    }
    int RemoveCopyPasteMenuItems(CMenu* pMenu, CWnd* pWnd) override
    {
        // The window only has to lie in some page. The user-only question is about the active
        // page, and when it is answered yes the copy and paste items stay.
        if (!pMenu || !PageOfWnd(pWnd) || IsActivePageUserOnly())
            return 0;
        return CMPIChildFrame::RemoveCopyPasteMenuItems(pMenu);
    }
    // Makes the window's host the active view of its page. With bFlag set the page itself is not
    // activated, so the choice is made without bringing the page forward.
    void ActivateViewFrame(CWnd* pWnd, bool bFlag) override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pWnd);
        CPlexarView* pHost = HostViewOfWnd(pWnd);
        if (!pFrame || !pHost)
            return;
        if (!bFlag)
            m_Frame.MDIActivate(pFrame);
        pFrame->SetActiveIoView(pHost);
    }
    int GetChildFrameFace(CWnd* pWnd, T_ChildFrameFaceObject& Face) const override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pWnd);
        // HasInstance is asked first so that Instance is called only when a face scheme is there.
        // When this test ends the call, Face is left untouched and the caller must go by the 0.
        if (!pFrame || static_cast<CWnd*>(pFrame) == static_cast<CWnd*>(&m_Frame) || !CFaceScheme::HasInstance())
            return 0;
        return CFaceScheme::Instance()->GetChildFrameFaceObject(pFrame, Face) ? 1 : 0;
    }

    // 70-76
    int IsRealtimePriceLineOn() const override
    {
        CPlexarDoc* pDoc = ListenerDoc();
        return pDoc && pDoc->m_bRealtimePriceLineOn ? 1 : 0;
    }
    // No flag is read: the answer is simply whether the application's document exists.
    bool HasDocumentFlag71() const override { return ListenerDoc() != nullptr; }
    bool IsOfflineLoginFlag() const override { return ::OfflineLogin(); }
    bool IsPlexarViewFlagSet(CWnd* pWnd) const override
    {
        CPlexarView* pHost = HostViewOfWnd(pWnd);
        return pHost && pHost->m_bActiveOnly;
    }
    // The return value and iFlag carry the same answer; both are 0 when the window has no host
    // view.
    int IsF9MaxView(CWnd* pWnd, int& iFlag) const override
    {
        CPlexarView* pHost = HostViewOfWnd(pWnd);
        if (!pHost) {
            iFlag = 0;
            return 0;
        }
        iFlag = pHost->IsF9MaxView() ? 1 : 0;
        return iFlag;
    }
    int GetPlexarViewValue(CWnd* pWnd) const override
    {
        CPlexarView* pHost = HostViewOfWnd(pWnd);
        // 0 stands for "no host view" too, so it cannot be told from a host whose tag is 0.
        return pHost ? pHost->m_iTag : 0;
    }
    void SendFrameCommand(int iValue) override { m_Frame.PostMessage(UM_FrameCommand, WPARAM(iValue), 0); }

    // 77-82: each change goes to the server; the frame applies it when the answer comes
    int AddMerchsToChosenBlock(const std::vector<CMerch*>& aMerchs) override
    {
        T_Block Block;
        // The order matters: the empty list is tested first so that the user is not asked to
        // choose a block for nothing. A cancelled choice or a block without a name ends the call
        // before any request.
        if (aMerchs.empty() || !CDlgAddToBlock::SelectBlock(Block) || Block.m_StrName.IsEmpty())
            return 0;
        return m_Frame.RequestUserBlockMerchs(MerchArrayOf(aMerchs), Block.m_StrName, true) ? 1 : 0;
    }
    // Deletes from every user block that holds at least one of the merchandise. One request
    // carries the full list and all those blocks: for A and B, with block 1 holding A, block 2
    // neither and block 3 both, blocks 1 and 3 are named, each together with A and B.
    int DelMerchsFromUserBlocks(const std::vector<CMerch*>& aMerchs) override
    {
        if (aMerchs.empty())
            return 0;
        CStringArray aBlocks;
        CUserBlockManager* pBlocks = CUserBlockManager::Instance();
        for (int i = 0; i < pBlocks->GetBlockCount(); ++i) {
            const T_Block* pBlock = pBlocks->GetBlock(i);
            if (pBlock && std::any_of(aMerchs.begin(), aMerchs.end(), [&](CMerch* p) { return pBlock->FindMerch(p) >= 0; }))
                aBlocks.Add(CLanguage::ConvertTS(pBlock->m_StrName, TRUE));
        }
        // When no block holds any of them, 0 is returned and no request is made.
        return aBlocks.IsEmpty() ? 0 : (m_Frame.RequestUserBlockMerchs(MerchArrayOf(aMerchs), aBlocks, false) ? 1 : 0);
    }
    int AddMerchsToOptionsBlock(const std::vector<CMerch*>& aMerchs, int iPosition) override
    {
        (void)iPosition;  // the server places added merchandise itself
        // The block is identified by its name alone; an empty name means there is no block to
        // address, and nothing is requested. Deletion below uses the same test and differs in the
        // last argument of the request: true adds, false removes.
        const CString StrBlock = CUserBlockManager::Instance()->GetUserOptionsBlockName();
        if (StrBlock.IsEmpty() || aMerchs.empty())
            return 0;
        return m_Frame.RequestUserBlockMerchs(MerchArrayOf(aMerchs), StrBlock, true) ? 1 : 0;
    }
    int DelMerchsFromOptionsBlock(const std::vector<CMerch*>& aMerchs) override
    {
        const CString StrBlock = CUserBlockManager::Instance()->GetUserOptionsBlockName();
        if (StrBlock.IsEmpty() || aMerchs.empty())
            return 0;
        return m_Frame.RequestUserBlockMerchs(MerchArrayOf(aMerchs), StrBlock, false) ? 1 : 0;
    }
    int MoveUserStocksToGroup(const CString& StrFrom, const CString& StrTo, const std::vector<CMerch*>& aMerchs) override
    {
        CUserBlockManager* pBlocks = CUserBlockManager::Instance();
        const CArray<CMerch*, CMerch*> a = MerchArrayOf(aMerchs);
        // Tested after the conversion, so a list of nulls is refused like an empty one. Both
        // blocks must already exist; none is created here.
        if (a.IsEmpty() || !pBlocks->GetBlock(StrFrom) || !pBlocks->GetBlock(StrTo))
            return 0;
        return m_Frame.RequestUserBlockMove(a, StrFrom, StrTo) ? 1 : 0;
    }
    // The service keeps the order of the copy it is handed after every change: moving the
    // merchandise first in the block is what reaches it.
    int SetUserStockToTop(const CString& StrBlock, const std::vector<CMerch*>& aMerchs) override
    {
        T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrBlock);
        // Only the first of the list is moved. For a block A, B, C and the list C, B, the
        // merchandise C goes to the place of A and B is not considered.
        CMerch* pMerch = aMerchs.empty() ? nullptr : aMerchs.front();
        // Finding the merchandise in the block also proves that the block is not empty, which the
        // access to element 0 below relies on.
        if (!pBlock || !pMerch || pBlock->FindMerch(pMerch) < 0)
            return 0;
        CMerch* pFirst = pBlock->m_aMerchs[0];
        // Already first counts as success, and the service is not troubled with a move onto
        // itself.
        if (pFirst == pMerch)
            return 1;
        return CUserBlockManager::Instance()->ChangeOwnMerchPosition(StrBlock, pMerch, pFirst, TRUE) ? 1 : 0;
    }

    // 83-91
    void ShowMarkText(int iKind) override
    {
        (void)iKind;
        CIoViewBase* pView = m_Frame.GetActiveIoView();
        // The dialog is about the merchandise of the active view, so without one there is nothing
        // to mark.
        if (!pView || !pView->GetMerchXml())
            return;
        CDlgMarkText Dlg(&m_Frame);
        Dlg.SetMerch(pView->GetMerchXml());
        Dlg.DoModal();
    }
    void ShowMarkManager() override { m_Frame.RunMarkManager(); }
    // One dialog serves both new and existing alarms. Nothing is changed until the user confirms;
    // then the merchandise is shown and the conditions are stored.
    void EditMerchAlarms(CMerch* pMerch) override
    {
        CAlarmCenterNew* pAlarms = GetAlarmCenter();
        if (!pMerch || !pAlarms)
            return;
        CAlarmConditions Existing;
        // Decides twice: whether the dialog starts with the present conditions, and whether the
        // result is stored as a change or as an addition.
        const bool bExisting = pAlarms->GetMerchFixAlarms(pMerch, Existing) > 0;
        CDlgAlarmModifyNew Dlg(&m_Frame);
        Dlg.SetMerchInfo(pMerch);
        if (bExisting)
            Dlg.SetConditions(Existing);
        if (Dlg.DoModal() != IDOK)
            return;
        CAlarmConditions Cdts;
        Dlg.GetConditions(Cdts);
        ShowMerchInPage(pMerch->GetMarketId(), pMerch->GetCode(), 4001);
        if (bExisting) {
            pAlarms->ModifyMerchAlarms(pMerch, Cdts);
        } else {
            pAlarms->AddMerchAlarms(pMerch, Cdts);
            pAlarms->ToXml();
        }
        pAlarms->SetAlarmFlag(1);
    }
    int ChooseStocksByDialog(std::vector<CMerch*>& aMerchs, int iMode, int iStart, CWnd* pParent) override
    {
        (void)iStart, (void)pParent;
        // Emptied before the dialog, so a cancelled choice leaves an empty list along with the 0
        // and not the caller's old entries.
        aMerchs.clear();
        CArray<CMerch*, CMerch*> aChosen;
        if (!m_Frame.ChooseStocksByDialog(aChosen, iMode))
            return 0;
        aMerchs.assign(aChosen.GetData(), aChosen.GetData() + aChosen.GetSize());
        return 1;
    }
    void ShowNotePadDialog(int iKind, const CGmtTime* pTime, CIoViewBase* pOwner) override
    {
        ::ShowNotePadDialog(iKind, pTime, pOwner);
    }
    void ShowDialyDialog(int iValue) override { ::ShowDialyDialog(iValue, nullptr, nullptr); }
    void ShowKLineInterval(const int aValues[4], const double aRatios[2], CIoViewBase* pKLineView) override
    {
        (void)aValues, (void)aRatios;
        // The K-line view hands the dialog its cycle, prices and the chosen bars itself.
        if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pKLineView))
            pKLine->OnIntervalStatistics();
    }
    void Reserved90(int, int, int, int, int, int, int) override {}
    void Reserved91(int, int, int, int, int, int, int) override {}

    // 92-98
    void ShowArbitrageDialog() override
    {
        // Where the arbitrage comes from depends on the active view: the selected row of the
        // arbitrage report, or the one an arbitrage chart shows. With any other view, or with
        // nothing selected, pArb stays null.
        CIoViewBase* pView = m_Frame.GetActiveIoView();
        CArbitrage* pArb = nullptr;
        if (auto* pList = DYNAMIC_DOWNCAST(CIoViewReportArbitrage, pView))
            pArb = pList->GetSelectedArbitrage();
        else if (pView && (pView->IsKindOf(RUNTIME_CLASS(CIoViewTrendArbitrage)) ||
                           pView->IsKindOf(RUNTIME_CLASS(CIoViewKLineArbitrage))))
            pArb = m_Frame.GetChartArbitrage(pView);
        // A null pArb means a new arbitrage, otherwise the one found is edited. Only a confirmed
        // new one opens view 4045 afterwards; after an edit the user stays where he was.
        const BOOL bNew = pArb ? FALSE : TRUE;
        if (m_Frame.RunArbitrageDlg(bNew, pArb) == IDOK && bNew)
            m_Frame.ShowIoViewWithMerch(ViewCommandOf(4045), nullptr, true);
    }
    void ShowUserBlockManager() override { m_Frame.ShowUserBlockManager(); }
    void ShowSystemSetting() override
    {
        CIoViewBase* pView = m_Frame.GetActiveIoView();
        // GW_CHILD gives the first child of the MDI client, null when no page is open. The
        // settings need both an open page and an active view; otherwise the user gets the message
        // below.
        if (m_Frame.m_hWndMDIClient && ::GetWindow(m_Frame.m_hWndMDIClient, GW_CHILD) && pView) {
            m_Frame.RunSystemSettingDlg(pView);
            return;
        }
        ::TipsMessageBox(L"当前没有可设置的视图或窗口!", nullptr, MB_ICONEXCLAMATION);
    }
    void ShowSetMerchDialog() override { m_Frame.RunColumnSchemeDlg(1); }
    void ShowBelongBlock() override
    {
        CIoViewBase* pView = m_Frame.GetActiveIoView();
        // The dialog is asked for even without an active view; the frame then gets null as the
        // merchandise.
        m_Frame.ShowBelongBlockDlg(pView ? pView->GetMerchXml() : nullptr);
    }
    int AppendIoViewsMenu(CMenu* pMenu, DWORD dwFlags) override
    {
        return pMenu ? CIoViewBase::AppendIoViewsMenu(pMenu, dwFlags) : 0;
    }
    void OpenCommentWeb(const T_CommentWebRequest& Request) override
    {
        m_Frame.OpenCommentWeb(Request.m_StrUrl, Request.m_iWidth, Request.m_iHeight, Request.m_iX, Request.m_iY,
                               Request.m_StrTitle);
    }

    // 99-102
    const CArray<CHotKey, const CHotKey&>& GetHotKeys() const override
    {
        if (IsLine5Program())
            m_Frame.RemakeHotKeyList();  // the map is what line 5 keeps; the list follows it
        // What is returned is a reference to the live list, not a copy: the document's when there
        // is one, otherwise the frame's.
        CPlexarDoc* pDoc = ListenerDoc();
        return pDoc ? pDoc->m_aHotKeys : m_Frame.m_aHotKeys;
    }
    CHotKeyMap* GetDocHotKeys() override { return &m_Frame.GetHotKeyMap(); }
    // Looked up on every call, never kept: a kept pointer would outlive the merchandise of a
    // center manager that a new login replaced.
    CMerch* GetConfiguredMerch() override
    {
        // Null in three cases: no merchandise configured, no center manager or merchandise manager
        // yet, or a code and market the manager does not know.
        const IoViewCfg::CIoViewConfig* pCfg = IoViewCfg::CIoViewConfig::Instance();
        CAbsCenterManager* pCenter = m_Frame.GetCenterManager();
        CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
        if (!pCfg->HasConfiguredMerch() || !pManager)
            return nullptr;
        return pManager->FindMerch(pCfg->GetMerchCode(), pCfg->GetMerchMarketId());
    }
    void Reserved102(int, int, int, int) override {}

    // 103-110
    int TipsMessageBoxEx(CWnd* pParent, const CString& StrText, const CString& StrCaption, UINT nType,
                         bool bConvert) override
    {
        // Without a parent the box gets a null owner handle. An empty caption is turned into null
        // by CaptionOrNull, here and in the other message boxes.
        return ::TipsMessageBoxEx(pParent ? pParent->GetSafeHwnd() : nullptr, StrText, CaptionOrNull(StrCaption), nType,
                                  bConvert);
    }
    int TipsMessageBox(const CString& StrText, const CString& StrCaption, UINT nType, bool bConvert) override
    {
        return ::TipsMessageBox(StrText, CaptionOrNull(StrCaption), nType, bConvert);
    }
    int TipsMessage(const CString& StrText, UINT nType) override { return ::TipsMessage(StrText, nType); }
    int TipsMessageBox3(const CString& StrText, const CString& StrCaption, const CString& StrExtra) override
    {
        return ::TipsMessageBox(StrText, CaptionOrNull(StrCaption), MB_OK, true, StrExtra);
    }
    void ShowToastMessageEx(CWnd* pOwner, const std::vector<CString>& aTexts, int iMs) override
    {
        ::ShowToastSequenceAt(pOwner ? pOwner->GetSafeHwnd() : nullptr, ToastTextsOf(aTexts), 0, iMs);
    }
    void ShowToastMessageAt(CWnd* pOwner, const CString& StrText, int iKind, int iMs) override
    {
        ::ShowToastMessageAt(pOwner ? pOwner->GetSafeHwnd() : nullptr, StrText, iKind, iMs);
    }
    void ShowToastMessageList(const std::vector<CString>& aTexts, int iMs) override
    {
        ::ShowToastSequence(ToastTextsOf(aTexts), 0, iMs);
    }
    void ShowToastMessage(const CString& StrText, int iKind, int iMs) override
    {
        ::ShowToastMessage(StrText, iKind, iMs);
    }

    // 111-119
    void Reserved111(const void*) override {}
    void SetFrameGroupMerchs(CIoViewBase* pView, const std::vector<CMerch*>& aMerchs) override
    {
        // A null view is found in no page, so the group id is read only from a view that exists.
        // The next two methods rely on the same order.
        if (CMPIChildFrame* pFrame = PageOfWnd(pView))
            pFrame->SetGroupMerchs(pView->GetIoViewGroupId(), aMerchs);
    }
    CMerch* SetFrameGroupValue(CIoViewBase* pView, CMerch* pMerch, int iPrev) override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pView);
        // Despite the method's name nothing is set: the page is asked for the neighbour of pMerch
        // in the group. iPrev is turned round on the way, so 0 passes true and any other value
        // false.
        return pFrame ? pFrame->GetGroupNextMerch(pView->GetIoViewGroupId(), iPrev == 0, pMerch) : nullptr;
    }
    bool HasFrameGroupValue(CIoViewBase* pView, CMerch* pMerch) const override
    {
        CMPIChildFrame* pFrame = PageOfWnd(pView);
        return pFrame && pFrame->IsMerchInGroup(pView->GetIoViewGroupId(), pMerch);
    }
    int Constant115() const override { return -1; }
    bool Constant116(int) const override { return false; }
    void Reserved117(int, int) override {}
    void Reserved118(int) override {}
    bool IsSplitterTracking(CWnd* pWnd) const override
    {
        // The nearest splitter above the window answers for it. With nested splitters, the
        // dragging of an outer one is not seen here once an inner one has been found.
        for (HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr; h && ::IsWindow(h); h = ::GetParent(h))
            if (auto* pSplitter = dynamic_cast<CBiSplitterWnd*>(CWnd::FromHandlePermanent(h)))
                return pSplitter->BeTracking() != 0;
        return false;
    }

private:
    // The pointer leads into the caller's string and is good only as long as that string lives and
    // is unchanged; the callers here use it within one call.
    static LPCTSTR CaptionOrNull(const CString& StrCaption)
    {
        return StrCaption.IsEmpty() ? nullptr : static_cast<LPCTSTR>(StrCaption);
    }
    // A copy of the registered views: a view may open or close views while it is told.
    std::vector<CIoViewBase*> Registered() const
    {
        // Null slots are left out, so the loops above use each view without a test. Registration
        // order is kept, and GetGroupMerch depends on it for its fallback.
        std::vector<CIoViewBase*> aViews;
        for (INT_PTR i = 0; i < m_Frame.m_aIoViews.GetSize(); ++i)
            if (m_Frame.m_aIoViews[i])
                aViews.push_back(m_Frame.m_aIoViews[i]);
        return aViews;
    }

    // A reference, so never null. The frame owns the adapter through m_pFrameListener, which keeps
    // the adapter from outliving it.
    CMainFrame& m_Frame;
    CMerch* m_pLastMerch = nullptr;
    // Kept for the interface's set and get pair alone; nothing else in the adapter acts on it.
    int m_iListenerValue = 0;
};

// The adapter is made at the first call and the same one is returned from then on. The frame keeps
// ownership, so callers must not delete the pointer or use it after the frame is gone.
CMainFrameListener* CMainFrame::GetFrameListener()
{
    if (!m_pFrameListener)
        m_pFrameListener = std::make_unique<CMainFrameListenerAdapter>(*this);
    return m_pFrameListener.get();
}

void CMainFrame::RegisterAsFrameListener()
{
    // m_hWnd is null until the frame's window has been created, so this has to be called after
    // that for the manager to get a usable handle.
    CMainFrameManager::Instance()->SetMainHwnd(m_hWnd, GetFrameListener());
}
