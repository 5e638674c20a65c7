// Which indicators a K-line chart showed, per kind of merchandise and per cycle, so that a
// cycle or merchandise change brings back the indicators last used there; kept in the chart's
// element as <IndexSnapshoot>.
#pragma once

#include "afx.h"

#include <map>
#include <vector>

class CMerch;
class TiXmlNode;

struct T_IndexSnapshootItem {
    bool bMain = false;  // shown in the main region
    CString StrFormular;
    int iFormularType = 0;
    int iAdapterMerchType = 0;
};

struct T_IndexSnapshootList {
    static constexpr int kNoInterval = 14;
    static constexpr int kNoMerchType = 22;
    int iTimeInterval = kNoInterval;  // E_NodeTimeInterval
    int iMerchType = kNoMerchType;    // E_ReportType of the merchandise's market
    std::vector<T_IndexSnapshootItem> aItems;
};

class CIndexSnapshoot {
public:
    void SetEnabled(bool b) { m_bEnabled = b; }
    bool IsEnabled() const { return m_bEnabled; }

    // Stores the list under its merchandise type and interval, replacing the one there.
    void SetItem(const T_IndexSnapshootList& List);
    // The stored list, or an empty list (interval 14, type 22).
    const T_IndexSnapshootList& GetItem(int iMerchType, int iTimeInterval) const;
    bool HasMerchType(const CMerch* pMerch) const;
    static int GetMerchType(const CMerch* pMerch);

    // The <IndexSnapshoot> element; StrXml is left alone when nothing is stored.
    void ToXmlString(CString& StrXml);
    // Reads an <IndexSnapshoot> element; what it does not name stays as it was.
    void FromXml(TiXmlNode* pNode);

    const std::map<int, std::vector<T_IndexSnapshootList>>& GetLists() const { return m_mapLists; }

private:
    T_IndexSnapshootList m_Empty;
    bool m_bEnabled = false;
    std::map<int, std::vector<T_IndexSnapshootList>> m_mapLists;
};
