// The selection worker's center manager in the program: the document's.
#include "dialog/screening/BarSelectStock.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"

CAbsCenterManager* BssAppCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}
