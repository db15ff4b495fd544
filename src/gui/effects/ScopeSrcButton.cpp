#include "ScopeSrcButton.h"

ScopeSrcButton::ScopeSrcButton() : TwoWayModeButton ("L", "R") {}

ScopeSrcButton::~ScopeSrcButton() = default;
