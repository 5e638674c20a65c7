#include "dialog/news/DlgEconomicTip.h"

#include "commonlib/CodeConvert.h"
#include "gdiplus.h"
#include "toolbar/BarImages.h"

#include <algorithm>
#include <cstdlib>

namespace {

// "高", "中" and "低" in GBK: the calendar's own importance words.
const std::string kGbkHigh = "\xB8\xDF";
const std::string kGbkMiddle = "\xD6\xD0";
const std::string kGbkLow = "\xB5\xCD";

CString FromGbk(const std::string& str)
{
    return CString(Gbk32ToUnicode(str).c_str());
}

// The tag (its first four bytes) and the rest of a GBK tag text.
void SplitTag(const std::string& str, CString& StrTag, CString& StrText)
{
    const size_t n = std::min<size_t>(4, str.size());
    StrTag = FromGbk(str.substr(0, n));
    StrText = FromGbk(str.substr(n));
}

Gdiplus::Color GpOf(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// Where a card's labels sit (client pixels): time, then the three value pairs in one row.
struct T_LabelPlace {
    int iId;
    int x, y, cx, cy;
};
constexpr T_LabelPlace kLabelPlaces[] = {
    {CDlgEconomicData::IDC_TIME, 10, 4, 120, 18},
    {CDlgEconomicData::IDC_PREV_CAPTION, 73, 50, 36, 18},
    {CDlgEconomicData::IDC_PREV, 109, 50, 50, 18},
    {CDlgEconomicData::IDC_EXPECT_CAPTION, 159, 50, 36, 18},
    {CDlgEconomicData::IDC_EXPECT, 195, 50, 50, 18},
    {CDlgEconomicData::IDC_ACTUAL_CAPTION, 245, 50, 36, 18},
    {CDlgEconomicData::IDC_ACTUAL, 281, 50, 50, 18},
};

}  // namespace

// ---- the card --------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgEconomicData, CDialog)

BEGIN_MESSAGE_MAP(CDlgEconomicData, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgEconomicData::CDlgEconomicData()
{
    for (const T_LabelPlace& Place : kLabelPlaces)
        m_mapLabels[Place.iId] = std::make_unique<CStaticEx>();
}

CDlgEconomicData::~CDlgEconomicData()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDlgEconomicData::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (auto& [iId, pLabel] : m_mapLabels)
        DDX_Control(pDX, iId, *pLabel);
}

BOOL CDlgEconomicData::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const T_LabelPlace& Place : kLabelPlaces) {
        CStaticEx* pLabel = m_mapLabels[Place.iId].get();
        if (::IsWindow(pLabel->GetSafeHwnd())) {
            pLabel->MoveWindow(Place.x, Place.y, Place.cx, Place.cy);
            pLabel->SetBkColor(kCardBack);
            pLabel->SetTextColor(RGB(0, 0, 0));
            pLabel->SetFontSize(12);
        }
    }
    return TRUE;
}

CStaticEx* CDlgEconomicData::GetLabel(int iId)
{
    auto it = m_mapLabels.find(iId);
    return it == m_mapLabels.end() ? nullptr : it->second.get();
}

void CDlgEconomicData::SetEvent(const T_EconomicEvent& Event)
{
    auto setLabel = [this](int iId, const CString& StrText, COLORREF clr) {
        CStaticEx* pLabel = GetLabel(iId);
        if (!pLabel || !::IsWindow(pLabel->GetSafeHwnd()))
            return;
        pLabel->SetBkColor(kCardBack);
        pLabel->SetTextColor(clr);
        pLabel->SetWindowText(StrText);
    };
    // A value of one or more (read as an integer) is red, anything else green.
    auto valueColour = [](const std::string& str) { return std::atoi(str.c_str()) >= 1 ? kValueUp : kValueDown; };
    setLabel(IDC_TIME, FromGbk(Event.m_strTime), RGB(0, 0, 0));
    m_StrTitle = FromGbk(Event.m_strContent);
    setLabel(IDC_PREV_CAPTION, L"前值: ", RGB(0, 0, 0));
    setLabel(IDC_EXPECT_CAPTION, L"预期: ", RGB(0, 0, 0));
    setLabel(IDC_ACTUAL_CAPTION, L"实际: ", RGB(0, 0, 0));
    setLabel(IDC_PREV, FromGbk(Event.m_strLastValue), valueColour(Event.m_strLastValue));
    setLabel(IDC_EXPECT, FromGbk(Event.m_strPredictValue), valueColour(Event.m_strPredictValue));
    setLabel(IDC_ACTUAL, FromGbk(Event.m_strPublishValue), valueColour(Event.m_strPublishValue));
    m_bTwoTags = Event.m_bTwoInfluences;
    // Rising ("利多") is red, falling ("利空") green, as the market colours them.
    if (!Event.m_strBullish.empty())
        SplitTag(Event.m_strBullish, m_StrRedTag, m_StrRedText);
    if (!Event.m_strBearish.empty())
        SplitTag(Event.m_strBearish, m_StrGreenTag, m_StrGreenText);
    if (!Event.m_strInfluence.empty())
        m_StrNote = FromGbk(Event.m_strInfluence);
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

void CDlgEconomicData::SetFlagImage(Gdiplus::Image* pImage)
{
    m_pFlag.reset(pImage);
}

void CDlgEconomicData::SetImportanceImage(Gdiplus::Image* pImage)
{
    m_pImportance.reset(pImage);
}

BOOL CDlgEconomicData::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

CRect CDlgEconomicData::DrawTag(Gdiplus::Graphics& g, CDC& dc, const CString& StrTag, const CString& StrText, int y,
                                const Gdiplus::Color& clrBox)
{
    Gdiplus::FontFamily family(L"Arial");
    Gdiplus::Font font(&family, 12.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::StringFormat fmt;
    fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
    fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::RectF rcTag, rcText;
    g.MeasureString(StrTag, -1, &font, Gdiplus::PointF(0, 0), &rcTag);
    g.MeasureString(StrText, -1, &font, Gdiplus::PointF(0, 0), &rcText);
    (void)dc;
    const int iTagWidth = int(rcTag.Width + 0.5f);
    const Gdiplus::RectF rcBox(70, Gdiplus::REAL(y), Gdiplus::REAL(iTagWidth + 20), 22);
    Gdiplus::SolidBrush brBox(clrBox), brWhite(Gdiplus::Color(255, 255, 255, 255)),
        brBlack(Gdiplus::Color(255, 0, 0, 0));
    g.FillRectangle(&brBox, rcBox);
    g.DrawString(StrTag, -1, &font, rcBox, &fmt, &brWhite);
    if (!StrText.IsEmpty()) {
        const Gdiplus::RectF rcTextBox(Gdiplus::REAL(iTagWidth + 90), Gdiplus::REAL(y), rcText.Width + 20, 22);
        g.FillRectangle(&brWhite, rcTextBox);
        g.DrawString(StrText, -1, &font, rcTextBox, &fmt, &brBlack);
    }
    return CRect(70, y, 70 + iTagWidth + 20, y + 22);
}

void CDlgEconomicData::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, kCardBack);
    Gdiplus::Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    if (m_pFlag)
        g.DrawImage(m_pFlag.get(), 10, 25, 50, 50);
    if (m_pImportance)
        g.DrawImage(m_pImportance.get(), 15, 80, 42, 12);
    Gdiplus::FontFamily family(L"Arial");
    Gdiplus::Font font(&family, 12.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush brBlack(Gdiplus::Color(255, 0, 0, 0));
    if (!m_StrTitle.IsEmpty()) {
        Gdiplus::RectF rcMeasured;
        g.MeasureString(m_StrTitle, -1, &font, Gdiplus::PointF(0, 0), &rcMeasured);
        const Gdiplus::REAL h = rcMeasured.Height;
        if (rcMeasured.Width <= Gdiplus::REAL(rc.Width() - kFirstTextX)) {
            g.DrawString(m_StrTitle, -1, &font, Gdiplus::PointF(Gdiplus::REAL(kFirstTextX), 45 - h), &brBlack);
        } else {
            Gdiplus::StringFormat fmt;
            fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            g.DrawString(m_StrTitle, -1, &font, Gdiplus::RectF(Gdiplus::REAL(kFirstTextX), 50 - 2 * h, 270, 2 * h), &fmt,
                         &brBlack);
        }
    }
    m_rcRedTag.SetRectEmpty();
    m_rcGreenTag.SetRectEmpty();
    if (!m_StrRedTag.IsEmpty())
        m_rcRedTag = DrawTag(g, dc, m_StrRedTag, m_StrRedText, m_bTwoTags ? 72 : 80, GpOf(RGB(255, 0, 0)));
    if (!m_StrGreenTag.IsEmpty())
        m_rcGreenTag = DrawTag(g, dc, m_StrGreenTag, m_StrGreenText, m_bTwoTags ? 98 : 80, GpOf(kValueDown));
    if (!m_StrNote.IsEmpty())
        g.DrawString(m_StrNote, -1, &font, Gdiplus::PointF(70, 80), &brBlack);
}

// ---- the tip -----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgEconomicTip, CDialog)

BEGIN_MESSAGE_MAP(CDlgEconomicTip, CDialog)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, &CDlgEconomicTip::OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, &CDlgEconomicTip::OnMouseLeave)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgEconomicTip::CDlgEconomicTip()
{
    for (int i = 1; i <= 22; ++i) {
        CString StrKey;
        StrKey.Format(L"gbtb%02d", i);
        m_mapFlagPaths[StrKey] = L"./image/economic_icon/" + StrKey + L".png";
    }
    for (const wchar_t* pszKey : {L"low", L"middle", L"high"})
        m_mapImportancePaths[pszKey] = CString(L"./image/economic_icon/") + pszKey + L".png";
    m_aCards.reserve(5);
}

CDlgEconomicTip::~CDlgEconomicTip()
{
    ClearCards();
}

CString CDlgEconomicTip::FlagImagePath(const CString& StrKey) const
{
    auto it = m_mapFlagPaths.find(StrKey);
    return it == m_mapFlagPaths.end() ? CString() : it->second;
}

CString CDlgEconomicTip::ImportanceImagePath(const CString& StrKey) const
{
    auto it = m_mapImportancePaths.find(StrKey);
    return it == m_mapImportancePaths.end() ? CString() : it->second;
}

void CDlgEconomicTip::AddCards(int count, const std::vector<T_EconomicEvent>& aEvents)
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int iTaken = 0;
    for (auto it = aEvents.rbegin(); it != aEvents.rend() && iTaken < count; ++it, ++iTaken) {
        const T_EconomicEvent& Event = *it;
        auto* pCard = new CDlgEconomicData;
        if (!pCard->Create(CDlgEconomicData::IDD, this)) {
            delete pCard;
            break;
        }
        pCard->SetEvent(Event);
        const int iHeight = Event.m_bTwoInfluences ? CDlgEconomicData::kHeightTwoTags : CDlgEconomicData::kHeightOneTag;
        pCard->MoveWindow(0, m_iNextTop, rcClient.Width(), iHeight);
        m_iNextTop += iHeight;
        // The calendar names its importance in Chinese; the icons go by the English words.
        std::string strImportance = Event.m_strImportance;
        if (strImportance == kGbkHigh)
            strImportance = "high";
        else if (strImportance == kGbkMiddle)
            strImportance = "middle";
        else if (strImportance == kGbkLow)
            strImportance = "low";
        const CString StrFlag = FlagImagePath(FromGbk(Event.m_strCountry));
        const CString StrImportance = ImportanceImagePath(FromGbk(strImportance));
        pCard->SetFlagImage(StrFlag.IsEmpty() ? nullptr : LoadBarImage(StrFlag));
        pCard->SetImportanceImage(StrImportance.IsEmpty() ? nullptr : LoadBarImage(StrImportance));
        pCard->ShowWindow(SW_SHOW);
        m_aCards.push_back(pCard);
    }
}

void CDlgEconomicTip::ClearCards()
{
    for (CDlgEconomicData* pCard : m_aCards)
        delete pCard;
    m_aCards.clear();
    m_iNextTop = 0;
}

void CDlgEconomicTip::OnDestroy()
{
    ClearCards();
    CDialog::OnDestroy();
}

void CDlgEconomicTip::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE | TME_HOVER;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgEconomicTip::OnMouseHover(WPARAM, LPARAM)
{
    m_bHover = true;
    return 0;
}

LRESULT CDlgEconomicTip::OnMouseLeave(WPARAM, LPARAM)
{
    ShowWindow(SW_HIDE);
    m_bTracking = false;
    m_bHover = false;
    return 0;
}
