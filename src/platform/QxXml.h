#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// XML from outside (host state blobs, preset files, unit presets) goes through these, so that a
// hostile text cannot exhaust the stack of the framework's recursive parser or send it into a loop.
namespace qx
{
/** Deepest element nesting accepted from outside input. */
constexpr int maxXmlNesting = 64;

/** True when the text is safe to hand to the framework's parser: no element nested deeper than
    maxDepth, no processing instruction after the first element opens, no document type or other
    declaration (only comments and character data). A conservative scan: a text that fools it is
    rejected, never let through. */
bool xmlStructureIsSafe (const juce::String& text, int maxDepth = maxXmlNesting);

/** Parses an XML document; nullptr when it does not parse or fails xmlStructureIsSafe. */
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);

/** True when the bytes are UTF-8 in its one valid form: every sequence complete and in its
    shortest form, no surrogates, nothing above U+10FFFF. (The framework's own check lets
    overlong forms through, which its decoder and encoder then read and write differently.) */
bool isWellFormedUtf8 (const char* text, size_t size) noexcept;

/** The text of outside bytes (up to the first zero byte, a leading UTF-8 byte-order mark
    dropped); false in ok when they are not valid UTF-8 (the framework's text walkers trust the
    encoding and would read past the end of a malformed sequence). */
juce::String textFromOutsideBytes (const void* data, size_t size, bool& ok);

/** parseXmlSafely of outside bytes; nullptr for bytes that are not valid UTF-8. */
std::unique_ptr<juce::XmlElement> parseXmlFromBytes (const void* data, size_t size);

/** The element of a host state blob ("VC2!", a little-endian length, UTF-8 text); nullptr for a
    blob of 8 bytes or less, another magic number, a stored length of 0 or text that does not
    parse. A stored length beyond the data uses only the bytes present. */
std::unique_ptr<juce::XmlElement> xmlFromBinaryState (const void* data, int sizeInBytes);
} // namespace qx
