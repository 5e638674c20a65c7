/*
 * Fills a T_CenterConfig from an INI file, then lets an environment variable override the start
 * time. The replay speed and the risk-free rate are checked, and an unusable value leaves the
 * default of T_CenterConfig, while most text keys are copied even when empty. The path of the
 * server-info file comes from CPathFactory and not from the INI file.
 */
#include "centerhub/AbsCenterManager.h"

#include "paths.h"
#include "text_util.h"

#include "commonlib/PathFactory.h"
#include "quotemodel/GmtTime.h"
#include "winfile.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

using namespace centerhub::detail;

namespace {

CString ReadString(const wchar_t* section, const wchar_t* key, const CString& path)
{
    // A missing key and a blank one both come back empty. The buffer holds 1023 characters and the
    // terminator, so a longer value is cut.
    wchar_t buf[1024] = {};
    GetPrivateProfileStringW(section, key, L"", buf, 1024, path);
    CString s(buf);
    s.Trim();
    return s;
}

// "YYYY-MM-DD HH:MM[:SS]" in Beijing time, or seconds; 0 when empty or unreadable.
int64_t ParseStartTime(const CString& s)
{
    if (s.IsEmpty())
        return 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // "2024-03-05 10:30" fills five fields and leaves the seconds at 0; a bare date fills three
    // and means midnight. A plain count such as 1700000000 stops after one field and is left to
    // wcstoll.
    const int n = std::swscanf(s.GetString(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se);
    if (n >= 3 && y > 1990)
        return GmtTimeFromMarketTime(y, mo, d, h, mi, se).GetTime();
    return std::wcstoll(s.GetString(), nullptr, 10);
}

}  // namespace

T_CenterConfig CenterConfigFromSettings(const CString& StrIniPath)
{
    const CString path = StrIniPath.IsEmpty() ? FromUtf8(ConfigFolder() + "/centerhub.ini") : StrIniPath;
    T_CenterConfig c;
    if (CString v = ReadString(L"Market", L"Seed", path); !v.IsEmpty())
        c.m_uSeed = std::wcstoull(v.GetString(), nullptr, 10);
    if (CString v = ReadString(L"Market", L"ReplaySpeed", path); !v.IsEmpty()) {
        // Text that is not a number reads as 0 and so fails the test below, like a zero or
        // negative speed.
        const double speed = std::wcstod(v.GetString(), nullptr);
        if (speed > 0)
            c.m_fReplaySpeed = speed;
    }
    c.m_iStartTime = ParseStartTime(ReadString(L"Market", L"StartTime", path));
    // The environment wins over the file: pictures and demonstrations show a trading hour
    // whatever the real clock says. A value that cannot be read leaves the file's choice.
    if (const char* env = std::getenv("VEXA_MARKET_TIME"); env && *env) {
        if (const int64_t t = ParseStartTime(FromUtf8(env)); t > 0)
            c.m_iStartTime = t;
    }
    c.m_iPushIntervalMs = int(GetPrivateProfileIntW(L"Market", L"PushIntervalMs", 1000, path));
    c.m_StrMarketDataDir = ReadString(L"Market", L"DataDir", path);
    c.m_StrUserDataDir = ReadString(L"Market", L"UserDataDir", path);
    c.m_bGuestAllowed = GetPrivateProfileIntW(L"Login", L"GuestAllowed", 1, path) != 0;
    c.m_bOfflineStart = GetPrivateProfileIntW(L"Login", L"OfflineStart", 0, path) != 0;
    c.m_StrAccountFile = ReadString(L"Login", L"AccountFile", path);
    c.m_StrHotline = ReadString(L"Login", L"Hotline", path);
    c.m_StrPrivateRoot = ReadString(L"Paths", L"PrivateRoot", path);
    // The member's present value is passed as the fallback, so a missing key keeps the default.
    c.m_iConnectTimeoutMs = int(GetPrivateProfileIntW(L"Connection", L"ConnectTimeoutMs", c.m_iConnectTimeoutMs, path));
    c.m_iLinkTimeoutMs = int(GetPrivateProfileIntW(L"Connection", L"LinkTimeoutMs", c.m_iLinkTimeoutMs, path));
    c.m_iRetryDelayMs = int(GetPrivateProfileIntW(L"Connection", L"RetryDelayMs", c.m_iRetryDelayMs, path));
    if (CString v = ReadString(L"News", L"LinkBase", path); !v.IsEmpty())
        c.m_StrNewsLinkBase = v;
    if (CString v = ReadString(L"Options", L"RiskFreeRate", path); !v.IsEmpty()) {
        wchar_t* end = nullptr;
        const double rate = std::wcstod(v.GetString(), &end);
        // The whole text has to be a number, given as a fraction: 0.025 is taken, while 2.5 is
        // above the limit and "2.5%" leaves a character unread, so both keep the default.
        if (end && *end == 0 && std::isfinite(rate) && rate >= -0.5 && rate <= 1.0)
            c.m_fRiskFreeRate = float(rate);
    }
    c.m_StrServerInfoFile = CPathFactory::GetServerInfoPath();
    return c;
}
