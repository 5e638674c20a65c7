// The tab strip of the quote panel. For now it keeps the state of its own-stock button
// (the merchandise is in the user's own block); the strip's drawing comes with the panel.
#pragma once

class CPriceTab {
public:
    void UpdateUserBlockButton(bool bOn) { m_bUserBlockOn = bOn; }
    bool IsUserBlockButtonOn() const { return m_bUserBlockOn; }

private:
    bool m_bUserBlockOn = false;
};
