// Language, skin and face changes announced to every registered window.
#pragma once

#include "quotemodel/QuoteTypes.h"

class IUiNotifyMsg {
public:
    virtual ~IUiNotifyMsg() = default;
    virtual bool UiNotifyUpdate() = 0;                                   // language changed
    virtual void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) = 0;  // fonts, colours or skin changed
};

// UI thread only. Receivers unregister before they are destroyed; a receiver may
// unregister itself (or others) while a notice is being delivered.
class CUiNotifyCenter {
public:
    static CUiNotifyCenter* GetInistance();

    void Register(IUiNotifyMsg* p);
    void UnRegister(IUiNotifyMsg* p);
    bool IsRegistered(const IUiNotifyMsg* p) const;
    void SendUiUpdateMsg();
    void SendSkinUpdateMsg(E_SkinFaceUpdate eUpdate);

private:
    CUiNotifyCenter() = default;
    struct State;
    State& GetState() const;
};
