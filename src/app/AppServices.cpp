/*
 * Carries out the application-wide services: boxes, toasts, version and style strings, menu
 * colours, the dialog counter and the about box. The box functions prepare their texts and meet in
 * ShowBox, the toast functions meet in ShowToasts, and each of those two adds the skin and picks
 * either the installed sink or the real widget. The two sinks are shared static state, replaced
 * through the setters. Functions that need the application object go through GetPlexarApp and cope
 * with a null result. The about box lays itself out once in OnInitDialog, and painting and clicks
 * then rely on the rectangles stored there.
 */
#include "app/AppServices.h"
#include "app/AboutDlg.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "dialog/login/LoginDlgBase.h"
#include "dialog/login/LoginLinks.h"
#include "gdiplus.h"
#include "commonlib/SysInfo.h"
#include "common/UITips.h"
#include "common/UIToast.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Language.h"
#include "winsysinfo.h"

#include <algorithm>

namespace app_services {
namespace {
TipsBoxSink& TipsSink()
{
    // Created on first use, so a sink can be installed even during static initialisation of
    // another source file.
    static TipsBoxSink s;
    return s;
}
ToastSink& ToastSinkRef()
{
    static ToastSink s;
    return s;
}
} // namespace

TipsBoxSink SetTipsBoxSink(TipsBoxSink sink)
{
    // The previous sink goes back to the caller, who can restore it later. A moved-from
    // std::function has an unspecified value, so the assignment that follows is needed even when
    // the new sink is empty.
    TipsBoxSink old = std::move(TipsSink());
    TipsSink() = std::move(sink);
    return old;
}

ToastSink SetToastSink(ToastSink sink)
{
    ToastSink old = std::move(ToastSinkRef());
    ToastSinkRef() = std::move(sink);
    return old;
}
} // namespace app_services

namespace {

bool IsWhiteSkin() { return CSkinManager::GetSkinType() == 1; }

std::wstring Text(LPCTSTR p, bool bConvert)
{
    // A std::wstring must not be built from a null pointer, so null becomes an empty text here for
    // the box functions.
    if (!p)
        return std::wstring();
    if (!bConvert)
        return std::wstring(p);
    return std::wstring(LgConvertTS(p).GetString());
}

int ShowBox(HWND hOwner, const std::wstring& text, const std::wstring& caption, UINT nType, const std::wstring& extra)
{
    const bool white = IsWhiteSkin();
    // A sink replaces the box entirely, and its return value reaches the caller as the button id.
    if (auto& sink = app_services::TipsSink(); sink)
        return sink(hOwner, text, caption, int(nType), white, extra);
    return ShowTipsBox(hOwner, text, caption, int(nType), white, extra);
}

void ShowToasts(HWND hCenterOn, HWND hParent, std::vector<std::wstring> texts, int iKind, int iShowMs, bool sequence)
{
    const bool white = IsWhiteSkin();
    // The sink receives the whole list and the sequence flag, even for an empty list. The real
    // toasts below show nothing for an empty list without a sequence, and otherwise just its first
    // text.
    if (auto& sink = app_services::ToastSinkRef(); sink) {
        sink(hCenterOn, hParent, std::move(texts), iKind, white, iShowMs, sequence);
        return;
    }
    if (sequence)
        ShowToastSequence(hCenterOn, hParent, std::move(texts), iKind, white, iShowMs);
    else if (!texts.empty())
        ShowToast(hCenterOn, hParent, std::move(texts.front()), iKind, white, iShowMs, false);
}

CString DefaultCaption()
{
    LPCTSTR name = AfxGetAppName();
    return name ? CString(name) : CString();
}

} // namespace

int TipsMessageBoxEx(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, bool bConvert, LPCTSTR lpszExtra)
{
    // Only a null caption is replaced by the application name; an empty string stays empty. The
    // CString keeps the text alive while Text reads it, and bConvert applies to the default
    // caption too.
    const CString caption = lpszCaption ? CString(lpszCaption) : DefaultCaption();
    return ShowBox(hOwner, Text(lpszText, bConvert), Text(caption, bConvert), nType, Text(lpszExtra, bConvert));
}

int TipsMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, bool bConvert, LPCTSTR lpszExtra)
{
    return TipsMessageBoxEx(::GetActiveWindow(), lpszText, lpszCaption, nType, bConvert, lpszExtra);
}

int TipsMessage(LPCTSTR lpszText, UINT nType)
{
    // Goes straight to ShowBox, because passing a null caption through TipsMessageBoxEx would put
    // the application name in the title.
    return ShowBox(::GetActiveWindow(), Text(lpszText, true), std::wstring(), nType, std::wstring());
}

void ShowToastMessage(LPCTSTR lpszText, int iKind, int iShowMs)
{
    const HWND active = ::GetActiveWindow();
    // The active window serves as both centre and parent here. The variants ending in At centre on
    // the given window but still use the active one as parent.
    ShowToasts(active, active, {lpszText ? lpszText : L""}, iKind, iShowMs, false);
}

void ShowToastMessageAt(HWND hCenterOn, LPCTSTR lpszText, int iKind, int iShowMs)
{
    ShowToasts(hCenterOn, ::GetActiveWindow(), {lpszText ? lpszText : L""}, iKind, iShowMs, false);
}

void ShowToastSequenceAt(HWND hCenterOn, const std::vector<std::wstring>& aTexts, int iKind, int iShowMs)
{
    ShowToasts(hCenterOn, ::GetActiveWindow(), aTexts, iKind, iShowMs, true);
}

void ShowToastSequence(const std::vector<std::wstring>& aTexts, int iKind, int iShowMs)
{
    const HWND active = ::GetActiveWindow();
    ShowToasts(active, active, aTexts, iKind, iShowMs, true);
}

CDocument* GetAppDocument()
{
    CPlexarApp* app = GetPlexarApp();
    return app ? app->m_pDocument : nullptr;
}

CString GetFileVersionString(LPCWSTR lpszFileName)
{
    CString name = lpszFileName ? CString(lpszFileName) : CString();
    // Null and empty names both end up here and select the running program's own file.
    if (name.IsEmpty()) {
        wchar_t path[260] = {};
        ::GetModuleFileNameW(NULL, path, 260);
        name = path;
    }
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(name, &handle);
    // A size of zero means the version data could not be found or read, and the caller gets an
    // empty string, as after the other failures below.
    if (!size)
        return CString();
    std::vector<unsigned char> block(size);
    if (!::GetFileVersionInfoW(name, 0, size, block.data()))
        return CString();
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    // The root block holds the fixed version numbers. The pointer returned in info points into
    // block, so block has to stay alive until the string is formatted.
    if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &len) || !info || len < sizeof(*info))
        return CString();
    CString s;
    s.Format(L"%d.%d.%d.%d", int(HIWORD(info->dwFileVersionMS)), int(LOWORD(info->dwFileVersionMS)),
             int(HIWORD(info->dwFileVersionLS)), int(LOWORD(info->dwFileVersionLS)));
    return s;
}

CString GetBrowserUserAgent()
{
    CString ua;
    ua.Format(L"Mozilla/5.0 (%s;%s) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/67.%s Safari/537.36",
              GetOsInfoW().GetString(), GetSystemBits().GetString(), GetSoftExternVersion(L"./libcef.dll").GetString());
    ua += L"  Vexa/";
    // The empty name asks for the program's own version; if that has none, the agent ends in a
    // bare "Vexa/".
    ua += GetFileVersionString(L"");
    return ua;
}

std::string BuildWebStyleJson()
{
    const T_CefH5Font& font = CFaceScheme::Instance()->GetH5Font();
    Json::Value root(Json::objectValue);
    root["skin"] = CSkinManager::GetSkinType() == 0 ? "black" : "white";
    root["raise"] = font.m_bRaiseRed ? "red" : "green";
    root["raiseDepth"] = font.m_bRaiseTint ? "tint" : "depth";
    root["language"] = CLanguage::GetInistance().IsChinese() ? "zh-Hans" : "zh-Hant";
    Json::Value f(Json::objectValue);
    f["additionalSize"] = font.m_iAdditionalSize;
    f["weight"] = font.m_bBold ? "bold" : "normal";
    std::vector<int> sizes = CFaceScheme::Instance()->GetAllCanUseFontHeight();
    // The two sizes from the font settings are added so that the list offers them even when the
    // usable heights lack them. Usable 12, 14, 16 with 14 and 13 added becomes 12, 13, 14, 16.
    sizes.push_back(font.m_iAdditionalSize);
    sizes.push_back(font.m_iDefaultSize);
    std::sort(sizes.begin(), sizes.end());
    // unique removes only neighbouring duplicates, so it depends on the sort before it.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    Json::Value list(Json::arrayValue);
    for (int s : sizes)
        list.append(s);
    f["list"] = list;
    root["font"] = f;
    Json::FastWriter writer;
    return writer.write(root);
}

void InitMenuSkinColors(E_SkinType eSkin)
{
    CSkinManager* skin = CSkinManager::Ins();
    COLORREF c[7];
    for (int i = 0; i < 7; ++i)
        c[i] = skin->GetOneColor(25 + i, eSkin);
    CNewMenu::SetMenuDrawMode(2);
    CNewMenu::SetMenuBkColor(c[0]);
    CNewMenu::SetMenuBitmapBkColor(c[1]);
    CNewMenu::SetMenuItemSelColor(c[2]);
    CNewMenu::SetMenuBorderColor(c[3]);
    CNewMenu::SetMenuItemNorTextColor(c[4]);
    CNewMenu::SetMenuItemSelTextColor(c[5]);
    CNewMenu::SetMenuItemDisableTextColor(c[6]);
}

void InitMenuSkinColors() { InitMenuSkinColors(E_SkinType(CSkinManager::GetSkinType())); }

void CKbSpiritDlgCounter::Increase()
{
    // Does nothing without an application object. Direct calls to Increase and Decrease must be
    // paired, as the class's constructor and destructor do.
    if (CPlexarApp* app = GetPlexarApp())
        ++app->m_iKbSpiritDlgCount;
}

void CKbSpiritDlgCounter::Decrease()
{
    if (CPlexarApp* app = GetPlexarApp())
        --app->m_iKbSpiritDlgCount;
}

// ---- the about box ---------------------------------------------------------------------------------

namespace {
// A COLORREF is laid out as 0x00BBGGRR, so this is red 0x37, green 0x41, blue 0x4D, a dark slate.
constexpr COLORREF kAboutBack = 0x004D4137;
constexpr COLORREF kAboutText = 0x00DBD9D7;
} // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialogEx(IDD, pParent)
{
    // Created with the object, so it exists before the first control asks for its colours, and
    // kept as a member because OnCtlColor hands out its handle.
    m_brBack.CreateSolidBrush(kAboutBack);
}

CAboutDlg::~CAboutDlg()
{
    // The icon was loaded from a file without LR_SHARED, so this object owns it and has to destroy
    // it.
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

BOOL CAboutDlg::OnInitDialog()
{
    // The base call comes first; the layout and texts below need the dialog's controls in place.
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    SetBackgroundColor(kAboutBack, FALSE);
    CConfigManager* cfg = CConfigManager::Instance();
    int cx = kDefaultWidth, cy = kDefaultHeight;
    // A configured size counts only when both sides are positive; otherwise the 625 by 470 default
    // stays.
    if (CWndSize Size; cfg->FindWndSize(L"关于", Size) && Size.m_iWidth > 0 && Size.m_iHeight > 0) {
        cx = Size.m_iWidth;
        cy = Size.m_iHeight;
    }
    // SWP_NOMOVE ignores the zero position. Centring and the client rectangle come afterwards
    // because both depend on the new size.
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    CRect rc;
    GetClientRect(&rc);
    m_rcTop = CRect(0, 0, rc.right, kTopBand);
    // With a client height of 470 the picture runs from 80 to 440. With a height of 100 the lower
    // edge is held at 80, which leaves an empty rectangle that OnPaint skips and no click can hit.
    m_rcImage = CRect(0, kTopBand, rc.right, std::max(int(kTopBand), int(rc.bottom) - int(kBottomBand)));
    if (CWnd* pNote = GetDlgItem(IDC_NOTE))
        pNote->MoveWindow(12, m_rcImage.bottom + 7, rc.right - 24, 18, FALSE);

    // The name and version; the configured lines of the interface language under them.
    const bool bSimplified = CLanguage::GetInistance().IsChinese();
    CString StrName = AfxGetAppName() ? CString(AfxGetAppName()) : CString();
    if (StrName.IsEmpty())
        StrName = cfg->GetAppName();
    if (!cfg->GetVersionName().IsEmpty())
        StrName += L" " + cfg->GetVersionName();
    SetDlgItemText(IDC_NAME, StrName);
    const CString StrLine1 = bSimplified ? cfg->GetAboutSimpleStr1() : cfg->GetAboutTraditionalStr1();
    const CString StrLine2 = bSimplified ? cfg->GetAboutSimpleStr2() : cfg->GetAboutTraditionalStr2();
    // A configured first line replaces the version text completely; the version number appears
    // only when that line is empty.
    SetDlgItemText(IDC_VERSION, !StrLine1.IsEmpty() ? StrLine1 : LgConvertTS(L"版本号: ") + cfg->GetVersionNo());
    SetDlgItemText(IDC_NOTE, StrLine2);
    if (OfflineLoginChosen)
        if (CWnd* pNote = GetDlgItem(IDC_NOTE))
            pNote->ShowWindow(SW_HIDE);
    CLanguage::GetInistance().TranslateDialog(this, IDD);

    const CString StrImage = bSimplified ? CPathFactory::GetImageAboutImgPathSimple()
                                         : CPathFactory::GetImageAboutImgPathTraditional();
    m_pImage.reset(ImageFromFile(StrImage));  // null unless it loaded with a size
    m_hIcon = HICON(::LoadImageW(nullptr, CPathFactory::GetImageMainIcon32Path(), IMAGE_ICON, 0, 0,
                                 LR_DEFAULTSIZE | LR_LOADFROMFILE));
    // The control uses this handle without taking ownership, so the icon is kept until the dialog
    // object is destroyed.
    if (m_hIcon)
        SendDlgItemMessage(IDC_APP_ICON, STM_SETICON, WPARAM(m_hIcon), 0);
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    // Set after the base call so that this colour wins. Static texts and buttons also get a
    // transparent text background and the dialog's brush, which lets them blend into the band.
    pDC->SetTextColor(kAboutText);
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        pDC->SetBkMode(TRANSPARENT);
        return HBRUSH(m_brBack.GetSafeHandle());
    }
    return hBrush;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kAboutBack);
    // TRUE tells Windows that the background is done, so it does not erase again.
    return TRUE;
}

void CAboutDlg::OnPaint()
{
    // Must be constructed even when there is no picture: it validates the update region, and
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, kAboutBack);
    if (!m_pImage || m_rcImage.IsRectEmpty())
        return;
    // The picture scaled to its rectangle off-screen, then copied.
    CDC Mem;
    Mem.CreateCompatibleDC(&dc);
    CBitmap Bitmap;
    // Made compatible with the window's DC, since a new memory DC holds a monochrome bitmap and
    // would yield one without colours.
    Bitmap.CreateCompatibleBitmap(&dc, m_rcImage.Width(), m_rcImage.Height());
    CBitmap* pOld = Mem.SelectObject(&Bitmap);
    {
        // The inner block ends the Graphics object before the copy, so its drawing is finished and
        // the DC is free for BitBlt.
        Gdiplus::Graphics g(Mem.GetSafeHdc());
        g.DrawImage(m_pImage.get(), 0, 0, m_rcImage.Width(), m_rcImage.Height());
    }
    dc.BitBlt(m_rcImage.left, m_rcImage.top, m_rcImage.Width(), m_rcImage.Height(), &Mem, 0, 0, SRCCOPY);
    // Bitmap is destroyed before Mem, and a bitmap still selected into a DC cannot be deleted, so
    // the old one goes back first.
    Mem.SelectObject(pOld);
}

void CAboutDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_rcImage.PtInRect(point)) {
        CConfigManager* cfg = CConfigManager::Instance();
        const CString StrItem = cfg->GetAboutUsAdvs();
        bool bEnabled = false;
        // A click opens something only if an item is configured, a link is found for it and that
        // link is enabled. The base class receives the click in every case.
        const CString StrUrl = StrItem.IsEmpty() ? CString() : cfg->FindAuthLink(StrItem, 1, &bEnabled);
        if (!StrUrl.IsEmpty() && bEnabled)
            OpenLoginLinkOnDesktop(StrUrl);  // web addresses only
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}
