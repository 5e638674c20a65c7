/*
 * Hosts one browser page in a dialog and feeds it text from an options view. OnInitDialog
 * registers the command table before it creates the browser, so the page's first call already
 * finds it; a GetPainMapData call arrives in OnJsGetPainMapData, which fetches the text through
 * GetPainMapJson. PostNcDestroy removes the table when the window goes, while the browser object
 * lives until the destructor. The view must be set before the page asks, or the call returns
 * false.
 */
#include "dialog/options/DlgPainMap.h"

#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/UrlParser.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "app/PlexarApp.h"
#include "dialog/options/OptPageUrl.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgPainMap, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgPainMap, CDialogEx)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgPainMap::CDlgPainMap(CWnd* pParent) : CDialogEx(IDD, pParent, 0, 0xFFFFFF) {}

CDlgPainMap::~CDlgPainMap()
{
    // The window goes first, while PostNcDestroy can still run for this class and the browser
    // child still has its object.
    if (m_hWnd)
        DestroyWindow();
    delete m_pWndCef;
    m_pWndCef = nullptr;
}

void RegisterPainMapJsCommands(CDlgPainMap* pDialog)
{
    if (!pDialog)
        return;
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    auto* pEntry = new CJsWindowEntry(pRegistry);
    pEntry->Bind(pDialog->GetSafeHwnd(), CJsBridgeRegistry::kCallMessage);
    pEntry->AddCommand("msg", "GetPainMapData", pDialog, &CDlgPainMap::OnJsGetPainMapData);
    pRegistry->RegisterWindow(static_cast<CWnd*>(pDialog), pEntry);
}

std::string CDlgPainMap::GetPainMapJson()
{
    if (!m_pOptionsView)
        return std::string();
    const CStringA StrJson = m_pOptionsView->GetPainMapJson();
    return std::string(StrJson.GetString(), size_t(StrJson.GetLength()));
}

bool CDlgPainMap::OnJsGetPainMapData(int, const std::string&, const std::string&, const std::string&,
                                     std::string& strResult)
{
    strResult.clear();
    if (!m_pOptionsView)
        return false;
    strResult = GetPainMapJson();
    return true;
}

bool CDlgPainMap::OnJsDefault(int, const std::string&, const std::string&, const std::string&, std::string&)
{
    return false;
}

void CDlgPainMap::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }

BOOL CDlgPainMap::OnInitDialog()
{
    RegisterPainMapJsCommands(this);
    MoveWindow(0, 0, 1024, 640);
    CenterWindow();
    SetWindowTextEx(LgConvertTS(L"最痛图"));
    const CString StrUrl = OwnPageUrl(L"alias://painmap");
    const int f = GetFrameWidth();
    m_pWndCef = new CWndCef;
    m_pWndCef->SetBackColor(GetBkgndColor());
    CRect rcClient;
    GetClientRect(&rcClient);
    // An empty client area falls back to a computed size: with a frame of 8 the page gets 1024 -
    // 16 = 1008 by 640 - 8 - 30 = 602.
    m_pWndCef->Create(kWndCefId, this, rcClient.IsRectEmpty() ? CRect(0, 0, 1024 - 2 * f, 640 - f - 30) : rcClient,
                      StrUrl);
    return TRUE;
}

void CDlgPainMap::PostNcDestroy()
{
    UnregisterJsBridgeWindow(static_cast<CWnd*>(this));
    CDialogEx::PostNcDestroy();
}

// The page always fills the client area (a maximised window included: our frame's client
// area is already what remains inside the border and the title bar).
void CDlgPainMap::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Sizes can also arrive before the page exists, for instance from MoveWindow in OnInitDialog,
    // hence both checks.
    if (m_pWndCef && m_pWndCef->GetSafeHwnd())
        m_pWndCef->MoveWindow(0, 0, cx, cy);
}

// Windows keeps sending WM_PAINT until the area is validated, so this handler must do it.
void CDlgPainMap::OnPaint() { ValidateRect(nullptr); }

BOOL CDlgPainMap::OnEraseBkgnd(CDC*) { return TRUE; }
