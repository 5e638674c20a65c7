/*
 * Runs the modeless dialog for index-future signal alarms, with a settings page, a record grid and
 * reminder choices in one window. ShowPage switches pages by showing and hiding controls, while
 * the bar buttons are drawn in OnPaint, hit-tested in the mouse handlers and acted on in
 * OnCommand. The indicator choices live in m_abChecked and the grid only displays them; saving
 * turns them and the future check boxes into what the alarm centre stores and watches. The centre
 * reports back through its notify calls, and new records are queued under a mutex until the UI
 * thread takes them. Closing hides the window; destroying it deletes the object.
 */
#include "dialog/alarm/DlgFiAlarm.h"
#include "line5/Line5Program.h"

#include "alarm/FutureIndexSignalService.h"
#include "app/AppServices.h"
#include "dialog/alarm/AlarmTone.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/DlgIndexAlarm.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "afxdlgs.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"
#include "shellapi.h"
#include "winfile.h"

#include <algorithm>

namespace {

// Posted by OnNewAlarmRecord without any payload: the records themselves wait in m_Pending.
constexpr UINT kFiRecordsPending = WM_APP + 0x388;
// The order is shared: entry i is bound to m_aRadios[i] and gets text i of kRadioTexts. The last
// id lies outside the run 2041 to 2046, which is why the message map needs two ranges for one
// handler.
constexpr int kFiReminderIds[7] = {2041, 2042, 2043, 2044, 2045, 2046, 1266};
// These are bound to m_aLabels[2] to m_aLabels[6]; slots 0 and 1 are created in code.
constexpr int kFiLabelIds[5] = {2036, 2037, 2038, 2039, 2040};
// Periods are numbered from 1, so period p reads entry p - 1: period 4 is the 15 minute text.
const wchar_t* const kFiPeriodTexts[4] = {L"1分钟", L"3分钟", L"5分钟", L"15分钟"};
// A COLORREF holds blue in its high byte, so this is red 0x39, green 0x8F, blue 0xFF: a blue
// accent.
constexpr COLORREF kFiAccent = 0xFF8F39;

// GDI+ takes the channels separately and with an alpha, so a COLORREF has to be split here; 255
// makes it opaque.
Gdiplus::Color FiColor(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// The grid column of a period check: rising 1..4, falling 5..8.
int FiCheckColumn(bool bRise, int iPeriod) { return (bRise ? 0 : 4) + iPeriod; }

}  // namespace

// Index i ties four things together: the code here, the text in kFutureTexts, the control id
// kFirstFuture + i and the check box m_aChecks[1 + i]. Reorder both arrays or neither.
const wchar_t* const CDlgFiAlarm::kFutureCodes[4] = {L"THSIC0", L"TMHIC0", L"TMCHC0", L"THHIC0"};
const wchar_t* const CDlgFiAlarm::kFutureTexts[4] = {L"恒指当月 全日 THSICO", L"小恒指当月 全日 TMHIC0",
                                                     L"小国指当月 全日 TMCHC0", L"国企当月 全日 THHIC0"};

// The bar buttons have no entries here, since OnCommand picks their ids out before the map is
// searched for command handlers.
BEGIN_MESSAGE_MAP(CDlgFiAlarm, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CDlgFiAlarm::OnMouseLeave)
    ON_MESSAGE(kFiRecordsPending, &CDlgFiAlarm::OnRecordsPending)
    ON_CONTROL_RANGE(BN_CLICKED, 1266, 1266, &CDlgFiAlarm::OnReminderRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 2041, 2046, &CDlgFiAlarm::OnReminderRadio)
END_MESSAGE_MAP()

CDlgFiAlarm::CDlgFiAlarm(CFutureIndexAlarmCenter* pCenter, CAbsCenterManager* pCenterManager)
    : CDialogEx(IDD, nullptr, FALSE, RGB(255, 255, 255)), m_pCenterManager(pCenterManager),
      m_pCenter(pCenterManager ? pCenter : nullptr)
{
    // m_pCenter is kept only when a centre manager was passed too, so a non-null m_pCenter implies
    // a non-null m_pCenterManager. Without it the dialog still opens, but nothing is loaded or
    // stored.
    if (m_pCenter)
        m_pCenter->AddNotify(this);
}

CDlgFiAlarm::~CDlgFiAlarm()
{
    // Mirrors the constructor; otherwise the centre would go on holding a pointer to a destroyed
    // dialog.
    if (m_pCenter)
        m_pCenter->DelNotify(this);
}

BOOL CDlgFiAlarm::CreateHidden(CWnd* pParent) { return Create(IDD, pParent); }

// The object frees itself with its window, so it must be created with new, and nothing may touch a
// member after the delete.
void CDlgFiAlarm::PostNcDestroy()
{
    // The frame's pointer is cleared only if it still names this dialog, so one that already
    // points to another instance is left alone.
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (pMain->m_pDlgFiAlarm == this)
            pMain->m_pDlgFiAlarm = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

// Runs inside CDialogEx::OnInitDialog, so the radios and the template's labels are already bound
// when CreateControls sets their texts.
void CDlgFiAlarm::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    for (int i = 0; i < 7; ++i)
        DDX_Control(pDX, kFiReminderIds[i], m_aRadios[i]);
    for (int i = 0; i < 5; ++i)
        DDX_Control(pDX, kFiLabelIds[i], m_aLabels[2 + i]);
}

// The order of the steps matters. The size change below already sends WM_SIZE, but LayoutControls
// returns while there are no bar buttons, so it is called again once the controls exist. ApplySkin
// comes after both grids because it colours only windows that have been created.
BOOL CDlgFiAlarm::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // While this is null, OnCommand passes bar commands on unhandled and PopUpForRecord does
    // nothing.
    m_pMainWnd = AfxGetMainWnd();
    SetWindowPos(nullptr, 0, 0, 1100, 610, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    CreateControls();
    InitIndexGrid();
    InitRecordGrid();
    ShowPage(kTabSettings, true);
    LayoutControls();
    ApplySkin();
    // Only the template's labels; slots 0 and 1 got their size when they were created.
    for (int i = 2; i < 7; ++i)
        m_aLabels[i].SetFontSize(14);
    return TRUE;
}

BOOL CDlgFiAlarm::PreTranslateMessage(MSG* pMsg)
{
    // Escape and Enter would otherwise be turned into IDCANCEL and IDOK by the dialog's keyboard
    // handling; returning TRUE ends the message here.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

bool CDlgFiAlarm::IsWhiteSkin() const { return CSkinManager::GetSkinType() == 1; }

// The button starts with an empty rectangle, which LayoutControls fills in later. The map keeps it
// under its command id, and painting, hit testing and OnCommand all work from that map, so a
// button missing from it neither shows nor reacts.
void CDlgFiAlarm::AddBarButton(int iId, const wchar_t* pszSimplified, const wchar_t* pszTraditional)
{
    CNCButton Btn;
    Btn.CreateButton(pszSimplified, CRect(), this, nullptr, 1, UINT(iId), L"");
    Btn.SetCaption(pszTraditional, FALSE, 0);
    Btn.SetFont(gFontFactory.GetExistFontName(L"Arial"), 9.5f, 0);
    Btn.SetClientDC(TRUE);
    m_mapButtons[iId] = Btn;
}

void CDlgFiAlarm::CreateControls()
{
    AddBarButton(kTabSettings, L"预警设置", L"預警設置");
    AddBarButton(kTabRecords, L"预警记录", L"預警記錄");
    AddBarButton(kTabReminder, L"提醒设置", L"提醒設置");
    AddBarButton(kBtnIntro, L"功能介绍", L"功能介紹");
    AddBarButton(kBtnIntroImage, L"?", L"?");
    AddBarButton(kBtnApp, L"下载APP 登录后手机也可接收提醒", L"下載APP 登錄後手機也可接收提醒");
    AddBarButton(kBtnExport, L"导出", L"導出");
    AddBarButton(kBtnReset, L"重置", L"重置");
    AddBarButton(kBtnCancel, L"取消", L"取消");
    AddBarButton(kBtnSave, L"保存", L"保存");
    AddBarButton(kBtnIndexIntro, L"?", L"?");
    m_mapButtons[kBtnIntro].SetTextOffPos(-8, 0);
    // The help and app buttons need their configured pages.
    const bool bIntro = !UrlParser(L"alias://functionIntroduction").GetUrl().IsEmpty();
    m_mapButtons[kBtnIntro].EnableButton(bIntro);
    m_mapButtons[kBtnIntroImage].EnableButton(bIntro);
    m_mapButtons[kBtnIndexIntro].EnableButton(!UrlParser(L"alias://alarmIndexDescribe").GetUrl().IsEmpty());
    m_mapButtons[kBtnApp].EnableButton(!UrlParser(L"alias://loadApp").GetUrl().IsEmpty());

    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfWeight = 400;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x12;
    wcscpy(lf.lfFaceName, L"宋体");
    // Slot 0 is the alarm switch, which sits in the bar on each page. The futures follow it, so
    // future i is m_aChecks[1 + i] throughout.
    m_aChecks[0].Create(LgConvertTS(L"开启预警"), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(), this, kBtnEnable);
    for (int i = 0; i < 4; ++i)
        m_aChecks[1 + i].Create(LgConvertTS(kFutureTexts[i]), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(), this,
                                kFirstFuture + i);
    m_aLabels[0].Create(LgConvertTS(L"预警期指"), WS_CHILD | WS_VISIBLE, CRect(), this, kLabelFutures);
    m_aLabels[1].Create(LgConvertTS(L"预警指标"), WS_CHILD | WS_VISIBLE, CRect(), this, kLabelIndexes);
    m_aLabels[0].SetFontSize(14);
    m_aLabels[1].SetFontSize(14);
    // In the order of kFiReminderIds: entry 3 is the custom tone, id 2044, and entry 6 is "off",
    // id 1266.
    static const wchar_t* const kRadioTexts[7] = {L"仅记录不提示", L"弹出对话框提示", L"默认提示音", L"自定义提示音",
                                                  L"无声音", L"开启", L"关闭"};
    for (int i = 0; i < 7; ++i)
        if (m_aRadios[i].GetSafeHwnd())
            m_aRadios[i].SetWindowText(LgConvertTS(kRadioTexts[i]));
}

// ---- the indicator grid ----

std::vector<T_FutureAlarmIndexDef> CDlgFiAlarm::IndexDefs()
{
    // The type says which directions an indicator offers: 0 rising only, 1 falling only, 2 both.
    // The position is the row index of m_abChecked, and the name is what GetIndexCode looks up, so
    // a new or renamed entry needs a matching branch there.
    static const struct {
        const wchar_t* name;
        int type;
        const wchar_t* tip;
    } kDefs[kIndexCount] = {
        {L"Stelmar指标", 2, L"Stelmar指标是交易系统模拟指标，会发出趋势转折点以及趋势强度，趋势转折点会有上下箭头提示（在K线图使用此指标时能看到箭头提示），此指标如配合量能指标准确率将会更高，比如可和主力吸筹或出货配合"},
        {L"Brisca", 2, L"Brisca是趨勢性指標，主要根據價格趨勢變化判断後市機會，↑力量强劲时以黄带表示，↓力量强劲时以蓝带表示，趋势转折时会有红绿箭头表示"},
        {L"主力吸筹2", 0, L"主力吸籌2是能量型指標，係根據歷史交易情況、市場獲利盤變化估算有無資金進場吸籌；判斷時一般以 100 為參考臨界值（即 X 線）,同時兼顧柱狀圖嘅密集程度，越密集、越高， 則代表主力吸籌力度越大"},
        {L"主力出货", 1, L"主力出货是能量型指標，係根據歷史交易情況、市場獲利盤變化估算有無資金進場出货；判斷時一般以 100 為參考臨界值（即 X 線）,同時兼顧柱狀圖嘅密集程度，越密集、越高， 則代表主力出货力度越大。"},
        {L"MACD", 2, L"↑：快线（DIFF）上穿慢线（DEA），↓：快线（DIFF）下穿慢线（DEA）"},
        {L"KDJ", 2, L"↑：K线上穿D线，且K值<20，↓：K线下穿D线，且D值>80"},
    };
    // Built anew on each call, so that names and tips come out in the interface language of the
    // moment; BuildIndexGrid relies on this after a language change.
    std::vector<T_FutureAlarmIndexDef> a;
    for (const auto& d : kDefs)
        a.push_back({LgConvertTS(d.name), LgConvertTS(d.tip), {1, 2, 3, 4}, d.type});
    return a;
}

CString CDlgFiAlarm::GetIndexCode(const CString& StrName)
{
    // Callers pass names already converted for the interface, while the literals below are
    // Simplified, so the name is converted before comparing. A name that matches none gives an
    // empty code.
    const CString s = CLanguage::ConvertTS(StrName, TRUE);
    if (s == L"Stelmar指标")
        return L"tqzn";
    if (s == L"主力吸筹2")
        return L"zlxc2";
    if (s == L"主力出货")
        return L"zlch";
    if (s == L"MACD")
        return L"macd";
    if (s == L"KDJ")
        return L"kdj";
    if (s == L"Brisca")
        return L"brc";
    return CString();
}

// Turns a signal code into its display name, ignoring case. MACD and KDJ are named by their cross:
// "macd" with direction 1 gives "MACD-金叉", with direction 2 "MACD-死叉", and with any other
// direction an empty string. Unknown codes are empty too.
CString CDlgFiAlarm::GetSignalName(const CString& StrCode, int iDirection)
{
    // This branch returns in each case, so the two programs know different codes: "jjs" is named
    // only here, "tqzn" and "brc" only below.
    if (IsLine5Program()) {
        // krvnmain's names, shown as they stand; "ziro" has none of its own here (the view
        // configuration names no such indicator).
        if (StrCode.CompareNoCase(L"jjs") == 0)
            return L"狙擊手";
        if (StrCode.CompareNoCase(L"zlxc2") == 0)
            return L"主力吸籌2";
        if (StrCode.CompareNoCase(L"zlch") == 0)
            return L"主力出貨";
        const bool bMacd = StrCode.CompareNoCase(L"macd") == 0, bKdj = StrCode.CompareNoCase(L"kdj") == 0;
        if ((bMacd || bKdj) && (iDirection == 1 || iDirection == 2))
            return CString(bMacd ? L"MACD-" : L"KDJ-") + (iDirection == 1 ? L"金叉" : L"死叉");
        return CString();
    }
    if (StrCode.CompareNoCase(L"tqzn") == 0)
        return L"Stelmar指标";
    // Simplified here; the grid shows them in the interface's script.
    if (StrCode.CompareNoCase(L"brc") == 0)
        return L"Brisca";
    if (StrCode.CompareNoCase(L"zlxc2") == 0)
        return L"主力吸筹2";
    if (StrCode.CompareNoCase(L"zlch") == 0)
        return L"主力出货";
    const bool bMacd = StrCode.CompareNoCase(L"macd") == 0, bKdj = StrCode.CompareNoCase(L"kdj") == 0;
    if ((bMacd || bKdj) && (iDirection == 1 || iDirection == 2)) {
        CString s = bMacd ? L"MACD-" : L"KDJ-";
        s += iDirection == 1 ? L"金叉" : L"死叉";
        return LgConvertTS(s);
    }
    return CString();
}

// Gives the period's number, not its minutes: period 4 becomes "4", not "15". Outside 1 to 4 the
// text is empty. SaveAlarmSettings joins these into its comma lists.
CString CDlgFiAlarm::PeriodToText(int iPeriod)
{
    if (iPeriod < 1 || iPeriod > 4)
        return CString();
    CString s;
    s.Format(L"%d", iPeriod);
    return s;
}

void CDlgFiAlarm::InitIndexGrid()
{
    // Created with an empty rectangle; LayoutControls gives the grid its place and column widths.
    if (!m_IndexGrid.Create(CRect(), this, kIndexGrid, 0x50010000))
        return;
    m_IndexGrid.SetTextColor(0x6464C8);
    m_IndexGrid.SetTextBkColor(0xF9F9F9);
    m_IndexGrid.SetBkColor(0xF9F9F9);
    m_IndexGrid.SetHeaderSort(FALSE);
    m_IndexGrid.SetGridLines(GVL_BOTH);
    m_IndexGrid.SetRowHeightFixed(TRUE);
    m_IndexGrid.SetAutoHideFragmentaryCell(FALSE);
    m_IndexGrid.SetFont(GetFont());
    m_IndexGrid.DeleteAllItems();
    m_IndexGrid.SetColumnCount(10);
    // Row 0 is the header, so indicator r sits in grid row r + 1. BuildIndexGrid refuses to fill a
    // grid with any other row count.
    m_IndexGrid.SetRowCount(1 + kIndexCount);
    m_IndexGrid.SetFixedRowCount(1);
    m_IndexScroll.Create(0x50000101, this, CRect(), kIndexScroll);
    m_IndexScroll.SetScrollRange(0, 100);
    m_IndexScroll.SetOwnerWnd(&m_IndexGrid);
    // There is no horizontal bar: LayoutControls lets the last column take up the remaining width.
    m_IndexGrid.SetScrollBar(nullptr, &m_IndexScroll);
    BuildIndexGrid();
}

// Rewrites texts, colours and formats without touching m_abChecked, so it can run again after a
// language change and the user's choices stay.
void CDlgFiAlarm::BuildIndexGrid()
{
    if (!::IsWindow(m_IndexGrid.GetSafeHwnd()) || m_IndexGrid.GetRowCount() != 1 + kIndexCount)
        return;
    m_IndexGrid.SetItemText(0, 0, LgConvertTS(L"指标"));
    for (int p = 1; p <= 4; ++p) {
        // With p = 3 the rising header goes to column 3 and the falling one to column 7.
        m_IndexGrid.SetItemText(0, FiCheckColumn(true, p), L"↑ " + LgConvertTS(kFiPeriodTexts[p - 1]));
        m_IndexGrid.SetItemText(0, FiCheckColumn(false, p), L"↓ " + LgConvertTS(kFiPeriodTexts[p - 1]));
    }
    m_IndexGrid.SetItemText(0, 9, LgConvertTS(L"说明"));
    for (int c = 0; c < 10; ++c)
        m_IndexGrid.SetItemFormat(0, c, 0x825);
    m_IndexGrid.SetRowHeight(0, 30);
    const std::vector<T_FutureAlarmIndexDef> aDefs = IndexDefs();
    for (int r = 0; r < kIndexCount; ++r) {
        m_IndexGrid.SetRowHeight(r + 1, 66);
        m_IndexGrid.SetItemText(r + 1, 0, aDefs[size_t(r)].m_StrName);
        // The direction type is kept as item data of the name cell. RefreshIndexRow reads it from
        // there, so it has to be set before the call at the end of this loop.
        m_IndexGrid.SetItemData(r + 1, 0, aDefs[size_t(r)].m_iRiseFallType);
        m_IndexGrid.SetItemFgColour(r + 1, 0, 0x141414);
        m_IndexGrid.SetItemText(r + 1, 9, aDefs[size_t(r)].m_StrTip);
        m_IndexGrid.SetItemFormat(r + 1, 9, 0x814);
        m_IndexGrid.SetItemFormat(r + 1, 0, 0x825);
        RefreshIndexRow(r);
    }
    m_IndexGrid.Refresh();
}

// Redraws the eight check cells of one indicator from m_abChecked; iRow counts from 0 without the
// header. It does not repaint the grid, which is left to the callers.
void CDlgFiAlarm::RefreshIndexRow(int iRow)
{
    if (!::IsWindow(m_IndexGrid.GetSafeHwnd()) || iRow < 0 || iRow >= kIndexCount)
        return;
    const int iType = int(m_IndexGrid.GetItemData(iRow + 1, 0));
    for (int g = 0; g < 2; ++g) {
        // g is 0 for rising and 1 for falling, the same values as the one-sided types. For type 0
        // the group g = 1 is not offered, so columns 5 to 8 stay blank instead of showing empty
        // boxes.
        const bool bOffered = iType == 2 || iType == g;
        for (int p = 1; p <= 4; ++p) {
            const int c = FiCheckColumn(g == 0, p);
            m_IndexGrid.SetItemText(iRow + 1, c, bOffered ? (m_abChecked[iRow][g][p - 1] ? L"☑" : L"☐") : L"");
            m_IndexGrid.SetItemFormat(iRow + 1, c, 0x825);
            m_IndexGrid.SetItemFgColour(iRow + 1, c, m_abChecked[iRow][g][p - 1] ? kFiAccent : IsWhiteSkin() ? 0x141414 : 0xA0A0A0);
        }
    }
}

// Lists the checked periods of one direction in rising order: marks on the first and third period
// give {1, 3}. A row out of range gives an empty list.
std::vector<int> CDlgFiAlarm::GetCheckedPeriods(int iRow, bool bRise) const
{
    std::vector<int> a;
    if (iRow < 0 || iRow >= kIndexCount)
        return a;
    for (int p = 1; p <= 4; ++p)
        if (m_abChecked[iRow][bRise ? 0 : 1][p - 1])
            a.push_back(p);
    return a;
}

// Replaces both directions of a row rather than adding to them. Periods outside 1 to 4 are
// dropped, and the grid still needs an Invalidate from the caller.
void CDlgFiAlarm::SetCheckedPeriods(int iRow, const std::vector<int>& aRise, const std::vector<int>& aFall)
{
    if (iRow < 0 || iRow >= kIndexCount)
        return;
    const int iType = IndexDefs()[size_t(iRow)].m_iRiseFallType;
    for (int g = 0; g < 2; ++g) {
        for (bool& b : m_abChecked[iRow][g])
            b = false;
        // Tested after the clearing, so a direction the indicator does not offer ends up unchecked
        // even if the given list names periods for it.
        if (iType != 2 && iType != g)
            continue;
        for (int p : g == 0 ? aRise : aFall)
            if (p >= 1 && p <= 4)
                m_abChecked[iRow][g][p - 1] = true;
    }
    RefreshIndexRow(iRow);
}

void CDlgFiAlarm::TogglePeriod(int iRow, bool bRise, int iPeriod)
{
    if (iRow < 0 || iRow >= kIndexCount || iPeriod < 1 || iPeriod > 4)
        return;
    const int iType = IndexDefs()[size_t(iRow)].m_iRiseFallType;
    // The blank cells of a one-sided indicator can be clicked as well; without this test they
    // would set marks that are saved but never seen.
    if (iType != 2 && iType != (bRise ? 0 : 1))
        return;
    bool& b = m_abChecked[iRow][bRise ? 0 : 1][iPeriod - 1];
    b = !b;
    RefreshIndexRow(iRow);
    if (::IsWindow(m_IndexGrid.GetSafeHwnd()))
        m_IndexGrid.Invalidate();
}

bool CDlgFiAlarm::IsFutureChecked(int i) const
{
    // The range test also protects slot 0: an index of -1 would otherwise read the alarm switch. A
    // check box not yet created counts as unchecked.
    return i >= 0 && i < 4 && m_aChecks[1 + i].GetSafeHwnd() && m_aChecks[1 + i].GetCheck() == BST_CHECKED;
}

void CDlgFiAlarm::SetFutureChecked(int i, bool b)
{
    if (i >= 0 && i < 4 && m_aChecks[1 + i].GetSafeHwnd())
        m_aChecks[1 + i].SetCheck(b ? BST_CHECKED : BST_UNCHECKED);
}

bool CDlgFiAlarm::IsAlarmSwitchChecked() const
{
    return m_aChecks[0].GetSafeHwnd() && m_aChecks[0].GetCheck() == BST_CHECKED;
}

void CDlgFiAlarm::SetAlarmSwitchChecked(bool b)
{
    if (m_aChecks[0].GetSafeHwnd())
        m_aChecks[0].SetCheck(b ? BST_CHECKED : BST_UNCHECKED);
}

// Marks the futures that the centre's alarm map holds; it sets checks and clears none.
void CDlgFiAlarm::RestoreMerchChecks()
{
    if (!m_pCenterManager || !m_pCenter)
        return;
    CFutureIndexAlarmCenter::AlarmMap Map;
    m_pCenter->GetAlarmMap(Map);
    for (const auto& Entry : Map) {
        CMerch* pMerch = Entry.first;
        // The code alone is not enough, because another market may use the same one; only
        // merchandise of the futures market is compared.
        if (!pMerch || pMerch->GetMarketId() != CFutureIndexAlarmCenter::kFutureMarketId)
            continue;
        for (int i = 0; i < 4; ++i)
            if (pMerch->GetCode() == kFutureCodes[i])
                SetFutureChecked(i, true);
    }
}

void CDlgFiAlarm::RestoreIndexChecks()
{
    if (!m_pCenter)
        return;
    CFutureIndexAlarmCenter::AlarmMap Map;
    m_pCenter->GetAlarmMap(Map);
    if (Map.empty())
        return;
    // The first entry can stand for the whole map, because SaveAlarmSettings gives each chosen
    // future the same condition. An empty map has returned above, leaving the grid as it is.
    const T_FutureIndexAlarmCondition& Cond = Map.begin()->second;
    const std::vector<T_FutureAlarmIndexDef> aDefs = IndexDefs();
    for (int r = 0; r < kIndexCount; ++r)
        for (const T_FutureIndexAlarmItem& Item : Cond.m_aItems)
            if (Item.m_StrIndexKey == GetIndexCode(aDefs[size_t(r)].m_StrName))
                SetCheckedPeriods(r, Item.m_aFirstPeriods, Item.m_aSecondPeriods);
    if (::IsWindow(m_IndexGrid.GetSafeHwnd()))
        m_IndexGrid.Invalidate();
}

// Clears only the choices on the page. The alarm switch keeps its state, and the centre learns of
// the reset when the user saves.
void CDlgFiAlarm::ResetConditions()
{
    for (int i = 0; i < 4; ++i)
        SetFutureChecked(i, false);
    for (int r = 0; r < kIndexCount; ++r)
        SetCheckedPeriods(r, {}, {});
    if (::IsWindow(m_IndexGrid.GetSafeHwnd()))
        m_IndexGrid.Invalidate();
}

// Collects the page into one record for the centre to save, then rebuilds the centre's live
// conditions from the same choices. Without a centre it returns false and shows no message.
bool CDlgFiAlarm::SaveAlarmSettings()
{
    auth::T_FutureAlarmMerchAndIndexInfo Info;
    const std::vector<T_FutureAlarmIndexDef> aDefs = IndexDefs();
    // Builds the comma list of a direction: {1, 3, 4} becomes "1,3,4", and no periods become an
    // empty string.
    auto join = [](const std::vector<int>& a) {
        CString s;
        for (int p : a) {
            if (!s.IsEmpty())
                s += L",";
            s += PeriodToText(p);
        }
        return s;
    };
    // Each indicator is sent, including those without a single mark, whose two lists are then
    // empty.
    for (int r = 0; r < kIndexCount; ++r)
        Info.m_aIndexInfo.push_back(
            {GetIndexCode(aDefs[size_t(r)].m_StrName), join(GetCheckedPeriods(r, true)), join(GetCheckedPeriods(r, false))});
    Info.m_bEnabled = IsAlarmSwitchChecked();
    if (!m_pCenterManager || !m_pCenter)
        return false;
    std::vector<CMerch*> aChosen;
    CMerchManager* pMerchs = m_pCenterManager->GetMerchManager();
    for (int i = 0; i < 4; ++i) {
        CMerch* pMerch = pMerchs ? pMerchs->FindMerch(kFutureCodes[i], CFutureIndexAlarmCenter::kFutureMarketId) : nullptr;
        // A checked future that the merchandise manager does not find is left out of both the
        // saved codes and the live conditions, so the two stay in step.
        if (IsFutureChecked(i) && pMerch) {
            aChosen.push_back(pMerch);
            if (!Info.m_StrMerchCodes.IsEmpty())
                Info.m_StrMerchCodes += L",";
            Info.m_StrMerchCodes += kFutureCodes[i];
        }
    }
    const bool bSaved = m_pCenter->SaveFutureAlarmMerchAndIndexInfo(&Info);
    // The old entries go first, or a future that was just unchecked would keep its alarm. The
    // rebuild follows the page whatever bSaved says; the result only picks the message and the
    // return value.
    m_pCenter->ClearAlarmMerchs();
    for (CMerch* pMerch : aChosen)
        BuildAlarmCondition(pMerch);
    Toast(bSaved ? L"保存预警设置成功！" : L"保存预警设置失败！");
    return bSaved;
}

void CDlgFiAlarm::BuildAlarmCondition(CMerch* pMerch)
{
    if (!pMerch || !m_pCenter)
        return;
    T_FutureIndexAlarmCondition Cond;
    const std::vector<T_FutureAlarmIndexDef> aDefs = IndexDefs();
    // Rising periods go in before falling ones, the order in which RestoreIndexChecks reads them
    // back as m_aFirstPeriods and m_aSecondPeriods. Indicators without marks are added with empty
    // lists.
    for (int r = 0; r < kIndexCount; ++r)
        Cond.m_aItems.push_back({GetIndexCode(aDefs[size_t(r)].m_StrName), GetCheckedPeriods(r, true), GetCheckedPeriods(r, false)});
    m_pCenter->AddAlarmMerch(pMerch, Cond);
}

void CDlgFiAlarm::Toast(const CString& StrText)
{
    // A hook set here takes the place of the toast and receives the text as written, before
    // conversion to the interface's script.
    if (m_fnToast)
        m_fnToast(StrText);
    else
        ShowToastMessage(LgConvertTS(StrText), 0, 2000);
}

// ---- the record grid ----

void CDlgFiAlarm::InitRecordGrid()
{
    if (!m_RecordGrid.Create(CRect(), this, kRecordGrid, 0x50010000))
        return;
    m_RecordGrid.SetTextColor(0x6464C8);
    m_RecordGrid.SetTextBkColor(0xF9F9F9);
    m_RecordGrid.SetBkColor(0xF9F9F9);
    m_RecordGrid.SetHeaderSort(FALSE);
    m_RecordGrid.SetGridLines(GVL_BOTH);
    m_RecordGrid.SetRowHeightFixed(TRUE);
    m_RecordGrid.SetAutoHideFragmentaryCell(FALSE);
    m_RecordGrid.SetFont(GetFont());
    m_RecordGrid.DeleteAllItems();
    m_RecordGrid.SetColumnCount(8);
    // The grid starts with its header alone; InsertRecordRow takes a count of 1 to mean that there
    // are no records yet.
    m_RecordGrid.SetRowCount(1);
    m_RecordGrid.SetFixedRowCount(1);
    m_RecordHScroll.Create(0x50000100, this, CRect(), kRecordHScroll);
    m_RecordHScroll.SetScrollRange(0, 10);
    m_RecordVScroll.Create(0x50000101, this, CRect(), kRecordVScroll);
    m_RecordVScroll.SetScrollRange(0, 10);
    // The scroll bars are windows beside the grid, not parts of it, so ShowPage and LayoutControls
    // have to show, hide and move them along with it.
    m_RecordHScroll.SetOwnerWnd(&m_RecordGrid);
    m_RecordVScroll.SetOwnerWnd(&m_RecordGrid);
    m_RecordGrid.SetScrollBar(&m_RecordHScroll, &m_RecordVScroll);
    SetRecordHeader();
}

// Also called after language and skin changes, as it touches only row 0. The titles must stay in
// the column order of FillRecordRow, and column 7 is the one OnNotify treats as a link.
void CDlgFiAlarm::SetRecordHeader()
{
    if (!::IsWindow(m_RecordGrid.GetSafeHwnd()))
        return;
    static const wchar_t* const kHeaders[8] = {L"时间", L"代码", L"名称", L"周期", L"标识", L"指标", L"触发价", L"操作"};
    for (int c = 0; c < 8; ++c) {
        m_RecordGrid.SetItemText(0, c, LgConvertTS(kHeaders[c]));
        m_RecordGrid.SetItemFormat(0, c, 0x825);
    }
    m_RecordGrid.SetRowHeight(0, 35);
}

CMerch* CDlgFiAlarm::FindMerch(const T_FutureAlarmRecord& Record) const
{
    CMerchManager* pMerchs = m_pCenterManager ? m_pCenterManager->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(Record.m_StrCode, Record.m_iMarketId) : nullptr;
}

// Writes one record into an existing row. An unknown period or direction leaves its cell empty,
// and the price is shown with two decimals, so 18250.5 reads "18250.50".
void CDlgFiAlarm::FillRecordRow(int iRow, const T_FutureAlarmRecord& Record, CMerch* pMerch)
{
    CString StrPrice;
    StrPrice.Format(L"%.2f", Record.m_fPrice);
    const CString aTexts[8] = {Record.m_StrTime,
                               Record.m_StrCode,
                               pMerch ? CUtilTool::GetMerchNameUseLanguage(pMerch, 0) : CString(),
                               Record.m_iPeriod >= 1 && Record.m_iPeriod <= 4 ? LgConvertTS(kFiPeriodTexts[Record.m_iPeriod - 1]) : CString(),
                               Record.m_iDirection == 1 ? L"↑" : Record.m_iDirection == 2 ? L"↓" : L"",
                               IsLine5Program() ? GetSignalName(Record.m_StrSignal, Record.m_iDirection)
                                                : LgConvertTS(GetSignalName(Record.m_StrSignal, Record.m_iDirection)),
                               StrPrice,
                               LgConvertTS(L"查看走势")};
    for (int c = 0; c < 8; ++c) {
        m_RecordGrid.SetItemText(iRow, c, aTexts[c]);
        m_RecordGrid.SetItemFormat(iRow, c, 0x825);
        // Resets the colour first, since a refill reuses rows; the direction and link cells get
        // their own colours below.
        m_RecordGrid.SetItemFgColour(iRow, c, CLR_DEFAULT);
    }
    // The row remembers its record by id, because row numbers shift each time a record is inserted
    // at the top. OnNotify reads the id back from this cell.
    m_RecordGrid.SetItemData(iRow, 0, Record.m_iId);
    // The direction reads as a rise or fall sign; sorted rising above falling.
    m_RecordGrid.SetItemFgColour(iRow, 4, Record.m_iDirection == 1 ? RGB(232, 40, 40) : RGB(0, 160, 60));
    m_RecordGrid.SetItemData(iRow, 4, Record.m_iDirection == 1 ? 1 : 0);
    m_RecordGrid.SetItemFgColour(iRow, 7, kFiAccent);
}

// Puts a new record at the top of the grid. It returns true only if a row was really added;
// TakePendingRecords relies on this to pop up for shown records only.
bool CDlgFiAlarm::InsertRecordRow(const T_FutureAlarmRecord& Record)
{
    if (!::IsWindow(m_RecordGrid.GetSafeHwnd()))
        return false;
    CMerch* pMerch = FindMerch(Record);
    if (!pMerch)
        return false;
    const int iBefore = m_RecordGrid.GetRowCount();
    // The count includes the header. With the header alone the row is appended; otherwise it goes
    // in at index 1, above the earlier records.
    const int iRow = iBefore <= 1 ? m_RecordGrid.InsertRow(L"", -1) : m_RecordGrid.InsertRow(L"", 1);
    // The limit counts the header too. A grid that was already full has one row too many after the
    // insert, so the bottom one is removed.
    if (iBefore >= kMaxRecordRows)
        m_RecordGrid.DeleteRow(m_RecordGrid.GetRowCount() - 1);
    FillRecordRow(iRow, Record, pMerch);
    m_RecordGrid.SetRowHeight(iRow, 35);
    m_RecordGrid.Invalidate();
    m_RecordGrid.UpdateWindow();
    return true;
}

void CDlgFiAlarm::FillRecordGrid()
{
    if (!m_pCenter || !::IsWindow(m_RecordGrid.GetSafeHwnd()))
        return;
    // This local list has to live until the rows are filled, since aRows below keeps pointers into
    // it.
    const std::vector<T_FutureAlarmRecord> aRecords = m_pCenter->GetAlarmRecord();
    if (aRecords.empty())
        return;
    // The rows are the list, its first record at the top (at most 9,999 of them); records of
    // a merchandise we do not know are left out.
    std::vector<std::pair<const T_FutureAlarmRecord*, CMerch*>> aRows;
    for (const T_FutureAlarmRecord& r : aRecords) {
        // One less than the limit, because the header takes a row as well.
        if (int(aRows.size()) >= kMaxRecordRows - 1)
            break;
        if (CMerch* pMerch = FindMerch(r))
            aRows.push_back({&r, pMerch});
    }
    // Counted first and sized once: the unknown merchandise has already been dropped, so no empty
    // rows are left between the records.
    m_RecordGrid.SetRowCount(1 + int(aRows.size()));
    for (size_t i = 0; i < aRows.size(); ++i)
        FillRecordRow(int(i) + 1, *aRows[i].first, aRows[i].second);
    for (int r = 0; r < m_RecordGrid.GetRowCount(); ++r)
        m_RecordGrid.SetRowHeight(r, 35);
    m_RecordGrid.Invalidate();
}

void CDlgFiAlarm::RefillRecordGrid() { FillRecordGrid(); }

// Reads the parts from fixed positions: year at 0, month at 5, day at 8, hour at 11, minute at 14,
// second at 17. The separators are not checked. Blank text returns false and leaves Time alone.
bool CDlgFiAlarm::ParseRecordTime(const CString& StrText, CGmtTime& Time)
{
    CString s = StrText;
    // Leading blanks would shift each fixed position below.
    s.TrimLeft();
    if (s.IsEmpty())
        return false;
    auto at = [&](int iStart, int iLen) { return _wtoi(s.Mid(iStart, iLen)); };
    struct tm t {};
    // struct tm counts years from 1900 and months from 0. The fields are then read as GMT and
    // moved back eight hours, so the PC's time zone plays no part: 09:30 in the text becomes 01:30
    // GMT.
    t.tm_year = at(0, 4) - 1900;
    t.tm_mon = at(5, 2) - 1;
    t.tm_mday = at(8, 2);
    t.tm_hour = at(11, 2);
    t.tm_min = at(14, 2);
    t.tm_sec = at(17, 2);
    // China time is GMT + 8 hours.
    Time = CGmtTime(_mkgmtime64(&t) - 8 * 3600);
    return true;
}

// Opens the chart for the record last selected in the grid; without a selection it does nothing.
void CDlgFiAlarm::OpenRecordTrend()
{
    if (!m_iSelectedRecordId || !m_pCenter)
        return;
    const std::vector<T_FutureAlarmRecord> aRecords = m_pCenter->GetAlarmRecord();
    // Looked up again by id, because the centre's list may have changed since the selection. If
    // the record has gone, nothing opens.
    auto it = std::find_if(aRecords.begin(), aRecords.end(),
                           [&](const T_FutureAlarmRecord& r) { return r.m_iId == m_iSelectedRecordId; });
    if (it == aRecords.end())
        return;
    const T_FutureAlarmRecord& r = *it;
    const int iPeriod = r.m_iPeriod >= 1 && r.m_iPeriod <= 4 ? r.m_iPeriod : 0;
    CGmtTime Time;
    ParseRecordTime(r.m_StrTime, Time);
    const CString StrName = GetSignalName(r.m_StrSignal, r.m_iDirection);
    // By default the main chart shows "MA" and the signal's own indicator goes below it; the
    // branches adjust this for particular codes.
    CString StrMain = L"MA", StrSub = StrName;
    bool bOwn = false;
    // These two belong in the main chart, so they replace "MA" there and volume takes the lower
    // one.
    if (r.m_StrSignal == L"tqzn" || r.m_StrSignal == L"brc") {
        StrMain = StrName;
        StrSub = L"VOL";
        bOwn = true;
    } else if (r.m_StrSignal.CompareNoCase(L"macd") == 0 || r.m_StrSignal.CompareNoCase(L"kdj") == 0) {
        // The display name carries the cross, such as "MACD-金叉", which is not an indicator name,
        // so the code in capitals, "MACD", is used instead.
        StrSub = r.m_StrSignal;
        StrSub.MakeUpper();
    }
    CDlgIndexAlarm Dlg(nullptr);
    Dlg.SetAlarmInfo(FindMerch(r), StrMain, StrSub, iPeriod, Time, bOwn, r.m_iDirection == 1);
    Dlg.DoModal();
}

// Writes the records to StrPath in one of two ways. Without a server address aRecords is written
// locally as CSV; with one the server's export is downloaded and aRecords is not used. Returns
// false for an empty path and for any failed step.
bool CDlgFiAlarm::ExportRecordsTo(const CString& StrServer, const CString& StrSession, bool bChinese,
                                  const CString& StrPath, const std::vector<T_FutureAlarmRecord>& aRecords)
{
    if (StrPath.IsEmpty())
        return false;
    if (StrServer.IsEmpty())
        return CFutureIndexSignalService::WriteRecordsCsv(StrPath, aRecords, [](const T_FutureAlarmRecord& r) {
            return LgConvertTS(GetSignalName(r.m_StrSignal, r.m_iDirection));
        });
    UrlParser Url(StrServer + L"/msg/futures_waring/record_list_export");
    Url.SetQueryValue(L"sessionCode", StrSession);
    CString StrLang;
    StrLang.Format(L"%d", bChinese ? 0 : 1);
    Url.SetQueryValue(L"lang", StrLang);
    const CString StrAddress = Url.GetUrl();
    const CString StrScheme = Url.GetScheme();
    // Only http and https addresses are requested; an address of another scheme counts as a failed
    // export.
    if (StrAddress.IsEmpty() || (StrScheme.CompareNoCase(L"http") != 0 && StrScheme.CompareNoCase(L"https") != 0))
        return false;
    // Into a file of its own first: a failed or partial download never touches the target.
    const CString StrTemp = StrPath + L".download";
    ::DeleteFileW(StrTemp);
    WebClient Client("Mozilla/5.0");
    Client.SetTimeouts(100, 200);
    // Each failure removes the temporary file again, so nothing is left beside the user's target.
    if (!Client.DownloadFile(StrAddress, StrTemp)) {
        ::DeleteFileW(StrTemp);
        return false;
    }
    // The temporary file lies in the target's own folder and so on the same volume, which a move
    // without MOVEFILE_COPY_ALLOWED needs. An existing target is replaced only here, after the
    // download has succeeded.
    if (!::MoveFileExW(StrTemp, StrPath, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(StrTemp);
        return false;
    }
    return true;
}

void CDlgFiAlarm::ExportRecords()
{
    const CTime Now = CTime::GetCurrentTime();
    CString StrTime, StrName;
    StrTime.Format(L"%02d年%d月%d日%d时%d分%d秒", Now.GetYear(), Now.GetMonth(), Now.GetDay(), Now.GetHour(),
                   Now.GetMinute(), Now.GetSecond());
    StrName.Format(L"%s%s.csv", LgConvertTS(L"期指预警").GetString(), StrTime.GetString());
    CFileDialog Dlg(FALSE, L"csv", StrName, 0x8, LgConvertTS(L"CSV文件(*.csv)|*.csv||"), this);
    if (Dlg.DoModal() != IDOK)
        return;
    // The session code for the server comes from the main frame, so without one there is no
    // export. Cancelling the file dialog has already returned without a message.
    auto* pMain = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!pMain)
        return;
    T_UserInfoRecord Info;
    pMain->GetUserInfo(Info);
    const bool bOk = ExportRecordsTo(UrlParser(L"alias://authServer").GetUrl(), Info.m_StrSessionCode,
                                     CLanguage::GetInistance().IsChinese(), Dlg.GetPathName(),
                                     m_pCenter ? m_pCenter->GetAlarmRecord() : std::vector<T_FutureAlarmRecord>());
    Toast(bOk ? L"导出数据成功." : L"导出数据失败.");
}

// ---- the centre's notifications ----

void CDlgFiAlarm::OnNewAlarmRecord(T_FutureAlarmRecord Record)
{
    // On the push thread: the row and the pop-up belong to the UI thread.
    bool bPost = false;
    {
        // The flag is tested and set under the same lock as the queue, so only one message is
        // under way at a time. Three records arriving before the UI thread runs cause one post and
        // are then taken together.
        std::lock_guard<std::mutex> Guard(m_PendingMutex);
        m_Pending.push_back(Record);
        bPost = !m_bPendingPosted;
        m_bPendingPosted = true;
    }
    // Posted rather than sent, so the push thread does not wait for the UI, and after the lock is
    // released.
    if (bPost && ::IsWindow(m_hWnd))
        ::PostMessage(m_hWnd, kFiRecordsPending, 0, 0);
}

LRESULT CDlgFiAlarm::OnRecordsPending(WPARAM, LPARAM)
{
    TakePendingRecords();
    return 0;
}

void CDlgFiAlarm::TakePendingRecords()
{
    std::deque<T_FutureAlarmRecord> Records;
    {
        // Taking the queue and clearing the flag form one step: a record pushed afterwards finds
        // the flag down and posts a new message. The swap keeps the lock short, as the grid work
        // and the pop-up run without it.
        std::lock_guard<std::mutex> Guard(m_PendingMutex);
        Records.swap(m_Pending);
        m_bPendingPosted = false;
    }
    // Handled in order of arrival, each going to the top, so the latest ends up as the first row.
    for (const T_FutureAlarmRecord& r : Records)
        if (InsertRecordRow(r))
            PopUpForRecord();
}

void CDlgFiAlarm::PopUpForRecord()
{
    // Pops up only while the alarm flag is set and the warning method is 2, the dialog choice;
    // method 1 only records.
    if (!m_pCenter || m_pCenter->GetAlarmFlag() == 0 || m_pCenter->GetWarningMethod() != 2 || !m_pMainWnd)
        return;
    if (::IsWindow(m_pMainWnd->GetSafeHwnd())) {
        m_pMainWnd->ShowWindow(m_pMainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
        // Made topmost and at once normal again, which lifts the window above the others without
        // keeping it there.
        m_pMainWnd->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_pMainWnd->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_pMainWnd->SetForegroundWindow();
    }
    ShowWindow(SW_SHOW);
}

void CDlgFiAlarm::OnMerchAndIndexInfoInit()
{
    // The centre has its stored settings ready: the page takes over the futures, the indicators
    // and the alarm switch from it.
    RestoreMerchChecks();
    RestoreIndexChecks();
    if (m_pCenter)
        SetAlarmSwitchChecked(m_pCenter->GetAlarmFlag() != 0);
}

// Sets the mark by message. BM_SETCHECK raises no BN_CLICKED, so OnReminderRadio can call this
// without being entered again.
void CDlgFiAlarm::SetRadio(int iId, bool bCheck)
{
    if (CWnd* p = GetDlgItem(iId))
        ::SendMessage(p->GetSafeHwnd(), BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CDlgFiAlarm::EnableToneRadios(bool bEnable)
{
    for (int iId : {2043, 2044, 2045})
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(bEnable);
}

// Shows the centre's reminder settings on the radios. A value outside its known range leaves its
// group unchanged.
void CDlgFiAlarm::OnWarningSettingInit()
{
    if (!m_pCenter)
        return;
    const int iMethod = m_pCenter->GetWarningMethod(), iTone = m_pCenter->GetWarningTone(),
              iMobile = m_pCenter->GetEnableObileTone();
    if (iMethod == 1 || iMethod == 2) {
        SetRadio(2041, iMethod == 1);
        SetRadio(2042, iMethod == 2);
        // A tone matters only with the pop-up method, so its radios are greyed when alarms are
        // merely recorded.
        EnableToneRadios(iMethod == 2);
    }
    if (iTone >= 1 && iTone <= 3)
        for (int i = 1; i <= 3; ++i)
            SetRadio(2042 + i, i == iTone);
    if (iMobile == 1 || iMobile == 2) {
        SetRadio(2046, iMobile == 1);
        SetRadio(1266, iMobile == 2);
    }
}

void CDlgFiAlarm::OnRecordListInit() { FillRecordGrid(); }

// Each click goes to the centre at once; the save button belongs to the settings page and is not
// involved. The handler sets and clears the radios of a group itself, so they exclude each other
// whatever their grouping in the template.
void CDlgFiAlarm::OnReminderRadio(UINT nId)
{
    switch (nId) {
    case 2041:
        SetRadio(2041, true);
        SetRadio(2042, false);
        EnableToneRadios(false);
        if (m_pCenter)
            m_pCenter->SetWarningMethod(1);
        break;
    case 2042:
        SetRadio(2041, false);
        SetRadio(2042, true);
        EnableToneRadios(true);
        if (m_pCenter) {
            // Turning the pop-up on also marks the tone the centre holds, so the newly enabled
            // radios show the setting in force.
            const int iTone = m_pCenter->GetWarningTone();
            if (iTone >= 1 && iTone <= 3)
                for (int i = 1; i <= 3; ++i)
                    SetRadio(2042 + i, i == iTone);
            m_pCenter->SetWarningMethod(2);
        }
        break;
    case 2043:
    case 2045:
        if (m_pCenter)
            m_pCenter->SetWarningTone(nId == 2043 ? 1 : 3);
        for (int i = 2043; i <= 2045; ++i)
            SetRadio(i, int(nId) == i);
        break;
    case 2044: {
        if (!m_pCenter)
            break;
        CFileDialog Dlg(TRUE, nullptr, nullptr, 0x88000E,
                        CLanguage::GetInistance().TranslateText(L"dlgalarmsetting_853_0",
                                                                L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"),
                        this);
        if (Dlg.DoModal() == IDOK) {
            const CString StrUser = m_pCenterManager ? m_pCenterManager->GetUserName() : CString();
            // The file is installed under a fixed name in the folder of the logged-in user.
            // Without a user name there is no such folder, and the case ends before the tone
            // setting is changed.
            const CString StrTarget = StrUser.IsEmpty() ? CString() : CPathFactory::GetCustomAlarmPath(StrUser) + L"CustomAlarm.wav";
            if (StrTarget.IsEmpty())
                break;
            InstallUserTone(Dlg.GetPathName(), StrTarget, this);
        }
        m_pCenter->SetWarningTone(2);
        for (int i = 2043; i <= 2045; ++i)
            SetRadio(i, i == 2044);
        break;
    }
    case 2046:
    case 1266:
        if (m_pCenter)
            m_pCenter->SetEnableObileTone(nId == 2046 ? 1 : 2);
        SetRadio(2046, nId == 2046);
        SetRadio(1266, nId == 1266);
        break;
    default:
        break;
    }
}

// ---- language and skin ----

bool CDlgFiAlarm::UiNotifyUpdate()
{
    // This handles the dialog by its resource id; what was created in code gets its text again
    // below. The marks are kept, as BuildIndexGrid draws them from m_abChecked.
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetRecordHeader();
    m_aChecks[0].SetWindowText(LgConvertTS(L"开启预警"));
    for (int i = 0; i < 4; ++i)
        m_aChecks[1 + i].SetWindowText(LgConvertTS(kFutureTexts[i]));
    BuildIndexGrid();
    RefillRecordGrid();
    Invalidate();
    return true;
}

void CDlgFiAlarm::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    SetRecordHeader();
    // Only an update of value 2 changes colours; the others refresh the header and repaint.
    if (int(eUpdate) == 2) {
        ResetSkin(0);
        ApplySkin();
        m_IndexGrid.Invalidate();
        m_RecordGrid.Invalidate();
    }
    Invalidate();
}

// Recolours everything the dialog paints or owns for the current skin. It can be called at any
// time, since windows not yet created are skipped.
void CDlgFiAlarm::ApplySkin()
{
    const bool bWhite = IsWhiteSkin();
    const COLORREF clrPage = bWhite ? 0xF9F9F9 : 0x282223, clrBar = bWhite ? 0xEEEBEB : 0x4B4B4B;
    const COLORREF clrText = bWhite ? 0x000000 : 0xA0A0A0;
    // The old brush has to be deleted first: a CBrush takes a new handle only while it holds none.
    m_PageBrush.DeleteObject();
    m_PageBrush.CreateSolidBrush(clrPage);
    m_BarBrush.DeleteObject();
    m_BarBrush.CreateSolidBrush(clrBar);
    for (CButton& Check : m_aChecks)
        if (Check.GetSafeHwnd())
            Check.Invalidate();
    for (auto& [iId, Btn] : m_mapButtons) {
        // Only the three tabs get the accent as a frame; the other plain buttons show it in their
        // text alone.
        const bool bTab = iId >= kTabSettings && iId <= kTabReminder;
        if (iId == kBtnExport) {
            Btn.SetTextBkgColor(FiColor(kFiAccent), FiColor(kFiAccent), FiColor(kFiAccent));
            Btn.SetTextFrameColor(FiColor(kFiAccent), FiColor(kFiAccent), FiColor(kFiAccent));
            Btn.SetTextColor(FiColor(0xFFFFFF), FiColor(0xFFFFFF), FiColor(0xFFFFFF));
        } else if (iId == kBtnReset || iId == kBtnCancel || iId == kBtnSave) {
            // These three keep the same light colours under both skins, unlike the buttons that
            // follow the bar.
            Btn.SetTextBkgColor(FiColor(0xF9F9F9), FiColor(kFiAccent), FiColor(kFiAccent));
            Btn.SetTextFrameColor(FiColor(0xD8D8D8), FiColor(kFiAccent), FiColor(kFiAccent));
            Btn.SetTextColor(FiColor(0), FiColor(0xFFFFFF), FiColor(0xFFFFFF));
        } else if (iId == kBtnApp) {
            Btn.SetTextBkgColor(FiColor(clrBar), FiColor(clrBar), FiColor(clrBar));
            Btn.SetTextFrameColor(FiColor(clrBar), FiColor(clrBar), FiColor(clrBar));
            Btn.SetTextColor(FiColor(kFiAccent), FiColor(kFiAccent), FiColor(kFiAccent));
        } else {
            Btn.SetTextBkgColor(FiColor(clrBar), FiColor(clrBar), FiColor(clrBar));
            Btn.SetTextFrameColor(FiColor(clrBar), FiColor(bTab ? kFiAccent : clrBar), FiColor(bTab ? kFiAccent : clrBar));
            Btn.SetTextColor(FiColor(clrText), FiColor(kFiAccent), FiColor(kFiAccent));
        }
        // This help button stands on the page beside the indicator label, so the page colour goes
        // behind it.
        Btn.SetBtnBkgColor(iId == kBtnIndexIntro ? clrPage : clrBar);
    }
    for (CBeautifulStatic& Label : m_aLabels)
        if (Label.GetSafeHwnd()) {
            Label.SetBkColor(clrPage);
            Label.SetTextColor(bWhite ? 0 : 0xA0A0A0);
        }
    const COLORREF clrGrid = bWhite ? 0xF9F9F9 : 0x282223;
    for (CGridCtrlSys* pGrid : {&m_IndexGrid, &m_RecordGrid})
        if (::IsWindow(pGrid->GetSafeHwnd())) {
            pGrid->SetTextBkColor(clrGrid);
            pGrid->SetBkColor(clrGrid);
            pGrid->SetFixedBkColor(bWhite ? 0xEEEBEB : 0x4B4B4B);
            pGrid->SetFixedTextColor(clrText);
            pGrid->SetTextColor(bWhite ? 0x141414 : 0xC8C8C8);
            pGrid->SetGridLineColor(bWhite ? 0xDDDDDD : 0x464646);
        }
    // Unchecked boxes have a colour per skin, so each row is refreshed. The row count is tested
    // because a grid that failed to build has no such cells.
    for (int r = 0; r < kIndexCount; ++r)
        if (::IsWindow(m_IndexGrid.GetSafeHwnd()) && m_IndexGrid.GetRowCount() == 1 + kIndexCount) {
            m_IndexGrid.SetItemFgColour(r + 1, 0, bWhite ? 0x141414 : 0xC8C8C8);
            RefreshIndexRow(r);
        }
    Invalidate();
}

HBRUSH CDlgFiAlarm::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(IsWhiteSkin() ? 0 : 0xA0A0A0);
        // The alarm switch lies in the bar and takes the bar's brush; other controls take the
        // page's. Both are members because the handle is used after the return. Before the first
        // ApplySkin they are empty and the base class's brush is returned.
        CBrush& Brush = pWnd && pWnd->GetDlgCtrlID() == kBtnEnable ? m_BarBrush : m_PageBrush;
        if (Brush.GetSafeHandle())
            return static_cast<HBRUSH>(Brush.GetSafeHandle());
    }
    return hbr;
}

// ---- pages, layout, painting and the bar ----

void CDlgFiAlarm::ShowPage(int iId, bool bMarkChecked)
{
    // OnPaint underlines the tab with this id. bMarkChecked is true at the start, when no click
    // has marked a tab; OnCommand passes false, as the mouse press has already done so.
    m_iShownPage = iId;
    const bool bSettings = iId == kTabSettings, bRecords = iId == kTabRecords, bReminder = iId == kTabReminder;
    // Starts at 1 because slot 0, the alarm switch, stays visible on all pages.
    for (int i = 1; i < 5; ++i)
        if (m_aChecks[i].GetSafeHwnd())
            m_aChecks[i].ShowWindow(bSettings ? SW_SHOW : SW_HIDE);
    for (int i = 0; i < 2; ++i)
        if (m_aLabels[i].GetSafeHwnd())
            m_aLabels[i].ShowWindow(bSettings ? SW_SHOW : SW_HIDE);
    for (CWnd* p : {static_cast<CWnd*>(&m_IndexGrid), static_cast<CWnd*>(&m_IndexScroll)})
        if (::IsWindow(p->GetSafeHwnd()))
            p->ShowWindow(bSettings ? SW_SHOW : SW_HIDE);
    // The bar's button objects are not windows of the dialog, so a flag hides them; HitButton then
    // passes over them.
    for (int iBtn : {kBtnReset, kBtnCancel, kBtnSave, kBtnIndexIntro})
        if (m_mapButtons.count(iBtn))
            m_mapButtons[iBtn].SetVisiable(bSettings);
    for (CWnd* p : {static_cast<CWnd*>(&m_RecordGrid), static_cast<CWnd*>(&m_RecordVScroll),
                    static_cast<CWnd*>(&m_RecordHScroll)})
        if (::IsWindow(p->GetSafeHwnd()))
            p->ShowWindow(bRecords ? SW_SHOW : SW_HIDE);
    if (m_mapButtons.count(kBtnExport))
        m_mapButtons[kBtnExport].SetVisiable(bRecords);
    for (int i = 2; i < 7; ++i)
        if (m_aLabels[i].GetSafeHwnd())
            m_aLabels[i].ShowWindow(bReminder ? SW_SHOW : SW_HIDE);
    for (CButton& Radio : m_aRadios)
        if (Radio.GetSafeHwnd())
            Radio.ShowWindow(bReminder ? SW_SHOW : SW_HIDE);
    for (int iTab : {kTabSettings, kTabRecords, kTabReminder})
        if (m_mapButtons.count(iTab)) {
            if (bMarkChecked)
                m_mapButtons[iTab].SetCheckStatus(iTab == iId, FALSE);
        }
    Invalidate();
}

// Places the controls of all pages from the client size, hidden ones included, so switching pages
// needs no new layout.
void CDlgFiAlarm::LayoutControls()
{
    CRect rc;
    GetClientRect(&rc);
    // The client area is empty while minimised, and the map is empty when WM_SIZE arrives before
    // CreateControls.
    if (rc.IsRectEmpty() || m_mapButtons.empty())
        return;
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    m_rcBar = CRect(L, T, R, T + 42);
    auto place = [&](int iId, const CRect& r) {
        if (m_mapButtons.count(iId))
            m_mapButtons[iId].SetRect(r);
    };
    // The tabs are 70 wide at steps of 135: the second one runs from L + 151 to L + 221.
    for (int i = 0; i < 3; ++i)
        place(kTabSettings + i, CRect(L + 16 + i * 135, T, L + 16 + i * 135 + 70, T + 41));
    CClientDC dc(this);
    const CString StrApp = m_mapButtons[kBtnApp].GetCaption(1);
    const int iAppWidth = dc.GetTextExtent(StrApp).cx + 24;  // the button's own font is wider than the dialog's
    // This end of the bar is laid out from right to left, each item hanging on the one before.
    // With R = 1000 and a caption 200 wide, the app button spans 738 to 962 and the introduction
    // button 658 to 728.
    const CRect rcApp(R - 38 - iAppWidth, T + 8, R - 38, T + 33);
    place(kBtnApp, rcApp);
    const CRect rcIntro(rcApp.left - 10 - 70, T + 8, rcApp.left - 10, T + 33);
    place(kBtnIntro, rcIntro);
    const CRect rcIntroImage(rcIntro.left - 4 - 14, rcIntro.bottom - 7 - 13, rcIntro.left - 4, rcIntro.bottom - 7);
    place(kBtnIntroImage, rcIntroImage);
    if (m_aChecks[0].GetSafeHwnd())
        m_aChecks[0].MoveWindow(rcIntroImage.left - 10 - 100, rcIntro.top, 100, rcIntro.Height());
    CRect rcLabel(L + 30, T + 62, L + 120, T + 84);
    if (m_aLabels[0].GetSafeHwnd())
        m_aLabels[0].MoveWindow(rcLabel);
    int x = L + 30;
    for (int i = 0; i < 4; ++i) {
        if (m_aChecks[1 + i].GetSafeHwnd())
            m_aChecks[1 + i].MoveWindow(x, rcLabel.bottom + 6, 200, 22);
        x += 260;
    }
    const CRect rcIndexLabel(L + 30, rcLabel.bottom + 34, L + 100, rcLabel.bottom + 56);
    if (m_aLabels[1].GetSafeHwnd())
        m_aLabels[1].MoveWindow(rcIndexLabel);
    place(kBtnIndexIntro, CRect(rcIndexLabel.right, rcIndexLabel.top + 4, rcIndexLabel.right + 14, rcIndexLabel.top + 17));
    const CRect rcGrid(L + 30, rcIndexLabel.bottom + 6, R - 42, B - 37);
    if (::IsWindow(m_IndexGrid.GetSafeHwnd())) {
        m_IndexGrid.MoveWindow(rcGrid);
        const int iWidth = rcGrid.Width() - 1;
        m_IndexGrid.SetColumnWidth(0, 110);
        for (int c = 1; c <= 8; ++c)
            m_IndexGrid.SetColumnWidth(c, 64);
        // The last column gets what the others leave: a grid 1000 wide gives 999 - 110 - 512 =
        // 377, and it never falls below 100.
        m_IndexGrid.SetColumnWidth(9, std::max(100, iWidth - 110 - 8 * 64));
    }
    if (::IsWindow(m_IndexScroll.GetSafeHwnd()))
        m_IndexScroll.MoveWindow(R - 42, rcGrid.top, 12, rcGrid.Height());
    // The three buttons are 83 wide with gaps of 15, a step of 98: save starts at R - 113, cancel
    // at R - 211 and reset at R - 309.
    place(kBtnSave, CRect(R - 30 - 83, B - 31, R - 30, B - 6));
    place(kBtnCancel, CRect(R - 30 - 83 - 15 - 83, B - 31, R - 30 - 83 - 15, B - 6));
    place(kBtnReset, CRect(R - 30 - 2 * 98 - 83, B - 31, R - 30 - 2 * 98, B - 6));
    const CRect rcExport(L + 30, T + 60, L + 130, T + 85);
    place(kBtnExport, rcExport);
    const CRect rcRecords(L + 30, rcExport.bottom + 18, R - 42, B - 12);
    if (::IsWindow(m_RecordGrid.GetSafeHwnd())) {
        m_RecordGrid.MoveWindow(rcRecords);
        // The columns add up to 180 + 7 * 120 = 1020, so a narrower grid depends on the horizontal
        // scroll bar.
        m_RecordGrid.SetColumnWidth(0, 180);
        for (int c = 1; c < 8; ++c)
            m_RecordGrid.SetColumnWidth(c, 120);
    }
    if (::IsWindow(m_RecordVScroll.GetSafeHwnd()))
        m_RecordVScroll.MoveWindow(R - 42, rcRecords.top, 12, rcRecords.Height());
    if (::IsWindow(m_RecordHScroll.GetSafeHwnd()))
        m_RecordHScroll.MoveWindow(L + 30, B - 12, R - 60 - L, 12);
    Invalidate();
}

void CDlgFiAlarm::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutControls();
}

// The window lives on hidden, still registered with the centre, so records keep arriving and can
// bring it up again.
void CDlgFiAlarm::OnClose() { ShowWindow(SW_HIDE); }

// OnPaint covers the whole client area, so erasing it first would only make it flicker.
BOOL CDlgFiAlarm::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgFiAlarm::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    // Leaving here is fine for the paint cycle, as the CPaintDC above has already validated the
    // window.
    if (W <= 0 || H <= 0)
        return;
    const bool bWhite = IsWhiteSkin();
    // Everything is drawn into a bitmap and copied over in one go, so no half-painted bar is seen.
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBmp = ::CreateCompatibleBitmap(dc.GetSafeHdc(), W, H);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    {
        // The inner block ends the life of the Graphics object before the bitmap is taken out of
        // its DC and both are deleted.
        Gdiplus::Graphics g(hMem);
        Gdiplus::SolidBrush Page(FiColor(bWhite ? 0xF9F9F9 : 0x282223));
        g.FillRectangle(&Page, 0, 0, W, H);
        Gdiplus::SolidBrush Bar(FiColor(bWhite ? 0xEEEBEB : 0x4B4B4B));
        g.FillRectangle(&Bar, m_rcBar.left, m_rcBar.top, m_rcBar.Width(), m_rcBar.Height());
        for (auto& [iId, Btn] : m_mapButtons)
            if (Btn.GetCreate())
                Btn.DrawButton(&g);
        // The shown page's tab is underlined.
        if (m_mapButtons.count(m_iShownPage)) {
            const CRect rcTab = m_mapButtons[m_iShownPage].GetRect();
            Gdiplus::SolidBrush Line(FiColor(kFiAccent));
            g.FillRectangle(&Line, rcTab.left, rcTab.bottom - 2, rcTab.Width(), 2);
        }
        g.Flush();
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, W, H, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

// Finds the bar button under the point, or -1. Hidden buttons are skipped, so those of another
// page cannot be hit.
int CDlgFiAlarm::HitButton(CPoint point) const
{
    for (const auto& [iId, Btn] : m_mapButtons)
        if (Btn.GetCreate() && Btn.IsVisiable() && Btn.PtInButton(point, FALSE))
            return iId;
    return -1;
}

void CDlgFiAlarm::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId >= kTabSettings && iId <= kTabReminder) {
        // A press only moves the check mark to this tab and takes it from the others; the page
        // itself changes on release.
        if (!m_mapButtons[iId].GetCheck())
            m_mapButtons[iId].SetCheck(TRUE, TRUE);
        for (auto& [iOther, Btn] : m_mapButtons)
            if (iOther != iId && Btn.GetCheck())
                Btn.SetCheckStatus(FALSE, TRUE);
    } else if (iId != -1)
        m_mapButtons[iId].LButtonDown(TRUE);
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CDlgFiAlarm::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId >= kTabSettings && iId <= kTabReminder) {
        m_mapButtons[iId].DoCommandNoUI();  // a tab is checked on the press, not pressed
        return;
    }
    if (iId != -1) {
        m_mapButtons[iId].LButtonUp(TRUE);
        return;
    }
    CDialogEx::OnLButtonUp(nFlags, point);
}

void CDlgFiAlarm::OnMouseMove(UINT nFlags, CPoint point)
{
    // TrackMouseEvent reports a single leave and then stops, so the flag is cleared in
    // OnMouseLeave and the next move asks again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 1};
        ::TrackMouseEvent(&tme);
        m_bTracking = true;
    }
    const int iId = HitButton(point);
    // The button is told only when the hovered one changes, not on each mouse move: first the old
    // one is left, then the new one entered.
    if (iId != m_iHoverId) {
        if (m_iHoverId != -1 && m_mapButtons.count(m_iHoverId))
            m_mapButtons[m_iHoverId].MouseLeave(TRUE);
        if (iId != -1)
            m_mapButtons[iId].MouseHover(TRUE);
        m_iHoverId = iId;
    }
    CDialogEx::OnMouseMove(nFlags, point);
}

LRESULT CDlgFiAlarm::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracking = false;
    // Leaving the window brings no further move, so the last hovered button has to be released
    // here.
    if (m_iHoverId != -1 && m_mapButtons.count(m_iHoverId))
        m_mapButtons[m_iHoverId].MouseLeave(TRUE);
    m_iHoverId = -1;
    return 0;
}

void CDlgFiAlarm::OpenIntroduction(const wchar_t* pszAlias, const wchar_t* pszTitle, const wchar_t* pszTitleTrad, int cx,
                                   int cy)
{
    // The alias stands for a configured address; if there is none, nothing opens. cx and cy are
    // the size of the page's window.
    const CString StrUrl = UrlParser(pszAlias).GetUrl();
    auto* pMain = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (StrUrl.IsEmpty() || !pMain)
        return;
    CDlgNewCommentIE::ShowUrl(pMain->GetNewCommentDlg(), pszTitle, pszTitleTrad, StrUrl, CRect(0, 0, cx, cy), 0, 0);
}

BOOL CDlgFiAlarm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = LOWORD(wParam);
    // Real controls pass their window handle in lParam, so a zero tells a bar button's command
    // from theirs; the rest goes to the base class.
    if (m_pMainWnd && m_mapButtons.count(iId) && lParam == 0) {
        switch (iId) {
        case kTabSettings:
        case kTabRecords:
        case kTabReminder:
            // The tab was already marked by the mouse press, so only the page is switched.
            ShowPage(iId, false);
            break;
        case kBtnIntro:
        case kBtnIntroImage:
            OpenIntroduction(L"alias://functionIntroduction", L"功能介绍", L"功能介紹 ", 800, 600);
            break;
        case kBtnIndexIntro:
            OpenIntroduction(L"alias://alarmIndexDescribe", L"指标介绍", L"指標介紹 ", 570, 312);
            break;
        case kBtnApp: {
            // Only a configured web address goes to the desktop.
            UrlParser Url(L"alias://loadApp");
            const CString StrUrl = Url.GetUrl(), StrScheme = Url.GetScheme();
            if (!StrUrl.IsEmpty() && (StrScheme.CompareNoCase(L"http") == 0 || StrScheme.CompareNoCase(L"https") == 0))
                ::ShellExecuteW(m_hWnd, L"open", StrUrl, nullptr, nullptr, SW_SHOWNORMAL);
            break;
        }
        case kBtnCancel:
            // Hides the dialog without undoing anything: unsaved choices are still on the page
            // when it is shown again.
            ShowWindow(SW_HIDE);
            break;
        case kBtnExport:
            ExportRecords();
            break;
        case kBtnReset:
            ResetConditions();
            break;
        case kBtnSave:
            SaveAlarmSettings();
            break;
        default:
            break;
        }
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgFiAlarm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    // The id is tested before the cast below, because only the grids send an NM_GRIDVIEW behind
    // the header.
    if (pHdr && (pHdr->idFrom == UINT_PTR(kRecordGrid) || pHdr->idFrom == UINT_PTR(kIndexGrid))) {
        auto* pGv = reinterpret_cast<NM_GRIDVIEW*>(lParam);
        const int iRow = pGv->iRow, iCol = pGv->iColumn;
        if (pHdr->idFrom == UINT_PTR(kIndexGrid)) {
            // Row 0 and the outer columns hold no boxes. A click in row 5, column 6 becomes
            // indicator 4 (MACD), falling, period 2.
            if (pHdr->code == NM_CLICK && iRow >= 1 && iRow <= kIndexCount && iCol >= 1 && iCol <= 8)
                TogglePeriod(iRow - 1, iCol <= 4, iCol <= 4 ? iCol : iCol - 4);
        } else if (pHdr->code == GVN_SELCHANGED) {
            if (pResult)
                *pResult = 0;
            if (iRow >= 1 && iRow < m_RecordGrid.GetRowCount() && m_pCenter) {
                // The row's id is remembered only if the centre still has that record.
                // OpenRecordTrend works from this id, not from the clicked row.
                const int iRecordId = int(m_RecordGrid.GetItemData(iRow, 0));
                for (const T_FutureAlarmRecord& r : m_pCenter->GetAlarmRecord())
                    if (r.m_iId == iRecordId) {
                        m_iSelectedRecordId = iRecordId;
                        break;
                    }
            }
        } else if (pHdr->code == NM_CLICK && iCol == 7 && iRow >= 1 && iRow < m_RecordGrid.GetRowCount()) {
            OpenRecordTrend();
        }
    }
    return CDialogEx::OnNotify(wParam, lParam, pResult);
}
