// The ledger's models: a column description (heads and table name) and the base of its rows.
#pragma once

#include "afxfile.h"
#include "afxstr.h"

#include <vector>

struct T_TableHeadInfo {
    CString m_StrText;  // translated column title
    CString m_StrKey;   // the field the column shows
    int m_iWidth = -1;
    bool m_bFlag = true;
};

// Set for each transaction record read: true when it was in the older layout, so that the
// holdings that follow are read in the older layout too, and the ledger rebuilt from them.
extern bool g_bOldRecordLayout;

class CModleBase {
public:
    CModleBase() = default;
    CModleBase(const CModleBase&) = default;
    CModleBase& operator=(const CModleBase&) = default;
    virtual ~CModleBase() = default;

    virtual bool InitTableHead() { return false; }

    int AddTableHead(const T_TableHeadInfo& Head);
    T_TableHeadInfo GetTableHead(int i) const;
    int GetTableHeadCount() const { return int(m_aHeads.size()); }
    void SetName(const CString& Str) { m_StrName = Str; }
    CString GetName() const { return m_StrName; }

protected:
    void AddHead(LPCTSTR pszKey, LPCTSTR pszDefault, LPCTSTR pszField, int iWidth);

    std::vector<T_TableHeadInfo> m_aHeads;
    CString m_StrName;
};
