// qxhost: loads the plug-in bundle through the VST3 hosting of the framework and either prints
// what a host sees or renders audio through it.
//
//   qxhost info   [--bundle PATH]
//   qxhost render [--bundle PATH] [--in IN.wav] [--out OUT.wav] [--state BLOB] [--preset FILE]
//                 [--save-state BLOB] [--rate HZ] [--block N] [--seconds S] [--bpm BPM]
//                 [--signal groove|sweep]
//
// Without --in, render plays a generated signal: a 120 bpm groove (drums, bass and chord stabs;
// the default) or a sweep with chords and noise bursts (--signal sweep).

#include <iostream>

#include "OfflineHost.h"

namespace
{
juce::String option (const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {})
{
    const int i = args.indexOf (name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
}

int fail (const juce::String& message)
{
    std::cerr << "qxhost: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    const auto command = args.isEmpty() ? juce::String ("info") : args[0];
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (option (args, "--bundle", QX_DEFAULT_BUNDLE)));
    const int block = juce::jlimit (1, 1 << 16, option (args, "--block", "512").getIntValue());
    double rate = option (args, "--rate", "48000").getDoubleValue();

    juce::AudioBuffer<float> input;
    const auto inPath = option (args, "--in");
    juce::String error;
    if (command == "render" && inPath.isNotEmpty())
    {
        if (! OfflineHost::readWav (juce::File::getCurrentWorkingDirectory().getChildFile (inPath), input, rate, error))
            return fail (error);
    }
    if (! (rate >= 8000.0 && rate <= 768000.0))
        return fail ("unsupported sample rate");

    auto plugin = OfflineHost::load (bundle, rate, block, error);
    if (plugin == nullptr)
        return fail (error);

    if (command == "info")
    {
        juce::PluginDescription description;
        OfflineHost::describeBundle (bundle, description, error);
        std::cout << OfflineHost::report (*plugin, description);
        return 0;
    }

    if (command != "render")
        return fail ("unknown command " + command + " (info or render)");

    if (const auto statePath = option (args, "--state"); statePath.isNotEmpty())
    {
        juce::MemoryBlock blob;
        if (! juce::File::getCurrentWorkingDirectory().getChildFile (statePath).loadFileAsData (blob))
            return fail ("cannot read state " + statePath);
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
    }
    if (const auto presetPath = option (args, "--preset"); presetPath.isNotEmpty())
    {
        const auto blob = OfflineHost::stateFromPresetFile (juce::File::getCurrentWorkingDirectory().getChildFile (presetPath));
        if (blob.isEmpty())
            return fail ("cannot read preset " + presetPath);
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    if (input.getNumSamples() == 0)
    {
        const double seconds = juce::jlimit (0.1, 600.0, option (args, "--seconds", "8").getDoubleValue());
        input = option (args, "--signal", "groove") == "sweep" ? OfflineHost::makeTestSignal (rate, seconds)
                                                                : OfflineHost::makeGroove (rate, seconds);
    }

    // Let the plug-in's timers apply a loaded state before the render starts.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    plugin->prepareToPlay (rate, block);

    const auto output = OfflineHost::render (*plugin, input, block, nullptr, option (args, "--bpm", "120").getDoubleValue());
    const juce::File outFile (juce::File::getCurrentWorkingDirectory().getChildFile (option (args, "--out", "qxzelmar-demo.wav")));
    if (! OfflineHost::writeWav (outFile, output, rate, error))
        return fail (error);

    if (const auto savePath = option (args, "--save-state"); savePath.isNotEmpty())
    {
        juce::MemoryBlock blob;
        plugin->getStateInformation (blob);
        juce::File::getCurrentWorkingDirectory().getChildFile (savePath).replaceWithData (blob.getData(), blob.getSize());
    }

    plugin->releaseResources();
    std::cout << "rendered " << output.getNumSamples() << " samples at " << rate << " Hz to " << outFile.getFullPathName() << std::endl;
    return 0;
}
