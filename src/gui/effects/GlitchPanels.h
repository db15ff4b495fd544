#pragma once

// The panels of the glitch units, for the effect-panel factory.
#include "FX_RepeatPnl.h"
#include "FX_ReversePnl.h"
#include "FX_TapeStpPnl.h"
#include "FX_TrigEnvPnl.h"
