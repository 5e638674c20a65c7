// centerhub: the center manager and its friends (listeners, blocks, report schemes, the
// trade calendar and the optimise-server object).
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/AccountStore.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "centerhub/Components.h"
#include "centerhub/IoViewListner.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/TradeCalendar.h"
#include "centerhub/UserBlockManager.h"
#include "centerhub/ViewDataListner.h"
