/*
 * Each constructor prepares a DC to draw on, and the destructor copies a buffered picture to the
 * target, which must therefore still exist at that moment.
 */
#include "common/MemDC.h"

CMemDC::CMemDC(CDC* pDC, const CRect* pRect) : m_pDC(pDC), m_rect(*pRect)
{
    CreateCompatibleDC(pDC);
    // For a rectangle (10, 20, 110, 70) the bitmap is 110 by 70, and the destructor copies 100 by
    // 50 of it.
    m_hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, m_rect.right, m_rect.bottom);
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    FillSolidRect(&m_rect, ::GetBkColor(pDC->m_hDC));
}

CMemDC::~CMemDC()
{
    if (m_pDC)
        ::BitBlt(m_pDC->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
    if (m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    DeleteDC();
}

CMemDC111::CMemDC111(CDC* pDC) : m_pDC(pDC), m_bMemDC(!pDC->IsPrinting())
{
    if (m_bMemDC) {
        pDC->GetClipBox(&m_rect);
        CreateCompatibleDC(pDC);
        m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        m_oldBitmap = SelectObject(&m_bitmap);
        // With a clip box starting at (50, 30), logical point (50, 30) lands on bitmap pixel (0,
        // 0).
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }
}

CMemDC111::~CMemDC111()
{
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
        if (m_oldBitmap)
            SelectObject(m_oldBitmap);
        DeleteDC();
        m_bitmap.DeleteObject();
    } else {
        // These handles belong to the target; clearing them keeps the CDC destructor from deleting
        // its DC.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}
