// The browser window of one news tab. Lighter than its base: the address is the one the
// news window gives it (no session values added), its handler reports to no window (the
// page loads as soon as its view exists), the background is a light grey under a skin
// and white without one, and the window deletes itself once destroyed: its parent closes
// it with WM_CLOSE and never deletes it. UI thread only.
#pragma once

#include "cefclient/WndCef.h"

class CWndJPNews : public CWndCef {
    DECLARE_DYNAMIC(CWndJPNews)
public:
    enum : COLORREF { kSkinnedBack = RGB(0xF2, 0xF2, 0xF2), kPlainBack = RGB(0xFF, 0xFF, 0xFF) };

    // Only with new: the window deletes itself after its last message.
    CWndJPNews() = default;

    // The address to show, kept as given; set before Create.
    void SetNewsUrl(const CString& StrUrl) { AssignUrl(StrUrl); }
    // A visible child window with that id and rectangle in the parent.
    BOOL Create(UINT nId, CWnd* pParent, const CRect& rect);

protected:
    ~CWndJPNews() override = default;
    ClientHandlerRef CreateClientHandler() override;
    void PostNcDestroy() override;
};
