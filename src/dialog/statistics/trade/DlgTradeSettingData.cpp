#include "dialog/statistics/trade/DlgTradeSettingData.h"

#include "app/AppServices.h"
#include "commonlib/FileUtil.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/Thread.h"
#include "commonlib/Zip.h"
#include "ctrlpack/FontFactory.h"
#include "gdiplus.h"
#include "shellapi.h"
#include "urlmon.h"

#include <ctime>

// ---- CTradeTransfer ---------------------------------------------------------------------------

CTradeTransfer::~CTradeTransfer()
{
    std::lock_guard<std::mutex> Guard(m_Lock);
    if (m_pBinding)
        m_pBinding->Release();
    m_pBinding = nullptr;
}

HRESULT CTradeTransfer::Download(const CString& StrUrl, const CString& StrFile)
{
    if (m_bCancel)
        return E_ABORT;
    m_iLastPos = -1;
    return ::URLDownloadToFileW(nullptr, StrUrl, StrFile, 0, this);
}

void CTradeTransfer::Cancel()
{
    m_bCancel = true;
    std::lock_guard<std::mutex> Guard(m_Lock);
    if (m_pBinding)
        m_pBinding->Abort();
}

STDMETHODIMP CTradeTransfer::OnStartBinding(DWORD, IBinding* pib)
{
    std::lock_guard<std::mutex> Guard(m_Lock);
    if (m_pBinding)
        m_pBinding->Release();
    m_pBinding = pib;
    if (m_pBinding)
        m_pBinding->AddRef();
    return m_bCancel ? E_ABORT : S_OK;
}

STDMETHODIMP CTradeTransfer::OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG, LPCWSTR)
{
    if (m_bCancel)
        return E_ABORT;
    const int iPos = int(ulProgress / 2048), iMax = int(USHORT(ulProgressMax / 2048));
    if (m_hNotify && iPos != m_iLastPos) {
        m_iLastPos = iPos;
        ::PostMessageW(m_hNotify, CDlgTradeSettingData::kMsgProgress, WPARAM(iPos), LPARAM(iMax));
    }
    return S_OK;
}

STDMETHODIMP CTradeTransfer::OnStopBinding(HRESULT, LPCWSTR)
{
    std::lock_guard<std::mutex> Guard(m_Lock);
    if (m_pBinding)
        m_pBinding->Release();
    m_pBinding = nullptr;
    return S_OK;
}

// ---- the card -----------------------------------------------------------------------------------

namespace {

Gdiplus::Image* LoadCardImage(const wchar_t* pszName)
{
    return ImageFromFile(CPathFactory::GetImageFilePath(pszName));
}

bool ImageOk(Gdiplus::Image* p)
{
    return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 && p->GetHeight() > 0;
}

bool IsFile(const CString& StrPath)
{
    const DWORD dw = ::GetFileAttributesW(StrPath);
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void CDlgTradeSettingData::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

IMPLEMENT_DYNAMIC(CDlgTradeSettingData, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgTradeSettingData, CDrawnButtonDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(CDlgTradeSettingData::kMsgProgress, &CDlgTradeSettingData::OnProgressMessage)
    ON_MESSAGE(CDlgTradeSettingData::kMsgOutcome, &CDlgTradeSettingData::OnOutcomeMessage)
    ON_MESSAGE(CDlgTradeSettingData::kMsgLogoReady, &CDlgTradeSettingData::OnLogoReady)
END_MESSAGE_MAP()

CDlgTradeSettingData::CDlgTradeSettingData(CWnd* pParent) : CDrawnButtonDialog(IDD, pParent) {}

CDlgTradeSettingData::~CDlgTradeSettingData()
{
    StopDownload();
    StopLogo();
    if (m_hWnd)
        DestroyWindow();
}

void CDlgTradeSettingData::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAME, m_StaticName);
    DDX_Control(pDX, IDC_TAG, m_StaticTag);
    DDX_Control(pDX, IDC_PROGRESS, m_Progress);
}

BOOL CDlgTradeSettingData::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pBkg.reset(LoadCardImage(L"Broker/Bkg.png"));
    m_pDefaultBkg.reset(LoadCardImage(L"Broker/DefaultBkg.png"));
    m_pMoreBk.reset(LoadCardImage(L"Broker/MoreBK.png"));
    m_pDefaultLogo.reset(LoadCardImage(L"Broker/brokerLogo.bmp"));
    m_pExit.reset(LoadCardImage(L"Broker/tradeExit.png"));
    m_pBtnDefault.reset(LoadCardImage(L"Broker/btnDefault.png"));
    m_pBtnLogin.reset(LoadCardImage(L"Broker/btnLogin.png"));

    const CNCButton::T_NcFont Font(gFontFactory.GetExistFontName(L"微软雅黑"), 10.f);
    auto Add = [&](int iId, const wchar_t* pszCaption, Gdiplus::Image* pImage, UINT nStates, const CRect& rc,
                   Gdiplus::Color clrText) {
        CNCButton Btn;
        Btn.CreateButton(pszCaption, rc, this, ImageOk(pImage) ? pImage : nullptr, nStates, UINT(iId));
        Btn.SetCaption(pszCaption);
        Btn.SetFont(Font);
        Btn.SetTextColor(clrText, clrText, clrText);
        Btn.SetClientDC(TRUE);
        if (!ImageOk(pImage)) {
            const Gdiplus::Color clrFrame(0, 200, 200, 210);
            Btn.SetTextFrameColor(clrFrame, clrFrame, clrFrame);
            Btn.EnableDrawEx(TRUE);
        }
        m_mapButtons[iId] = Btn;
    };
    auto Size = [](Gdiplus::Image* p, UINT nStates, int cxDef, int cyDef) {
        return ImageOk(p) ? CSize(int(p->GetWidth()), int(p->GetHeight() / nStates)) : CSize(cxDef, cyDef);
    };
    const CSize szExit = Size(m_pExit.get(), 1, 14, 14);
    Add(IDB_DELETE, ImageOk(m_pExit.get()) ? L"" : L"×", m_pExit.get(), 1,
        CRect(CPoint(kWidth - szExit.cx - 5, 6), szExit), Gdiplus::Color(0, 120, 120, 120));
    const CSize szDefault = Size(m_pBtnDefault.get(), 4, 50, 24);
    const CRect rcDefault(CPoint(64, 81), szDefault);
    Add(IDB_DEFAULT, L"默认", m_pBtnDefault.get(), 4, rcDefault, Gdiplus::Color(0, 0, 0, 0));
    const CSize szLogin = Size(m_pBtnLogin.get(), 3, 50, 24);
    const CRect rcLogin(CPoint(rcDefault.right + 6, 81), szLogin);
    Add(IDB_LOGIN, L"登录", m_pBtnLogin.get(), 3, rcLogin, Gdiplus::Color(0, 0, 109, 255));
    if (m_Progress.GetSafeHwnd()) {
        m_Progress.MoveWindow(0, rcLogin.bottom + 10 > kHeight - 5 ? kHeight - 5 : rcLogin.bottom + 10, kWidth, 5);
        m_Progress.ShowWindow(SW_HIDE);
    }
    // The two texts at their template places, at the card's own scale (its 120 x 77 units are
    // the 180 x 116 pixels): here the template's font has taller units and would put the
    // program name over the buttons.
    auto Place = [](CWnd& Wnd, int x, int y, int cx, int cy) {
        if (Wnd.GetSafeHwnd())
            Wnd.MoveWindow(x * 3 / 2, y * 3 / 2, cx * 3 / 2, cy * 3 / 2);
    };
    Place(m_StaticTag, 43, 8, 22, 10);
    Place(m_StaticName, 43, 36, 78, 8);
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CDlgTradeSettingData::InitCard()
{
    if (m_bAddCard) {
        m_StaticName.ShowWindow(SW_HIDE);
        m_StaticTag.ShowWindow(SW_HIDE);
        return;
    }
    m_StaticName.SetWindowText(m_Item.appName);
    m_StaticName.SetTextColor(RGB(0, 0, 0));
    m_StaticName.SetBkColor(RGB(238, 240, 248));
    m_StaticTag.SetWindowText(L"股票");
    m_StaticTag.SetTextColor(RGB(255, 255, 255));
    m_StaticTag.SetBkColor(RGB(254, 178, 59));
    m_StaticTag.SetTextFormat(DT_CENTER);
    FetchLogo();
    if (m_Item.needDownload) {
        m_Progress.ShowWindow(SW_SHOW);
        StartDownload();
    }
}

void CDlgTradeSettingData::SetLogoImage(const CString& StrPath)
{
    Gdiplus::Image* p = StrPath.IsEmpty() ? nullptr : ImageFromFile(StrPath);
    m_pLogo.reset(ImageOk(p) ? p : nullptr);
    if (p && !m_pLogo)
        delete p;
}

const CNCButton* CDlgTradeSettingData::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

// ---- the logo ---------------------------------------------------------------------------------

void CDlgTradeSettingData::FetchLogo()
{
    StopLogo();
    const CString StrUrl = trade_prog::LogoUrl(m_Item.logo);
    if (StrUrl.IsEmpty() || !m_hWnd)
        return;
    const CString StrFile = trade_prog::LogoFile(m_Item.logo);
    _tcheck_if_mkdir(StrFile);
    m_pLogoTransfer = std::make_unique<CTradeTransfer>();
    CTradeTransfer* pTransfer = m_pLogoTransfer.get();
    const HWND hCard = m_hWnd;
    m_LogoWorker = std::thread([pTransfer, hCard, StrUrl, StrFile] {
        SetThreadName("TradeLogoThread");
        // A failed fetch leaves whatever logo was there.
        if (SUCCEEDED(pTransfer->Download(StrUrl, StrFile)) && !pTransfer->IsCancelled())
            ::PostMessageW(hCard, kMsgLogoReady, 0, 0);
    });
}

void CDlgTradeSettingData::StopLogo()
{
    if (m_pLogoTransfer)
        m_pLogoTransfer->Cancel();
    if (m_LogoWorker.joinable())
        m_LogoWorker.join();
    m_pLogoTransfer.reset();
}

LRESULT CDlgTradeSettingData::OnLogoReady(WPARAM, LPARAM)
{
    if (m_LogoWorker.joinable())
        m_LogoWorker.join();
    m_pLogoTransfer.reset();
    SetLogoImage(trade_prog::LogoFile(m_Item.logo));
    Invalidate(FALSE);
    return 0;
}

// ---- the download -------------------------------------------------------------------------------

void CDlgTradeSettingData::StartDownload()
{
    StopDownload();
    T_Job Job;
    Job.hCard = m_hWnd;
    Job.StrUser = trade_prog::CurrentUser();
    Job.StrUrl = trade_prog::ZipUrl(m_Item, unsigned(std::time(nullptr)));
    Job.StrZip = trade_prog::ZipFile(m_Item);
    Job.StrZipFolder = trade_prog::ZipFolder(m_Item.shortcut);
    Job.StrFolder = trade_prog::ProgramFolder(Job.StrUser, m_Item.shortcut);
    Job.StrRun = m_Item.run;
    Job.StrSha = m_Item.sha256;
    m_pTransfer = std::make_unique<CTradeTransfer>(m_hWnd);
    CTradeTransfer* pTransfer = m_pTransfer.get();
    m_Worker = std::thread([Job, pTransfer] {
        SetThreadName("DownloadTradeThread");
        RunDownload(Job, *pTransfer);
    });
}

void CDlgTradeSettingData::StopDownload()
{
    if (m_pTransfer)
        m_pTransfer->Cancel();
    if (m_Worker.joinable())
        m_Worker.join();
    m_pTransfer.reset();
}

void CDlgTradeSettingData::RunDownload(const T_Job& Job, CTradeTransfer& Transfer)
{
    HRESULT hr = S_OK;
    const int iOutcome = DownloadAndUnpack(Job, Transfer, hr);
    // Nobody waits for the outcome of a cancelled download: the card is going or starting again.
    if (!Transfer.IsCancelled())
        ::PostMessageW(Job.hCard, kMsgOutcome, WPARAM(iOutcome), LPARAM(hr));
}

int CDlgTradeSettingData::DownloadAndUnpack(const T_Job& Job, CTradeTransfer& Transfer, HRESULT& hr)
{
    if (Job.StrUser.IsEmpty())
        return kNoUser;
    if (Job.StrSha.IsEmpty() || Job.StrRun.IsEmpty())
        return kChecksumMismatch;
    _tcheck_if_mkdir(Job.StrZipFolder);
    // A cached zip is used only when it is the one the service describes; any other is
    // fetched again.
    if (!(IsFile(Job.StrZip) && trade_prog::FileSha256(Job.StrZip) == Job.StrSha)) {
        if (Job.StrUrl.IsEmpty())
            return kNoService;
        hr = Transfer.Download(Job.StrUrl, Job.StrZip);
        if (Transfer.IsCancelled())
            return kCancelled;
        if (FAILED(hr))
            return kTransferFailed;
        if (trade_prog::FileSha256(Job.StrZip) != Job.StrSha) {
            ::DeleteFileW(Job.StrZip);  // never kept as a cache
            return kChecksumMismatch;
        }
    }
    if (Transfer.IsCancelled())
        return kCancelled;
    // Unpacked beside the program's folder first: the folder is replaced only by a complete
    // program with its run file.
    CString StrFolder = Job.StrFolder;
    while (!StrFolder.IsEmpty() && StrFolder[StrFolder.GetLength() - 1] == L'/')
        StrFolder.Truncate(StrFolder.GetLength() - 1);
    const int iSlash = StrFolder.ReverseFind(L'/');
    const CString StrStage = StrFolder.Left(iSlash + 1) + L"." + StrFolder.Mid(iSlash + 1) + L".part";
    DeleteDirectory(StrStage);
    if (!CMyZip::Zip_UnPackFiles(Job.StrZip, StrStage + L"/", nullptr)) {
        DeleteDirectory(StrStage);
        return kUnpackFailed;
    }
    if (!IsFile(StrStage + L"/" + Job.StrRun)) {
        DeleteDirectory(StrStage);
        return kRunFileMissing;
    }
    if (Transfer.IsCancelled()) {
        DeleteDirectory(StrStage);
        return kCancelled;
    }
    DeleteDirectory(StrFolder);
    if (!::MoveFileW(StrStage, StrFolder)) {
        DeleteDirectory(StrStage);
        return kUnpackFailed;
    }
    return kDone;
}

CString CDlgTradeSettingData::OutcomeText(int iOutcome, HRESULT hr)
{
    switch (iOutcome) {
    case kNoService:
        return L"未配置交易服务，无法下载交易程序！";
    case kNoUser:
        return L"未登录，无法下载交易程序！";
    case kTransferFailed:
        if (hr == E_OUTOFMEMORY)
            return L"缓冲区长度无效，或内存不足，无法完成操作！";
        if (hr == INET_E_DOWNLOAD_FAILURE)
            return L"指定的资源或回调接口无效！";
        return L"交易程序下载失败，请检查网络后重试！";
    case kChecksumMismatch:
        return L"交易程序包校验失败，已放弃安装！";
    case kUnpackFailed:
        return L"交易程序包解压失败！";
    case kRunFileMissing:
        return L"交易程序包中没有启动文件！";
    default:
        return CString();
    }
}

LRESULT CDlgTradeSettingData::OnProgressMessage(WPARAM wParam, LPARAM lParam)
{
    if (!m_Progress.GetSafeHwnd())
        return 0;
    if (!m_Progress.IsWindowVisible())
        m_Progress.ShowWindow(SW_SHOW);
    m_Progress.SetRange(0, short(USHORT(lParam)));
    m_Progress.SetPos(int(wParam));
    return 0;
}

LRESULT CDlgTradeSettingData::OnOutcomeMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_Worker.joinable())
        m_Worker.join();  // its last step was this post
    m_pTransfer.reset();
    const int iOutcome = int(wParam);
    m_Item.needDownload = 0;
    m_Item.isDownload = iOutcome == kDone ? 1 : 0;
    if (m_Progress.GetSafeHwnd())
        m_Progress.ShowWindow(SW_HIDE);
    UpdateButtonStates();
    Invalidate(FALSE);
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(kMsgDownloadEnded, WPARAM(this), 1);
    const CString StrReason = OutcomeText(iOutcome, HRESULT(lParam));
    if (!StrReason.IsEmpty())
        TipsMessage(StrReason, MB_ICONERROR);
    return 0;
}

// ---- starting the program -------------------------------------------------------------------------

bool CDlgTradeSettingData::StartProgram()
{
    const CString StrUser = trade_prog::CurrentUser();
    if (StrUser.IsEmpty() || !m_Item.isDownload)
        return false;
    const CString StrFile = trade_prog::ProgramFile(StrUser, m_Item);
    if (!IsFile(StrFile)) {
        TipsMessage(L"交易程序不存在，请删除后重新下载！", MB_ICONERROR);
        return false;
    }
    const HINSTANCE h = ::ShellExecuteW(nullptr, L"open", StrFile, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(h) <= 32) {
        CString StrText;
        StrText.Format(L"启动交易程序失败(%d)！", int(reinterpret_cast<INT_PTR>(h)));
        TipsMessage(StrText, MB_ICONERROR);
        return false;
    }
    return true;
}

BOOL CDlgTradeSettingData::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CWnd* pParent = GetParent();
    switch (LOWORD(wParam)) {
    case IDB_DELETE:
        if (pParent)
            pParent->PostMessage(kMsgDeleteCard, WPARAM(this), 0);
        return TRUE;
    case IDB_DEFAULT:
        if (pParent)
            pParent->PostMessage(kMsgSetDefault, WPARAM(this), 0);
        return TRUE;
    case IDB_LOGIN:
        StartProgram();
        if (pParent)
            pParent->PostMessage(kMsgProgramStarted, 0, 0);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgTradeSettingData::OnDestroy()
{
    StopDownload();
    StopLogo();
    CDialog::OnDestroy();
}

// ---- painting and the mouse -------------------------------------------------------------------------

void CDlgTradeSettingData::UpdateButtonStates()
{
    for (auto& [iId, Btn] : m_mapButtons) {
        if (m_bAddCard) {
            Btn.SetNotCreate();
            continue;
        }
        Btn.SetCreate();
        if (iId == IDB_DEFAULT)
            Btn.EnableButton(!m_Item.isDefault, FALSE);
        else if (iId == IDB_LOGIN)
            Btn.EnableButton(m_Item.isDownload == 1, FALSE);
    }
}

BOOL CDlgTradeSettingData::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgTradeSettingData::OnPaint()
{
    CPaintDC dc(this);
    PaintBuffered(dc, [this](CDC& Mem, const CRect&, const CRect& rcClip) { DrawCard(Mem, rcClip); });
}

void CDlgTradeSettingData::DrawCard(CDC& dc, const CRect& rcClip)
{
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, RGB(255, 255, 255));
    Gdiplus::Graphics g(dc.GetSafeHdc());
    const Gdiplus::Rect rcCard(0, 0, kWidth, kHeight);
    if (m_bAddCard) {
        if (ImageOk(m_pMoreBk.get())) {
            g.DrawImage(m_pMoreBk.get(), rcCard);
        } else {
            // Without its picture the add card still shows what it does.
            Gdiplus::Pen Pen(Gdiplus::Color(255, 200, 200, 210), 1.f);
            g.DrawRectangle(&Pen, 0, 0, kWidth - 1, kHeight - 1);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(120, 120, 120));
            CRect rcText(rc);
            dc.DrawText(L"+ 添加交易程序", rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        return;
    }
    Gdiplus::Image* pBack = m_Item.isDefault ? m_pDefaultBkg.get() : m_pBkg.get();
    if (ImageOk(pBack))
        g.DrawImage(pBack, rcCard);
    Gdiplus::Image* pLogo = m_pLogo ? m_pLogo.get() : m_pDefaultLogo.get();
    if (ImageOk(pLogo))
        g.DrawImage(pLogo, Gdiplus::Rect(4, 36, 45, 45));
    if (!m_Item.brokerName.IsEmpty()) {
        CFont Font;
        Font.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                        gFontFactory.GetExistFontName(L"微软雅黑"));
        CFont* pOldFont = dc.SelectObject(&Font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        const CSize sz = dc.GetTextExtent(m_Item.brokerName);
        if (sz.cx <= rc.Width() - 73) {
            dc.TextOut(62, 50 - sz.cy, m_Item.brokerName);
        } else {
            // Two lines above y 50, clear of the delete button.
            CRect rcText(62, 50 - 2 * sz.cy, rc.Width() - 22, 50);
            dc.DrawText(m_Item.brokerName, rcText, DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        }
        dc.SelectObject(pOldFont);
    }
    UpdateButtonStates();
    CDrawnButtonHover::Draw(g, m_mapButtons, rcClip);
    g.Flush();
}

int CDlgTradeSettingData::HitButton(CPoint point) const
{
    return m_bAddCard ? -1 : CDrawnButtonHover::Hit(m_mapButtons, point);
}

void CDlgTradeSettingData::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bAddCard) {
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(kMsgShowDownload, 0, 0);
        return;
    }
    CDrawnButtonDialog::OnLButtonDown(nFlags, point);
}

