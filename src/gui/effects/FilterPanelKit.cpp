/*
 * Turns filter control values into display text and splits a filter panel's height into its parts.
 * The texts first replace values that are not finite, and the biquad, ladder cutoff and vowel
 * texts also hold the position to 0..1 before mapping it.
 */
#include "FilterPanelKit.h"

#include <cmath>

#include "FxFilterDispPanel.h"
#include "effects/BiquadEngine.h"
#include "effects/FormantEngine.h"
#include "platform/QxText.h"

namespace qx::filt
{
namespace
{
// Needed before jlimit, which would pass a NaN through because its comparisons with one are false.
double finiteOr (double v, double fallback) { return std::isfinite (v) ? v : fallback; }
float position (double v, double fallback) { return juce::jlimit (0.0f, 1.0f, (float) finiteOr (v, fallback)); }
} // namespace

juce::String cutoffText (double hz)
{
    hz = finiteOr (hz, 20.0);
    // Both branches cut instead of rounding: 999.99 gives "999.9 Hz" and 2695 gives "2.69 kHz".
    if (hz < 1000.0)
        return qx::text::general (std::floor (10.0 * hz) * 0.1) + " Hz";
    return qx::text::general (std::floor (0.1 * hz) * 0.01) + " kHz";
}

juce::String biquadCutoffText (double v)
{
    // A few millionths over float noise, so that the ends print 20 Hz and 20 kHz.
    return cutoffText ((double) BiquadEngine::positionToHz (position (v, 1.0)) * (1.0 + 4.0e-6));
}

juce::String biquadQText (double v) { return qx::text::fixed ((double) BiquadEngine::positionToQ (position (v, 0.0)), 1); }

juce::String ladderCutoffText (double v) { return cutoffText (FxFilterDispPanel::axisHz (position (v, 0.7)) * (1.0 + 4.0e-6)); }

juce::String ladderSmoothText (double v) { return juce::String ((int) (100.0 * finiteOr (v, 0.3))) + "%"; }

juce::String formantGainText (double v)
{
    v = finiteOr (v, 0.5);
    // 0.75 gives "+5.0 dB" and exactly 0.5 gives "0.0 dB" without a sign.
    return juce::String (v > 0.5 ? "+" : "") + qx::text::fixed (20.0 * v - 10.0, 1) + " dB";
}

juce::String vowelName (int index)
{
    static const char* const names[] = { "A", "E", "I", "O", "U" };
    return names[juce::jlimit (0, 4, index)];
}

juce::String vowelText (double v) { return vowelName (FormantEngine::vowelIndex (position (v, 0.0))); }

FilterLayout::FilterLayout (juce::Rectangle<int> content, int m, int knobRow)
{
    X = content.getX() + m;
    Y = content.getY() + m;
    W = juce::jmax (content.getWidth() - 2 * m, 0);
    H = juce::jmax (content.getHeight() - 2 * m, 0);
    // Height is given out from the bottom up, so a short panel loses its upper area first. With
    // knobRow 50, H = 100 gives gap 6, b 23 and D 21, while H = 70 gives gap 6, b 14 and D 0.
    k = juce::jmin (H, knobRow);
    rest = H - k;
    gap = juce::jmin (rest, 6);
    b = juce::jmin (rest - gap, 23);
    D = rest - gap - b;
}
} // namespace qx::filt
