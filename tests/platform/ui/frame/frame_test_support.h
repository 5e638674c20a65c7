// Shared pieces of the frame tests: a resource folder made for the tests (menus,
// strings, accelerators, a tool bar), an application object with command
// handlers, and a document/view/child frame that log what reaches them.
#pragma once

#include "afxext.h"
#include "afxdialog.h"
#include "winmenu.h"
#include "platform_test.h"
#include "ui/frame/frame_internal.h"
#include "ui/res/res_internal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <string>
#include <vector>

// Readable CStrings in test failures.
inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << CStringA(s).GetString() << '"';
}

namespace frametest {

// Commands of the routing tests: each is handled by the objects named.
constexpr UINT ID_CMD_ALL = 32801;      // view, document, child frame, main frame, application
constexpr UINT ID_CMD_DOC = 32802;      // document, child frame, main frame, application
constexpr UINT ID_CMD_CHILD = 32803;    // child frame, main frame, application
constexpr UINT ID_CMD_MAIN = 32804;     // main frame only
constexpr UINT ID_CMD_APP = 32805;      // application only
constexpr UINT ID_CMD_MAINAPP = 32806;  // main frame and application
constexpr UINT ID_CMD_NONE = 32807;     // nobody
constexpr UINT ID_CMD_CHECKED = 32808;  // a command-UI handler disables and checks it

// Everything that reached a handler, in order ("view:32801", "mdiactivate:...").
std::vector<std::string>& Log();
void ClearLog();
bool LogHas(const std::string& entry);

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    afx_msg void OnAll() { Log().push_back("doc:all"); }
    afx_msg void OnDoc() { Log().push_back("doc:doc"); }
    DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    int m_nInitialUpdates = 0;
    int m_nActivations = 0;
    int m_nDeactivations = 0;
    int m_nPrintedPages = 0;
    bool m_bPrintingDC = false;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override
    {
        ++m_nInitialUpdates;
        CView::OnInitialUpdate();
    }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        (bActivate ? m_nActivations : m_nDeactivations)++;
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMinPage(1);
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        ++m_nPrintedPages;
        m_bPrintingDC = pDC->m_bPrinting != FALSE;
        CView::OnPrint(pDC, pInfo);
    }
    afx_msg void OnAll() { Log().push_back("view:all"); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

class TestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestChild)
public:
    afx_msg void OnAll() { Log().push_back("child:all"); }
    afx_msg void OnDoc() { Log().push_back("child:doc"); }
    afx_msg void OnChild() { Log().push_back("child:child"); }
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    DECLARE_MESSAGE_MAP()
};

class TestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(TestMainFrame)
public:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnAll() { Log().push_back("main:all"); }
    afx_msg void OnDoc() { Log().push_back("main:doc"); }
    afx_msg void OnChild() { Log().push_back("main:child"); }
    afx_msg void OnMain() { Log().push_back("main:main"); }
    afx_msg void OnMainApp() { Log().push_back("main:mainapp"); }
    afx_msg void OnUpdateNeverHandled(CCmdUI*) {}
    DECLARE_MESSAGE_MAP()
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"测试终端") {}
    afx_msg void OnAll() { Log().push_back("app:all"); }
    afx_msg void OnDoc() { Log().push_back("app:doc"); }
    afx_msg void OnChild() { Log().push_back("app:child"); }
    afx_msg void OnApp() { Log().push_back("app:app"); }
    afx_msg void OnMainApp() { Log().push_back("app:mainapp"); }
    DECLARE_MESSAGE_MAP()
};

TestApp& App();

// A resource folder for these tests; VEXA_RESOURCE_DIR points at it while it lives.
class TestResources {
public:
    TestResources();
    ~TestResources();
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::string saved_;
    bool hadSaved_ = false;
};

// Renders the first page of a PDF to PNG with pdftoppm; empty image when that fails.
QImage RenderPdfPage(const std::string& pdf, const std::string& pngBase, int dpi);

} // namespace frametest
