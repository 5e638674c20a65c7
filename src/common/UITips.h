// Skinned tip and question boxes: the program's replacement for the system
// message box, drawn by DuiLib from the "Tips\black\" / "Tips\white\" layouts
// of the zip resource 2601.
#pragma once

#include "duilib/XMLWnd.h"
#include "duilib/WndShadow.h"

#include <string>
#include <vector>

// The private type that selects the indicator-help box.
constexpr int kTipTypeIndexHelp = 1000;

// Shows a modal box and returns the Windows button id: IDOK, IDCANCEL, IDYES or
// IDNO (the close button and Alt+F4 answer IDCANCEL), or 0 when the box could
// not be created. type: MB_ flags (only the button group counts) or
// kTipTypeIndexHelp, whose "使用详解" button opens `link` (http/https only).
int ShowTipsBox(HWND parent, std::wstring message, std::wstring caption, int type, bool whiteSkin,
                std::wstring link = std::wstring());

namespace vexa_tips {

// The layout file name (no folder) for a box type.
const wchar_t* TipLayoutName(int type);
// "Tips\white\" or "Tips\black\".
const wchar_t* SkinFolder(bool whiteSkin);

// Splits at line feeds; runs of line feeds count as one separator (leading and
// trailing empty parts are kept as empty lines).
std::vector<std::wstring> SplitLines(const std::wstring& text);

// How a message fits a box or a toast, computed from the pixel widths of the
// lines (empty lines included, width 0).
struct Fit {
    bool inLabel = false;  // short single line: stays in the layout's label, size unchanged
    int lines = 0;         // lines of the rich-text area (capped)
    int textWidth = 0;     // maximum width of the rich-text area
    int windowWidth = 0;
    int windowHeight = 0;
};
Fit FitTip(const std::vector<int>& lineWidths);
Fit FitToast(const std::vector<int>& lineWidths);

// Measures each line on the window's device context in `font` (the font the text
// is drawn with; null: the context's default font).
std::vector<int> MeasureLines(HWND hwnd, const std::vector<std::wstring>& lines, HFONT font = nullptr);

// Replaces the children of "contents" with a read-only rich edit holding the text
// and resizes the window; a short single line goes into the label "content".
// setTooltip: the tip box also gives the label its text as tooltip.
void ApplyFit(DuiLib::CPaintManagerUI& pm, HWND hwnd, const Fit& fit, const std::wstring& text, DWORD textColor,
              LPCTSTR padding, bool setTooltip, bool keepLabelColour);

// Opens an indicator-help link with the shell, when it is an http/https address.
bool OpenHelpLink(const std::wstring& link);

} // namespace vexa_tips

class CUITips : public DuiLib::CXMLWnd {
public:
    explicit CUITips(LPCTSTR xmlPath);
    ~CUITips() override;

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override;
    LPCTSTR GetResourceID() const override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    void SetWhiteSkin(bool white) { m_bWhiteSkin = white; }
    void SetTipType(int type) { m_nTipType = type; }
    void SetLink(const std::wstring& link) { m_strLink = link; }
    DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }
    HWND ShadowWindow() const { return m_shadow.GetHWND(); }

    // Where the answer goes: the button that closes the box writes its id there;
    // a box closed otherwise leaves the IDCANCEL it starts with.
    void SetResultSlot(int* slot) { m_pResult = slot; }
    // Set to true when the object is deleted (its window's final message).
    void SetGoneFlag(bool* flag) { m_pGone = flag; }

private:
    int* m_pResult = nullptr;
    bool* m_pGone = nullptr;
    CWndShadow m_shadow;
    int m_nTipType = 0;
    bool m_bWhiteSkin = false;
    std::wstring m_strLink;
};
