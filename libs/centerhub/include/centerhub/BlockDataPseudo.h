// The columns of the block list: which figure of a block's T_LogicBlock each column shows, the
// default column set and its captions, and the server sort field a column maps to.
#pragma once

#include "afxcoll.h"
#include "afxstr.h"
#include "plugquote/PluginComm.h"

class CBlockDataPseudo {
public:
    // The column kinds. 0 to 2 are the row number, the block id and its name; the figures follow.
    enum E_Header {
        EHNo = 0,
        EHId = 1,
        EHName = 2,
        EHRisePercent = 3,   // members' change %, weighted
        EHLeadRise = 4,      // the leading stock's change %
        EHRiseCount = 8,     // rising members
        EHFallCount = 9,     // falling members
        EHLeadName = 10,     // the leading stock
        EHAmplitude = 11,    // amplitude %
        EHVolume = 12,
        EHAmount = 13,
        EHTurnover = 15,     // a fraction (shown times 100)
        EHRise = 17,         // members' change as a fraction (shown times 100)
        EHRiseOfAll = 20,    // rising members over all members (never sorted)
        EHRiseRatio = 23,    // rising over traded members (a fraction)
        EHNetBuyRatio = 24,  // bought minus sold over the volume (a fraction)
    };

    explicit CBlockDataPseudo(const T_LogicBlock& Data) : m_Data(Data) {}

    // The figure of a column kind; false when the kind carries none (0, 1, 2, 10, 20, unknown).
    bool GetColValue(int eHeader, float& fValue) const;

    // The default columns, in order, and their captions in the current language (same length).
    static void GetDefaultColArray(CArray<int, int>& aHeaders);
    static void GetDefaultColNames(CStringArray& aNames);
    // The columns of a block class (a top block of the block tree: industries, concepts,
    // territories, styles) and their captions; the default set for any other id.
    static void GetColArrayByClassId(int iClassId, CArray<int, int>& aHeaders);
    static void GetColNamesByClassId(int iClassId, CStringArray& aNames);
    static CString GetHeaderName(int eHeader);
    // The captions are kept once made; a language change makes them again.
    static void ResetInitializeHeaderNameMap();

    // The block sort field of a column kind; false for a kind the server does not sort by.
    static bool ConvertNativeHeaderToSortHeader(int eHeader, E_BlockSort& eSort);

private:
    const T_LogicBlock& m_Data;
};
