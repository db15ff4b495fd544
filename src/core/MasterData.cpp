/*
 * Takes root property changes and direct calls through one dispatcher, setParamVal, which picks
 * the target by the id's first character, then by its length and third character. Plain values are
 * held to a range and stored in atomics; order properties instead make a lane or the
 * modulation-rack model update its order. Shaper curves take a separate path, packed as flat x, y,
 * curve triples under a source id.
 */
#include "MasterData.h"

#include <cmath>

namespace
{
bool isOn (float value) noexcept { return value > 0.5f; }

/** Truncates toward zero and holds the result to lo..hi. */
int toChoice (float value, int lo, int hi) noexcept
{
    // The clamp works in float, before the cast, so a huge value cannot overflow the int: with
    // 0..2, 2.9 gives 2, -0.7 gives 0 and 1e12 gives 2.
    return (int) juce::jlimit ((float) lo, (float) hi, std::trunc (value));
}
} // namespace

MasterData::MasterData (juce::UndoManager& um)
    : QxDataModelBase (um),
      modSrcData (um),
      fxData { FxData (um, 0), FxData (um, 1), FxData (um, 2) }
{
    // The array starts as zeros, which would read as controllers received with value 0.
    zeroCcVals();
}

MasterData::~MasterData() = default;

void MasterData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A listener on the root also hears its children's changes, whose property names must not
    // reach the dispatcher.
    if (! tree.hasType ("mastertree"))
        return;
    const auto value = (float) (double) tree.getProperty (property);
    setParamVal (property.toString(), value);
}

void MasterData::setParamVal (const juce::String& id, float value)
{
    if (id.isEmpty() || ! std::isfinite (value))
        return;

    const auto first = id[0];
    if (first == 'A')
    {
        const int index = juce::jlimit (0, 7, (int) id.getLastCharacter() - (int) 'a');
        macroVals[(size_t) index] = juce::jlimit (0.0f, 1.0f, value);
        return;
    }

    if (first == 'C')
    {
        const auto c = id.getLastCharacter();
        if (c < 'a' || c > 'o')
            return;
        // 'f' gives k = 5, so lane 1 and its solo; 'm', 'n' and 'o' give 12 to 14, the mix of
        // lanes 0 to 2.
        const int k = (int) (c - 'a');
        if (k < 12)
        {
            auto& lane = fxData[(size_t) (k / 4)];
            switch (k % 4)
            {
                case 0: lane.mute = isOn (value); break;
                case 1: lane.solo = isOn (value); break;
                case 2: lane.bypass = isOn (value); break;
                default: lane.gain = juce::jlimit (0.0f, 1.0f, value); break;
            }
        }
        else
        {
            fxData[(size_t) (k - 12)].mix = juce::jlimit (0.0f, 1.0f, value);
        }
        return;
    }

    if (first == 'B' || first == 'D')
        return;

    const int length = id.length();
    if (length < 3 || length > 4)
        return;

    switch (id[2])
    {
        case 'a': bandMode = toChoice (value, 0, 2); checkLatency.raise(); break;
        case 'b': modSrcData.updateModOrder(); break;
        case 'c':
        {
            const auto c = id.getLastCharacter();
            // The last character picks the lane: anything but a digit means lane 0, and 3 to 9
            // mean lane 2.
            const int lane = (c >= '0' && c <= '9') ? juce::jmin (2, (int) (c - '0')) : 0;
            fxData[(size_t) lane].updateFxOrder();
            break;
        }
        case 'd': xover1 = juce::jlimit (0.0f, 1.0f, value); break;
        case 'e': xover2 = juce::jlimit (0.0f, 1.0f, value); break;
        case 'g': twoBandRoute = toChoice (value, 0, 1); checkLatency.raise(); break;
        case 'h': oneBandRoute = toChoice (value, 0, 3); checkLatency.raise(); break;
        case 'i': inGain = juce::jlimit (-60.0f, 6.0f, value); break;
        case 'j': outGain = juce::jlimit (-60.0f, 6.0f, value); break;
        case 'k': split2 = juce::jlimit (0.0f, 1.0f, value); break;
        case 'p': masterMix = juce::jlimit (0.0f, 1.0f, value); break;
        case 'q': masterPower = isOn (value); break;
        default: break;
    }
}

void MasterData::holdEngineRebuilds (bool hold)
{
    for (auto& lane : fxData)
        lane.holdRebuilds (hold);
    modSrcData.holdRebuilds (hold);
}

void MasterData::setModShpList (std::vector<std::tuple<float, float, float>>& points, int id)
{
    std::array<float, 3 * maxShaperPoints> flat {};
    const int n = juce::jmin ((int) points.size(), maxShaperPoints);
    for (int i = 0; i < n; ++i)
    {
        auto [x, y, c] = points[(size_t) i];
        if (i == 0 && x < 0.006f)
            x = 0.0f;
        flat[(size_t) (3 * i)] = x;
        flat[(size_t) (3 * i + 1)] = y;
        flat[(size_t) (3 * i + 2)] = c;
    }
    shaperPts.write (id, flat.data(), 3 * n);
}

int MasterData::getModShpList (int id, std::tuple<float, float, float>* dest, int maxPoints) const
{
    std::array<float, 3 * maxShaperPoints> flat {};
    // Three stored floats make one point. The returned count is held to maxPoints, so a smaller
    // dest gets only the curve's first points.
    const int n = shaperPts.read (id, flat.data(), (int) flat.size()) / 3;
    const int count = juce::jmin (n, maxPoints);
    for (int i = 0; i < count; ++i)
        dest[i] = { flat[(size_t) (3 * i)], flat[(size_t) (3 * i + 1)], flat[(size_t) (3 * i + 2)] };
    return count;
}
