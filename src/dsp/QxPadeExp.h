#pragma once

#include <cmath>

// The rational [4/4] Pade approximant of e^y, which several dynamics and lo-fi controls use in
// place of exp: accurate to a few parts in 10^4 up to y = ln 20, and cheap enough per block.
namespace qx
{
/** (1680 + 840 y + 180 y^2 + 20 y^3 + y^4) / (1680 - 840 y + 180 y^2 - 20 y^3 + y^4). */
inline float padeExp (float y) noexcept
{
    const float y2 = y * y;
    const float even = 1680.0f + 180.0f * y2 + y2 * y2;
    const float odd = y * (840.0f + 20.0f * y2);
    return (even + odd) / (even - odd);
}

/** The curve (P(x ln 20) - 1) / 19 over 0..1: 0 at 0, about 0.999 at 1, roughly (20^x - 1) / 19. */
inline float padeExpCurve20 (float x) noexcept
{
    return (padeExp (x * 2.9957323f) - 1.0f) / 19.0f;
}
} // namespace qx
