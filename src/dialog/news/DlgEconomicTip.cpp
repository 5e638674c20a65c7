#include "dialog/news/DlgEconomicTip.h"

void CDlgEconomicTip::ClearEvents()
{
}

void CDlgEconomicTip::ShowEvents(int n, const std::vector<T_EconomicEvent>& aEvents)
{
    // The event item dialogs come with the news dialogs; until then nothing is shown.
    TRACE(L"economic tip: %d of %d events not shown (no event items)\n", n, int(aEvents.size()));
}
