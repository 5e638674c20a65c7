// The page's merchandise lists of the view library's groups: views of a group step through
// their group's list with the next and previous keys.
#include "ioview/base/MPIChildFrame.h"

#include <algorithm>

void CMPIChildFrame::SetGroupMerchs(int iGroupId, const std::vector<CMerch*>& aMerchs)
{
    if (!aMerchs.empty())
        m_mapGroupMerchs[iGroupId] = aMerchs;
}

CMerch* CMPIChildFrame::GetGroupNextMerch(int iGroupId, bool bPrev, CMerch* pCurrent) const
{
    const auto it = m_mapGroupMerchs.find(iGroupId);
    if (!pCurrent || it == m_mapGroupMerchs.end() || it->second.empty())
        return nullptr;
    const std::vector<CMerch*>& a = it->second;
    if (bPrev) {
        const auto at = std::find(a.rbegin(), a.rend(), pCurrent);
        if (at == a.rend())
            return nullptr;
        return std::next(at) == a.rend() ? a.back() : *std::next(at);
    }
    const auto at = std::find(a.begin(), a.end(), pCurrent);
    if (at == a.end())
        return nullptr;
    return std::next(at) == a.end() ? a.front() : *std::next(at);
}

bool CMPIChildFrame::IsMerchInGroup(int iGroupId, const CMerch* pMerch) const
{
    const auto it = m_mapGroupMerchs.find(iGroupId);
    return pMerch && it != m_mapGroupMerchs.end() && std::find(it->second.begin(), it->second.end(), pMerch) != it->second.end();
}
