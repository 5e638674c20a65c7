/*
 * Supplies the shared host base with the hourglass view, its size and its title. The constructor,
 * GetOpen and ShowForMerch must all use the same slot, since that is how a later request finds the
 * window already made.
 */
#include "dialog/settings/DlgHourGlass.h"

#include "ioview/chart/IoViewHourGlass.h"

IMPLEMENT_DYNAMIC(CDlgHourGlass, CDlgMerchViewHost)

namespace {
CDlgMerchViewHost* g_pHourGlassDlg = nullptr;
}  // namespace

CDlgHourGlass::CDlgHourGlass(CWnd* pParent)
    : CDlgMerchViewHost({IDD, IDC_VIEW, kWidth, kHeight, L"dlghourglass_891_0", L"市场轮廓"}, &g_pHourGlassDlg, pParent)
{
}

CDlgHourGlass* CDlgHourGlass::GetOpen()
{
    return static_cast<CDlgHourGlass*>(OpenInSlot(&g_pHourGlassDlg));
}

int CDlgHourGlass::ShowForMerch(CMerch* pMerch)
{
    return ShowInSlot(&g_pHourGlassDlg, pMerch, [](CWnd* pParent) -> CDlgMerchViewHost* { return new CDlgHourGlass(pParent); });
}

hourclass::CIoViewHourGlass* CDlgHourGlass::GetView() const
{
    return static_cast<hourclass::CIoViewHourGlass*>(HostedView());
}

CIoViewBase* CDlgHourGlass::MakeView()
{
    return new hourclass::CIoViewHourGlass;
}

// Runs once the view exists, so GetView needs no null test here.
void CDlgHourGlass::OnViewCreated()
{
    GetView()->SetHostedInDialog(TRUE);
}
