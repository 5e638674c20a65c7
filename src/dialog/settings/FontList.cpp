#include "dialog/settings/FontList.h"

namespace {
CFontList* g_pFontList = nullptr;
}

void CFontList::Create()
{
    static CFontList s_List;
    g_pFontList = &s_List;
}

CFontList* CFontList::GetInstance()
{
    return g_pFontList;
}
