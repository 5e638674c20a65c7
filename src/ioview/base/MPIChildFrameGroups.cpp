// The merchandise lists the line-5 view library keeps per view group of a page; they live as
// long as the page.
#include "ioview/base/MPIChildFrame.h"

#include <algorithm>

// An empty list is ignored, so the list stored earlier for that group stays in force. A non-empty
// one replaces it whole; only the pointers are copied.
void CMPIChildFrame::SetGroupMerchs(int iGroupId, const std::vector<CMerch*>& aMerchs)
{
    if (!aMerchs.empty())
        m_mapGroupMerchs[iGroupId] = aMerchs;
}

// Steps round the group's list in a circle. An unknown group, an empty list, a null merch or one
// not in the list gives null.
CMerch* CMPIChildFrame::GetGroupNextMerch(int iGroupId, bool bNext, const CMerch* pMerch) const
{
    const auto it = m_mapGroupMerchs.find(iGroupId);
    if (it == m_mapGroupMerchs.end() || it->second.empty() || !pMerch)
        return nullptr;
    const std::vector<CMerch*>& a = it->second;
    const int n = int(a.size());
    if (bNext) {
        // With three entries, the one after index 2 is (2 + 1) % 3 = 0.
        for (int i = 0; i < n; ++i)
            if (a[size_t(i)] == pMerch)
                return a[size_t((i + 1) % n)];
    } else {
        // Adding n keeps the index from going negative: with three entries, the one before index 0
        // is (0 + 3 - 1) % 3 = 2.
        for (int i = n - 1; i >= 0; --i)
            if (a[size_t(i)] == pMerch)
                return a[size_t((i + n - 1) % n)];
    }
    return nullptr;
}

bool CMPIChildFrame::IsMerchInGroup(int iGroupId, const CMerch* pMerch) const
{
    const auto it = m_mapGroupMerchs.find(iGroupId);
    return pMerch && it != m_mapGroupMerchs.end() && std::find(it->second.begin(), it->second.end(), pMerch) != it->second.end();
}
