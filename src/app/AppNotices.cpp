#include "app/AppNotices.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "quotemodel/Language.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void WriteLogLine(const CString& StrLine)
{
    std::fprintf(stderr, "[vexa] %s\n", static_cast<const char*>(CW2A(StrLine, CP_UTF8)));
    std::fflush(stderr);
}

bool StartsWith(const char* psz, const char* pszPrefix)
{
    return psz && std::strncmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0;
}

} // namespace

bool CanAskUser()
{
    if (platform::ui::AutoAnswerModals())
        return true;
    platform::ui::ModalHook hook = platform::ui::SetModalHook(nullptr);
    const bool bHooked = static_cast<bool>(hook);
    platform::ui::SetModalHook(std::move(hook));
    if (bHooked)
        return true;
    const char* pszShot = std::getenv("VEXA_SCREENSHOT");
    if (pszShot && *pszShot)
        return false;
    const char* pszQpa = std::getenv("QT_QPA_PLATFORM");
    return !StartsWith(pszQpa, "offscreen") && !StartsWith(pszQpa, "minimal");
}

CString FormatDamagedFileNotices(const std::vector<platform::sys::DamagedFileNotice>& aNotices)
{
    // Paths stay as they are: only the program's own words follow the interface's script.
    // A copy is always in its file's folder, so its name says where it is.
    CString StrText = LgConvertTS(L"以下文件已损坏，无法完整读取。程序保留了能读出的内容，其余恢复为默认设置。");
    for (const platform::sys::DamagedFileNotice& Notice : aNotices) {
        StrText += L"\n";
        StrText += Notice.file.c_str();
        StrText += L"\n";
        if (Notice.copy.empty()) {
            StrText += LgConvertTS(L"未能另存，仍在原处。");
        } else {
            const size_t slash = Notice.copy.find_last_of(L'/');
            StrText += LgConvertTS(L"原文件已在同一文件夹中另存为 ");
            StrText += Notice.copy.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str();
        }
    }
    return StrText;
}

bool ShowDamagedFileNotices(HWND hOwner)
{
    static bool s_bShowing = false;
    if (s_bShowing)
        return false;
    const std::vector<platform::sys::DamagedFileNotice> aNotices = platform::sys::TakeDamagedFileNotices();
    if (aNotices.empty())
        return false;
    for (const platform::sys::DamagedFileNotice& Notice : aNotices) {
        CString StrLine = L"damaged file " + CString(Notice.file.c_str());
        StrLine += Notice.copy.empty() ? CString(L" could not be moved aside")
                                       : L" moved aside to " + CString(Notice.copy.c_str());
        WriteLogLine(StrLine);
    }
    if (CanAskUser()) {
        s_bShowing = true;
        TipsMessageBoxEx(hOwner, FormatDamagedFileNotices(aNotices), LgConvertTS(L"文件已损坏"),
                         MB_OK | MB_ICONWARNING, false);
        s_bShowing = false;
    }
    return true;
}

void ReportStartupFailure(const CString& StrReason, LPCWSTR pszCaption, UINT uStyle)
{
    WriteLogLine(L"start-up stopped: " + StrReason);
    if (CPlexarApp* pApp = GetPlexarApp())
        pApp->m_iExitCode = kStartupFailedExitCode;
    if (CanAskUser())
        TipsMessageBoxEx(nullptr, StrReason, pszCaption, uStyle, false);
}
