/*
 * Shows a modal skinned message box and holds the text-fitting helpers that the toasts share.
 * ShowTipsBox picks a layout, creates a CUITips, measures the message lines, turns the widths into
 * a Fit and applies it before the modal loop starts. OnClick maps the pressed button to an id,
 * writes it through a pointer into ShowTipsBox's local variable and closes the window. The box
 * deletes itself on its window's final message, so a second pointer, the gone flag, tells
 * ShowTipsBox whether the object still exists.
 */
#include "common/UITips.h"

#include "afx.h"
#include "duilib/UIlib.h"
#include "line5/Line5Program.h"
#include "shellapi.h"

#include <algorithm>
#include <cwctype>

using namespace DuiLib;

namespace vexa_tips {

const wchar_t* TipLayoutName(int type)
{
    // The second program has no index help: its kind is an unknown one there.
    if (type == kTipTypeIndexHelp && !IsLine5Program())
        return L"TipIndexHelp.xml";
    // The low four bits hold the MB_ button group, so icon flags drop out: MB_YESNO |
    // MB_ICONQUESTION is 0x24 and leaves 4, MB_YESNO. Groups not listed get the OK layout, as does
    // the index-help type in the second program (1000 leaves 8).
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return L"TipCancelOk.xml";
    case MB_YESNOCANCEL:
        return L"TipYesNoCancel.xml";
    case MB_YESNO:
        return L"TipYesNo.xml";
    default:
        return L"TipOk.xml";
    }
}

const wchar_t* SkinFolder(bool whiteSkin)
{
    return whiteSkin ? L"Tips\\white\\" : L"Tips\\black\\";
}

std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find(L'\n', start);
        out.push_back(text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start));
        if (nl == std::wstring::npos)
            break;
        // Jumps over the whole run of line feeds: "a\n\nb" gives "a" and "b". Text that ends in
        // line feeds gets one empty last line, and empty text gives a single empty line, so the
        // result is never empty.
        start = text.find_first_not_of(L'\n', nl);
        if (start == std::wstring::npos) {
            out.emplace_back();
            break;
        }
    }
    return out;
}

namespace {

// The largest width and the number of lines that have any width.
struct Widest {
    int width = 0;
    int count = 0;
};

Widest NonEmpty(const std::vector<int>& widths)
{
    Widest w;
    for (int x : widths)
        if (x > 0) {
            w.width = std::max(w.width, x);
            ++w.count;
        }
    return w;
}

int CountLines(const std::vector<int>& widths, int perLine, bool skipEmpty)
{
    int n = 0;
    for (int x : widths)
        if (!skipEmpty || x > 0)
            n += x / perLine + 1;
    return n;
}

} // namespace

Fit FitTip(const std::vector<int>& lineWidths)
{
    Fit f;
    Widest w = NonEmpty(lineWidths);
    // Long text tries a narrow column first. Rows are estimated at 260 pixels although the column
    // is 300 wide, which leaves slack for word wrap. One line of 1300 gives 6 rows and a window
    // 344 by 225; one of 3000 would need 12, so it is counted again at 600 and gets 6 rows in a
    // window 688 wide.
    if (w.width >= 600) {
        f.lines = CountLines(lineWidths, 260, true);
        if (f.lines < 10) {
            f.textWidth = 300;
            f.windowWidth = 344;
        } else {
            f.lines = CountLines(lineWidths, 600, false);
            f.textWidth = 600;
            f.windowWidth = 688;
        }
    } else if (w.count <= 1 && w.width < 300) {
        // The sizes stay 0 here, and ApplyFit does not resize the window in this form. An empty
        // message also ends up here.
        f.inLabel = true;
        return f;
    } else {
        // A lone line of 300 to 599 pixels gets two rows: 450 gives text width 450 and a window
        // 490 by 145. The 40 added to the width match the side padding of 20 that ShowTipsBox
        // passes.
        f.lines = w.count == 1 ? 2 : w.count;
        f.textWidth = w.width;
        f.windowWidth = w.width + 40;
    }
    f.lines = std::min(f.lines, 10);
    f.windowHeight = f.lines * 20 + 105;
    return f;
}

Fit FitToast(const std::vector<int>& lineWidths)
{
    Fit f;
    Widest w = NonEmpty(lineWidths);
    if (w.width >= 810) {
        f.lines = 1 + CountLines(lineWidths, 220, true);
        if (f.lines < 5) {
            f.textWidth = 220;
            f.windowWidth = 266;
        } else {
            // One line of 900 pixels gives 1 + (900 / 810 + 1) = 3, and the row added below makes
            // 4, so the height is 80.
            f.lines = 1 + CountLines(lineWidths, 810, false);
            f.textWidth = 810;
            f.windowWidth = 850;
        }
        f.lines += 1;
    } else if (w.count <= 1 && w.width < 220) {
        f.inLabel = true;
        return f;
    } else {
        // One row more than there are lines: three lines give 4 rows and a height of 80.
        f.lines = w.count + 1;
        f.textWidth = w.width;
        f.windowWidth = w.width + 40;
    }
    f.lines = std::min(f.lines, 5);
    // Covers the text rows alone, at most 100; FitIndexText adds the height of the rows around
    // them.
    f.windowHeight = f.lines * 20;
    return f;
}

std::vector<int> MeasureLines(HWND hwnd, const std::vector<std::wstring>& lines, HFONT font)
{
    std::vector<int> widths;
    HDC dc = ::GetDC(hwnd);
    HGDIOBJ oldFont = (dc && font) ? ::SelectObject(dc, font) : nullptr;
    for (const std::wstring& line : lines) {
        SIZE sz{0, 0};
        if (!line.empty() && dc)
            ::GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &sz);
        // A line with text counts as at least 1 pixel, so a failed measurement is not mistaken for
        // an empty line.
        widths.push_back(line.empty() ? 0 : std::max<int>(1, sz.cx));
    }
    if (oldFont)
        ::SelectObject(dc, oldFont);
    if (dc)
        ::ReleaseDC(hwnd, dc);
    return widths;
}

void ApplyFit(CPaintManagerUI& pm, HWND hwnd, const Fit& fit, const std::wstring& text, DWORD textColor,
              LPCTSTR padding, bool setTooltip, bool keepLabelColour)
{
    if (fit.inLabel) {
        if (CControlUI* label = pm.FindControl(L"content")) {
            label->SetText(text.c_str());
            if (setTooltip)
                label->SetToolTip(text.c_str());
            if (!keepLabelColour)
                if (auto* l = static_cast<CLabelUI*>(label->GetInterface(DUI_CTR_LABEL)))
                    l->SetTextColor(textColor);
        }
        return;
    }
    CControlUI* found = pm.FindControl(L"contents");
    auto* contents = found ? static_cast<CContainerUI*>(found->GetInterface(DUI_CTR_CONTAINER)) : nullptr;
    if (!contents)
        return;
    // Later calls on the same window replace the earlier text instead of adding to it.
    contents->RemoveAll();
    auto* edit = new CRichEditUI;
    edit->SetMaxHeight(fit.lines * 20);
    edit->SetMaxWidth(fit.textWidth);
    edit->SetFont(3);
    edit->SetAttribute(L"padding", padding);
    edit->SetTextColor(textColor);
    edit->SetMultiLine(true);
    edit->SetWordWrap(true);
    edit->SetReadOnly(true);
    edit->SetText(text.c_str());
    edit->SetEnabled(false);
    // The container now owns the edit and deletes it with its other children.
    contents->Add(edit);
    ::SetWindowPos(hwnd, nullptr, 0, 0, fit.windowWidth, fit.windowHeight, SWP_NOZORDER | SWP_NOMOVE);
}

bool OpenHelpLink(const std::wstring& link)
{
    // The lower-case copy serves only the scheme test; the shell gets the link as written, since
    // the rest of an address can depend on case. The open verb would also start files and
    // programs, so anything but the two web schemes is refused.
    std::wstring lower = link;
    for (wchar_t& c : lower)
        c = wchar_t(std::towlower(c));
    if (lower.rfind(L"http://", 0) != 0 && lower.rfind(L"https://", 0) != 0)
        return false;
    HINSTANCE r = ::ShellExecuteW(nullptr, L"open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32; smaller values are error codes.
    return reinterpret_cast<intptr_t>(r) > 32;
}

} // namespace vexa_tips

// ---- CUITips ------------------------------------------------------------------------------------

CUITips::CUITips(LPCTSTR xmlPath) : CXMLWnd(xmlPath) {}

CUITips::~CUITips()
{
    if (m_pGone)
        *m_pGone = true;
}

LRESULT CUITips::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = CXMLWnd::HandleMessage(uMsg, wParam, lParam);
    if (uMsg == WM_CREATE) {
        m_shadow.Create(m_hWnd);
        // Read while the window is being created, so SetWhiteSkin has to be called before Create.
        m_shadow.SetSize(m_bWhiteSkin ? 2 : 5);
        m_shadow.SetPosition(0, 0);
        m_shadow.SetDarkness(20);
        m_shadow.SetSharpness(2);
    }
    return r;
}

void CUITips::OnFinalMessage(HWND hWnd)
{
    CXMLWnd::OnFinalMessage(hWnd);
    // The object must come from new, and nothing may touch it after this line.
    delete this;
}

void CUITips::InitWindow() {}

void CUITips::OnClick(TNotifyUI& msg)
{
    if (!msg.pSender)
        return;
    // Buttons are known by their names in the layout; a click on any other control leaves the box
    // open.
    std::wstring name = msg.pSender->GetName().GetData();
    int answer = 0;
    if (name == L"MB_Ok")
        answer = IDOK;
    else if (name == L"MB_Yes")
        answer = IDYES;
    else if (name == L"MB_No")
        answer = IDNO;
    else if (name == L"MB_Cancel")
        // The Yes/No layout names its "否" button MB_Cancel; it means No.
        answer = (m_nTipType != kTipTypeIndexHelp && (m_nTipType & 0x0F) == MB_YESNO) ? IDNO : IDCANCEL;
    else if (name == L"closebtn")
        answer = IDCANCEL;
    else
        return;
    if (m_pResult)
        *m_pResult = answer;
    Close(UINT(answer));
}

UILIB_RESOURCETYPE CUITips::GetResourceType() const
{
    return UILIB_ZIPRESOURCE;
}

LPCTSTR CUITips::GetResourceID() const
{
    return MAKEINTRESOURCE(2601);
}

void CUITips::Notify(TNotifyUI& msg)
{
    if (m_nTipType == kTipTypeIndexHelp && !IsLine5Program() && !m_strLink.empty() && msg.sType == DUI_MSGTYPE_CLICK &&
        msg.pSender && msg.pSender->GetName() == L"MB_Ok")
        vexa_tips::OpenHelpLink(m_strLink);
    CXMLWnd::Notify(msg);
}

// ---- ShowTipsBox --------------------------------------------------------------------------------

int ShowTipsBox(HWND parent, std::wstring message, std::wstring caption, int type, bool whiteSkin, std::wstring link)
{
    std::wstring path = std::wstring(vexa_tips::SkinFolder(whiteSkin)) + vexa_tips::TipLayoutName(type);
    DWORD color = whiteSkin ? 0xFF000000 : 0xFFFFFFFF;
    int result = IDCANCEL;
    bool gone = false;
    auto* box = new CUITips(path.c_str());
    box->SetWhiteSkin(whiteSkin);
    box->SetTipType(type);
    box->SetLink(link);
    box->SetResultSlot(&result);
    box->SetGoneFlag(&gone);
    HWND h = box->Create(parent, L"Tips", 0x96C80000, 0);
    if (!h || !::IsWindow(h)) {
        // A failed Create may already have deleted the box through its final message; the flag
        // prevents a second delete.
        if (!gone)
            delete box;
        return 0;
    }
    // Measured in the font the message is drawn with, so a fitted line does not wrap.
    CPaintManagerUI& pm = box->PaintManager();
    std::vector<int> widths = vexa_tips::MeasureLines(h, vexa_tips::SplitLines(message), pm.GetFont(3));
    vexa_tips::Fit fit = vexa_tips::FitTip(widths);
    // Never narrower than the layout, whose button row needs its full width.
    fit.windowWidth = std::max<int>(fit.windowWidth, pm.GetInitSize().cx);
    vexa_tips::ApplyFit(pm, h, fit, message, color, L"20,0,20,0", true, true);
    // Centred after the fit, so that the final size is used.
    box->CenterWindow();
    box->ShowWindow(true, true);
    if (!caption.empty())
        if (CControlUI* c = box->PaintManager().FindControl(L"caption"))
            c->SetText(caption.c_str());
    box->ShowModal();
    // The box is gone now; a box that outlived its loop (the loop ended by WM_QUIT)
    // keeps its slot pointer, so detach it.
    if (!gone && ::IsWindow(h)) {
        box->SetResultSlot(nullptr);
        box->SetGoneFlag(nullptr);
    }
    return result;
}
