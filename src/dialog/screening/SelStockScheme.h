// The condition screener's schemes and their file ("selstock"): system schemes come from a
// public file, the user's own from a per-user one that the screener rewrites whole after every
// change (atomically, through TinyXML). A scheme names its merchandise by the range's name and
// keeps owned copies of its condition formulas with their parameter values. UI thread only.
#pragma once

#include "afx.h"
#include "centerhub/BlockManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CFormularContent;
class CMerch;
class CMerchManager;

// Names compared without regard to case (scheme maps, formula sets).
struct T_NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

// Owned formula copies, ordered by name without regard to case, one per name.
class CSelStockFormulas {
public:
    CSelStockFormulas() = default;
    CSelStockFormulas(const CSelStockFormulas& other) { CopyFrom(other); }
    CSelStockFormulas& operator=(const CSelStockFormulas& other);
    CSelStockFormulas(CSelStockFormulas&&) noexcept = default;
    CSelStockFormulas& operator=(CSelStockFormulas&&) noexcept = default;

    // Takes the copy over; false (the copy deleted) when one of that name is already held.
    bool Insert(std::unique_ptr<CFormularContent> pFormula);
    bool Contains(const CString& StrName) const;
    CFormularContent* Find(const CString& StrName) const;
    // Deletes the copy; false when it is not held.
    bool Remove(const CFormularContent* pFormula);
    void Clear() { m_aFormulas.clear(); }
    int Count() const { return int(m_aFormulas.size()); }
    bool Empty() const { return m_aFormulas.empty(); }
    CFormularContent* At(int i) const { return m_aFormulas[size_t(i)].get(); }
    // Fresh copies (Clone) of every formula, in the same order.
    void CopyFrom(const CSelStockFormulas& other);

private:
    std::vector<std::unique_ptr<CFormularContent>> m_aFormulas;
};

// One scheme: the screener's choices under a name.
struct T_SelStockScheme {
    CString m_StrFormulaName;   // the formula chosen in the combo boxes when saved
    int m_iPeriodIndex = 0;     // row of the period table
    int m_iAdvanced = 0;        // "高级选项"
    int m_iAllFormulas = 0;     // 1 AND, 0 OR
    int m_iUseDateRange = 0;
    int64_t m_iStartTime = -1;  // seconds (local calendar); -1 unset
    int64_t m_iEndTime = -1;
    int m_iRecentBars = 5;
    T_Block m_DestBlock;        // only its name is stored
    CString m_StrRangeName;     // block or market the merchandise came from
    std::vector<CMerch*> m_aMerchs;  // not stored: rebuilt from the range name
    CSelStockFormulas m_Formulas;
    int m_iSystem = 0;          // 1 for schemes of the public file
};

using CSelStockSchemeMap = std::map<CString, T_SelStockScheme, T_NoCaseLess>;

// What a read found.
struct T_SelStockReadResult {
    bool m_bRead = false;      // the file was there and parsed
    bool m_bDamaged = false;   // the (user) file was there but unreadable: set aside
    int m_iSchemes = 0;        // schemes taken
    int m_iRefused = 0;        // elements refused: a missing or invalid attribute, an unknown formula
};

namespace selstock {

// The two files: "selstock.xml" in the public and in the user's scheme folder.
CString PublicFilePath();
CString UserFilePath(const CString& StrUserName);

// Reads the schemes of a file into `Schemes` (a scheme of a name already there replaces it),
// marking them system or not. A user file (bSystem 0) that exists but does not parse is set
// aside before anything can be written over it (the user is told once). Merchandise are
// looked up through `pMerchs` (null: none).
T_SelStockReadResult ReadFile(const CString& StrPath, int bSystem, CMerchManager* pMerchs, CSelStockSchemeMap& Schemes);
T_SelStockReadResult ReadText(const std::string& StrUtf8, int bSystem, CMerchManager* pMerchs, CSelStockSchemeMap& Schemes);

// The document of the user schemes (system ones left out), in name order; the current scheme
// is marked selected. Written atomically; false when the file could not be replaced.
std::string BuildText(const CSelStockSchemeMap& Schemes, const CString& StrCurrent);
bool WriteFile(const CString& StrPath, const CSelStockSchemeMap& Schemes, const CString& StrCurrent);

// The merchandise of a range name: the system block of that name, else the user block, else
// the market; empty when none has it.
void MerchsOfRange(const CString& StrRangeName, CMerchManager* pMerchs, std::vector<CMerch*>& aMerchs);

// A decimal integer written whole ("12", "-1"); false for "", "1.5", "12a", overflow.
bool ParseWholeNumber(const char* pszText, int64_t& iValue);

}  // namespace selstock
