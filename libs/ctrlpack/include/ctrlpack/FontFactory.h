// The font factory: face names that can be used here, and GDI fonts shared by
// description so that controls do not each create (and leak) their own.
//
// The global instance gFontFactory is defined by this library (FontFactoryGlobal.cpp);
// the program uses that one and must not define another. UI thread only.
#pragma once

#include "afx.h"

class CFontFactory {
public:
    CFontFactory();
    ~CFontFactory();
    CFontFactory(const CFontFactory&) = delete;
    CFontFactory& operator=(const CFontFactory&) = delete;

    // The face to use for a wanted face name: the name itself when it is installed
    // or a Windows face the layer maps to an installed one ("宋体", "SimSun", "Arial",
    // "微软雅黑"...); otherwise "宋体" for Chinese names and "Arial" for Latin ones.
    CString GetExistFontName(const CString& StrWantedName) const;
    static bool IsFontInstalled(const CString& StrFaceName);

    // A shared font for the description; the factory owns it (valid until
    // Clear or the factory's destruction). The face name goes through
    // GetExistFontName first. Null when the font cannot be created.
    CFont* GetFont(const LOGFONT& lf);
    CFont* GetFont(const CString& StrFaceName, int iHeight, int iWeight = FW_NORMAL, BOOL bItalic = FALSE,
                   BOOL bUnderline = FALSE, BYTE byCharSet = DEFAULT_CHARSET);
    // A font given in points (tenths of a point, as CFont::CreatePointFont).
    CFont* GetPointFont(const CString& StrFaceName, int iPointSize10, int iWeight = FW_NORMAL);
    // A LOGFONT filled as the shared fonts are made (pixel height, sign kept).
    static void MakeLogFont(LOGFONT& lf, const CString& StrFaceName, int iHeight, int iWeight = FW_NORMAL,
                            BOOL bItalic = FALSE, BOOL bUnderline = FALSE, BYTE byCharSet = DEFAULT_CHARSET);

    int GetFontCount() const;
    // Deletes every shared font.
    void Clear();

private:
    struct Impl;
    Impl* m_pImpl;
};

extern CFontFactory gFontFactory;
