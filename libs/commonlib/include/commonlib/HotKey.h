// The keyboard spirit's entries (quick search) and their matching test.
#pragma once

#include "afxstr.h"

#include <cstdint>
#include <map>
#include <vector>

class CMarket;

enum E_HotKeyType {
    EHKTMerch = 0,       // a merchandise
    EHKTShortCut = 1,    // a function key ("01" ...)
    EHKTBlockName = 2,   // a block found by name
    EHKTIndex = 3,       // an indicator
    EHKTBlock = 4,       // a block
    EHKTLogicBlock = 5,
    EHKTCount = 6        // stands for every kind where a kind chooses records
};

// How an input matched; smaller ranks first.
enum E_MatchSuccType {
    EMSTCode = 0,        // the key text (a code) begins with the input
    EMSTSpell = 1,       // pinyin initials or short name begin with the input
    EMSTName = 2,        // the name begins with the input
    EMSTCodeIn = 3,      // the key text holds the input further on
    EMSTSpellIn = 4,     // the initials hold it further on
    EMSTNameIn = 5,      // the name holds it further on
    EMSTNone = 100
};

class CHotKey {
public:
    CHotKey() = default;
    CHotKey(E_HotKeyType type, const CString& key, const CString& name, const CString& param = CString(),
            int marketId = 0)
        : m_eHotKeyType(type), m_StrKey(key), m_StrName(name), m_StrParam(param.IsEmpty() ? key : param),
          m_iMarketId(marketId)
    {
    }

    E_HotKeyType m_eHotKeyType = EHKTMerch;
    CString m_StrKey;        // the key text shown first (a code, "01"...)
    CString m_StrName;       // the name
    CString m_StrParam;      // the target: merchandise code, block or indicator name
    CString m_StrShortName;  // a short name given with the record (server pinyin)
    std::vector<CString> m_aSpells;  // pinyin initials of the name, every reading
    int m_iMarketId = 0;
    int m_iPos = 0;          // index in the table while matching
    int m_iShowId = 0;       // show order (smaller first)
    CMarket* m_pMarket = nullptr;
    int m_iFlag = 0;         // kind-specific data (an indicator's flag word...)
    int m_iFormulaKind = 0;  // indicators: the formula's kind (0 indicator, 1 screening, 2 trading, 3 K-line colouring)

    // Matches `input` (trimmed and upper-cased here) against the key text, the
    // short name and pinyin initials (computed from the name when none were
    // given), and the name: nonzero on a match, with `exact` nonzero when a whole
    // field equals the input, `position` the index of the match in its field and
    // `type` how it matched. A text matching a longer input also matches every
    // prefix of that input.
    int IsMatchEx(const CString& input, unsigned int& exact, int& position, E_MatchSuccType& type) const;
    bool IsMatch(const CString& input) const;
};

// The show order of two entries: show id, then key text without regard to case.
bool CompShowId(const CHotKey& a, const CHotKey& b);

// The key of the hot-key maps of the line-5 program: ordered by market, key text without
// regard to case, type, then second text without regard to case; keys equal in all four name
// one entry.
struct T_ShortKey {
    T_ShortKey() = default;
    T_ShortKey(const CString& StrKey, const CString& StrKey2, int32_t iMarketId, int32_t iType)
        : m_StrKey(StrKey), m_StrKey2(StrKey2), m_iMarketId(iMarketId), m_iType(iType)
    {
    }
    CString m_StrKey;
    CString m_StrKey2;
    int32_t m_iMarketId = 0;
    int32_t m_iType = 6;
    bool operator<(const T_ShortKey& o) const;
};
typedef std::map<T_ShortKey, CHotKey> CHotKeyMap;

// Files an entry under its key (key text, no second text, its market, iType); one there
// already under an equal key is replaced.
void AddHotKeyToMap(CHotKeyMap& mapHotKeys, const CHotKey& HotKey, int32_t iType);
// Every entry of a list, each under its own kind as the type.
void AddHotKeysToMap(CHotKeyMap& mapHotKeys, const CHotKey* pHotKeys, size_t nCount);
