#pragma once

// The looks of the interface's widget kinds, each a shared instance over QxCLAF_Base.
#include "QxCLAF_Base.h"
#include "QxCLAF_FlatKnob.h"
#include "QxCLAF_Knob.h"
#include "QxCLAF_Knob2_flat.h"
#include "QxCLAF_ModKnob.h"
#include "QxCLAF_Numbox.h"
#include "QxCLAF_Numbox2.h"
#include "QxCLAF_Numbox3.h"
#include "QxCLAF_PopupMenu.h"
#include "QxCLAF_PopupMenu2.h"
#include "QxLafProps.h"
