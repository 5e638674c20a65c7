// COleRichEditCtrl: the rich edit of information boxes. Addresses in its text can be made
// links (underlined; a click tells the parent with EN_LINK), and the whole text can be put in
// one face and colour over one background.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "richedit.h"

class COleRichEditCtrl : public CRichEditCtrl {
    DECLARE_DYNAMIC(COleRichEditCtrl)
public:
    COleRichEditCtrl() = default;

    // Addresses detected as the text changes, and link, mouse, key and scroll notices to the
    // parent; off takes the links away again.
    void EnableLinks(BOOL bEnable = TRUE);
    // The whole text, and what comes later, in the face and colour, over the background;
    // iHeight is the character height in twips (200: 10 points).
    void SetOneFormat(const CString& StrFace, COLORREF clrText, COLORREF clrBack, int iHeight = 200);
    // The text a link notice names; the selection is left as it was.
    CString GetLinkText(const ENLINK& Link);
};
