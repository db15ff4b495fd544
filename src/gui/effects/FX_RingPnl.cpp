/*
 * Builds the ring modulator panel, a single column of three knobs held by one knob set. Binding,
 * reset, power state and macro checks are passed on to that set, and the panel itself adds only
 * the power button and the layout.
 */
#include "FX_RingPnl.h"

#include "gui/widgets/QxDelayedCall.h"

using namespace qx::dist;

FX_RingPnl::FX_RingPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'b', "Freq", 0.5f, ".", false, ringFreqText },
               { 'c', "LR Ofst", 0.5f, ".", true, ringOffsetText },
               { 'd', "Mix", 1.0f, ".", false, percentText } })
{
    presetExt = ".fxrm";
    pnlW = panelWidth;
    setUpBase (*this);
    knobs.addTo (*this);
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_RingPnl::~FX_RingPnl() = default;

std::unique_ptr<FX_UnitPanelBase> FX_RingPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                    MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_RingPnl> (unitId, row.title, std::move (unitTree), um, md);
}

// Binds to the member unitTree and ignores the argument. The power state is applied last, once the
// button is bound.
void FX_RingPnl::setAttaches (juce::ValueTree&)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (unitTree);
    knobs.attach (*this, unitTree);
    pwrStateChanged();
}

void FX_RingPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
}

void FX_RingPnl::pwrStateChanged() { knobs.setEnabled (titleBar.powerButton.getToggleState()); }

void FX_RingPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const int m = colorTheme->layout14;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int H = juce::jmax (contentArea.getHeight() - 2 * m - 1, 0);
    // The factor lies just under a third, so three rows never exceed H. For H 150 a row is 49, and
    // the knobs start at 2, 51 and 100 below Y, each 47 high.
    const int row = (int) (0.333333f * (float) H);
    for (int i = 0; i < 3; ++i)
        knobs[(size_t) i].setBounds (X, Y + i * row + 2, 56, juce::jmax (juce::jmin (row, H - i * row) - 2, 0));
}
