/*
 * Draws a caption strip in one of two layouts, chosen by whether the value string is empty.
 * SetTexts stores both strings and asks for a repaint; OnPaint then hands DrawLabel a memory DC,
 * and DrawLabel splits the strings, measures the pieces and places them. Colours and fonts are
 * looked up again on each paint, through the parent when it is a CIoViewBase and through
 * CFaceScheme otherwise, so a change there shows at the next repaint.
 */
#include "common/StaticSD.h"

#include "common/MemDC.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStaticSD, CStatic)

BEGIN_MESSAGE_MAP(CStaticSD, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CStaticSD::CStaticSD() = default;

CStaticSD::~CStaticSD()
{
    // Destroyed while the object is still a CStaticSD, so messages sent during destruction still
    // find this class's handlers. Without a window the call does nothing.
    DestroyWindow();
}

void CStaticSD::SetTexts(CString strTitle, CString strValue)
{
    m_strTitle = strTitle;
    m_strValue = strValue;
    // Texts may be set before the window exists; the first paint then picks them up.
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CStaticSD::SetOwnerValues(int nValue1, int nValue2, int nValue3)
{
    m_nOwnerValue1 = nValue1;
    m_nOwnerValue2 = nValue2;
    m_nOwnerValue3 = nValue3;
}

void CStaticSD::SplitValue(const CString& strValue, CString& strA, CString& strB, CString& strC)
{
    // Cleared first so that the early returns leave the missing parts empty. strValue must not be
    // one of the output strings. Only the first two bars split: "1|2|3|4" gives "1", "2" and
    // "3|4".
    strA.Empty();
    strB.Empty();
    strC.Empty();
    const int nFirst = strValue.Find(L'|');
    if (nFirst < 0)
        return;
    strA = strValue.Left(nFirst);
    const CString strRest = strValue.Mid(nFirst + 1);
    const int nSecond = strRest.Find(L'|');
    if (nSecond < 0)
        return;
    strB = strRest.Left(nSecond);
    strC = strRest.Mid(nSecond + 1);
}

int CStaticSD::FigureColorSlot(const CString& strB)
{
    // The minus test comes first and matches anywhere, so "-0.00" counts as a fall. The comparison
    // below is textual: "+0.00", "0.000" and an empty string all come out as a rise.
    if (strB.Find(L'-') >= 0)
        return ESCFall;
    if (strB == L"0.00")
        return ESCKeep;
    return ESCRise;
}

bool CStaticSD::ParentIsView() const
{
    // GetParent needs a window, so a label without one reports no view and takes the face scheme's
    // colours and fonts.
    CWnd* pParent = GetSafeHwnd() ? GetParent() : nullptr;
    return pParent && pParent->IsKindOf(RUNTIME_CLASS(CIoViewBase));
}

COLORREF CStaticSD::LabelColor(int nSlot)
{
    // The downcast is valid only because ParentIsView has checked the parent's runtime class; keep
    // the two together.
    if (ParentIsView())
        return static_cast<CIoViewBase*>(GetParent())->GetIoViewColor(static_cast<E_SysColor>(nSlot));
    return CFaceScheme::Instance()->GetSysColor(nSlot);
}

CFont* CStaticSD::LabelFont(int nSlot)
{
    if (ParentIsView())
        return static_cast<CIoViewBase*>(GetParent())->GetIoViewFontObject(static_cast<E_SysFont>(nSlot));
    return CFaceScheme::Instance()->GetSysFontObject(nSlot);
}

BOOL CStaticSD::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased: DrawLabel fills the whole rectangle itself, and a separate
    // erase would flicker.
    return TRUE;
}

void CStaticSD::OnLButtonDown(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonDown(nFlags, point);
}

void CStaticSD::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Declared after dc, so it is destroyed first, while the paint DC it was built on still
    // exists.
    CMemDC mem(&dc, &rc);
    DrawLabel(&mem, rc);
}

void CStaticSD::DrawLabel(CDC* pDC, const CRect& rc)
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrTitle = pSkin->GetOneColor(ESOCTitleText);
    pDC->FillSolidRect(&rc, LabelColor(ESCBackground));
    {
        // The inner block ends the pens' lives early, so the old pen must be selected back before
        // the closing brace. The lines take the last two pixel rows: 38 and 39 in a strip 40 high.
        CPen pen1(PS_SOLID, 1, pSkin->GetOneColor(ESOCBottomLine1));
        CPen pen2(PS_SOLID, 1, pSkin->GetOneColor(ESOCBottomLine2));
        CPen* pOldPen = pDC->SelectObject(&pen1);
        pDC->MoveTo(rc.left, rc.bottom - 2);
        pDC->LineTo(rc.right, rc.bottom - 2);
        pDC->SelectObject(&pen2);
        pDC->MoveTo(rc.left, rc.bottom - 1);
        pDC->LineTo(rc.right, rc.bottom - 1);
        pDC->SelectObject(pOldPen);
    }

    // Made for this paint; they outlive their selection (the old font goes back first).
    CFont fontBig, fontMiddle, fontSmall;
    // Selecting this font yields the one to restore at the end and also sets the font of the
    // title-only layout.
    CFont* pOldFont = pDC->SelectObject(LabelFont(ESFNormal));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);

    if (m_strValue.IsEmpty()) {
        CRect rcText = rc;
        rcText.left = rc.left + 15;
        pDC->SetTextColor(clrTitle);
        pDC->DrawText(m_strTitle, &rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    } else {
        CString strName, strSuffix;
        // "ABC(123)" gives the name "ABC" and the suffix "(123)". Without a parenthesis the name
        // stays empty and the whole title is drawn as the suffix, in the middle font.
        const int nParen = m_strTitle.Find(L'(');
        if (nParen >= 0) {
            strName = m_strTitle.Left(nParen);
            strSuffix = m_strTitle.Mid(nParen);
        } else {
            strSuffix = m_strTitle;
        }
        auto make = [](CFont& f, int nHeight, int nWeight) {
            f.CreateFont(nHeight, 0, 0, 0, nWeight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
        };
        make(fontBig, 30, FW_BOLD);
        make(fontMiddle, 20, FW_BOLD);
        make(fontSmall, 17, FW_NORMAL);

        pDC->SelectObject(&fontBig);
        const CSize szName = pDC->GetTextExtent(strName);
        CRect rcName(rc.left + 10, rc.top, rc.left + 10 + szName.cx, rc.bottom);
        pDC->SetTextColor(clrTitle);
        pDC->DrawText(strName, &rcName, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);

        pDC->SelectObject(&fontMiddle);
        const CSize szSuffix = pDC->GetTextExtent(strSuffix);
        // Lowering the top edge by 5 moves the vertical centre down by about half that, so the
        // smaller suffix sits a little below the name's centre line.
        CRect rcSuffix(rcName.right + 1, rc.top + 5, rcName.right + 1 + szSuffix.cx + 1, rc.bottom);
        pDC->SetTextColor(LabelColor(ESCText));
        pDC->DrawText(strSuffix, &rcSuffix, DT_LEFT | DT_SINGLELINE | DT_VCENTER);

        CString strA, strB, strC;
        SplitValue(m_strValue, strA, strB, strC);
        // The change decides the colour only inside a view; elsewhere the figures use the plain
        // text colour.
        const COLORREF clrFigure = ParentIsView() ? LabelColor(FigureColorSlot(strB)) : LabelColor(ESCText);
        pDC->SetTextColor(clrFigure);

        pDC->SelectObject(&fontSmall);
        const CSize szB = pDC->GetTextExtent(strB);
        const CSize szC = pDC->GetTextExtent(strC);
        const int w = std::max(szB.cx, szC.cx);
        // The figures are laid out from the right edge inwards. With rc.right at 400 and w at 50,
        // the small column spans 330 to 380 and the large figure ends at 310.
        CRect rcB(rc.right - 20 - w, 0, rc.right - 20, 0);
        // Centres the two small rows and their 2 pixel gap as one block: height 60 with rows 17
        // high gives (60 - 17 - 17 - 2) / 2 = 12, so B spans 12 to 29 and C 31 to 48.
        rcB.top = rc.top + (rc.Height() - szB.cy - szC.cy - 2) / 2;
        rcB.bottom = rcB.top + szB.cy;
        CRect rcC(rcB.left, rcB.bottom + 2, rcB.right, rcB.bottom + 2 + szC.cy);
        pDC->DrawText(strB, &rcB, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        pDC->DrawText(strC, &rcC, DT_LEFT | DT_SINGLELINE | DT_VCENTER);

        pDC->SelectObject(&fontBig);
        const CSize szA = pDC->GetTextExtent(strA);
        CRect rcA(rcC.left - 20 - szA.cx, rc.top, rcC.left - 20, rc.bottom);
        pDC->DrawText(strA, &rcA, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }

    m_rcTag.SetRectEmpty();
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}
