// The name dialog of the tabbed splitter's rename command, from a template built
// in memory (the kit has no resources of its own).
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/TabNameAsk.h"
#include "quotemodel/Language.h"

#include "wnd_internal.h"

#include <vector>

namespace {

// The template gives these ids to its controls, and the dialog finds the edit by the same id.
enum { kIdPrompt = 1002, kIdEdit = 1001 };

// DLGTEMPLATE words: strings are UTF-16, items DWORD-aligned.
class CTemplateWriter {
public:
    void Word(WORD w) { m_words.push_back(w); }
    // Low word first, as a DWORD lies in memory on Windows: 0x00012345 is written as 0x2345,
    // 0x0001.
    void Dword(DWORD d)
    {
        Word(WORD(d & 0xFFFF));
        Word(WORD(d >> 16));
    }
    void Text(const wchar_t* s)
    {
        // A null string writes just the terminator, the same as an empty one.
        for (; s && *s; ++s)
            Word(WORD(*s));
        Word(0);
    }
    void Align()
    {
        // The size counts 16-bit words, so an odd count is off a DWORD boundary: 25 words are 50
        // bytes, and one padding word makes 52.
        if (m_words.size() % 2)
            Word(0);
    }
    // The order of the writes is the layout Windows expects for a dialog item. 0xFFFF says that a
    // predefined class atom follows instead of a class name, and the final zero means no creation
    // data.
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* text)
    {
        Align();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word(WORD(x));
        Word(WORD(y));
        Word(WORD(cx));
        Word(WORD(cy));
        Word(id);
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);
    }
    std::vector<WORD> m_words;
};

class CNameDlg : public CDialogEx {
public:
    CNameDlg(CWnd* pParent, const CString& caption, const CString& prompt, const CString& name)
        : m_caption(caption), m_prompt(prompt), m_name(name)
    {
        CTemplateWriter t;
        t.Dword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        t.Dword(0);
        // Must equal the number of Item calls below, since Windows reads that many items.
        t.Word(4);   // items
        t.Word(0);
        t.Word(0);
        t.Word(180);
        t.Word(62);
        t.Word(0);   // no menu
        t.Word(0);   // default class
        t.Text(caption);
        // Point size and typeface belong here only because the style has DS_SETFONT.
        t.Word(9);
        t.Text(L"宋体");
        t.Item(SS_LEFT, 8, 10, 40, 10, kIdPrompt, 0x0082, prompt);
        t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 48, 8, 124, 13, kIdEdit, 0x0081, name);
        t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 40, 50, 14, IDOK, 0x0080, L"确定");
        t.Item(BS_PUSHBUTTON | WS_TABSTOP, 122, 40, 50, 14, IDCANCEL, 0x0080, L"取消");
        // Kept in a member because InitModalIndirect stores only the pointer, which DoModal reads
        // later.
        m_template = std::move(t.m_words);
        InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), pParent);
    }

    CString m_caption, m_prompt, m_name;

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        SetDlgItemText(kIdEdit, m_name);
        if (CWnd* edit = GetDlgItem(kIdEdit)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        // FALSE keeps the focus set above; TRUE would let Windows choose the control.
        return FALSE;
    }
    void OnOK() override
    {
        CString text;
        GetDlgItemText(kIdEdit, text);
        text.Trim();
        // A name of blanks only is trimmed to nothing and leaves the dialog open.
        if (text.IsEmpty())
            return;   // a page needs a name
        m_name = text;
        CDialogEx::OnOK();
    }

private:
    std::vector<WORD> m_template;
};

}  // namespace

namespace wnd {

// Writes to name only on OK, so a cancel leaves the caller's text unchanged.
BOOL AskName(CWnd* pParent, const CString& caption, const CString& prompt, CString& name)
{
    CNameDlg dlg(pParent, caption, prompt, name);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    name = dlg.m_name;
    return TRUE;
}

namespace {
TabNameAsker& InstalledTabNameAsker()
{
    // Built on first use, so it is ready even if another static object installs an asker during
    // start-up.
    static TabNameAsker fnAsk;
    return fnAsk;
}
}  // namespace

// Hands back the previous asker so that a caller can restore it later.
TabNameAsker SetTabNameAsker(TabNameAsker fnAsk)
{
    TabNameAsker fnOld = std::move(InstalledTabNameAsker());
    InstalledTabNameAsker() = std::move(fnAsk);
    return fnOld;
}

BOOL AskTabName(CWnd* pParent, CString& StrName)
{
    // An installed asker replaces the built-in dialog entirely, and its result is returned as it
    // is.
    if (const TabNameAsker& fnAsk = InstalledTabNameAsker())
        return fnAsk(pParent, StrName);
    return AskName(pParent, LgConvertTS(L"名称:"), LgConvertTS(L"请输入名称:"), StrName);
}

}  // namespace wnd
