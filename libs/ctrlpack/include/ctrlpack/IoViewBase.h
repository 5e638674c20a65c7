// The face interface a view implements (IIoViewBase) and the view-type table entry
// (T_IoViewObject) that the program hands to the face scheme at start-up.
#pragma once

#include "afx.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"

class CMerch;

// What ctrlpack asks a view for: its colours, fonts, skin images and a few facts.
// The operations marked "default" answer from the skin manager / face scheme, so a
// minimal implementation only has to supply what it keeps itself.
class IIoViewBase {
public:
    // The view's run-time class (default: none). A class deriving from CWnd and this
    // interface with DECLARE_DYNAMIC overrides both with one GetRuntimeClass.
    virtual CRuntimeClass* GetRuntimeClass() const { return nullptr; }
    // The colour of a slot of the view's table (default: the colour now in use).
    virtual COLORREF GetIoViewColor(E_SysColor eSysColor);
    // Default: the skin manager's GetImageID.
    virtual bool GetIoViewImageID(const E_SkinImgID& eImgID, int& iImageID);
    // Default: the skin manager's GetOneColor.
    virtual bool GetOneColor(const E_SkinOneColor& eColor, DWORD& dwColor);
    // The LOGFONT of a font (index 4 or more: font 0). Default: the face scheme's
    // font now in use (read it, do not change it).
    virtual LOGFONT* GetIoViewFont(E_SysFont eSysFont);
    // A GDI font of that font, shared: select it at once, do not keep or delete it.
    // Default: the font factory's shared font for GetIoViewFont.
    virtual CFont* GetIoViewFontObject(E_SysFont eSysFont);
    // A message to the view; default ignores it.
    virtual void SendInfomation(DWORD dwType, long lParam1, long lParam2);
    virtual BOOL IsActive() { return FALSE; }
    virtual BOOL ParentIsIoView() { return FALSE; }
    virtual int GetChartType() { return -1; }
    virtual CMerch* GetMerchXml() { return nullptr; }
    virtual BOOL IsKindOfIoViewKLine() { return FALSE; }
    virtual BOOL IsKindOfIoViewTrend() { return FALSE; }
    virtual BOOL IsKindOfIoViewChart() { return FALSE; }
    virtual BOOL BeShortShow() { return TRUE; }

    virtual ~IIoViewBase() = default;
};

// One entry of the view-type table. The field order is shared with the program's
// static table; the face scheme reads the array in place.
struct T_IoViewObject {
    T_IoViewObject() = default;
    T_IoViewObject(UINT uID, int iSplitMaxMode, BOOL bMerchListView, const CString& StrName,
                   const CString& StrTradName, const CString& StrShowName, const CString& StrShortName,
                   const CString& StrExplain, const CString& StrXmlName, int iGroupId, CRuntimeClass* pRuntimeClass,
                   BOOL bDragView = FALSE, int iMenuMask = -1)
        : m_uID(uID), m_iSplitMaxMode(iSplitMaxMode), m_bMerchListView(bMerchListView), m_StrName(StrName),
          m_StrTradName(StrTradName), m_StrShowName(StrShowName), m_StrShortName(StrShortName),
          m_StrExplain(StrExplain), m_StrXmlName(StrXmlName), m_iGroupId(iGroupId), m_pRuntimeClass(pRuntimeClass),
          m_bDragView(bDragView), m_iMenuMask(iMenuMask)
    {
    }

    UINT m_uID = 0;                 // command id of the view type
    int m_iSplitMaxMode = 0;        // 0 never, 1 vertical, 2 horizontal, 3 both
    BOOL m_bMerchListView = FALSE;  // list views that drive merchandise changes
    CString m_StrName;              // simplified Chinese
    CString m_StrTradName;          // traditional Chinese
    CString m_StrShowName;          // in the interface language
    CString m_StrShortName;
    CString m_StrExplain;
    CString m_StrXmlName;           // IoViewType attribute
    int m_iGroupId = 0;             // 0 none, 1 charts, 2 report lists, 3 buy/sell, 4 others
    CRuntimeClass* m_pRuntimeClass = nullptr;
    BOOL m_bDragView = FALSE;
    int m_iMenuMask = -1;
};

// One menu group of view types (1 charts, 2 report lists, 3 buy/sell panels, 4 others).
struct T_IoViewGroupObject {
    CString m_StrName;
    CString m_StrShortName;
    int m_iGroupId = 0;
};
