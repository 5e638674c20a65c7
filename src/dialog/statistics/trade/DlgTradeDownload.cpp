#include "dialog/statistics/trade/DlgTradeDownload.h"

#include "commonlib/UrlParser.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDlgTradeDownload, CDialog)

BEGIN_MESSAGE_MAP(CDlgTradeDownload, CDialog)
    ON_MESSAGE(CDlgTradeDownload::kMsgTradeAppDownload, &CDlgTradeDownload::OnTradeAppDownload)
END_MESSAGE_MAP()

CDlgTradeDownload::CDlgTradeDownload(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_wndCef.SetBackColor(RGB(255, 255, 255));
}

CDlgTradeDownload::~CDlgTradeDownload()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgTradeDownload::OnInitDialog()
{
    CDialog::OnInitDialog();
    UrlParser Url(L"alias://tradeSet");
    m_wndCef.Create(kWndCefId, this, CRect(60, 38, 510, 260), Url.GetUrl());
    return TRUE;
}

LRESULT CDlgTradeDownload::OnTradeAppDownload(WPARAM wParam, LPARAM)
{
    const char* pszRequest = reinterpret_cast<const char*>(wParam);
    if (!pszRequest)
        return 0;
    m_strLastRequest = pszRequest;
    std::fprintf(stderr, "[vexa] trade program download asked for; the program list that downloads it is not "
                         "available, nothing was downloaded\n");
    return 0;
}
