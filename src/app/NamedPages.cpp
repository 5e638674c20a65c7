/*
 * Holds the constant table of named pages and looks it up both ways: type to name by direct index,
 * name to type by a linear search.
 */
#include "app/NamedPages.h"

const std::array<T_NamedPage, kNamedPageCount> gNamedPages = {{
    {0, L"BaoJiaLieBiao"},
    {1, L"KXianFenXi"},
    {2, L"FenShiZouShi"},
    {3, L"XinWenZiXun"},
    {4, L"JieDuanPaiHang"},
    {5, L"TaoLiKXian"},
    {6, L"TaoLiFenShi"},
    {7, L"TaoLiBaoJiaBiao"},
    {8, L"HangQing"},
    {9, L"GangGuKXian"},
    {10, L"GangGuFenShi"},
    {11, L"ShanDianTu"},
    {12, L"GangGuShanDianTu"},
}};

CString gDefaultCfmName(L"ShouYe");

void GetNamedPageNames(CStringArray& aNames)
{
    aNames.RemoveAll();
    for (const T_NamedPage& p : gNamedPages)
        aNames.Add(p.name);
}

bool GetNamedPageName(int iPageType, CString& StrName)
{
    // Rejects -1 or 13 before the cast to size_t, which would turn a negative type into a huge
    // index.
    if (iPageType < 0 || iPageType >= kNamedPageCount)
        return false;
    StrName = gNamedPages[size_t(iPageType)].name;
    return true;
}

int GetNamedPageType(const CString& StrName)
{
    for (const T_NamedPage& p : gNamedPages)
        if (p.name.CompareNoCase(StrName) == 0)
            return p.pageType;
    return kNamedPageNone;
}
