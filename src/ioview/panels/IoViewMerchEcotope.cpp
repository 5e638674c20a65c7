#include "ioview/panels/IoViewMerchEcotope.h"

IMPLEMENT_DYNCREATE(CIoViewMerchEcotope, CIoViewBase)

int CIoViewMerchEcotope::GetPreferredHeight() const
{
    const bool bHasText = !m_StrText.IsEmpty();
    if (m_iDisplayMode == 1)
        return (m_bHasRelatedMerchs || bHasText) ? 60 : 0;
    if (m_iDisplayMode == 2)
        return bHasText ? 30 : 0;
    return 30;
}
