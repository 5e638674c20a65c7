// The chart engine: regions, curves, node sequences, axes, drawers and user-drawn lines.
#pragma once

#include "plotcore/ChartConsts.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/Drawers.h"
#include "plotcore/IndexNodeList.h"
#include "plotcore/MemDCEx.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "plotcore/Region.h"
#include "plotcore/SelfDraw.h"
