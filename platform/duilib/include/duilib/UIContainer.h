// Containers: the item list, inner inset, child padding and scroll bars shared
// by every layout, and the scroll bar control they use.
#pragma once

#include "duilib/UIControl.h"

namespace DuiLib {

// Declared ahead because the two classes refer to each other: the container keeps pointers to its
// bars, and a bar keeps one to its owner.
class CScrollBarUI;

// The item-list operations alone, without any control behaviour. The virtual destructor lets an
// object be deleted through this interface.
class IContainerUI {
public:
    virtual ~IContainerUI() = default;
    virtual CControlUI* GetItemAt(int iIndex) const = 0;
    virtual int GetItemIndex(CControlUI* pControl) const = 0;
    virtual bool SetItemIndex(CControlUI* pControl, int iIndex) = 0;
    virtual int GetCount() const = 0;
    virtual bool Add(CControlUI* pControl) = 0;
    virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
    // With bDoNotDestroy true the control only leaves the list and the caller must look after it,
    // for instance to add it elsewhere; by default the container may destroy it.
    virtual bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) = 0;
    virtual bool RemoveAt(int iIndex, bool bDoNotDestroy = false) = 0;
    virtual void RemoveAll() = 0;
};

class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

public:
    LPCTSTR GetClass() const override;
    // With two base classes the IContainerUI part lies at another address than the CControlUI
    // part. The returned pointer must therefore be cast to the type that was named; casting it to
    // the other base would call the wrong functions.
    LPVOID GetInterface(LPCTSTR pstrName) override;

    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;

    void DoEvent(TEventUI& event) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    // State setters are overridden because a container has children to consider as well as itself.
    void SetEnabled(bool bEnable = true) override;
    void SetMouseEnabled(bool bEnable = true) override;

    virtual RECT GetInset() const;
    virtual void SetInset(RECT rcInset);
    virtual int GetChildPadding() const;
    virtual void SetChildPadding(int iPadding);
    virtual UINT GetChildAlign() const;
    virtual void SetChildAlign(UINT iAlign);
    virtual UINT GetChildVAlign() const;
    virtual void SetChildVAlign(UINT iVAlign);
    virtual bool IsAutoDestroy() const;
    virtual void SetAutoDestroy(bool bAuto);
    virtual bool IsDelayedDestroy() const;
    virtual void SetDelayedDestroy(bool bDelayed);
    virtual bool IsMouseChildEnabled() const;
    virtual void SetMouseChildEnabled(bool bEnable = true);

    // bForward gives the direction of the search from iIndex; it is virtual, so a derived list can
    // apply its own idea of what may be selected.
    virtual int FindSelectable(int iIndex, bool bForward = true) const;

    RECT GetClientPos() const;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;

    bool SetSubControlText(LPCTSTR pstrSubControlName, LPCTSTR pstrText);
    bool SetSubControlFixedHeight(LPCTSTR pstrSubControlName, int cy);
    bool SetSubControlFixedWdith(LPCTSTR pstrSubControlName, int cx);
    bool SetSubControlUserData(LPCTSTR pstrSubControlName, LPCTSTR pstrText);
    // Returned by value, so the text stays usable after the child control has been changed or
    // destroyed.
    CDuiString GetSubControlText(LPCTSTR pstrSubControlName);
    int GetSubControlFixedHeight(LPCTSTR pstrSubControlName);
    int GetSubControlFixedWdith(LPCTSTR pstrSubControlName);
    const CDuiString GetSubControlUserData(LPCTSTR pstrSubControlName);
    CControlUI* FindSubControl(LPCTSTR pstrSubControlName);

    // Scrolling
    virtual SIZE GetScrollPos() const;
    // One SIZE serves both directions, cx across and cy down, whereas a CScrollBarUI has a single
    // int for its own direction.
    virtual SIZE GetScrollRange() const;
    virtual void SetScrollPos(SIZE szPos);
    virtual void LineUp();
    virtual void LineDown();
    virtual void PageUp();
    virtual void PageDown();
    virtual void HomeUp();
    virtual void EndDown();
    virtual void LineLeft();
    virtual void LineRight();
    virtual void PageLeft();
    virtual void PageRight();
    virtual void HomeLeft();
    virtual void EndRight();
    // Called without arguments it asks for a vertical bar only; a horizontal one has to be
    // requested.
    virtual void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
    // Both bar pointers start as null, so callers must test the result before using it.
    virtual CScrollBarUI* GetVerticalScrollBar() const;
    virtual CScrollBarUI* GetHorizontalScrollBar() const;

protected:
    virtual void SetFloatPos(int iIndex);
    // Takes the rectangle at hand and the size the children need. Children needing 500 in a
    // rectangle 200 high, for example, overrun it by 300.
    virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);
    // Places the children: plain containers give each the whole client rectangle.
    virtual void LayoutItems(RECT rc);

protected:
    // The array stores untyped pointers, so entries must go in as CControlUI* and be cast back to
    // just that. Storing a pointer to another base of the same object would give a wrong address
    // on the way out.
    CStdPtrArray m_items;
    RECT m_rcInset{0, 0, 0, 0};
    int m_iChildPadding = 0;
    // The alignment fields use the DrawText flags: DT_LEFT and DT_TOP put children at the top left
    // by default.
    UINT m_iChildAlign = DT_LEFT;
    UINT m_iChildVAlign = DT_TOP;
    // Whether children are destroyed at all and whether that is delayed are two separate flags.
    // Delaying matters when a child is removed from inside its own event handler, which still runs
    // on that object.
    bool m_bAutoDestroy = true;
    bool m_bDelayedDestroy = true;
    bool m_bMouseChildEnabled = true;
    bool m_bScrollProcess = false;

    CScrollBarUI* m_pVerticalScrollBar = nullptr;
    CScrollBarUI* m_pHorizontalScrollBar = nullptr;
};

// A scroll bar of a container: arrows, track and thumb drawn in colours or images.
class CScrollBarUI : public CControlUI {
public:
    CScrollBarUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    CContainerUI* GetOwner() const;
    // A plain pointer back to the container. It is null until set, so a bar without an owner has
    // nothing to scroll.
    void SetOwner(CContainerUI* pOwner);

    void SetVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void SetFocus() override;

    bool IsHorizontal();
    void SetHorizontal(bool bHorizontal = true);
    int GetScrollRange() const;
    void SetScrollRange(int nRange);
    int GetScrollPos() const;
    void SetScrollPos(int nPos);
    int GetLineSize() const;
    void SetLineSize(int nSize);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    // Thumb rectangle (for tests and painting).
    RECT GetThumbRect() const { return m_rcThumb; }

protected:
    bool m_bHorizontal = false;
    int m_nRange = 100;
    int m_nScrollPos = 0;
    int m_nLineSize = 8;
    CContainerUI* m_pOwner = nullptr;
    // A drag arrives as separate DoEvent calls, so the mouse point and scroll position it is
    // measured from have to be kept in fields between them.
    POINT m_ptLastMouse{0, 0};
    int m_nLastScrollPos = 0;
    int m_nLastScrollOffset = 0;
    int m_nScrollRepeatDelay = 0;
    RECT m_rcButton1{0, 0, 0, 0};
    RECT m_rcButton2{0, 0, 0, 0};
    // Empty until the bar has been laid out, so GetThumbRect gives an all-zero rectangle before
    // that.
    RECT m_rcThumb{0, 0, 0, 0};
    UINT m_uButton1State = 0;
    UINT m_uButton2State = 0;
    UINT m_uThumbState = 0;
    bool m_bShowButton1 = true;
    bool m_bShowButton2 = true;
    // Colours are ARGB with the alpha in the top byte: 0xFFC1C1C1 is opaque grey with C1 in each
    // channel. The hot thumb, at A8, is darker than the normal one.
    DWORD m_dwTrackColor = 0xFFF0F0F0;
    DWORD m_dwThumbColor = 0xFFC1C1C1;
    DWORD m_dwThumbHotColor = 0xFFA8A8A8;
    DWORD m_dwButtonColor = 0xFFE6E6E6;
    CDuiString m_sThumbNormalImage;
    CDuiString m_sThumbHotImage;
    CDuiString m_sThumbPushedImage;
    CDuiString m_sBkNormalImage;
};

} // namespace DuiLib
