// The re-login window: when the data service asks for a new login to refresh quote data,
// the main frame shows this small skinned window. It counts the given seconds down and then
// asks its owner to restart the program for a new login (message 0x1398); "立刻重新登录"
// asks at once, "稍后自动重新登录" only hides it while the countdown goes on, its close
// button ends the countdown. UI thread.
#pragma once

#include "afx.h"
#include "duilib/XMLWnd.h"

class CClientRefreshDataDlg;

// The skinned window; it deletes itself when it is destroyed.
class CClientRefreshDataDlgUI : public DuiLib::CXMLWnd {
public:
    enum : UINT_PTR { kTimerCountdown = 123789 };
    CClientRefreshDataDlgUI(LPCTSTR pszLayout, HWND hOwner, CClientRefreshDataDlg* pHolder);

    void StartCountdown(int iSeconds);
    int GetSeconds() const { return m_iSeconds; }
    CString GetContentText() const;
    void Detach() { m_pHolder = nullptr; }

    void InitWindow() override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override;
    LPCTSTR GetResourceID() const override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }

private:
    HWND m_hOwner;
    CClientRefreshDataDlg* m_pHolder;
    int m_iSeconds = 0;
    DuiLib::CControlUI* m_pContent = nullptr;
};

// Holder of one re-login window. Deleting the holder closes a window still shown.
class CClientRefreshDataDlg {
public:
    enum { kWidth = 344, kHeight = 171 };
    // The message posted to the owner when the countdown ends or the user asks at once.
    static constexpr UINT kReloginMessage = 0x1398;

    explicit CClientRefreshDataDlg(HWND hOwner) : m_hOwner(hOwner) {}
    virtual ~CClientRefreshDataDlg();
    // Builds and shows the window once (the skin's layout); false when it cannot.
    virtual BOOL Create();
    virtual void Move(const CRect& rc);
    // Starts counting iSeconds down, one a second.
    void SetProgress(int iSeconds);

    HWND GetSafeHwnd() const;
    CClientRefreshDataDlgUI* GetWindow() const { return m_pWnd; }
    void OnWindowGone() { m_pWnd = nullptr; }

private:
    CClientRefreshDataDlgUI* m_pWnd = nullptr;
    HWND m_hOwner;
};
