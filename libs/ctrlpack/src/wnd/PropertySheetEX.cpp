/*
 * Paints a property sheet in the skin's client background colour and redraws it when the skin
 * changes. The background colour is read from the skin manager at each paint, so a skin change
 * needs no stored state beyond one cached brush. A watcher object, alive from dialog creation to
 * window destruction, receives the skin notification and forces the redraw. Tab captions are read
 * and written directly on the sheet's tab control, so they work only while that control exists.
 */
#include "ctrlpack/PropertySheetEX.h"

#include "ctrlpack/SkinManager.h"
#include "wnd_internal.h"

#include "quotemodel/UiNotify.h"

#include <iterator>

// Repaints the sheet when the skin changes.
class CPropertySheetEX::CSkinWatcher : public IUiNotifyMsg {
public:
    explicit CSkinWatcher(CPropertySheetEX* pSheet) : m_pSheet(pSheet) { CUiNotifyCenter::GetInistance()->Register(this); }
    ~CSkinWatcher() override { CUiNotifyCenter::GetInistance()->UnRegister(this); }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override
    {
        if (eUpdate == ESFUSkin && m_pSheet->GetSafeHwnd())
            m_pSheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

private:
    // Not owned: the sheet owns the watcher and so outlives it.
    CPropertySheetEX* m_pSheet;
};

IMPLEMENT_DYNAMIC(CPropertySheetEX, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheetEX, CPropertySheet)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPropertySheetEX::CPropertySheetEX() = default;

CPropertySheetEX::CPropertySheetEX(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CPropertySheetEX::CPropertySheetEX(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

CPropertySheetEX::~CPropertySheetEX()
{
    m_pSkinWatcher.reset();
}

BOOL CPropertySheetEX::OnInitDialog()
{
    if (!m_pSkinWatcher)
        m_pSkinWatcher = std::make_unique<CSkinWatcher>(this);
    return CPropertySheet::OnInitDialog();
}

void CPropertySheetEX::OnDestroy()
{
    // Unregisters while the window still exists, so no skin notice reaches a sheet that is being
    // torn down.
    m_pSkinWatcher.reset();
    CPropertySheet::OnDestroy();
}

BOOL CPropertySheetEX::SetTabText(int nPage, LPCTSTR lpszText)
{
    CTabCtrl* pTab = GetTabControl();
    if (!pTab || nPage < 0 || nPage >= pTab->GetItemCount())
        return FALSE;
    TCITEMW Item{};
    Item.mask = TCIF_TEXT;
    Item.pszText = const_cast<LPWSTR>(lpszText ? lpszText : L"");
    return pTab->SetItem(nPage, &Item);
}

CString CPropertySheetEX::GetTabText(int nPage) const
{
    CTabCtrl* pTab = GetTabControl();
    if (!pTab || nPage < 0 || nPage >= pTab->GetItemCount())
        return CString();
    // A caption longer than 255 characters comes back cut, as the last place holds the terminator.
    wchar_t szText[256] = {};
    TCITEMW Item{};
    Item.mask = TCIF_TEXT;
    Item.pszText = szText;
    Item.cchTextMax = int(std::size(szText));
    return pTab->GetItem(nPage, &Item) ? CString(szText) : CString();
}

COLORREF CPropertySheetEX::GetBkgndColor() const
{
    return CSkinManager::Ins()->GetOneColor(ESOCClientBk);
}

BOOL CPropertySheetEX::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetBkgndColor());
    return TRUE;
}

HBRUSH CPropertySheetEX::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const COLORREF clrBk = GetBkgndColor();
    // The brush is rebuilt only when the skin colour differs from the cached one. The old handle
    // must go first, because CreateSolidBrush attaches to an empty object. It is a member because
    // Windows paints with the handle after this handler returns.
    if (clrBk != m_clrBrush || !m_brBk.GetSafeHandle()) {
        if (m_brBk.GetSafeHandle())
            m_brBk.DeleteObject();
        m_brBk.CreateSolidBrush(clrBk);
        m_clrBrush = clrBk;
    }
    if (nCtlColor == CTLCOLOR_DLG)
        return static_cast<HBRUSH>(m_brBk.GetSafeHandle());
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        // Only dark backgrounds take the skin's label colour: RGB(40, 40, 40) has brightness 40
        // and does, white has 255 and keeps the DC's text colour.
        if (wnd::Luma(clrBk) < 128)
            pDC->SetTextColor(CSkinManager::Ins()->GetOneColor(ESOCLabelText));
        return static_cast<HBRUSH>(m_brBk.GetSafeHandle());
    }
    return CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor);
}
