// The start-up advertisement board: a borderless picture with a close button at the
// bottom-right corner of the main frame, following the frame, closed after 30 seconds, by
// its button or by a click on the picture (which opens its link, web addresses only). Its
// 20-pixel margins stay fully transparent (per-pixel alpha). The frame creates it once and
// keeps it. UI thread only.
#pragma once

#include "afx.h"
#include "afxdialog.h"
#include "ctrlpack/NCButton.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CDlgAdversitingBoard : public CDialog {
    DECLARE_DYNAMIC(CDlgAdversitingBoard)
public:
    enum { IDD = 743, kCloseButtonId = 1, kMargin = 20, kFrameRight = 20, kFrameBottom = 96 };
    enum : UINT_PTR { kTimerClose = 1 };
    enum { kShowMs = 30000, kDefaultWidth = 320, kDefaultHeight = 200 };
    static const wchar_t* const kPageName;  // "GuangGao"

    explicit CDlgAdversitingBoard(CWnd* pParent = nullptr);
    ~CDlgAdversitingBoard() override;
    // Creates the hidden board owned by the parent; false when it could not be made.
    bool CreateBoard(CWnd* pParent);

    // Loads the picture (a failed one keeps the last size and shows none), keeps the link,
    // shows the board at its corner and starts its 30-second timer.
    void ShowImage(const CString& StrPicture, const CString& StrLink);
    // To the frame's bottom-right corner, while the frame and the board are both shown and
    // neither is minimised.
    void PlaceAtCorner();

    CSize GetPictureSize() const { return m_sizePicture; }
    bool HasPicture() const { return m_pPicture != nullptr; }
    const CString& GetLink() const { return m_StrLink; }
    // Client rectangles of the picture and of the close button.
    CRect GetPictureRect() const;
    CRect GetCloseRect() const { return m_Close.GetRect(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    // The link in the way the configuration asks for (0 the desktop, 1 the page "GuangGao").
    virtual void OpenLink(const CString& StrLink);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void CloseBoard();
    void PlaceCloseButton(int cx, int cy);

    CSize m_sizePicture{kDefaultWidth, kDefaultHeight};
    CString m_StrLink;
    std::unique_ptr<Gdiplus::Image> m_pPicture;
    std::unique_ptr<Gdiplus::Image> m_pCloseImage;
    CNCButton m_Close;
};
