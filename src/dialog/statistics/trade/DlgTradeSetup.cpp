#include "dialog/statistics/trade/DlgTradeSetup.h"

#include "app/AppServices.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/FileUtil.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "ctrlpack/FontFactory.h"
#include "dialog/statistics/trade/DlgTradeSetting.h"
#include "dialog/statistics/trade/DlgTradeSettingData.h"
#include "gdiplus.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char kTemplate[] =
    "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='plexar' data='config'>\n<trade>\n</trade>\n"
    "</XMLDATA>";

int LeadingInt(const char* psz)
{
    return psz ? std::atoi(psz) : 0;
}

}  // namespace

void CDlgTradeSetup::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

IMPLEMENT_DYNAMIC(CDlgTradeSetup, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgTradeSetup, CDrawnButtonDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(CDlgTradeSettingData::kMsgShowDownload, &CDlgTradeSetup::OnShowDownload)
    ON_MESSAGE(CDlgTradeSettingData::kMsgDeleteCard, &CDlgTradeSetup::OnDeleteCard)
    ON_MESSAGE(CDlgTradeSettingData::kMsgSetDefault, &CDlgTradeSetup::OnSetDefaultCard)
    ON_MESSAGE(CDlgTradeSettingData::kMsgDownloadEnded, &CDlgTradeSetup::OnDownloadEnded)
    ON_MESSAGE(CDlgTradeSettingData::kMsgProgramStarted, &CDlgTradeSetup::OnProgramStarted)
END_MESSAGE_MAP()

CDlgTradeSetup::CDlgTradeSetup(CWnd* pParent) : CDrawnButtonDialog(IDD, pParent) {}

CDlgTradeSetup::~CDlgTradeSetup()
{
    SaveOnce();
    DeleteAllCards();
    delete m_pAddCard;
    m_pAddCard = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgTradeSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pPageImage.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"BtnNextPrev.png")));
    Gdiplus::Image* pImage = m_pPageImage.get();
    const bool bImage = pImage && pImage->GetWidth() > 0 && pImage->GetHeight() >= 4;
    const CSize sz = bImage ? CSize(int(pImage->GetWidth()), int(pImage->GetHeight() / 4)) : CSize(64, 24);
    const CRect rcNext(CPoint(kPageWidth - sz.cx - 8, kPageHeight - sz.cy - 16), sz);
    const CRect rcPrev(CPoint(rcNext.left - 8 - sz.cx, rcNext.top), sz);
    const Gdiplus::Color clrText(0, 102, 102, 102);
    for (const auto& [iId, pszCaption, rc] :
         {std::tuple<int, const wchar_t*, CRect>{IDB_PREV, L"上一页", rcPrev}, {IDB_NEXT, L"下一页", rcNext}}) {
        CNCButton Btn;
        Btn.CreateButton(pszCaption, rc, this, bImage ? pImage : nullptr, 4, UINT(iId));
        Btn.SetCaption(pszCaption);
        Btn.SetFont(CNCButton::T_NcFont(gFontFactory.GetExistFontName(L"微软雅黑"), 10.f));
        Btn.SetTextColor(clrText, clrText, clrText);
        Btn.SetClientDC(TRUE);
        if (!bImage) {
            const Gdiplus::Color clrFrame(0, 200, 200, 210);
            Btn.SetTextFrameColor(clrFrame, clrFrame, clrFrame);
            Btn.EnableDrawEx(TRUE);
        }
        m_mapButtons[iId] = Btn;
    }
    InitTradeConfig();
    return TRUE;
}

// ---- the configuration file --------------------------------------------------------------------

CString CDlgTradeSetup::GetConfigPath() const
{
    const CString StrUser = trade_prog::CurrentUser();
    return StrUser.IsEmpty() ? CString() : CPathFactory::GetUserTradeCfgFileFullName(StrUser);
}

void CDlgTradeSetup::InitTradeConfig()
{
    const CString StrPath = GetConfigPath();
    if (StrPath.IsEmpty())
        return;
    if (::GetFileAttributesW(StrPath) == INVALID_FILE_ATTRIBUTES) {
        _tcheck_if_mkdir(StrPath);
        TiXmlDocument Doc;
        if (LoadTiXmlDocFromText(Doc, kTemplate))
            SaveTiXmlDoc(Doc, StrPath.GetString());
        return;
    }
    LoadTradeConfig();
}

bool CDlgTradeSetup::LoadTradeConfig()
{
    const CString StrPath = GetConfigPath();
    if (StrPath.IsEmpty() || !GetAppDocument())
        return false;
    TiXmlDocument Doc;
    // A damaged file is set aside (and the user told) before anything is written in its place.
    if (LoadUserXmlDoc(Doc, StrPath.GetString()) != EUserXml::Loaded || !Doc.RootElement())
        return false;
    for (const TiXmlElement* pTrade = Doc.RootElement()->FirstChildElement("trade"); pTrade;
         pTrade = pTrade->NextSiblingElement("trade")) {
        DeleteAllCards();
        for (const TiXmlElement* e = pTrade->FirstChildElement("tradeItem"); e; e = e->NextSiblingElement("tradeItem")) {
            T_TradeItem Item;
            Item.brokerName = GetXmlAttrW(e, "brokerName").c_str();
            Item.appName = GetXmlAttrW(e, "appName").c_str();
            Item.shortcut = GetXmlAttrW(e, "shortcut").c_str();
            Item.run = GetXmlAttrW(e, "run").c_str();
            Item.url = GetXmlAttrW(e, "url").c_str();
            Item.logo = GetXmlAttrW(e, "logo").c_str();
            Item.sha256 = GetXmlAttrW(e, "sha256").c_str();
            if (const char* p = e->Attribute("type"); p && *p)
                Item.type = LeadingInt(p);
            if (const char* p = e->Attribute("default"); p && *p)
                Item.isDefault = LeadingInt(p);
            if (const char* p = e->Attribute("isDownload"); p && *p)
                Item.isDownload = LeadingInt(p);
            CString StrReason;
            if (!trade_prog::SanitizeItem(Item, false, StrReason))
                continue;  // a name that could leave the program's folder is never kept
            auto SameKey = [&](const CDlgTradeSettingData* p) { return p->Item().shortcut.CompareNoCase(Item.shortcut) == 0; };
            if (std::any_of(m_aCards.begin(), m_aCards.end(), SameKey))
                continue;
            if (CDlgTradeSettingData* pCard = NewCard(Item)) {
                pCard->InitCard();
                m_aCards.push_back(pCard);
            }
        }
    }
    return true;
}

bool CDlgTradeSetup::SaveTradeConfig()
{
    const CString StrPath = GetConfigPath();
    if (StrPath.IsEmpty() || !GetAppDocument())
        return false;
    TiXmlDocument Doc;
    Doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* pRoot = new TiXmlElement("XMLDATA");
    Doc.LinkEndChild(pRoot);
    auto* pTrade = new TiXmlElement("trade");
    pRoot->LinkEndChild(pTrade);
    if (m_aCards.empty())
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"TBWnd", L"trade", L"");
    for (const CDlgTradeSettingData* pCard : m_aCards) {
        const T_TradeItem& Item = pCard->Item();
        if (!Item.isDownload)
            continue;
        auto* e = new TiXmlElement("tradeItem");
        SetXmlAttrW(e, "brokerName", Item.brokerName);
        SetXmlAttrW(e, "appName", Item.appName);
        SetXmlAttrW(e, "shortcut", Item.shortcut);
        e->SetAttribute("type", Item.type);
        SetXmlAttrW(e, "run", Item.run);
        SetXmlAttrW(e, "url", Item.url);
        SetXmlAttrW(e, "logo", Item.logo);
        e->SetAttribute("default", Item.isDefault);
        e->SetAttribute("isDownload", Item.isDownload);
        SetXmlAttrW(e, "sha256", Item.sha256);
        pTrade->LinkEndChild(e);
    }
    if (platform::sys::SaveFailureToldByCaller Told; !SaveTiXmlDoc(Doc, StrPath.GetString())) {
        TipsMessage(L"交易设置保存失败！", MB_ICONERROR);
        return false;
    }
    return true;
}

void CDlgTradeSetup::SaveOnce()
{
    if (m_bSaved)
        return;
    m_bSaved = true;
    if (m_hWnd || !m_aCards.empty())
        SaveTradeConfig();
}

// ---- the cards --------------------------------------------------------------------------------

CDlgTradeSettingData* CDlgTradeSetup::NewCard(const T_TradeItem& Item)
{
    auto* pCard = new CDlgTradeSettingData(this);
    if (!m_hWnd || !pCard->Create(CDlgTradeSettingData::IDD, this)) {
        delete pCard;
        return nullptr;
    }
    pCard->Item() = Item;
    return pCard;
}

void CDlgTradeSetup::DeleteAllCards()
{
    for (CDlgTradeSettingData* pCard : m_aCards) {
        if (pCard == m_pDownloading)
            SetIdle();
        delete pCard;  // stops its download first
    }
    m_aCards.clear();
}

bool CDlgTradeSetup::HasCard(const CDlgTradeSettingData* pCard) const
{
    return pCard && std::find(m_aCards.begin(), m_aCards.end(), pCard) != m_aCards.end();
}

CString CDlgTradeSetup::ProgramPathOf(const T_TradeItem& Item)
{
    const CString StrUser = trade_prog::CurrentUser();
    return StrUser.IsEmpty() ? CString() : trade_prog::ProgramFile(StrUser, Item);
}

void CDlgTradeSetup::StoreDefaultPath(const CDlgTradeSettingData* pCard)
{
    CEtcXmlConfig::Instance()->WriteEtcConfig(L"TBWnd", L"trade", pCard ? ProgramPathOf(pCard->Item()).GetString() : L"");
}

bool CDlgTradeSetup::AddTradeItem(const T_TradeItem& ItemIn)
{
    T_TradeItem Item = ItemIn;
    CString StrReason;
    if (!trade_prog::SanitizeItem(Item, true, StrReason)) {
        TipsMessage(L"无法添加该交易程序：" + StrReason, MB_ICONERROR);
        return false;
    }
    m_iCurPage = 0;
    auto SameKey = [&](const CDlgTradeSettingData* p) { return p->Item().shortcut.CompareNoCase(Item.shortcut) == 0; };
    if (std::any_of(m_aCards.begin(), m_aCards.end(), SameKey))
        return true;  // listed already: nothing starts, the default stays
    for (CDlgTradeSettingData* pCard : m_aCards)
        pCard->Item().isDefault = 0;
    Item.needDownload = 1;
    Item.isDefault = 1;
    Item.isDownload = 0;
    CDlgTradeSettingData* pCard = NewCard(Item);
    if (!pCard)
        return false;
    m_pDownloading = pCard;
    m_bIdle = false;
    m_aCards.insert(m_aCards.empty() ? m_aCards.end() : m_aCards.begin() + 1, pCard);
    pCard->InitCard();  // starts the download
    StoreDefaultPath(pCard);
    return true;
}

void CDlgTradeSetup::SetIdle()
{
    m_bIdle = true;
    m_pDownloading = nullptr;
}

void CDlgTradeSetup::SortCards()
{
    std::stable_sort(m_aCards.begin(), m_aCards.end(), [](const CDlgTradeSettingData* a, const CDlgTradeSettingData* b) {
        return (a->Item().isDefault != 0) > (b->Item().isDefault != 0);
    });
}

void CDlgTradeSetup::RefreshPage()
{
    // The page stays where it is, also when a deletion emptied it: it then shows the add card
    // alone and 上一页 leads back.
    SortCards();
    LayoutCards();
    UpdatePageButtons();
    for (CDlgTradeSettingData* pCard : m_aCards)
        pCard->Item().needDownload = 0;
    if (m_hWnd)
        Invalidate(FALSE);
}

int CDlgTradeSetup::GetPageCount() const
{
    const int n = int(m_aCards.size());
    return n == 0 ? 1 : (n + kCardsPerPage - 1) / kCardsPerPage;
}

void CDlgTradeSetup::LayoutCards()
{
    if (!m_hWnd)
        return;
    for (CDlgTradeSettingData* pCard : m_aCards)
        pCard->ShowWindow(SW_HIDE);
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cxPage = rcClient.Width() > 0 ? rcClient.Width() : int(kPageWidth);
    CPoint pt(8, 20);
    auto Place = [&](CDlgTradeSettingData* pCard) {
        const CRect rc(pt, CSize(CDlgTradeSettingData::kWidth, CDlgTradeSettingData::kHeight));
        pCard->MoveWindow(rc);
        if (rc.right + CDlgTradeSettingData::kWidth > cxPage)
            pt = CPoint(6, rc.bottom + 20);
        else
            pt = CPoint(rc.right + 6, rc.top);
    };
    for (int i = m_iCurPage * kCardsPerPage, iPlaced = 0; i < int(m_aCards.size()) && iPlaced < kCardsPerPage;
         ++i, ++iPlaced) {
        CDlgTradeSettingData* pCard = m_aCards[size_t(i)];
        Place(pCard);
        pCard->SetLogoImage(pCard->Item().logo.IsEmpty() ? CString() : trade_prog::LogoFile(pCard->Item().logo));
        pCard->ShowWindow(SW_SHOW);
        pCard->Invalidate(FALSE);
    }
    if (!m_pAddCard) {
        m_pAddCard = new CDlgTradeSettingData(this);
        m_pAddCard->SetAddCard(true);
        if (!m_pAddCard->Create(CDlgTradeSettingData::IDD, this)) {
            delete m_pAddCard;
            m_pAddCard = nullptr;
            return;
        }
        m_pAddCard->InitCard();
    }
    Place(m_pAddCard);
    m_pAddCard->ShowWindow(SW_SHOW);
}

void CDlgTradeSetup::UpdatePageButtons()
{
    const int iPages = GetPageCount();
    if (auto it = m_mapButtons.find(IDB_PREV); it != m_mapButtons.end())
        it->second.EnableButton(m_iCurPage > 0, FALSE);
    if (auto it = m_mapButtons.find(IDB_NEXT); it != m_mapButtons.end())
        it->second.EnableButton(m_iCurPage < iPages - 1, FALSE);
}

const CNCButton* CDlgTradeSetup::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

// ---- messages of the cards ----------------------------------------------------------------------

LRESULT CDlgTradeSetup::OnShowDownload(WPARAM, LPARAM)
{
    if (auto* pDlg = dynamic_cast<CDlgTradeSetting*>(GetParent()))
        pDlg->ShowPage(1);
    return 0;
}

LRESULT CDlgTradeSetup::OnDeleteCard(WPARAM wParam, LPARAM)
{
    auto* pCard = reinterpret_cast<CDlgTradeSettingData*>(wParam);
    if (!HasCard(pCard))
        return 0;
    if (pCard == m_pDownloading) {
        if (TipsMessage(L"正在下载或者解压文件...... \n是否取消?", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return 0;
        SetIdle();
    } else if (TipsMessage(L"交易程序已经下载， \n是否删除该交易程序?", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        return 0;
    }
    if (!HasCard(pCard))
        return 0;  // gone while the question was open
    pCard->StopDownload();
    const CString StrUser = trade_prog::CurrentUser();
    // Only the card's own folder: its broker code is a plain name, never empty.
    if (!StrUser.IsEmpty() && trade_prog::IsPlainName(pCard->Item().shortcut))
        DeleteDirectory(trade_prog::ProgramFolder(StrUser, pCard->Item().shortcut));
    m_aCards.erase(std::find(m_aCards.begin(), m_aCards.end(), pCard));
    delete pCard;
    if (m_aCards.empty()) {
        StoreDefaultPath(nullptr);
    } else if (!m_aCards.front()->Item().isDefault) {
        for (CDlgTradeSettingData* p : m_aCards)
            p->Item().isDefault = 0;
        m_aCards.front()->Item().isDefault = 1;
        StoreDefaultPath(m_aCards.front());
    }
    RefreshPage();
    return 0;
}

LRESULT CDlgTradeSetup::OnSetDefaultCard(WPARAM wParam, LPARAM)
{
    auto* pCard = reinterpret_cast<CDlgTradeSettingData*>(wParam);
    if (!HasCard(pCard))
        return 0;
    for (CDlgTradeSettingData* p : m_aCards) {
        p->Item().isDefault = p == pCard ? 1 : 0;
        p->Invalidate(FALSE);
    }
    StoreDefaultPath(pCard);
    Invalidate(FALSE);
    SortCards();
    SaveTradeConfig();
    return 0;
}

LRESULT CDlgTradeSetup::OnDownloadEnded(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<CDlgTradeSettingData*>(wParam) == m_pDownloading && m_pDownloading) {
        m_bIdle = lParam == 1;
        m_pDownloading = nullptr;
    }
    return 0;
}

LRESULT CDlgTradeSetup::OnProgramStarted(WPARAM, LPARAM)
{
    if (auto* pDlg = dynamic_cast<CDlgTradeSetting*>(GetParent()))
        pDlg->EndDialog(IDOK);
    return 0;
}

BOOL CDlgTradeSetup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = LOWORD(wParam);
    if (iId != IDB_PREV && iId != IDB_NEXT)
        return CDialog::OnCommand(wParam, lParam);
    const int iPage = m_iCurPage + (iId == IDB_PREV ? -1 : 1);
    if (iPage >= 0 && iPage < GetPageCount())
        m_iCurPage = iPage;
    UpdatePageButtons();
    LayoutCards();
    Invalidate(FALSE);
    return TRUE;
}

void CDlgTradeSetup::OnDestroy()
{
    SaveOnce();
    CDialog::OnDestroy();
}

// ---- painting and the mouse -----------------------------------------------------------------------

BOOL CDlgTradeSetup::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgTradeSetup::OnPaint()
{
    CPaintDC dc(this);
    PaintBuffered(dc, [this](CDC& Mem, const CRect& rc, const CRect& rcClip) {
        Mem.FillSolidRect(rc, RGB(255, 255, 255));
        DrawButtons(Mem, rcClip);
    });
}

