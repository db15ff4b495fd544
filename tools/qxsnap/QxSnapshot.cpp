/*
 * Builds the plug-in's processor and editor in this process, lets them run for a while and turns
 * the editor into a PNG and an optional listing of its components. run() parses the arguments,
 * redirects per-user paths to a temporary folder and calls takeSnapshot(), which loads a state or
 * preset, drives the message loop, takes the picture and tears everything down; run() then writes
 * the files and picks the exit status. The editor's timers advance while pump() runs, so this work
 * belongs on the message thread. SignalThread calls processBlock on a thread of its own and must
 * end before the processor does.
 */
#include "QxSnapshot.h"

#include <cmath>
#include <cxxabi.h>
#include <memory>

#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxPaths.h"
#include "platform/QxXml.h"

namespace qx::snap
{
namespace
{
// prepareToPlay and the signal thread both use this rate and the block size below; they have to
// agree, since a processor is prepared for a maximum block size.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// 64 MiB, which also keeps file sizes within the int that the state calls take.
constexpr juce::int64 maxInputBytes = 64 * 1024 * 1024;

juce::String className (const juce::Component& c)
{
    // typeid gives the ABI's mangled name. __cxa_demangle allocates its result with malloc, hence
    // std::free as the deleter; if it fails, the mangled name is used as it is.
    const char* mangled = typeid (c).name();
    int status = 0;
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? juce::String (demangled.get()) : juce::String (mangled);
}

// Appends the line for c, then those of its children, so a parent comes before its descendants. A
// hidden component ends the walk there: its children are left out even if their own visible flag
// is set.
void addLines (juce::Component& c, AudioPluginAudioProcessorEditor& editor, juce::StringArray& lines)
{
    // The editor itself is on no desktop here (a host would show it): it counts as showing.
    if (&c != &editor && ! c.isVisible())
        return;
    auto label = c.getComponentID().isNotEmpty() ? c.getComponentID() : c.getName();
    // White space would split the label into several fields, so "Main Panel" becomes "Main_Panel",
    // and "-" holds the place of an empty label.
    label = label.isEmpty() ? juce::String ("-") : label.replaceCharacters (" \t\r\n", "____");

    // Maps the bounds through the chain of parents into editor coordinates; dividing by curScale
    // then undoes the window scale. With a curScale of 2, a left edge at 300 is listed as 150.
    const auto area = editor.getLocalArea (&c, c.getLocalBounds().toFloat());
    const float s = editor.curScale > 0.0f ? editor.curScale : 1.0f;
    lines.add (className (c) + " " + label + " " + juce::String (juce::roundToInt (area.getX() / s)) + " "
               + juce::String (juce::roundToInt (area.getY() / s)) + " " + juce::String (juce::roundToInt (area.getWidth() / s)) + " "
               + juce::String (juce::roundToInt (area.getHeight() / s)));

    for (auto* child : c.getChildren())
        addLines (*child, editor, lines);
}

juce::Result readBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("no such file: " + file.getFullPathName());
    // Checked before loading, so an oversized file is not read into memory.
    if (file.getSize() > maxInputBytes)
        return juce::Result::fail ("file too large: " + file.getFullPathName());
    if (! file.loadFileAsData (bytes))
        return juce::Result::fail ("cannot read: " + file.getFullPathName());
    return juce::Result::ok();
}

/** Loads the state or the preset named in the options (nothing when neither is). */
juce::Result load (AudioPluginAudioProcessor& processor, const Options& options)
{
    if (options.stateFile != juce::File())
    {
        juce::MemoryBlock bytes;
        auto r = readBytes (options.stateFile, bytes);
        if (r.failed())
            return r;
        // setStateInformation returns no result, so the bytes are decoded here first: they must
        // hold JUCE's binary XML whose root tag is the product ID, in upper or lower case.
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (processor.productId))
            return juce::Result::fail ("not a state of this plug-in: " + options.stateFile.getFullPathName());
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }
    if (options.presetFile != juce::File())
    {
        juce::MemoryBlock bytes;
        auto r = readBytes (options.presetFile, bytes);
        if (r.failed())
            return r;
        auto xml = qx::parseXmlFromBytes (bytes.getData(), bytes.getSize());
        if (! processor.loadStateFromXML (xml.get(), false, options.presetFile.getFileNameWithoutExtension()))
            return juce::Result::fail ("not a preset of this plug-in: " + options.presetFile.getFullPathName());
        // Reached after a successful load, so a rejected file is not set here as the current
        // preset.
        processor.setCurPresetPath (options.presetFile.getFullPathName());
    }
    return juce::Result::ok();
}

/** Longest wait for the editor's start-up beyond the time asked for. */
constexpr juce::uint32 startupBoundMs = 60000;

// Runs the message loop for ms milliseconds. Zero or less returns at once, which covers a load
// placed at the very end of the run.
void pump (int ms)
{
    if (ms > 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

//==============================================================================
SignalThread::SignalThread (AudioPluginAudioProcessor& p, double rate, int size, Generator g, bool realTimePace)
    : juce::Thread ("qxsnap signal"), processor (p), sampleRate (rate), blockSize (juce::jmax (1, size)), generator (std::move (g)),
      realTime (realTimePace)
{
}

SignalThread::~SignalThread()
{
    // Asks the thread to exit, wakes it from a paced wait and allows two seconds before stopping
    // it by force. It has to end here because run() uses members that are about to be destroyed.
    stopThread (2000);
}

void SignalThread::run()
{
    // Processing is in place, so the larger channel count decides. The minimum of three also
    // guarantees channels 0 and 1, which sine() and testMix() write without a check.
    juce::AudioBuffer<float> buffer (juce::jmax (3, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    const double blockMs = 1000.0 * (double) blockSize / sampleRate;
    const double start = juce::Time::getMillisecondCounterHiRes();
    juce::int64 sample = 0;
    while (! threadShouldExit())
    {
        buffer.clear();
        // sample is the index of the block's first sample since the start, which lets a generator
        // carry its phase across blocks. With no generator the input is silence.
        if (generator)
            generator (buffer, sample);
        processor.processBlock (buffer, midi);
        midi.clear();
        sample += blockSize;
        // Counted after processBlock, so the number covers finished blocks.
        ++blocksProcessed;

        if (realTime)
        {
            // Measured from the start and not from the previous block, so errors of single waits
            // do not add up. With 512 samples at 48000 Hz a block lasts 10.67 ms and the third is
            // due at 32 ms. A thread that has fallen behind gets a negative wait and catches up
            // without pausing.
            const double due = start + (double) blocksProcessed.load() * blockMs;
            const double wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 1.0)
                juce::Thread::wait ((int) wait);
        }
        else
            juce::Thread::yield();
    }
}

// The phase follows from the absolute sample index, so blocks join without a jump whatever their
// size. 1000 Hz at a rate of 48000 gives a step of 2 pi / 48, a cycle of 48 samples.
SignalThread::Generator SignalThread::sine (double hz, float amplitude, double rate)
{
    const double step = juce::MathConstants<double>::twoPi * hz / rate;
    return [step, amplitude] (juce::AudioBuffer<float>& block, juce::int64 first) {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float v = amplitude * (float) std::sin (std::fmod (step * (double) (first + i), juce::MathConstants<double>::twoPi));
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
    };
}

SignalThread::Generator SignalThread::testMix (double rate)
{
    struct Partial
    {
        double hz;
        float amplitude;
    };
    // The amplitudes add up to 0.261 and the noise below adds at most 0.034, so the left channel
    // stays under 0.3.
    static constexpr Partial partials[] = { { 55.0, 0.08f }, { 110.0, 0.06f }, { 220.0, 0.04f }, { 440.0, 0.035f }, { 660.0, 0.02f },
                                            { 1320.0, 0.012f }, { 2500.0, 0.008f }, { 5200.0, 0.004f }, { 9000.0, 0.002f } };
    // The lambda's call operator is const, so its changing state sits behind pointers, and copies
    // of the lambda share it. The noise therefore depends on the order of calls, while the
    // partials depend on first alone.
    auto random = std::make_shared<juce::Random> (20240611);
    auto low = std::make_shared<float> (0.0f);
    return [rate, random, low] (juce::AudioBuffer<float>& block, juce::int64 first) {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            // Time in seconds since the start. The sines below use the fraction of hz * t, the
            // position within a cycle, so their argument stays small however long the signal runs.
            const double t = (double) (first + i) / rate;
            float v = 0.0f;
            for (const auto& p : partials)
                v += p.amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * std::fmod (p.hz * t, 1.0));
            // A noise floor tilted towards the lows by a one-pole low-pass.
            const float noise = random->nextFloat() * 2.0f - 1.0f;
            *low += 0.05f * (noise - *low);
            v += 0.03f * *low + 0.004f * noise;
            block.setSample (0, i, v);
            block.setSample (1, i, 0.85f * v);
        }
    };
}

juce::String usage()
{
    return "usage: qxsnap [--state BLOB | --preset FILE] [--load-after MS] [--scale S] [--ms MS] [--signal] --out editor.png "
           "[--layout FILE]";
}

juce::String helpText()
{
    // The limits quoted here are enforced in parseArguments(), the window size is computed in
    // takeSnapshot() and the statuses are returned by run(), so a change there needs one here.
    return usage() + "\n\n"
           "Builds the processor and its editor in this process (no bundle, no display needed, prepared at 48 kHz),\n"
           "runs the message loop for a while and writes the editor as a PNG image.\n\n"
           "  --state BLOB      host state bytes to load, as a host saves them\n"
           "  --preset FILE     a preset file to load\n"
           "  --load-after MS   load MS after the editor opens (default: before it opens)\n"
           "  --scale S         the window is int(1276 S) x int(836 S), S from 0.1 to 4 (default 1)\n"
           "  --ms MS           run the message loop MS from opening to the picture (default 3500)\n"
           "  --signal          play a test signal through the processor meanwhile\n"
           "  --out FILE        the PNG to write (required)\n"
           "  --layout FILE     write one line per showing component: class, ID or name (\"-\" for none)\n"
           "                    and x, y, width, height in base units of the 1276 x 836 layout\n"
           "  --help, -h        print this text\n\n"
           "The user's settings are left alone: a snapshot's scale is not a resize, so the plug-in's\n"
           "settings (window size and scale, preset folder) live in memory only, start at the defaults,\n"
           "and the settings file is neither read nor written.\n\n"
           "Exit status: 0 done, 1 bad arguments, 2 state or preset not loaded, 3 a file not written.\n";
}

juce::Result parseArguments (const juce::StringArray& args, Options& options)
{
    // Starts from the defaults, so nothing from an earlier parse stays behind.
    options = {};
    auto cwd = juce::File::getCurrentWorkingDirectory();
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        if (a == "--signal")
        {
            options.signal = true;
            continue;
        }
        if (a == "--help" || a == "-h")
        {
            options.help = true;
            continue;
        }
        // The options below take a value, unlike the flags above. This test comes before the name
        // is looked at, so an unknown option at the very end is reported as a missing value.
        if (i + 1 >= args.size())
            return juce::Result::fail ("missing value after " + a);
        const auto value = args[++i];
        // getDoubleValue reads a leading number and ignores the rest, so "2x" would count as 2;
        // the character test refuses it. out is written even when the result is false.
        auto number = [&value] (double& out) {
            out = value.getDoubleValue();
            return value.trim().containsOnly ("0123456789.+-eE") && value.trim().isNotEmpty() && std::isfinite (out);
        };
        double n = 0.0;
        // getChildFile resolves a relative path against the working directory and takes an
        // absolute one as it is.
        if (a == "--state")
            options.stateFile = cwd.getChildFile (value);
        else if (a == "--preset")
            options.presetFile = cwd.getChildFile (value);
        else if (a == "--out")
            options.outFile = cwd.getChildFile (value);
        else if (a == "--layout")
            options.layoutFile = cwd.getChildFile (value);
        else if (a == "--scale")
        {
            if (! number (n) || n < 0.1 || n > 4.0)
                return juce::Result::fail ("--scale takes a number from 0.1 to 4");
            options.scale = n;
        }
        else if (a == "--ms" || a == "--load-after")
        {
            // takeSnapshot() reads a negative loadAfterMs as loading before the editor opens, so
            // negative numbers are refused here. The cast below drops the fraction: 99.9 becomes
            // 99.
            if (! number (n) || n < 0.0 || n > 600000.0)
                return juce::Result::fail (a + " takes a number of milliseconds from 0 to 600000");
            (a == "--ms" ? options.runMs : options.loadAfterMs) = (int) n;
        }
        else
            return juce::Result::fail ("unknown argument " + a);
    }
    // Help needs no --out, so it returns before the checks below. A bad argument found in the loop
    // still fails first, even next to --help.
    if (options.help)
        return juce::Result::ok();
    if (options.outFile == juce::File())
        return juce::Result::fail ("--out is required");
    if (options.stateFile != juce::File() && options.presetFile != juce::File())
        return juce::Result::fail ("give --state or --preset, not both");
    return juce::Result::ok();
}

juce::StringArray layoutLines (AudioPluginAudioProcessorEditor& editor)
{
    juce::StringArray lines;
    addLines (editor, editor, lines);
    return lines;
}

juce::Result takeSnapshot (const Options& options, Snapshot& result)
{
    // The editor remembers its size and scale in the settings file: a picture's scale is not a
    // user's resize, so this processor's settings live in memory only.
    qx::Paths::ScopedSettingsInMemory settingsInMemory;
    // Declared after settingsInMemory and so destroyed before it, on the early returns too.
    auto processor = std::make_unique<AudioPluginAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);

    // The casts drop the fraction: a scale of 1.1 turns 1403.6 x 919.6 into 1403 x 919.
    const int width = (int) (1276.0 * options.scale), height = (int) (836.0 * options.scale);
    processor->windowScale = (float) options.scale;

    const bool loadBefore = options.loadAfterMs < 0;
    if (loadBefore)
    {
        auto r = load (*processor, options);
        if (r.failed())
            return r;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editorHolder (processor->createEditorIfNeeded());
    // editorHolder keeps the ownership; this is the same object under its own type, or null if it
    // is a different kind of editor.
    auto* editor = dynamic_cast<AudioPluginAudioProcessorEditor*> (editorHolder.get());
    if (editor == nullptr)
        return juce::Result::fail ("the processor built no editor");
    editor->setSize (width, height);
    editor->setVisible (true); // as a host shows it: panels that animate only while visible run

    // Played from the start: the meters and the spectrum show it once their timers run.
    std::unique_ptr<SignalThread> signal;
    if (options.signal)
    {
        // From startThread on, processBlock runs on another thread while this one drives the
        // editor. The processor was prepared above with the same rate and block size.
        signal = std::make_unique<SignalThread> (*processor, sampleRate, blockSize, SignalThread::testMix (sampleRate));
        signal->startThread();
    }

    // A late load that fails does not return at once: the editor and perhaps the signal thread are
    // alive by then, and the teardown at the end must still run in its order.
    juce::Result outcome = juce::Result::ok();
    if (loadBefore)
        pump (options.runMs);
    else
    {
        // With a load at 1000 and a run of 3500 the loop runs 1000 ms, loads, then runs 2500 more.
        // A load time beyond the run is pulled back: 5000 loads at 3500, and the second pump does
        // nothing.
        const int loadAt = juce::jmin (options.loadAfterMs, options.runMs);
        pump (loadAt);
        outcome = load (*processor, options);
        pump (options.runMs - loadAt);
    }

    // On a slow machine (a sanitizer build, a loaded one) the editor's staged start-up (the main
    // panel a second after opening, then its sections) may still be under way when the time asked
    // for is up: the picture waits for it, within a bound.
    const auto deadline = juce::Time::getMillisecondCounter() + startupBoundMs;
    // Short slices let the loop end soon after the last pending call. Once the deadline has
    // passed, the picture is taken of the editor as it stands.
    while ((editor->getMainPanel() == nullptr || qx::delayed::numPending() > 0) && juce::Time::getMillisecondCounter() < deadline)
        pump (20);

    // The window's size limits may have moved it meanwhile; the picture is taken at the size asked.
    if (editor->getWidth() != width || editor->getHeight() != height)
        editor->setSize (width, height);

    if (outcome.wasOk())
    {
        // The message loop is not pumped between the picture and the listing, so both describe the
        // same moment. The factor 1.0 makes the image as many pixels wide and high as the editor's
        // bounds.
        result.image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        result.layout = layoutLines (*editor);
    }

    // The order matters: the signal thread calls into the processor, so it stops first; the
    // processor is told of the editor's end while the editor still exists; resources are released
    // once nothing processes.
    signal.reset();
    processor->editorBeingDeleted (editor);
    editorHolder.reset();
    processor->releaseResources();
    processor.reset();
    return outcome;
}

// For callers that want no output text: a request for help still returns 0, but its text is
// dropped.
int run (const juce::StringArray& args, juce::String& err)
{
    juce::String out;
    return run (args, err, out);
}

// err and out are written on the paths that have something to say and left untouched otherwise, so
// callers should pass them in empty.
int run (const juce::StringArray& args, juce::String& err, juce::String& out)
{
    Options options;
    if (auto r = parseArguments (args, options); r.failed())
    {
        err = r.getErrorMessage() + "\n" + usage();
        return 1;
    }
    if (options.help)
    {
        out = helpText();
        return 0;
    }

    // Whatever else the plug-in keeps per user (the default preset folder) lies below a private
    // folder while the picture is taken; the root set before (a test's own) comes back after.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qxsnap-" + juce::Uuid().toString());
    // The random part of the folder's name keeps runs that overlap in time apart.
    home.createDirectory();
    Snapshot snapshot;
    juce::Result r = juce::Result::ok();
    {
        // Its scope ends the override before the folder is deleted; takeSnapshot() has destroyed
        // the processor by then as well.
        qx::Paths::ScopedOverrideRoot privateRoot (home);
        r = takeSnapshot (options, snapshot);
    }
    // Comes before the test of r, so the folder is removed after a failed snapshot too.
    home.deleteRecursively();

    // Status 2 stands for each failure of takeSnapshot(), including a processor that built no
    // editor.
    if (r.failed())
    {
        err = r.getErrorMessage();
        return 2;
    }

    options.outFile.getParentDirectory().createDirectory();
    // FileOutputStream appends to a file that exists, so the old picture is removed first.
    options.outFile.deleteFile();
    {
        // This out is the file stream and hides the text parameter of the same name. The braces
        // close the file before the layout is written.
        juce::FileOutputStream out (options.outFile);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (snapshot.image, out))
        {
            err = "cannot write " + options.outFile.getFullPathName();
            return 3;
        }
    }
    // The PNG is complete at this point, so a status of 3 from here on still leaves the picture in
    // place.
    if (options.layoutFile != juce::File())
    {
        options.layoutFile.getParentDirectory().createDirectory();
        if (! options.layoutFile.replaceWithText (snapshot.layout.joinIntoString ("\n") + "\n"))
        {
            err = "cannot write " + options.layoutFile.getFullPathName();
            return 3;
        }
    }
    return 0;
}
} // namespace qx::snap
