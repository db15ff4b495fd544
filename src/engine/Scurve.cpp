/*
 * Samples closed formulas into lookup tables at construction, so that later reads interpolate
 * between stored points instead of calling pow.
 */
#include "Scurve.h"

#include <cmath>

Scurve::Scurve()
{
    constexpr size_t n = 128;
    smooth23.initialise ([] (float x) { return 3.0f * std::pow (x, 2.3f) - 2.0f * std::pow (x, 3.3f); }, 0.0f, 1.0f, n);
    cube.initialise ([] (float x) { return x * x * x; }, 0.0f, 1.0f, n);
    quart.initialise ([] (float x) { return x * x * x * x; }, 0.0f, 1.0f, n);
    smooth16.initialise ([] (float x) { return 3.0f * std::pow (x, 1.6f) - 2.0f * std::pow (x, 2.4f); }, 0.0f, 1.0f, n);
    smooth32.initialise ([] (float x) { return 3.0f * std::pow (x, 3.2f) - 2.0f * std::pow (x, 4.8f); }, 0.0f, 1.0f, n);
    // Dividing by 255 makes the curve end at 1; x = 0.5 gives (16 - 1) / 255, about 0.059.
    exp256.initialise ([] (float x) { return (std::pow (256.0f, x) - 1.0f) / 255.0f; }, 0.0f, 1.0f, n);
    smooth23d.initialise ([] (double x) { return 3.0 * std::pow (x, 2.3) - 2.0 * std::pow (x, 3.3); }, 0.0, 1.0, n);
}
