// The micro-trade engine's interfaces (the engine's object, the frame's docking interface).
#pragma once

#include "minitrade/MicroTrade.h"
