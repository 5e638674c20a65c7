#include "ioview/base/CowBearState.h"

CCowBearState* CCowBearState::Instance()
{
    static CCowBearState s_Ins;
    return &s_Ins;
}
