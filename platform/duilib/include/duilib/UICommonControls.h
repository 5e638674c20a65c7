// Labels, multi-line texts, buttons, options (radio groups), check boxes and
// progress bars.
#pragma once

#include "duilib/UIControl.h"

namespace DuiLib {

// Holds the text settings (colours, font, style, padding) that the texts, buttons, options and
// progress bars below inherit, so a change to a default here reaches them all.
class CLabelUI : public CControlUI {
public:
    CLabelUI();
    ~CLabelUI() override;

    LPCTSTR GetClass() const override;
    // The result is an untyped pointer, so the caller has to cast it to exactly the type it asked
    // for by name.
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void SetText(LPCTSTR pstrText) override;
    void SetTextStyle(UINT uStyle);
    UINT GetTextStyle() const;
    bool IsMultiLine();
    void SetMultiLine(bool bMultiLine = true);
    void SetTextColor(DWORD dwTextColor);
    DWORD GetTextColor() const;
    void SetDisabledTextColor(DWORD dwTextColor);
    DWORD GetDisabledTextColor() const;
    void SetFont(int index);
    int GetFont() const;
    RECT GetTextPadding() const;
    void SetTextPadding(RECT rc);
    bool IsShowHtml();
    void SetShowHtml(bool bShowHtml = true);
    bool GetAutoCalcWidth() const;
    void SetAutoCalcWidth(bool bAutoCalcWidth);
    // Accepts the call and ignores its argument; the label keeps no state for it.
    void SetEnabledEffect(bool) {}
    // One character under the other, the column centred in the control ("verticaltext").
    bool IsVerticalText() const { return m_bVerticalText; }
    void SetVerticalText(bool bVertical);

    SIZE EstimateSize(SIZE szAvailable) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    // Virtual, and overridden again by CTextUI, CButtonUI and COptionUI; CProgressUI does not
    // override it and shows its text the way a label does.
    void PaintText(HDC hDC) override;

protected:
    DWORD m_dwTextColor = 0;
    DWORD m_dwDisabledTextColor = 0;
    // Starts at -1, which no entry of a zero-based font list can have.
    int m_iFont = -1;
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so the two belong together;
    // text that wraps cannot be centred vertically by this flag.
    UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
    RECT m_rcTextPadding{0, 0, 0, 0};
    bool m_bShowHtml = false;
    bool m_bAutoCalcWidth = false;
    SIZE m_szAvailableLast{0, 0};
    SIZE m_cxyFixedLast{0, 0};
    // Starts true, since the two remembered sizes above are still zero and do not describe any
    // measurement.
    bool m_bNeedEstimateSize = true;
    bool m_bVerticalText = false;

    // Draws the text one character a line when it is vertical; false otherwise.
    bool PaintVerticalText(HDC hDC, const RECT& rc, DWORD color);
};

// Multi-line text (word wrap); with showhtml its <a> links notify "link".
class CTextUI : public CLabelUI {
public:
    CTextUI();
    ~CTextUI() override;

    LPCTSTR GetClass() const override;
    UINT GetControlFlags() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    // Hands out a pointer, not a copy, so a caller can change the string it points to. Only
    // indexes from 0 to MAX_LINK - 1 can name a link.
    CDuiString* GetLinkContent(int iIndex);
    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintText(HDC hDC) override;

protected:
    // Sets the length of both link arrays. Entry i of m_rcLinks belongs to entry i of m_sLinks, so
    // whatever fills them must stop at eight and keep the two in step.
    enum { MAX_LINK = 8 };
    int m_nLinks = 0;
    RECT m_rcLinks[MAX_LINK]{};
    CDuiString m_sLinks[MAX_LINK];
    // -1 stands for no link, because 0 is already the first one.
    int m_nHoverLink = -1;
};

// Adds to the label a set of state flags, and colours and images for the separate states.
// COptionUI builds on it, so options and check boxes carry these fields too.
class CButtonUI : public CLabelUI {
public:
    CButtonUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    bool Activate() override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;

    // The image getters are not const, so they cannot be called through a const button, unlike the
    // colour getters below.
    LPCTSTR GetNormalImage();
    void SetNormalImage(LPCTSTR pStrImage);
    LPCTSTR GetHotImage();
    void SetHotImage(LPCTSTR pStrImage);
    LPCTSTR GetPushedImage();
    void SetPushedImage(LPCTSTR pStrImage);
    LPCTSTR GetFocusedImage();
    void SetFocusedImage(LPCTSTR pStrImage);
    LPCTSTR GetDisabledImage();
    void SetDisabledImage(LPCTSTR pStrImage);
    LPCTSTR GetForeImage();
    void SetForeImage(LPCTSTR pStrImage);
    LPCTSTR GetHotForeImage();
    void SetHotForeImage(LPCTSTR pStrImage);

    void SetHotBkColor(DWORD dwColor);
    DWORD GetHotBkColor() const;
    void SetPushedBkColor(DWORD dwColor);
    DWORD GetPushedBkColor() const;
    void SetHotTextColor(DWORD dwColor);
    DWORD GetHotTextColor() const;
    void SetPushedTextColor(DWORD dwColor);
    DWORD GetPushedTextColor() const;
    void SetFocusedTextColor(DWORD dwColor);
    DWORD GetFocusedTextColor() const;
    // UISTATE_HOT, UISTATE_PUSHED... of the button now.
    UINT GetButtonState() const { return m_uButtonState; }

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    void PaintText(HDC hDC) override;
    void PaintStatusImage(HDC hDC) override;

protected:
    // 0 means that none of the UISTATE flags is set, the plain state of a new button.
    UINT m_uButtonState = 0;

    DWORD m_dwHotBkColor = 0;
    DWORD m_dwPushedBkColor = 0;
    DWORD m_dwHotTextColor = 0;
    DWORD m_dwPushedTextColor = 0;
    DWORD m_dwFocusedTextColor = 0;

    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sHotForeImage;
    CDuiString m_sPushedImage;
    CDuiString m_sPushedForeImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
};

// A button that stays selected; options of one group exclude each other.
class COptionUI : public CButtonUI {
public:
    COptionUI();
    ~COptionUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    // Overridden here although CButtonUI leaves it alone: an option has a group to deal with when
    // it is attached to a manager.
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;

    bool Activate() override;
    void SetEnabled(bool bEnable = true) override;

    LPCTSTR GetSelectedImage();
    void SetSelectedImage(LPCTSTR pStrImage);
    LPCTSTR GetSelectedHotImage();
    void SetSelectedHotImage(LPCTSTR pStrImage);
    void SetSelectedTextColor(DWORD dwTextColor);
    DWORD GetSelectedTextColor();
    void SetSelectedBkColor(DWORD dwBkColor);
    DWORD GetSelectBkColor();
    // Declared again with the same signature as in CButtonUI and without override. Unless a base
    // makes them virtual, a call through a CButtonUI pointer reaches the button's pair and not
    // this one.
    LPCTSTR GetForeImage();
    void SetForeImage(LPCTSTR pStrImage);

    LPCTSTR GetGroup() const;
    void SetGroup(LPCTSTR pStrGroupName = NULL);
    bool IsSelected() const;
    // Selects or clears; the group's other options are cleared. "selectchanged"
    // (wParam: the new state) is sent when the state changed and bTriggerEvent.
    virtual void Selected(bool bSelected, bool bTriggerEvent = true);

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

protected:
    // A new option is not selected, so a group may have no selected member until one is chosen;
    // exclusion only prevents two at once.
    bool m_bSelected = false;
    CDuiString m_sGroupName;

    DWORD m_dwSelectedBkColor = 0;
    DWORD m_dwSelectedTextColor = 0;

    CDuiString m_sSelectedImage;
    CDuiString m_sSelectedHotImage;
};

// Adds no field, so its checked state rests on what COptionUI keeps. Selected is inherited
// unchanged too, so check boxes given the same group name exclude each other just as options do.
class CCheckBoxUI : public COptionUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    // Pass false for bTriggerEvent to set the box from code without the notification a user's
    // click would bring, for example while filling in a form.
    void SetCheck(bool bCheck, bool bTriggerEvent = true);
    bool GetCheck() const;
};

// Inherits the label's text, so a bar can show a caption; of the painting methods it replaces only
// PaintStatusImage.
class CProgressUI : public CLabelUI {
public:
    CProgressUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    bool IsHorizontal();
    void SetHorizontal(bool bHorizontal = true);
    bool IsStretchForeImage();
    void SetStretchForeImage(bool bStretchForeImage = true);
    int GetMinValue() const;
    void SetMinValue(int nMin);
    int GetMaxValue() const;
    void SetMaxValue(int nMax);
    int GetValue() const;
    void SetValue(int nValue);
    // Const here, unlike the getter of the same name in the button classes, which are not related
    // to this one except through CLabelUI.
    LPCTSTR GetForeImage() const;
    void SetForeImage(LPCTSTR pStrImage);
    void SetForeColor(DWORD dwColor);
    DWORD GetForeColor() const;

    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;

protected:
    bool m_bHorizontal = true;
    bool m_bStretchForeImage = true;
    // The defaults span 100 - 0 = 100, so a value of 25 is 25 percent. Code that divides by the
    // span must allow for a maximum set equal to the minimum.
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nValue = 0;
    DWORD m_dwForeColor = 0;
    CDuiString m_sForeImage;
};

} // namespace DuiLib
