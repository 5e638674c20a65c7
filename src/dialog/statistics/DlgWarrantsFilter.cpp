/*
 * Keeps the screening choice in a window whose buttons are drawn and hit-tested by the dialog
 * itself, while the labels and edit fields are real child controls. The gearing choice lives in
 * the checks of the drawn buttons and is read live by GetLeverageRange; the field texts reach
 * m_mapValues only when CollectFilterValues accepts all of them. ControlRect is the one source of
 * positions, used by RelayoutControls for child controls and buttons alike. Mouse input goes
 * through HitButton, which also decides where the window can be dragged.
 */
#include "dialog/statistics/DlgWarrantsFilter.h"

#include "app/AppServices.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FontFactory.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace {

// The index is the key: key 2n is the lower and key 2n + 1 the upper bound of row n + 1. Key 8 has
// id 1440, outside the run of the others, so ids must come from this table and not from
// arithmetic.
const int kWarrantsFilterFieldIds[CDlgWarrantsFilter::kFieldCount] = {2008, 2009, 2010, 2011, 2012, 2013, 2014,
                                                                      2015, 1440, 2016, 2017, 2018, 2019, 2020};
// Ids 2021 to 2028 are the labels of rows 0 to 7, ids 2029 to 2035 the dashes between the two
// fields of rows 1 to 7.
const int kWarrantsFilterFirstLabel = 2021, kWarrantsFilterFirstDash = 2029;

Gdiplus::Color WarrantsFilterColor(BYTE r, BYTE g, BYTE b)
{
    return Gdiplus::Color(255, r, g, b);
}

bool WarrantsFilterImageOk(Gdiplus::Image* p)
{
    return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 && p->GetHeight() > 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgWarrantsFilter, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgWarrantsFilter, CDrawnButtonDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCHITTEST()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CDlgWarrantsFilter::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    // The header only forward declares Gdiplus::Image, so the delete has to stand here, where the
    // type is complete and its destructor is known.
    delete p;
}

CDlgWarrantsFilter::CDlgWarrantsFilter(CWnd* pParent) : CDrawnButtonDialog(IDD, pParent) {}

CDlgWarrantsFilter::~CDlgWarrantsFilter() = default;

int CDlgWarrantsFilter::FieldId(int iKey)
{
    return iKey >= 0 && iKey < kFieldCount ? kWarrantsFilterFieldIds[iKey] : -1;
}

int CDlgWarrantsFilter::GetLeverageRange() const
{
    // The map is ordered by id, so the lowest ticked gearing button wins: IDC_GEARING3 gives 3002
    // - 3000 + 1 = 3.
    for (const auto& [id, btn] : m_mapButtons)
        if (id >= IDC_GEARING1 && id <= IDC_GEARING4 && btn.GetCheck())
            return id - IDC_GEARING1 + 1;
    return 0;
}

void CDlgWarrantsFilter::ResetFilter()
{
    for (auto& [id, btn] : m_mapButtons)
        btn.SetCheck(FALSE, m_hWnd != nullptr);
    for (CFloatEdit& edit : m_aEdits)
        if (edit.GetSafeHwnd())
            edit.SetWindowText(L"");
    // Leaves no keys at all, unlike collecting fourteen empty fields, which stores fourteen zeros.
    m_mapValues.clear();
}

bool CDlgWarrantsFilter::CollectFilterValues(int* piBadKey)
{
    // Collected aside and copied over at the end, so a bad field midway leaves the stored values
    // whole. The keys run upwards, so the first bad one is reported.
    std::map<int, float> mapValues;
    for (int k = 0; k < kFieldCount; ++k) {
        CString StrText;
        if (m_aEdits[k].GetSafeHwnd())
            m_aEdits[k].GetWindowText(StrText);
        if (!IsFilterNumber(StrText)) {
            if (piBadKey)
                *piBadKey = k;
            return false;
        }
        StrText.Trim();
        mapValues[k] = TextToFloat(StrText);
    }
    m_mapValues = mapValues;
    return true;
}

bool CDlgWarrantsFilter::IsFilterNumber(const CString& StrText)
{
    CString StrTrim(StrText);
    StrTrim.Trim();
    if (StrTrim.IsEmpty())
        return true;
    const wchar_t* psz = StrTrim.GetString();
    wchar_t* pEnd = nullptr;
    // The whole text must be consumed: "12abc" stops at the a and fails, and "1e999" overflows to
    // infinity and fails too.
    const double d = std::wcstod(psz, &pEnd);
    // wcstod also reads "inf", "nan" and hex forms, which no field means.
    if (pEnd == psz || *pEnd != L'\0' || !std::isfinite(d))
        return false;
    for (const wchar_t* p = psz; *p; ++p)
        if (!(iswdigit(*p) || *p == L'.' || *p == L'-' || *p == L'+' || *p == L'e' || *p == L'E'))
            return false;
    return true;
}

float CDlgWarrantsFilter::TextToFloat(const CString& StrText)
{
    if (StrText.IsEmpty())
        return 0.f;
    const std::string StrUtf8(CW2A(StrText, CP_UTF8));
    return float(std::atof(StrUtf8.c_str()));
}

CRect CDlgWarrantsFilter::ControlRect(int iId)
{
    const int xField = kMargin + kLabelWidth + kLabelGap;                                   // 130
    const int wField = (kWidth - 2 * kMargin - kLabelWidth - kLabelGap - kFieldGap) / 2;   // 110
    const int wButton = (kWidth - 2 * kMargin - kLabelWidth - kLabelGap - 3 * kFieldGap) / 4;  // 45
    auto rowTop = [](int row) { return kMargin + row * (kRowHeight + kRowGap); };
    if (iId >= IDC_GEARING1 && iId <= IDC_GEARING4) {
        // Steps of 45 + 20 = 65: the buttons start at 130, 195, 260 and 325, and the last one ends
        // at 370, on the right margin.
        const int x = xField + (iId - IDC_GEARING1) * (wButton + kFieldGap);
        return CRect(x, kMargin, x + wButton, kMargin + kRowHeight);
    }
    // Row 7 is the last one, with its top at 50 + 7 * 40 = 330; the buttons lie 30 + 10 below
    // that.
    const int yButtons = rowTop(7) + kRowHeight + kRowGap;  // 370
    if (iId == IDC_DONE)
        return CRect(kWidth - kMargin - wButton, yButtons, kWidth - kMargin, yButtons + kRowHeight);
    if (iId == IDC_RESET)
        return CRect(kWidth - kMargin - 2 * wButton - kFieldGap, yButtons, kWidth - kMargin - wButton - kFieldGap,
                     yButtons + kRowHeight);
    if (iId == IDC_CLOSE)
        return CRect(390, 5, 410, 25);
    if (iId >= kWarrantsFilterFirstLabel && iId < kWarrantsFilterFirstDash) {
        const int row = iId - kWarrantsFilterFirstLabel;
        return CRect(kMargin, rowTop(row), kMargin + kLabelWidth, rowTop(row) + kRowHeight);
    }
    if (iId >= kWarrantsFilterFirstDash && iId < kWarrantsFilterFirstLabel + kLabelCount) {
        const int row = iId - kWarrantsFilterFirstDash + 1;
        // Sits in the 20 pixel gap between the two fields, from 241 to 258.
        return CRect(xField + wField + 1, rowTop(row), xField + wField + 18, rowTop(row) + kRowHeight);
    }
    for (int k = 0; k < kFieldCount; ++k) {
        if (kWarrantsFilterFieldIds[k] != iId)
            continue;
        // Row 0 belongs to the gearing buttons, so the fields start at row 1. Key 5 gives row 3
        // and the right column: x = 130 + 110 + 20 = 260, top = 50 + 3 * 40 = 170.
        const int row = k / 2 + 1;
        const int x = k % 2 == 0 ? xField : xField + wField + kFieldGap;
        return CRect(x, rowTop(row), x + wField, rowTop(row) + kRowHeight);
    }
    return CRect();
}

const CNCButton* CDlgWarrantsFilter::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CDlgWarrantsFilter::CheckGearing(int iId)
{
    auto it = m_mapButtons.find(iId);
    if (it == m_mapButtons.end() || iId < IDC_GEARING1 || iId > IDC_GEARING4)
        return;
    // Works as a radio group: a click on a ticked button leaves it ticked, and ResetFilter is the
    // way back to no choice.
    for (auto& [id, btn] : m_mapButtons)
        if (id != iId && btn.GetCheck())
            btn.SetCheck(FALSE, m_hWnd != nullptr);
    it->second.SetCheck(TRUE, m_hWnd != nullptr);
}

void CDlgWarrantsFilter::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kLabelCount; ++i)
        DDX_Control(pDX, kWarrantsFilterFirstLabel + i, m_aLabels[i]);
    for (int k = 0; k < kFieldCount; ++k)
        DDX_Control(pDX, kWarrantsFilterFieldIds[k], m_aEdits[k]);
}

void CDlgWarrantsFilter::AddButton(int iId, const CString& StrCaption, Gdiplus::Image* pImage)
{
    CNCButton btn;
    // The rectangle is empty at first; RelayoutControls places the button once it is in the map.
    // The picture stays owned by m_pImageClose.
    btn.CreateButton(StrCaption, CRect(), this, pImage, pImage ? 3 : 1, UINT(iId), L"");
    btn.SetCaption(StrCaption);
    btn.SetFont(gFontFactory.GetExistFontName(L"Arial"), 9.f, 0);
    const bool bAction = iId == IDC_RESET || iId == IDC_DONE;
    const Gdiplus::Color grey = WarrantsFilterColor(122, 122, 122), white = WarrantsFilterColor(255, 255, 255);
    const Gdiplus::Color accent = bAction ? WarrantsFilterColor(245, 128, 38) : WarrantsFilterColor(255, 100, 50);
    btn.SetTextFrameColor(grey, accent, accent);
    if (bAction) {
        btn.SetTextBkgColor(white, accent, accent);
        btn.SetTextColor(WarrantsFilterColor(0, 0, 0), white, white);
    } else {
        btn.SetTextBkgColor(white, white, white);
        btn.SetTextColor(grey, accent, accent);
    }
    btn.SetAreaOffset(CRect(1, 1, 1, 1));
    btn.SetClientDC(TRUE);
    btn.SetTextOffPos(0, 1);
    m_mapButtons[iId] = btn;
}

void CDlgWarrantsFilter::CreateButtons()
{
    const struct {
        int id;
        const wchar_t* caption;
    } kButtons[] = {{IDC_GEARING1, L"<1倍"}, {IDC_GEARING2, L"1-5倍"}, {IDC_GEARING3, L"5-10倍"},
                    {IDC_GEARING4, L">10倍"}, {IDC_RESET, L"重置"},   {IDC_DONE, L"完成"}};
    for (const auto& b : kButtons)
        AddButton(b.id, LgConvertTS(b.caption), nullptr);
    // Without its picture the close button shows a cross.
    const bool bImage = WarrantsFilterImageOk(m_pImageClose.get());
    AddButton(IDC_CLOSE, bImage ? CString() : CString(L"×"), bImage ? m_pImageClose.get() : nullptr);
}

BOOL CDlgWarrantsFilter::OnInitDialog()
{
    m_pImageClose.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"TradeExit.png")));
    // This call runs DoDataExchange, which attaches the label and edit members to their controls;
    // styling the labels and moving the fields below depend on it.
    CDialog::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetWindowText(LgConvertTS(L"高级筛选"));  // borderless: the title is drawn, the window keeps it for the task list
    CreateButtons();
    for (CBeautifulStatic& label : m_aLabels) {
        label.SetBkColor(RGB(255, 255, 255));
        label.SetTextColor(RGB(91, 91, 91));
        label.SetFontSize(12);
    }
    SetWindowPos(nullptr, 0, 0, kWidth, kWidth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    RelayoutControls();
    return TRUE;
}

void CDlgWarrantsFilter::RelayoutControls()
{
    // The child controls are checked for a window because WM_SIZE may arrive before DoDataExchange
    // has attached them.
    for (int i = 0; i < kLabelCount; ++i)
        if (m_aLabels[i].GetSafeHwnd())
            m_aLabels[i].MoveWindow(ControlRect(kWarrantsFilterFirstLabel + i));
    for (int k = 0; k < kFieldCount; ++k)
        if (m_aEdits[k].GetSafeHwnd())
            m_aEdits[k].MoveWindow(ControlRect(kWarrantsFilterFieldIds[k]));
    for (auto& [id, btn] : m_mapButtons)
        btn.SetRect(ControlRect(id));
}

BOOL CDlgWarrantsFilter::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_RESET:
        ResetFilter();
        break;
    case IDC_DONE: {
        int iBad = -1;
        if (!CollectFilterValues(&iBad)) {
            // Kept open on the field to mend; nothing is stored.
            if (m_aEdits[iBad].GetSafeHwnd()) {
                // A false result always comes with a key, so iBad is a valid index here.
                m_aEdits[iBad].SetFocus();
                m_aEdits[iBad].SetSel(0, -1);
            }
            ShowToastMessage(LgConvertTS(L"请输入正确的数字"), 0, 2000);
            break;
        }
        // Posted, not called: the window hides through OnClose after this command has been
        // handled.
        PostMessage(WM_CLOSE);
        break;
    }
    case IDC_CLOSE:
        // Closing this way does not collect: typed text stays in the fields without reaching the
        // stored values, while a gearing tick already counts.
        OnCancel();
        break;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgWarrantsFilter::OnCancel()
{
    ShowWindow(SW_HIDE);  // modeless: kept with its state for the next time
}

void CDlgWarrantsFilter::OnClose()
{
    ShowWindow(SW_HIDE);
}

void CDlgWarrantsFilter::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    RelayoutControls();
}

BOOL CDlgWarrantsFilter::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area from a bitmap, so erasing before it would only cause
    // flicker.
    return FALSE;
}

void CDlgWarrantsFilter::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    if (W <= 0 || H <= 0)
        return;
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBmp = ::CreateCompatibleBitmap(dc.GetSafeHdc(), W, H);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    {
        // The Graphics object lives in this block so that it is done with the memory DC before the
        // bitmap is copied and released.
        Gdiplus::Graphics g(hMem);
        Gdiplus::SolidBrush white(WarrantsFilterColor(255, 255, 255));
        g.FillRectangle(&white, 0, 0, W, H);
        Gdiplus::SolidBrush title(WarrantsFilterColor(240, 240, 245));
        g.FillRectangle(&title, 0, 0, W, int(kTitleHeight));
        const CString StrTitle = LgConvertTS(L"高级筛选");
        Gdiplus::Font font(gFontFactory.GetExistFontName(L"宋体"), 10.f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
        Gdiplus::SolidBrush text(WarrantsFilterColor(122, 122, 122));
        Gdiplus::StringFormat fmt;
        fmt.SetAlignment(Gdiplus::StringAlignmentNear);
        fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        g.DrawString(StrTitle, StrTitle.GetLength(), &font, Gdiplus::RectF(10.f, 0.f, 100.f, 30.f), &fmt, &text);
        // Buttons outside the update area are left out of the bitmap. The copy to the screen is
        // clipped to that same area, so their old pixels stay.
        const CRect rcClip(dc.m_ps.rcPaint);
        for (auto& [id, btn] : m_mapButtons)
            if (btn.GetCreate() && (rcClip.IsRectEmpty() || CRect().IntersectRect(btn.GetRect(), rcClip)))
                btn.DrawButton(&g);
        Gdiplus::Pen border(WarrantsFilterColor(188, 188, 188), 1.f);
        // Left, right and bottom edges only; the title band has no border.
        g.DrawLine(&border, 0, int(kTitleHeight), 0, H - 1);
        g.DrawLine(&border, W - 1, int(kTitleHeight), W - 1, H - 1);
        g.DrawLine(&border, 0, H - 1, W - 1, H - 1);
        g.Flush();
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, W, H, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

int CDlgWarrantsFilter::HitButton(CPoint point) const
{
    return CDrawnButtonHover::Hit(m_mapButtons, point, false);  // a disabled button is hit too
}

void CDlgWarrantsFilter::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId >= IDC_GEARING1 && iId <= IDC_GEARING4)
        CheckGearing(iId);
    else if (iId != -1)
        m_mapButtons[iId].LButtonDown(TRUE);
    CDialog::OnLButtonDown(nFlags, point);
}

LRESULT CDlgWarrantsFilter::OnNcHitTest(CPoint point)
{
    CPoint pt = point;
    ScreenToClient(&pt);
    // Everything but a button counts as caption, so the window can be dragged by its bare surface.
    // The edit fields are child windows and get their own hit test.
    return HitButton(pt) != -1 ? HTCLIENT : HTCAPTION;
}
