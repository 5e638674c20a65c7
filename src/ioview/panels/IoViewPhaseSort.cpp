#include "ioview/panels/IoViewPhaseSort.h"

#include "centerhub/BlockConfig.h"

IMPLEMENT_DYNCREATE(CIoViewPhaseSort, CIoViewBase)

T_PhaseSortParam::T_PhaseSortParam()
    : m_iBlockId(CBlockConfig::GetDefaultMarketlClassBlockPseudoId()), m_TimeEnd(CGmtTime::GetCurrentTime())
{
    m_TimeStart = m_TimeEnd - CGmtTimeSpan(30, 0, 0, 0);
    SaveDay(m_TimeStart);
}

bool T_PhaseSortParam::IsValid() const
{
    return CBlockConfig::Instance()->FindBlock(m_iBlockId) != nullptr && m_TimeStart <= m_TimeEnd && m_iSortType >= 0 &&
           m_iSortType <= 3;
}

bool T_PhaseSortParam::IsSameRange(const T_PhaseSortParam& Other) const
{
    return m_iBlockId == Other.m_iBlockId && m_TimeStart == Other.m_TimeStart && m_TimeEnd == Other.m_TimeEnd &&
           (m_bPreWeight != 0) == (Other.m_bPreWeight != 0);
}

CIoViewPhaseSort::CIoViewPhaseSort()
{
    m_Param.m_TimeStart = m_Param.m_TimeEnd + CGmtTimeSpan(1, 0, 0, 0);
}

bool CIoViewPhaseSort::ApplyPhaseSortParam(const T_PhaseSortParam& Param)
{
    if (!Param.IsValid())
        return false;
    m_Param = Param;
    return true;
}
