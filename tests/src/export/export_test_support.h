// Shared by the export tests: save dialogs answered with a path of the test's choosing (and
// the proposed names recorded), a folder of the test's own, files read back, and a center
// manager on a still market clock for the merchandise.
#pragma once

#include "afx.h"
#include "centerhub/AbsCenterManager.h"
#include "commdlg.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace exporttest {

namespace pt = platform::test;
namespace pu = platform::ui;

constexpr int kToday = 20240603;  // a trading Monday

inline CGmtTime At(int hhmm, int ss = 0, int yyyymmdd = kToday)
{
    return GmtTimeFromMarketTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, hhmm / 100, hhmm % 100, ss);
}

inline CTick Deal(const CGmtTime& t, float price, float volume, E_TradeKind kind = ETKUnknown, int ms = 0)
{
    CTick d;
    d.m_TimeCurrent = CMsTime(t, ms);
    d.m_fPrice = price;
    d.m_fVolume = volume;
    d.m_fAmount = price * volume;
    d.m_eTradeKind = kind;
    return d;
}

// A folder for the test's files, emptied first.
inline std::filesystem::path TestFolder(const std::string& name)
{
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/export-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes of a text export holding `utf8`: every character in UTF-16LE, so a leading
// "\xEF\xBB\xBF" (U+FEFF) becomes the byte-order mark FF FE.
inline std::string Utf16LeBytes(const std::string& utf8)
{
    const std::wstring wide = CString(CA2W(utf8.c_str(), CP_UTF8)).GetString();
    std::string out;
    for (wchar_t w : wide) {
        uint32_t c = uint32_t(w);
        if (c >= 0x10000) {
            c -= 0x10000;
            const uint32_t hi = 0xD800 + (c >> 10), lo = 0xDC00 + (c & 0x3FF);
            out += {char(hi & 0xFF), char(hi >> 8), char(lo & 0xFF), char(lo >> 8)};
        } else {
            out += {char(c & 0xFF), char(c >> 8)};
        }
    }
    return out;
}

// A text export read back as UTF-8 with its byte-order mark as "\xEF\xBB\xBF"; the bytes
// as they are when they are not UTF-16LE with FF FE (so a comparison shows the fault).
inline std::string CsvAsUtf8(const std::string& bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return bytes;
    std::wstring wide;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t u = uint8_t(bytes[i]) | uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t lo = uint8_t(bytes[i + 2]) | uint32_t(uint8_t(bytes[i + 3])) << 8;
            if (lo < 0xDC00 || lo > 0xDFFF)
                return bytes;
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return bytes;
        }
        wide += wchar_t(u);
    }
    return std::string(CW2A(wide.c_str(), CP_UTF8));
}

inline std::wstring WidePath(const std::filesystem::path& p)
{
    return std::wstring(CString(CA2W(p.string().c_str(), CP_UTF8)).GetString());
}

// Answers every save dialog with `path` (Cancel when it is empty) and keeps what was proposed.
class SaveAnswer {
public:
    std::wstring path;
    std::vector<std::wstring> proposed;  // the proposed file names, in order
    std::vector<std::wstring> initialDirs;
    int shown = 0;
    SaveAnswer()
    {
        m_old = pu::SetCommonDialogHook([this](int kind, void* data) {
            if (kind != pu::kSaveFileDialog)
                return false;
            ++shown;
            auto* a = static_cast<pu::FileDialogAnswer*>(data);
            proposed.push_back(a->request && a->request->lpstrFile ? a->request->lpstrFile : L"");
            initialDirs.push_back(a->request && a->request->lpstrInitialDir ? a->request->lpstrInitialDir : L"");
            if (path.empty())
                return false;
            a->paths = {path};
            return true;
        });
    }
    ~SaveAnswer() { pu::SetCommonDialogHook(std::move(m_old)); }

private:
    pu::CommonDialogHook m_old;
};

// A center manager of the embedded market on a manual clock at 15:30 of kToday.
class CenterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = At(1530).GetTime();
        const std::filesystem::path dir = TestFolder("center");
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        ASSERT_NE(merch, nullptr);
        name = merch->m_MerchInfo.m_StrMerchCnName;
    }
    void TearDown() override
    {
        if (merch)
            merch->m_MerchInfo.m_StrMerchCnName = name;
        pt::Pump();
        if (center)
            center->Release();
    }
    void SetSeries(const std::vector<CTick>& a)
    {
        CMerchTimeSales* p = merch->GetOrCreateTimeSales();
        p->m_Ticks.RemoveAll();
        if (!a.empty())
            p->MergeTicks(a.data(), int(a.size()));
    }

    CWinApp app{L"vexatest"};
    CAbsCenterManager* center = nullptr;
    CMerch* merch = nullptr;
    CString name;
};

}  // namespace exporttest
