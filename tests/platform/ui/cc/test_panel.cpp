// A panel with the common controls together, rendered to a PNG to look at: a
// quote list with custom-drawn colours and icons, a tree, tabs, a slider, a
// progress bar, a date picker, an IP address and a formula in a rich edit.
#include "cc_test_support.h"

using namespace cctest;

namespace {

// Colours the list's cells as their parent window: the list sends NM_CUSTOMDRAW to its parent, and
// the message map below routes it here.
class CPanel : public CParentWnd {
protected:
    // Runs several times in one paint, and each answer decides whether the next, finer stage is
    // sent at all. Asking for item draws at the start of the paint brings one call per row, and
    // asking for subitem draws there brings one per cell. Leave out either answer and the cell
    // branch is never reached, so the rows keep the default colour.
    afx_msg void OnListDraw(NMHDR* p, LRESULT* r)
    {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(p);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *r = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            *r = CDRF_NOTIFYSUBITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
            // Rising prices red, falling ones green, as quote lists show them.
            bool up = cd->nmcd.lItemlParam > 0;
            // Columns 0 and 1 (code and name) stay black; 2 to 4 take the row's colour. The row
            // stored with change -1 gives a negative lItemlParam, so up is false and its price,
            // percentage and volume are green. Black is set explicitly for the first two columns,
            // so no cell depends on a colour left by the one before.
            cd->clrText = cd->iSubItem >= 2 ? (up ? RGB(220, 0, 0) : RGB(0, 150, 0)) : RGB(0, 0, 0);
            *r = CDRF_DODEFAULT;
        } else {
            *r = CDRF_DODEFAULT;
        }
    }
    DECLARE_MESSAGE_MAP()
};

// The id 1048 must match the one the list is created with in the test, or the handler is not
// called.
BEGIN_MESSAGE_MAP(CPanel, CParentWnd)
    ON_NOTIFY(NM_CUSTOMDRAW, 1048, &ThisClass::OnListDraw)
END_MESSAGE_MAP()

HBITMAP Icons()
{
    // Draws two 16x16 pictures side by side, an upward red triangle and a downward green one, and
    // returns the bitmap. The caller owns the handle and must delete it.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with mem: a new memory DC holds a monochrome bitmap,
    // so a bitmap matched to it would lose the colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 32, 16);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 32, 16};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // The white background is the colour that icons.Add later takes as transparent, so both fills
    // must agree.
    FillRect(mem, &all, white);
    DeleteObject(white);
    const COLORREF colours[] = {RGB(220, 0, 0), RGB(0, 150, 0)};
    for (int i = 0; i < 2; ++i) {
        HBRUSH b = CreateSolidBrush(colours[i]);
        HGDIOBJ ob = SelectObject(mem, b);
        // Without the null pen, Polygon would outline the triangles with the DC's default black
        // pen.
        HGDIOBJ op = SelectObject(mem, GetStockObject(NULL_PEN));
        // The offset i * 16 picks the cell. For i = 0 the upward tip is at (8, 3); for i = 1 the
        // downward tip is at (24, 13).
        POINT up[3] = {{i * 16 + 8, 3}, {i * 16 + 14, 13}, {i * 16 + 2, 13}};
        POINT down[3] = {{i * 16 + 2, 3}, {i * 16 + 14, 3}, {i * 16 + 8, 13}};
        Polygon(mem, i == 0 ? up : down, 3);
        // The old brush goes back first, because a brush must not be deleted while it is selected
        // into a DC.
        SelectObject(mem, ob);
        SelectObject(mem, op);
        DeleteObject(b);
    }
    // Takes the bitmap out of the DC, so that the caller can select it elsewhere.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bmp;
}

} // namespace

// The assertions cover only creating the windows and writing the picture; colours and layout are
// left to the eye.
TEST(Panel, CommonControlsTogether)
{
    CPanel panel;
    ASSERT_TRUE(panel.CreateTop(760, 520));
    // Controls do not take ownership of a font set on them, so this one is declared ahead of them
    // and has to outlive their windows. The size is in tenths of a point: 90 is 9 points.
    CFont font;
    font.CreatePointFont(90, L"宋体");

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            CRect(10, 10, 430, 240), &panel, 1048));
    list.SetFont(&font);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CImageList icons;
    icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    CBitmap bmp;
    bmp.Attach(Icons());
    // The 32 pixel wide bitmap is cut into two images: index 0 is the red up triangle, index 1 the
    // green down one. White becomes the transparent mask.
    icons.Add(&bmp, RGB(255, 255, 255));
    list.SetImageList(&icons, LVSIL_SMALL);
    // The widths add up to 416, which fits the list's 420 pixels with its border.
    list.InsertColumn(0, L"代码", LVCFMT_LEFT, 80);
    list.InsertColumn(1, L"名称", LVCFMT_LEFT, 100);
    list.InsertColumn(2, L"最新", LVCFMT_RIGHT, 70);
    list.InsertColumn(3, L"涨跌幅", LVCFMT_RIGHT, 80);
    list.InsertColumn(4, L"成交量", LVCFMT_RIGHT, 86);
    // The strings are only shown; the sign of change alone selects icon and colour, so it has to
    // agree with the sign written in pct.
    struct Row {
        const wchar_t *code, *name, *price, *pct, *vol;
        int change;
    } rows[] = {
        {L"600000", L"浦发银行", L"7.85", L"+1.29%", L"35.2万", 1},   {L"600519", L"贵州茅台", L"1688.00", L"-0.53%", L"2.1万", -1},
        {L"000001", L"平安银行", L"11.02", L"+0.46%", L"88.7万", 1},  {L"300750", L"宁德时代", L"180.50", L"-2.10%", L"41.9万", -1},
        {L"601318", L"中国平安", L"42.36", L"+0.81%", L"56.4万", 1},  {L"000858", L"五粮液", L"135.20", L"-1.02%", L"12.8万", -1},
        {L"002594", L"比亚迪", L"235.60", L"+3.35%", L"30.1万", 1},   {L"600036", L"招商银行", L"33.18", L"+0.12%", L"47.5万", 1},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        list.InsertItem(i, rows[i].code, rows[i].change > 0 ? 0 : 1);
        list.SetItemText(i, 1, rows[i].name);
        list.SetItemText(i, 2, rows[i].price);
        list.SetItemText(i, 3, rows[i].pct);
        list.SetItemText(i, 4, rows[i].vol);
        // The value comes back as lItemlParam in OnListDraw. The cast keeps the sign: -1 is stored
        // as all ones and reads as -1 again in the signed LPARAM.
        list.SetItemData(i, DWORD_PTR(rows[i].change));
    }
    // The second argument gives the new state bits and the third says which bits may change, so
    // both flags appear twice.
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    HDITEM hd{};
    hd.mask = HDI_FORMAT;
    // The format is read first and then extended, since writing HDF_SORTDOWN alone would drop the
    // column's alignment and text flags.
    list.GetHeaderCtrl()->GetItem(3, &hd);
    hd.fmt |= HDF_SORTDOWN;
    list.GetHeaderCtrl()->SetItem(3, &hd);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_SHOWSELALWAYS,
                            CRect(440, 10, 750, 240), &panel, 1135));
    tree.SetFont(&font);
    HTREEITEM hs = tree.InsertItem(L"沪深京A股");
    HTREEITEM sh = tree.InsertItem(L"上证A股", hs);
    tree.InsertItem(L"深证A股", hs);
    tree.InsertItem(L"创业板", hs);
    HTREEITEM sector = tree.InsertItem(L"行业板块");
    tree.InsertItem(L"银行", sector);
    tree.InsertItem(L"半导体", sector);
    tree.InsertItem(L"自选股");
    // Expanding comes after the children are inserted, because an item without children has
    // nothing to expand.
    tree.Expand(hs, TVE_EXPAND);
    tree.Expand(sector, TVE_EXPAND);
    tree.SelectItem(sh);

    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 250, 430, 380), &panel, 1000));
    tab.SetFont(&font);
    for (const wchar_t* t : {L"分时走势", L"K线图", L"成交明细", L"财务数据"})
        tab.InsertItem(tab.GetItemCount(), t);
    tab.SetCurSel(1);
    CRect area(0, 0, 420, 130);
    // Shrinks the rectangle, given in the tab control's own coordinates, to the page area beneath
    // the labels.
    tab.AdjustRect(FALSE, &area);

    // The bar is a child of the panel, not of the tab, so area is shifted by the tab's position
    // (10, 250). On the left 20 is that 10 plus a margin of 10; on the right the sum comes to
    // area.right, 10 short of the page's edge at 10 + area.right.
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(20 + area.left, 250 + area.top + 10, 20 + area.right - 20,
                                                            250 + area.top + 28),
                                &panel, 1162));
    progress.SetRange32(0, 100);
    progress.SetPos(60);
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(20 + area.left, 250 + area.top + 40,
                                                                          20 + area.right - 20, 250 + area.top + 75),
                              &panel, 1170));
    slider.SetRange(0, 100);
    // The tick interval takes effect because the slider has TBS_AUTOTICKS; a range of 0 to 100
    // gets a tick every 10.
    slider.SetTicFreq(10);
    slider.SetPos(35);
    tab.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // the page's controls lie above the tabs

    CDateTimeCtrl date;
    ASSERT_TRUE(date.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | DTS_SHORTDATEFORMAT, CRect(440, 250, 600, 274), &panel,
                            5100));
    date.SetFont(&font);
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 8;
    st.wDay = 19;
    date.SetTime(&st);
    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(610, 250, 750, 274), &panel, 5300));
    ip.SetFont(&font);
    ip.SetAddress(114, 80, 32, 7);

    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | WS_VSCROLL, CRect(10, 390, 750, 510),
                            &panel, 1060));
    edit.SetFont(&font);
    edit.SetWindowText(L"{ 均线交叉 }\r\nMA5:=MA(CLOSE,5);\r\nMA10:=MA(CLOSE,10);\r\nCROSS(MA5,MA10),COLORRED;");
    // Colours the characters from a up to but not including b. Only CFM_COLOR is in the mask, so
    // font and size stay as they are, and the zero dwEffects leaves automatic colour off, so
    // crTextColor counts.
    auto colour = [&](long a, long b, COLORREF c) {
        edit.SetSel(a, b);
        CHARFORMAT cf{};
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = c;
        edit.SetSelectionCharFormat(cf);
    };
    colour(0, 8, RGB(0, 128, 0));       // the comment
    // A line break takes one position, although the string holds CR LF. The comment line fills 0
    // to 7, its break is 8, and MA5 therefore starts at 9.
    colour(9, 12, RGB(0, 0, 120));      // MA5
    colour(14, 16, RGB(255, 0, 0));     // MA
    colour(17, 22, RGB(0, 0, 255));     // CLOSE
    colour(27, 31, RGB(0, 0, 120));     // MA10
    colour(33, 35, RGB(255, 0, 0));
    colour(36, 41, RGB(0, 0, 255));
    colour(46, 51, RGB(255, 0, 0));     // CROSS
    colour(62, 70, RGB(120, 0, 0));     // COLORRED
    // Leaves no selection, whose highlight would cover the colours in the picture.
    edit.SetSel(0, 0);

    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(panel.m_hWnd, pt::OutputPath("cc_panel.png")));
    // Destroys the child windows while their C++ objects and the font still exist; those go out of
    // scope only at the closing brace.
    panel.DestroyWindow();
    pt::Pump();
}
