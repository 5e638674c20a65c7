// CMarkup: a layout file parsed into elements with attributes (UTF-8 XML).
#pragma once

#include "duilib/Utils.h"

namespace DuiLib {

enum {
    XMLFILE_ENCODING_UTF8 = 0,
    XMLFILE_ENCODING_UNICODE = 1,
    XMLFILE_ENCODING_ASNI = 2,
};

class CMarkup;

class CMarkupNode {
    friend class CMarkup;

public:
    CMarkupNode();
    CMarkupNode(CMarkup* pOwner, int iPos);

    bool IsValid() const;
    CMarkupNode GetParent();
    CMarkupNode GetSibling();
    CMarkupNode GetChild();
    CMarkupNode GetChild(LPCTSTR pstrName);
    bool HasSiblings() const;
    bool HasChildren() const;
    LPCTSTR GetName() const;
    LPCTSTR GetValue() const;

    bool HasAttributes();
    bool HasAttribute(LPCTSTR pstrName);
    int GetAttributeCount();
    LPCTSTR GetAttributeName(int iIndex);
    LPCTSTR GetAttributeValue(int iIndex);
    LPCTSTR GetAttributeValue(LPCTSTR pstrName);
    bool GetAttributeValue(int iIndex, LPTSTR pstrValue, SIZE_T cchMax);
    bool GetAttributeValue(LPCTSTR pstrName, LPTSTR pstrValue, SIZE_T cchMax);

private:
    int m_iPos = -1;
    CMarkup* m_pOwner = nullptr;
};

class CMarkup {
    friend class CMarkupNode;

public:
    explicit CMarkup(LPCTSTR pstrXML = NULL);
    ~CMarkup();
    CMarkup(const CMarkup&) = delete;
    CMarkup& operator=(const CMarkup&) = delete;

    // XML text.
    bool Load(LPCTSTR pstrXML);
    // Bytes of a file (UTF-8, with or without a byte-order mark; UTF-16 LE with one).
    bool LoadFromMem(BYTE* pByte, DWORD dwSize, int encoding = XMLFILE_ENCODING_UTF8);
    // A file of the resources (the zip when one is set, else the resource folder).
    bool LoadFromFile(LPCTSTR pstrFilename, int encoding = XMLFILE_ENCODING_UTF8);
    void Release();
    bool IsValid() const;

    void SetPreserveWhitespace(bool bPreserve = true);
    void GetLastErrorMessage(LPTSTR pstrMessage, SIZE_T cchMax) const;
    void GetLastErrorLocation(LPTSTR pstrSource, SIZE_T cchMax) const;

    CMarkupNode GetRoot();

    struct Impl;  // the parsed elements

private:
    Impl* m_pImpl;
    bool m_bPreserveWhitespace = false;
};

} // namespace DuiLib
