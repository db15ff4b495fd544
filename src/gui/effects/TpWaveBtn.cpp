#include "TpWaveBtn.h"

// The step-wave shapes of a sine cycle, a triangle, a falling and a rising ramp.
TpWaveBtn::TpWaveBtn() : WaveChoiceRow ({ "0", "4", "13", "12" }, "ClockType") {}

TpWaveBtn::~TpWaveBtn() = default;
