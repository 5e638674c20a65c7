// CIndexCloudClient: the program's single client of the cloud indicator service. cloudsvc calls
// it on its push worker; it hands everything to the UI thread as posted messages: indicator
// data to the main frame (5005, LPARAM a new T_CloudIndexRecord), a fatal service message to the
// main frame (0x603, WPARAM a new CString, LPARAM 1). Without a main frame, and for every
// message that is not fatal, a box "云指标服务" shows the text on the UI thread; a fatal one
// then ends the program with a non-zero code.
#pragma once

#include "cloudsvc/CloudClient.h"

#include "afxwin.h"

#include <atomic>

namespace zvq_cloudengine {

class CIndexCloudClient : public CCloudClient {
public:
    static constexpr UINT kIndexDataMessage = 5005;
    static constexpr UINT kFatalMessage = 0x603;
    static constexpr int kFatalExitCode = 1;

    // The single client, made on first use (UI thread); it lives until the program ends.
    static CIndexCloudClient* Ins();
    // The single client when it was made, else null (does not make it).
    static CIndexCloudClient* Existing();

    // UI thread: makes the window that shows boxes on the UI thread.
    CIndexCloudClient();
    ~CIndexCloudClient() override;

    // The window that gets the pushes (null: none).
    void SetMain(HWND hWnd) { m_hMain.store(hWnd); }
    HWND GetMain() const { return m_hMain.load(); }

    void OnCloudMessage(bool bFatal, const CString& StrText) override;
    void OnCloudIndexData(const CString& StrCode, const CString& StrData, const CString& StrThird) override;

protected:
    // UI thread: the box without owner (caption "云指标服务", error icon).
    virtual void ShowServiceBox(const CString& StrText);
    // UI thread, after the box of a fatal message: the program ends.
    virtual void EndProgram(int iExitCode);

private:
    static LRESULT CALLBACK BoxWndProc(HWND h, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::atomic<HWND> m_hMain{nullptr};
    HWND m_hBoxWnd = nullptr;
};

}  // namespace zvq_cloudengine
