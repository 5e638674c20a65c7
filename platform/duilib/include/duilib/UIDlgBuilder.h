// CDialogBuilder: builds a control tree from a layout (a file of the resources,
// XML text, or a resource by number), applying the Window element to the
// paint manager; unknown tags are offered to the builder callback.
#pragma once

#include "duilib/UIMarkup.h"
#include "duilib/UIControl.h"

namespace DuiLib {

class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    // A control for a tag the library does not know, or null to skip it.
    virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

class CDialogBuilder {
public:
    CDialogBuilder();
    ~CDialogBuilder();

    // xml: XML text (starting with '<'), a file name of the resources, or a
    // resource number of `type` ("xml" when null).
    CControlUI* Create(STRINGorID xml, STRINGorID type = (UINT)0, IDialogBuilderCallback* pCallback = NULL,
                       CPaintManagerUI* pManager = NULL, CControlUI* pParent = NULL);
    // Builds again from the markup already loaded.
    CControlUI* Create(IDialogBuilderCallback* pCallback = NULL, CPaintManagerUI* pManager = NULL,
                       CControlUI* pParent = NULL);

    CMarkup* GetMarkup();

    void GetLastErrorMessage(LPTSTR pstrMessage, SIZE_T cchMax) const;
    void GetLastErrorLocation(LPTSTR pstrSource, SIZE_T cchMax) const;

    // A control of the library by class name ("Button", "VerticalLayout"...), or null.
    static CControlUI* CreateControlByName(LPCTSTR pstrClass);

private:
    CControlUI* _Parse(CMarkupNode* parent, CControlUI* pParent = NULL, CPaintManagerUI* pManager = NULL);

    CMarkup m_xml;
    IDialogBuilderCallback* m_pCallback = nullptr;
    LPCTSTR m_pstrtype = nullptr;
};

} // namespace DuiLib
