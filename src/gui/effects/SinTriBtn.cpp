#include "SinTriBtn.h"

// One cycle of a sine and one of a triangle.
SinTriBtn::SinTriBtn() : WaveChoiceRow ({ "0", "4" }, "wave") {}

SinTriBtn::~SinTriBtn() = default;
