/*
 * Turns pending notices about damaged, unreadable or unsaved files into log lines and a single
 * box, and reports a start-up that has to stop. ShowDamagedFileNotices takes the notices, logs
 * them, then lets CanAskUser decide whether a box follows, with its text and caption from the two
 * formatting functions. ReportStartupFailure takes the same path and sets the exit code on the
 * way. Both write to the log before opening a box, so the message is on record while the box waits
 * or when none is shown.
 */
#include "app/AppNotices.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void WriteLogLine(const CString& StrLine)
{
    // The converted string is a temporary that lives to the end of this statement, so the pointer
    // stays valid for the whole call.
    std::fprintf(stderr, "[vexa] %s\n", static_cast<const char*>(CW2A(StrLine, CP_UTF8)));
    std::fflush(stderr);
}

bool StartsWith(const char* psz, const char* pszPrefix)
{
    // A null psz gives false, so an unset environment variable matches no prefix. Comparing the
    // prefix alone also accepts a platform name followed by options, such as "offscreen:option".
    return psz && std::strncmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0;
}

} // namespace

bool CanAskUser()
{
    // Automatic answers and a hook are checked before the environment, so a test on an offscreen
    // platform still counts as able to answer.
    if (platform::ui::AutoAnswerModals())
        return true;
    // The hook is read by swapping in an empty one and putting the old one back. Nothing that
    // opens a box may come between the two calls, and bHooked has to be taken before the move
    // empties the local.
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
    using platform::sys::FileNoticeKind;
    // Paths stay as they are: only the program's own words follow the interface's script.
    // A copy is always in its file's folder, so its name says where it is.
    auto Group = [&](std::initializer_list<FileNoticeKind> kinds) {
        // Holds pointers into aNotices, in the order of the notices, so the groups must not
        // outlive that vector.
        std::vector<const platform::sys::DamagedFileNotice*> aGroup;
        for (const platform::sys::DamagedFileNotice& Notice : aNotices)
            if (std::find(kinds.begin(), kinds.end(), Notice.kind) != kinds.end())
                aGroup.push_back(&Notice);
        return aGroup;
    };
    // A long list (a full disk fails every save) names the first files only.
    constexpr size_t kMostListed = 12;
    CString StrText;
    auto Heading = [&](LPCWSTR pszText) {
        // The blank line goes in front of a heading only when an earlier group has written text,
        // so the box never starts with one.
        if (!StrText.IsEmpty())
            StrText += L"\n\n";
        StrText += LgConvertTS(pszText);
    };
    auto More = [&](size_t nAll) {
        if (nAll <= kMostListed)
            return;
        CString StrMore;
        // With 15 files in a group the loop names 12 and this line reports the other 3; with 12 or
        // fewer nothing is added.
        StrMore.Format(LgConvertTS(L"……另有 %d 个文件").GetString(), int(nAll - kMostListed));
        StrText += L"\n" + StrMore;
    };
    const auto aDamaged = Group({FileNoticeKind::Damaged, FileNoticeKind::NewSealKey});
    if (!aDamaged.empty()) {
        Heading(L"以下文件已损坏，无法完整读取。程序保留了能读出的内容，其余恢复为默认设置。");
        for (size_t i = 0; i < aDamaged.size() && i < kMostListed; ++i) {
            const platform::sys::DamagedFileNotice& Notice = *aDamaged[i];
            StrText += L"\n";
            StrText += Notice.file.c_str();
            StrText += L"\n";
            if (Notice.copy.empty()) {
                StrText += LgConvertTS(L"未能另存，仍在原处。");
            } else {
                // Keeps the part after the last slash: "data/a.ini.bak" gives "a.ini.bak". A path
                // without a slash is shown whole.
                const size_t slash = Notice.copy.find_last_of(L'/');
                StrText += LgConvertTS(L"原文件已在同一文件夹中另存为 ");
                StrText += Notice.copy.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str();
            }
            if (Notice.kind == FileNoticeKind::NewSealKey)
                StrText += L"\n" + LgConvertTS(L"这是保护登录信息的密钥：已换用新密钥，用它加密的文件已一并另存。"
                                                L"保存的账号和密码无法再读取，请重新登录。");
        }
        More(aDamaged.size());
    }
    const auto aShipped = Group({FileNoticeKind::Shipped});
    if (!aShipped.empty()) {
        Heading(L"以下程序自带的文件已损坏，无法读取，暂不使用，文件保持原样。删除它后，程序下次启动时会重新放入原始文件：");
        for (size_t i = 0; i < aShipped.size() && i < kMostListed; ++i)
            StrText += L"\n" + CString(aShipped[i]->file.c_str());
        More(aShipped.size());
    }
    const auto aNotSaved = Group({FileNoticeKind::NotSaved});
    if (!aNotSaved.empty()) {
        Heading(L"以下文件未能保存（磁盘已满、没有写入权限或有同名文件夹），文件仍是原来的内容：");
        for (size_t i = 0; i < aNotSaved.size() && i < kMostListed; ++i)
            StrText += L"\n" + CString(aNotSaved[i]->file.c_str());
        More(aNotSaved.size());
    }
    return StrText;
}

CString DamagedFileNoticesCaption(const std::vector<platform::sys::DamagedFileNotice>& aNotices)
{
    // all_of is true for an empty list, which would give the caption for failed saves;
    // ShowDamagedFileNotices returns before that can happen.
    const bool bOnlyNotSaved = std::all_of(aNotices.begin(), aNotices.end(), [](const platform::sys::DamagedFileNotice& n) {
        return n.kind == platform::sys::FileNoticeKind::NotSaved;
    });
    return LgConvertTS(bOnlyNotSaved ? L"文件未能保存" : L"文件已损坏");
}

bool ShowDamagedFileNotices(HWND hOwner)
{
    // The box can dispatch messages while it is open, and one of them may lead back here. The test
    // stands before the notices are taken, so a nested call leaves new ones pending for a later
    // call.
    static bool s_bShowing = false;
    if (s_bShowing)
        return false;
    const std::vector<platform::sys::DamagedFileNotice> aNotices = platform::sys::TakeDamagedFileNotices();
    if (aNotices.empty())
        return false;
    for (const platform::sys::DamagedFileNotice& Notice : aNotices) {
        CString StrLine;
        switch (Notice.kind) {
        case platform::sys::FileNoticeKind::Shipped:
            StrLine = L"damaged shipped file " + CString(Notice.file.c_str()) + L" left in place";
            break;
        case platform::sys::FileNoticeKind::NotSaved:
            StrLine = L"file not saved " + CString(Notice.file.c_str());
            break;
        default:
            StrLine = (Notice.kind == platform::sys::FileNoticeKind::NewSealKey ? L"damaged sealing key "
                                                                                 : L"damaged file ") +
                      CString(Notice.file.c_str());
            StrLine += Notice.copy.empty() ? CString(L" could not be moved aside")
                                           : L" moved aside to " + CString(Notice.copy.c_str());
        }
        WriteLogLine(StrLine);
    }
    if (CanAskUser()) {
        s_bShowing = true;
        // Conversion is off because both strings are already in the interface's script, and
        // converting again would alter the paths in the text.
        TipsMessageBoxEx(hOwner, FormatDamagedFileNotices(aNotices), DamagedFileNoticesCaption(aNotices),
                         MB_OK | MB_ICONWARNING, false);
        s_bShowing = false;
    }
    return true;
}

void ReportStartupFailure(const CString& StrReason, LPCWSTR pszCaption, UINT uStyle)
{
    WriteLogLine(L"start-up stopped: " + StrReason);
    // Set before the box opens, so the exit code is in place however long the box stays; without
    // an application object there is nothing to set.
    if (CPlexarApp* pApp = GetPlexarApp())
        pApp->m_iExitCode = kStartupFailedExitCode;
    if (CanAskUser())
        TipsMessageBoxEx(nullptr, StrReason, pszCaption, uStyle, false);
}
