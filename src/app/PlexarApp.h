// The application object: brings the program up (InitInstance) and down
// (ExitInstance), guards against a second copy and restarts itself when asked.
// The program's instance, theApp, is defined with the entry (app/main.cpp), so
// that test programs linking this code make application objects of their own.
#pragma once

#include "afx.h"
#include "afxframe.h"
#include "app/Workspace.h"
#include "cefclient/ClientApp.h"

#include <string>

class CAbsCenterManager;
class CAuthClientHolder;
class CPlexarDoc;
class CMPIDocTemplate;
class CConfigManager;

// One running copy per program folder: a named mutex over the folder's CRC-32.
class CSingleInstanceGuard {
public:
    // The name for the program folder (the home folder of CPathFactory).
    CSingleInstanceGuard();
    explicit CSingleInstanceGuard(const CString& StrFolder);
    ~CSingleInstanceGuard();
    CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
    CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

    // Creates the mutex; false when another copy holds it or it cannot be made.
    // True at once when this object already holds it.
    bool Acquire();
    // Gives the mutex up (a restarted copy may then take it).
    void Release();
    bool IsHeld() const { return m_hMutex != nullptr; }
    const CString& GetName() const { return m_StrName; }

    // "c1f0jxd2,%08X" over the CRC-32 of the folder's UTF-16LE code units and one NUL
    // unit; a folder longer than 1023 characters is cut to 1023.
    static CString MakeName(const CString& StrFolder);
    // The program folder as the guard names it: the home folder without its final '/'.
    static CString ProgramFolder();

private:
    HANDLE m_hMutex = nullptr;
    CString m_StrName;
};

// The process's guard, built on first use.
CSingleInstanceGuard& TheSingleInstanceGuard();

// Sets the flag that embedded page addresses carry theme=black (else theme=white).
void SetBlackSkin(BOOL bBlack);
BOOL IsBlackTheme();

class CPlexarApp : public CWinApp {
    DECLARE_DYNAMIC(CPlexarApp)
public:
    CPlexarApp();
    ~CPlexarApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    BOOL IsIdleMessage(MSG* pMsg) override;

    void SetWorkingDirectory();
    BOOL StartGdiPlus();
    void StopGdiPlus();
    void RegisterViewTypes();
    // Starts a new copy: "<program path>" -recreate.
    virtual void RestartSelf();
    // The restart command line for a program path.
    static CString BuildRestartCommandLine(const CString& StrProgramPath);

    afx_msg void OnAppAbout();
    afx_msg void OnResponsibility();

    // ---- members ----
    ClientAppRef m_pClientApp;
    CMPIDocTemplate* m_pDocTemplate = nullptr;
    CPlexarDoc* m_pDocument = nullptr;  // owned; deleted by ExitInstance
    int m_iKbSpiritDlgCount = 0;
    int m_bKbSpiritOn = 1;  // 0: typed characters never go to the keyboard spirit
    ULONG_PTR m_gdiplusToken = 0;
    CConfigManager* m_pConfigManager = nullptr;
    CString m_StrJpzxTitle = L"实时解盘";
    CString m_StrJpzxTitle2 = L"精品资讯";
    CString m_StrCalendarTitle = L"财经日历";
    int m_bRestartOnExit = 0;
    // The last login: by the guest button of the trade login; with the configured default
    // account (cleared at every login command).
    int m_bGuestLogin = 0;
    int m_bDefaultAccount = 0;
    // What ExitInstance returns when not 0: a start-up that could not go on sets it.
    int m_iExitCode = 0;

    // ---- the user's workspace files ----
    // Refills the list from the user's folder, or, when it has none, from the public folder
    // under the paths the files will have once copied (*pFromPublic then 1).
    void ScanWorkspaceFiles(const CString& StrUserName, int* pFromPublic);
    // The entry of a path (".\" and "./" are taken from the current folder; separators
    // follow the entry's; letter case counts); null when none. Valid until the next scan.
    T_WspFileInfo* FindWspFileInfo(const CString& StrPath);
    T_WspFileInfo* FindWspFileInfo(const char* pszPath);
    int GetWspShowNames(CStringArray& aNames) const;
    int GetWspPaths(CStringArray& aPaths) const;
    std::vector<T_WspFileInfo> m_aWspFileInfos;

protected:
    // Constructs and loads the main frame (after the login and the user's files) and makes
    // it the main window. FALSE when it cannot (start-up then fails).
    virtual BOOL CreateMainFrame();
    // The first page: a blank page with one default view.
    virtual void OpenFirstPage();
    // After the frame is shown: its logged-in start-up when the center manager is logged in.
    virtual void OnMainFrameShown();
    // Hands a typed character to the main frame's keyboard routing; TRUE when taken.
    virtual BOOL RouteKeyBoardToMainFrame(MSG* pMsg);

    // Start-up steps, each run in its place once the user is logged in (before the main frame
    // exists). The three formula-library steps are empty hooks for now.
    // The cloud engine of the cloud services; CloseCloudEngine is its counterpart at exit.
    virtual void StartCloudEngine();
    // Hands the authentication component's compose-index manager to the formula library
    // (only with an authentication client).
    virtual void SetComposeIndexManager(CAuthClientHolder* pAuthClient);
    // Gives the formula library the center manager as its data source.
    virtual void SetIndexDataSource(CAbsCenterManager* pCenter);
    // The formula library reads its formulas again.
    virtual void ReloadFormulas();

    // The shutdown steps, in ExitInstance's order.
    virtual void CloseCloudEngine();
    virtual void SaveSystemConfig();
    virtual void ShutdownBrowser();
    virtual void CloseAndDeleteDocument();
    virtual void UninitializeCom();

    DECLARE_MESSAGE_MAP()
};

// The application object (null when none lives).
CPlexarApp* GetPlexarApp();
