#pragma once

// The panels of the pitch and utility units built on ModPanelFrame.
#include "FX_BassMonoPnl.h"
#include "FX_FrqShftrPnl.h"
#include "FX_HaasPnl.h"
#include "FX_PchShftrPnl.h"
#include "FX_ScopePnl.h"
#include "FX_UtilPnl.h"
