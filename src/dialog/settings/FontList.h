// The font-settings store: the program's own font files, listed in "font.xml" of the public
// configuration folder and installed for this process for as long as the program runs. One
// process-wide object, built once during start-up before any window exists; its fonts are
// removed again when the program's static objects go.
//
// A list entry is a plain file name in the program's font folder; anything else (a path, "..",
// a drive) is skipped and logged, so the list cannot reach files elsewhere. A missing or
// damaged list installs nothing.
#pragma once

#include "afx.h"
#include "afxcoll.h"

class CFontList {
public:
    CFontList(const CFontList&) = delete;
    CFontList& operator=(const CFontList&) = delete;

    // Builds the store on the first call; later calls do nothing. It lives until the program ends.
    static void Create();
    // The store; null until Create was called.
    static CFontList* GetInstance();

    // A store over a given list file and font folder (the process-wide one uses the
    // configuration's); it loads and installs at once and removes its fonts when destroyed.
    CFontList(const CString& StrListFile, const CString& StrFontFolder);
    ~CFontList();

    // Full paths of the font files installed, in the list's order.
    const CStringArray& GetInstalledFonts() const { return m_aInstalledFonts; }
    // The WM_FONTCHANGE broadcasts sent so far.
    int GetFontChangeBroadcasts() const { return m_iBroadcasts; }
    // Whether a list entry is a plain file name (no folder, no "..").
    static bool IsPlainFileName(const CString& StrName);

    // Reads the list; the names of its entries, the skipped ones left out.
    void LoadFontFile();
    // Installs the listed files; the number installed.
    int InstallFonts();
    // Removes every installed file again.
    void RemoveFonts();

private:
    CFontList();
    void BroadcastFontChange();

    CString m_StrListFile;
    CString m_StrFontFolder;
    CStringArray m_aInstalledFonts;
    CStringArray m_aListedFiles;  // names read from the list; emptied once installed
    int m_iBroadcasts = 0;
};
