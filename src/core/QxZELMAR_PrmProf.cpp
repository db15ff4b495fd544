/*
 * Describes the host parameters in one row list, spreads it over parallel tables, and supplies the
 * functions that turn values into display text. A row's position is its index in all the tables
 * and in discreteIndices, so moving or inserting a row means updating that list too. The text
 * functions receive values in the row's own range and ignore their second argument.
 */
#include "QxZELMAR_PrmProf.h"

#include <cmath>

juce::String QxZELMAR_PrmProf::frequencyText (float v, int)
{
    // 20 x 1000^v Hz; the constants are ln 1000 and ln 20 in single precision.
    const float hz = std::exp (6.9077549f * v + 2.9957323f);
    // Rounds down to whole hertz: 0.5 shows 632, and the default 0.3333 shows 199 because it falls
    // just short of 200.
    return juce::String ((long long) std::floor (hz));
}

// Exactly 0.5 counts as ON.
juce::String QxZELMAR_PrmProf::switchText (float v, int) { return v >= 0.5f ? "ON" : "OFF"; }

// Maps 0..1 linearly to -12..+12 dB: the default 0.5 shows 0.0dB and 0.75 shows 6.0dB.
juce::String QxZELMAR_PrmProf::laneGainText (float v, int) { return juce::String (24.0f * v - 12.0f, 1) + "dB"; }

// The value is already in decibels, since the rows using this run from -60 to 6.
juce::String QxZELMAR_PrmProf::decibelText (float v, int) { return juce::String (v, 1) + "dB"; }

juce::String QxZELMAR_PrmProf::percentText (float v, int) { return numberText (v) + "%"; }

// Rounds down, so 0.999 shows 99 and 100 appears only at the full value.
juce::String QxZELMAR_PrmProf::numberText (float v, int) { return juce::String ((long long) std::floor (100.0 * (double) v)); }

void QxZELMAR_PrmProf::makeMyParamProfiles()
{
    paramIds.assign (numParams, {});
    paramNames.assign (numParams, {});
    // Labels stay empty, as the text functions already append dB or %.
    paramLabels.assign (numParams, {});
    paramRanges.assign (numParams, juce::NormalisableRange<float> (0.0f, 1.0f));
    paramDefaults.assign (numParams, 0.0f);
    paramTextFuncs.assign (numParams, [] (float, int) { return juce::String(); });
    nonAutomatableIndices.clear();
    discreteIndices.clear();

    struct Row
    {
        const char* id;
        const char* name;
        float start, end, interval, def;
        TextFunc text;
    };

    // Interval 0 means continuous, 1 on a 0..1 range leaves two values, and 0.125 gives the gains
    // eight steps per decibel. Defaults are in the row's range, not normalised, so 0 for a gain is
    // 0 dB. Keep the row count equal to numParams: a row left out would be zero-filled, with a
    // null id and an empty text function.
    const Row rows[numParams] = {
        { "Z_d", "not-automation", 0, 1, 0, 0.3333f, frequencyText },
        { "Z_e", "not-automation", 0, 1, 0, 0.6666f, frequencyText },
        { "C_a", "Hi Band Mute", 0, 1, 1, 0, switchText },
        { "C_b", "Hi Band Solo", 0, 1, 1, 0, switchText },
        { "C_c", "Hi Band Bypass", 0, 1, 1, 0, switchText },
        { "C_d", "Hi Band Gain", 0, 1, 0, 0.5f, laneGainText },
        { "C_e", "Mid Band Mute", 0, 1, 1, 0, switchText },
        { "C_f", "Mid Band Solo", 0, 1, 1, 0, switchText },
        { "C_g", "Mid Band Bypass", 0, 1, 1, 0, switchText },
        { "C_h", "Mid Band Gain", 0, 1, 0, 0.5f, laneGainText },
        { "C_i", "Lo Band Mute", 0, 1, 1, 0, switchText },
        { "C_j", "Lo Band Solo", 0, 1, 1, 0, switchText },
        { "C_k", "Lo Band Bypass", 0, 1, 1, 0, switchText },
        { "C_l", "Lo Band Gain", 0, 1, 0, 0.5f, laneGainText },
        { "Z_i", "In Gain", -60, 6, 0.125f, 0, decibelText },
        { "Z_j", "Out Gain", -60, 6, 0.125f, 0, decibelText },
        { "A_a", "Macro1", 0, 1, 0, 0, numberText },
        { "A_b", "Macro2", 0, 1, 0, 0, numberText },
        { "A_c", "Macro3", 0, 1, 0, 0, numberText },
        { "A_d", "Macro4", 0, 1, 0, 0, numberText },
        { "A_e", "Macro5", 0, 1, 0, 0, numberText },
        { "A_f", "Macro6", 0, 1, 0, 0, numberText },
        { "A_g", "Macro7", 0, 1, 0, 0, numberText },
        { "A_h", "Macro8", 0, 1, 0, 0, numberText },
        { "C_m", "Hi Band Mix", 0, 1, 0, 1, percentText },
        { "C_n", "Mid Band Mix", 0, 1, 0, 1, percentText },
        { "C_o", "Lo Band Mix", 0, 1, 0, 1, percentText },
        { "Z_p", "Master Mix", 0, 1, 0, 1, percentText },
        { "Z_q", "Master Power", 0, 1, 1, 1, switchText },
    };

    for (int i = 0; i < numParams; ++i)
    {
        const auto& r = rows[i];
        paramIds[(size_t) i] = r.id;
        paramNames[(size_t) i] = r.name;
        paramRanges[(size_t) i] = juce::NormalisableRange<float> (r.start, r.end, r.interval);
        paramDefaults[(size_t) i] = r.def;
        paramTextFuncs[(size_t) i] = r.text;
    }

    // These are the rows with a non-zero interval: the In and Out gains at 14 and 15, then the
    // switches. The list is kept by hand.
    discreteIndices = { 14, 15, 2, 3, 4, 6, 7, 8, 10, 11, 12, 28 };
}
