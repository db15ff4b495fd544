#pragma once

// The panels of the modulation effects built on ModPanelFrame.
#include "FX_BbpFlangerPnl.h"
#include "FX_ChorusPnl.h"
#include "FX_DualCombPnl.h"
#include "FX_FlangerPnl.h"
#include "FX_PhaserPnl.h"
#include "FX_TriChorusPnl.h"
#include "FX_VibratoPnl.h"
