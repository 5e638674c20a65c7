// The news show view: one news item as formatted text (heading, the line under it, a rule,
// the indented body, a second rule and the disclaimer) in a scroll view, under a fixed
// header band with a picture and the brand caption. The news dialog creates it as a child
// and gives it the item's texts. UI thread only.
#pragma once

#include "afx.h"
#include "afxframe.h"
#include "ctrlpack/NewTextLable.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CNewsShowView : public CScrollView {
    DECLARE_DYNCREATE(CNewsShowView)
public:
    enum { kHeaderPictureId = 467 };
    static const wchar_t* const kBrandCaption;
    static const wchar_t* const kDisclaimerHeading;  // "【免责声明】"

    CNewsShowView();
    ~CNewsShowView() override;

    // Lays the item out anew and updates the scroll size.
    void SetNewsContent(const CString& StrHeading, const CString& StrLine, const CString& StrBody);

    int GetHeaderHeight() const { return m_iHeaderHeight; }
    CSize GetScrollSize() const { return m_sizeScroll; }
    const CNewTextLable& GetTextLable() const { return m_Lable; }
    bool HasHeaderPicture() const { return m_pHeaderImage != nullptr; }

    void OnInitialUpdate() override;

protected:
    void OnDraw(CDC* pDC) override;
    // The label's extent plus the header band; sets the scroll bars when it changed.
    void UpdateScrollSize(CDC* pDC = nullptr);
    void DrawHeaderBand(CDC* pDC, int iWidth);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    CNewTextLable m_Lable;
    std::unique_ptr<Gdiplus::Image> m_pHeaderImage;
    int m_iHeaderHeight = 0;
    CSize m_sizeScroll{0, 0};
};
