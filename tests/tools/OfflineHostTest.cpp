#include <cstdlib>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "qxhost/OfflineHost.h"

using namespace qxtest;

namespace
{
/** The freshly built bundle, loaded through JUCE's VST3 hosting as a DAW loads it. */
struct HostedBundle : ::testing::Test
{
    static constexpr double rate = 48000.0;
    static constexpr int block = 256;
    juce::File bundle { QX_VST3_BUNDLE };
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    void SetUp() override
    {
        ASSERT_TRUE (bundle.exists()) << bundle.getFullPathName();
        juce::String error;
        plugin = OfflineHost::load (bundle, rate, block, error);
        ASSERT_NE (plugin, nullptr) << error;
    }
    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }
};

/** Runs the message loop until done() holds or timeoutMs have passed; returns done(). */
template <typename Done>
bool pumpUntilTrue (Done&& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return done();
}

/** The VST3 id JUCE's wrapper gives a parameter id. */
juce::String vst3Id (const char* id) { return juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7fffffffU); }
} // namespace

TEST_F (HostedBundle, ReportsIdentityAndBuses)
{
    juce::PluginDescription d;
    juce::String error;
    ASSERT_TRUE (OfflineHost::describeBundle (bundle, d, error));
    EXPECT_EQ (d.name, "QX-ZELMAR free");
    EXPECT_EQ (d.manufacturerName, "QX-Plugins");
    EXPECT_EQ (d.version, "1.0.2");
    EXPECT_EQ (d.category, "Fx");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    ASSERT_EQ (plugin->getBusCount (true), 2);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (true, 1)->getCurrentLayout(), juce::AudioChannelSet::mono());
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_TRUE (OfflineHost::report (*plugin, d).contains ("parameters: 29"));
}

TEST_F (HostedBundle, ExposesTheTwentyNineParametersWithTheirTexts)
{
    const auto params = OfflineHost::ownParameters (*plugin);
    ASSERT_EQ (params.size(), 29);
    struct Row { int index; const char* id; const char* name; const char* defaultText; };
    const Row rows[] = {
        { 0, "Z_d", "not-automation", "199" }, { 1, "Z_e", "not-automation", "1999" }, { 2, "C_a", "Hi Band Mute", "OFF" },
        { 5, "C_d", "Hi Band Gain", "0.0dB" }, { 14, "Z_i", "In Gain", "0.0dB" },      { 16, "A_a", "Macro1", "0" },
        { 26, "C_o", "Lo Band Mix", "100%" },  { 27, "Z_p", "Master Mix", "100%" },    { 28, "Z_q", "Master Power", "ON" },
    };
    for (const auto& r : rows)
    {
        auto* p = params[r.index];
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3Id (r.id)) << r.id;
        EXPECT_EQ (p->getName (64), r.name);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 64), r.defaultText) << r.id;
    }
}

TEST_F (HostedBundle, StateRoundTripsThroughTheHost)
{
    const auto params = OfflineHost::ownParameters (*plugin);
    params[27]->setValueNotifyingHost (0.25f);  // master mix
    params[14]->setValueNotifyingHost (0.5f);   // input gain
    params[3]->setValueNotifyingHost (1.0f);    // a solo switch
    juce::MemoryBlock blob;
    plugin->getStateInformation (blob);
    ASSERT_GT (blob.getSize(), 8u);

    juce::String error;
    auto second = OfflineHost::load (bundle, rate, block, error);
    ASSERT_NE (second, nullptr) << error;
    second->setStateInformation (blob.getData(), (int) blob.getSize());
    const auto params2 = OfflineHost::ownParameters (*second);
    for (int i = 0; i < 29; ++i)
        EXPECT_NEAR (params2[i]->getValue(), params[i]->getValue(), 1e-6f) << i;

    juce::MemoryBlock again;
    second->getStateInformation (again);
    EXPECT_EQ (again, blob);
    second->releaseResources();
}

// A full state (every parameter changed, units in all three lanes, sources in the modulation
// rack) made by the processor loads into the bundle and comes back byte for byte.
TEST_F (HostedBundle, FullStateRoundTripsThroughTheVst3Path)
{
    AudioPluginAudioProcessor local;
    fillState (local);
    juce::MemoryBlock blob;
    local.getStateInformation (blob);
    plugin->setStateInformation (OfflineHost::wrapPluginState (blob).getData(), (int) OfflineHost::wrapPluginState (blob).getSize());
    juce::MemoryBlock back;
    plugin->getStateInformation (back);
    const auto loaded = OfflineHost::unwrapPluginState (back);
    auto sent = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    auto received = juce::AudioProcessor::getXmlFromBinary (loaded.getData(), (int) loaded.getSize());
    ASSERT_NE (sent, nullptr);
    ASSERT_NE (received, nullptr);
    EXPECT_TRUE (received->isEquivalentTo (sent.get(), false));
    EXPECT_EQ (received->getStringAttribute ("pname"), "My Sound");
}

TEST_F (HostedBundle, PassesAudioAtDefaults)
{
    const auto input = OfflineHost::makeTestSignal (rate, 1.0);
    const auto output = OfflineHost::render (*plugin, input, block);
    ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
    {
        ASSERT_TRUE (allFinite (output.getReadPointer (ch), output.getNumSamples()));
        const double inRms = rms (input.getReadPointer (ch) + 24000, 24000);
        const double outRms = rms (output.getReadPointer (ch) + 24000, 24000);
        EXPECT_NEAR (toDb (outRms / inRms), 0.0, 0.5) << ch;
    }
}

// The bundle's editor opens in a host: the window the host gets holds the plug-in's editor at
// its opening size.
TEST_F (HostedBundle, OpensItsEditor)
{
    ASSERT_TRUE (plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_GE (editor->getWidth(), 510);
    EXPECT_GE (editor->getHeight(), 334);
    EXPECT_NEAR ((double) editor->getWidth() / (double) juce::jmax (1, editor->getHeight()), 1276.0 / 836.0, 0.01);
    plugin->editorBeingDeleted (editor.get());
    editor.reset();
}

// The bundle keeps its own copy of the plug-in's code, out of reach of this process's redirection:
// it finds the settings file through HOME, which the test main points below a temporary folder.
// It opens at the size stored there, and remembers the size it was left at there, not in the
// user's own folders.
TEST_F (HostedBundle, KeepsItsSettingsBelowTheHomeOfTheTests)
{
    const char* homeVariable = std::getenv ("HOME");
    ASSERT_NE (homeVariable, nullptr);
    const juce::File home (homeVariable);
    ASSERT_TRUE (home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory))) << home.getFullPathName();
    const auto settings = home.getChildFile (".config/QX-Plugins/QX-ZELMARfree.ini");
    const auto before = settings.loadFileAsString();
    settings.deleteFile();

    for (const double scale : { 0.5, 0.75 })
    {
        {
            settings.deleteFile();
            juce::PropertiesFile::Options options;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            juce::PropertiesFile file (settings, options);
            file.setValue ("window_scalefactor", scale);
            ASSERT_TRUE (file.save());
        }
        juce::String error;
        auto instance = OfflineHost::load (bundle, rate, block, error);
        ASSERT_NE (instance, nullptr) << error;
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), (int) (1276.0 * scale)) << "opened at the size stored below HOME";

        // Left open, the editor remembers the size it has: it writes it where it read it (the
        // stored file held the scale alone).
        auto storedWidth = [&settings] {
            juce::PropertiesFile::Options options;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            return juce::PropertiesFile (settings, options).getIntValue ("window_width");
        };
        EXPECT_TRUE (pumpUntilTrue ([&] { return storedWidth() != 0; }, 20000)) << "the size is remembered below HOME";
        EXPECT_EQ (storedWidth(), (int) (1276.0 * scale));

        instance->editorBeingDeleted (editor.get());
        editor.reset();
        instance->releaseResources();
    }

    settings.deleteFile();
    if (before.isNotEmpty())
        settings.replaceWithText (before);
}
