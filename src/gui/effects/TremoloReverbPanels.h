#pragma once

// The panels of the tremolo/pan, wow/flutter and the three reverbs.
#include "FX_ModverbPnl.h"
#include "FX_RvrbPnl.h"
#include "FX_TrePanPnl.h"
#include "FX_TremverbPnl.h"
#include "FX_WowFlutterPnl.h"
