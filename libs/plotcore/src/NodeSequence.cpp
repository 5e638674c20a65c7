/*
 * Stores chart nodes in ascending order of id and finds them by binary search. K-lines are turned
 * into nodes here, with the bar's time as the id. A sequence also lists the curves attached to it,
 * without owning them, and cuts those links when it is destroyed so that no listed curve keeps
 * pointing at it.
 */
#include "plotcore/NodeSequence.h"

#include "plotcore/ChartCurve.h"
#include "quotemodel/KLine.h"

#include <algorithm>

void KLine2NodeData(const CKLine& kline, CNodeData& node)
{
    node = CNodeData();
    node.m_iID = kline.m_TimeCurrent.GetTime();
    node.m_fOpen = kline.m_fPriceOpen;
    node.m_fClose = kline.m_fPriceClose;
    node.m_fHigh = kline.m_fPriceHigh;
    node.m_fLow = kline.m_fPriceLow;
    node.m_fAvg = kline.m_fPriceAvg;
    node.m_fVolume = kline.m_fVolume;
    node.m_fAmount = kline.m_fAmount;
    node.m_fHold = kline.m_fHold;
    // Compares the bar's close with its own open, not with the previous close: open 10.0 and close
    // 10.2 give 1.
    node.m_iRiseFall = kline.m_fPriceClose > kline.m_fPriceOpen ? 1 : (kline.m_fPriceClose < kline.m_fPriceOpen ? -1 : 0);
}

CNodeSequence::~CNodeSequence()
{
    DumpAttatchedCurves();
}

bool CNodeSequence::GetAt(int i, CNodeData& node) const
{
    if (i < 0 || i >= GetSize())
        return false;
    node = m_aNodes[size_t(i)];
    return true;
}

// The caller keeps the ids ascending when replacing a node, as both lookups depend on that order.
bool CNodeSequence::SetAt(int i, const CNodeData& node)
{
    if (i < 0 || i >= GetSize())
        return false;
    m_aNodes[size_t(i)] = node;
    return true;
}

int CNodeSequence::Lookup(int64_t iID) const
{
    auto it = std::lower_bound(m_aNodes.begin(), m_aNodes.end(), iID,
                               [](const CNodeData& n, int64_t id) { return n.m_iID < id; });
    return (it != m_aNodes.end() && it->m_iID == iID) ? int(it - m_aNodes.begin()) : -1;
}

// Returns true for an exact match alone, but iPos is usable whenever the sequence has nodes. With
// ids 10, 20, 30: 15 gives position 0, 16 gives 1 and 99 gives 2, each with false.
bool CNodeSequence::LookupEx(int64_t iID, int& iPos) const
{
    iPos = -1;
    if (m_aNodes.empty())
        return false;
    auto it = std::lower_bound(m_aNodes.begin(), m_aNodes.end(), iID,
                               [](const CNodeData& n, int64_t id) { return n.m_iID < id; });
    int i = int(it - m_aNodes.begin());
    if (i == GetSize()) {
        iPos = i - 1;
        return false;
    }
    if (m_aNodes[size_t(i)].m_iID == iID) {
        iPos = i;
        return true;
    }
    // Between i - 1 and i: the nearer one, the earlier on a tie.
    if (i > 0 && iID - m_aNodes[size_t(i - 1)].m_iID <= m_aNodes[size_t(i)].m_iID - iID)
        --i;
    iPos = i;
    return false;
}

void CNodeSequence::AttatchCurve(CChartCurve* pCurve)
{
    if (pCurve && std::find(m_aCurves.begin(), m_aCurves.end(), pCurve) == m_aCurves.end())
        m_aCurves.push_back(pCurve);
}

void CNodeSequence::DetachCurve(CChartCurve* pCurve)
{
    m_aCurves.erase(std::remove(m_aCurves.begin(), m_aCurves.end(), pCurve), m_aCurves.end());
}

CChartCurve* CNodeSequence::GetAttatchedCurve(int i) const
{
    return i >= 0 && i < int(m_aCurves.size()) ? m_aCurves[size_t(i)] : nullptr;
}

void CNodeSequence::DumpAttatchedCurves()
{
    // The list is emptied first because AttatchNodes may call back into DetachCurve, which would
    // change the vector during the loop. Curves that have moved on to another sequence are left
    // alone.
    std::vector<CChartCurve*> a;
    a.swap(m_aCurves);
    for (CChartCurve* p : a)
        if (p->GetNodes() == this)
            p->AttatchNodes(nullptr);
}
