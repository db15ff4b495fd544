#pragma once

// The panels of the dynamics units, for the factory table.
#include "FX_CompPnl.h"
#include "FX_EnvShprPnl.h"
#include "FX_GatePnl.h"
#include "FX_LimiterPnl.h"
