// The phase ranking list. For now the frame only needs its kind and its parameters; the list
// and its calculation come with the feature panels.
#pragma once

#include "commonlib/GmtTime.h"
#include "ioview/base/IoViewBase.h"

// The parameters of one phase ranking: the block ranked, the days, rights adjustment and the
// figure ranked by (0 rise, 1 turnover, 2 volume change, 3 amplitude).
struct T_PhaseSortParam {
    // The default market-class block, the last 30 days up to now, rights adjusted, by rise.
    T_PhaseSortParam();

    int m_iBlockId = -1;
    CGmtTime m_TimeStart;
    CGmtTime m_TimeEnd;
    int m_bPreWeight = 1;
    int m_iSortType = 0;

    // Its block exists, the start is not after the end and the figure is one of the four.
    bool IsValid() const;
    // The same block, days and rights adjustment (the figure ranked by aside).
    bool IsSameRange(const T_PhaseSortParam& Other) const;
};

class CIoViewPhaseSort : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewPhaseSort)
public:
    IOVIEW_PLAIN_OPERATIONS()

    // A new list has no valid parameters: nothing is ranked before some are given.
    CIoViewPhaseSort();

    const T_PhaseSortParam& GetPhaseSortParam() const { return m_Param; }
    // Takes valid parameters as the ones ranked by; false (nothing changes) for invalid ones.
    bool ApplyPhaseSortParam(const T_PhaseSortParam& Param);

private:
    T_PhaseSortParam m_Param;
};
