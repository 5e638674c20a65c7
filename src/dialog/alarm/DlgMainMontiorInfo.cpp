#include "dialog/alarm/DlgMainMontiorInfo.h"

#include "commonlib/XmlHelper.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "quotemodel/Language.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <string>

BEGIN_MESSAGE_MAP(CDlgMainMontiorInfo, CResizingDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const struct {
    const wchar_t* key;
    const wchar_t* text;
    int width;
} kMonitorColumns[CDlgMainMontiorInfo::kColumnCount] = {
    {L"DlgMainMontiorInfo_58_0", L"时间", 60},      {L"DlgMainMontiorInfo_66_0", L"代码", 80},
    {L"DlgMainMontiorInfo_59_0", L"商品", 155},     {L"DlgMainMontiorInfo_60_0", L"最新价格", 85},
    {L"DlgMainMontiorInfo_61_0", L"涨跌", 80},      {L"DlgMainMontiorInfo_62_0", L"涨幅", 80},
    {L"DlgMainMontiorInfo_65_0", L"方向", 60},      {L"DlgMainMontiorInfo_64_0", L"成交量", 125},
};
const char* const kMonitorRowAttrs[CDlgMainMontiorInfo::kColumnCount] = {"time", "code", "name", "new",
                                                                         "rise", "rise_per", "dir", "vol"};

CString MonitorAttr(const char* pszName, const CString& StrValue)
{
    return L" " + CString(pszName) + L"=\"" + CString(XmlEscape(std::wstring(StrValue.GetString())).c_str()) + L"\"";
}

CString MonitorInt(int i)
{
    CString Str;
    Str.Format(L"%d", i);
    return Str;
}

}  // namespace

CDlgMainMontiorInfo::CDlgMainMontiorInfo() : CResizingDialog(IDD, nullptr) {}

CDlgMainMontiorInfo::~CDlgMainMontiorInfo() = default;

BOOL CDlgMainMontiorInfo::CreateChild(CWnd* pParent)
{
    m_bChildMode = true;
    return Create(IDD, pParent);
}

BOOL CDlgMainMontiorInfo::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    m_XSBVert.Create(0x50000101, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(0x50000100, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 10);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, 0x50010000);
    if (m_pOwnerView)
        m_Grid.SetIoViewBase(m_pOwnerView);
    m_Grid.SetDefCellWidth(50);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetShowSelectWhenLoseFocus(FALSE);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetAutoHideFragmentaryCell(FALSE);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    BuildHeaders();
    FillRows();
    ApplyViewColors();
    Layout();
    return TRUE;
}

void CDlgMainMontiorInfo::PostNcDestroy()
{
    CResizingDialog::PostNcDestroy();
    if (m_bChildMode) {
        if (m_pOwnerView)
            m_pOwnerView->OnPanelDeleted(this);
        delete this;
    }
}

BOOL CDlgMainMontiorInfo::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    if (m_pOwnerView && m_pOwnerView->PreTranslateMessage(pMsg))
        return TRUE;
    return CResizingDialog::PreTranslateMessage(pMsg);
}

void CDlgMainMontiorInfo::BuildHeaders()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_Grid.SetColumnCount(kColumnCount);
    m_Grid.SetFixedRowCount(1);
    if (m_Grid.GetRowCount() < 1)
        m_Grid.SetRowCount(1);
    const CLanguage& Lg = CLanguage::GetInistance();
    static const wchar_t* const kItems[] = {L"成交量", L"成交额", L"市值"};
    for (int c = 0; c < kColumnCount; ++c) {
        m_Grid.SetColumnWidth(c, kMonitorColumns[c].width);
        CString StrText = Lg.TranslateText(kMonitorColumns[c].key, kMonitorColumns[c].text);
        if (c == kColumnCount - 1)
            StrText = LgConvertTS(kItems[m_iItem >= 0 && m_iItem < 3 ? m_iItem : 0]);
        m_Grid.SetItemText(0, c, StrText);
        m_Grid.SetItemFormat(0, c, 38);
    }
}

void CDlgMainMontiorInfo::FillRows()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_Grid.SetRowCount(1 + int(m_aRows.size()));
    for (size_t r = 0; r < m_aRows.size(); ++r)
        for (int c = 0; c < kColumnCount; ++c) {
            m_Grid.SetItemText(int(r) + 1, c, m_aRows[r][size_t(c)]);
            m_Grid.SetItemFormat(int(r) + 1, c, 2086);
        }
    m_Grid.Refresh();
}

void CDlgMainMontiorInfo::Layout()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    int iTop = rc.top;
    if (CWnd* pAnchor = GetDlgItem(kAnchorId)) {
        CRect rcAnchor;
        pAnchor->GetWindowRect(&rcAnchor);
        ScreenToClient(&rcAnchor);
        iTop = rcAnchor.top;
    }
    const int iBar = 12;
    const int iGridWidth = std::max(0, rc.Width() - iBar);
    // The horizontal bar only when the columns are wider than the grid.
    const bool bHorz = m_Grid.GetVirtualWidth() > iGridWidth;
    const int iBottom = bHorz ? rc.bottom - iBar : rc.bottom;
    m_Grid.MoveWindow(rc.left, iTop, iGridWidth, std::max(0, iBottom - iTop));
    m_XSBVert.SetSBRect(CRect(rc.right - iBar, iTop, rc.right, iBottom));
    m_XSBVert.ShowWindow(SW_SHOW);
    if (bHorz)
        m_XSBHorz.SetSBRect(CRect(rc.left, iBottom, rc.left + iGridWidth, rc.bottom));
    m_XSBHorz.ShowWindow(bHorz ? SW_SHOW : SW_HIDE);
}

void CDlgMainMontiorInfo::OnSize(UINT nType, int cx, int cy)
{
    CResizingDialog::OnSize(nType, cx, cy);
    Layout();
}

BOOL CDlgMainMontiorInfo::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, m_pOwnerView ? m_pOwnerView->GetIoViewColor(ESCBackground) : RGB(0, 0, 0));
    return TRUE;
}

void CDlgMainMontiorInfo::ApplyViewColors()
{
    if (!m_pOwnerView || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    const COLORREF clrBack = m_pOwnerView->GetIoViewColor(ESCBackground);
    const COLORREF clrText = m_pOwnerView->GetIoViewColor(ESCText);
    m_Grid.SetBkColor(clrBack);
    for (BOOL bFixed : {FALSE, TRUE})
        if (CGridCellBase* pDefault = m_Grid.GetDefaultCell(bFixed, FALSE)) {
            pDefault->SetBackClr(clrBack);
            pDefault->SetTextClr(clrText);
        }
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_Grid.GetCell(r, c)) {
                pCell->SetBackClr(clrBack);
                pCell->SetTextClr(clrText);
            }
    m_Grid.Invalidate();
    Invalidate();
}

void CDlgMainMontiorInfo::OnFontChanged()
{
    if (!m_pOwnerView || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    if (const LOGFONT* pFont = m_pOwnerView->GetIoViewFont(ESFNormal))
        for (int r = 0; r < m_Grid.GetRowCount(); ++r)
            for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
                if (CGridCellBase* pCell = m_Grid.GetCell(r, c))
                    pCell->SetFont(pFont);
    m_Grid.Invalidate();
}

void CDlgMainMontiorInfo::OnSkinChanged()
{
    ApplyViewColors();
    Layout();
}

bool CDlgMainMontiorInfo::OnLanguageChanged()
{
    BuildHeaders();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
    return true;
}

void CDlgMainMontiorInfo::OnMonitorData(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    ++m_iReceived;
    // Nothing is watched until the monitoring runs.
    if (!m_bMonitoring)
        return;
    ++m_iMonitorData;
}

// ---- the layout element ----------------------------------------------------------------------

CString CDlgMainMontiorInfo::ToXmlAttributes() const
{
    CString StrThreshold;
    StrThreshold.Format(L"%.3f", double(m_fThreshold));
    return MonitorAttr("MM_MarketId", MonitorInt(m_iRangeId)) + MonitorAttr("MM_MarketName", m_StrRangeName) +
           MonitorAttr("RangeIndex", MonitorInt(m_iDirection)) + MonitorAttr("ValueIndex", MonitorInt(m_iItem)) +
           MonitorAttr("CondictIndex", MonitorInt(m_iCompare)) + MonitorAttr("MMValue", StrThreshold) +
           MonitorAttr("Sound", MonitorInt(m_iSound)) + MonitorAttr("Tipwind", MonitorInt(m_iAlarmList)) +
           MonitorAttr("MMLeft", MonitorInt(m_iRangeKind));
}

CString CDlgMainMontiorInfo::ToXmlRows() const
{
    if (m_aRows.empty())
        return CString();
    TiXmlElement Data("MM_Data");
    for (size_t r = 0; r < m_aRows.size() && r < size_t(kMaxSavedRows); ++r) {
        TiXmlElement Row("MM_Row");
        for (int c = 0; c < kColumnCount; ++c)
            Row.SetAttribute(kMonitorRowAttrs[c], std::string(CW2A(m_aRows[r][size_t(c)], CP_UTF8)).c_str());
        Data.InsertEndChild(Row);
    }
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("\n");
    Data.Accept(&Printer);
    return CString(CA2W(Printer.CStr(), CP_UTF8));
}

int CDlgMainMontiorInfo::FromXml(TiXmlElement* pElement)
{
    if (!pElement)
        return 0;
    auto Int = [pElement](const char* pszName, int& iOut) {
        if (const char* psz = pElement->Attribute(pszName))
            iOut = std::atoi(psz);
    };
    Int("MM_MarketId", m_iRangeId);
    if (const char* psz = pElement->Attribute("MM_MarketName"))
        m_StrRangeName = CString(CA2W(psz, CP_UTF8));
    Int("RangeIndex", m_iDirection);
    Int("ValueIndex", m_iItem);
    Int("CondictIndex", m_iCompare);
    if (const char* psz = pElement->Attribute("MMValue"))
        m_fThreshold = float(std::atof(psz));
    Int("Sound", m_iSound);
    Int("Tipwind", m_iAlarmList);
    Int("MMLeft", m_iRangeKind);
    m_aRows.clear();
    if (const TiXmlElement* pData = pElement->FirstChildElement("MM_Data"))
        for (const TiXmlElement* p = pData->FirstChildElement("MM_Row"); p && m_aRows.size() < size_t(kMaxSavedRows);
             p = p->NextSiblingElement("MM_Row")) {
            T_Row Row;
            for (int c = 0; c < kColumnCount; ++c)
                if (const char* psz = p->Attribute(kMonitorRowAttrs[c]))
                    Row[size_t(c)] = CString(CA2W(psz, CP_UTF8));
            m_aRows.push_back(Row);
        }
    BuildHeaders();
    FillRows();
    ApplyViewColors();
    return 1;
}
