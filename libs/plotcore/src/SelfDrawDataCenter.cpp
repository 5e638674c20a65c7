/*
 * Keeps one lazily created data center and the web address it is given, if acceptable.
 */
#include "plotcore/SelfDrawDataCenter.h"

#include <memory>

namespace {

std::unique_ptr<CSelfDrawDataCenter>& TheCenter()
{
    static std::unique_ptr<CSelfDrawDataCenter> p;
    return p;
}

}  // namespace

CSelfDrawDataCenter* CSelfDrawDataCenter::Instance()
{
    if (!TheCenter())
        TheCenter().reset(new CSelfDrawDataCenter);
    return TheCenter().get();
}

// Null before the first Instance() call and after DelInstance().
CSelfDrawDataCenter* CSelfDrawDataCenter::PureInstance()
{
    return TheCenter().get();
}

void CSelfDrawDataCenter::DelInstance()
{
    TheCenter().reset();
}

bool CSelfDrawDataCenter::InitSelfDrawService(const CString& StrAddress)
{
    CString StrScheme = StrAddress.Left(8);
    StrScheme.MakeLower();
    const bool bWeb = (StrScheme.Left(7) == L"http://" && StrAddress.GetLength() > 7) ||
                      (StrScheme == L"https://" && StrAddress.GetLength() > 8);
    // A rejected address also erases the earlier one.
    m_StrAddress = bWeb ? StrAddress : CString();
    return bWeb;
}
