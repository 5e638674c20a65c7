// The font-settings store: the program's own font files, listed in "font.xml" of the public
// configuration folder and installed for as long as the program runs. One process-wide
// object, built once during start-up before any window exists.
//
// Reading the list and installing its fonts come with the settings subsystem (and the
// layer's font-resource calls); until then the store is built empty and installs nothing.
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

    // Full paths of the font files installed, in the list's order.
    const CStringArray& GetInstalledFonts() const { return m_aInstalledFonts; }

private:
    CFontList() = default;
    ~CFontList() = default;

    CStringArray m_aInstalledFonts;
    CStringArray m_aListedFiles;  // names read from the list; emptied once installed
};
