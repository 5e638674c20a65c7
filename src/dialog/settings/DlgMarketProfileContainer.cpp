/*
 * Supplies the market-profile specifics to the shared host window: ids, size, title, the view to
 * build and two hooks around its first merchandise. One slot pointer feeds the constructor, the
 * lookup and the show call, so all three agree on which window exists.
 */
#include "dialog/settings/DlgMarketProfileContainer.h"

#include "ioview/panels/IoViewMarketProfile.h"

IMPLEMENT_DYNCREATE(CDlgMarketProfileContainer, CDlgMerchViewHost)

namespace {
CDlgMerchViewHost* g_pMarketProfileDlg = nullptr;
}  // namespace

CDlgMarketProfileContainer::CDlgMarketProfileContainer(CWnd* pParent)
    : CDlgMerchViewHost({IDD, IDC_VIEW, kWidth, kHeight, L"dlgmarketprofilecontainer_809_0", L"四度空间"},
                        &g_pMarketProfileDlg, pParent)
{
}

CDlgMarketProfileContainer* CDlgMarketProfileContainer::GetOpen()
{
    // The downcast holds because the slot is private to this file and ShowInSlot fills it only
    // from the factory in ShowForMerch.
    return static_cast<CDlgMarketProfileContainer*>(OpenInSlot(&g_pMarketProfileDlg));
}

int CDlgMarketProfileContainer::ShowForMerch(CMerch* pMerch)
{
    return ShowInSlot(&g_pMarketProfileDlg, pMerch,
                      [](CWnd* pParent) -> CDlgMerchViewHost* { return new CDlgMarketProfileContainer(pParent); });
}

CIoViewMarketProfile* CDlgMarketProfileContainer::GetView() const
{
    return static_cast<CIoViewMarketProfile*>(HostedView());
}

CIoViewBase* CDlgMarketProfileContainer::MakeView()
{
    return new CIoViewMarketProfile;
}

void CDlgMarketProfileContainer::OnViewReady()
{
    HostedView()->OnVDataForceUpdate();
}

void CDlgMarketProfileContainer::OnViewCreated()
{
    GetView()->SetHostedInDialog(TRUE);
}
