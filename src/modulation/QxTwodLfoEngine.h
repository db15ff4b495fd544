#pragma once

#include "QxModEngineBase.h"
#include "QxSourceClock.h"
#include "core/TwodLfoData.h"

/** 2-D LFO source (type 11): moves a point round one of six closed figures, one turn per cycle of
    its clock (free 0.01..20 Hz or a note value of the host tempo), and publishes its X under the
    source id and its Y under id + 1000. Shape deforms the figure (ramped over 512 samples), Size
    scales it; both outputs are bipolar, -0.5..0.5.

    Figures (a = 2 pi phase, b = K x shape): 1 a figure eight sin (a + b), sin (2a) with K = 3.14;
    2 the cubes of cos (a + b), sin (a - b); 3 and 6 epicycles; 4 a limaçon; 5 the ellipse
    cos (a + b), sin (a - b), a circle at shape 0 that narrows to the line Y = -X at b = pi / 4.

    Display keys (id x 100 +): 0..2 the modulation offsets of rate, shape and size; 50 and 51 the
    last X and Y after Size (-1..1). */
class QxTwodLfoEngine : public QxModEngineBase
{
public:
    QxTwodLfoEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;
    void syncToHost (float ppq, bool force) override;
    void setParamVal (const juce::String& name, float value) override;

    /** Sets the target increment from the rate's base value alone (a note value when synced). */
    void updatePhasorRateWithoutMod (bool synced) noexcept;

    const TwodLfoData& getData() const noexcept { return data; }

    /** K of figure 1..6: the deformation per unit of Shape. */
    static float shapeScale (int figure) noexcept;

    /** X and Y of figure 1..6 at phase p (0..1) with deformation b. */
    static void figurePoint (int figure, float p, float b, float& x, float& y) noexcept;

private:
    float rateHz (float x) const noexcept;

    const int yOutputId;
    float displayX = 0.0f, displayY = 0.0f;
    QxSourceClock clock;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeRamp;
    TwodLfoData data;
};
