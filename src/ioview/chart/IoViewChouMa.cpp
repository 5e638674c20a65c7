#include "ioview/chart/IoViewChouMa.h"

#include <vector>

IMPLEMENT_DYNCREATE(CIoViewChouMa, CIoViewChart)

int DispatchKLineEventToChouMaViews(CIoViewBase* pFrom, const T_ChartUpdateMsg& Msg)
{
    CFrameWnd* pFrame = pFrom && pFrom->m_hWnd ? pFrom->GetParentFrame() : nullptr;
    if (!pFrame)
        return 0;
    std::vector<CIoViewChouMa*> aViews;
    ::EnumChildWindows(
        pFrame->GetSafeHwnd(),
        [](HWND h, LPARAM l) -> BOOL {
            CWnd* pWnd = CWnd::FromHandlePermanent(h);
            if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CIoViewChouMa)))
                reinterpret_cast<std::vector<CIoViewChouMa*>*>(l)->push_back(static_cast<CIoViewChouMa*>(pWnd));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&aViews));
    int iReached = 0;
    for (CIoViewChouMa* p : aViews)
        if (p->GetIoViewGroupId() == pFrom->GetIoViewGroupId()) {
            p->OnKLineEvent(Msg);
            ++iReached;
        }
    return iReached;
}
