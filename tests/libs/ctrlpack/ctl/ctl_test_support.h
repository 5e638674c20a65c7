// Shared by the control-kit tests: a host window that records what the controls
// send it, a skin switcher and pixel helpers.
#pragma once

#include "afx.h"
#include "platform_test.h"

#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ctltest {

namespace pt = platform::test;

struct T_Msg {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A visible pop-up window; every message in `watched` is logged before it is handled.
class CHost : public CWnd {
public:
    explicit CHost(int cx = 480, int cy = 320, COLORREF back = RGB(255, 255, 255), DWORD style = 0)
        : m_back(back)
    {
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
        VERIFY(CreateEx(0, cls, _T("host"), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | style, 60, 60, cx, cy, nullptr,
                        nullptr));
    }
    ~CHost() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    std::vector<UINT> m_watched{WM_COMMAND, WM_VSCROLL, WM_HSCROLL, 0x700, 0x658};
    std::vector<T_Msg> m_log;
    // Runs for every logged message (after logging).
    std::function<void(UINT, WPARAM, LPARAM)> m_onMsg;
    // Paints the client area after the background.
    std::function<void(CDC*)> m_onPaint;
    COLORREF m_back;

    std::vector<T_Msg> Of(UINT msg) const
    {
        std::vector<T_Msg> v;
        for (const T_Msg& m : m_log)
            if (m.msg == msg)
                v.push_back(m);
        return v;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT w : m_watched) {
            if (w == message) {
                m_log.push_back({message, wParam, lParam});
                if (m_onMsg)
                    m_onMsg(message, wParam, lParam);
                break;
            }
        }
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, m_back);
            if (m_onPaint)
                m_onPaint(&dc);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs a test body in each skin; the black skin is restored afterwards.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override { CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false); }
    void TearDown() override
    {
        pt::Pump();
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false);
    }
    static void UseSkin(int type) { CSkinManager::Ins()->ChangeSkinType(type, L"", false); }
};

inline bool Near(COLORREF a, COLORREF b, int tol = 6)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tol &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tol &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tol;
}

inline int Luma(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

inline COLORREF PixelOf(Gdiplus::Bitmap& bmp, int x, int y)
{
    Gdiplus::Color c;
    bmp.GetPixel(x, y, &c);
    return RGB(c.GetR(), c.GetG(), c.GetB());
}

} // namespace ctltest
