/*
 * Edits the colours and fonts of one view on working copies and previews them on the page.
 * OnInitDialog copies them from m_pIoView, which must be set by then, and sets m_bOpened last; the
 * editing handlers return early without both. Colour edits stay in m_aColors until Apply hands
 * them to the shared CFaceScheme, while a chosen font or a confirmed restore is handed over at
 * once. After each handover a message posted to the main window announces the change. The preview
 * is drawn by OnPaint from the working copies.
 */
#include "dialog/settings/DlgSystemFace.h"

#include "app/AppServices.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/Language.h"

#include <algorithm>

namespace {

// Pairs a palette label's control id with the colour it offers.
struct T_FaceSwatch {
    int m_iId;
    COLORREF m_clr;
};

// The palette by label 1 to 20.
const T_FaceSwatch kFaceSwatches[CDlgSystemFace::kSwatchCount] = {
    {1073, RGB(96, 96, 96)},    {1063, RGB(255, 255, 0)},   {1088, RGB(135, 206, 255)}, {1081, RGB(173, 255, 47)},
    {1085, RGB(255, 192, 203)}, {1076, RGB(170, 170, 170)}, {1077, RGB(16, 208, 208)},  {1083, RGB(30, 144, 255)},
    {1069, RGB(80, 80, 208)},   {1079, RGB(255, 0, 255)},   {1075, RGB(208, 208, 208)}, {1078, RGB(208, 208, 16)},
    {1066, RGB(0, 0, 255)},     {1080, RGB(95, 158, 160)},  {1055, RGB(208, 16, 16)},   {1071, RGB(0, 0, 0)},
    {1086, RGB(123, 14, 2)},    {1087, RGB(0, 0, 128)},     {1089, RGB(16, 208, 16)},   {1082, RGB(104, 34, 139)},
};

CFaceScheme* FaceOfPage() { return CFaceScheme::Instance(); }

} // namespace

IMPLEMENT_DYNAMIC(CDlgSystemFace, CDialog)

BEGIN_MESSAGE_MAP(CDlgSystemFace, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_MESSAGE(CStaticSetColor::kMsgColorClicked, &CDlgSystemFace::OnSwatchClicked)
ON_BN_CLICKED(CDlgSystemFace::IDC_OTHER_COLOR, &CDlgSystemFace::OnOtherColor)
ON_BN_CLICKED(CDlgSystemFace::IDC_FONT_RESTORE, &CDlgSystemFace::OnFontRestore)
ON_BN_CLICKED(CDlgSystemFace::IDC_FONT_CHART, &CDlgSystemFace::OnFontChart)
ON_BN_CLICKED(CDlgSystemFace::IDC_FONT_TITLE, &CDlgSystemFace::OnFontTitle)
ON_BN_CLICKED(CDlgSystemFace::IDC_FONT_TABLE, &CDlgSystemFace::OnFontTable)
ON_BN_CLICKED(CDlgSystemFace::IDC_APPLY, &CDlgSystemFace::OnApply)
ON_LBN_SELCHANGE(CDlgSystemFace::IDC_COLOR_LIST, &CDlgSystemFace::OnColorListChange)
ON_CBN_SELCHANGE(CDlgSystemFace::IDC_SCHEME, &CDlgSystemFace::OnSchemeChange)
END_MESSAGE_MAP()

CDlgSystemFace::CDlgSystemFace(CWnd* pParent) : CDialog(IDD, pParent) {}

COLORREF CDlgSystemFace::SwatchColor(int i)
{
    // An index out of range takes the nearest end: -1 gives the first colour and 20 the last.
    return kFaceSwatches[std::clamp(i, 0, kSwatchCount - 1)].m_clr;
}

void CDlgSystemFace::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR_LIST, m_ColorList);
    DDX_Control(pDX, IDC_SCHEME, m_SchemeCombo);
    // m_iScope is the zero-based position in the radio group that starts at IDC_SCOPE_FIRST, or -1
    // when none is checked.
    DDX_Radio(pDX, IDC_SCOPE_FIRST, m_iScope);
}

BOOL CDlgSystemFace::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_ColorList and m_SchemeCombo; they cannot
    // be filled before it.
    CDialog::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Without a view the page still opens, but its lists stay empty and m_bOpened is not set here.
    if (!m_pIoView)
        return TRUE;
    CFaceScheme* pFace = FaceOfPage();
    for (int i = 0; i < pFace->GetSysColorObjectCount(); ++i)
        if (const T_SysColorObject* p = pFace->GetSysColorObject(i))
            m_ColorList.AddString(LgConvertTS(p->m_StrName));
    for (const T_StyleData& Style : pFace->GetStyleDataArray())
        m_SchemeCombo.AddString(LgConvertTS(Style.m_StrName));
    m_ColorList.SetCurSel(0);
    m_SchemeCombo.SetCurSel(0);

    // The palette, in the order of its labels.
    m_iSwatchCount = 0;
    for (const T_FaceSwatch& Def : kFaceSwatches) {
        HWND h = ::GetDlgItem(m_hWnd, Def.m_iId);
        // Skips a label that is absent or already attached to a permanent CWnd, since a window can
        // be subclassed by one such object only. Attached swatches are packed from index 0, so
        // with a label skipped an index into m_aSwatches no longer matches the palette's; loops
        // must stop at m_iSwatchCount.
        if (!h || CWnd::FromHandlePermanent(h))
            continue;
        CStaticSetColor& Swatch = m_aSwatches[m_iSwatchCount++];
        Swatch.SubclassWindow(h);
        Swatch.SetPaletteMode(true);
        Swatch.SetColor(Def.m_clr);
    }
    ClearMarks();

    std::copy(m_pIoView->m_aIoViewColor, m_pIoView->m_aIoViewColor + ESCCount, m_aColors);
    m_iSchemeIndex = 1;
    // Keeps the colours found at opening, so that choosing entry 0 of the scheme list can bring
    // them back.
    std::copy(m_aColors, m_aColors + ESCCount, m_aBackupColors);
    m_iBackupSchemeIndex = m_iSchemeIndex;
    for (int i = 0; i < ESFCount; ++i)
        m_aFonts[i] = m_pIoView->m_aIoViewFont[i];

    if (CWnd* pPreview = GetDlgItem(IDC_PREVIEW)) {
        pPreview->GetWindowRect(&m_rcPreview);
        // GetWindowRect gives screen coordinates, while painting and invalidating need the
        // dialog's own.
        ScreenToClient(&m_rcPreview);
        m_rcPreview.top += 10;
    }
    // Marks the swatch matching colour 0, the entry selected in the list above.
    for (int i = 0; i < m_iSwatchCount; ++i)
        if (m_aSwatches[i].GetColor() == m_aColors[0]) {
            m_aSwatches[i].SetText(m_aColors[0]);
            break;
        }
    // The clamp keeps the stored range within five choices before UpdateData passes it to the
    // radio buttons.
    m_iScope = std::clamp(pFace->GetFaceEffectRange(), 0, 4);
    UpdateData(FALSE);
    // Comes last, so that handlers triggered while the page is being filled do nothing.
    m_bOpened = true;
    return TRUE;
}

void CDlgSystemFace::ClearMarks()
{
    for (int i = 0; i < m_iSwatchCount; ++i)
        m_aSwatches[i].SetDefaultText();
}

// Compares by colour value, not by position: a working colour outside the palette leaves no swatch
// marked.
void CDlgSystemFace::MarkSelectedColor()
{
    ClearMarks();
    const int iSlot = m_ColorList.GetSafeHwnd() ? m_ColorList.GetCurSel() : -1;
    if (iSlot < 0 || iSlot >= ESCCount)
        return;
    for (int i = 0; i < m_iSwatchCount; ++i)
        if (m_aSwatches[i].GetColor() == m_aColors[iSlot])
            m_aSwatches[i].SetText(m_aColors[iSlot]);
}

void CDlgSystemFace::RepaintPreview()
{
    if (!m_hWnd)
        return;
    // Invalidating only the preview spares the controls a redraw; UpdateWindow then has OnPaint
    // run before this returns.
    InvalidateRect(&m_rcPreview, TRUE);
    UpdateWindow();
}

// Common end of a swatch click and of the colour dialog: writes the colour into the slot selected
// in the list. The list index is used directly as the index into m_aColors, so the list must keep
// the scheme's order.
void CDlgSystemFace::ChooseColor(COLORREF clr)
{
    if (!m_pIoView || !m_bOpened)
        return;
    ClearMarks();
    const int iSlot = m_ColorList.GetCurSel();
    if (iSlot < 0 || iSlot >= ESCCount)
        return;
    m_aColors[iSlot] = clr;
    RepaintPreview();
}

LRESULT CDlgSystemFace::OnSwatchClicked(WPARAM wParam, LPARAM)
{
    // The message carries the clicked colour itself in wParam, not a swatch index.
    ChooseColor(COLORREF(wParam));
    return 0;
}

// clr goes in as the dialog's starting colour and is overwritten only when the user confirms.
bool CDlgSystemFace::AskOtherColor(COLORREF& clr)
{
    CColorDialog Dlg(clr, CC_FULLOPEN, this);
    if (Dlg.DoModal() != IDOK)
        return false;
    clr = Dlg.GetColor();
    return true;
}

void CDlgSystemFace::OnOtherColor()
{
    if (!m_pIoView || !m_bOpened)
        return;
    const int iSlot = m_ColorList.GetCurSel();
    // Black is just a starting colour for the dialog when no entry is selected; ChooseColor then
    // drops the result.
    COLORREF clr = iSlot >= 0 && iSlot < ESCCount ? m_aColors[iSlot] : RGB(0, 0, 0);
    if (AskOtherColor(clr))
        ChooseColor(clr);
}

void CDlgSystemFace::OnColorListChange()
{
    MarkSelectedColor();
}

void CDlgSystemFace::OnSchemeChange()
{
    if (!m_pIoView || !m_bOpened)
        return;
    m_ColorList.SetCurSel(0);
    const int iIndex = m_SchemeCombo.GetCurSel();
    // Entry 0 returns to the colours held at opening, later entries load a scheme. Picking entry 3
    // and then 0 therefore undoes the scheme and any single colours changed since opening.
    if (iIndex == 0) {
        std::copy(m_aBackupColors, m_aBackupColors + ESCCount, m_aColors);
        m_iSchemeIndex = m_iBackupSchemeIndex;
    } else if (iIndex > 0) {
        COLORREF aStyle[ESCCount] = {};
        // A scheme whose colours cannot be read leaves the working colours as they are.
        if (FaceOfPage()->GetStyleData(iIndex, aStyle)) {
            std::copy(aStyle, aStyle + ESCCount, m_aColors);
            m_iSchemeIndex = iIndex;
        }
    }
    RepaintPreview();
    // Setting the list selection from code sends no LBN_SELCHANGE, so the marks are refreshed by
    // hand.
    MarkSelectedColor();
}

// Posts instead of sending, so the caller carries on before the main window reacts; what the
// message refers to must be stored beforehand. Without a main window nothing is posted.
void CDlgSystemFace::PostToFrame(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->PostMessage(nMsg, wParam, lParam);
}

int CDlgSystemFace::Confirm(const CString& StrText)
{
    return TipsMessageBox(StrText, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION, true, nullptr);
}

void CDlgSystemFace::Apply()
{
    // A confirmed restore sets m_bRestored, so a following Apply does not send the working copies
    // over the restored defaults.
    if (!m_pIoView || m_bRestored || !m_bOpened)
        return;
    // Reads the radio buttons into m_iScope, which is otherwise still the value from the last
    // exchange.
    UpdateData(TRUE);
    CFaceScheme* pFace = FaceOfPage();
    pFace->SetNowUseColors(m_aColors);
    pFace->SetFaceEffectRange(m_iScope);
    pFace->SetPreFaceEffectRange(m_iScope);
    // Guards GetLBText, which needs an index inside the list.
    if (m_iSchemeIndex != 0 && m_iSchemeIndex < m_SchemeCombo.GetCount()) {
        CString StrScheme;
        m_SchemeCombo.GetLBText(m_iSchemeIndex, StrScheme);
        // The style is read from the scheme's displayed name. The list was filled through
        // LgConvertTS, so both the simplified and the traditional spellings are looked for; a name
        // with 浅 and 红涨 gives light and red.
        const bool bLight = StrScheme.Find(L"浅") >= 0 || StrScheme.Find(L"淺") >= 0;
        const bool bRed = StrScheme.Find(L"红涨") >= 0 || StrScheme.Find(L"紅漲") >= 0;
        pFace->SetH5RaiseStyle(bRed, bLight);
    }
    PostToFrame(kMsgColorsChanged, WPARAM(m_pIoView), 0);
}

// lf is both the initial font and the result; a cancel leaves it alone.
bool CDlgSystemFace::AskFont(LOGFONT& lf)
{
    CFontDialog Dlg(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    if (Dlg.DoModal() != IDOK)
        return false;
    Dlg.GetCurrentFont(&lf);
    return true;
}

void CDlgSystemFace::ChooseFontSlot(int iSlot)
{
    if (!m_pIoView || !m_bOpened || iSlot < 0 || iSlot > 2)
        return;
    // Works on a copy of the LOGFONT, so cancelling the dialog leaves the slot's font unchanged.
    LOGFONT lf = *m_aFonts[iSlot].GetFont();
    if (AskFont(lf)) {
        UpdateData(TRUE);
        m_aFonts[iSlot].SetFont(lf);
        // The whole set is handed over, not just the changed slot, so the other fonts are copied
        // in from the working set.
        CFontNode aFonts[ESFCount];
        for (int i = 0; i < ESFCount; ++i)
            aFonts[i] = m_aFonts[i];
        aFonts[iSlot].SetFont(&lf);
        CFaceScheme* pFace = FaceOfPage();
        pFace->SetNowUseFonts(aFonts);
        pFace->SetFaceEffectRange(m_iScope);
        pFace->SetPreFaceEffectRange(m_iScope);
        // Posted after the fonts and the range are in the scheme, because the main window handles
        // it later.
        PostToFrame(kMsgFontsChanged, WPARAM(m_pIoView), 0);
    }
    RepaintPreview();
}

void CDlgSystemFace::OnFontRestore()
{
    if (!m_pIoView || !m_bOpened)
        return;
    if (Confirm(LgConvertTS(L"是否恢复默认字体?")) != IDYES)
        return;
    CFaceScheme* pFace = FaceOfPage();
    // Resets the scheme's fonts first; the loop below then reads them back into the working
    // copies. Colours are not touched.
    pFace->InitFontsAsDefault();
    for (int i = 0; i < ESFCount; ++i)
        m_aFonts[i].SetFont(pFace->GetSysFont(i));
    pFace->SetNowUseFonts(m_aFonts);
    UpdateData(TRUE);
    pFace->SetFaceEffectRange(m_iScope);
    pFace->SetPreFaceEffectRange(m_iScope);
    PostToFrame(kMsgFontsChanged, WPARAM(m_pIoView), 0);
    RepaintPreview();
}

// Resets fonts and colours together and returns whether the user agreed. bAll changes the question
// asked and the lParam of the posted message, 1 for all views and 0 for the current one; the rest
// is the same for both.
bool CDlgSystemFace::RestoreDefaults(bool bAll)
{
    if (!m_pIoView || !m_bOpened)
        return false;
    const CString StrAsk =
        LgConvertTS(bAll ? L"是否要恢复全部视图为默认设置?" : L"是否要恢复当前视图为默认设置?");
    if (Confirm(StrAsk) != IDYES) {
        // Declining clears the flag, so Apply is open again even after an earlier restore.
        m_bRestored = false;
        return false;
    }
    CFaceScheme* pFace = FaceOfPage();
    for (int i = 0; i < ESFCount; ++i)
        m_aFonts[i].SetFont(pFace->GetSysFont(i));
    for (int i = 0; i < ESCCount; ++i)
        m_aColors[i] = pFace->GetSysColor(i);
    pFace->SetNowUseFonts(m_aFonts);
    pFace->SetNowUseColors(m_aColors);
    // Uses range 0 whatever the radio buttons say; m_iScope itself is not changed.
    pFace->SetFaceEffectRange(0);
    pFace->SetPreFaceEffectRange(0);
    PostToFrame(kMsgDefaultsRestored, WPARAM(m_pIoView), bAll ? 1 : 0);
    RepaintPreview();
    m_bRestored = true;
    return true;
}

bool CDlgSystemFace::RestoreCurrentView() { return RestoreDefaults(false); }

bool CDlgSystemFace::RestoreAllViews() { return RestoreDefaults(true); }

BOOL CDlgSystemFace::PreTranslateMessage(MSG* pMsg)
{
    // Swallows Enter, which would otherwise reach the default button handling and could close the
    // page.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return FALSE;  // the container's own dialog handling closes it
    return CDialog::PreTranslateMessage(pMsg);
}

HBRUSH CDlgSystemFace::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Only the text colour of static controls changes; the brush is still the base class's.
    if (nCtlColor == CTLCOLOR_STATIC)
        pDC->SetTextColor(RGB(0, 0, 255));
    return hbr;
}

void CDlgSystemFace::OnPaint()
{
    // Must be created even when nothing is drawn: it validates the update region, and without that
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (!m_pIoView || m_rcPreview.IsRectEmpty())
        return;
    DrawPreview(dc);
}

// Draws a small sample chart and quote table from the working colours and fonts, so edits show
// before they are applied. Shapes are placed by fixed pixel offsets, so a changed preview size
// calls for checking them.
void CDlgSystemFace::DrawPreview(CDC& dc)
{
    const int L = m_rcPreview.left, T = m_rcPreview.top, R = m_rcPreview.right, B = m_rcPreview.bottom;
    const int M = (L + R) / 2;
    // Clamps the colour number, so a number past the end takes the last colour instead of reading
    // outside the array.
    auto slot = [this](int n) { return m_aColors[std::clamp(n, 0, int(ESCCount) - 1)]; };
    dc.FillSolidRect(&m_rcPreview, slot(0));
    const int iOldMode = dc.SetBkMode(TRANSPARENT);
    // Puts the old pen back before Pen is destroyed, as a GDI object must not be deleted while
    // selected into a DC.
    auto line = [&dc](COLORREF clr, int x1, int y1, int x2, int y2) {
        CPen Pen(PS_SOLID, 1, clr);
        CPen* pOld = dc.SelectObject(&Pen);
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
        dc.SelectObject(pOld);
    };
    // Created once for the whole drawing; the text lambda deselects a font after each use, so they
    // can be destroyed on return.
    CFont aFonts[3];
    for (int i = 0; i < 3; ++i)
        aFonts[i].CreateFontIndirect(m_aFonts[i].GetFont());
    auto text = [&dc, &aFonts](COLORREF clr, int iFont, int x, int y, const CString& Str) {
        CFont* pOld = dc.SelectObject(&aFonts[iFont]);
        dc.SetTextColor(clr);
        dc.TextOut(x, y, Str);
        dc.SelectObject(pOld);
    };

    // axes
    line(slot(2), L + 20, T + 5, L + 20, B / 2 + 42);
    for (int y : {T + 30, T + 75, T + 120})
        line(slot(2), L + 20, y, M + 70, y);
    text(slot(1), 1, L + 100, T + 2, L"88.88");
    // rising and falling bars
    for (int k = 0; k < 5; ++k) {
        // Rising bars start at 20, 50, 80 and so on, falling ones at 35, 65 and so on, so the two
        // alternate. Each is 11 wide with its wick 5 in, at the middle.
        dc.FillSolidRect(L + 20 + 30 * k, T + 18, 11, 24, slot(3));
        line(slot(3), L + 25 + 30 * k, T + 13, L + 25 + 30 * k, T + 52);
    }
    for (int k = 0; k < 4; ++k) {
        dc.FillSolidRect(L + 35 + 30 * k, T + 27, 11, 24, slot(5));
        line(slot(5), L + 40 + 30 * k, T + 23, L + 40 + 30 * k, T + 65);
    }
    line(slot(4), L + 20, 100, L + 150, 100);
    // indicator lines
    for (int s = 17; s <= 32; ++s) {
        CPen Pen(PS_SOLID, 1, slot(s));
        CPen* pOld = dc.SelectObject(&Pen);
        const int xs[6] = {L + 20, L + 47, L + 74, L + 101, L + 128, L + 155};
        const int ys[6] = {63, 71, 55, 71, 55, 71};
        // Each colour's line sits 4 pixels below the previous one: number 17 starts at y 63 + 68 =
        // 131 and number 32 at 191.
        dc.MoveTo(xs[0], ys[0] + 4 * s);
        for (int i = 1; i < 6; ++i)
            dc.LineTo(xs[i], ys[i] + 4 * s);
        dc.SelectObject(pOld);
    }
    // table
    for (int i = 0; i <= 4; ++i)
        line(slot(12), L + 10, T + 170 + 23 * i, R - 10, T + 170 + 23 * i);
    // The five horizontals lie 23 apart, from 170 to 262, which fixes the ends of the verticals.
    // The two inner ones start at 193, leaving the first row undivided for the heading.
    line(slot(12), L + 10, T + 170, L + 10, T + 262);
    line(slot(12), L + 174, T + 170, L + 174, T + 262);
    line(slot(12), L + 64, T + 193, L + 64, T + 262);
    line(slot(12), L + 118, T + 193, L + 118, T + 262);
    text(slot(9), 2, L + 33, T + 171, L"0000 TEST");
    const CLanguage& Lg = CLanguage::GetInistance();
    const struct {
        int iSlot;
        int y;
        const wchar_t* pszKey;
        const wchar_t* pszLabel;
        const wchar_t* pszValue;
        const wchar_t* pszPercent;
    } rows[] = {
        {6, T + 197, L"DlgSetupSysFaceCheme_608_0", L"上涨字", L"99.99", L"99.99%"},
        {7, T + 219, L"DlgSetupSysFaceCheme_615_0", L"平盘字", L"66.66", L"66.66%"},
        {8, T + 241, L"DlgSetupSysFaceCheme_622_0", L"下跌字", L"33.33", L"33.33%"},
    };
    // Each row uses one colour for label, value and percentage, all in font 0; the heading uses
    // font 2 and the axis figure font 1.
    for (const auto& r : rows) {
        text(slot(r.iSlot), 0, L + 13, r.y, Lg.TranslateText(r.pszKey, r.pszLabel));
        text(slot(r.iSlot), 0, L + 73, r.y, r.pszValue);
        text(slot(r.iSlot), 0, L + 123, r.y, r.pszPercent);
    }
    dc.SetBkMode(iOldMode);
}
