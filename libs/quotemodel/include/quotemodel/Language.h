// The interface language: simplified Chinese (the texts in the program), traditional
// Chinese or English, and simplified/traditional conversion.
//
// Usable from static initialisation on: the object is a function-local static, it reads
// nothing but its own state, and until Initialize runs the language is simplified Chinese
// (or the one named by the environment variable VEXA_LANGUAGE: "zh_CN", "zh_TW", "en").
// Text tables are files "<language id>.txt" in the language folder (UTF-8 lines
// "key<TAB>text", '#' comments, "\n" and "\t" escapes), read on first use. OpenCC is
// loaded on the first conversion that needs it. All members are thread-safe.
#pragma once

#include "wintypes.h"
#include "afxstr.h"
#include "afxcoll.h"

class CMenu;
class CWnd;

enum E_LanguageType : int {
    ELTSimplifiedChinese = 0,
    ELTTraditionalChinese = 1,
    ELTEnglish = 2,
    ELTCount
};

struct T_LanguageItem {
    CString m_StrId;       // "zh_CN", "zh_TW", "en"
    CString m_StrName;     // shown in the language menu
    UINT m_uiCommandId;    // the menu command that picks it
    E_LanguageType m_eType;
};

class CLanguage {
public:
    enum { kCmdSimplified = 2523, kCmdTraditional = 2524, kCmdEnglish = 2525 };

    static CLanguage& GetInistance();

    // Takes the saved language choice (the settings file, when SetSettingsFile named one)
    // and the language folder next to the program. Returns true.
    bool Initialize(HINSTANCE hInstance = nullptr);
    // Lists the languages that have a table in the language folder, plus simplified and
    // traditional Chinese, which always exist.
    bool InitLanguageList();
    void GetLanguageList(CArray<T_LanguageItem, const T_LanguageItem&>& aItems) const;

    // The language folder and the settings file that keeps the choice (optional).
    void SetLanguageDir(const CString& StrDir);
    CString GetLanguageDir() const;
    void SetSettingsFile(const CString& StrPath);

    E_LanguageType GetLanguageType() const;
    CString GetLanguageId() const;
    void SetLanguageType(E_LanguageType e);
    // By the menu command (2523 simplified, 2524 traditional, 2525 English); the menu, when
    // given, gets the chosen item checked. False for an unknown command.
    bool Set(CMenu* pMenu, UINT uiCommandId);
    // By language id ("zh_CN", "zh_TW", "en"); false for an unknown id.
    bool Set(const CString& StrLanguageId);
    // Fills the menu (when given) with one item per language, the current one checked.
    void List(CMenu* pMenu = nullptr);

    bool IsChinese() const { return GetLanguageType() == ELTSimplifiedChinese; }
    bool isHKChinese() const { return GetLanguageType() == ELTTraditionalChinese; }
    bool isEnglish() const { return GetLanguageType() == ELTEnglish; }

    // The text for a key in the current language: the table's entry when there is one;
    // otherwise the default (simplified Chinese) text, converted to traditional characters
    // when the language is traditional Chinese.
    CString TranslateText(LPCTSTR pszKey, LPCTSTR pszDefault) const;
    // Dialog and menu texts: controls whose key "<DialogName>_<id>" (or "<menu id>_<cmd>")
    // has an entry get it; the others are converted as LgConvertTS does.
    void TranslateDialog(CWnd* pWnd, UINT uiTemplateId) const;
    void TranslateMenu(CMenu* pMenu, UINT uiMenuId) const;

    // bToSimplified true: to simplified characters; false: to traditional characters.
    static CString ConvertTS(const CString& StrText, BOOL bToSimplified);

    struct State;

private:
    CLanguage() = default;
    State& GetState() const;
};

// A simplified-Chinese text in the current language's characters: converted to
// traditional characters when the language is traditional Chinese, unchanged otherwise.
CString LgConvertTS(const CString& StrText);
CString LgConvertTS(LPCTSTR pszText);

// Plain conversions, whatever the language.
CString ConvertSimplifiedToTraditional(const CString& StrText);
CString ConvertTraditionalToSimplified(const CString& StrText);
