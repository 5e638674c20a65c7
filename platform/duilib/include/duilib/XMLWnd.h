// CXMLWnd: a skinned window whose layout file is given at construction
// (class name "XMLWnd", no skin folder).
#pragma once

#include "duilib/WinImplBase.h"

namespace DuiLib {

class CXMLWnd : public WindowImplBase {
public:
    explicit CXMLWnd(LPCTSTR pszXMLPath);
    ~CXMLWnd() override;

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFile() override;
    CDuiString GetSkinFolder() override;

protected:
    CDuiString m_strXMLPath;
};

} // namespace DuiLib
