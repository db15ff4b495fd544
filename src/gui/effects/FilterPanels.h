#pragma once

// The filter panels the factory builds.
#include "FX_3BndEQPnl.h"
#include "FX_BiquadPnl.h"
#include "FX_FormantPnl.h"
#include "FX_LadderPnl.h"
#include "FX_TiltEqPnl.h"
