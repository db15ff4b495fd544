/*
 * Carries settings from a unit's tree child to its audio block: live changes and whole loads both
 * end in setParamVal, and the audio side reads the stored values through beginBlock and evalParam.
 * Modulation offsets and status values leave through master.dispVals.
 */
#include "QxFxEngineBase.h"

#include "QxTreeBinding.h"
#include "core/MasterData.h"

QxFxEngineBase::QxFxEngineBase (int id, juce::ValueTree& root, MasterData& data, QxSettingsTable table)
    : unitId (id), dispKeyBase (id * 100), master (data), settings (table)
{
    // Inside the constructor this runs the base version, even if a subclass overrides it; prepare
    // reaches the override.
    prepareSliders();
    attachToTree (root);
}

QxFxEngineBase::~QxFxEngineBase()
{
    unitTree.removeListener (this);
}

void QxFxEngineBase::attachToTree (const juce::ValueTree& root)
{
    qx::bindToChild (unitTree, *this, root, childTypeFor (unitId));
}

void QxFxEngineBase::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
}

void QxFxEngineBase::prepareSliders()
{
    modSigBlk = master.workBlks[1];
    workBlk3 = master.workBlks[3];
    workBlk4 = master.workBlks[4];
    dryBlk = master.workBlks[5];
}

void QxFxEngineBase::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    setParamVal (property.toString(), (float) tree.getProperty (property).toString().getDoubleValue());
}

void QxFxEngineBase::setParamVal (const juce::String& name, float value)
{
    settings.set (name, value);
}

void QxFxEngineBase::loadUnitStateFromVt (const juce::ValueTree& tree)
{
    // Settings without a property in the tree keep their present value.
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        setParamVal (name.toString(), (float) tree.getProperty (name).toString().getDoubleValue());
    }
    justReset = true;
}

bool QxFxEngineBase::beginBlock() noexcept
{
    if (! isOn ('a'))
    {
        resetRequested = true;
        return false;
    }
    // For blocks on, off, off, on, reset runs once, ahead of the fourth.
    if (resetRequested)
    {
        reset();
        resetRequested = false;
    }
    return true;
}

float QxFxEngineBase::modulationOffset (const MyParam<float>& p) const noexcept
{
    if (! p.modulated)
        return 0.0f;
    float sum = 0.0f;
    if (p.src1 > 0)
        sum += p.depth1 * master.modVals.get (p.src1);
    if (p.src2 > 0)
        sum += p.depth2 * master.modVals.get (p.src2);
    if (p.src3 > 0)
        sum += p.depth3 * master.modVals.get (p.src3);
    // NaN would pass through jlimit, so the self-comparison turns it into 0. A sum of 0.8 + 0.3 is
    // cut to 1.
    return sum == sum ? juce::jlimit (-1.0f, 1.0f, sum) : 0.0f;
}

float QxFxEngineBase::evalParam (char letter) noexcept
{
    const auto* row = settings.row (letter);
    if (row == nullptr)
        return 0.0f;
    const auto& p = settings.param (letter);
    const float offset = modulationOffset (p);
    const int k = settings.modulationIndex (letter);
    // Published before the bounds apply: base 0.9 plus offset 0.3 within 0..1 returns 1 but shows
    // 0.3.
    if (k >= 0)
        master.dispVals.set (dispKeyBase + k, offset);
    return juce::jlimit (row->lo, row->hi, p.base + offset);
}

void QxFxEngineBase::publish (int subKey, float value) noexcept
{
    // Keep subKey within 0..99; 100 is already the next unit id's first key.
    master.dispVals.set (dispKeyBase + subKey, value);
}
