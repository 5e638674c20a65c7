/*
 * Keeps three child views in one window and shows one of them at a time. OnInitDialog creates the
 * views in page order; ShowMerchDetail picks a page, hands its view the merchandise and lets
 * LayoutPages swap the visible view. The page index and merchandise stay in members, so a language
 * or skin change can rebuild the title later. Hiding leaves window and views alive; PostNcDestroy,
 * reached when the window is destroyed, deletes the views.
 */
#include "dialog/statistics/DlgShowDetailInfo.h"

#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IoViewFenJiaBiao.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"

namespace {

struct T_DetailPage {
    const wchar_t* key;
    const wchar_t* title;
    UINT nId;
};
// The array index is the page number, and NewPageView must create the views in the same order; nId
// becomes the child window id.
const T_DetailPage kPages[CDlgShowDetailInfo::kPageCount] = {
    {L"dlgshowdetailInfo_0", L"分笔成交", 12288},
    {L"dlgshowdetailInfo_1", L"分时查价", 12289},
    {L"dlgshowdetailInfo_2", L"量价图", 12304},
};

CIoViewBase* NewPageView(int iPage)
{
    switch (iPage) {
    case 0: return new CIoViewTimeSale;
    case 1: return new CIoViewFenShiChaJia;
    default: return new CIoViewFenJiaBiao;
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CDlgShowDetailInfo, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgShowDetailInfo, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgShowDetailInfo::CDlgShowDetailInfo(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// The window is destroyed here, while the object is still a CDlgShowDetailInfo, so that this
// class's PostNcDestroy runs. DeleteViews then covers a dialog whose window never existed.
CDlgShowDetailInfo::~CDlgShowDetailInfo()
{
    if (m_hWnd)
        DestroyWindow();
    DeleteViews();
}

// Each slot is nulled as its view goes, so a second call finds nothing to delete: the destructor
// runs this again after PostNcDestroy has.
void CDlgShowDetailInfo::DeleteViews()
{
    for (CIoViewBase*& p : m_apViews) {
        delete p;
        p = nullptr;
    }
}

void CDlgShowDetailInfo::PostNcDestroy()
{
    // The frame may hold page 1's view as its time filter view. The pointer is cleared before the
    // view is deleted, and left alone when it belongs to another view.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); pMain && m_apViews[1] &&
                                                                       pMain->m_pTimeFilterView == m_apViews[1])
        pMain->m_pTimeFilterView = nullptr;
    // The views go with the window, while the session they listen to is still there.
    DeleteViews();
    CDialogEx::PostNcDestroy();
}

CString CDlgShowDetailInfo::GetPageTitle(int iPage)
{
    if (iPage < 0 || iPage >= kPageCount)
        return CString();
    return CLanguage::GetInistance().TranslateText(kPages[iPage].key, kPages[iPage].title);
}

CIoViewBase* CDlgShowDetailInfo::GetPageView(int iPage) const
{
    return iPage >= 0 && iPage < kPageCount ? m_apViews[iPage] : nullptr;
}

BOOL CDlgShowDetailInfo::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    for (int i = 0; i < kPageCount; ++i) {
        CIoViewBase* pView = NewPageView(i);
        pView->SetCenterManager(pCenter);
        if (auto* pTable = DYNAMIC_DOWNCAST(CIoViewFenJiaBiao, pView))
            pTable->SetNoRButtonDown(1);
        else if (auto* pDeals = DYNAMIC_DOWNCAST(CIoViewTimeSale, pView))
            pDeals->SetInDetailDialog(1);
        // A view whose window can't be made leaves a null slot; ShowMerchDetail then hands the
        // merchandise to no view, and LayoutPages skips the slot.
        if (!pView->Create(WS_CHILD | WS_VISIBLE | 0x100, this, CRect(), kPages[i].nId)) {
            delete pView;
            pView = nullptr;
        }
        m_apViews[i] = pView;
    }
    // The minute tick query page: no menu, its filter panel, and the frame's filter and
    // day-tick commands reach it.
    if (auto* pQuery = DYNAMIC_DOWNCAST(CIoViewFenShiChaJia, m_apViews[1])) {
        pQuery->SetNoContextMenu(1);
        pQuery->SetFilterBar(1);
        if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); pMain && !pMain->m_pTimeFilterView)
            pMain->m_pTimeFilterView = pQuery;
    }
    // With no merchandise set so far, 600000 of market 1 becomes the current one; it isn't passed
    // to a view here.
    if (!m_pMerch && pCenter)
        if (CMerchManager* pMerchs = pCenter->GetMerchManager())
            m_pMerch = pMerchs->FindMerch(L"600000", 1);
    if (m_apViews[m_iPage])
        m_apViews[m_iPage]->SetFocus();
    SetWindowTextEx(GetPageTitle(m_iPage));
    MoveWindow(0, 0, 855, 500);
    CenterWindow();
    LayoutPages();
    return TRUE;
}

void CDlgShowDetailInfo::ShowMerchDetail(int iPage, CMerch* pMerch)
{
    if (iPage < 0 || iPage >= kPageCount)
        return;
    // The page must be set before the title is made, because SetTitleForMerch takes the page name
    // from m_iPage.
    m_iPage = iPage;
    SetTitleForMerch(pMerch);
    m_pMerch = pMerch;
    // For null merchandise the page still switches, but the title and the view keep what they had.
    if (pMerch && m_apViews[0] && m_apViews[1] && m_apViews[2]) {
        if (auto* pTable = DYNAMIC_DOWNCAST(CIoViewFenJiaBiao, m_apViews[iPage])) {
            // The price-volume page shows the day as its answers bring it and asks anew.
            pTable->SetInDetailDialog(TRUE);
            pTable->SetMerch(pMerch);
        } else if (auto* pQuery = DYNAMIC_DOWNCAST(CIoViewFenShiChaJia, m_apViews[iPage])) {
            pQuery->SetMerch(pMerch);
        } else if (auto* pDeals = DYNAMIC_DOWNCAST(CIoViewTimeSale, m_apViews[iPage])) {
            // Asked anew also for the merchandise it shows already.
            pDeals->SetMerch(pMerch);
        } else {
            m_apViews[iPage]->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        }
    }
    LayoutPages();
}

void CDlgShowDetailInfo::SetTitleForMerch(CMerch* pMerch)
{
    if (!pMerch || !m_hWnd)
        return;
    CString StrMerch, StrTitle;
    StrMerch.Format(L"%s   %s", pMerch->GetCode().GetString(), CUtilTool::GetMerchNameUseLanguage(pMerch, 0).GetString());
    StrTitle.Format(L"%s(%s)", GetPageTitle(m_iPage).GetString(), StrMerch.GetString());
    SetWindowTextEx(StrTitle);
}

void CDlgShowDetailInfo::LayoutPages()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The current page fills the window; the others wait hidden.
    for (int i = 0; i < kPageCount; ++i) {
        CIoViewBase* pView = m_apViews[i];
        if (!pView || !pView->m_hWnd)
            continue;
        if (i == m_iPage) {
            pView->MoveWindow(rc);
            pView->ShowWindow(SW_SHOW);
        } else {
            pView->MoveWindow(CRect(0, 0, 0, 0));
            pView->ShowWindow(SW_HIDE);
        }
    }
}

bool CDlgShowDetailInfo::UiNotifyUpdate()
{
    SetTitleForMerch(m_pMerch);
    return false;
}

void CDlgShowDetailInfo::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) != 2 || !m_hWnd)
        return;
    ResetSkin(0);
    SetTitleForMerch(m_pMerch);
}

BOOL CDlgShowDetailInfo::PreTranslateMessage(MSG* pMsg)
{
    // MFC offers a message to the parents of its target window too, so a right click on a page is
    // swallowed here as well.
    if (pMsg->message == WM_RBUTTONDOWN)
        return TRUE;  // the pages have no menus here
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgShowDetailInfo::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutPages();
    Invalidate(FALSE);
}

void CDlgShowDetailInfo::HideDialog()
{
    // The price-volume page follows realtime deals again once it is no more shown here.
    if (m_iPage == 2)
        if (auto* pTable = DYNAMIC_DOWNCAST(CIoViewFenJiaBiao, m_apViews[2]))
            pTable->SetInDetailDialog(FALSE);
    ShowWindow(SW_HIDE);
}

void CDlgShowDetailInfo::OnClose()
{
    HideDialog();
}

// The base class isn't called, since it would end the dialog; the window and its views stay for
// the next request.
void CDlgShowDetailInfo::OnCancel()
{
    HideDialog();
}

void CDlgShowDetailInfo::OnOK()
{
    HideDialog();
}

BOOL CDlgShowDetailInfo::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, so no fill flickers under the page.
    return TRUE;
}

void CDlgShowDetailInfo::OnPaint()
{
    // No CPaintDC is made here, so the update region must be validated by hand; otherwise WM_PAINT
    // would keep coming.
    ValidateRect(nullptr);  // the pages paint themselves
}
