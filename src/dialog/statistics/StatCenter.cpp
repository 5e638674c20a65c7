/*
 * Looks the manager up afresh on each call and keeps no copy, so callers must test the result for
 * null.
 */
#include "dialog/statistics/StatCenter.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"

CAbsCenterManager* StatCenterManager()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (CAbsCenterManager* p = pMain->GetCenterManager())
            return p;
    const auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}
