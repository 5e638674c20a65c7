// The options T-quote view: lifecycle, XML, the framework's calls and the cell cache.
#include "ioview/options/IoViewOptionsReport.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "ctrlpack/ButtonSTMain.h"
#include "gdiplus.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include <tinyxml.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewOptionsReport, CIoViewBase)

namespace {

// TinyXML takes narrow strings, so wide text is converted on its way out; FromXml makes the
// opposite conversion with Utf8ToUnicode.
std::string OptionsUtf8(const CString& Str)
{
    return UnicodeToUtf8(Str.GetString());
}

}  // namespace

// Drops the contract pointers without deleting anything. Both input texts go too, so a caller that
// still needs the code must copy it first, and a ToXml call right after this writes no lastInput.
void T_OptionChain::Clear()
{
    m_pMerchSpot = nullptr;
    m_pMerchFuture = nullptr;
    m_aLines.RemoveAll();
    m_StrTitle.Empty();
    m_StrMonth.Empty();
    m_StrInputUsed.Empty();
    m_StrInput.Empty();
    m_StrProductCode.Empty();
    m_iMultiplier = 0;
}

CIoViewOptionsReport::CIoViewOptionsReport()
{
    m_iDataListnerType = 16;
    LoadSearchImage();
    // Paired with DelNotify in the destructor; without that the scheme singleton would keep a
    // pointer to a destroyed view.
    CReportScheme::Instance()->AddNotify(this);
}

CIoViewOptionsReport::~CIoViewOptionsReport()
{
    // GDI+ must still be running here, because deleting an Image calls into it.
    delete m_pImageSearch;
    m_pImageSearch = nullptr;
    // The loop runs over the addresses of the members, so each member itself is nulled after its
    // button is deleted. A button that was never created is null, and deleting null does nothing.
    for (CButtonSTMain** pp : {&m_pBtnOptList, &m_pBtnOptStrategy, &m_pBtnPainMap, &m_pBtnExport}) {
        delete *pp;
        *pp = nullptr;
    }
    // The same call as in OnIoViewDeactive, so it is also made for a view destroyed while still
    // active.
    RegisterHotKeyTarget(0, E_HotKeyType(6));
    CReportScheme::Instance()->DelNotify(this);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->DelDataListner(this);
}

// The result can be null for a known id as well, as long as that button has not been created.
CButtonSTMain* CIoViewOptionsReport::GetButton(UINT nId) const
{
    switch (nId) {
    case kBtnOptListId: return m_pBtnOptList;
    case kBtnOptStrategyId: return m_pBtnOptStrategy;
    case kBtnPainMapId: return m_pBtnPainMap;
    case kBtnExportId: return m_pBtnExport;
    default: return nullptr;
    }
}

// ---- XML --------------------------------------------------------------------------------------

bool CIoViewOptionsReport::FromXml(TiXmlElement* pElement)
{
    // Fonts and colours are handed on before the element is checked, so this happens even when the
    // method returns false.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != GetIoViewXmlName())
        return false;
    const char* pszInput = pElement->Attribute("lastInput");
    // Only a missing attribute falls back to HSI; one that is present but empty leaves the input
    // empty. No chain is built at this point.
    m_OptionChain.m_StrInput = pszInput ? CString(Utf8ToUnicode(pszInput).c_str()) : CString(L"HSI");
    if (const char* pszBind = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(CString(Utf8ToUnicode(pszBind).c_str()));
    for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz})
        if (p->GetSafeHwnd())
            p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
    return true;
}

CString CIoViewOptionsReport::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), OptionsUtf8(GetIoViewXmlName()).c_str());
    Element.SetAttribute(GetXmlElementAttrBindRelavtiveViewID(), OptionsUtf8(ToBindViewIdString()).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? OptionsUtf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    // Saves the input last used for a build rather than the text last typed, so a code that did
    // not parse is not persisted. With nothing used yet the attribute is left out, and FromXml
    // then starts with HSI.
    if (!m_OptionChain.m_StrInputUsed.IsEmpty())
        Element.SetAttribute("lastInput", OptionsUtf8(m_OptionChain.m_StrInputUsed).c_str());
    return FinishIoViewXml(Element);
}

// ---- framework --------------------------------------------------------------------------------

void CIoViewOptionsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId;
    (void)StrMerchCode;
    // The chain does not follow the page's merchandise.
    if (pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

void CIoViewOptionsReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    SetActiveFlag(IsActiveInFrame());
    // The hot keys are claimed only if the view counts as active once the flag has been taken from
    // the frame.
    if (IsActive())
        RegisterHotKeyTarget(1, E_HotKeyType(0));
    for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz})
        if (p->GetSafeHwnd())
            p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
    if (m_hWnd)
        Invalidate();
}

void CIoViewOptionsReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    SetActiveFlag(FALSE);
    RegisterHotKeyTarget(0, E_HotKeyType(6));
    if (m_hWnd)
        Invalidate();
}

void CIoViewOptionsReport::LockRedraw()
{
    if (!m_bRedrawLocked && m_hWnd && IsWindowVisible()) {
        SendMessage(WM_SETREDRAW, FALSE, 0);
        for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            if (!pChild->IsWindowVisible())
                continue;
            pChild->SendMessage(WM_SETREDRAW, FALSE, 0);
            if (auto* pView = DYNAMIC_DOWNCAST(CIoViewBase, pChild))
                pView->LockRedraw();
        }
    }
    // A flag, not a count: a second LockRedraw sends no messages, and a single UnLockRedraw clears
    // it however many locks came before.
    m_bRedrawLocked = true;
}

void CIoViewOptionsReport::UnLockRedraw()
{
    if (m_bRedrawLocked && m_hWnd && IsWindowVisible()) {
        SendMessage(WM_SETREDRAW, TRUE, 0);
        for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            if (!pChild->IsWindowVisible())
                continue;
            pChild->SendMessage(WM_SETREDRAW, TRUE, 0);
            if (auto* pView = DYNAMIC_DOWNCAST(CIoViewBase, pChild))
                pView->UnLockRedraw();
        }
        Invalidate();
    }
    m_bRedrawLocked = false;
}

void CIoViewOptionsReport::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    ResetGridRows();
    RedrawAll();
}

// Steps to the neighbouring strike on the same side, searching the calls first and then the puts.
// A contract outside the chain, a null one or an empty chain is left to the base class.
CMerch* CIoViewOptionsReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const auto& aLines = m_OptionChain.m_aLines;
    const int n = int(aLines.GetSize());
    for (int side = 0; pMerch && n > 0 && side < 2; ++side) {
        for (int i = 0; i < n; ++i) {
            CMerch* p = side == 0 ? aLines[i].pMerchCall : aLines[i].pMerchPut;
            if (p != pMerch)
                continue;
            const int j = dwPrev ? (i - 1 + n) % n : (i + 1) % n;
            CMerch* pNext = side == 0 ? aLines[j].pMerchCall : aLines[j].pMerchPut;
            // A strike may lack the contract on this side; the base class then decides, and no
            // further strike is tried.
            return pNext ? pNext : CIoViewBase::GetNextMerch(pMerch, dwPrev);
        }
    }
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

int CIoViewOptionsReport::OnContainer_ShowLayout(BOOL)
{
    const auto& aLines = m_OptionChain.m_aLines;
    if (aLines.IsEmpty())
        return 1;
    int iLine = 0;
    if (m_GridCtrl.GetSafeHwnd()) {
        const CCellRange sel = m_GridCtrl.GetSelectedCellRange();
        iLine = (sel.IsValid() ? sel.GetMaxRow() : m_GridCtrl.GetFixedRowCount()) - m_GridCtrl.GetFixedRowCount();
    }
    // A selection in the header rows gives a negative index, and one left from a longer chain can
    // lie past the end; both fall back to the first line.
    if (iLine < 0 || iLine >= aLines.GetSize())
        iLine = 0;
    CMerch* pUnderlying = m_OptionChain.m_pMerchSpot ? m_OptionChain.m_pMerchSpot : m_OptionChain.m_pMerchFuture;
    ShowInLinkedViews(pUnderlying, aLines[iLine].pMerchCall);
    return 1;
}

BOOL CIoViewOptionsReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The flags must match exactly, so an auto-repeated key, which carries the previous-state bit,
    // is refused.
    if (!m_hWnd || !IsWindowVisible() || nChar != VK_RETURN || nRepCnt != 1 || (nFlags != 28 && nFlags != 284))
        return FALSE;
    if (!m_GridCtrl.GetSafeHwnd())
        return FALSE;
    const CCellRange sel = m_GridCtrl.GetSelectedCellRange();
    return sel.IsValid() && sel.GetMinRow() >= m_GridCtrl.GetFixedRowCount() &&
           sel.GetMinRow() < m_GridCtrl.GetRowCount();
}

void CIoViewOptionsReport::OnVDataGridHeaderChanged(E_ReportType eReportType)
{
    if (int(eReportType) != m_iReportHeaderType)
        return;
    UpdateGridColumns();
    AdjustColumnWidths();
}

void CIoViewOptionsReport::OnReportSchemeChanged(int iReportType, int)
{
    // The scheme singleton serves other report types too; their notices must not rebuild this
    // grid.
    if (iReportType != m_iReportHeaderType)
        return;
    InitGridHeaders(false);
    UpdateGridColumns();
    AdjustColumnWidths();
}

void CIoViewOptionsReport::OnVDataForceUpdate()
{
    InitGridHeaders(false);
    ResetGridRows();
    // Without a page merchandise the grid is still reset and redrawn, but no prices are requested.
    if (m_pMerchXml)
        RequestVisibleRealtimePrices();
    RedrawAll();
}

bool CIoViewOptionsReport::UiNotifyUpdate()
{
    RefreshSummaryHeadTexts();
    if (m_GridUnderlying.GetSafeHwnd())
        InitGridHeaders(false);
    CLanguage& Lang = CLanguage::GetInistance();
    if (m_ComboMode.GetSafeHwnd() && m_ComboMode.GetCount() >= 2) {
        // Deleting the selected entry clears a combo box's selection, so the index is kept and set
        // again after the loop.
        const int iSel = m_ComboMode.GetCurSel();
        const CString aTexts[2] = {Lang.TranslateText(L"IoViewOptionsReport_498_0", L"标准"),
                                   Lang.TranslateText(L"IoViewOptionsReport_500_0", L"分析")};
        for (int i = 0; i < 2; ++i) {
            // Item data goes with the deleted entry and has to be carried over by hand. Deleting
            // and inserting at the same index keeps the order of the entries.
            const DWORD_PTR dwData = m_ComboMode.GetItemData(i);
            m_ComboMode.DeleteString(i);
            m_ComboMode.InsertString(i, aTexts[i]);
            m_ComboMode.SetItemData(i, dwData);
        }
        m_ComboMode.SetCurSel(iSel);
    }
    const struct {
        CButtonSTMain* p;
        const wchar_t* text;
    } kButtons[] = {{m_pBtnOptList, L"期权列表"}, {m_pBtnOptStrategy, L"期权策略"}, {m_pBtnPainMap, L"最痛图"},
                    {m_pBtnExport, L"数据导出"}};
    for (const auto& b : kButtons)
        if (b.p && b.p->GetSafeHwnd())
            b.p->SetWindowText(LgConvertTS(b.text));
    InitGridHeaders(false);
    // The result is ignored: the method returns true even if the code cannot be applied.
    ApplyInputCode();
    return true;
}

// ---- the cell cache ---------------------------------------------------------------------------

bool CIoViewOptionsReport::UpdateCell(int iLine, int iType, const GV_ITEM& item)
{
    // Creates the line's map on first use; FindCell uses find instead, so looking up a cell never
    // adds one.
    auto& mapLine = m_CellCache[iLine];
    auto it = mapLine.find(iType);
    if (it == mapLine.end()) {
        mapLine.emplace(iType, item);
        return true;
    }
    // The old item is copied because the next statement overwrites it. The new item is stored in
    // every case, but a difference in a field not compared below is not reported: the same text in
    // a new text colour returns true, a change of font alone returns false.
    const GV_ITEM old = it->second;
    it->second = item;
    if (old.strText != item.strText)
        return true;
    return old.crFgClr != item.crFgClr || old.crBkClr != item.crBkClr || old.nFormat != item.nFormat;
}

// The pointer leads into the cache. It survives later UpdateCell calls, which overwrite the item
// in place, but not ClearCells.
const GV_ITEM* CIoViewOptionsReport::FindCell(int iLine, int iType) const
{
    auto itLine = m_CellCache.find(iLine);
    if (itLine == m_CellCache.end())
        return nullptr;
    auto it = itLine->second.find(iType);
    return it == itLine->second.end() ? nullptr : &it->second;
}
