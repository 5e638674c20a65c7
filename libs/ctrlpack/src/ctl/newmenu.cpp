// CNewMenu: owner-drawn skinned menus over the layer's menu API.
#include "ctrlpack/NewMenu.h"

#include "ctrlpack/SkinManager.h"
#include "ctl/ctl_internal.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>

using namespace ctrlpack::ctl;

namespace {

// The kit-wide menu look. Colours not set explicitly follow the skin.
struct MenuLook {
    UINT mode = 2;
    BOOL selectDisable = TRUE;
    bool set[7] = {false, false, false, false, false, false, false};
    COLORREF clr[7] = {0, 0, 0, 0, 0, 0, 0};
    HBRUSH backBrush = nullptr;
    COLORREF backBrushColor = CLR_INVALID;
};
enum { kBk = 0, kBmpBk, kSel, kBorder, kText, kSelText, kDisText };

MenuLook& Look()
{
    static MenuLook look;
    return look;
}

COLORREF SkinMenuColor(int which)
{
    // The skin's one-colours 25..31 in the order of MenuLook's slots.
    static const int kSkinIndex[7] = {ESOCMenuBk,     ESOCMenuBitmapBk, ESOCMenuItemSel,   ESOCMenuBorder,
                                      ESOCMenuText, ESOCMenuSelText,  ESOCMenuDisableText};
    return CSkinManager::Ins()->GetOneColor(kSkinIndex[which]);
}

COLORREF MenuColor(int which)
{
    MenuLook& l = Look();
    return l.set[which] ? l.clr[which] : SkinMenuColor(which);
}

void SetMenuColor(int which, COLORREF c)
{
    Look().set[which] = true;
    Look().clr[which] = c;
}

HBRUSH MenuBackBrush()
{
    MenuLook& l = Look();
    COLORREF c = MenuColor(kBk);
    if (!l.backBrush || l.backBrushColor != c) {
        if (l.backBrush)
            ::DeleteObject(l.backBrush);
        l.backBrush = ::CreateSolidBrush(c);
        l.backBrushColor = c;
    }
    return l.backBrush;
}

HFONT MenuItemFont(bool bold)
{
    static HFONT normal = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    static HFONT heavy = ::CreateFontW(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    return bold ? heavy : normal;
}

// The shared icons: images, command -> icon, bitmap resource -> icon.
struct IconStore {
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> images;
    std::map<UINT, int> byCommand;
    std::map<int, int> byResource;
};

IconStore& Icons()
{
    static IconStore s;
    return s;
}

// An icon index for AppendODMenu's nIconNormal: an index of the list, or a bitmap
// resource loaded as one icon; -1 when neither.
int ResolveIconArg(int nIcon)
{
    IconStore& s = Icons();
    if (nIcon < 0)
        return -1;
    if (nIcon < int(s.images.size()))
        return nIcon;
    auto it = s.byResource.find(nIcon);
    if (it != s.byResource.end())
        return it->second;
    HBITMAP hbm = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIcon));
    if (!hbm)
        return -1;
    BITMAP bm{};
    ::GetObjectW(hbm, sizeof(bm), &bm);
    int before = int(s.images.size());
    UINT none = 0;
    CNewMenu::AddToolBarBitmap(hbm, bm.bmWidth, bm.bmHeight, &none, 1, CLR_NONE);
    ::DeleteObject(hbm);
    if (int(s.images.size()) == before)
        return -1;
    s.byResource[nIcon] = before;
    return before;
}

// "&File\tCtrl+F" -> label "File", shortcut "Ctrl+F" ("&&" stays one '&').
void SplitMenuText(const CString& text, CString* label, CString* shortcut)
{
    int tab = text.Find(L'\t');
    CString l = tab >= 0 ? text.Left(tab) : text;
    *shortcut = tab >= 0 ? text.Mid(tab + 1) : CString();
    CString out;
    for (int i = 0; i < l.GetLength(); ++i) {
        if (l[i] == L'&' && i + 1 < l.GetLength()) {
            ++i;
        }
        out += l[i];
    }
    *label = out;
}

CString StripMnemonic(const CString& text)
{
    CString label, shortcut;
    SplitMenuText(text, &label, &shortcut);
    // "系统(&S)" also matches "系统".
    int open = label.ReverseFind(L'(');
    if (open > 0 && label.Right(1) == L")" && label.GetLength() - open <= 4)
        label = label.Left(open);
    return label;
}

// The menu API keeps a separator plain; the item type makes it owner-drawn.
void OwnerDrawSeparator(HMENU h, int pos, CNewMenuItemData* d)
{
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    mii.fType = MFT_SEPARATOR | MFT_OWNERDRAW;
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(d);
    ::SetMenuItemInfoW(h, UINT(pos), TRUE, &mii);
}

// Pop-up menu windows get a flat frame in the menu colours: the first owner-drawn
// item painted in a pop-up subclasses its window ("#32768") for WM_NCPAINT.
std::map<HWND, WNDPROC>& FramedPopups()
{
    static std::map<HWND, WNDPROC> m;
    return m;
}

LRESULT CALLBACK FlatPopupProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = FramedPopups().find(h);
    WNDPROC old = it != FramedPopups().end() ? it->second : ::DefWindowProcW;
    if (msg == WM_NCPAINT) {
        RECT wr, cr;
        ::GetWindowRect(h, &wr);
        ::GetClientRect(h, &cr);
        POINT o{0, 0};
        ::ClientToScreen(h, &o);
        CRect all(0, 0, wr.right - wr.left, wr.bottom - wr.top);
        CRect client(o.x - wr.left, o.y - wr.top, o.x - wr.left + cr.right, o.y - wr.top + cr.bottom);
        HDC dc = ::GetWindowDC(h);
        HBRUSH bk = ::CreateSolidBrush(MenuColor(kBk));
        CRect parts[4] = {CRect(all.left, all.top, all.right, client.top),
                          CRect(all.left, client.bottom, all.right, all.bottom),
                          CRect(all.left, client.top, client.left, client.bottom),
                          CRect(client.right, client.top, all.right, client.bottom)};
        for (const CRect& r : parts)
            if (!r.IsRectEmpty())
                ::FillRect(dc, &r, bk);
        ::DeleteObject(bk);
        HBRUSH border = ::CreateSolidBrush(MenuColor(kBorder));
        ::FrameRect(dc, &all, border);
        ::DeleteObject(border);
        ::ReleaseDC(h, dc);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        FramedPopups().erase(h);
    }
    return ::CallWindowProcW(old, h, msg, wParam, lParam);
}

void FlattenPopupFrame(HDC hdc)
{
    HWND h = ::WindowFromDC(hdc);
    if (!h || FramedPopups().count(h))
        return;
    wchar_t cls[16] = {};
    ::GetClassNameW(h, cls, 16);
    if (std::wstring(cls) != L"#32768")
        return;
    auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(h, GWLP_WNDPROC));
    if (!old)
        return;
    FramedPopups()[h] = old;
    ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FlatPopupProc));
    ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME);
}

constexpr int kIconColumn = 28;
constexpr int kArrowSpace = 20;

} // namespace

IMPLEMENT_DYNCREATE(CNewMenu, CMenu)

CNewMenu::CNewMenu() : m_pParent(nullptr) {}

CNewMenu::~CNewMenu()
{
    // The handles of sub-menus go with this menu's handle (base destructor); their
    // objects must not destroy them a second time.
    for (auto& sub : m_subMenus)
        sub->Detach();
}

// ---- look --------------------------------------------------------------------------------------

void CNewMenu::SetMenuDrawMode(UINT nMode) { Look().mode = nMode; }
UINT CNewMenu::GetMenuDrawMode() { return Look().mode; }
void CNewMenu::SetMenuBkColor(COLORREF clr) { SetMenuColor(kBk, clr); }
void CNewMenu::SetMenuBitmapBkColor(COLORREF clr) { SetMenuColor(kBmpBk, clr); }
void CNewMenu::SetMenuItemSelColor(COLORREF clr) { SetMenuColor(kSel, clr); }
void CNewMenu::SetMenuBorderColor(COLORREF clr) { SetMenuColor(kBorder, clr); }
void CNewMenu::SetMenuItemNorTextColor(COLORREF clr) { SetMenuColor(kText, clr); }
void CNewMenu::SetMenuItemSelTextColor(COLORREF clr) { SetMenuColor(kSelText, clr); }
void CNewMenu::SetMenuItemDisableTextColor(COLORREF clr) { SetMenuColor(kDisText, clr); }
COLORREF CNewMenu::GetMenuBkColor() { return MenuColor(kBk); }
COLORREF CNewMenu::GetMenuItemSelColor() { return MenuColor(kSel); }
COLORREF CNewMenu::GetMenuItemNorTextColor() { return MenuColor(kText); }

void CNewMenu::ResetMenuColors()
{
    for (bool& b : Look().set)
        b = false;
}

void CNewMenu::SetSelectDisableMode(BOOL bSelect) { Look().selectDisable = bSelect; }
BOOL CNewMenu::GetSelectDisableMode() { return Look().selectDisable; }

// ---- icons -------------------------------------------------------------------------------------

BOOL CNewMenu::AddToolBarBitmap(HBITMAP hBitmap, int cx, int cy, const UINT* pIds, int nCount, COLORREF crTransparent)
{
    if (!hBitmap || cx <= 0 || cy <= 0 || nCount <= 0 || !pIds)
        return FALSE;
    Gdiplus::Bitmap strip(hBitmap, nullptr);
    if (strip.GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    int w = int(strip.GetWidth()), h = int(strip.GetHeight());
    Gdiplus::Color key;
    if (crTransparent == CLR_NONE || crTransparent == CLR_DEFAULT) {
        strip.GetPixel(0, 0, &key);
    } else {
        key = Gdiplus::Color::FromCOLORREF(crTransparent);
    }
    auto sameRgb = [](const Gdiplus::Color& a, const Gdiplus::Color& b) {
        return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
    };
    IconStore& s = Icons();
    int added = 0;
    for (int i = 0; i < nCount; ++i) {
        int x0 = i * cx;
        if (x0 + cx > w)
            break;
        auto cell = std::make_unique<Gdiplus::Bitmap>(cx, std::min(cy, h), PixelFormat32bppARGB);
        for (int y = 0; y < std::min(cy, h); ++y) {
            for (int x = 0; x < cx; ++x) {
                Gdiplus::Color c;
                strip.GetPixel(x0 + x, y, &c);
                if (sameRgb(c, key))
                    c = Gdiplus::Color(0, 0, 0, 0);
                cell->SetPixel(x, y, c);
            }
        }
        int index = int(s.images.size());
        s.images.push_back(std::move(cell));
        if (pIds[i] != 0)
            s.byCommand.emplace(pIds[i], index);   // the first icon of a command stays
        ++added;
    }
    return added > 0;
}

BOOL CNewMenu::LoadToolBar(const UINT* pToolInfo, COLORREF crTransparent)
{
    if (!pToolInfo || pToolInfo[0] == 0)
        return FALSE;
    UINT bmpId = pToolInfo[0];
    int cx = int(pToolInfo[1]), cy = int(pToolInfo[2]);
    std::vector<UINT> ids;
    for (const UINT* p = pToolInfo + 3; *p; ++p)
        ids.push_back(*p);
    if (ids.empty())
        return FALSE;
    HBITMAP hbm = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(bmpId));
    if (!hbm)
        return FALSE;
    BOOL ok = AddToolBarBitmap(hbm, cx, cy, ids.data(), int(ids.size()), crTransparent);
    ::DeleteObject(hbm);
    return ok;
}

BOOL CNewMenu::LoadToolBar(const WORD* pToolInfo, COLORREF crTransparent)
{
    if (!pToolInfo)
        return FALSE;
    std::vector<UINT> wide;
    for (int i = 0; i < 3; ++i)
        wide.push_back(pToolInfo[i]);
    for (const WORD* p = pToolInfo + 3; *p; ++p)
        wide.push_back(*p);
    wide.push_back(0);
    return LoadToolBar(wide.data(), crTransparent);
}

int CNewMenu::GetIconCount()
{
    return int(Icons().images.size());
}

int CNewMenu::FindIcon(UINT nCommand)
{
    auto it = Icons().byCommand.find(nCommand);
    return it == Icons().byCommand.end() ? -1 : it->second;
}

void CNewMenu::ClearIcons()
{
    Icons().images.clear();
    Icons().byCommand.clear();
    Icons().byResource.clear();
}

// ---- building ----------------------------------------------------------------------------------

CNewMenuItemData* CNewMenu::NewData(LPCTSTR text, UINT nFlags, UINT_PTR nID, int nIcon)
{
    auto d = std::make_unique<CNewMenuItemData>();
    d->SetString(text);
    d->m_bSeparator = (nFlags & MF_SEPARATOR) != 0;
    d->m_bPopup = (nFlags & MF_POPUP) != 0;
    d->m_nID = d->m_bPopup || d->m_bSeparator ? 0 : UINT(nID);
    d->m_nIcon = ResolveIconArg(nIcon);
    m_items.push_back(std::move(d));
    return m_items.back().get();
}

void CNewMenu::FreeData(CNewMenuItemData* pData)
{
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [pData](const std::unique_ptr<CNewMenuItemData>& p) { return p.get() == pData; }),
                  m_items.end());
}

void CNewMenu::ApplyBackground()
{
    if (!m_hMenu || !::IsMenu(m_hMenu))
        return;
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS;
    mi.hbrBack = MenuBackBrush();
    ::SetMenuInfo(m_hMenu, &mi);
}

BOOL CNewMenu::CreatePopupMenu()
{
    if (!CMenu::CreatePopupMenu())
        return FALSE;
    ApplyBackground();
    return TRUE;
}

CNewMenu* CNewMenu::AdoptSubMenu(HMENU hSub)
{
    if (!hSub)
        return nullptr;
    for (auto& s : m_subMenus)
        if (s->m_hMenu == hSub)
            return s.get();
    if (CMenu* existing = CMenu::FromHandlePermanent(hSub)) {
        auto* nm = dynamic_cast<CNewMenu*>(existing);
        if (nm && !nm->m_pParent)
            nm->m_pParent = this;
        return nm;
    }
    auto sub = std::make_unique<CNewMenu>();
    sub->Attach(hSub);
    sub->m_pParent = this;
    sub->ConvertItems(FALSE);
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

void CNewMenu::ConvertItems(BOOL bBar)
{
    int n = ::GetMenuItemCount(m_hMenu);
    for (int pos = 0; pos < n; ++pos) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
        if (!::GetMenuItemInfoW(m_hMenu, UINT(pos), TRUE, &mii))
            continue;
        if (mii.hSubMenu)
            AdoptSubMenu(mii.hSubMenu);
        if (bBar || (mii.fType & MFT_OWNERDRAW) || (mii.fType & MFT_BITMAP))
            continue;
        CString text;
        ::GetMenuStringW(m_hMenu, UINT(pos), text.GetBuffer(512), 512, MF_BYPOSITION);
        text.ReleaseBuffer();
        UINT flags = (mii.fType & MFT_SEPARATOR) ? MF_SEPARATOR : 0;
        if (mii.hSubMenu)
            flags |= MF_POPUP;
        CNewMenuItemData* d = NewData(text, flags, mii.wID, -1);
        MENUITEMINFOW set{};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_FTYPE | MIIM_DATA;
        set.fType = mii.fType | MFT_OWNERDRAW;
        set.dwItemData = reinterpret_cast<ULONG_PTR>(d);
        if (!::SetMenuItemInfoW(m_hMenu, UINT(pos), TRUE, &set)) {
            UINT state = ::GetMenuState(m_hMenu, UINT(pos), MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
            ::ModifyMenuW(m_hMenu, UINT(pos), MF_BYPOSITION | MF_OWNERDRAW | flags | state,
                          mii.hSubMenu ? reinterpret_cast<UINT_PTR>(mii.hSubMenu) : mii.wID,
                          reinterpret_cast<LPCWSTR>(d));
        }
    }
    ApplyBackground();
}

BOOL CNewMenu::LoadMenu(UINT nIDResource)
{
    if (!CMenu::LoadMenu(nIDResource))
        return FALSE;
    ConvertItems(TRUE);
    return TRUE;
}

BOOL CNewMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    if (!CMenu::LoadMenu(lpszResourceName))
        return FALSE;
    ConvertItems(TRUE);
    return TRUE;
}

BOOL CNewMenu::DestroyMenu()
{
    for (auto& sub : m_subMenus)
        sub->Detach();
    m_subMenus.clear();
    m_items.clear();
    m_strTitle.Empty();
    return CMenu::DestroyMenu();
}

BOOL CNewMenu::AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal)
{
    if (!m_hMenu && !CreatePopupMenu())
        return FALSE;
    UINT flags = (nFlags & ~UINT(MF_STRING | MF_BITMAP | MF_BYPOSITION)) | MF_OWNERDRAW;
    if (flags & MF_POPUP)
        AdoptSubMenu(reinterpret_cast<HMENU>(nID));
    CNewMenuItemData* d = NewData(lpstrText, flags, nID, nIconNormal);
    if (!::AppendMenuW(m_hMenu, flags, nID, reinterpret_cast<LPCWSTR>(d))) {
        FreeData(d);
        return FALSE;
    }
    if (flags & MF_SEPARATOR)
        OwnerDrawSeparator(m_hMenu, ::GetMenuItemCount(m_hMenu) - 1, d);
    return TRUE;
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal)
{
    if (!m_hMenu && !CreatePopupMenu())
        return FALSE;
    UINT flags = (nFlags & ~UINT(MF_STRING | MF_BITMAP)) | MF_OWNERDRAW;
    if (flags & MF_POPUP)
        AdoptSubMenu(reinterpret_cast<HMENU>(nID));
    int pos = int(nPosition);
    if (!(flags & MF_BYPOSITION)) {
        pos = -1;
        for (int i = 0, n = ::GetMenuItemCount(m_hMenu); i < n && pos < 0; ++i)
            if (::GetMenuItemID(m_hMenu, i) == nPosition)
                pos = i;
    }
    int count = ::GetMenuItemCount(m_hMenu);
    if (pos < 0 || pos > count)
        pos = count;   // as Windows: a missing position appends
    CNewMenuItemData* d = NewData(lpstrText, flags, nID, nIconNormal);
    if (!::InsertMenuW(m_hMenu, nPosition, flags, nID, reinterpret_cast<LPCWSTR>(d))) {
        FreeData(d);
        return FALSE;
    }
    if (flags & MF_SEPARATOR)
        OwnerDrawSeparator(m_hMenu, pos, d);
    return TRUE;
}

CNewMenu* CNewMenu::AppendODPopupMenu(LPCTSTR lpstrText)
{
    if (!m_hMenu && !CreatePopupMenu())
        return nullptr;
    auto sub = std::make_unique<CNewMenu>();
    if (!sub->CreatePopupMenu())
        return nullptr;
    sub->m_pParent = this;
    CNewMenu* raw = sub.get();
    m_subMenus.push_back(std::move(sub));
    if (!AppendODMenu(lpstrText, MF_POPUP, reinterpret_cast<UINT_PTR>(raw->m_hMenu), -1)) {
        m_subMenus.pop_back();
        return nullptr;
    }
    return raw;
}

BOOL CNewMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (nFlags & (MF_OWNERDRAW | MF_BITMAP))
        return CMenu::AppendMenu(nFlags, nIDNewItem, lpszNewItem);
    return AppendODMenu(lpszNewItem, nFlags, nIDNewItem, -1);
}

BOOL CNewMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (nFlags & (MF_OWNERDRAW | MF_BITMAP))
        return CMenu::InsertMenu(nPosition, nFlags, nIDNewItem, lpszNewItem);
    if (!(nFlags & MF_BYPOSITION)) {
        // By command: insert before that item, in whichever (sub-)menu holds it.
        CNewMenu* owner = nullptr;
        int pos = FindPosById(nPosition, &owner);
        if (pos < 0)
            return FALSE;
        return owner->InsertODMenu(UINT(pos), lpszNewItem, nFlags | MF_BYPOSITION, nIDNewItem, -1);
    }
    return InsertODMenu(nPosition, lpszNewItem, nFlags, nIDNewItem, -1);
}

CNewMenuItemData* CNewMenu::DataAt(int nPos) const
{
    if (!m_hMenu)
        return nullptr;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!::GetMenuItemInfoW(m_hMenu, UINT(nPos), TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW))
        return nullptr;
    auto* d = reinterpret_cast<CNewMenuItemData*>(mii.dwItemData);
    for (const auto& p : m_items)
        if (p.get() == d)
            return d;
    return nullptr;
}

int CNewMenu::FindPosById(UINT nID, CNewMenu** ppOwner) const
{
    int n = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int pos = 0; pos < n; ++pos) {
        if (::GetMenuItemID(m_hMenu, pos) == nID && !::GetSubMenu(m_hMenu, pos)) {
            *ppOwner = const_cast<CNewMenu*>(this);
            return pos;
        }
    }
    for (int pos = 0; pos < n; ++pos) {
        HMENU sub = ::GetSubMenu(m_hMenu, pos);
        if (!sub)
            continue;
        auto* nm = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub));
        if (!nm)
            continue;
        int found = nm->FindPosById(nID, ppOwner);
        if (found >= 0)
            return found;
    }
    return -1;
}

CNewMenuItemData* CNewMenu::FindMenuItem(UINT nItem, UINT nFlags) const
{
    if (nFlags & MF_BYPOSITION)
        return DataAt(int(nItem));
    CNewMenu* owner = nullptr;
    int pos = FindPosById(nItem, &owner);
    return pos >= 0 ? owner->DataAt(pos) : nullptr;
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, int nIconNormal)
{
    CNewMenu* owner = nullptr;
    int pos = FindPosById(UINT(nID), &owner);
    if (pos < 0)
        return FALSE;
    CNewMenuItemData* d = owner->DataAt(pos);
    if (!d) {
        // A plain item becomes owner-drawn.
        UINT state = ::GetMenuState(owner->m_hMenu, UINT(pos), MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        d = owner->NewData(lpstrText, 0, nID, nIconNormal);
        return ::ModifyMenuW(owner->m_hMenu, UINT(pos), MF_BYPOSITION | MF_OWNERDRAW | state, nID,
                             reinterpret_cast<LPCWSTR>(d));
    }
    if (lpstrText)
        d->SetString(lpstrText);
    if (nIconNormal >= 0)
        d->m_nIcon = ResolveIconArg(nIconNormal);
    return TRUE;
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, LPCTSTR lpstrOptionText, int nIconNormal)
{
    if (!lpstrOptionText)
        return FALSE;
    CString want = lpstrOptionText;
    std::deque<const CNewMenu*> queue{this};
    for (int pass = 0; pass < 2; ++pass) {
        queue.assign(1, this);
        while (!queue.empty()) {
            const CNewMenu* m = queue.front();
            queue.pop_front();
            int n = m->m_hMenu ? ::GetMenuItemCount(m->m_hMenu) : 0;
            for (int pos = 0; pos < n; ++pos) {
                CNewMenuItemData* d = m->DataAt(pos);
                if (d && (pass == 0 ? d->m_szMenuText == want : StripMnemonic(d->m_szMenuText) == StripMnemonic(want))) {
                    if (lpstrText)
                        d->SetString(lpstrText);
                    if (nIconNormal >= 0)
                        d->m_nIcon = ResolveIconArg(nIconNormal);
                    return TRUE;
                }
                if (HMENU sub = ::GetSubMenu(m->m_hMenu, pos))
                    if (auto* nm = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub)))
                        queue.push_back(nm);
            }
        }
    }
    return FALSE;
}

BOOL CNewMenu::SetMenuText(UINT nItem, LPCTSTR lpszText, UINT nFlags)
{
    CNewMenuItemData* d = FindMenuItem(nItem, nFlags);
    if (d) {
        d->SetString(lpszText);
        return TRUE;
    }
    // A menu-bar item keeps its string.
    UINT pos = nItem;
    CNewMenu* owner = this;
    if (!(nFlags & MF_BYPOSITION)) {
        int p = FindPosById(nItem, &owner);
        if (p < 0)
            return FALSE;
        pos = UINT(p);
    }
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING;
    CString text = lpszText ? lpszText : _T("");
    mii.dwTypeData = text.GetBuffer();
    BOOL ok = ::SetMenuItemInfoW(owner->m_hMenu, pos, TRUE, &mii);
    text.ReleaseBuffer();
    return ok;
}

BOOL CNewMenu::GetMenuText(UINT nItem, CString& strText, UINT nFlags) const
{
    if (CNewMenuItemData* d = FindMenuItem(nItem, nFlags)) {
        strText = d->m_szMenuText;
        return TRUE;
    }
    if (!m_hMenu)
        return FALSE;
    int len = ::GetMenuStringW(m_hMenu, nItem, nullptr, 0, nFlags);
    if (len < 0)
        return FALSE;
    ::GetMenuStringW(m_hMenu, nItem, strText.GetBuffer(len + 1), len + 1, nFlags);
    strText.ReleaseBuffer();
    return TRUE;
}

void CNewMenu::SetMenuTitle(LPCTSTR lpszTitle)
{
    CString title = lpszTitle ? lpszTitle : _T("");
    CNewMenuItemData* first = m_hMenu && ::GetMenuItemCount(m_hMenu) > 0 ? DataAt(0) : nullptr;
    bool has = first && first->m_bTitle;
    m_strTitle = title;
    if (title.IsEmpty()) {
        if (has)
            ReleaseItem(0, TRUE);
        return;
    }
    if (has) {
        first->SetString(title);
        return;
    }
    if (InsertODMenu(0, title, MF_BYPOSITION | MF_GRAYED, 0, -1))
        if (CNewMenuItemData* d = DataAt(0))
            d->m_bTitle = TRUE;
}

void CNewMenu::ReleaseItem(int nPos, BOOL bDestroySub)
{
    CNewMenuItemData* d = DataAt(nPos);
    HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    if (bDestroySub) {
        ::DeleteMenu(m_hMenu, UINT(nPos), MF_BYPOSITION);
        if (sub) {
            for (auto it = m_subMenus.begin(); it != m_subMenus.end(); ++it) {
                if ((*it)->m_hMenu == sub) {
                    (*it)->Detach();   // the handle is gone with the item
                    m_subMenus.erase(it);
                    break;
                }
            }
        }
    } else {
        ::RemoveMenu(m_hMenu, UINT(nPos), MF_BYPOSITION);
    }
    if (d)
        FreeData(d);
}

// nPosition by MF_BYPOSITION, else the command's place in whichever (sub-)menu holds it;
// false when no menu holds the command.
bool CNewMenu::ResolvePos(UINT nPosition, UINT nFlags, CNewMenu** ppOwner, int* pPos)
{
    *ppOwner = this;
    *pPos = int(nPosition);
    if (!(nFlags & MF_BYPOSITION))
        *pPos = FindPosById(nPosition, ppOwner);
    return *pPos >= 0 || (nFlags & MF_BYPOSITION);
}

BOOL CNewMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    CNewMenu* owner = nullptr;
    int pos = 0;
    if (!ResolvePos(nPosition, nFlags, &owner, &pos))
        return FALSE;
    if (nFlags & (MF_OWNERDRAW | MF_BITMAP))
        return ::ModifyMenuW(owner->m_hMenu, UINT(pos), (nFlags | MF_BYPOSITION), nIDNewItem, lpszNewItem);
    CNewMenuItemData* old = owner->DataAt(pos);
    int icon = old && old->m_nIcon >= 0 && !(nFlags & MF_POPUP) ? old->m_nIcon : -1;
    UINT flags = (nFlags & ~UINT(MF_STRING)) | MF_BYPOSITION | MF_OWNERDRAW;
    if (flags & MF_POPUP)
        owner->AdoptSubMenu(reinterpret_cast<HMENU>(nIDNewItem));
    CNewMenuItemData* d = owner->NewData(lpszNewItem, flags, nIDNewItem, -1);
    d->m_nIcon = icon;
    if (!::ModifyMenuW(owner->m_hMenu, UINT(pos), flags, nIDNewItem, reinterpret_cast<LPCWSTR>(d))) {
        owner->FreeData(d);
        return FALSE;
    }
    if (old)
        owner->FreeData(old);
    return TRUE;
}

BOOL CNewMenu::RemoveOrDelete(UINT nPosition, UINT nFlags, BOOL bDestroySub)
{
    CNewMenu* owner = nullptr;
    int pos = 0;
    if (!ResolvePos(nPosition, nFlags, &owner, &pos))
        return FALSE;
    if (!m_hMenu || pos < 0 || pos >= ::GetMenuItemCount(owner->m_hMenu))
        return FALSE;
    owner->ReleaseItem(pos, bDestroySub);
    return TRUE;
}

BOOL CNewMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return RemoveOrDelete(nPosition, nFlags, FALSE);
}

BOOL CNewMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return RemoveOrDelete(nPosition, nFlags, TRUE);
}

CNewMenu* CNewMenu::GetSubMenu(int nPos) const
{
    if (!m_hMenu)
        return nullptr;
    HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    if (!sub)
        return nullptr;
    return const_cast<CNewMenu*>(this)->AdoptSubMenu(sub);
}

CNewMenu* CNewMenu::GetSubMenu(LPCTSTR lpszText) const
{
    if (!lpszText || !m_hMenu)
        return nullptr;
    CString want = lpszText;
    for (int pass = 0; pass < 2; ++pass) {
        std::deque<const CNewMenu*> queue{this};
        while (!queue.empty()) {
            const CNewMenu* m = queue.front();
            queue.pop_front();
            int n = m->m_hMenu ? ::GetMenuItemCount(m->m_hMenu) : 0;
            for (int pos = 0; pos < n; ++pos) {
                CNewMenu* sub = m->GetSubMenu(pos);
                if (!sub)
                    continue;
                CString text;
                m->GetMenuText(UINT(pos), text, MF_BYPOSITION);
                if (pass == 0 ? text == want : StripMnemonic(text) == StripMnemonic(want))
                    return sub;
                queue.push_back(sub);
            }
        }
    }
    return nullptr;
}

BOOL CNewMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    ApplyBackground();
    return CMenu::TrackPopupMenu(nFlags, x, y, pWnd, lpRect);
}

// ---- measuring and drawing ---------------------------------------------------------------------

void CNewMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (!lpMIS)
        return;
    auto* d = reinterpret_cast<CNewMenuItemData*>(lpMIS->itemData);
    bool mine = false;
    for (const auto& p : m_items)
        mine = mine || p.get() == d;
    if (!mine) {
        lpMIS->itemHeight = ItemHeight();
        lpMIS->itemWidth = 100;
        return;
    }
    if (d->m_bSeparator) {
        lpMIS->itemHeight = SeparatorHeight();
        lpMIS->itemWidth = 20;
        return;
    }
    CString label, shortcut;
    SplitMenuText(d->m_szMenuText, &label, &shortcut);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, MenuItemFont(d->m_bTitle != FALSE));
    SIZE ls{0, 0}, ss{0, 0};
    ::GetTextExtentPoint32W(dc, label, label.GetLength(), &ls);
    if (!shortcut.IsEmpty())
        ::GetTextExtentPoint32W(dc, shortcut, shortcut.GetLength(), &ss);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    int width = kIconColumn + 8 + ls.cx + (ss.cx ? 28 + ss.cx : 0) + kArrowSpace;
    // The menu adds a check mark's width to what is measured.
    width -= ::GetSystemMetrics(SM_CXMENUCHECK) - 1;
    lpMIS->itemWidth = UINT(std::max(width, 96));
    lpMIS->itemHeight = d->m_bTitle ? ItemHeight() + 4 : ItemHeight();
}

void CNewMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS || lpDIS->CtlType != ODT_MENU)
        return;
    auto* d = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
    bool mine = false;
    for (const auto& p : m_items)
        mine = mine || p.get() == d;
    if (!mine)
        return;
    HDC hdc = lpDIS->hDC;
    FlattenPopupFrame(hdc);
    CRect r(lpDIS->rcItem);
    const UINT mode = Look().mode;
    COLORREF bk = MenuColor(kBk);
    auto fill = [hdc](const CRect& rc, COLORREF c) {
        HBRUSH b = ::CreateSolidBrush(c);
        ::FillRect(hdc, &rc, b);
        ::DeleteObject(b);
    };
    fill(r, bk);
    CRect iconCol(r.left, r.top, r.left + kIconColumn, r.bottom);
    if (mode >= 1 && !d->m_bTitle)
        fill(iconCol, MenuColor(kBmpBk));

    if (d->m_bSeparator) {
        int y = (r.top + r.bottom) / 2;
        int left = mode >= 1 ? iconCol.right + 4 : r.left + 6;
        fill(CRect(left, y, r.right - 6, y + 1), Blend(MenuColor(kBorder), MenuColor(kText), 0.25));
        return;
    }

    bool disabled = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    bool selected = (lpDIS->itemState & ODS_SELECTED) != 0 && !d->m_bTitle &&
                    (!disabled || Look().selectDisable);
    if (d->m_bTitle) {
        fill(r, MenuColor(kSel));
    } else if (selected) {
        CRect sel = mode >= 2 ? r : CRect(iconCol.right, r.top, r.right, r.bottom);
        sel.DeflateRect(1, 1);
        fill(sel, MenuColor(kSel));
    }
    COLORREF textClr = d->m_bTitle ? MenuColor(kSelText)
                       : disabled  ? MenuColor(kDisText)
                       : selected  ? MenuColor(kSelText)
                                   : MenuColor(kText);

    // Icon (or check mark) in the icon column.
    int icon = d->m_nIcon >= 0 ? d->m_nIcon : FindIcon(d->m_nID);
    bool checked = (lpDIS->itemState & ODS_CHECKED) != 0;
    Gdiplus::Graphics g(hdc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (!d->m_bTitle && icon >= 0 && icon < GetIconCount()) {
        Gdiplus::Bitmap* img = Icons().images[size_t(icon)].get();
        int iw = int(img->GetWidth()), ih = int(img->GetHeight());
        int x = iconCol.left + (iconCol.Width() - iw) / 2, y = iconCol.top + (iconCol.Height() - ih) / 2;
        if (checked) {
            Gdiplus::Pen pen(ToGdi(MenuColor(kSel)), 1.0f);
            g.DrawRectangle(&pen, Gdiplus::RectF(x - 2.5f, y - 2.5f, iw + 4.0f, ih + 4.0f));
        }
        g.DrawImage(img, x, y, iw, ih);
        if (disabled) {
            Gdiplus::SolidBrush veil(ToGdi(mode >= 1 ? MenuColor(kBmpBk) : bk, 150));
            g.FillRectangle(&veil, x, y, iw, ih);
        }
    } else if (checked && !d->m_bTitle) {
        Gdiplus::Pen pen(ToGdi(textClr), 1.8f);
        float cx = iconCol.left + iconCol.Width() / 2.0f, cy = iconCol.top + iconCol.Height() / 2.0f;
        Gdiplus::PointF pts[3] = {Gdiplus::PointF(cx - 5, cy), Gdiplus::PointF(cx - 1.5f, cy + 3.5f),
                                  Gdiplus::PointF(cx + 5, cy - 4)};
        g.DrawLines(&pen, pts, 3);
    }

    // Text and shortcut.
    CString label, shortcut;
    SplitMenuText(d->m_szMenuText, &label, &shortcut);
    bool bold = d->m_bTitle || (lpDIS->itemState & ODS_DEFAULT) != 0;
    HGDIOBJ oldFont = ::SelectObject(hdc, MenuItemFont(bold));
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    COLORREF oldClr = ::SetTextColor(hdc, textClr);
    CRect tr(d->m_bTitle ? r.left + 10 : iconCol.right + 8, r.top, r.right - kArrowSpace, r.bottom);
    ::DrawTextW(hdc, label, label.GetLength(), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!shortcut.IsEmpty())
        ::DrawTextW(hdc, shortcut, shortcut.GetLength(), &tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(hdc, oldClr);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldFont);

    // Sub-menu arrow.
    if (d->m_bPopup) {
        Gdiplus::SolidBrush br(ToGdi(textClr));
        float cx = r.right - 11.0f, cy = (r.top + r.bottom) / 2.0f;
        Gdiplus::PointF pts[3] = {Gdiplus::PointF(cx - 2, cy - 4), Gdiplus::PointF(cx + 2.5f, cy),
                                  Gdiplus::PointF(cx - 2, cy + 4)};
        g.FillPolygon(&br, pts, 3);
    }
}
