/*
 * Wraps rich edit messages for link notifications, one uniform text format and reading a link's
 * text. The methods do nothing, or return an empty string, while there is no window.
 */
#include "ctrlpack/OleRichEditCtrl.h"

IMPLEMENT_DYNAMIC(COleRichEditCtrl, CRichEditCtrl)

void COleRichEditCtrl::EnableLinks(BOOL bEnable)
{
    if (!::IsWindow(m_hWnd))
        return;
    const DWORD dwEvents = ENM_LINK | ENM_MOUSEEVENTS | ENM_KEYEVENTS | ENM_SCROLLEVENTS;
    const DWORD dwMask = DWORD(GetEventMask());
    // Other event bits are kept, but disabling also clears the mouse, key and scroll events,
    // whoever asked for them.
    SetEventMask(bEnable ? (dwMask | dwEvents) : (dwMask & ~dwEvents));
    SendMessage(EM_AUTOURLDETECT, bEnable ? TRUE : FALSE, 0);
}

void COleRichEditCtrl::SetOneFormat(const CString& StrFace, COLORREF clrText, COLORREF clrBack, int iHeight)
{
    if (!::IsWindow(m_hWnd))
        return;
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_FACE | CFM_COLOR | CFM_SIZE;
    cf.dwEffects = 0;  // not the automatic colour
    cf.crTextColor = clrText;
    cf.yHeight = iHeight;
    wcsncpy(cf.szFaceName, StrFace.GetString(), LF_FACESIZE - 1);
    // The default format covers text added later; text already there has to be selected and
    // formatted as well, after which the user's selection is put back.
    SetDefaultCharFormat(cf);
    long nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    SetSel(0, -1);
    SetSelectionCharFormat(cf);
    SetSel(nStart, nEnd);
    SetBackgroundColor(FALSE, clrBack);
}

CString COleRichEditCtrl::GetLinkText(const ENLINK& Link)
{
    CString Str;
    if (!::IsWindow(m_hWnd) || Link.chrg.cpMax <= Link.chrg.cpMin)
        return Str;
    long nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // The text is read through the selection, so the range is selected briefly and the old
    // selection restored.
    SetSel(Link.chrg.cpMin, Link.chrg.cpMax);
    Str = GetSelText();
    SetSel(nStart, nEnd);
    return Str;
}
