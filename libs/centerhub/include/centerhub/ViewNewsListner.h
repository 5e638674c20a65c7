// The listener interface of news consumers (panels and dialogs that show news items of a
// merchandise): every news reply, on the UI thread, after the merchandise was updated.
#pragma once

#include "quotemodel/MmiComm.h"

#include <cstdint>

class CMerch;

class CViewNewsListner {
public:
    virtual ~CViewNewsListner() = default;

    // A news reply: the id of its request, the reply, and the merchandise it concerns (null
    // for replies about no merchandise).
    virtual void OnNewsResponse(int iCommunicationId, const CMmiCommBase* pResp, CMerch* pMerch) = 0;

    // The news kind the listener serves (a request kind), set by its owner.
    int32_t m_iNewsListnerType = 0;
};
