/*
 * Hosts a VST3 plug-in without an audio device: a bundle is scanned, instantiated and prepared,
 * then fed audio block by block. load() builds on create(), which builds on describeBundle();
 * render() takes the prepared instance and lends it a play head for the length of the call. Two
 * signal generators and the WAV functions supply and store the buffers, and the last functions
 * convert between a plug-in's own state bytes and the XML blob used in hosting. No state is kept
 * between calls.
 */
#include "OfflineHost.h"

#include <cmath>

namespace
{
/** A transport that plays from the start at a fixed tempo, advanced by the renderer. */
class OfflinePlayHead : public juce::AudioPlayHead
{
public:
    OfflinePlayHead (double rate, double tempo) : sampleRate (rate), bpm (tempo) {}

    // Derives both times from samplePosition, so they agree with each other. At 48000 Hz and 120
    // bpm, sample 24000 gives 0.5 s and 0.5 * 120 / 60 = 1 quarter note. The rate must not be
    // zero.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / sampleRate);
        info.setPpqPosition ((double) samplePosition / sampleRate * bpm / 60.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    // Index of the first sample of the block about to be processed; render() moves it on after
    // each block.
    juce::int64 samplePosition = 0;

private:
    double sampleRate, bpm;
};
} // namespace

bool OfflineHost::describeBundle (const juce::File& bundle, juce::PluginDescription& description, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // The scan returns nothing itself: an empty list is the sign of failure.
    format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return false;
    }
    // A copy, because found deletes its descriptions when it goes out of scope.
    description = *found[0];
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> OfflineHost::create (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    juce::PluginDescription description;
    if (! describeBundle (bundle, description, error))
        return nullptr;
    juce::VST3PluginFormat format;
    // Writes its own message to error on failure, so the null case below just returns.
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;
    // The bus layout has to be settled before prepareToPlay, so this belongs here and not in
    // load().
    instance->enableAllBuses();
    // Stores the rate and block size in the instance without preparing it, so getSampleRate()
    // already answers.
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> OfflineHost::load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    auto instance = create (bundle, sampleRate, blockSize, error);
    if (instance != nullptr)
        instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

bool OfflineHost::isMidiControllerHelper (juce::AudioProcessorParameter& p)
{
    // The VST3 wrapper delivers MIDI controllers through hidden, non-automatable parameters
    // named "MIDI CC channel|controller"; they are not the plug-in's own.
    return ! p.isAutomatable() && p.getName (64).startsWith ("MIDI CC ");
}

juce::Array<juce::AudioProcessorParameter*> OfflineHost::ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    // Null when the plug-in has no bypass; the comparison below then excludes nothing. The result
    // holds pointers that belong to the plug-in and are valid as long as it lives.
    auto* bypass = plugin.getBypassParameter();
    for (auto* p : plugin.getParameters())
        if (p != bypass && ! isMidiControllerHelper (*p))
            result.add (p);
    return result;
}

juce::String OfflineHost::report (juce::AudioPluginInstance& plugin, const juce::PluginDescription& d)
{
    juce::String s;
    s << "name:      " << d.name << "\n"
      << "vendor:    " << d.manufacturerName << "\n"
      << "version:   " << d.version << "\n"
      << "category:  " << d.category << "\n"
      << "format:    " << d.pluginFormatName << "\n"
      << "uid:       " << juce::String::toHexString (d.uniqueId) << "\n"
      << "midi in:   " << (plugin.acceptsMidi() ? "yes" : "no") << "\n"
      << "latency:   " << plugin.getLatencySamples() << " samples\n"
      << "programs:  " << plugin.getNumPrograms() << " (\"" << plugin.getProgramName (0) << "\")\n";

    for (const bool isInput : { true, false })
    {
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            auto* bus = plugin.getBus (isInput, i);
            s << (isInput ? "input bus:  " : "output bus: ") << bus->getName() << ", "
              << bus->getCurrentLayout().getDescription() << (bus->isEnabled() ? "" : " (disabled)") << "\n";
        }
    }

    const auto params = ownParameters (plugin);
    // Counted over the full list, since ownParameters() has already dropped the helpers. With 12
    // own parameters, a bypass and 2080 helpers the plug-in lists 2093 parameters, and the line
    // reports 12 and 2080.
    int helpers = 0;
    for (auto* p : plugin.getParameters())
        helpers += isMidiControllerHelper (*p) ? 1 : 0;
    s << "parameters: " << params.size() << " (the wrapper adds " << (plugin.getBypassParameter() != nullptr ? "a host bypass and " : "")
      << helpers << " hidden MIDI-controller parameters)\n";
    for (auto* p : params)
    {
        // Stays empty for a parameter that is not a HostedAudioProcessorParameter; the padding
        // below keeps the columns aligned even so.
        juce::String id;
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            id = hosted->getParameterID();
        s << "  " << id.paddedRight (' ', 11) << " " << p->getName (64).paddedRight (' ', 16)
          << " default " << juce::String (p->getDefaultValue(), 4) << "  \"" << p->getText (p->getDefaultValue(), 64) << "\"\n";
    }
    return s;
}

// The plug-in must be prepared for blocks of at least blockSize, and blockSize must be above zero
// or the loop would not advance. The output is exactly as long as the input: the plug-in's latency
// stays in it as a delay, and a tail past the end is not rendered.
juce::AudioBuffer<float> OfflineHost::render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                              int blockSize, const juce::AudioBuffer<float>* sideChain, double bpm)
{
    const int numSamples = input.getNumSamples();
    const int totalIn = plugin.getTotalNumInputChannels();
    const int totalOut = plugin.getTotalNumOutputChannels();
    const int mainIn = plugin.getMainBusNumInputChannels();
    // processBlock works in place, so one buffer has to hold the larger of the input and output
    // counts. A stereo main bus with a mono side chain and a stereo output needs max(3, 2, 2) = 3
    // channels.
    juce::AudioBuffer<float> block (juce::jmax (totalIn, totalOut, 2), blockSize);
    juce::AudioBuffer<float> output (2, numSamples);
    juce::MidiBuffer midi;
    // getPosition() divides by the rate, so an instance that reports none gets 48000.
    OfflinePlayHead playHead (plugin.getSampleRate() > 0 ? plugin.getSampleRate() : 48000.0, bpm);
    plugin.setPlayHead (&playHead);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and 488. The final
        // true in setSize keeps the allocation when the block shrinks.
        const int n = juce::jmin (blockSize, numSamples - start);
        block.setSize (block.getNumChannels(), n, false, false, true);
        // The buffer still holds the previous block's output, which would otherwise feed the
        // channels that get no copy below.
        block.clear();
        // A mono input goes to each main input channel, because the source index stops at the
        // input's last channel.
        for (int ch = 0; ch < mainIn; ++ch)
            block.copyFrom (ch, 0, input, juce::jmin (ch, input.getNumChannels() - 1), start, n);
        // Side-chain channels follow the main bus, so mainIn is the index of the first one. It
        // receives channel 0 of sideChain; further ones stay silent. The same start and n apply as
        // for input, so sideChain must be at least as long.
        if (sideChain != nullptr && totalIn > mainIn)
            block.copyFrom (mainIn, 0, *sideChain, 0, start, n);
        // Drops events the plug-in may have written during the previous block, so it gets no MIDI
        // input.
        midi.clear();
        plugin.processBlock (block, midi);
        // A mono plug-in fills both output channels from its channel 0.
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, block, juce::jmin (ch, totalOut - 1), 0, n);
        // Moved after processBlock, so that each block sees the position of its own first sample.
        playHead.samplePosition += n;
    }
    // playHead lives on this stack frame, so the plug-in must not keep a pointer to it after the
    // return.
    plugin.setPlayHead (nullptr);
    return output;
}

juce::AudioBuffer<float> OfflineHost::makeGroove (double sampleRate, double seconds)
{
    const int n = juce::jmax (1, (int) std::round (sampleRate * seconds));
    juce::AudioBuffer<float> buffer (2, n);
    buffer.clear();
    const double twoPi = juce::MathConstants<double>::twoPi;
    const double beat = 0.5; // 120 bpm
    // A whole number of samples, 24000 at 48000 Hz, so the beats stay on an exact grid.
    const int beatSamples = (int) std::round (beat * sampleRate);
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    // The fixed seed repeats the same noise on each run. Snare and hats draw from this one
    // sequence, so adding, removing or reordering a noise voice changes the noise of those after
    // it.
    juce::Random random (2026);

    // Mixes a mono voice into both channels from sample start. The voice is called once per sample
    // in order, which the hat's memory of its last value relies on. The count is cut at the end of
    // the buffer; a start past the end gives a negative count and writes nothing.
    auto add = [&] (int start, double length, float panLeft, float panRight, auto&& voice) {
        const int count = juce::jmin (n - start, (int) (length * sampleRate));
        for (int i = 0; i < count; ++i)
        {
            const double v = voice ((double) i / sampleRate);
            left[start + i] += (float) v * panLeft;
            right[start + i] += (float) v * panRight;
        }
    };

    // Roots of the four bars (A minor, F, C, G), one octave down for the bass.
    const double roots[] = { 55.0, 43.65, 65.41, 49.0 };
    // One triad per bar, lowest note first. The stabs below spread them: the lowest gets gains of
    // 0.12 left and 0.06 right, the middle 0.09 on both sides, the highest 0.06 and 0.12.
    const double chords[][3] = { { 220.0, 261.63, 329.63 }, { 174.61, 220.0, 261.63 }, { 261.63, 329.63, 392.0 }, { 196.0, 246.94, 293.66 } };

    for (int b = 0; b * beatSamples < n; ++b)
    {
        const int at = b * beatSamples;
        // The progression repeats every 16 beats: beat 18 gives 18 / 4 = 4, so bar 0 again, with
        // inBar 2.
        const int bar = (b / 4) % 4;
        const int inBar = b % 4;

        // Kick on every beat: a falling sine with a short click.
        add (at, 0.35, 0.7f, 0.7f, [&] (double t) {
            // The integral of a frequency that falls from 45 + 75 = 120 Hz to 45 Hz with a time
            // constant of 40 ms. Multiplying the momentary frequency by t would give a different
            // pitch curve.
            const double phase = twoPi * (45.0 * t + 75.0 * 0.04 * (1.0 - std::exp (-t / 0.04)));
            return std::sin (phase) * std::exp (-t / 0.12);
        });
        // Snare on 2 and 4: a tone and noise.
        if (inBar == 1 || inBar == 3)
            add (at, 0.25, 0.45f, 0.5f, [&] (double t) {
                return (0.5 * std::sin (twoPi * 190.0 * t) + (random.nextDouble() * 2.0 - 1.0)) * std::exp (-t / 0.07);
            });
        // Hats on the eighths, a little to the right; the off-beats softer.
        for (int half = 0; half < 2; ++half)
        {
            // Declared outside the voice so that it lasts from sample to sample, and set back to
            // zero for each hat.
            double last = 0.0;
            add (at + half * beatSamples / 2, 0.06, half == 0 ? 0.14f : 0.09f, half == 0 ? 0.2f : 0.13f, [&] (double t) {
                const double white = random.nextDouble() * 2.0 - 1.0;
                const double bright = white - last; // a first difference keeps only the top
                last = white;
                return bright * std::exp (-t / 0.015);
            });
        }
        // Bass on the eighths: a few harmonics of the bar's root.
        for (int half = 0; half < 2; ++half)
            add (at + half * beatSamples / 2, 0.24, 0.32f, 0.32f, [&] (double t) {
                // The last eighth of a bar jumps up an octave: 55 Hz becomes 110 Hz in the first
                // bar.
                const double f = roots[bar] * (half == 1 && inBar == 3 ? 2.0 : 1.0);
                double v = 0.0;
                for (int k = 1; k <= 4; ++k)
                    v += std::sin (twoPi * f * k * t) / k;
                // The factor with 0.003 fades the note in over a few milliseconds, so it does not
                // start with a click.
                return 0.6 * v * std::exp (-t / 0.18) * (1.0 - std::exp (-t / 0.003));
            });
        // Chord stabs on the "and" of 2 and 4, spread across the field.
        if (inBar == 1 || inBar == 3)
            for (int k = 0; k < 3; ++k)
                add (at + beatSamples / 2, 0.4, 0.06f + 0.03f * (float) (2 - k), 0.06f + 0.03f * (float) k, [&] (double t) {
                    const double f = chords[bar][k];
                    return (std::sin (twoPi * f * t) + 0.3 * std::sin (twoPi * 2.0 * f * t) + 0.15 * std::sin (twoPi * 3.0 * f * t))
                           * std::exp (-t / 0.16) * (1.0 - std::exp (-t / 0.004));
                });
    }

    // Below -3 dBFS.
    const float top = juce::jmax (buffer.getMagnitude (0, 0, n), buffer.getMagnitude (1, 0, n));
    // Turns down but never up, by one gain for both channels, which keeps the stereo balance. A
    // peak of 1.4 gives a gain of 0.5; 0.7 is about -3.1 dBFS.
    if (top > 0.7f)
        buffer.applyGain (0.7f / top);
    return buffer;
}

juce::AudioBuffer<float> OfflineHost::makeTestSignal (double sampleRate, double seconds)
{
    const int n = juce::jmax (1, (int) std::round (sampleRate * seconds));
    juce::AudioBuffer<float> buffer (2, n);
    juce::Random random (1234);
    const double twoPi = juce::MathConstants<double>::twoPi;
    // Summed sample by sample because the frequency keeps changing; the sine of a moving f times t
    // would run at the wrong pitch.
    double sweepPhase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = i / sampleRate;
        const double u = t / seconds;
        // A log sweep 40 Hz .. 12 kHz over the first half, then a chord with noise bursts.
        double left, right;
        if (u < 0.5)
        {
            // The exponent goes from 0 to 1 over the first half: 40 Hz at the start, 40 *
            // sqrt(300), about 693 Hz, at u = 0.25, and towards 12000 Hz at u = 0.5.
            const double f = 40.0 * std::pow (300.0, u * 2.0);
            sweepPhase += twoPi * f / sampleRate;
            left = right = 0.25 * std::sin (sweepPhase);
        }
        else
        {
            const double chord = 0.08 * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 277.18 * t) + std::sin (twoPi * 329.63 * t));
            // Noise fills the first 50 ms of each half second. Each channel draws its own values,
            // so the bursts differ between left and right while the chord is the same in both.
            const bool burst = std::fmod (t, 0.5) < 0.05;
            left = chord + (burst ? 0.15 * (random.nextFloat() * 2.0 - 1.0) : 0.0);
            right = chord + (burst ? 0.15 * (random.nextFloat() * 2.0 - 1.0) : 0.0);
        }
        buffer.setSample (0, i, (float) left);
        buffer.setSample (1, i, (float) right);
    }
    return buffer;
}

bool OfflineHost::readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return false;
    }
    // Caps the read at 28,800,000 samples, ten minutes at 48 kHz or five at 96 kHz, which also
    // keeps the length within int for the casts below.
    const auto length = juce::jmin<juce::int64> (reader->lengthInSamples, (juce::int64) 48000 * 60 * 10);
    buffer.setSize ((int) juce::jlimit (1U, 2U, reader->numChannels), (int) length);
    reader->read (&buffer, 0, (int) length, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool OfflineHost::writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    // createOutputStream opens an existing file for appending, so an old one has to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    juce::WavAudioFormat wav;
    // The stream is passed but not yet given up: if no writer comes back, the unique_ptr still
    // closes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot create a WAV writer for " + file.getFullPathName();
        return false;
    }
    stream.release(); // the writer owns the stream now
    // The writer completes the WAV header when it is destroyed on return, so the file is not
    // finished before then.
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

juce::MemoryBlock OfflineHost::stateFromPresetFile (const juce::File& presetFile)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (presetFile))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    // A file that does not parse as XML leaves block empty, and it goes back unwrapped so that
    // callers can test for it.
    return block.isEmpty() ? block : wrapPluginState (block);
}

juce::MemoryBlock OfflineHost::wrapPluginState (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement state ("VST3PluginState");
    // toBase64Encoding uses JUCE's own form with the byte count in front, which fromBase64Encoding
    // expects; plain base 64 text would not decode in unwrapPluginState().
    state.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

juce::MemoryBlock OfflineHost::unwrapPluginState (const juce::MemoryBlock& hostState)
{
    // Stays empty when hostState is not JUCE's binary XML or has no IComponent child.
    juce::MemoryBlock pluginState;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            pluginState.fromBase64Encoding (component->getAllSubText());
    return pluginState;
}
