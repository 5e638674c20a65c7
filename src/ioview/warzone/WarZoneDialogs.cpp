#include "ioview/warzone/WarZoneDialogs.h"

#include <algorithm>

using namespace DuiLib;

// ---- loading shade -----------------------------------------------------------------------------

void CDlgLoadingShade::InitWindow()
{
    ::SetWindowPos(m_hWnd, nullptr, m_pt.x, m_pt.y, m_size.cx, m_size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDlgLoadingShade::OnNcHitTest(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // The layout's caption strip would make the shade draggable.
    bHandled = TRUE;
    return HTCLIENT;
}

void CDlgLoadingShade::OnFinalMessage(HWND hWnd)
{
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

// ---- sell-tip list -----------------------------------------------------------------------------

void CListSellTip::SetTitle(const CString& StrTitle)
{
    m_StrTitle = StrTitle;
    if (CControlUI* p = m_PaintManager.FindControl(L"BigTitle"))
        p->SetText(StrTitle);
}

void CListSellTip::AddItems(const std::vector<T_SellTipItem>& aItems)
{
    if (aItems.empty())
        return;
    if (m_hWnd && !m_pList)
        return;  // a layout without its list
    for (const T_SellTipItem& Item : aItems)
        m_aItems.push_front(Item);
    if (m_aItems.size() > size_t(kMaxItems))
        m_aItems.resize(kMaxItems);
    if (m_pList) {
        while (m_pList->GetCount() < int(m_aItems.size())) {
            auto* pRow = new CListTextElementUI;
            pRow->SetTag(UINT_PTR(m_pList->GetCount()));
            m_pList->Add(pRow);
        }
    }
    m_iRows = std::max(m_iRows, int(m_aItems.size()));
    Update();
}

void CListSellTip::Update()
{
    if (m_pList)
        m_pList->NeedUpdate();
}

int CListSellTip::GetRowCount() const
{
    return m_pList ? m_pList->GetCount() : m_iRows;
}

CString CListSellTip::GetCellText(int iRow, int iCol) const
{
    if (iRow < 0 || iRow >= int(m_aItems.size()))
        return CString();
    const T_SellTipItem& Item = m_aItems[size_t(iRow)];
    switch (iCol) {
    case 0: return L"●";
    case 1: return Item.shortCode;
    case 2: return Item.name;
    case 3: return Item.time;
    default: return CString();
    }
}

CString CListSellTip::GetRowSymbol(int iRow) const
{
    if (iRow < 0 || iRow >= int(m_aItems.size()))
        return CString();
    return m_aItems[size_t(iRow)].symbol;
}

LPCTSTR CListSellTip::GetItemText(CControlUI* pControl, int iIndex, int iSubItem)
{
    if (!pControl)
        return L"";
    pControl->SetUserData(GetCellText(iIndex, iSubItem));
    return pControl->GetUserData().GetData();
}

void CListSellTip::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_WINDOWINIT) {
        m_pHideBtn = m_PaintManager.FindControl(L"hidebtn");
        m_pList = static_cast<CListUI*>(m_PaintManager.FindControl(L"SellList"));
        if (m_pList) {
            m_pList->RemoveAll();
            m_pList->SetTextCallback(this);
        }
        if (!m_StrTitle.IsEmpty())
            SetTitle(m_StrTitle);
    } else if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender == m_pHideBtn) {
        if (m_pSink)
            m_pSink->OnHide(this);
        return;  // the sink hides the window; the base would close it
    } else if (msg.sType == DUI_MSGTYPE_ITEMACTIVATE && m_pSink && m_pList) {
        const CString StrSymbol = GetRowSymbol(m_pList->GetCurSel());
        if (!StrSymbol.IsEmpty())
            m_pSink->OnItemActivate(this, StrSymbol);
    }
    CXMLWnd::Notify(msg);
}

void CListSellTip::OnFinalMessage(HWND hWnd)
{
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

// ---- compound-sort dialog ----------------------------------------------------------------------

namespace {

CString RowName(const wchar_t* pszPrefix, int iRow)
{
    CString s;
    s.Format(L"%s%d", pszPrefix, iRow);
    return s;
}

void AddBoxItem(CComboUI* pBox, const CString& StrName, const CString& StrText)
{
    auto* pItem = new CListLabelElementUI;
    pItem->SetName(StrName);
    pItem->SetText(StrText);
    pBox->Add(pItem);
}

}  // namespace

CComboUI* CDlgCompoundSort::FieldBox(int iRow) const
{
    if (iRow < 0 || iRow >= kRows)
        return nullptr;
    return static_cast<CComboUI*>(m_PaintManager.FindControl(RowName(L"ComboIndexSel", iRow)));
}

CComboUI* CDlgCompoundSort::OrderBox(int iRow) const
{
    if (iRow < 0 || iRow >= kRows)
        return nullptr;
    return static_cast<CComboUI*>(m_PaintManager.FindControl(RowName(L"ComboOrderSel", iRow)));
}

void CDlgCompoundSort::InitWindow()
{
    Initialise();
}

void CDlgCompoundSort::Initialise()
{
    if (!m_pSink)
        return;
    T_WarZoneSortSelection Sel;
    m_pSink->GetSortSelection(Sel);
    if (Sel.keys.empty() && Sel.candidates.size() > 2) {
        for (size_t i = 0; i < 3; ++i) {
            T_WarZoneSortKey Key;
            Key.code = Sel.candidates[i].code;
            Sel.keys.push_back(Key);
        }
        m_pSink->SetSortSelection(Sel, false);
    }
    for (size_t i = 0; i < Sel.keys.size(); ++i) {
        CComboUI* pField = FieldBox(int(i));
        CComboUI* pOrder = OrderBox(int(i));
        if (!pField || !pOrder)
            continue;
        const T_WarZoneSortKey& Key = Sel.keys[i];
        pField->RemoveAll();
        pOrder->SelectItem(Key.orderIndex, false, true);
        for (const auto& Field : Sel.candidates)
            if (Field.code == Key.code) {
                AddBoxItem(pField, Field.code, Field.title);
                break;
            }
        pField->SelectItem(0, false, false);
    }
    RefreshBoxes();
}

void CDlgCompoundSort::RefreshBoxes()
{
    if (!m_pSink)
        return;
    T_WarZoneSortSelection Sel;
    m_pSink->GetSortSelection(Sel);
    std::vector<zvq_cloudengine::T_WarZoneSortField> aRemaining = Sel.candidates;
    std::vector<zvq_cloudengine::T_WarZoneSortField> aChosen;
    for (size_t i = 0; i < Sel.keys.size(); ++i) {
        CComboUI* pField = FieldBox(int(i));
        if (!pField)
            continue;
        const CString StrText = pField->GetText().GetData();
        for (auto it = aRemaining.begin(); it != aRemaining.end();) {
            if (it->title == StrText) {
                aChosen.push_back(*it);
                it = aRemaining.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (size_t k = 0; k < aChosen.size(); ++k) {
        CComboUI* pField = FieldBox(int(k));
        if (!pField)
            continue;
        pField->RemoveAll();
        AddBoxItem(pField, aChosen[k].code, aChosen[k].title);
        for (const auto& Field : aRemaining)
            if (!Field.code.IsEmpty() && !Field.title.IsEmpty())
                AddBoxItem(pField, Field.code, Field.title);
        pField->SelectItem(0, false, false);
    }
}

void CDlgCompoundSort::Confirm()
{
    if (!m_pSink)
        return;
    T_WarZoneSortSelection Sel;
    m_pSink->GetSortSelection(Sel);
    for (size_t i = 0; i < Sel.keys.size(); ++i) {
        CComboUI* pField = FieldBox(int(i));
        CComboUI* pOrder = OrderBox(int(i));
        if (!pField || !pOrder)
            continue;
        T_WarZoneSortKey& Key = Sel.keys[i];
        const CString StrText = pField->GetText().GetData();
        for (const auto& Field : Sel.candidates)
            if (Field.title == StrText) {
                Key.code = Field.code;
                break;
            }
        Key.orderIndex = std::max(0, pOrder->GetCurSel());
        Key.order = Key.orderIndex != 0 ? L"desc" : L"asc";
    }
    m_pSink->SetSortSelection(Sel, true);
}

void CDlgCompoundSort::RestoreDefaults()
{
    if (!m_pSink)
        return;
    T_WarZoneSortSelection Sel;
    m_pSink->GetSortSelection(Sel);
    Sel.keys.clear();
    m_pSink->SetSortSelection(Sel, false);
    Initialise();
}

void CDlgCompoundSort::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_ITEMCLICK || msg.sType == DUI_MSGTYPE_ITEMSELECT)
        RefreshBoxes();
    CXMLWnd::Notify(msg);
}

void CDlgCompoundSort::OnClick(TNotifyUI& msg)
{
    const CString StrName = msg.pSender ? CString(msg.pSender->GetName().GetData()) : CString();
    if (StrName == L"OK") {
        Confirm();
        Close(IDOK);
        return;
    }
    if (StrName == L"BtnDefalut") {
        RestoreDefaults();
        return;
    }
    if (StrName == L"Cancel" || StrName == L"closebtn") {
        Close(IDCANCEL);
        return;
    }
    CXMLWnd::OnClick(msg);
}

void CDlgCompoundSort::OnFinalMessage(HWND hWnd)
{
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}
