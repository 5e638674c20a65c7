#include "ioview/panels/IoViewDynSelectStock.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/CenterhubRecords.h"
#include "commonlib/PathFactory.h"
#include "common/MemDC.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReportSelect.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewDynSelectStock, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDynSelectStock, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_NOTIFY(DTN_DATETIMECHANGE, CIoViewDynSelectStock::kDatePickerId, &CIoViewDynSelectStock::OnDateTimeChange)
END_MESSAGE_MAP()

namespace {

const wchar_t kDynSelectConfigFile[] = L"DynSelectStock.xml";

// Flags per button (index flags; the hot flags of kind 3); the selection kind of each panel.
const DWORD kDynSelectFlags1[] = {0x1, 0x2, 0x4, 0x10000};
const DWORD kDynSelectFlags2[] = {0x8, 0x10, 0x20, 0x80000, 0x40};
const DWORD kDynSelectFlags3[] = {0x1, 0x2, 0x4};
const DWORD kDynSelectFlags5[] = {0x2000000, 0x4000000, 0x8000000, 0x800000, 0x8, 0x1000000, 0x40, 0x80000, 0x20};
const DWORD kDynSelectStageFlags[] = {0x1, 0x3, 0x203, 0x603};

int DynSelectKindOfPanel(int iPanel)
{
    switch (iPanel) {
    case 1: case 2: case 5: case CIoViewDynSelectStock::kPanelStaged:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

CString DynSelectWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

std::vector<CIoViewDynSelectStock::T_PanelConfig> LoadDynSelectPanels()
{
    std::vector<CIoViewDynSelectStock::T_PanelConfig> aPanels;
    CString StrPath;
    if (!CPathFactory::GetExistConfigFileName(StrPath, kDynSelectConfigFile, CString())) {
        const CString StrRes = CPathFactory::GetResourcePath();
        if (StrRes.IsEmpty())
            return aPanels;
        StrPath = StrRes + (StrRes.Right(1) == L"/" ? L"" : L"/") + L"config/" + kDynSelectConfigFile;
    }
    TiXmlDocument Doc;
    if (!Doc.LoadFile(std::string(CW2A(StrPath, CP_UTF8)).c_str(), TIXML_ENCODING_UTF8) || !Doc.RootElement())
        return aPanels;
    for (const TiXmlElement* p = Doc.RootElement()->FirstChildElement("panel"); p; p = p->NextSiblingElement("panel")) {
        CIoViewDynSelectStock::T_PanelConfig Panel;
        int iKind = 0;
        if (p->QueryIntAttribute("kind", &iKind) != TIXML_SUCCESS || iKind < 1 || iKind > CIoViewDynSelectStock::kPanelStaged)
            continue;
        Panel.m_iKind = iKind;
        Panel.m_StrTab = DynSelectWide(p->Attribute("tab"));
        Panel.m_StrTradTab = DynSelectWide(p->Attribute("tradtab"));
        if (Panel.m_StrTab.IsEmpty())
            continue;
        for (const TiXmlElement* c = p->FirstChildElement("caption"); c; c = c->NextSiblingElement("caption"))
            Panel.m_aCaptions.push_back(DynSelectWide(c->GetText()));
        // A panel has exactly its number of buttons; missing captions stay blank.
        Panel.m_aCaptions.resize(size_t(CIoViewDynSelectStock::PanelButtonCount(iKind)));
        aPanels.push_back(Panel);
    }
    return aPanels;
}

Gdiplus::Color DynSelectArgb(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// The second of a pair of hours, as the server groups picking results.
int64_t DynSelectHour(int64_t t)
{
    return t / 3600;
}

}  // namespace

CIoViewDynSelectStock::CIoViewDynSelectStock() = default;
CIoViewDynSelectStock::~CIoViewDynSelectStock() = default;

// ---- configuration ---------------------------------------------------------------------------------

const std::vector<CIoViewDynSelectStock::T_PanelConfig>& CIoViewDynSelectStock::Panels()
{
    static const std::vector<T_PanelConfig> s_aPanels = LoadDynSelectPanels();
    return s_aPanels;
}

CString CIoViewDynSelectStock::PanelTabName(int iKind)
{
    for (const T_PanelConfig& p : Panels())
        if (p.m_iKind == iKind)
            return p.m_StrTab;
    return CString();
}

int CIoViewDynSelectStock::PanelButtonCount(int iKind)
{
    switch (iKind) {
    case 1: return int(std::size(kDynSelectFlags1));
    case 2: return int(std::size(kDynSelectFlags2));
    case 3: return int(std::size(kDynSelectFlags3));
    case 4: return 3;
    case 5: return int(std::size(kDynSelectFlags5));
    case kPanelStaged: return kStageCount;
    default: return 0;
    }
}

DWORD CIoViewDynSelectStock::PanelFlag(int iKind, int i)
{
    auto At = [i](const auto& a) -> DWORD { return i >= 0 && size_t(i) < std::size(a) ? a[size_t(i)] : 0; };
    switch (iKind) {
    case 1: return At(kDynSelectFlags1);
    case 2: return At(kDynSelectFlags2);
    case 3: return At(kDynSelectFlags3);
    case 5: return At(kDynSelectFlags5);
    case kPanelStaged: return At(kDynSelectStageFlags);
    default: return 0;
    }
}

// ---- XML ---------------------------------------------------------------------------------------------

bool CIoViewDynSelectStock::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || GetIoViewXmlName() != DynSelectWide(pszType))
        return false;
    int iShow = 0;
    if (pElement->QueryIntAttribute("showdate", &iShow) == TIXML_SUCCESS)
        m_bShowDate = iShow != 0;
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    BuildPanel();
    return true;
}

CString CIoViewDynSelectStock::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), std::string(CW2A(m_StrTabName, CP_UTF8)).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), std::string(CW2A(m_StrTabTradName, CP_UTF8)).c_str());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), std::string(CW2A(GetIoViewXmlName(), CP_UTF8)).c_str());
    Element.SetAttribute("showdate", m_bShowDate ? 1 : 0);
    return FinishIoViewXml(Element);
}

CString CIoViewDynSelectStock::GetDefaultXML()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), std::string(CW2A(GetIoViewXmlName(), CP_UTF8)).c_str());
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + "  >\n</" + GetXmlElementValue() + ">";
    return CString(CA2W(StrOut.c_str(), CP_UTF8)) + L"\n";
}

void CIoViewDynSelectStock::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (!pObject || !m_hWnd)
        return;
    if (CMPIChildFrame* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(LgConvertTS(pObject->m_StrName));
}

void CIoViewDynSelectStock::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    if (m_hWnd)
        SetFocus();
    SetChildFrameTitle();
}

// ---- the panel ---------------------------------------------------------------------------------------

void CIoViewDynSelectStock::BuildPanel()
{
    // The tab name picks the panel; the same name in either script counts.
    const T_PanelConfig* pPanel = nullptr;
    for (const T_PanelConfig& p : Panels())
        if (m_StrTabName.CompareNoCase(p.m_StrTab) == 0 ||
            (!p.m_StrTradTab.IsEmpty() && m_StrTabName.CompareNoCase(p.m_StrTradTab) == 0)) {
            pPanel = &p;
            break;
        }
    if (!pPanel)
        return;
    m_iPanelKind = pPanel->m_iKind;
    if (m_iPanelKind == kPanelStaged) {
        for (const CString& StrCaption : pPanel->m_aCaptions) {
            T_Stage Stage;
            Stage.m_StrCaption = StrCaption;
            m_aStages.push_back(Stage);
        }
        StartFirstPressTimer(kFirstPressMs);
        return;
    }
    T_SkinThreeColor K2, K3;
    if (CSkinManager::HasInstance()) {
        K2 = CSkinManager::Ins()->GetThreeColor(2);
        K3 = CSkinManager::Ins()->GetThreeColor(3);
    }
    for (size_t i = 0; i < pPanel->m_aCaptions.size(); ++i) {
        const CString StrCaption = LgConvertTS(pPanel->m_aCaptions[i]);
        const int y = 30 + 60 * int(i);
        CNCButton Btn;
        Btn.CreateButton(StrCaption, CRect(10, y, 200, y + 40), this, nullptr, 3, UINT(kFirstButtonId + i), L"");
        Btn.SetCaption(StrCaption);
        Btn.SetNoWrap(FALSE);
        Btn.SetShowCaption(TRUE, FALSE);
        Btn.SetBtnBkgColor(K2.m_clrNormal);
        Btn.SetTextColor(DynSelectArgb(K3.m_clrNormal), DynSelectArgb(K3.m_clrHover), Gdiplus::Color(255, 255, 255, 255));
        // Checked: white on blue.
        Btn.SetTextBkgColor(DynSelectArgb(K2.m_clrHover), DynSelectArgb(K2.m_clrSelect),
                            Gdiplus::Color(255, 0xE0, 0x6E, 0x27));
        Btn.SetTextOffPos(5, 0);
        Btn.SetCheckStatus(FALSE, TRUE);
        m_aButtons.push_back(Btn);
    }
    if (m_iPanelKind != 4 && !m_aButtons.empty())
        StartFirstPressTimer(kFirstPressMs);
}

void CIoViewDynSelectStock::StartFirstPressTimer(UINT uMs)
{
    m_bTimerPending = true;
    if (m_hWnd)
        SetTimer(kTimerFirstPress, uMs, nullptr);
}

void CIoViewDynSelectStock::Layout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    if (H <= 0)
        return;
    const int m = W / 10;
    if (::IsWindow(m_DatePicker.GetSafeHwnd())) {
        m_DatePicker.MoveWindow(m, 20, 130, 24);  // room for the whole date
        m_DatePicker.ShowWindow(m_bShowDate ? SW_SHOW : SW_HIDE);
    }
    for (size_t i = 0; i < m_aButtons.size(); ++i) {
        const int y = 70 + 50 * int(i);
        m_aButtons[i].SetRect(CRect(m, y, W - m, y + 40));
    }
    const int n = int(m_aStages.size());
    if (n > 0) {
        const int iHeight = (((H - 50) / n) * 3) >> 2;
        for (int j = 0; j < n; ++j) {
            const int y = H / n * j + 50;
            m_aStages[size_t(j)].m_Rect = CRect(m, y, W - m, y + iHeight);
        }
    }
}

void CIoViewDynSelectStock::ClickAt(CPoint pt)
{
    int iHit = -1;
    if (m_iPanelKind == 5) {
        for (size_t i = 0; i < m_aButtons.size(); ++i)
            if (m_aButtons[i].PtInButton(pt)) {
                iHit = int(i);
                break;
            }
        if (iHit >= 0)
            for (size_t i = 0; i < m_aButtons.size(); ++i)
                m_aButtons[i].SetCheckStatus(int(i) == iHit, FALSE);
    } else {
        for (size_t i = 0; i < m_aButtons.size(); ++i)
            if (m_aButtons[i].PtInButton(pt)) {
                m_aButtons[i].SetCheckStatus(!m_aButtons[i].GetCheck(), FALSE);
                iHit = int(i);
            }
    }
    const int iKind = DynSelectKindOfPanel(m_iPanelKind);
    DWORD dwIndex = 0, dwHot = 0;
    for (size_t i = 0; i < m_aButtons.size(); ++i) {
        if (!m_aButtons[i].GetCheck())
            continue;
        if (m_iPanelKind == 3)
            dwHot |= PanelFlag(m_iPanelKind, int(i));
        else if (m_iPanelKind == 1 || m_iPanelKind == 2 || m_iPanelKind == 5)
            dwIndex |= PanelFlag(m_iPanelKind, int(i));
    }
    if (m_iPanelKind == kPanelStaged) {
        for (size_t i = 0; i < m_aStages.size(); ++i)
            if (m_aStages[i].m_Rect.PtInRect(pt)) {
                iHit = int(i);
                dwIndex |= PanelFlag(kPanelStaged, int(i));
                break;
            }
        if (iHit >= 0)
            for (size_t i = 0; i < m_aStages.size(); ++i)
                m_aStages[i].m_bSelected = int(i) == iHit;
    }
    m_bClickHit = iHit >= 0;
    if (iHit < 0)
        return;
    if (m_hWnd)
        Invalidate(FALSE);
    if (SendSelection(iKind, dwIndex, dwHot)) {
        m_iLastKind = iKind;
        m_dwLastIndexFlags = dwIndex;
        m_dwLastHotFlags = dwHot;
    }
}

bool CIoViewDynSelectStock::SendSelection(int iKind, DWORD dwIndexFlags, DWORD dwHotFlags)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    auto* pList = pMain ? dynamic_cast<CIoViewReportSelect*>(pMain->FindIoViewInActiveFrame(kResultListType, GetIoViewGroupId()))
                        : nullptr;
    if (!pList)
        return false;
    pList->SetSelectType(iKind, dwIndexFlags, dwHotFlags);
    return true;
}

bool CIoViewDynSelectStock::SendSelectDate(int iDate)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    auto* pList = pMain ? dynamic_cast<CIoViewReportSelect*>(pMain->FindIoViewInActiveFrame(kResultListType, GetIoViewGroupId()))
                        : nullptr;
    if (!pList)
        return false;
    pList->SetSelectDate(iDate);
    return true;
}

void CIoViewDynSelectStock::PressTarvelPickButton(const CString& StrName, int iIndex)
{
    m_StrPressedButton = StrName;
    m_iPressedIndex = iIndex;
    const CString StrTab = PanelTabName(5);
    if (StrTab.IsEmpty() || StrName.CompareNoCase(StrTab) != 0 || m_iPanelKind != 5 || iIndex < 0 ||
        size_t(iIndex) >= m_aButtons.size())
        return;
    ClickAt(m_aButtons[size_t(iIndex)].GetRect().TopLeft());
    // The frame's choice stands: the first button is not pressed after it.
    m_bTimerPending = false;
    if (m_hWnd)
        KillTimer(kTimerFirstPress);
}

void CIoViewDynSelectStock::OnFirstPressTimer()
{
    if (!IsNowCanReqData())
        return;
    m_bTimerPending = false;
    if (m_hWnd)
        KillTimer(kTimerFirstPress);
    if (m_iPanelKind == kPanelStaged && !m_aStages.empty()) {
        m_mapResults.clear();
        // The picked time as the server takes it: 32-bit seconds.
        const int32_t iTime = int32_t(uint32_t(uint64_t(m_tmPicked) & 0xFFFFFFFFu));
        for (const int iKind : {int(kKind8), int(kKind16), int(kKind8192), int(kKind16384)}) {
            CMmiReqChooseStock Req;
            Req.m_uChooseFlag = uint32_t(iKind);
            Req.m_iTime = iTime;
            DoRequestViewData(Req, FALSE, FALSE);
        }
        for (const int iKind : {int(kKind8), int(kKind16), int(kKind8192), int(kKind16384)}) {
            CMmiReqAddPushChooseStock Req;
            Req.m_uChooseFlag = uint32_t(iKind);
            Req.m_iTime = iTime;
            DoRequestViewData(Req, FALSE, FALSE);
        }
        if (!m_bUserPressed)
            ClickAt(m_aStages[0].m_Rect.TopLeft());
        OnVDataClientTradeTimeUpdate();
    } else if (!m_aButtons.empty() && !m_bUserPressed) {
        ClickAt(m_aButtons[0].GetRect().TopLeft());
    }
}

time_t CIoViewDynSelectStock::Now() const
{
    if (m_pAbsCenterManager) {
        const int64_t t = m_pAbsCenterManager->GetServerTime().GetTime();
        if (t > 0)
            return time_t(t);
    }
    return time(nullptr);
}

void CIoViewDynSelectStock::OnDatePicked(time_t tmPicked)
{
    // The picker tells some changes twice: each new value counts once.
    if (tmPicked == m_tmLastDateHandled)
        return;
    m_tmLastDateHandled = tmPicked;
    if (tmPicked > Now())
        return;
    m_tmPicked = tmPicked;
    if (!m_aStages.empty())
        StartFirstPressTimer(kDateChangedMs);
    SendSelectDate(int(int32_t(uint32_t(uint64_t(tmPicked) & 0xFFFFFFFFu))));
}

void CIoViewDynSelectStock::OnDateTimeChange(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    CTime Picked;
    if (m_DatePicker.GetTime(Picked) != GDT_VALID)
        return;
    // The day's market midnight: the picker shows market dates.
    const int iDate = Picked.GetYear() * 10000 + Picked.GetMonth() * 100 + Picked.GetDay();
    const CGmtTime Day = GmtTimeFromMarketTime(iDate / 10000, iDate / 100 % 100, iDate % 100);
    OnDatePicked(time_t(Day.GetTime()));
}

void CIoViewDynSelectStock::OnVDataClientTradeTimeUpdate()
{
    if (!m_pAbsCenterManager)
        return;
    CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager();
    CMerch* pIndex = nullptr;
    if (!pMerchs || !pMerchs->FindMerch(L"000001", 0, pIndex) || !pIndex)
        return;
    const int64_t tIndex = pIndex->m_pRealtimePrice ? pIndex->m_pRealtimePrice->m_TimeCurrent.GetTime().GetTime() : 0;
    const CGmtTime Now(int64_t(this->Now()));
    const CGmtTime IndexTime(tIndex);
    tm tmIndex{};
    GetMarketTm(IndexTime, &tmIndex);
    const bool bToday = tIndex > 0 && GetMarketDate(IndexTime) == GetMarketDate(Now);
    const bool bBeforeClose = tmIndex.tm_hour < 15;
    const bool bSameHour = m_tmPicked == 0 || DynSelectHour(int64_t(m_tmPicked)) == DynSelectHour(tIndex);
    const CString StrStatus = bToday && bBeforeClose && bSameHour ? L"监控中..." : L"已完成";
    for (T_Stage& Stage : m_aStages)
        Stage.m_StrStatus = StrStatus;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewDynSelectStock::OnStockPickResult(const T_StockPickResult* pResult)
{
    if (!pResult)
        return;
    ++m_iResults;
    if (m_tmPicked != 0 && DynSelectHour(int64_t(pResult->m_iTime)) != DynSelectHour(int64_t(m_tmPicked)))
        return;
    if (m_aStages.empty())
        return;
    CArray<CMerch*, CMerch*> aWork;
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    for (int i = 0; pMerchs && i < pResult->m_iCount; ++i) {
        const T_StockPickMerch& Key = pResult->Merch(i);
        CMerch* pMerch = nullptr;
        if (pMerchs->FindMerch(CString(Key.m_szCode), Key.m_iMarketId, pMerch) && pMerch)
            aWork.Add(pMerch);
    }
    m_mapResults[int(pResult->m_uKind)].Copy(aWork);
    for (T_Stage& Stage : m_aStages)
        Stage.m_iCount = 0;
    aWork.RemoveAll();

    auto Find = [this](int iKind) -> const CArray<CMerch*, CMerch*>* {
        auto it = m_mapResults.find(iKind);
        return it == m_mapResults.end() ? nullptr : &it->second;
    };
    if (const auto* p = Find(kKind8)) {
        aWork.Copy(*p);
        m_aStages[0].m_iCount = int(aWork.GetSize());
    }
    const int aCombined[] = {kKind24, kKind8216, kKind24600};
    const int aNarrow[] = {kKind16, kKind8192, kKind16384};
    for (size_t s = 1; s < m_aStages.size() && s <= 3; ++s) {
        if (const auto* p = Find(aCombined[s - 1]))
            m_aStages[s].m_iCount = int(p->GetSize());
        const auto* pNarrow = Find(aNarrow[s - 1]);
        if (!aWork.IsEmpty() && pNarrow) {
            const std::set<CMerch*> Also(pNarrow->GetData(), pNarrow->GetData() + pNarrow->GetSize());
            CArray<CMerch*, CMerch*> aKept;
            for (INT_PTR i = 0; i < aWork.GetSize(); ++i)
                if (Also.count(aWork[i]))
                    aKept.Add(aWork[i]);
            aWork.Copy(aKept);
            m_aStages[s].m_iCount = int(aWork.GetSize());
        }
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- window ------------------------------------------------------------------------------------------

int CIoViewDynSelectStock::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_DatePicker.Create(0x50010002, CRect(0, 0, 100, 24), this, kDatePickerId);
    if (CSkinManager::HasInstance()) {
        m_DatePicker.SetBkgndColor(CSkinManager::Ins()->GetOneColor(21));
        m_DatePicker.SetBorderColor(CSkinManager::Ins()->GetOneColor(22));
        m_DatePicker.SetTextColor(CSkinManager::Ins()->GetOneColor(12));
    }
    // The picker starts at the market's day, not the machine's.
    const CTime Today(Now());
    m_DatePicker.SetTime(&Today);
    for (CNCButton& Btn : m_aButtons)
        Btn.SetParentWnd(this);
    if (m_bTimerPending)  // built before the window existed
        SetTimer(kTimerFirstPress, kFirstPressMs, nullptr);
    return 0;
}

void CIoViewDynSelectStock::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    Layout();
}

BOOL CIoViewDynSelectStock::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewDynSelectStock::OnLButtonUp(UINT, CPoint point)
{
    ClickAt(point);
    // The user's own choice stands: the first press no longer overrides it.
    if (m_bClickHit)
        m_bUserPressed = true;
}

void CIoViewDynSelectStock::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerFirstPress)
        OnFirstPressTimer();
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewDynSelectStock::OnPaint()
{
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    dc.SetBkMode(TRANSPARENT);
    {
        Gdiplus::Graphics g(dc.GetSafeHdc());
        for (CNCButton& Btn : m_aButtons)
            Btn.DrawButton(&g);
    }
    CFont* pOldFont = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOldFont = dc.SelectObject(pFont);
    dc.SetTextColor(RGB(255, 255, 255));
    for (const T_Stage& Stage : m_aStages) {
        const CRect& r = Stage.m_Rect;
        if (r.IsRectEmpty())
            continue;
        const int h = r.Height() / 3;
        CRect rTop(r.left, r.top, r.right, r.top + h), rMid(r.left, r.top + h, r.right, r.top + 2 * h),
            rLow(r.left, r.top + 2 * h, r.right, r.bottom);
        dc.FillSolidRect(rTop, Stage.m_bSelected ? 0x265DA5 : 0x7D7D7D);
        dc.FillSolidRect(CRect(r.left, rMid.top, r.right, r.bottom), Stage.m_bSelected ? 0x1D327B : 0x373737);
        CString StrCount;
        StrCount.Format(LgConvertTS(L"共%d支"), Stage.m_iCount);
        dc.DrawText(LgConvertTS(Stage.m_StrCaption), rTop, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(StrCount, rMid, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(LgConvertTS(Stage.m_StrStatus), rLow, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (m_aStages.size() > 1) {
        static std::unique_ptr<Gdiplus::Image> s_pArrow(
            Gdiplus::Image::FromFile(CPathFactory::GetImageFilePath(L"DynSelectArrow.png")));
        if (s_pArrow && s_pArrow->GetLastStatus() == Gdiplus::Ok && s_pArrow->GetWidth() > 0) {
            Gdiplus::Graphics g(dc.GetSafeHdc());
            const int w = int(s_pArrow->GetWidth()), h = int(s_pArrow->GetHeight());
            for (size_t i = 0; i + 1 < m_aStages.size(); ++i) {
                const CRect& a = m_aStages[i].m_Rect;
                const CRect& b = m_aStages[i + 1].m_Rect;
                const int cx = (a.left + a.right) / 2, cy = (a.bottom + b.top) / 2;
                g.DrawImage(s_pArrow.get(), cx - w / 2, cy - h / 2, w, h);
            }
        }
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
}
