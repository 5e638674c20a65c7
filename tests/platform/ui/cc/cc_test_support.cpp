/*
 * Copies what child controls report into plain vectors, so that a test can act on a control and
 * then read back what it sent. OnNotify takes the values out of the sender's record during the
 * call, since the record need not outlive it. Scroll messages arrive through the message map and
 * append to scrolls and scrollPos together, so equal indexes belong to one message.
 */
#include "cc_test_support.h"

namespace cctest {

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CParentWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    Note n;
    n.code = hdr->code;
    n.id = hdr->idFrom;
    n.from = hdr->hwndFrom;
    WCHAR cls[64] = {};
    GetClassNameW(hdr->hwndFrom, cls, 64);
    static const UINT kListCodes[] = {LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM,
                                      LVN_DELETEALLITEMS, LVN_COLUMNCLICK, LVN_BEGINDRAG, LVN_BEGINRDRAG,
                                      NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RDBLCLK, LVN_ITEMACTIVATE};
    bool listRecord = false;
    for (UINT c : kListCodes)
        listRecord = listRecord || c == hdr->code;
    // Codes such as NM_CLICK are sent by other control classes with other records, so class and
    // code must both match before the cast.
    if (std::wstring(cls) == WC_LISTVIEWW && listRecord) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
        n.item = lv->iItem;
        n.subItem = lv->iSubItem;
        n.newState = lv->uNewState;
        n.oldState = lv->uOldState;
        n.changed = lv->uChanged;
        n.lParam = lv->lParam;
    }
    static const UINT kTreeCodes[] = {TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED,
                                      TVN_DELETEITEM, TVN_BEGINDRAG};
    bool treeRecord = false;
    for (UINT c : kTreeCodes)
        treeRecord = treeRecord || c == hdr->code;
    if (std::wstring(cls) == WC_TREEVIEWW && treeRecord) {
        auto* tv = reinterpret_cast<NMTREEVIEW*>(lParam);
        n.action = tv->action;
        n.oldItem = tv->itemOld.hItem;
        n.newItem = tv->itemNew.hItem;
        // A deleted item is described in itemOld.
        n.lParam = hdr->code == TVN_DELETEITEM ? tv->itemOld.lParam : tv->itemNew.lParam;
    }
    notes.push_back(n);
    // The note is already stored, so answered notifications are recorded too.
    if (answer) {
        *pResult = answer(hdr);
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CParentWnd::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    scrolls.emplace_back(WM_HSCROLL, code);
    scrollPos.push_back(pos);
}

void CParentWnd::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    scrolls.emplace_back(WM_VSCROLL, code);
    scrollPos.push_back(pos);
}

} // namespace cctest
