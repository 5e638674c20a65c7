// Layouts: children stacked vertically or horizontally (fixed sizes first, the
// rest shared), one page at a time (tab layout), or loaded from another file.
#pragma once

#include "duilib/UIContainer.h"

namespace DuiLib {

class CVerticalLayoutUI : public CContainerUI {
public:
    CVerticalLayoutUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    void SetSepHeight(int iHeight);
    int GetSepHeight() const;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    void LayoutItems(RECT rc) override;
    int m_iSepHeight = 0;
};

class CHorizontalLayoutUI : public CContainerUI {
public:
    CHorizontalLayoutUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    void SetSepWidth(int iWidth);
    int GetSepWidth() const;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    void LayoutItems(RECT rc) override;
    int m_iSepWidth = 0;
};

class CTabLayoutUI : public CContainerUI {
public:
    CTabLayoutUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    void RemoveAll() override;
    int GetCurSel() const;
    // Shows page iIndex; "tabselect" is sent (wParam new, lParam old) when it changed.
    virtual bool SelectItem(int iIndex, bool bTriggerEvent = true);
    virtual bool SelectItem(CControlUI* pControl, bool bTriggerEvent = true);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    int m_iCurSel = -1;
};

// A container whose children come from another layout file (xmlfile attribute).
class CChildLayoutUI : public CContainerUI {
public:
    CChildLayoutUI();
    void Init() override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void SetChildLayoutXML(CDuiString pXML);
    CDuiString GetChildLayoutXML();
    LPVOID GetInterface(LPCTSTR pstrName) override;
    LPCTSTR GetClass() const override;

private:
    CDuiString m_pstrXMLFile;
};

} // namespace DuiLib
