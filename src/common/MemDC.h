// Off-screen painting: a paint handler wraps its paint DC in one of these, draws
// on it with the target's logical coordinates, and the destructor copies the
// finished picture to the target in one BitBlt, so a repaint never flickers.
#pragma once

#include "afxwin.h"

// Buffers `rect` of the target; starts with it filled in the target's background
// colour. The bitmap spans from the logical origin to the rectangle's lower-right
// corner, so coordinates need no shifting; only the rectangle is copied back.
class CMemDC : public CDC {
public:
    CMemDC(CDC* pDC, const CRect* pRect);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // The rectangle of the target it buffers.
    const CRect& GetRect() const { return m_rect; }
    // Lets go of the target: nothing is copied back at the end. A buffer kept beyond the
    // target DC it was made for (a widget's surface) is copied out by its owner instead.
    void ReleaseTarget() { m_pDC = nullptr; }

private:
    CDC* m_pDC;
    CRect m_rect;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};

// Buffers the target's clip box (window origin moved to its top left, nothing
// filled); over a printer DC it draws straight through to the printer.
class CMemDC111 : public CDC {
public:
    explicit CMemDC111(CDC* pDC);
    ~CMemDC111() override;
    CMemDC111(const CMemDC111&) = delete;
    CMemDC111& operator=(const CMemDC111&) = delete;

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;
};
