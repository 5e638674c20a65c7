// CImageButton: a push button drawn from pictures: one picture per state (normal, under the
// mouse, pressed), each a vertical strip of equal state frames of which the state's own frame
// is drawn stretched over the button; the caption on top in a font and a text colour per
// state. Without a picture a state falls back to the normal one, and without any to a flat
// face. A click sends WM_COMMAND (BN_CLICKED, control id) like any button.
#pragma once

#include "afx.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CImageButton : public CButton {
    DECLARE_DYNAMIC(CImageButton)
public:
    enum E_State { kNormal = 0, kHot = 1, kPressed = 2, kStateCount = 3 };

    CImageButton();
    ~CImageButton() override;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // A button of a dialog template becomes owner-drawn when it is attached.
    void PreSubclassWindow() override;

    // The pictures of the three states (files; empty: none); iFrames state frames per picture.
    void SetImages(const CString& StrNormal, const CString& StrHot, const CString& StrPressed, int iFrames = 3);
    bool HasImage(int iState) const;
    // The caption's font: pixel height, weight (0: normal) and face name.
    void SetTextFont(int iSize, int iWeight, const CString& StrFace);
    void SetTextColors(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPressed);
    COLORREF GetTextColor(int iState) const;
    // The state drawn now.
    int GetDrawState() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<Gdiplus::Image> m_apImages[kStateCount];
    int m_iFrames = 3;
    COLORREF m_aclrText[kStateCount];
    CFont m_Font;
    bool m_bHot = false;
    bool m_bPressed = false;
};
