#pragma once

#include <array>
#include <tuple>

#include "QxModEngineBase.h"
#include "QxSourceClock.h"
#include "core/ShaperData.h"
#include "dsp/QxShaperCurve.h"

/** Curve shaper source (type 19): plays a drawn curve (points x, y, curve over one cycle) once per
    cycle of its clock, free (0.01..10 Hz) or one cycle per note value of the host tempo. Jitter adds
    a random offset per block, Smooth a one-pole of 5..380 ms, Level scales the result; output 0..1,
    or -0.5..0.5 when bipolar.

    The curve lives in the child "edtrvt" of the source's tree. The source reads it itself (on the
    message thread) whenever its settings are loaded and whenever the curve changes, repairs it
    (ascending x, values in range; a curve of fewer than two points plays the default triangle),
    publishes it in the data model's shaper map and raises the record's reload flag; the audio
    thread copies the published list at its next block, without locking. A panel that stores its
    own list and toggles "Z" is served the same way.

    Display keys (id x 100 +): 0..3 the modulation offsets of rate, jitter, smooth and level; 50
    the phase at the end of the last block. */
class QxShaperEngine : public QxModEngineBase, private juce::AsyncUpdater
{
public:
    QxShaperEngine (int sourceId, juce::ValueTree& root, MasterData& data);
    ~QxShaperEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;
    void syncToHost (float ppq, bool force) override;
    void setParamVal (const juce::String& name, float value) override;
    void loadChildStatesFromVt (const juce::ValueTree& tree) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** Sets the target increment from the rate's base value alone (a note value when synced). */
    void updatePhasorRateWithoutMod (bool synced) noexcept;

    /** Reads the curve child of the source's tree and publishes it at once (message thread). */
    void publishCurveFromTree();

    const ShaperData& getData() const noexcept { return data; }
    /** The curve the audio thread plays (read it only between blocks). */
    const QxShaperCurve& getCurve() const noexcept { return curve; }

private:
    struct OnePole
    {
        float sampleRate = 44100.0f, a = 0.97190696f, b = 0.02809304f, state = 0.0f;
    };

    void handleAsyncUpdate() override;
    bool isCurveTree (const juce::ValueTree& tree) const;
    void publishCurve (const juce::ValueTree& curveTree);
    void copyPublishedPoints() noexcept;
    float rateHz (float x) const noexcept;

    float lastPhase = 0.0f;
    QxSourceClock clock;
    OnePole outputSmoother;
    juce::Random random;
    ShaperData data;
    QxShaperCurve curve;
    std::array<std::tuple<float, float, float>, ShaperData::maxPoints> transfer {};
    std::array<QxShaperCurve::Point, ShaperData::maxPoints> repaired {};
};
