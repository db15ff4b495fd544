#pragma once

#include <juce_graphics/juce_graphics.h>

#include <stdexcept>
#include <vector>

/** The icon compiler: turns the small outline language of the .qxi sources into juce::Path
    outlines and the byte streams that juce::Path::loadPathFromData reads.

    Source language, one statement per line ('#' starts a comment):

        box W H                     the design box (0, 0, W, H); the outline must fill it
        let NAME = EXPR             a named number; EXPR uses + - * / ( ), numbers, names,
                                    sin cos tan asin acos atan2 (degrees), sqrt abs min max, pi
        push | pop                  save | restore the current transform
        translate DX DY
        rotate DEG [CX CY]          clockwise on screen, about (CX, CY) or the origin
        scale SX [SY]
        mirror x|y C                reflect about the line x = C or y = C
        stretch                     map the finished outline onto the whole box (lettering)

    Shapes; a leading '-' cuts the shape out of what is already filled:

        fill [round=R] D            closed outline(s) of path data D (corners rounded by R)
        keep D                      outline(s) of D exactly as wound (font outlines)
        open D                      D left open, for an icon that is stroked, not filled
        circle CX CY R
        ellipse CX CY RX RY
        rect X Y W H [R]            rectangle with corner radius R
        ring CX CY R T              circle of line thickness T centred on radius R
        arc CX CY R T A0 A1 [cap=round|butt]
                                    band of thickness T along a circle of radius R from angle A0
                                    to A1 (degrees, clockwise from 12 o'clock)
        line X1 Y1 X2 Y2 T [cap=round|butt|square]
        head X Y DIR LEN W [round=R]
                                    arrowhead with its tip at (X, Y) pointing along DIR (degrees,
                                    clockwise from up), LEN long, its base 2 W wide
        stroke T [join=miter|round|bevel] [cap=butt|round|square] D
                                    path data D stroked into an outline of thickness T

    Path data: M x y, L x y [x y ...], H x, V y, Q cx cy x y, C c1x c1y c2x c2y x y,
    A cx cy r a0 a1 (an arc, joined to the current point by a line), Z; lower-case m l h v q c
    are relative. Every number may be an expression without blanks (or with blanks inside
    parentheses).

    Filled areas are wound clockwise and holes anticlockwise, so the non-zero rule shows
    overlapping shapes as one and a hole wherever a cut covers a single layer. */
namespace qxiconc
{
struct CompileError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct CompiledIcon
{
    juce::Path path;   // non-zero winding, in design units
    double boxWidth = 0, boxHeight = 0;
    juce::StringArray warnings;
};

/** Compiles one source text. Throws CompileError ("line N: ...") on a fault. */
CompiledIcon compileIcon (const juce::String& sourceText);

/** The path in the framework's path-stream format. */
juce::MemoryBlock toStream (const juce::Path& path);

/** One line of the catalogue: an icon with its own source, or a name for another's artwork. */
struct CatalogueItem
{
    juce::String name;
    juce::String aliasOf; // empty when the icon has its own source file "<name>.qxi"
};

/** Reads catalogue.txt: one name per line, or "name = other" for a second name of an artwork. */
std::vector<CatalogueItem> readCatalogue (const juce::File& file);

/** A path as source text (for lettering made from font outlines): "keep" statements. */
juce::String pathToSource (const juce::Path& path, int decimals);
} // namespace qxiconc
