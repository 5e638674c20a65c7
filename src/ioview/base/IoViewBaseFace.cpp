// A view's face: its colour table and four fonts from the face scheme, font steps, skin
// notices, and the merchandise name with the user's mark.
#include "ioview/base/IoViewBase.h"

#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCellBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "dialog/blocks/MarkManager.h"

#include <cstring>

namespace {

// One GDI font per font index, shared by all views; rebuilt when a view asks with
// another LOGFONT.
CFont*& VFSharedFont(int i)
{
    // The slots start out null and are handed out by reference, so callers can replace or clear
    // the stored pointer itself.
    static CFont* s_apFonts[ESFCount] = {};
    return s_apFonts[i];
}

// Compares just these five fields. Fonts that differ only in width, italics or underline count as
// the same, and the cached one is kept.
bool VFSameFont(const LOGFONT& a, const LOGFONT& b)
{
    return std::wcscmp(a.lfFaceName, b.lfFaceName) == 0 && a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision;
}

// An index out of range falls back to font 0, so callers can index the font arrays with the result
// directly.
int VFClampFont(E_SysFont eFont)
{
    const int i = int(eFont);
    return (i < 0 || i >= ESFCount) ? 0 : i;
}

}  // namespace

// An index out of range gives 0, which is black, rather than the first entry as with the fonts.
COLORREF CIoViewBase::GetIoViewColor(E_SysColor eSysColor)
{
    const int i = int(eSysColor);
    return (i >= 0 && i < ESCCount) ? m_aIoViewColor[i] : 0;
}

LOGFONT* CIoViewBase::GetIoViewFont(E_SysFont eSysFont)
{
    return m_aIoViewFont[VFClampFont(eSysFont)].GetFont();
}

// The returned font belongs to the shared slot. A later call for the same index, from this or
// another view with a different LOGFONT, deletes it and puts a new one there, so fetch the font
// for each use and do not keep the pointer.
CFont* CIoViewBase::GetIoViewFontObject(E_SysFont eSysFont)
{
    const int i = VFClampFont(eSysFont);
    const LOGFONT& lf = *m_aIoViewFont[i].GetFont();
    CFont*& pFont = VFSharedFont(i);
    if (pFont && pFont->GetSafeHandle()) {
        LOGFONT lfHave{};
        if (pFont->GetLogFont(&lfHave) && VFSameFont(lfHave, lf))
            return pFont;
    }
    delete pFont;
    pFont = CFaceScheme::CreateFontIndirectW(&lf);
    return pFont;
}

// Clearing each slot after the delete lets GetIoViewFontObject build the font again if a view asks
// later.
void CIoViewBase::DeleteSharedFonts()
{
    for (int i = 0; i < ESFCount; ++i) {
        delete VFSharedFont(i);
        VFSharedFont(i) = nullptr;
    }
}

// Gives a view its colours and fonts according to the scheme's mode: those stored for its class,
// those stored for its child frame, or the ones now in use. The two stored kinds need a window,
// and a failed lookup falls through to the general face at the end.
void CIoViewBase::InitialIoViewFace(CIoViewBase* pView)
{
    if (!pView)
        return;
    CFaceScheme* pScheme = CFaceScheme::Instance();
    const int iMode = pScheme->GetMode();
    if (iMode == EFERSameClass && pView->m_hWnd) {
        T_IoViewTypeFaceObject Face;
        if (pScheme->GetIoViewTypeFaceObject(pView, Face)) {
            pView->SetIoViewColorArray(Face.m_aColors);
            pView->SetIoViewFontArray(Face.m_aFonts);
            return;
        }
    } else if (iMode == EFERSameChildFrame && pView->m_hWnd) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        // GetParentFrame can also return the main window or another kind of frame, for which no
        // child frame face applies.
        if (pFrame && pFrame != AfxGetMainWnd() && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) {
            T_ChildFrameFaceObject Face;
            if (pScheme->GetChildFrameFaceObject(pFrame, Face)) {
                pView->SetIoViewColorArray(Face.m_aColors);
                pView->SetIoViewFontArray(Face.m_aFonts);
                return;
            }
        }
    }
    pView->SetNowUseFontColor();
}

// The array bound in the parameter is not enforced by C++, and the copy takes the size of the
// member, so the caller must pass at least ESCCount colours.
void CIoViewBase::SetIoViewColorArray(const COLORREF aColors[ESCCount])
{
    std::memcpy(m_aIoViewColor, aColors, sizeof(m_aIoViewColor));
}

void CIoViewBase::SetIoViewFontArray(const CFontNode aFonts[ESFCount])
{
    for (int i = 0; i < ESFCount; ++i)
        m_aIoViewFont[i] = aFonts[i];
}

void CIoViewBase::SetNowUseFontColor()
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    SetIoViewColorArray(pScheme->GetNowUseColors());
    SetIoViewFontArray(pScheme->GetNowUseFonts());
}

// Moves the view's fonts one step up or down, makes them the scheme's current fonts and has the
// main frame apply the face. The heights come from GetFontHeight, which maps a present height to
// its neighbour.
void CIoViewBase::ChangeFontByUpDownKey(DWORD bLarger)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    // The old mode has to be saved before mode 0 is set; in the reverse order the previous mode
    // would be recorded as 0 and lost.
    pScheme->SetPreMode(pScheme->GetMode());
    pScheme->SetMode(0);
    // The new heights are collected separately so that the limit can be tested on the text font
    // before any font is touched. If that font cannot move, none does, and the fonts keep their
    // proportions.
    LONG alHeights[ESFCount];
    for (int i = 0; i < ESFCount; ++i)
        alHeights[i] = pScheme->GetFontHeight(bLarger ? TRUE : FALSE, m_aIoViewFont[i].m_stLogfont.lfHeight);
    if (alHeights[ESFText] == m_aIoViewFont[ESFText].m_stLogfont.lfHeight)
        return;  // the size limit: the fonts stay as they are
    for (int i = 0; i < ESFCount; ++i)
        m_aIoViewFont[i].m_stLogfont.lfHeight = alHeights[i];
    pScheme->SetNowUseFonts(m_aIoViewFont);
    // The message is posted, not sent: the frame handles it after this method has returned, by
    // which time the scheme already holds the new fonts.
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
        pMain->PostMessage(UM_ApplyFaceToView, reinterpret_cast<WPARAM>(this), 0);
}

void CIoViewBase::ChangeFontToBold(DWORD bBold)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    pScheme->SetPreMode(pScheme->GetMode());
    pScheme->SetMode(0);
    // Bold gives each font weight 800. Switching it off does not restore earlier weights but sets
    // fixed ones: 700 for ESFBig and 400 for the others.
    for (int i = 0; i < ESFCount; ++i)
        m_aIoViewFont[i].m_stLogfont.lfWeight = bBold ? 800 : (i == ESFBig ? 700 : 400);
    pScheme->SetNowUseFonts(m_aIoViewFont);
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
        pMain->PostMessage(UM_ApplyFaceToView, reinterpret_cast<WPARAM>(this), 0);
}

// Update 0 reloads the fonts and 1 the colours from the scheme; another value changes neither and
// only repaints.
void CIoViewBase::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    if (int(eUpdate) == 0)
        SetIoViewFontArray(pScheme->GetNowUseFonts());
    else if (int(eUpdate) == 1)
        SetIoViewColorArray(pScheme->GetNowUseColors());
    if (m_hWnd) {
        Invalidate(TRUE);
        // Paints at once instead of waiting for the message queue to run empty.
        UpdateWindow();
    }
}

// Returns 1 with Item filled when a mark is to be drawn. When the merchandise has no mark, Item is
// left untouched, so callers must test the return value before reading a field of it.
int CIoViewBase::InitDrawMarkItem(CMerch* pMerch, _GV_DRAWMARK_ITEM& Item)
{
    T_MarkData Mark;
    if (!CMarkManager::Instance().QueryMark(pMerch, Mark))
        return 0;
    if (Mark.m_eType < 0 || Mark.m_eType > 6) {
        Item.eDrawMarkFlag = 0;
        return 0;
    }
    Item.eDrawMarkFlag = 1;
    // The mark colours lie in descending order in the colour table: type 0 takes index 32, type 1
    // takes 31, and so on down to 26 for type 6.
    Item.clrDrawMark = GetIoViewColor(static_cast<E_SysColor>(32 - Mark.m_eType));
    // Type 0 is a text mark: it shows the letter T in place of its tip, while the other types draw
    // the tip itself.
    Item.strDrawMark = Mark.m_eType == 0 ? CString(L"T") : Mark.m_StrTip;
    return 1;
}

// Draws the name, optionally the code in brackets, and the user's mark as one run, with name and
// code centred in rect. The font selected in dc on entry is used for measuring and drawing, so the
// caller must select it first.
void CIoViewBase::DrawMerchName(CDC& dc, CMerch* pMerch, const CRect& rect, DWORD bWithCode, CRect* pRectMark)
{
    // Emptied before the early return, so the caller can tell from an empty rectangle that no mark
    // was drawn.
    if (pRectMark)
        pRectMark->SetRectEmpty();
    if (!pMerch || rect.Width() <= 0)
        return;

    const CString StrName = LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName);
    COLORREF clrName = GetIoViewColor(ESCSpecialText);
    // The colour of the user block holding the merchandise wins over the standard one; the value
    // 0xFF000000 is treated as no colour chosen.
    if (const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(pMerch);
        pBlock && pBlock->m_clrBlock != 0xFF000000)
        clrName = pBlock->m_clrBlock;

    CString StrCode;
    if (bWithCode)
        StrCode.Format(L"(%s)", (LPCWSTR)pMerch->GetCode());
    const CSize sizeName = dc.GetTextExtent(StrName);
    const CSize sizeCode = bWithCode ? dc.GetTextExtent(StrCode) : CSize(0, 0);
    const int iTextWidth = sizeName.cx + sizeCode.cx;
    // Centred, but never left of the rectangle. With left 10 and width 100, a text 60 wide starts
    // at 30; one 140 wide would start at -10 and is held at 10, so it runs over on the right and
    // its beginning stays readable.
    const int iLeft = std::max(int(rect.left), int(rect.left + (rect.Width() - iTextWidth) / 2));

    const int iOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(clrName);
    CRect rcName(iLeft, rect.top, iLeft + sizeName.cx, rect.bottom);
    dc.DrawText(StrName, rcName, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (bWithCode) {
        // The code keeps the standard colour even when the name is drawn in its block's colour.
        dc.SetTextColor(GetIoViewColor(ESCSpecialText));
        CRect rcCode(rcName.right, rect.top, rcName.right + sizeCode.cx, rect.bottom);
        dc.DrawText(StrCode, rcCode, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    GV_DRAWMARK_ITEM Item;
    if (InitDrawMarkItem(pMerch, Item) && Item.eDrawMarkFlag == 1) {
        LOGFONT lf{};
        if (CFont* pCur = dc.GetCurrentFont())
            pCur->GetLogFont(&lf);
        // A LOGFONT height is negative when it means character height, so the sign is dropped
        // before scaling. A height of -24 gives a mark of 16; -15 would give 10 and is raised to
        // the minimum of 12.
        const LONG lHeight = std::labs(lf.lfHeight);
        lf.lfHeight = std::max<LONG>(12, lHeight * 2 / 3);
        // Width 0 lets GDI choose a width to suit the new height; the old value would distort the
        // smaller mark.
        lf.lfWidth = 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy(lf.lfFaceName, L"Tahoma");
        CFont fontMark;
        fontMark.CreateFontIndirect(&lf);
        CFont* pOld = dc.SelectObject(&fontMark);
        dc.SetTextColor(Item.clrDrawMark == 0xFF000000 ? GetIoViewColor(ESCAmount) : Item.clrDrawMark);
        const CSize sizeMark = dc.GetTextExtent(Item.strDrawMark);
        const int iMarkLeft = iLeft + iTextWidth;
        // The mark sits at the top right of the text like a superscript. Its width is not part of
        // the centring, so it can reach past the right edge of rect.
        CRect rcMark(iMarkLeft, rect.top, iMarkLeft + sizeMark.cx, rect.top + sizeMark.cy);
        dc.DrawText(Item.strDrawMark, rcMark, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        // The old font must be back in the dc before fontMark goes out of scope, because a font
        // still selected into a device context cannot be deleted properly.
        dc.SelectObject(pOld);
        if (pRectMark)
            *pRectMark = rcMark;
    }
    // The caller gets the dc back with the text colour and background mode it had.
    dc.SetTextColor(clrOld);
    dc.SetBkMode(iOldMode);
}
