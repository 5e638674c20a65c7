#include "dialog/statistics/trade/DlgTradeDownload.h"

#include "app/AppServices.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FontFactory.h"
#include "dialog/statistics/trade/DlgTradeSetting.h"
#include "dialog/statistics/trade/DlgTradeSetup.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

#include <cstdlib>

void CDlgTradeDownload::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

IMPLEMENT_DYNAMIC(CDlgTradeDownload, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgTradeDownload, CDrawnButtonDialog)
    ON_MESSAGE(CDlgTradeDownload::kMsgTradeAppDownload, &CDlgTradeDownload::OnTradeAppDownload)
    ON_MESSAGE(CDlgTradeDownload::kMsgBusy, &CDlgTradeDownload::OnBusy)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgTradeDownload::CDlgTradeDownload(CWnd* pParent) : CDrawnButtonDialog(IDD, pParent)
{
    m_wndCef.SetBackColor(RGB(255, 255, 255));
}

CDlgTradeDownload::~CDlgTradeDownload()
{
    if (m_hWnd)
        DestroyWindow();
}

const wchar_t* CDlgTradeDownload::NoServiceText()
{
    return L"未配置交易服务，无法显示券商列表和下载交易程序";
}

BOOL CDlgTradeDownload::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pButtonImage.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"Broker/btnMyTrade.png")));
    const CString StrPage = trade_prog::ServicePage();
    m_bService = !StrPage.IsEmpty();
    if (m_bService)
        m_wndCef.Create(kWndCefId, this, CRect(60, 38, 510, 260), StrPage);
    Gdiplus::Image* pImage = m_pButtonImage.get();
    const bool bImage = pImage && pImage->GetWidth() > 0 && pImage->GetHeight() >= 3;
    const CSize sz = bImage ? CSize(int(pImage->GetWidth()), int(pImage->GetHeight() / 3)) : CSize(90, 28);
    CNCButton Btn;
    Btn.CreateButton(L"我的交易", CRect(CPoint(kPageWidth - sz.cx - 38, kPageHeight - sz.cy - 16), sz), this,
                     bImage ? pImage : nullptr, 3, IDB_MY_TRADE);
    Btn.SetCaption(L"我的交易");
    Btn.SetFont(CNCButton::T_NcFont(gFontFactory.GetExistFontName(L"微软雅黑"), 10.f));
    const Gdiplus::Color clrText(0, 255, 255, 255);
    Btn.SetTextColor(clrText, clrText, clrText);
    if (!bImage) {
        const Gdiplus::Color clrBack(0, 0, 109, 255);
        Btn.SetTextBkgColor(clrBack, clrBack, clrBack);
        Btn.EnableDrawEx(TRUE);
    }
    Btn.SetClientDC(TRUE);
    m_mapButtons[IDB_MY_TRADE] = Btn;
    return TRUE;
}

const CNCButton* CDlgTradeDownload::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CDlgTradeDownload::ParseTradeItemJson(const char* pszJson, T_TradeItem& Item)
{
    if (!pszJson)
        return;
    Json::Value Root;
    Json::Reader Reader;
    if (!Reader.parse(pszJson, Root, true) || Root.isNull() || !Root.isObject())
        return;
    auto Text = [&](const char* pszKey) {
        const Json::Value& v = Root[pszKey];
        return v.isString() ? CString(Utf8ToUnicode(v.asString()).c_str()) : CString();
    };
    Item.brokerName = Text("StrBrokerName");
    Item.appName = Text("StrAppName");
    Item.shortcut = Text("StrShortcut");
    Item.type = std::atoi(UnicodeToUtf8(Text("iType").GetString()).c_str());
    Item.run = Text("StrRun");
    Item.url = Text("StrUrl");
    Item.logo = Text("StrLogo");
    Item.sha256 = Text("StrSha256");
}

LRESULT CDlgTradeDownload::OnTradeAppDownload(WPARAM wParam, LPARAM)
{
    const char* pszRequest = reinterpret_cast<const char*>(wParam);
    if (!pszRequest)
        return 0;
    m_strLastRequest = pszRequest;
    auto* pDlg = dynamic_cast<CDlgTradeSetting*>(GetParent());
    CDlgTradeSetup* pSetup = pDlg ? pDlg->GetSetupPage() : nullptr;
    if (!pSetup)
        return 0;
    if (!pSetup->IsIdle()) {
        PostMessage(kMsgBusy);
        return 0;
    }
    T_TradeItem Item;
    ParseTradeItemJson(pszRequest, Item);
    pSetup->AddTradeItem(Item);
    pDlg->ShowPage(0);
    return 0;
}

LRESULT CDlgTradeDownload::OnBusy(WPARAM, LPARAM)
{
    TipsMessage(L"当前正在下载，请稍候...", 0);
    return 0;
}

BOOL CDlgTradeDownload::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDB_MY_TRADE) {
        if (auto* pDlg = dynamic_cast<CDlgTradeSetting*>(GetParent()))
            pDlg->ShowPage(0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgTradeDownload::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgTradeDownload::OnPaint()
{
    CPaintDC dc(this);
    PaintBuffered(dc, [this](CDC& Mem, const CRect& rc, const CRect& rcClip) {
        Mem.FillSolidRect(rc, RGB(255, 255, 255));
        if (!m_bService) {
            CFont Font;
            Font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            gFontFactory.GetExistFontName(L"微软雅黑"));
            CFont* pOldFont = Mem.SelectObject(&Font);
            Mem.SetBkMode(TRANSPARENT);
            Mem.SetTextColor(RGB(102, 102, 102));
            CRect rcText(60, 38, 510, 260);
            Mem.DrawText(LgConvertTS(NoServiceText()), rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            Mem.SelectObject(pOldFont);
        }
        DrawButtons(Mem, rcClip);
    });
}

