/*
 * Checks the three layout settings and carries them between the struct and its XML element. Values
 * pass through a strict text parser and then through a setter that refuses what is out of range,
 * so reading cannot store a number the setters would refuse. Both writers use the same number
 * formats, which the reader accepts back.
 */
#include "ioview/chart/MarketProfileSettings.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstdio>

namespace mprofile {

namespace {

// The whole text must be one number: "15 " passes, while "15x", an empty text and an overflowing
// number fail and leave iOut as it was.
bool MpSettingsParseInt(const char* psz, int& iOut)
{
    if (!psz)
        return false;
    errno = 0;
    char* pEnd = nullptr;
    long l = std::strtol(psz, &pEnd, 10);
    if (pEnd == psz || errno == ERANGE)
        return false;
    while (*pEnd && std::isspace(static_cast<unsigned char>(*pEnd)))
        ++pEnd;
    if (*pEnd || l < -2147483647L || l > 2147483647L)
        return false;
    iOut = static_cast<int>(l);
    return true;
}

bool MpSettingsParseFloat(const char* psz, float& fOut)
{
    if (!psz)
        return false;
    char* pEnd = nullptr;
    double d = std::strtod(psz, &pEnd);
    if (pEnd == psz)
        return false;
    while (*pEnd && std::isspace(static_cast<unsigned char>(*pEnd)))
        ++pEnd;
    if (*pEnd || !std::isfinite(d))
        return false;
    fOut = static_cast<float>(d);
    return true;
}

}  // namespace

bool T_MarketProfileSettings::IsValidPeriod(int iMinutes)
{
    return iMinutes == 15 || iMinutes == 30 || iMinutes == 60 || iMinutes == 120;
}

bool T_MarketProfileSettings::IsValidPercent(int iPercent) { return iPercent >= 0 && iPercent <= 100; }

bool T_MarketProfileSettings::IsValidInterval(float fInterval) { return std::isfinite(fInterval) && fInterval > 0.0f; }

bool T_MarketProfileSettings::SetPeriod(int iMinutes)
{
    if (!IsValidPeriod(iMinutes))
        return false;
    m_iPeriod = iMinutes;
    return true;
}

bool T_MarketProfileSettings::SetPercent(int iPercent)
{
    if (!IsValidPercent(iPercent))
        return false;
    m_iPercent = iPercent;
    return true;
}

bool T_MarketProfileSettings::SetInterval(float fInterval)
{
    if (!IsValidInterval(fInterval))
        return false;
    m_fInterval = fInterval;
    return true;
}

// Attributes are applied one at a time, so a refused one does not undo those already taken.
bool T_MarketProfileSettings::ReadXml(const TiXmlElement& Element)
{
    bool bAll = true;
    if (const char* p = Element.Attribute("sgment")) {
        int i = 0;
        bAll = (MpSettingsParseInt(p, i) && SetPeriod(i)) && bAll;
    }
    if (const char* p = Element.Attribute("skip")) {
        float f = 0;
        // -1 is what an unknown interval is saved as: it leaves the interval unknown.
        if (!MpSettingsParseFloat(p, f))
            bAll = false;
        else if (!SetInterval(f) && f != kIntervalUnset)
            bAll = false;
    }
    if (const char* p = Element.Attribute("range")) {
        int i = 0;
        // The parse stands left of bAll so that this attribute is still applied after an earlier
        // one was refused.
        bAll = (MpSettingsParseInt(p, i) && SetPercent(i)) && bAll;
    }
    return bAll;
}

CString T_MarketProfileSettings::XmlAttributes() const
{
    CString Str;
    Str.Format(L" sgment=\"%d\" skip=\"%f\" range=\"%d\"", m_iPeriod, double(m_fInterval), m_iPercent);
    return Str;
}

void T_MarketProfileSettings::WriteXml(TiXmlElement& Element) const
{
    // The longest finite float printed with %f has 47 characters with its sign, so 64 bytes hold
    // it.
    char szSkip[64];
    std::snprintf(szSkip, sizeof(szSkip), "%f", double(m_fInterval));
    Element.SetAttribute("sgment", m_iPeriod);
    Element.SetAttribute("skip", szSkip);
    Element.SetAttribute("range", m_iPercent);
}

}  // namespace mprofile
