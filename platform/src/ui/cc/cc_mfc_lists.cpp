// MFC wrappers: CImageList, CListCtrl, CTreeCtrl, CHeaderCtrl (messages sent as MFC does).
#include "afxcmn.h"

#include "ui/cc/cc_internal.h"
#include "ui/cc/cc_mfc_internal.h"

#include <map>
#include <memory>

namespace {

std::map<HIMAGELIST, CImageList*>& PermanentLists()
{
    static std::map<HIMAGELIST, CImageList*> m;
    return m;
}

std::map<HIMAGELIST, std::unique_ptr<CImageList>>& TempLists()
{
    static std::map<HIMAGELIST, std::unique_ptr<CImageList>> m;
    return m;
}


} // namespace

BOOL AFXAPI AfxInitRichEdit()
{
    return TRUE;
}

BOOL AFXAPI AfxInitRichEdit2()
{
    return TRUE;
}

// ---- CImageList ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() : m_hImageList(nullptr)
{
}

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h)
{
    if (!h)
        return nullptr;
    if (CImageList* p = FromHandlePermanent(h))
        return p;
    auto& temps = TempLists();
    // Drop wrappers of lists destroyed since.
    for (auto it = temps.begin(); it != temps.end();)
        it = platform::ui::cc::IsImageList(it->first) ? std::next(it) : temps.erase(it);
    auto& slot = temps[h];
    if (!slot) {
        slot = std::make_unique<CImageList>();
        slot->m_hImageList = h;
    }
    return slot.get();
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST h)
{
    auto it = PermanentLists().find(h);
    return it == PermanentLists().end() ? nullptr : it->second;
}

void PASCAL CImageList::DeleteTempMap()
{
    for (auto& [h, p] : TempLists())
        p->m_hImageList = nullptr;  // temporary wrappers never own the list
    TempLists().clear();
}

BOOL CImageList::Attach(HIMAGELIST h)
{
    if (!h || m_hImageList)
        return FALSE;
    m_hImageList = h;
    PermanentLists()[h] = this;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h) {
        auto it = PermanentLists().find(h);
        if (it != PermanentLists().end() && it->second == this)
            PermanentLists().erase(it);
    }
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                       LR_CREATEDIBSECTION));
}

BOOL CImageList::Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2, int dx, int dy)
{
    return Attach(ImageList_Merge(imagelist1.m_hImageList, nImage1, imagelist2.m_hImageList, nImage2, dx, dy));
}

BOOL CImageList::Create(CImageList* pImageList)
{
    return pImageList && Attach(ImageList_Duplicate(pImageList->m_hImageList));
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // A temporary wrapper (FromHandle) does not own the list.
    bool owned = FromHandlePermanent(m_hImageList) == this;
    HIMAGELIST h = Detach();
    return owned ? ImageList_Destroy(h) : FALSE;
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}
BOOL CImageList::SetImageCount(UINT uNewCount)
{
    return ImageList_SetImageCount(m_hImageList, uNewCount);
}
COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ImageList_SetBkColor(m_hImageList, cr);
}
COLORREF CImageList::GetBkColor() const
{
    return ImageList_GetBkColor(m_hImageList);
}
BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, pbmImage ? HBITMAP(pbmImage->GetSafeHandle()) : nullptr,
                         pbmMask ? HBITMAP(pbmMask->GetSafeHandle()) : nullptr);
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, pbmImage ? HBITMAP(pbmImage->GetSafeHandle()) : nullptr, crMask);
}
int CImageList::Add(HICON hIcon)
{
    return ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
}
BOOL CImageList::Remove(int nImage)
{
    return ImageList_Remove(m_hImageList, nImage);
}
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(m_hImageList, nImage, pbmImage ? HBITMAP(pbmImage->GetSafeHandle()) : nullptr,
                             pbmMask ? HBITMAP(pbmMask->GetSafeHandle()) : nullptr);
}
int CImageList::Replace(int nImage, HICON hIcon)
{
    return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}
HICON CImageList::ExtractIcon(int nImage)
{
    return ImageList_GetIcon(m_hImageList, nImage, 0);
}
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC && ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
{
    return pDC && ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg,
                                   nStyle);
}
BOOL CImageList::DrawIndirect(IMAGELISTDRAWPARAMS* pimldp)
{
    if (!pimldp)
        return FALSE;
    pimldp->himl = m_hImageList;
    return ImageList_DrawIndirect(pimldp);
}
BOOL CImageList::SetOverlayImage(int nImage, int nOverlay)
{
    return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay);
}
BOOL CImageList::Copy(int iDst, int iSrc, UINT uFlags)
{
    return ImageList_Copy(m_hImageList, iDst, m_hImageList, iSrc, uFlags);
}
BOOL CImageList::Copy(int iDst, CImageList* pSrc, int iSrc, UINT uFlags)
{
    return pSrc && ImageList_Copy(m_hImageList, iDst, pSrc->m_hImageList, iSrc, uFlags);
}
BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}
void PASCAL CImageList::EndDrag()
{
    ImageList_EndDrag();
}
BOOL PASCAL CImageList::DragMove(CPoint pt)
{
    return ImageList_DragMove(pt.x, pt.y);
}
BOOL CImageList::SetDragCursorImage(int nDrag, CPoint ptHotSpot)
{
    return ImageList_SetDragCursorImage(m_hImageList, nDrag, ptHotSpot.x, ptHotSpot.y);
}
BOOL PASCAL CImageList::DragShowNolock(BOOL bShow)
{
    return ImageList_DragShowNolock(bShow);
}
BOOL PASCAL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    return ImageList_DragEnter(pWndLock ? pWndLock->GetSafeHwnd() : nullptr, point.x, point.y);
}
BOOL PASCAL CImageList::DragLeave(CWnd* pWndLock)
{
    return ImageList_DragLeave(pWndLock ? pWndLock->GetSafeHwnd() : nullptr);
}

// ---- CListCtrl ------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl()
{
    DestroyWindow();
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_LISTVIEWW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_LISTVIEWW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
COLORREF CListCtrl::GetBkColor() const
{
    return COLORREF(::SendMessageW(m_hWnd, LVM_GETBKCOLOR, 0, 0));
}
BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETBKCOLOR, 0, LPARAM(cr)));
}
COLORREF CListCtrl::GetTextColor() const
{
    return COLORREF(::SendMessageW(m_hWnd, LVM_GETTEXTCOLOR, 0, 0));
}
BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETTEXTCOLOR, 0, LPARAM(cr)));
}
COLORREF CListCtrl::GetTextBkColor() const
{
    return COLORREF(::SendMessageW(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0));
}
BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETTEXTBKCOLOR, 0, LPARAM(cr)));
}
CImageList* CListCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, LVM_GETIMAGELIST, WPARAM(nImageList), 0)));
}
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(
        m_hWnd, LVM_SETIMAGELIST, WPARAM(nImageListType),
        reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
int CListCtrl::GetItemCount() const
{
    return int(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}
BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    return BOOL(::SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}
BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMW lvi{};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.stateMask = nStateMask;
    lvi.state = nState;
    lvi.pszText = const_cast<LPWSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return SetItem(&lvi);
}
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam, int nIndent)
{
    LVITEMW lvi{};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.stateMask = nStateMask;
    lvi.state = nState;
    lvi.pszText = const_cast<LPWSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    lvi.iIndent = nIndent;
    return SetItem(&lvi);
}
UINT CListCtrl::GetCallbackMask() const
{
    return UINT(::SendMessageW(m_hWnd, LVM_GETCALLBACKMASK, 0, 0));
}
BOOL CListCtrl::SetCallbackMask(UINT nMask)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETCALLBACKMASK, WPARAM(nMask), 0));
}
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    return int(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, WPARAM(nItem), MAKELPARAM(nFlags, 0)));
}
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    return reinterpret_cast<POSITION>(DWORD_PTR(1 + GetNextItem(-1, LVIS_SELECTED)));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int nOld = int(reinterpret_cast<DWORD_PTR>(pos)) - 1;
    pos = reinterpret_cast<POSITION>(DWORD_PTR(1 + GetNextItem(nOld, LVIS_SELECTED)));
    return nOld;
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    lpRect->left = LONG(nCode);
    return BOOL(::SendMessageW(m_hWnd, LVM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    RECT rc{};
    rc.top = iSubItem;
    rc.left = nArea;
    BOOL ok = BOOL(::SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, WPARAM(iItem), reinterpret_cast<LPARAM>(&rc)));
    if (ok)
        ref = rc;
    return ok;
}
BOOL CListCtrl::SetItemPosition(int nItem, POINT pt)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETITEMPOSITION32, WPARAM(nItem), reinterpret_cast<LPARAM>(&pt)));
}
BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const
{
    return BOOL(::SendMessageW(m_hWnd, LVM_GETITEMPOSITION, WPARAM(nItem), reinterpret_cast<LPARAM>(lpPoint)));
}
int CListCtrl::GetStringWidth(LPCTSTR lpsz) const
{
    return int(::SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(lpsz)));
}
CEdit* CListCtrl::GetEditControl() const
{
    ::SendMessageW(m_hWnd, LVM_GETEDITCONTROL, 0, 0);
    return nullptr;  // no label editing
}
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    return BOOL(::SendMessageW(m_hWnd, LVM_GETCOLUMNW, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETCOLUMNW, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
int CListCtrl::GetColumnWidth(int nCol) const
{
    return int(::SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, WPARAM(nCol), 0));
}
BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, WPARAM(nCol), MAKELPARAM(cx, 0)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const
{
    if (iCount == -1) {
        CHeaderCtrl* h = GetHeaderCtrl();
        iCount = h ? h->GetItemCount() : 0;
    }
    return BOOL(::SendMessageW(m_hWnd, LVM_GETCOLUMNORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}
BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETCOLUMNORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}
BOOL CListCtrl::GetViewRect(LPRECT lpRect) const
{
    return BOOL(::SendMessageW(m_hWnd, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(lpRect)));
}
int CListCtrl::GetTopIndex() const
{
    return int(::SendMessageW(m_hWnd, LVM_GETTOPINDEX, 0, 0));
}
int CListCtrl::GetCountPerPage() const
{
    return int(::SendMessageW(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
}
BOOL CListCtrl::GetOrigin(LPPOINT lpPoint) const
{
    return BOOL(::SendMessageW(m_hWnd, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(lpPoint)));
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETITEMSTATE, WPARAM(nItem), reinterpret_cast<LPARAM>(pItem)));
}
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW lvi{};
    lvi.stateMask = nMask;
    lvi.state = nState;
    return SetItemState(nItem, &lvi);
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return UINT(::SendMessageW(m_hWnd, LVM_GETITEMSTATE, WPARAM(nItem), LPARAM(nMask)));
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Grows the buffer until the text fits, as MFC does.
    CString str;
    int nLen = 128, nRes;
    do {
        nLen *= 2;
        LVITEMW lvi{};
        lvi.iSubItem = nSubItem;
        lvi.cchTextMax = nLen;
        lvi.pszText = str.GetBufferSetLength(nLen);
        nRes = int(::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, WPARAM(nItem), reinterpret_cast<LPARAM>(&lvi)));
        str.ReleaseBuffer(std::max(0, std::min(nRes, nLen - 1)));
    } while (nRes >= nLen - 1);
    return str;
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEMW lvi{};
    lvi.iSubItem = nSubItem;
    lvi.cchTextMax = nLen;
    lvi.pszText = lpszText;
    return int(::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, WPARAM(nItem), reinterpret_cast<LPARAM>(&lvi)));
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEMW lvi{};
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPWSTR>(lpszText);
    return BOOL(::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, WPARAM(nItem), reinterpret_cast<LPARAM>(&lvi)));
}
void CListCtrl::SetItemCount(int nItems)
{
    ::SendMessageW(m_hWnd, LVM_SETITEMCOUNT, WPARAM(nItems), 0);
}
BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SETITEMCOUNT, WPARAM(iCount), LPARAM(dwFlags)));
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, LPARAM(dwData));
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMW lvi{};
    lvi.iItem = nItem;
    lvi.mask = LVIF_PARAM;
    GetItem(&lvi);
    return DWORD_PTR(lvi.lParam);
}
UINT CListCtrl::GetSelectedCount() const
{
    return UINT(::SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return platform::ui::cc::WrapperFor<CHeaderCtrl>(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)));
}
int CListCtrl::GetHotItem() const
{
    return int(::SendMessageW(m_hWnd, LVM_GETHOTITEM, 0, 0));
}
int CListCtrl::SetHotItem(int iIndex)
{
    return int(::SendMessageW(m_hWnd, LVM_SETHOTITEM, WPARAM(iIndex), 0));
}
int CListCtrl::GetSelectionMark() const
{
    return int(::SendMessageW(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
}
int CListCtrl::SetSelectionMark(int iIndex)
{
    return int(::SendMessageW(m_hWnd, LVM_SETSELECTIONMARK, 0, LPARAM(iIndex)));
}
DWORD CListCtrl::GetExtendedStyle() const
{
    return DWORD(::SendMessageW(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    return DWORD(::SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwNewStyle)));
}
BOOL CListCtrl::GetCheck(int nItem) const
{
    int state = int(::SendMessageW(m_hWnd, LVM_GETITEMSTATE, WPARAM(nItem), LVIS_STATEIMAGEMASK));
    return ((UINT(state) >> 12) - 1) == 1;
}
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    LVITEMW lvi{};
    lvi.stateMask = LVIS_STATEIMAGEMASK;
    lvi.state = INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1);
    return BOOL(::SendMessageW(m_hWnd, LVM_SETITEMSTATE, WPARAM(nItem), reinterpret_cast<LPARAM>(&lvi)));
}
DWORD CListCtrl::GetView() const
{
    return DWORD(::SendMessageW(m_hWnd, LVM_GETVIEW, 0, 0));
}
int CListCtrl::SetView(int iView)
{
    return int(::SendMessageW(m_hWnd, LVM_SETVIEW, WPARAM(iView), 0));
}
CToolTipCtrl* CListCtrl::GetToolTips() const
{
    return platform::ui::cc::WrapperFor<CToolTipCtrl>((reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETTOOLTIPS, 0, 0))));
}
CToolTipCtrl* CListCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    return platform::ui::cc::WrapperFor<CToolTipCtrl>((reinterpret_cast<HWND>(
        ::SendMessageW(m_hWnd, LVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip ? pWndTip->GetSafeHwnd() : nullptr), 0))));
}
CSize CListCtrl::SetIconSpacing(int cx, int cy)
{
    DWORD r = DWORD(::SendMessageW(m_hWnd, LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
    return CSize(LOWORD(r), HIWORD(r));
}
CSize CListCtrl::SetIconSpacing(CSize size)
{
    return SetIconSpacing(size.cx, size.cy);
}
BOOL CListCtrl::GetItemSpacing(BOOL fSmall, int* pnHorzSpacing, int* pnVertSpacing) const
{
    DWORD r = DWORD(::SendMessageW(m_hWnd, LVM_GETITEMSPACING, WPARAM(fSmall), 0));
    if (pnHorzSpacing)
        *pnHorzSpacing = LOWORD(r);
    if (pnVertSpacing)
        *pnVertSpacing = HIWORD(r);
    return TRUE;
}
BOOL CListCtrl::IsItemVisible(int index) const
{
    return BOOL(::SendMessageW(m_hWnd, LVM_ISITEMVISIBLE, WPARAM(index), 0));
}
int CListCtrl::GetSelectedColumn() const
{
    return int(::SendMessageW(m_hWnd, LVM_GETSELECTEDCOLUMN, 0, 0));
}
void CListCtrl::SetSelectedColumn(int iCol)
{
    ::SendMessageW(m_hWnd, LVM_SETSELECTEDCOLUMN, WPARAM(iCol), 0);
}
int CListCtrl::InsertItem(const LVITEM* pItem)
{
    return int(::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEMW lvi{};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.state = nState;
    lvi.stateMask = nStateMask;
    lvi.pszText = const_cast<LPWSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return InsertItem(&lvi);
}
BOOL CListCtrl::DeleteItem(int nItem)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_DELETEITEM, WPARAM(nItem), 0));
}
BOOL CListCtrl::DeleteAllItems()
{
    return BOOL(::SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0));
}
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    return int(::SendMessageW(m_hWnd, LVM_FINDITEMW, WPARAM(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    return int(::SendMessageW(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hti{};
    hti.pt = pt;
    int nRes = HitTest(&hti);
    if (pFlags)
        *pFlags = hti.flags;
    return nRes;
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo)
{
    return int(::SendMessageW(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
}
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_ENSUREVISIBLE, WPARAM(nItem), MAKELPARAM(bPartialOK, 0)));
}
BOOL CListCtrl::Scroll(CSize size)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy)));
}
BOOL CListCtrl::RedrawItems(int nFirst, int nLast)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_REDRAWITEMS, WPARAM(nFirst), LPARAM(nLast)));
}
BOOL CListCtrl::Arrange(UINT nCode)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_ARRANGE, WPARAM(nCode), 0));
}
CEdit* CListCtrl::EditLabel(int nItem)
{
    ::SendMessageW(m_hWnd, LVM_EDITLABELW, WPARAM(nItem), 0);
    return nullptr;  // no label editing
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return int(::SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_DELETECOLUMN, WPARAM(nCol), 0));
}
CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    HIMAGELIST h = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, LVM_CREATEDRAGIMAGE, WPARAM(nItem), reinterpret_cast<LPARAM>(lpPoint)));
    if (!h)
        return nullptr;
    auto* p = new CImageList;
    p->Attach(h);
    return p;
}
BOOL CListCtrl::Update(int nItem)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_UPDATE, WPARAM(nItem), 0));
}
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SORTITEMS, WPARAM(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    return BOOL(::SendMessageW(m_hWnd, LVM_SORTITEMSEX, WPARAM(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// ---- CTreeCtrl -------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl()
{
    DestroyWindow();
}
BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_TREEVIEWW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_TREEVIEWW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
UINT CTreeCtrl::GetCount() const
{
    return UINT(::SendMessageW(m_hWnd, TVM_GETCOUNT, 0, 0));
}
UINT CTreeCtrl::GetIndent() const
{
    return UINT(::SendMessageW(m_hWnd, TVM_GETINDENT, 0, 0));
}
void CTreeCtrl::SetIndent(UINT nIndent)
{
    ::SendMessageW(m_hWnd, TVM_SETINDENT, WPARAM(nIndent), 0);
}
CImageList* CTreeCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TVM_GETIMAGELIST, WPARAM(nImageList), 0)));
}
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(
        m_hWnd, TVM_SETIMAGELIST, WPARAM(nImageListType),
        reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_GETNEXTITEM, WPARAM(nCode), reinterpret_cast<LPARAM>(hItem)));
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_CHILD);
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXT);
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUS);
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PARENT);
}
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE);
}
HTREEITEM CTreeCtrl::GetLastVisibleItem() const
{
    return GetNextItem(nullptr, TVGN_LASTVISIBLE);
}
HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return GetNextItem(nullptr, TVGN_CARET);
}
HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    return GetNextItem(nullptr, TVGN_DROPHILITE);
}
HTREEITEM CTreeCtrl::GetRootItem() const
{
    return GetNextItem(nullptr, TVGN_ROOT);
}
BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    return BOOL(::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}
BOOL CTreeCtrl::SetItem(TVITEM* pItem)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMW item{};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString str;
    int nLen = 128, nRes;
    do {
        nLen *= 2;
        TVITEMW item{};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.pszText = str.GetBufferSetLength(nLen);
        item.cchTextMax = nLen;
        ::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        nRes = int(wcslen(item.pszText));
        str.ReleaseBuffer(nRes);
    } while (nRes >= nLen - 1);
    return str;
}
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMW item{};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    BOOL ok = GetItem(&item);
    if (ok) {
        nImage = item.iImage;
        nSelectedImage = item.iSelectedImage;
    }
    return ok;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEMW item{};
    item.hItem = hItem;
    item.mask = TVIF_STATE;
    item.stateMask = nStateMask;
    GetItem(&item);
    return item.state & nStateMask;
}
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMW item{};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    GetItem(&item);
    return DWORD_PTR(item.lParam);
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, LPARAM(dwData));
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMW item{};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    GetItem(&item);
    return item.cChildren != 0;
}
CEdit* CTreeCtrl::GetEditControl() const
{
    ::SendMessageW(m_hWnd, TVM_GETEDITCONTROL, 0, 0);
    return nullptr;  // no label editing
}
UINT CTreeCtrl::GetVisibleCount() const
{
    return UINT(::SendMessageW(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0));
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    if (!lpRect)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return BOOL(::SendMessageW(m_hWnd, TVM_GETITEMRECT, WPARAM(bTextOnly), reinterpret_cast<LPARAM>(lpRect)));
}
CToolTipCtrl* CTreeCtrl::GetToolTips() const
{
    return platform::ui::cc::WrapperFor<CToolTipCtrl>((reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TVM_GETTOOLTIPS, 0, 0))));
}
CToolTipCtrl* CTreeCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    return platform::ui::cc::WrapperFor<CToolTipCtrl>((reinterpret_cast<HWND>(
        ::SendMessageW(m_hWnd, TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip ? pWndTip->GetSafeHwnd() : nullptr), 0))));
}
COLORREF CTreeCtrl::GetBkColor() const
{
    return COLORREF(::SendMessageW(m_hWnd, TVM_GETBKCOLOR, 0, 0));
}
COLORREF CTreeCtrl::SetBkColor(COLORREF clr)
{
    return COLORREF(::SendMessageW(m_hWnd, TVM_SETBKCOLOR, 0, LPARAM(clr)));
}
SHORT CTreeCtrl::GetItemHeight() const
{
    return SHORT(::SendMessageW(m_hWnd, TVM_GETITEMHEIGHT, 0, 0));
}
SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight)
{
    return SHORT(::SendMessageW(m_hWnd, TVM_SETITEMHEIGHT, WPARAM(cyHeight), 0));
}
COLORREF CTreeCtrl::GetTextColor() const
{
    return COLORREF(::SendMessageW(m_hWnd, TVM_GETTEXTCOLOR, 0, 0));
}
COLORREF CTreeCtrl::SetTextColor(COLORREF clr)
{
    return COLORREF(::SendMessageW(m_hWnd, TVM_SETTEXTCOLOR, 0, LPARAM(clr)));
}
COLORREF CTreeCtrl::GetLineColor() const
{
    return COLORREF(::SendMessageW(m_hWnd, TVM_GETLINECOLOR, 0, 0));
}
COLORREF CTreeCtrl::SetLineColor(COLORREF clrNew)
{
    return COLORREF(::SendMessageW(m_hWnd, TVM_SETLINECOLOR, 0, LPARAM(clrNew)));
}
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    UINT state = GetItemState(hItem, TVIS_STATEIMAGEMASK);
    return (state >> 12) - 1 == 1;
}
BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}
DWORD CTreeCtrl::GetExtendedStyle() const
{
    return DWORD(::SendMessageW(m_hWnd, TVM_GETEXTENDEDSTYLE, 0, 0));
}
DWORD CTreeCtrl::SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles)
{
    return DWORD(::SendMessageW(m_hWnd, TVM_SETEXTENDEDSTYLE, WPARAM(dwExMask), LPARAM(dwExStyles)));
}
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW tvis{};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = nMask;
    tvis.item.pszText = const_cast<LPWSTR>(lpszItem);
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    tvis.item.state = nState;
    tvis.item.stateMask = nStateMask;
    tvis.item.lParam = lParam;
    return InsertItem(&tvis);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::DeleteAllItems()
{
    return BOOL(::SendMessageW(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_EXPAND, WPARAM(nCode), reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_SELECTITEM, WPARAM(nCode), reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    return Select(hItem, TVGN_CARET);
}
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    return Select(hItem, TVGN_DROPHILITE);
}
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem)
{
    return Select(hItem, TVGN_FIRSTVISIBLE);
}
CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    ::SendMessageW(m_hWnd, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(hItem));
    return nullptr;  // no label editing
}
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO hti{};
    hti.pt = pt;
    HTREEITEM h = HitTest(&hti);
    if (pFlags)
        *pFlags = hti.flags;
    return h;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    HIMAGELIST h = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(hItem)));
    if (!h)
        return nullptr;
    auto* p = new CImageList;
    p->Attach(h);
    return p;
}
BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort)
{
    return BOOL(::SendMessageW(m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
}

// ---- CHeaderCtrl -----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

CHeaderCtrl::CHeaderCtrl() = default;
CHeaderCtrl::~CHeaderCtrl()
{
    DestroyWindow();
}
BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_HEADERW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CHeaderCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_HEADERW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
int CHeaderCtrl::GetItemCount() const
{
    return int(::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
}
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const
{
    return BOOL(::SendMessageW(m_hWnd, HDM_GETITEMW, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem)
{
    return BOOL(::SendMessageW(m_hWnd, HDM_SETITEMW, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}
CImageList* CHeaderCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, HDM_GETIMAGELIST, 0, 0)));
}
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(
        m_hWnd, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return BOOL(::SendMessageW(m_hWnd, HDM_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount)
{
    if (iCount == -1)
        iCount = GetItemCount();
    return BOOL(::SendMessageW(m_hWnd, HDM_GETORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}
BOOL CHeaderCtrl::SetOrderArray(int iCount, LPINT piArray)
{
    return BOOL(::SendMessageW(m_hWnd, HDM_SETORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}
int CHeaderCtrl::OrderToIndex(int nOrder) const
{
    return int(::SendMessageW(m_hWnd, HDM_ORDERTOINDEX, WPARAM(nOrder), 0));
}
int CHeaderCtrl::GetBitmapMargin() const
{
    return int(::SendMessageW(m_hWnd, HDM_GETBITMAPMARGIN, 0, 0));
}
int CHeaderCtrl::SetBitmapMargin(int nWidth)
{
    return int(::SendMessageW(m_hWnd, HDM_SETBITMAPMARGIN, WPARAM(nWidth), 0));
}
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi)
{
    return int(::SendMessageW(m_hWnd, HDM_INSERTITEMW, WPARAM(nPos), reinterpret_cast<LPARAM>(phdi)));
}
BOOL CHeaderCtrl::DeleteItem(int nPos)
{
    return BOOL(::SendMessageW(m_hWnd, HDM_DELETEITEM, WPARAM(nPos), 0));
}
BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout)
{
    return BOOL(::SendMessageW(m_hWnd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout)));
}
int CHeaderCtrl::HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
{
    return int(::SendMessageW(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
}
int CHeaderCtrl::SetHotDivider(CPoint pt)
{
    return int(::SendMessageW(m_hWnd, HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(pt.x, pt.y)));
}
int CHeaderCtrl::SetHotDivider(int nIndex)
{
    return int(::SendMessageW(m_hWnd, HDM_SETHOTDIVIDER, FALSE, LPARAM(nIndex)));
}
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
