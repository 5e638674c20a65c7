// Renaming of the main menu's feature entries by the installation: the etc configuration's
// section "BeiJingString" may hold a replacement for any caption, keyed by the caption. The
// frame translates each caption while it fills the feature menu and stores the resulting
// command -> text table here, so that its handler of those commands knows the text shown.
// UI thread only.
#pragma once

#include "afxstr.h"

#include <map>

class CMenu;

class CSpecialMenuCaptions {
public:
    // The one instance, built on first use.
    static CSpecialMenuCaptions* Instance();

    // The configured replacement of the caption, the caption itself when none is set;
    // empty for null.
    CString TranslateMenuCaption(const wchar_t* pszCaption) const;
    // Replaces out with a copy of the command -> text table.
    void GetMenuTexts(std::map<int, CString>& out) const { out = m_mapMenuTexts; }
    // Replaces the table with a copy of the texts.
    void SetMenuTexts(const std::map<int, CString>& texts) { m_mapMenuTexts = texts; }
    // The text shown for the command; empty when it has none.
    CString GetMenuText(int iId) const;

    // Fills the menu's command items (separators and pop-ups left alone) as the frame does:
    // the table is copied out, each caption translated and recorded under its command, the
    // item's text changed only where the translation differs, and the copy stored back, so
    // commands of an earlier fill that are no longer in the menu keep their entries. Owner-
    // drawn items of a CNewMenu keep their look. Returns the number of items renamed.
    int TranslateMenu(CMenu* pMenu);

private:
    CSpecialMenuCaptions() = default;
    std::map<int, CString> m_mapMenuTexts;
};
