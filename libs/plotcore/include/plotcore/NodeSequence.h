// Chart nodes: one value record per bar (or minute, or tick), kept in time order in a
// node sequence that curves draw from.
#pragma once

#include "afx.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

class CKLine;
class CChartCurve;

// A value no curve draws: indicator outputs mark their warm-up bars and gaps this way
// (indicalc's kIndexInvalid, FLT_MAX).
constexpr float KInvalidNodeValue = 3.402823466e+38f;
inline bool IsValidNodeValue(float f)
{
    return std::fabs(f) < 1e30f;  // false for infinities and NaN too
}

// Node flags.
enum E_NodeFlag : uint32_t {
    ENFNone = 0,
    ENFInvalid = 0x1,     // nothing is drawn for the node
    ENFSelected = 0x2,
    ENFFake = 0x4,        // a place holder (trend minutes not traded yet)
    ENFColorOwn = 0x8,    // m_clrNode overrides the drawer's colour
    ENFEpsilonValue = 0x20,  // the indicator value is exactly 2^-23 (formulas use it as a marker)
};

class CNodeData {
public:
    int64_t m_iID = 0;        // the node's time (seconds, UTC) or ordinal
    float m_fOpen = 0;
    float m_fClose = 0;
    float m_fHigh = 0;
    float m_fLow = 0;
    float m_fAvg = 0;
    float m_fVolume = 0;
    float m_fAmount = 0;
    float m_fHold = 0;
    uint32_t m_dwFlag = 0;
    COLORREF m_clrNode = CLR_INVALID;
    // Indicator curves keep their values in m_fClose and the line's extra arrays here
    // (IndexOutToNodes).
    float m_fValue2 = KInvalidNodeValue;
    float m_fValue3 = KInvalidNodeValue;
    float m_fValue4 = KInvalidNodeValue;
    int m_iRiseFall = 0;  // +1 the bar rose, -1 it fell, 0 level (volume sticks colour by it)
    float m_fExtra = 0;   // a value some indicator lines carry beside the bar's own

    bool IsInvalid() const { return (m_dwFlag & ENFInvalid) != 0 || !IsValidNodeValue(m_fClose); }
};

// A bar as a node (time = the bar's time in seconds).
void KLine2NodeData(const CKLine& kline, CNodeData& node);

class CNodeSequence {
public:
    CNodeSequence() = default;
    virtual ~CNodeSequence();
    CNodeSequence(const CNodeSequence&) = delete;
    CNodeSequence& operator=(const CNodeSequence&) = delete;

    int GetSize() const { return int(m_aNodes.size()); }
    bool GetAt(int i, CNodeData& node) const;
    CNodeData* GetNodes() { return m_aNodes.empty() ? nullptr : m_aNodes.data(); }
    const CNodeData* GetNodes() const { return m_aNodes.empty() ? nullptr : m_aNodes.data(); }
    std::vector<CNodeData>& GetArray() { return m_aNodes; }
    void Add(const CNodeData& node) { m_aNodes.push_back(node); }
    bool SetAt(int i, const CNodeData& node);
    void SetSize(int n) { m_aNodes.resize(size_t(n < 0 ? 0 : n)); }
    void RemoveAll() { m_aNodes.clear(); }

    // Exact look-up by id: the index or -1.
    int Lookup(int64_t iID) const;
    // Nearest look-up: iPos gets the index of the node nearest to iID (the earlier one on
    // a tie), -1 when the sequence is empty; returns true only for an exact match.
    bool LookupEx(int64_t iID, int& iPos) const;

    void SetName(const CString& StrName) { m_StrName = StrName; }
    const CString& GetName() const { return m_StrName; }
    // The rights-adjustment word shown after the name of a K-line curve (" (前复权) ").
    void SetWeightName(const CString& Str) { m_StrWeightName = Str; }
    const CString& GetWeightName() const { return m_StrWeightName; }
    // Texts around the name in a title ("MA5" + ":12.34").
    void SetNamePrefix(const CString& Str) { m_StrNamePrefix = Str; }
    const CString& GetNamePrefix() const { return m_StrNamePrefix; }
    void SetNamePostfix(const CString& Str) { m_StrNamePostfix = Str; }
    const CString& GetNamePostfix() const { return m_StrNamePostfix; }
    // How the postfix writes a value (":" and the value in the indicator's own units and
    // decimals), so that the value of the node under the cross reads like the newest one.
    using PostfixFormat = std::function<CString(float)>;
    void SetNamePostfixFormat(PostfixFormat fn) { m_fnPostfixFormat = std::move(fn); }
    bool HasNamePostfixFormat() const { return bool(m_fnPostfixFormat); }
    CString FormatNamePostfix(float fValue) const { return m_fnPostfixFormat ? m_fnPostfixFormat(fValue) : CString(); }
    // The two texts of a band (a cloud indicator's upper and lower line).
    void SetTexts(const CString& Str1, const CString& Str2) { m_StrText1 = Str1, m_StrText2 = Str2; }
    const CString& GetText1() const { return m_StrText1; }
    const CString& GetText2() const { return m_StrText2; }
    void SetUserData(void* p) { m_pUserData = p; }
    void* GetUserData() const { return m_pUserData; }

    // Curves that draw this sequence (kept by CChartCurve::AttatchNodes).
    void AttatchCurve(CChartCurve* pCurve);
    void DetachCurve(CChartCurve* pCurve);
    int GetAttatchedCurveNum() const { return int(m_aCurves.size()); }
    CChartCurve* GetAttatchedCurve(int i) const;
    // Detaches the sequence from every curve drawing it (before it is deleted).
    void DumpAttatchedCurves();

private:
    std::vector<CNodeData> m_aNodes;
    CString m_StrName;
    CString m_StrWeightName;
    CString m_StrNamePrefix, m_StrNamePostfix;
    PostfixFormat m_fnPostfixFormat;
    CString m_StrText1, m_StrText2;
    void* m_pUserData = nullptr;
    std::vector<CChartCurve*> m_aCurves;
};
