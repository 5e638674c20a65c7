// The war zone's small skinned windows: the loading shade laid over the view while it waits
// for data, the sell-tip list (newest tips first, at most 300) and the compound-sort dialog.
// Each deletes its object when its window goes. UI thread only.
#pragma once

#include "afx.h"
#include "duilib/UIlib.h"
#include "duilib/XMLWnd.h"
#include "ioview/warzone/WarZoneSortSelection.h"

#include <deque>
#include <vector>

// A translucent pop-up with a spinning picture over the view's client area.
class CDlgLoadingShade : public DuiLib::CXMLWnd {
public:
    explicit CDlgLoadingShade(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}
    // Where the window goes; set before it is created.
    void SetPlacement(CPoint pt, CSize size)
    {
        m_pt = pt;
        m_size = size;
    }
    // The holder's pointer to this shade, cleared when the window goes by itself.
    void SetOwnerSlot(CDlgLoadingShade** ppSlot) { m_ppSlot = ppSlot; }

    void InitWindow() override;
    void OnFinalMessage(HWND hWnd) override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

private:
    CPoint m_pt;
    CSize m_size;
    CDlgLoadingShade** m_ppSlot = nullptr;
};

// One sell tip.
struct T_SellTipItem {
    CString shortCode;  // the code without its market suffix
    CString symbol;     // the full code, "600000.SS"
    CString name;
    CString time;
};

class CListSellTip;

class ISinkListSellTip {
public:
    virtual ~ISinkListSellTip() = default;
    virtual void OnItemActivate(CListSellTip* pList, const CString& StrSymbol) = 0;
    virtual void OnHide(CListSellTip* pList) = 0;
};

// The sell-tip list: a virtual list whose rows ask the window for their texts.
class CListSellTip : public DuiLib::CXMLWnd, public DuiLib::IListCallbackUI {
public:
    enum { kMaxItems = 300 };
    explicit CListSellTip(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}

    void SetSink(ISinkListSellTip* pSink) { m_pSink = pSink; }
    // The holder's pointer to this list, cleared when the window goes.
    void SetOwnerSlot(CListSellTip** ppSlot) { m_ppSlot = ppSlot; }
    void SetTitle(const CString& StrTitle);
    CString GetTitle() const { return m_StrTitle; }
    // Each item goes to the front in the batch's order; the list keeps the newest 300.
    void AddItems(const std::vector<T_SellTipItem>& aItems);
    // Drops every item; the rows stay and show empty texts.
    void Clear() { m_aItems.clear(); Update(); }
    const std::deque<T_SellTipItem>& GetItems() const { return m_aItems; }
    int GetRowCount() const;
    // The text a row shows in a column ("●", short code, name, time); empty past the items.
    CString GetCellText(int iRow, int iCol) const;
    // The full code of a row, as a double click reports it; empty without an item.
    CString GetRowSymbol(int iRow) const;
    bool IsShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

    LPCTSTR GetItemText(DuiLib::CControlUI* pControl, int iIndex, int iSubItem) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

private:
    void Update();

    std::deque<T_SellTipItem> m_aItems;
    ISinkListSellTip* m_pSink = nullptr;
    CListSellTip** m_ppSlot = nullptr;
    DuiLib::CListUI* m_pList = nullptr;
    DuiLib::CControlUI* m_pHideBtn = nullptr;
    CString m_StrTitle;
    int m_iRows = 0;  // rows the list holds when it has no window
};

// The compound-sort dialog: three rows of a field box and an order box.
class CDlgCompoundSort : public DuiLib::CXMLWnd {
public:
    enum { kRows = 3 };
    explicit CDlgCompoundSort(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}
    void SetSink(ISinkWarZoneResultSort* pSink) { m_pSink = pSink; }

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

    // The steps behind the buttons (tests drive them).
    void Initialise();
    void RefreshBoxes();
    void Confirm();
    void RestoreDefaults();
    DuiLib::CComboUI* FieldBox(int iRow) const;
    DuiLib::CComboUI* OrderBox(int iRow) const;

private:
    ISinkWarZoneResultSort* m_pSink = nullptr;
};
