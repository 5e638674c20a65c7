// A date shown as text ("2024-05-17"); a click opens the layer's date picker
// over it, and a changed date notifies "textchanged".
#pragma once

#include "duilib/UICommonControls.h"

namespace DuiLib {

class CDateTimeUI : public CLabelUI {
public:
    CDateTimeUI();
    ~CDateTimeUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    SYSTEMTIME& GetTime();
    void SetTime(SYSTEMTIME* pst);
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const;
    void UpdateText();

    // The open picker window, or null.
    HWND GetPickerWindow() const { return m_hPicker; }
    // Closes the picker, taking its date (called when it loses the focus).
    void ClosePicker(bool bTakeDate);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

protected:
    void OpenPicker();

    SYSTEMTIME m_sysTime{};
    int m_nDTUpdateFlag = 0;
    bool m_bReadOnly = false;
    HWND m_hPicker = nullptr;
    WNDPROC m_pickerProc = nullptr;
};

} // namespace DuiLib
