// The single-line edit and the rich edit: windowless text entry with a caret,
// selection, clipboard keys, password and number-only modes, cue text, and
// multi-line layout with wrapping (Chinese text breaks between characters).
#include "dui_internal.h"

#include "winclip.h"

#include <algorithm>
#include <string>
#include <vector>

namespace DuiLib {

namespace detail {

// Holds the text, caret, selection, scroll offsets and layout for both edits; EditorEvent drives
// it and PaintEditor draws it. caret and anchor are indices into text from 0 to its length. The
// selection lies between them in either order, and equal values mean none. Code that shortens text
// has to correct both, or a later erase would work with positions past the end.
class TextEditor {
public:
    std::wstring text;
    int caret = 0;
    int anchor = 0;
    bool readOnly = false;
    bool password = false;
    bool multiline = false;
    bool wordWrap = true;
    bool numberOnly = false;
    bool wantReturn = true;
    bool wantTab = false;
    wchar_t passwordChar = L'*';
    int limit = 0x7FFFFFFF;
    bool modified = false;
    bool focused = false;
    bool caretOn = false;
    bool selecting = false;
    int scrollX = 0;
    int scrollY = 0;
    CDuiString tipValue;
    DWORD tipColor = 0xFFBAC0C5;

    // A stretch of text by index and count. The newline that ends a paragraph belongs to no line,
    // which LineOf relies on to tell a real break from a wrapped one.
    struct Line {
        int start;
        int length;
    };

    int SelStart() const { return std::min(caret, anchor); }
    int SelEnd() const { return std::max(caret, anchor); }
    bool HasSelection() const { return caret != anchor; }

    // The mask has as many characters as the text, so an index in one is good in the other.
    // Measuring and drawing go through this string, which keeps a password off the screen and the
    // caret in step with the mask.
    std::wstring Display() const
    {
        return password ? std::wstring(text.size(), passwordChar) : text;
    }

    // Replaces everything and puts the caret at the end with no selection. numberOnly isn't
    // applied and modified isn't touched; CRichEditUI::SetText clears that flag after calling
    // this.
    void SetText(const std::wstring& s)
    {
        text = s.substr(0, size_t(std::max(0, limit)));
        if (!multiline) {
            text.erase(std::remove(text.begin(), text.end(), L'\n'), text.end());
            text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
        }
        caret = anchor = int(text.size());
        scrollX = scrollY = 0;
    }

    // Replaces the selection; false when nothing changed (read-only, filtered, full).
    bool Insert(std::wstring s)
    {
        // Carriage returns are dropped, so a pasted CR LF becomes one newline, or nothing in a
        // single-line edit. readOnly isn't tested here; the key and paste handlers test it before
        // they call.
        std::wstring filtered;
        for (wchar_t c : s) {
            if (c == L'\r')
                continue;
            if (c == L'\n' && !multiline)
                continue;
            if (numberOnly && (c < L'0' || c > L'9'))
                continue;
            filtered += c;
        }
        // The selection is about to go, so its length counts as free. With limit 5, text abcd and
        // two characters selected, room is 5 - (4 - 2) = 3. A longer insert is cut to fit.
        int room = limit - (int(text.size()) - (SelEnd() - SelStart()));
        if (room <= 0 && !HasSelection())
            return false;
        if (int(filtered.size()) > room)
            filtered.resize(size_t(std::max(0, room)));
        // With a selection the call continues even when no character is left to insert: the
        // selected text is then just deleted and true is returned.
        if (filtered.empty() && !HasSelection())
            return false;
        text.replace(size_t(SelStart()), size_t(SelEnd() - SelStart()), filtered);
        // SelStart is still computed from the old caret and anchor, before either is assigned, so
        // the caret lands right after the inserted text.
        caret = anchor = SelStart() + int(filtered.size());
        modified = true;
        return true;
    }

    bool DeleteSelection()
    {
        if (!HasSelection())
            return false;
        text.erase(size_t(SelStart()), size_t(SelEnd() - SelStart()));
        caret = anchor = SelStart();
        modified = true;
        return true;
    }

    bool Backspace()
    {
        if (DeleteSelection())
            return true;
        if (caret == 0)
            return false;
        text.erase(size_t(caret - 1), 1);
        anchor = --caret;
        modified = true;
        return true;
    }

    bool Delete()
    {
        if (DeleteSelection())
            return true;
        if (caret >= int(text.size()))
            return false;
        text.erase(size_t(caret), 1);
        modified = true;
        return true;
    }

    // Used for key and mouse moves. Positions off either end are clamped, so a caller may pass
    // caret - 1 when the caret is at 0. Leaving the anchor behind is what makes a selection;
    // without extend it follows the caret.
    void MoveTo(int pos, bool extend)
    {
        caret = std::clamp(pos, 0, int(text.size()));
        if (!extend)
            anchor = caret;
    }

    // Lines of the text as laid out in `width` pixels.
    std::vector<Line> Layout(CPaintManagerUI* pm, int font, int width) const
    {
        std::vector<Line> lines;
        std::wstring shown = Display();
        int start = 0;
        const int n = int(shown.size());
        // The loop runs one step past the last character, so that the end of the text closes the
        // last paragraph as a newline would. The text ab, newline, cd gives the paragraphs [0, 2)
        // and [3, 5).
        for (int i = 0; i <= n; ++i) {
            if (i < n && shown[size_t(i)] != L'\n')
                continue;
            // One paragraph [start, i).
            int p = start;
            // Without wrapping each paragraph is one line, however wide. An edit with no width yet
            // also comes here, since nothing could fit.
            if (!multiline || !wordWrap || width <= 0) {
                lines.push_back({p, i - p});
            } else {
                do {
                    // Binary search over prefix lengths, which needs a longer prefix never to
                    // measure narrower. At 10 pixels a character and a width of 35, seven
                    // characters test 4, 2 and 3, and fit ends at 3.
                    int fit = 0;
                    int lo = 1, hi = i - p;
                    while (lo <= hi) {  // the longest prefix that fits
                        int mid = (lo + hi) / 2;
                        if (MeasureText(pm, font, shown.c_str() + p, mid).cx <= width) {
                            fit = mid;
                            lo = mid + 1;
                        } else {
                            hi = mid - 1;
                        }
                    }
                    // A single character wider than the line is still placed; otherwise p would
                    // not advance and the loop would never end.
                    if (fit == 0)
                        fit = std::min(1, i - p);
                    // Only a piece that leaves text over is moved back to a space; the last piece
                    // of a paragraph stays whole. The space stays at the end of the upper line:
                    // "hello world" with fit 8 breaks at 6, after hello and its space. Text
                    // without spaces breaks at fit.
                    if (p + fit < i) {
                        // Prefer breaking after a space when the line has one.
                        for (int k = fit; k > 0; --k)
                            if (shown[size_t(p + k - 1)] == L' ') {
                                fit = k;
                                break;
                            }
                    }
                    lines.push_back({p, fit});
                    p += fit;
                } while (p < i);
                if (i == start)
                    lines.push_back({start, 0});
            }
            start = i + 1;
        }
        // Callers index the result without testing for an empty list, so there has to be at least
        // one line.
        if (lines.empty())
            lines.push_back({0, 0});
        return lines;
    }

    static int LineOf(const std::vector<Line>& lines, int pos)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            int end = lines[i].start + lines[i].length;
            bool last = i + 1 == lines.size();
            if (pos < end || (pos == end && (last || lines[i + 1].start > end)))
                return int(i);
        }
        return int(lines.size()) - 1;
    }
};

} // namespace detail

using namespace detail;

namespace {

constexpr UINT kCaretTimer = 0x6E78;

// Without a manager or font data a fixed 14 is used, so the line sums work before the control has
// a window.
int LineHeight(CPaintManagerUI* pm, int font)
{
    TFontInfo* f = pm ? pm->GetFontInfo(font) : nullptr;
    return f ? int(f->tm.tmHeight + f->tm.tmExternalLeading) : 14;
}

// Turns a mouse point into the nearest caret position. The line and the horizontal origin must be
// worked out just as PaintEditor does it, including the centring and the scroll offsets, or clicks
// would land beside the character under the pointer.
int HitTest(TextEditor& ed, CPaintManagerUI* pm, int font, const RECT& rc, POINT pt, bool vcenter)
{
    auto lines = ed.Layout(pm, font, rc.right - rc.left);
    std::wstring shown = ed.Display();
    int lh = LineHeight(pm, font);
    int top = rc.top - ed.scrollY;
    if (vcenter && !ed.multiline)
        top = rc.top + (rc.bottom - rc.top - lh) / 2;
    // Points above or below the text are taken to the first or last line, which lets a drag leave
    // the edit. The max with 1 keeps the divisor from being 0.
    int li = std::clamp((int(pt.y) - top) / std::max(1, lh), 0, int(lines.size()) - 1);
    const auto& line = lines[size_t(li)];
    int x = int(pt.x) - int(rc.left) + ed.scrollX;
    int best = 0, bestDist = 1 << 30;
    // Each caret stop is measured, from before the first character to after the last. With stops
    // at 0, 10 and 20 and x at 14 the distances are 14, 4 and 6, so stop 1 wins; a tie keeps the
    // earlier stop.
    for (int k = 0; k <= line.length; ++k) {
        int w = MeasureText(pm, font, shown.c_str() + line.start, k).cx;
        int d = std::abs(w - x);
        if (d < bestDist) {
            bestDist = d;
            best = k;
        }
    }
    return line.start + best;
}

// Gives an empty string when the clipboard can't be opened or holds no Unicode text. The handle
// stays the clipboard's property: it is locked and copied, not freed.
std::wstring ClipboardText()
{
    std::wstring out;
    if (!::OpenClipboard(nullptr))
        return out;
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
            out = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return out;
}

void SetClipboardText(const std::wstring& s)
{
    if (!::OpenClipboard(nullptr))
        return;
    ::EmptyClipboard();
    // Room for the terminating null is included: two characters take 6 bytes. The clipboard
    // requires movable memory, and once SetClipboardData accepts the block the system owns it, so
    // it isn't freed here.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(wchar_t));
    if (h) {
        auto* p = static_cast<wchar_t*>(::GlobalLock(h));
        std::copy(s.begin(), s.end(), p);
        p[s.size()] = 0;
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_UNICODETEXT, h);
    }
    ::CloseClipboard();
}

// Keeps the caret in view by scrolling the text.
void ScrollToCaret(TextEditor& ed, CPaintManagerUI* pm, int font, const RECT& rc)
{
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    auto lines = ed.Layout(pm, font, width);
    int li = TextEditor::LineOf(lines, ed.caret);
    std::wstring shown = ed.Display();
    int x = MeasureText(pm, font, shown.c_str() + lines[size_t(li)].start, ed.caret - lines[size_t(li)].start).cx;
    // When the caret leaves the right side, the text is scrolled just enough to put it in the last
    // column: x 150 in width 100 gives scrollX 51. Off the left side, it is brought to a third of
    // the width, so some text before it stays in view. Wrapped text is laid out to the width and
    // uses no offset.
    if (!ed.multiline || !ed.wordWrap) {
        if (x - ed.scrollX > width - 1)
            ed.scrollX = x - width + 1;
        if (x - ed.scrollX < 0)
            ed.scrollX = std::max(0, x - width / 3);
    } else {
        ed.scrollX = 0;
    }
    if (ed.multiline) {
        int lh = LineHeight(pm, font);
        int y = li * lh;
        if (y + lh - ed.scrollY > height)
            ed.scrollY = y + lh - height;
        if (y - ed.scrollY < 0)
            ed.scrollY = y;
    } else {
        ed.scrollY = 0;
    }
}

void PaintEditor(TextEditor& ed, HDC hDC, CPaintManagerUI* pm, int font, RECT rc, DWORD color, bool vcenter)
{
    if (!pm || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    CRenderClip clip;
    CRenderClip::GenerateClip(hDC, rc, clip);
    int lh = LineHeight(pm, font);
    // The cue text shows only while the edit is empty and unfocused, so it disappears on focus,
    // not on the first key.
    if (ed.text.empty() && !ed.tipValue.IsEmpty() && !ed.focused) {
        RECT r = rc;
        UINT style = DT_LEFT | DT_NOPREFIX | (ed.multiline ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER));
        CRenderEngine::DrawText(hDC, pm, r, ed.tipValue, ed.tipColor, font, style);
    }
    auto lines = ed.Layout(pm, font, rc.right - rc.left);
    std::wstring shown = ed.Display();
    int top = int(rc.top) - ed.scrollY;
    if (vcenter && !ed.multiline)
        top = int(rc.top) + (int(rc.bottom - rc.top) - lh) / 2;
    ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(hDC, pm->GetFont(font));
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        int y = top + int(i) * lh;
        if (y + lh < rc.top || y > rc.bottom)
            continue;
        int x0 = int(rc.left) - ed.scrollX;
        if (ed.focused && ed.HasSelection()) {
            // Cuts the selection to this line. A line covering 10 to 15 and a selection from 12 to
            // 30 leave 12 to 15. The band is drawn before the text so the letters stay on top, and
            // it is left out without focus although the selection still exists.
            int s = std::max(ed.SelStart(), line.start), e = std::min(ed.SelEnd(), line.start + line.length);
            if (s < e) {
                int xs = MeasureText(pm, font, shown.c_str() + line.start, s - line.start).cx;
                int xe = MeasureText(pm, font, shown.c_str() + line.start, e - line.start).cx;
                CRenderEngine::DrawColor(hDC, RECT{x0 + xs, y, x0 + xe, y + lh}, 0xFF99C9EF);
            }
        }
        ::SetTextColor(hDC, CRenderEngine::ToColorRef(color));
        // Tabs are swapped for spaces in this copy only, since TextOutW doesn't expand them; the
        // edit's own text keeps them.
        std::wstring piece = shown.substr(size_t(line.start), size_t(line.length));
        for (auto& c : piece)
            if (c == L'\t')
                c = L' ';
        ::TextOutW(hDC, x0, y, piece.c_str(), int(piece.size()));
    }
    ::SelectObject(hDC, old);
    // The caret is a bar one pixel wide in the text colour, forced opaque. A read-only edit shows
    // none but still lets text be selected and copied.
    if (ed.focused && ed.caretOn && !ed.readOnly) {
        int li = TextEditor::LineOf(lines, ed.caret);
        const auto& line = lines[size_t(li)];
        int x = int(rc.left) - ed.scrollX + MeasureText(pm, font, shown.c_str() + line.start, ed.caret - line.start).cx;
        int y = top + li * lh;
        CRenderEngine::DrawColor(hDC, RECT{x, y, x + 1, y + lh}, color | 0xFF000000);
    }
}

// Keyboard and mouse of an editor; true when the event was taken. `changed`
// reports an edit of the text.
bool EditorEvent(TextEditor& ed, CControlUI* owner, CPaintManagerUI* pm, int font, const RECT& rc, bool vcenter,
                 TEventUI& event, bool* changed)
{
    *changed = false;
    // Called after handled keys and clicks, so the caret is lit at once and the blink timer is set
    // again instead of blinking out in the middle of typing.
    auto restartCaret = [&]() {
        ed.caretOn = true;
        if (pm)
            pm->SetTimer(owner, kCaretTimer, 530);
    };
    switch (event.Type) {
    // Both focus events return false although they are handled here, so that the owning control
    // can update its own m_bFocused.
    case UIEVENT_SETFOCUS:
        ed.focused = true;
        restartCaret();
        owner->Invalidate();
        return false;
    case UIEVENT_KILLFOCUS:
        ed.focused = false;
        ed.caretOn = false;
        ed.selecting = false;
        if (pm)
            pm->KillTimer(owner, kCaretTimer);
        owner->Invalidate();
        return false;
    case UIEVENT_TIMER:
        // A timer with another id returns false and goes on to the base class; CControlUI::DoEvent
        // turns timers into notifications.
        if (event.wParam == kCaretTimer) {
            ed.caretOn = !ed.caretOn;
            owner->Invalidate();
            return true;
        }
        return false;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
        return true;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (!owner->IsEnabled())
            return true;
        owner->SetFocus();
        if (event.Type == UIEVENT_DBLCLICK) {
            ed.anchor = 0;
            ed.caret = int(ed.text.size());
        } else {
            // Shift keeps the old anchor and so extends the selection; a plain click puts both
            // ends at the pointer. selecting then lets mouse moves drag the caret until the button
            // is released or the focus is lost.
            ed.MoveTo(HitTest(ed, pm, font, rc, event.ptMouse, vcenter), (event.wKeyState & MK_SHIFT) != 0);
            ed.selecting = true;
        }
        restartCaret();
        owner->Invalidate();
        return true;
    case UIEVENT_MOUSEMOVE:
        if (ed.selecting) {
            ed.MoveTo(HitTest(ed, pm, font, rc, event.ptMouse, vcenter), true);
            ScrollToCaret(ed, pm, font, rc);
            owner->Invalidate();
            return true;
        }
        return false;
    case UIEVENT_BUTTONUP:
        ed.selecting = false;
        return ed.focused;
    case UIEVENT_CHAR: {
        if (!owner->IsEnabled())
            return true;
        wchar_t ch = wchar_t(event.chKey);
        bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        // Ctrl with a letter arrives as a control code, the letter's place in the alphabet: A is
        // 1, C is 3, and V, the 22nd letter, is 0x16.
        if (ch == 1) {  // Ctrl+A
            ed.anchor = 0;
            ed.caret = int(ed.text.size());
        } else if (ch == 3) {  // Ctrl+C
            if (ed.HasSelection() && !ed.password)
                SetClipboardText(ed.text.substr(size_t(ed.SelStart()), size_t(ed.SelEnd() - ed.SelStart())));
        } else if (ch == 0x18) {  // Ctrl+X
            if (ed.HasSelection() && !ed.password && !ed.readOnly) {
                SetClipboardText(ed.text.substr(size_t(ed.SelStart()), size_t(ed.SelEnd() - ed.SelStart())));
                *changed = ed.DeleteSelection();
            }
        } else if (ch == 0x16) {  // Ctrl+V
            if (!ed.readOnly)
                *changed = ed.Insert(ClipboardText());
        } else if (ch == L'\b') {
            if (!ed.readOnly)
                *changed = ed.Backspace();
        } else if (ch == L'\r' || ch == L'\n') {
            // Enter comes as a carriage return, which Insert would filter out, so a newline is
            // inserted in its place. Ctrl+Enter is left to CRichEditUI::DoEvent.
            if (!ed.readOnly && ed.multiline && ed.wantReturn && !ctrl)
                *changed = ed.Insert(L"\n");
        } else if (ch == L'\t') {
            if (!ed.readOnly && ed.multiline && ed.wantTab)
                *changed = ed.Insert(L"\t");
        } else if (ch >= 0x20 && !ed.readOnly) {
            *changed = ed.Insert(std::wstring(1, ch));
        }
        restartCaret();
        ScrollToCaret(ed, pm, font, rc);
        owner->Invalidate();
        return true;
    }
    case UIEVENT_KEYDOWN: {
        if (!owner->IsEnabled())
            return true;
        bool shift = ::GetKeyState(VK_SHIFT) < 0;
        bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        auto lines = ed.Layout(pm, font, rc.right - rc.left);
        int li = TextEditor::LineOf(lines, ed.caret);
        switch (event.chKey) {
        case VK_LEFT:
            // With a selection and no Shift the arrow only collapses it to the near end: caret 7
            // and anchor 3 both become 3 on Left.
            if (ed.HasSelection() && !shift)
                ed.MoveTo(ed.SelStart(), false);
            else
                ed.MoveTo(ed.caret - 1, shift);
            break;
        case VK_RIGHT:
            if (ed.HasSelection() && !shift)
                ed.MoveTo(ed.SelEnd(), false);
            else
                ed.MoveTo(ed.caret + 1, shift);
            break;
        case VK_HOME:
            ed.MoveTo(ctrl ? 0 : lines[size_t(li)].start, shift);
            break;
        case VK_END:
            ed.MoveTo(ctrl ? int(ed.text.size()) : lines[size_t(li)].start + lines[size_t(li)].length, shift);
            break;
        case VK_UP:
        case VK_DOWN: {
            if (!ed.multiline)
                return false;
            int target = li + (event.chKey == VK_UP ? -1 : 1);
            if (target < 0 || target >= int(lines.size()))
                break;
            // The column is counted in characters, not pixels, and cut to the length of the target
            // line: from column 8 to a line of 3 characters the caret goes to its end.
            int col = ed.caret - lines[size_t(li)].start;
            ed.MoveTo(lines[size_t(target)].start + std::min(col, lines[size_t(target)].length), shift);
            break;
        }
        case VK_DELETE:
            if (!ed.readOnly)
                *changed = ed.Delete();
            break;
        default:
            return false;
        }
        restartCaret();
        ScrollToCaret(ed, pm, font, rc);
        owner->Invalidate();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// ---- CEditUI ----------------------------------------------------------------------------------------------
CEditUI::CEditUI() : m_pEditor(new TextEditor)
{
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
    m_rcTextPadding = RECT{4, 3, 4, 3};
    m_dwBackColor = 0xFFFFFFFF;
}

CEditUI::~CEditUI()
{
    delete m_pEditor;
}

LPCTSTR CEditUI::GetClass() const
{
    return _T("EditUI");
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_EDIT) == 0)
        return static_cast<CEditUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const
{
    if (!IsEnabled())
        return CControlUI::GetControlFlags();
    return UIFLAG_SETCURSOR | UIFLAG_TABSTOP;
}

void CEditUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    if (!IsEnabled())
        m_uButtonState = 0;
}

// The editor holds the real text and m_sText is a copy, refreshed after each change; GetText reads
// the editor. The copy is taken after the editor has cut the text to its limit. No change
// notification is sent.
void CEditUI::SetText(LPCTSTR pstrText)
{
    m_pEditor->SetText(pstrText ? pstrText : L"");
    m_sText = m_pEditor->text.c_str();
    Invalidate();
}

CDuiString CEditUI::GetText() const
{
    return CDuiString(m_pEditor->text.c_str(), int(m_pEditor->text.size()));
}

// 0 removes the limit. Text already present isn't shortened; the limit applies to the next insert
// or SetText.
void CEditUI::SetMaxChar(UINT uMax)
{
    m_pEditor->limit = uMax ? int(std::min<UINT>(uMax, 0x7FFFFFFF)) : 0x7FFFFFFF;
}

UINT CEditUI::GetMaxChar()
{
    return UINT(m_pEditor->limit);
}

void CEditUI::SetReadOnly(bool bReadOnly)
{
    m_pEditor->readOnly = bReadOnly;
    Invalidate();
}

bool CEditUI::IsReadOnly() const
{
    return m_pEditor->readOnly;
}

void CEditUI::SetPasswordMode(bool bPasswordMode)
{
    m_pEditor->password = bPasswordMode;
    Invalidate();
}

bool CEditUI::IsPasswordMode() const
{
    return m_pEditor->password;
}

void CEditUI::SetPasswordChar(TCHAR cPasswordChar)
{
    m_pEditor->passwordChar = cPasswordChar;
    Invalidate();
}

TCHAR CEditUI::GetPasswordChar() const
{
    return m_pEditor->passwordChar;
}

void CEditUI::SetNumberOnly(bool bNumberOnly)
{
    m_pEditor->numberOnly = bNumberOnly;
}

bool CEditUI::IsNumberOnly() const
{
    return m_pEditor->numberOnly;
}

LPCTSTR CEditUI::GetNormalImage()
{
    return m_sNormalImage;
}

void CEditUI::SetNormalImage(LPCTSTR pStrImage)
{
    m_sNormalImage = pStrImage;
    Invalidate();
}

LPCTSTR CEditUI::GetHotImage()
{
    return m_sHotImage;
}

void CEditUI::SetHotImage(LPCTSTR pStrImage)
{
    m_sHotImage = pStrImage;
    Invalidate();
}

LPCTSTR CEditUI::GetFocusedImage()
{
    return m_sFocusedImage;
}

void CEditUI::SetFocusedImage(LPCTSTR pStrImage)
{
    m_sFocusedImage = pStrImage;
    Invalidate();
}

LPCTSTR CEditUI::GetDisabledImage()
{
    return m_sDisabledImage;
}

void CEditUI::SetDisabledImage(LPCTSTR pStrImage)
{
    m_sDisabledImage = pStrImage;
    Invalidate();
}

void CEditUI::SetNativeEditBkColor(DWORD dwBkColor)
{
    m_dwEditbkColor = dwBkColor;
}

DWORD CEditUI::GetNativeEditBkColor() const
{
    return m_dwEditbkColor;
}

// A negative start puts the caret at the end with nothing selected; a negative end means up to the
// end of the text. Positions are clamped: in 10 characters SetSel(2, 50) selects 2 to 10.
void CEditUI::SetSel(long nStartChar, long nEndChar)
{
    int n = int(m_pEditor->text.size());
    if (nStartChar < 0) {
        m_pEditor->anchor = m_pEditor->caret = n;
    } else {
        m_pEditor->anchor = std::clamp(int(nStartChar), 0, n);
        m_pEditor->caret = nEndChar < 0 ? n : std::clamp(int(nEndChar), 0, n);
    }
    Invalidate();
}

void CEditUI::SetSelAll()
{
    SetSel(0, -1);
}

// Sends the change notification, as typing does, but only if Insert reports a change. Null acts as
// empty text and deletes the selection.
void CEditUI::SetReplaceSel(LPCTSTR lpszReplace)
{
    if (m_pEditor->Insert(lpszReplace ? lpszReplace : L"")) {
        m_sText = m_pEditor->text.c_str();
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
        Invalidate();
    }
}

void CEditUI::SetTipValue(LPCTSTR pStrTipValue)
{
    m_pEditor->tipValue = pStrTipValue;
    Invalidate();
}

LPCTSTR CEditUI::GetTipValue()
{
    return m_pEditor->tipValue;
}

void CEditUI::SetTipValueColor(LPCTSTR pStrColor)
{
    m_pEditor->tipColor = ParseColor(pStrColor);
    Invalidate();
}

DWORD CEditUI::GetTipValueColor()
{
    return m_pEditor->tipColor;
}

// Only a fixed height of 0 is filled in from the font: a font height of 16 gives 22. The width is
// passed on as set.
SIZE CEditUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cy == 0 && m_pManager)
        return SIZE{m_cxyFixed.cx, FontHeight(m_pManager, m_iFont) + 6};
    return CControlUI::EstimateSize(szAvailable);
}

void CEditUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_MOUSEENTER && IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE && IsEnabled()) {
        m_uButtonState &= ~UISTATE_HOT;
        Invalidate();
        return;
    }
    // Enter doesn't reach the editor as a key: it is reported as DUI_MSGTYPE_RETURN, whether or
    // not the edit is read-only.
    if (event.Type == UIEVENT_KEYDOWN && event.chKey == VK_RETURN) {
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return;
    }
    bool changed = false;
    // The rectangle and the centring flag have to match those in PaintText, or mouse positions
    // would miss the drawn text.
    bool taken = EditorEvent(*m_pEditor, this, m_pManager, m_iFont, DeflateRect(m_rcItem, m_rcTextPadding), true, event,
                             &changed);
    // Focus events don't go on to the base class, so the flag that IsFocused and the painting read
    // is set here.
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS)
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
    if (changed) {
        m_sText = m_pEditor->text.c_str();
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
    }
    if (!taken && event.Type != UIEVENT_SETFOCUS && event.Type != UIEVENT_KILLFOCUS)
        CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"readonly") == 0)
        SetReadOnly(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"numberonly") == 0)
        SetNumberOnly(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"password") == 0)
        SetPasswordMode(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"passwordchar") == 0)
        SetPasswordChar(pstrValue && *pstrValue ? pstrValue[0] : L'*');
    else if (_wcsicmp(pstrName, L"maxchar") == 0)
        SetMaxChar(UINT(_wtoi(pstrValue)));
    else if (_wcsicmp(pstrName, L"normalimage") == 0)
        SetNormalImage(pstrValue);
    else if (_wcsicmp(pstrName, L"hotimage") == 0)
        SetHotImage(pstrValue);
    else if (_wcsicmp(pstrName, L"focusedimage") == 0)
        SetFocusedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"disabledimage") == 0)
        SetDisabledImage(pstrValue);
    else if (_wcsicmp(pstrName, L"tipvalue") == 0)
        SetTipValue(pstrValue);
    else if (_wcsicmp(pstrName, L"tipvaluecolor") == 0)
        SetTipValueColor(pstrValue);
    else if (_wcsicmp(pstrName, L"nativebkcolor") == 0)
        SetNativeEditBkColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"text") == 0)
        SetText(pstrValue);
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

// The first image that fits the state and draws successfully ends the search, in the order
// disabled, focused, hot, normal; a missing or failing image falls through to the next. The
// focused and disabled bits are renewed on each paint, while the hot bit is kept by the mouse
// events.
void CEditUI::PaintStatusImage(HDC hDC)
{
    SetStateBit(m_uButtonState, UISTATE_FOCUSED, IsFocused());
    SetStateBit(m_uButtonState, UISTATE_DISABLED, !IsEnabled());
    if ((m_uButtonState & UISTATE_DISABLED) && !m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage))
        return;
    if ((m_uButtonState & UISTATE_FOCUSED) && !m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage))
        return;
    if (!m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
}

void CEditUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0)
        m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
    PaintEditor(*m_pEditor, hDC, m_pManager, m_iFont, DeflateRect(m_rcItem, m_rcTextPadding),
                IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, true);
}

// ---- CRichEditUI ----------------------------------------------------------------------------------------------
CRichEditUI::CRichEditUI() : m_pEditor(new TextEditor)
{
    m_pEditor->multiline = true;
    m_pEditor->wantTab = true;
    // Room for 524288 characters until SetLimitText or the maxchar attribute changes it.
    m_pEditor->limit = 512 * 1024;
}

CRichEditUI::~CRichEditUI()
{
    // Undoes the registration made in DoInit; the manager would otherwise keep a pointer to a
    // destroyed filter.
    if (m_pManager)
        m_pManager->RemoveMessageFilter(this);
    delete m_pEditor;
}

LPCTSTR CRichEditUI::GetClass() const
{
    return _T("RichEditUI");
}

LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_RICHEDIT) == 0)
        return static_cast<CRichEditUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CRichEditUI::GetControlFlags() const
{
    if (!IsEnabled())
        return CControlUI::GetControlFlags();
    return UIFLAG_SETCURSOR | UIFLAG_TABSTOP;
}

bool CRichEditUI::IsWantTab()
{
    return m_bWantTab;
}

// Kept twice: the field answers IsWantTab and the editor's copy steers the keys, so both must be
// set together. SetWantReturn does the same.
void CRichEditUI::SetWantTab(bool bWantTab)
{
    m_bWantTab = bWantTab;
    m_pEditor->wantTab = bWantTab;
}

bool CRichEditUI::IsWantReturn()
{
    return m_bWantReturn;
}

void CRichEditUI::SetWantReturn(bool bWantReturn)
{
    m_bWantReturn = bWantReturn;
    m_pEditor->wantReturn = bWantReturn;
}

bool CRichEditUI::IsWantCtrlReturn()
{
    return m_bWantCtrlReturn;
}

void CRichEditUI::SetWantCtrlReturn(bool bWantCtrlReturn)
{
    m_bWantCtrlReturn = bWantCtrlReturn;
}

bool CRichEditUI::IsRich()
{
    return m_bRich;
}

void CRichEditUI::SetRich(bool bRich)
{
    m_bRich = bRich;
}

bool CRichEditUI::IsReadOnly()
{
    return m_pEditor->readOnly;
}

void CRichEditUI::SetReadOnly(bool bReadOnly)
{
    m_pEditor->readOnly = bReadOnly;
    Invalidate();
}

bool CRichEditUI::IsMultiLine()
{
    return m_pEditor->multiline;
}

void CRichEditUI::SetMultiLine(bool bMultiLine)
{
    m_pEditor->multiline = bMultiLine;
    Invalidate();
}

bool CRichEditUI::IsPasswordMode()
{
    return m_pEditor->password;
}

void CRichEditUI::SetPasswordMode(bool bPassword)
{
    m_pEditor->password = bPassword;
    Invalidate();
}

bool CRichEditUI::GetWordWrap()
{
    return m_pEditor->wordWrap;
}

void CRichEditUI::SetWordWrap(bool bWordWrap)
{
    m_bWordWrap = bWordWrap;
    m_pEditor->wordWrap = bWordWrap;
    Invalidate();
}

int CRichEditUI::GetFont()
{
    return m_iFont;
}

void CRichEditUI::SetFont(int index)
{
    m_iFont = index;
    Invalidate();
}

DWORD CRichEditUI::GetTextColor()
{
    return m_dwTextColor;
}

void CRichEditUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
    Invalidate();
}

int CRichEditUI::GetLimitText()
{
    return m_pEditor->limit;
}

void CRichEditUI::SetLimitText(int iChars)
{
    m_pEditor->limit = iChars > 0 ? iChars : 0x7FFFFFFF;
}

long CRichEditUI::GetTextLength(DWORD) const
{
    return long(m_pEditor->text.size());
}

CDuiString CRichEditUI::GetText() const
{
    return CDuiString(m_pEditor->text.c_str(), int(m_pEditor->text.size()));
}

void CRichEditUI::SetText(LPCTSTR pstrText)
{
    m_pEditor->SetText(pstrText ? pstrText : L"");
    m_sText = m_pEditor->text.c_str();
    // Text set by the program counts as unmodified; later edits through the editor set the flag
    // again.
    m_pEditor->modified = false;
    Invalidate();
}

bool CRichEditUI::GetModify() const
{
    return m_pEditor->modified;
}

void CRichEditUI::SetModify(bool bModified) const
{
    m_pEditor->modified = bModified;
}

// Returned in ascending order even if the user dragged from right to left.
void CRichEditUI::GetSel(long& nStartChar, long& nEndChar) const
{
    nStartChar = m_pEditor->SelStart();
    nEndChar = m_pEditor->SelEnd();
}

// Returns the end of the resulting selection, after clamping. SetSelNone uses the negative start,
// so it moves the caret to the end as well as dropping the selection.
int CRichEditUI::SetSel(long nStartChar, long nEndChar)
{
    int n = int(m_pEditor->text.size());
    if (nStartChar == 0 && nEndChar == -1) {
        m_pEditor->anchor = 0;
        m_pEditor->caret = n;
    } else if (nStartChar < 0) {
        m_pEditor->anchor = m_pEditor->caret = n;
    } else {
        m_pEditor->anchor = std::clamp(int(nStartChar), 0, n);
        m_pEditor->caret = nEndChar < 0 ? n : std::clamp(int(nEndChar), 0, n);
    }
    Invalidate();
    return m_pEditor->SelEnd();
}

// Unlike typing, this sends no change notification, and InsertText and AppendText go through it.
void CRichEditUI::ReplaceSel(LPCTSTR lpszNewText, bool)
{
    m_pEditor->Insert(lpszNewText ? lpszNewText : L"");
    m_sText = m_pEditor->text.c_str();
    Invalidate();
}

CDuiString CRichEditUI::GetSelText() const
{
    std::wstring s = m_pEditor->text.substr(size_t(m_pEditor->SelStart()),
                                            size_t(m_pEditor->SelEnd() - m_pEditor->SelStart()));
    return CDuiString(s.c_str(), int(s.size()));
}

int CRichEditUI::SetSelAll()
{
    return SetSel(0, -1);
}

int CRichEditUI::SetSelNone()
{
    return SetSel(-1, 0);
}

CDuiString CRichEditUI::GetTextRange(long nStartChar, long nEndChar) const
{
    int n = int(m_pEditor->text.size());
    int s = std::clamp(int(nStartChar), 0, n);
    int e = nEndChar < 0 ? n : std::clamp(int(nEndChar), s, n);
    std::wstring sub = m_pEditor->text.substr(size_t(s), size_t(e - s));
    return CDuiString(sub.c_str(), int(sub.size()));
}

int CRichEditUI::InsertText(long nInsertAfterChar, LPCTSTR lpstrText, bool bCanUndo)
{
    int n = int(m_pEditor->text.size());
    int at = nInsertAfterChar < 0 ? n : std::clamp(int(nInsertAfterChar), 0, n);
    // Collapsing the selection first makes ReplaceSel insert without deleting. Inserting xy at 2
    // in abcd gives abxycd with the caret at 4, and 2 is returned.
    m_pEditor->anchor = m_pEditor->caret = at;
    ReplaceSel(lpstrText, bCanUndo);
    return at;
}

int CRichEditUI::AppendText(LPCTSTR lpstrText, bool bCanUndo)
{
    return InsertText(-1, lpstrText, bCanUndo);
}

int CRichEditUI::GetLineCount() const
{
    // This must be the width the text is painted in, that is the control less its left and right
    // text padding, or the count would not match the lines on screen. A width of 200 with 4 on
    // each side leaves 192. GetLine, LineIndex and LineLength compute the same width.
    int w = GetPos().right - GetPos().left - m_rcTextPadding.left - m_rcTextPadding.right;
    return int(m_pEditor->Layout(m_pManager, m_iFont, w).size());
}

CDuiString CRichEditUI::GetLine(int nIndex, int nMaxLength) const
{
    int w = GetPos().right - GetPos().left - m_rcTextPadding.left - m_rcTextPadding.right;
    auto lines = m_pEditor->Layout(m_pManager, m_iFont, w);
    if (nIndex < 0 || nIndex >= int(lines.size()))
        return CDuiString();
    std::wstring s = m_pEditor->text.substr(size_t(lines[size_t(nIndex)].start),
                                            size_t(std::min(lines[size_t(nIndex)].length, nMaxLength)));
    return CDuiString(s.c_str(), int(s.size()));
}

int CRichEditUI::LineIndex(int nLine) const
{
    int w = GetPos().right - GetPos().left - m_rcTextPadding.left - m_rcTextPadding.right;
    auto lines = m_pEditor->Layout(m_pManager, m_iFont, w);
    // A negative line number means the line with the caret. Past the last line the answer is -1
    // here, and 0 in LineLength.
    if (nLine < 0)
        nLine = TextEditor::LineOf(lines, m_pEditor->caret);
    return nLine < int(lines.size()) ? lines[size_t(nLine)].start : -1;
}

int CRichEditUI::LineLength(int nLine) const
{
    int w = GetPos().right - GetPos().left - m_rcTextPadding.left - m_rcTextPadding.right;
    auto lines = m_pEditor->Layout(m_pManager, m_iFont, w);
    if (nLine < 0)
        nLine = TextEditor::LineOf(lines, m_pEditor->caret);
    return nLine < int(lines.size()) ? lines[size_t(nLine)].length : 0;
}

void CRichEditUI::Copy()
{
    if (m_pEditor->HasSelection() && !m_pEditor->password)
        SetClipboardText(m_pEditor->text.substr(size_t(m_pEditor->SelStart()),
                                                size_t(m_pEditor->SelEnd() - m_pEditor->SelStart())));
}

void CRichEditUI::Cut()
{
    if (m_pEditor->readOnly)
        return;
    // Copy has to run first, since the deletion leaves nothing selected. As with Paste and Clear,
    // no change notification is sent.
    Copy();
    if (m_pEditor->DeleteSelection()) {
        m_sText = m_pEditor->text.c_str();
        Invalidate();
    }
}

void CRichEditUI::Paste()
{
    if (m_pEditor->readOnly)
        return;
    if (m_pEditor->Insert(ClipboardText())) {
        m_sText = m_pEditor->text.c_str();
        Invalidate();
    }
}

void CRichEditUI::Clear()
{
    if (!m_pEditor->readOnly && m_pEditor->DeleteSelection()) {
        m_sText = m_pEditor->text.c_str();
        Invalidate();
    }
}

RECT CRichEditUI::GetTextPadding() const
{
    return m_rcTextPadding;
}

void CRichEditUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

void CRichEditUI::SetTipValue(LPCTSTR pStrTipValue)
{
    m_pEditor->tipValue = pStrTipValue;
    Invalidate();
}

LPCTSTR CRichEditUI::GetTipValue()
{
    return m_pEditor->tipValue;
}

void CRichEditUI::SetTipValueColor(LPCTSTR pStrColor)
{
    m_pEditor->tipColor = ParseColor(pStrColor);
    Invalidate();
}

DWORD CRichEditUI::GetTipValueColor()
{
    return m_pEditor->tipColor;
}

// Reached through SetManager and Init, which store the manager beforehand. The destructor takes
// the filter back.
void CRichEditUI::DoInit()
{
    if (m_pManager)
        m_pManager->AddMessageFilter(this);
}

void CRichEditUI::SetEnabled(bool bEnabled)
{
    CContainerUI::SetEnabled(bEnabled);
    if (!bEnabled && m_pManager && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
}

SIZE CRichEditUI::EstimateSize(SIZE szAvailable)
{
    return CContainerUI::EstimateSize(szAvailable);
}

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CContainerUI::SetPos(rc, bNeedInvalidate);
}

void CRichEditUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CControlUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_MOUSEENTER && IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE && IsEnabled()) {
        m_uButtonState &= ~UISTATE_HOT;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN && event.chKey == VK_RETURN) {
        bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        // Enter is a line break only in multiline mode and only if the matching option is on:
        // m_bWantCtrlReturn with Ctrl, m_bWantReturn without. Otherwise it is sent as
        // DUI_MSGTYPE_RETURN. A plain Enter that counts as a break isn't inserted here; it falls
        // through and is inserted when it arrives as a character.
        bool newline = m_pEditor->multiline && ((ctrl && m_bWantCtrlReturn) || (!ctrl && m_bWantReturn));
        if (!newline) {
            if (m_pManager)
                m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
            return;
        }
        if (ctrl && !m_pEditor->readOnly && IsEnabled()) {
            // Ctrl+Enter makes no WM_CHAR: insert the line break here.
            if (m_pEditor->Insert(L"\n")) {
                m_sText = m_pEditor->text.c_str();
                if (m_pManager)
                    m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
                Invalidate();
            }
            return;
        }
    }
    RECT inner = DeflateRect(m_rcItem, m_rcTextPadding);
    bool changed = false;
    bool taken = EditorEvent(*m_pEditor, this, m_pManager, m_iFont, inner, false, event, &changed);
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    }
    if (changed) {
        m_sText = m_pEditor->text.c_str();
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
    }
    if (!taken)
        CContainerUI::DoEvent(event);
}

void CRichEditUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    RECT rcTemp{};
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem))
        return;
    // The base paints the background and border first; the state image and then the text go over
    // them.
    CControlUI::DoPaint(hDC, rcPaint);
    if (!m_pManager)
        return;
    // Used for this paint only and not stored, so a control without a colour of its own follows a
    // changed default.
    DWORD color = m_dwTextColor ? m_dwTextColor : m_pManager->GetDefaultFontColor();
    bool hotOrFocus = (m_uButtonState & UISTATE_HOT) || m_bFocused;
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty())
        DrawImage(hDC, m_sDisabledImage);
    else if (m_bFocused && !m_sFocusedImage.IsEmpty())
        DrawImage(hDC, m_sFocusedImage);
    else if (hotOrFocus && !m_sHotImage.IsEmpty())
        DrawImage(hDC, m_sHotImage);
    else if (!m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
    // Read-only and disabled edits keep their own text colour (the program
    // disables them only to drop the caret).
    PaintEditor(*m_pEditor, hDC, m_pManager, m_iFont, DeflateRect(m_rcItem, m_rcTextPadding), color, false);
}

// The scroll bar and align names are accepted and dropped here, so they don't travel down to the
// base classes, where an unknown name can end up as a custom attribute.
void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"vscrollbar") == 0 || _wcsicmp(pstrName, L"hscrollbar") == 0) {
        // the text scrolls with the caret; no bars of its own
    } else if (_wcsicmp(pstrName, L"autovscroll") == 0 || _wcsicmp(pstrName, L"autohscroll") == 0) {
        // A true autohscroll switches wrapping off; false changes nothing. A wordwrap attribute
        // that comes later in the list overrides it.
        if (_wcsicmp(pstrName, L"autohscroll") == 0 && ParseBool(pstrValue))
            SetWordWrap(false);
    } else if (_wcsicmp(pstrName, L"multiline") == 0) {
        SetMultiLine(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"wanttab") == 0) {
        SetWantTab(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"wantreturn") == 0) {
        SetWantReturn(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"wantctrlreturn") == 0) {
        SetWantCtrlReturn(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"rich") == 0) {
        SetRich(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"readonly") == 0) {
        SetReadOnly(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"password") == 0) {
        SetPasswordMode(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"numberonly") == 0) {
        m_pEditor->numberOnly = ParseBool(pstrValue);
    } else if (_wcsicmp(pstrName, L"wordwrap") == 0) {
        SetWordWrap(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"align") == 0) {
    } else if (_wcsicmp(pstrName, L"font") == 0) {
        SetFont(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"textcolor") == 0) {
        SetTextColor(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"maxchar") == 0) {
        SetLimitText(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"textpadding") == 0) {
        SetTextPadding(ParseRect(pstrValue));
    } else if (_wcsicmp(pstrName, L"tipvalue") == 0) {
        SetTipValue(pstrValue);
    } else if (_wcsicmp(pstrName, L"tipvaluecolor") == 0) {
        SetTipValueColor(pstrValue);
    } else if (_wcsicmp(pstrName, L"normalimage") == 0) {
        m_sNormalImage = pstrValue;
    } else if (_wcsicmp(pstrName, L"hotimage") == 0) {
        m_sHotImage = pstrValue;
    } else if (_wcsicmp(pstrName, L"focusedimage") == 0) {
        m_sFocusedImage = pstrValue;
    } else if (_wcsicmp(pstrName, L"disabledimage") == 0) {
        m_sDisabledImage = pstrValue;
    } else if (_wcsicmp(pstrName, L"text") == 0) {
        SetText(pstrValue);
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

LRESULT CRichEditUI::MessageHandler(UINT, WPARAM, LPARAM, bool& bHandled)
{
    // Keys and the mouse reach the edit as control events through the window's
    // focus; nothing is taken here.
    bHandled = false;
    return 0;
}

} // namespace DuiLib
