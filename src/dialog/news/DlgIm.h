// The instant-messaging client's dialog. What the frame asks of it here: bringing the outside
// client up through its tray window, whose handle the client leaves in "TrayHwnd.txt" in its
// folder. The dialog's own window comes with the messaging pages.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CDlgIm : public CDialogEx {
    DECLARE_DYNAMIC(CDlgIm)
public:
    // The message the client's tray window takes, with 1 and a left double click.
    enum : UINT { kMsgTrayIcon = 1149 };

    // StrClientFolder: the client's folder (empty: "QXIM/" in the program folder).
    explicit CDlgIm(const CString& StrClientFolder = CString());

    // Reads the tray window's handle (a decimal number) once and, when that window exists,
    // sends it the tray message; false when there is no file, no number or no such window.
    bool ActivateClient();
    const CString& GetClientFolder() const { return m_StrClientFolder; }

private:
    CString m_StrClientFolder;
    bool m_bHandleRead = false;
    HWND m_hTray = nullptr;
};
