// The settings both market-profile views keep in their layout element: the period of a
// letter in minutes ("sgment"), the price interval between two levels ("skip") and the
// value-area percentage ("range"). A saved value out of range is refused and the one
// held (the default) kept, so a damaged page never yields a grid of zero-wide levels.
#pragma once

#include "afx.h"

class TiXmlElement;

namespace mprofile {

struct T_MarketProfileSettings {
    static constexpr int kDefaultPeriod = 15;
    static constexpr float kIntervalUnset = -1.0f;

    int m_iPeriod = kDefaultPeriod;      // minutes: 15, 30, 60 or 120
    float m_fInterval = kIntervalUnset;  // price step; not positive while unknown
    int m_iPercent = 0;                  // value area, 0 to 100 (0 and 100: none drawn)

    static bool IsValidPeriod(int iMinutes);
    static bool IsValidPercent(int iPercent);
    static bool IsValidInterval(float fInterval);

    bool HasInterval() const { return IsValidInterval(m_fInterval); }

    // Each setter takes a value in range and refuses (false, value kept) any other.
    bool SetPeriod(int iMinutes);
    bool SetPercent(int iPercent);
    bool SetInterval(float fInterval);

    // Reads the three attributes; an absent one keeps its value, one that is not a
    // number or out of range is refused and keeps its value. False when one was refused.
    bool ReadXml(const TiXmlElement& Element);
    // The three attributes as the view's element carries them, each preceded by a blank:
    //  sgment="15" skip="-1.000000" range="0"
    CString XmlAttributes() const;
    // Sets the three attributes on an element (same texts as XmlAttributes).
    void WriteXml(TiXmlElement& Element) const;

    bool operator==(const T_MarketProfileSettings& o) const
    {
        return m_iPeriod == o.m_iPeriod && m_fInterval == o.m_fInterval && m_iPercent == o.m_iPercent;
    }
};

}  // namespace mprofile
