#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

/** The colours and layout numbers the whole interface shares: 38 colours followed by 25 layout
    numbers, named by position (theme colour N, theme layout number N). Data only; every member is
    const, so nothing can change the record once it is built.

    One instance per process: holders take a juce::SharedResourcePointer. The processor keeps one
    for its whole life (through PluginSettingState), so every editor of every instance shares the
    same record. Built and read on the message thread. */
struct QxZELMAR_ColorTheme
{
    static constexpr int numColours = 38;
    static constexpr int numLayoutNumbers = 25;

    const std::array<juce::Colour, numColours> colours { {
        juce::Colour (0xffc0c0c0), //  0 tooltip-bar text, main-panel title lettering
        juce::Colour (0xff303335), //  1 editor background
        juce::Colour (0xff191a1b), //  2 section and lane frames, analyser background
        juce::Colour (0xffa9ddb8), //  3 analyser spectrum
        juce::Colour (0xff5f9176), //  4 level meters
        juce::Colour (0xff4b4a4a), //  5 second body colour of unit panels
        juce::Colour (0xff3c3c3c), //  6 title bar of effect-unit panels
        juce::Colour (0xff171819), //  7 dark field colour (number boxes, text-button off colour)
        juce::Colour (0xffd0d0d0), //  8 shape fill of modulation-unit panels
        juce::Colour (0xffa0a0a0), //  9 power/delete/minimise buttons, first colour
        juce::Colour (0xff3c3c3c), // 10 ... second colour
        juce::Colour (0xffc0c0c0), // 11 ... third colour
        juce::Colour (0xff121212), // 12 ... fourth colour
        juce::Colour (0xffd0d0d0), // 13 text button on
        juce::Colour (0xff393838), // 14 off colour of step-shape and shaper-editor buttons
        juce::Colour (0xff393838), // 15 text-button text when on
        juce::Colour (0xff949494), // 16 text-button text when off
        juce::Colour (0xff00a960), // 17 accent: LFO
        juce::Colour (0xff9fc24d), // 18 accent: 2-D LFO
        juce::Colour (0xfff8c100), // 19 accent: random
        juce::Colour (0xffc82c55), // 20 accent: envelope follower
        juce::Colour (0xfff8a39d), // 21 accent: XY
        juce::Colour (0xff915da3), // 22 accent: step sequencer
        juce::Colour (0xff2cb4ad), // 23 accent: gate sequencer
        juce::Colour (0xff7ecef4), // 24 accent: curve shaper
        juce::Colour (0xfffa8128), // 25 accent: macros
        juce::Colour (0xffcbd4db), // 26 accent: notepad
        juce::Colour (0xffcbd4db), // 27 accent: MIDI sources
        juce::Colour (0xffc0c0c0), // 28 shape fill of the LFO and notepad panels
        juce::Colour (0xff212223), // 29 shape-selector call-out background
        juce::Colour (0xff252525), // 30 collapsed lane list, first shade
        juce::Colour (0xffc0c0c0), // 31 collapsed lane list, second shade
        juce::Colour (0xffcccccc), // 32-37 kept for their positions
        juce::Colour (0xff252525),
        juce::Colour (0xff101112),
        juce::Colour (0xff808080),
        juce::Colour (0xffd0d0d0),
        juce::Colour (0xff292a2b),
    } };

    // Layout numbers, in base pixels of the 1276 x 836 editor.
    const int layout0 = 32;     // menu-bar height
    const int layout1 = 28;     // tooltip-bar height
    const int layout2 = 248;    // routing-section height
    const int layout3 = 208;    // modulation-section height
    const int layout4 = 0;      // kept for its position
    const int layout5 = 208;    // master-area width (with the gap before it)
    const int layout6 = 24;     // mix-row height of the level meters
    const int layout7 = 80;     // lane-control column width
    const int layout8 = 6;      // left and right margin of the sections
    const int layout9 = 8;      // gap between areas
    const int layout10 = 36;    // section title-strip width
    const int layout11 = 2;     // gap after the title strip
    const int layout12 = 8;     // free height below a rack's scrolling content
    const int layout13 = 24;    // unit-panel title-bar width
    const int layout14 = 4;     // unit-panel inner margin
    const int layout15 = 52;    // knob-row height of a unit panel
    const int layout16 = 44;    // greatest height of a group's main control
    const float layout17 = 2.0f;  // corner radius of unit-panel content shapes
    const float layout18 = 4.0f;  // corner radius of the section title strips
    const float layout19 = 2.0f;  // corner radius of text buttons
    const float layout20 = 20.0f; // font size of the section titles
    const int layout21 = 200;   // focused lane height
    const int layout22 = 58;    // unfocused lane bar height
    const float layout23 = 40.0f; // hover-animation ticks per second
    const float layout24 = 2.0f;  // corner radius of a unit panel's title-bar shape
};
