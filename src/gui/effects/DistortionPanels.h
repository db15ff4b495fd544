#pragma once

// The distortion panels the factory builds.
#include "FX_ClipPnl.h"
#include "FX_FoldPnl.h"
#include "FX_LofiPnl.h"
#include "FX_OdDistPnl.h"
#include "FX_PlsMdPnl.h"
#include "FX_RingPnl.h"
