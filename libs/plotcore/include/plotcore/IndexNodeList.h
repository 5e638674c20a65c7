// One output line of an indicator shown in a chart: its curve, the nodes computed over every
// bar and the node sequence the curve draws (the shown bars only).
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "plotcore/NodeSequence.h"

class CChartCurve;

class CIndexNodeList {
public:
    CIndexNodeList() = default;
    // The node sequence is the line's own; the curve belongs to its region.
    ~CIndexNodeList() { delete m_pNodesShow; }
    CIndexNodeList(const CIndexNodeList&) = delete;
    CIndexNodeList& operator=(const CIndexNodeList&) = delete;

    CString m_StrExtraData;          // the line's text (DRAWTEXT)
    CStringArray m_aStrExtraData;    // per-bar texts
    CChartCurve* m_pCurve = nullptr;
    CArray<CNodeData, CNodeData&> m_aNodesFull;  // one node per bar of the whole series
    CNodeSequence* m_pNodesShow = nullptr;
};
