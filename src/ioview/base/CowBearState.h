// The bull/bear market state that the center manager reports, kept for the process; the
// views that show it read it from here. UI thread.
#pragma once

class CCowBearState {
public:
    static CCowBearState* Instance();
    void SetState(int iState) { m_iState = iState; }
    int GetState() const { return m_iState; }

private:
    CCowBearState() = default;
    int m_iState = 5;  // until the first state arrives
};
