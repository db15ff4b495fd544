#include <gtest/gtest.h>

#include <algorithm>

#include "ProcessorHarness.h"
#include "TestSignals.h"
#include "effects/ModulationMeasures.h"
#include "engine/FxTypes.h"

using namespace qxtest;

// The modulation and reverb units inside the real processor: built by a lane from the state
// tree, processing audio, and coming back from a saved state with the same sound.
namespace
{
struct UnitCase
{
    int type;
    std::vector<std::pair<const char*, float>> props; // away from the defaults, so that a lost setting shows
};

inline std::ostream& operator<< (std::ostream& os, const UnitCase& c) { return os << "type " << c.type; }

const std::vector<UnitCase>& unitCases()
{
    static const std::vector<UnitCase> cases {
        { qx::fx::Chorus, { { "b", 1 }, { "c", 0.3f }, { "e", 0.8f }, { "f", 0.5f }, { "j", 0.6f } } },
        { qx::fx::TriChorus, { { "c", 0.9f }, { "e", 0.2f }, { "f", 0.4f }, { "i", 0.3f } } },
        { qx::fx::Vibrato, { { "b", 1 }, { "c", 0.7f }, { "d", 0.6f }, { "f", 0.6f } } },
        { qx::fx::Flanger, { { "b", 1 }, { "c", 0.6f }, { "f", 0.2f }, { "g", 0.3f }, { "d", 0.1f } } },
        { qx::fx::BbpFlanger, { { "c", 0.6f }, { "e", 0.2f }, { "g", 0.6f }, { "h", 0.8f } } },
        { qx::fx::Phaser, { { "c", 0.6f }, { "d", 0.3f }, { "i", 3 }, { "f", 0.9f } } },
        { qx::fx::DualComb, { { "b", 1 }, { "d", 1 }, { "e", 0.5f }, { "f", 0.7f }, { "g", 0.8f }, { "j", 0.8f } } },
        { qx::fx::TrePan, { { "b", 0 }, { "c", 0.4f }, { "g", 0.5f }, { "i", 1 } } },
        { qx::fx::Reverb, { { "b", 0.2f }, { "d", 0.7f }, { "g", 0.6f }, { "e", 0.2f } } },
        { qx::fx::Modverb, { { "d", 0.6f }, { "g", 0.6f }, { "m", 1 }, { "i", 0.8f } } },
        { qx::fx::Tremverb, { { "d", 0.6f }, { "g", 0.6f }, { "m", 1 }, { "h", 0.6f }, { "i", 0.9f } } },
    };
    return cases;
}

constexpr int blockSize = 256;

/** One unit of the case in lane 0 (one band, lanes in series), its properties on its child. */
void addUnit (ProcessorHarness& h, const UnitCase& c, int unitId)
{
    h.setRouting (0, 1);
    juce::ValueTree child ("F" + juce::String (unitId));
    child.setProperty ("a", 1, nullptr);
    for (const auto& [name, v] : c.props)
        child.setProperty (name, v, nullptr);
    h.proc->masterTree.appendChild (child, nullptr);
    h.setLane (0, { unitId });
}

/** Renders silence block by block until the lane runs the unit, then a fixed stretch more, so
    that two processors reach the same point of the unit's life whatever their history. */
bool settleUntilRunning (ProcessorHarness& h, int unitId)
{
    const std::vector<float> silence ((size_t) blockSize, 0.0f);
    auto& lane = h.proc->getEngine().getLane (0);
    for (int b = 0; b < 2000; ++b)
    {
        h.renderMono (silence);
        const auto ids = lane.activeUnitIds();
        if (std::find (ids.begin(), ids.end(), unitId) != ids.end())
        {
            for (int k = 0; k < 80; ++k)
                h.renderMono (silence);
            return true;
        }
    }
    return false;
}
} // namespace

class UnitInProcessor : public ::testing::TestWithParam<UnitCase> {};

TEST_P (UnitInProcessor, ChangesTheSoundOfTheLane)
{
    const auto& c = GetParam();
    const int unitId = c.type * 1000 + 100;
    ProcessorHarness with (48000.0, blockSize), without (48000.0, blockSize);
    addUnit (with, c, unitId);
    without.setRouting (0, 1);
    ASSERT_TRUE (settleUntilRunning (with, unitId));
    without.settle (0.5);

    const auto x = sine (220.0, 48000.0, 48000, 0.3f);
    const auto a = with.renderMono (x);
    const auto b = without.renderMono (x);
    ASSERT_TRUE (allFinite (a[0].data(), 48000) && allFinite (a[1].data(), 48000));
    double diff = 0.0;
    for (size_t i = 24000; i < 48000; ++i)
        diff += std::pow ((double) a[0][i] - b[0][i], 2.0) + std::pow ((double) a[1][i] - b[1][i], 2.0);
    EXPECT_GT (std::sqrt (diff / 48000.0), 0.01) << "the unit is heard";
    EXPECT_GT (rms (a[0].data() + 24000, 24000), 0.01);
}

// Saved with the processor's state and loaded into a fresh processor, the unit comes back with
// every setting: from the same point of its life it renders the same samples.
TEST_P (UnitInProcessor, ReloadedStateRendersTheSameSound)
{
    const auto& c = GetParam();
    const int unitId = c.type * 1000 + 100;
    ProcessorHarness original (48000.0, blockSize);
    addUnit (original, c, unitId);
    auto xml = original.proc->getXmlStateForSaveingPreset();
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (settleUntilRunning (original, unitId));

    ProcessorHarness reloaded (48000.0, blockSize);
    ASSERT_TRUE (reloaded.proc->loadStateFromXML (xml.get()));
    reloaded.pumpUntilRebuilt (450); // the load and the reload that follows it
    ASSERT_TRUE (settleUntilRunning (reloaded, unitId));

    const auto x = whiteNoise (48000, 0.3f, 21);
    const auto a = original.render ({ x, sine (330.0, 48000.0, 48000, 0.2f) });
    const auto b = reloaded.render ({ x, sine (330.0, 48000.0, 48000, 0.2f) });
    float worst = 0.0f;
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < a[ch].size(); ++i)
            worst = std::max (worst, std::abs (a[ch][i] - b[ch][i]));
    EXPECT_LT (worst, 1e-5f);
    EXPECT_GT (rms (a[0].data(), 48000), 0.01);
}

INSTANTIATE_TEST_SUITE_P (ModulationUnits, UnitInProcessor, ::testing::ValuesIn (unitCases()),
                          [] (const ::testing::TestParamInfo<UnitCase>& info) { return "Type" + std::to_string (info.param.type); });
