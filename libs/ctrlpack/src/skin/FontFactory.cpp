// The font factory: usable face names and GDI fonts shared by description.
#include "ctrlpack/FontFactory.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// Windows faces the layer maps onto installed fonts (platform's face table).
const wchar_t* const kMappedFaces[] = {
    L"宋体", L"SimSun", L"新宋体", L"NSimSun", L"宋体-18030", L"微软雅黑", L"Microsoft YaHei", L"Microsoft YaHei UI",
    L"黑体", L"SimHei", L"楷体", L"楷体_GB2312", L"KaiTi", L"仿宋", L"仿宋_GB2312", L"FangSong", L"Arial",
    L"Helvetica", L"Tahoma", L"Verdana", L"Segoe UI", L"MS Sans Serif", L"Microsoft Sans Serif", L"Arial Narrow",
    L"Calibri", L"Times New Roman", L"Times", L"Georgia", L"Courier New", L"Consolas", L"Courier",
    L"Lucida Console", L"System", L"MS Shell Dlg", L"MS Shell Dlg 2"};

// The test is a threshold, not a check of blocks: a code unit from 0x2E80 up counts, so 宋 (0x5B8B)
// does and accented Latin does not. GetExistFontName picks its fallback face by it.
bool HasCjk(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] >= 0x2E80)
            return true;
    return false;
}

// Compares field by field because the bytes after the terminator in lfFaceName are not part of the
// description. The face name is compared with case, so two spellings of one face are two cache
// entries.
bool SameFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

struct CFontFactory::Impl {
    struct Entry {
        LOGFONT lf;
        // Held by pointer so that the CFont stays at the same address when the vector grows;
        // GetFont hands that address out.
        std::unique_ptr<CFont> font;
    };
    std::vector<Entry> fonts;
};

CFontFactory::CFontFactory() : m_pImpl(new Impl)
{
}

CFontFactory::~CFontFactory()
{
    // The global factory outlives the GDI layer at exit: leave its fonts to the process.
    if (this == &gFontFactory)
        for (Impl::Entry& e : m_pImpl->fonts)
            (void)e.font.release();
    delete m_pImpl;
}

bool CFontFactory::IsFontInstalled(const CString& StrFaceName)
{
    if (StrFaceName.IsEmpty())
        return false;
    QString name = QString::fromWCharArray(StrFaceName.GetString(), StrFaceName.GetLength());
    // The installed families are listed anew on each call, so a mapped face, which
    // GetExistFontName settles first, is the cheaper case.
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

CString CFontFactory::GetExistFontName(const CString& StrWantedName) const
{
    CString wanted = StrWantedName;
    wanted.Trim();
    // Mapped faces are accepted before the installed families are asked, and the caller's own
    // spelling is returned, trimmed.
    for (const wchar_t* face : kMappedFaces)
        if (wanted.CompareNoCase(face) == 0)
            return wanted;
    if (IsFontInstalled(wanted))
        return wanted;
    // An unknown name falls back by script: one with a CJK character, or an empty one, gives 宋体,
    // any other gives Arial.
    return HasCjk(wanted) || wanted.IsEmpty() ? CString(L"宋体") : CString(L"Arial");
}

void CFontFactory::MakeLogFont(LOGFONT& lf, const CString& StrFaceName, int iHeight, int iWeight, BOOL bItalic,
                               BOOL bUnderline, BYTE byCharSet)
{
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = iHeight;
    lf.lfWeight = iWeight;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfUnderline = bUnderline ? 1 : 0;
    lf.lfCharSet = byCharSet;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // Copies at most LF_FACESIZE - 1 characters; the memset above has already put the terminator
    // in the last place, so a longer name is cut but still ends.
    wcsncpy(lf.lfFaceName, StrFaceName.GetString(), LF_FACESIZE - 1);
}

CFont* CFontFactory::GetFont(const LOGFONT& lfWanted)
{
    LOGFONT lf = lfWanted;
    // The face is resolved before the lookup, so two unknown Latin names with equal metrics share
    // one Arial font. wcsnlen bounds the read in case the caller's array has no terminator.
    CString face = GetExistFontName(CString(lf.lfFaceName, int(wcsnlen(lf.lfFaceName, LF_FACESIZE))));
    // Clears the old name first, so that no tail of a longer one remains.
    memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    wcsncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    for (Impl::Entry& e : m_pImpl->fonts)
        if (SameFont(e.lf, lf))
            return e.font.get();
    auto font = std::make_unique<CFont>();
    // A failed creation is not cached, so the next request for the same description tries again.
    if (!font->CreateFontIndirect(&lf))
        return nullptr;
    m_pImpl->fonts.push_back(Impl::Entry{lf, std::move(font)});
    // The factory keeps ownership: callers must not delete the font, and the pointer is good until
    // Clear or the factory's destruction.
    return m_pImpl->fonts.back().font.get();
}

CFont* CFontFactory::GetFont(const CString& StrFaceName, int iHeight, int iWeight, BOOL bItalic, BOOL bUnderline,
                             BYTE byCharSet)
{
    LOGFONT lf;
    MakeLogFont(lf, StrFaceName, iHeight, iWeight, bItalic, bUnderline, byCharSet);
    return GetFont(lf);
}

CFont* CFontFactory::GetPointFont(const CString& StrFaceName, int iPointSize10, int iWeight)
{
    // Points at 96 dpi, as CreatePointFont without a DC: height = -pt * 96 / 72.
    int height = -MulDiv(iPointSize10, 96, 720);
    return GetFont(StrFaceName, height, iWeight);
}

int CFontFactory::GetFontCount() const
{
    return int(m_pImpl->fonts.size());
}

void CFontFactory::Clear()
{
    // Destroys the cached fonts, so pointers from earlier GetFont calls must no longer be in use.
    m_pImpl->fonts.clear();
}
