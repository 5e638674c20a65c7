#include "ioview/report/IoViewReport.h"

#include "app/AppServices.h"
#include "commonlib/EtcConfig.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CIoViewReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReport, CIoViewBase)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const wchar_t kAutoPageSection[] = L"IoViewReport";
const wchar_t kAutoPageKey[] = L"autoPagePeriod";
int g_iAutoPagePeriod = CIoViewReport::kAutoPageDefault;  // UI thread only

int ClampPeriod(int i)
{
    return std::clamp(i, int(CIoViewReport::kAutoPageMin), int(CIoViewReport::kAutoPageMax));
}
} // namespace

std::map<int, CIoViewReport::T_HeaderScheme>& CIoViewReport::GetHeaderSchemeMap()
{
    static std::map<int, T_HeaderScheme> s_mapSchemes{{-1, T_HeaderScheme()}};
    return s_mapSchemes;
}

bool CIoViewReport::SetHeaderSchemeId(int iId)
{
    if (iId < 0 || iId >= kHeaderSchemeCount || iId == m_iHeaderSchemeId)
        return false;
    m_iHeaderSchemeId = iId;
    if (m_hWnd)
        Invalidate();  // the columns of the scheme come with the list
    return true;
}

void CIoViewReport::RelayoutList()
{
    if (m_hWnd)
        Invalidate();
}

int CIoViewReport::GetAutoPagePeriod()
{
    CString Str;
    if (CEtcXmlConfig::Instance()->ReadEtcConfig(kAutoPageSection, kAutoPageKey, nullptr, Str))
        g_iAutoPagePeriod = ClampPeriod(int(std::wcstol(Str.GetString(), nullptr, 10)));
    return g_iAutoPagePeriod;
}

void CIoViewReport::SetAutoPagePeriod(int iSeconds)
{
    const int iNew = ClampPeriod(iSeconds);
    if (iNew == GetAutoPagePeriod())
        return;
    g_iAutoPagePeriod = iNew;
    CString Str;
    Str.Format(L"%d", iNew);
    CEtcXmlConfig::Instance()->WriteEtcConfig(kAutoPageSection, kAutoPageKey, Str);
}

int CIoViewReport::AskStartAutoPage()
{
    return TipsMessageBox(CLanguage::GetInistance().TranslateText(L"IoViewReport_8950_0", L"是否启用自动翻页？"),
                          CLanguage::GetInistance().TranslateText(L"IoViewReport_8950_1", L"提示"), MB_YESNO | MB_ICONQUESTION);
}

void CIoViewReport::StartAutoPage(int bAsk)
{
    if (bAsk && AskStartAutoPage() != IDYES) {
        StopAutoPage();
        return;
    }
    m_iAutoPagePeriod = m_iAutoPageCountdown = GetAutoPagePeriod();
    if (m_hWnd)
        SetTimer(kTimerAutoPage, kAutoPageTickMs, nullptr);
}

void CIoViewReport::StopAutoPage()
{
    if (m_hWnd)
        KillTimer(kTimerAutoPage);
    m_iAutoPagePeriod = 0;
    m_iAutoPageCountdown = 0;
}

void CIoViewReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerAutoPage || !IsAutoPaging()) {
        CIoViewBase::OnTimer(nIDEvent);
        return;
    }
    if (--m_iAutoPageCountdown > 0)
        return;
    m_iAutoPageCountdown = m_iAutoPagePeriod;
    TurnAutoPage();
}

void CIoViewReport::OnDestroy()
{
    StopAutoPage();
    CIoViewBase::OnDestroy();
}
