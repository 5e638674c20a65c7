// The warrants report: lists and their sources, requests and updates, XML and lifecycle.
#include "ioview/panels/IoViewWarrantsReport.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HotKey.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/statistics/DlgWarrantsFilter.h"
#include "gdiplus.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

CMainFrame* WarrantsMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewWarrantsReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewWarrantsReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewWarrantsReport::OnMouseLeave)
    ON_MESSAGE(CIoViewWarrantsReport::kMsgCreateControls, &CIoViewWarrantsReport::OnCreateControls)
    ON_MESSAGE(CIoViewWarrantsReport::kMsgGridMenu, &CIoViewWarrantsReport::OnGridMenu)
    ON_MESSAGE(CIoViewWarrantsReport::kMsgSearchButton, &CIoViewWarrantsReport::OnSearchButton)
    ON_MESSAGE(0x600, &CIoViewWarrantsReport::OnHotKeyChosen)
    ON_MESSAGE(0x642, &CIoViewWarrantsReport::OnHotKeyRelease)
    ON_MESSAGE(0x700, &CIoViewWarrantsReport::OnScrollBarMsg)
END_MESSAGE_MAP()

void CIoViewWarrantsReport::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

CIoViewWarrantsReport::CIoViewWarrantsReport()
{
    CReportScheme::Instance()->AddNotify(this);
}

CIoViewWarrantsReport::~CIoViewWarrantsReport()
{
    CReportScheme::Instance()->DelNotify(this);
}

// ---- classification ---------------------------------------------------------------------------

int CIoViewWarrantsReport::GetWarrantType(const CMerch* pMerch)
{
    if (!pMerch)
        return 0;
    const CString StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
    const int n = StrName.GetLength();
    CLanguage& Lang = CLanguage::GetInistance();
    const struct {
        const wchar_t* key;
        const wchar_t* mark;
        int type;
    } kMarks[] = {{L"IoViewWarrantsReport_2128_0", L"购", kTypeCall},
                  {L"IoViewWarrantsReport_2136_0", L"沽", kTypePut},
                  {L"IoViewWarrantsReport_2144_0", L"牛", kTypeBull},
                  {L"IoViewWarrantsReport_2152_0", L"熊", kTypeBear}};
    for (const auto& m : kMarks) {
        const CString StrMark = Lang.TranslateText(m.key, m.mark);
        const int p = StrMark.IsEmpty() ? -1 : StrName.Find(StrMark);
        if (p >= 0 && (n - p == 1 || n - p == 2))
            return m.type;
    }
    return kTypeCall;
}

// ---- lists ------------------------------------------------------------------------------------

void CIoViewWarrantsReport::ResetList()
{
    m_WarrantList.Clear();
    if (m_GridReport.GetSafeHwnd()) {
        m_GridReport.SetRowCount(m_GridReport.GetFixedRowCount());
        m_GridReport.SetSortColumn(-1);
    }
    m_mapCellValues.Clear();
}

void CIoViewWarrantsReport::ResetRows()
{
    m_mapCellValues.Clear();
    if (!m_GridReport.GetSafeHwnd())
        return;
    m_GridReport.SetRowCount(m_GridReport.GetFixedRowCount() + int(m_WarrantList.aAll.GetSize()));
    m_GridReport.Refresh();
}

void CIoViewWarrantsReport::TakeNewList(const CArray<CMerch*, CMerch*>& aList)
{
    if (IsSameMerchList(aList, m_WarrantList.aAll))
        return;
    ResetList();
    m_WarrantList.aAll.Copy(aList);
    m_WarrantList.Reset();
    if (m_GridReport.GetSafeHwnd())
        m_GridReport.ResetVirtualOrder();
    ResetRows();
    if (aList.IsEmpty())
        return;
    if (m_GridReport.GetSafeHwnd()) {
        const int iRow = m_GridReport.GetFixedRowCount();
        m_GridReport.SetSelectedRange(iRow, 0, iRow, m_GridReport.GetColumnCount() - 1, TRUE);
        m_GridReport.SetFocusCell(iRow, 0);
    }
    if (CMainFrame* pMain = WarrantsMainFrame())
        pMain->OnViewMerchChanged(this, aList[0]);
    RequestVisibleData();
}

void CIoViewWarrantsReport::SetLinkMerch(CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    ResetList();
    ResetFilter();
    m_pMerchXml = pMerch;
    m_pMerchUnderlying = nullptr;
    CMmiReqLinkMerch req;
    req.m_iMarketId = pMerch->GetMarketId();
    req.m_StrMerchCode = pMerch->GetCode();
    DoRequestViewData(req, 0, 1);
    m_EditSearch.SetTipText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
    if (m_EditSearch.GetSafeHwnd())
        m_EditSearch.Invalidate();
}

void CIoViewWarrantsReport::SetTypeMask(UINT nCommand)
{
    static const DWORD kMasks[] = {kTypeAll, kTypeCall, kTypePut, kTypeBull, kTypeBear};
    if (nCommand >= kCmdFilterFirst && nCommand <= kCmdFilterLast)
        m_dwTypeMask = kMasks[nCommand - kCmdFilterFirst];
    UINT nMaskCommand = kCmdFilterFirst;
    for (UINT i = 0; i < 5; ++i)
        if (kMasks[i] == m_dwTypeMask)
            nMaskCommand = kCmdFilterFirst + i;
    for (auto& [id, btn] : m_mapButtons)
        btn.SetCheck(UINT(id) == nMaskCommand, m_hWnd != nullptr);
    OnVDataLinkMerchUpdate(m_pMerchXml);
}

void CIoViewWarrantsReport::OnVDataLinkMerchUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    if (!m_pMerchUnderlying && GetMerchKind(pMerch) == ERTStockHk)
        m_pMerchUnderlying = pMerch;
    CArray<CMerch*, CMerch*> aList;
    for (INT_PTR i = 0; i < pMerch->m_aLinkMerchs.GetSize(); ++i) {
        CMerch* p = pMerch->m_aLinkMerchs[i];
        if (!p)
            continue;
        const E_ReportType eKind = GetMerchKind(p);
        if (eKind == ERTWarrantHk) {
            const int iType = GetWarrantType(p);
            if (iType == kTypeCall || iType == kTypePut)
                aList.Add(p);
        } else if (eKind == ERTStockHk && !m_pMerchUnderlying) {
            m_pMerchUnderlying = p;
        }
    }
    TakeNewList(aList);
}

void CIoViewWarrantsReport::OnVDataConditionWarrant(int, const CMerchPtrArray& aMerchs)
{
    if (aMerchs.IsEmpty()) {
        ResetList();
        return;
    }
    CMerch* pCurrent = m_pMerchXml;
    if (!pCurrent)
        return;
    if (!m_pMerchUnderlying && GetMerchKind(pCurrent) == ERTStockHk)
        m_pMerchUnderlying = pCurrent;
    CArray<CMerch*, CMerch*> aList;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* p = aMerchs[i];
        if (!p)
            continue;
        const E_ReportType eKind = GetMerchKind(p);
        if (eKind == ERTWarrantHk) {
            if (DWORD(GetWarrantType(p)) & m_dwTypeMask)
                aList.Add(p);
        } else if (eKind == ERTStockHk && !m_pMerchUnderlying) {
            m_pMerchUnderlying = p;
        }
    }
    const bool bChanged = !IsSameMerchList(aList, m_WarrantList.aAll);
    TakeNewList(aList);
    if (!(bChanged && aList.IsEmpty()))
        ShowUnderlying(pCurrent);
}

void CIoViewWarrantsReport::OnMerchPicked(CMerch* pMerch)
{
    if (!pMerch)
        return;
    m_pMerchXml = pMerch;
    if (GetMerchKind(pMerch) == ERTWarrantHk) {
        CArray<CMerch*, CMerch*> aList;
        aList.Add(pMerch);
        TakeNewList(aList);
        CMmiReqOriginMerchByWarrant req;
        req.m_iMarketId = pMerch->GetMarketId();
        req.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(req, 1, 1);
    }
    ResetFilter();
    m_EditSearch.SetTipText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
    if (m_EditSearch.GetSafeHwnd())
        m_EditSearch.Invalidate();
}

void CIoViewWarrantsReport::OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant)
{
    if (pOrigin && pWarrant && pWarrant == m_pMerchXml)
        ShowUnderlying(pOrigin);
}

void CIoViewWarrantsReport::ShowUnderlying(CMerch* pMerch)
{
    CMainFrame* pMain = WarrantsMainFrame();
    if (!pMain || !pMerch)
        return;
    // Only from the quote page itself: elsewhere the user would be pulled off the page he is on.
    auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr;
    if (!pFrame || pFrame->GetCfmName() != L"HangQing")
        return;
    auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, pMain->ShowHangQingTab(L"rgz"));
    if (!pContainer)
        return;
    CIoViewBase* pView =
        pMain->FindIoViewInFrame(kViewTypeMainWarrants, nullptr, false, true, pContainer->GetIoViewGroupId());
    if (auto* pMainWarrants = DYNAMIC_DOWNCAST(CIoViewMainWarrantsReport, pView))
        pMainWarrants->RequestReportFrom(pMerch);
}

// ---- requests and updates ---------------------------------------------------------------------

void CIoViewWarrantsReport::RequestVisibleData()
{
    CArray<CMerch*, CMerch*> aCandidates;
    if (m_GridReport.GetSafeHwnd()) {
        const CCellRange range = m_GridReport.GetVisibleNonFixedCellRange();
        const int iFixed = m_GridReport.GetFixedRowCount();
        const int iFirst = std::max(iFixed, range.GetMinRow());
        const int iLast = std::min(range.GetMaxRow() + 5, iFixed + int(m_WarrantList.aAll.GetSize()) - 1);
        for (int r = iFirst; r <= iLast; ++r)
            if (CMerch* p = GetRowMerch(r))
                aCandidates.Add(p);
    }
    if (m_pMerchUnderlying)
        aCandidates.Add(m_pMerchUnderlying);
    m_aSmartAttendMerchs.RemoveAll();
    CMmiReqRealtimePrice req;
    for (INT_PTR i = 0; i < aCandidates.GetSize(); ++i) {
        CMerch* p = aCandidates[i];
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, EDSTPrice));
        if (i == 0) {
            req.m_iMarketId = p->GetMarketId();
            req.m_StrMerchCode = p->GetCode();
        } else {
            req.m_aMerchMore.Add(CMerchKey(p->GetMarketId(), p->GetCode()));
        }
        if (!p->m_pFinanceData || p->m_pFinanceData->IsEmpty()) {
            CMmiReqPublicFile file;
            file.m_iMarketId = p->GetMarketId();
            file.m_StrMerchCode = p->GetCode();
            file.m_ePublicFileType = EPFTF10;
            DoRequestViewData(file, 1, 1);
        }
    }
    if (aCandidates.IsEmpty())
        return;
    DoRequestViewData(req, 0, 1);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewWarrantsReport::OnVDataForceUpdate()
{
    if (m_pMerchXml)
        RequestVisibleData();
}

BOOL CIoViewWarrantsReport::IsAttendData(CMerch* pMerch, E_DataServiceType eType)
{
    if (eType == EDSTGeneral || eType == EDSTPrice)
        return pMerch != nullptr;
    return CIoViewBase::IsAttendData(pMerch, eType);
}

void CIoViewWarrantsReport::AfterUpdateResort()
{
    if (m_WarrantList.IsSorted() && m_GridReport.GetSafeHwnd() && m_GridReport.GetRowCount() < 500)
        SetTimer(kTimerResort, 5000, nullptr);
}

void CIoViewWarrantsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || !m_GridReport.GetSafeHwnd())
        return;
    const CCellRange range = m_GridReport.GetVisibleNonFixedCellRange();
    const bool bUnderlying = pMerch == m_pMerchUnderlying;
    bool bDone = false;
    for (int r = range.GetMinRow(); r <= range.GetMaxRow() && r >= 0; ++r) {
        CMerch* pRow = GetRowMerch(r);
        if (!pRow)
            continue;
        // The underlying's price moves the underlying's columns of every row.
        if (bUnderlying || pRow == pMerch) {
            RecomputeRow(r, pRow);
            bDone = true;
            if (!bUnderlying)
                break;
        }
    }
    if (bDone)
        AfterUpdateResort();
}

void CIoViewWarrantsReport::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (eType != EPFTF10 || !pMerch || !m_GridReport.GetSafeHwnd())
        return;
    const CCellRange range = m_GridReport.GetVisibleNonFixedCellRange();
    for (int r = range.GetMinRow(); r <= range.GetMaxRow() && r >= 0; ++r) {
        if (GetRowMerch(r) == pMerch) {
            RecomputeRow(r, pMerch);
            AfterUpdateResort();
            break;
        }
    }
}

void CIoViewWarrantsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewWarrantsReport::OnVDataGridHeaderChanged(E_ReportType eReportType)
{
    if (int(eReportType) != m_iReportType)
        return;
    LoadColumns(true);
}

void CIoViewWarrantsReport::OnReportSchemeChanged(int iReportType, int)
{
    if (iReportType == m_iReportType)
        LoadColumns(false);
}

// ---- XML --------------------------------------------------------------------------------------

bool CIoViewWarrantsReport::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (m_GridReport.GetSafeHwnd()) {
        m_GridReport.SetRowHeight(0, 40);
        m_GridReport.SetDefCellHeight(28);
    }
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != GetIoViewXmlName())
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const char* pszBind = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(Utf8ToUnicode(pszCode).c_str()) : CString();
    SetBindRelativeViewId(pszBind ? CString(Utf8ToUnicode(pszBind).c_str()) : CString());
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrCode;
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty())
        if (!m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch))
            pMerch = nullptr;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    if (m_ScrollV.GetSafeHwnd())
        m_ScrollV.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    if (m_ScrollH.GetSafeHwnd())
        m_ScrollH.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    return true;
}

CString CIoViewWarrantsReport::ToXml()
{
    if (m_GridReport.GetSafeHwnd() && m_GridReport.GetRowCount() > 0 && m_GridReport.GetColumnCount() > 0)
        for (int c = 0; c < m_GridReport.GetColumnCount(); ++c)
            if (const int w = m_GridReport.GetColumnWidth(c); w > 0)
                CReportScheme::Instance()->SaveColumnWidth(m_iReportType, c, w);
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), UnicodeToUtf8(GetIoViewXmlName().GetString()).c_str());
    Element.SetAttribute(GetXmlElementAttrBindRelavtiveViewID(), UnicodeToUtf8(ToBindViewIdString().GetString()).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), UnicodeToUtf8(m_StrMerchCodeXml.GetString()).c_str());
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_iMarketIdXml);
    return FinishIoViewXml(Element);
}

// ---- lifecycle --------------------------------------------------------------------------------

int CIoViewWarrantsReport::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    CreateGrid();
    PostMessage(kMsgCreateControls);
    SetTypeMask(kCmdFilterFirst);
    return 0;
}

void CIoViewWarrantsReport::OnDestroy()
{
    if (m_bHotKeyTarget) {
        RegisterHotKeyTarget(0, E_HotKeyType(6));
        m_bHotKeyTarget = false;
    }
    CIoViewBase::OnDestroy();
}

LRESULT CIoViewWarrantsReport::OnHotKeyRelease(WPARAM, LPARAM)
{
    if (m_bHotKeyTarget) {
        RegisterHotKeyTarget(0, E_HotKeyType(6));
        m_bHotKeyTarget = false;
    }
    return 0;
}

void CIoViewWarrantsReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    if (m_GridReport.GetSafeHwnd())
        m_GridReport.SetFocus();
    if (IsActiveInFrame()) {
        RegisterHotKeyTarget(1, E_HotKeyType(0));
        m_bHotKeyTarget = true;
    }
    if (m_ScrollV.GetSafeHwnd())
        m_ScrollV.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    if (m_ScrollH.GetSafeHwnd())
        m_ScrollH.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    if (m_hWnd)
        Invalidate();
}

void CIoViewWarrantsReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    m_bHotKeyTarget = false;
    RegisterHotKeyTarget(0, E_HotKeyType(6));
    if (m_hWnd)
        Invalidate();
}

void CIoViewWarrantsReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerScroll) {
        KillTimer(kTimerScroll);
        if (m_GridReport.GetSafeHwnd()) {
            const int iFirst = m_GridReport.GetVisibleNonFixedCellRange().GetMinRow();
            if (iFirst != m_iFirstVisibleRequested) {
                m_iFirstVisibleRequested = iFirst;
                m_WarrantList.iRequestStart = std::max(0, iFirst - m_GridReport.GetFixedRowCount() - 9);
                RequestVisibleData();
            }
        }
    } else if (nIDEvent == kTimerFitColumns) {
        KillTimer(kTimerFitColumns);
        m_bFitColumnsPending = false;
        GrowColumnsForVisibleRows();
    } else if (nIDEvent == kTimerResort) {
        KillTimer(kTimerResort);
        if (m_WarrantList.IsSorted() && m_GridReport.GetSafeHwnd()) {
            m_GridReport.ReSort();
            m_GridReport.Refresh();
        }
    }
    CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewWarrantsReport::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    CMerch* pMerch = TakeSpiritMerch(wParam);
    if (!pMerch)
        return 0;
    OnMerchPicked(pMerch);
    return 1;
}

bool CIoViewWarrantsReport::UiNotifyUpdate()
{
    m_mapCellValues.Clear();
    ResetRows();
    if (m_hWnd)
        Invalidate();
    return true;
}

void CIoViewWarrantsReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind == 1) {
        m_mapCellValues.Clear();
        if (m_GridReport.GetSafeHwnd())
            m_GridReport.Refresh();
    } else if (iKind == 0) {
        ApplyGridFonts();
    } else if (iKind == 2) {
        ApplyControlColors();
        ApplyGridFonts();
        m_mapCellValues.Clear();
    }
    if (iKind == 0 || iKind == 2) {
        RecalcLayout();
        if (m_hWnd)
            Invalidate();
    }
}
