/*
 * Turns outside bytes into an XML tree through a chain of checks, where a failed check gives the
 * caller nullptr. xmlFromBinaryState strips the blob's header and hands the rest to
 * parseXmlFromBytes, which decodes it with textFromOutsideBytes and passes the string to
 * parseXmlSafely. The order matters: bytes are validated as UTF-8 before a String is made from
 * them, and the structure scan runs before the recursive parser sees the text. The calls share no
 * state, and the caller owns the returned element.
 */
#include "QxXml.h"

#include <limits>

namespace qx
{
bool xmlStructureIsSafe (const juce::String& text, int maxDepth)
{
    int depth = 0;
    bool inElement = false; // once the first element has opened
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0;
    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
        if (c == '<')
        {
            const auto next = *p;
            if (next == '/')
            {
                // Held at 0 so that surplus closing tags cannot build up a negative depth that
                // later openings would have to use up before reaching the limit.
                depth = juce::jmax (0, depth - 1);
            }
            else if (next == '?')
            {
                // The framework's parser loops for ever on an instruction followed by text
                // inside an element; our documents carry one only in the header.
                if (inElement)
                    return false;
            }
            else if (next == '!')
            {
                // Comments and character data only: a document type could define entities that
                // expand without bound, or into themselves.
                if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) != 0
                    && p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) != 0)
                    return false;
            }
            else
            {
                inElement = true;
                if (++depth > maxDepth)
                    return false;
            }
        }
        else if (c == '>' && previous == '/')
        {
            // A self-closing tag was counted at its opening bracket and is given back here: an
            // element a that holds one self-closing b takes depth through 1, 2, 1, 0.
            depth = juce::jmax (0, depth - 1);
        }
        previous = c;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    if (text.isEmpty() || ! xmlStructureIsSafe (text))
        return nullptr;
    // The framework's parser forgives a truncated document; outside input must be whole.
    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return nullptr;
    const auto tail = text.trimEnd();
    // A root without child elements may close itself. A text cut off just after a self-closing
    // child has the same ending, but its root then has a child, so it is refused.
    const bool closed = tail.endsWith ("</" + element->getTagName() + ">")
                        || (element->getFirstChildElement() == nullptr && tail.endsWith ("/>"));
    if (! closed)
        return nullptr; // cut off before the root element closed
    return element;
}

bool isWellFormedUtf8 (const char* text, size_t size) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*> (text);
    size_t i = 0;
    while (i < size)
    {
        const unsigned c = s[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // The shortest form only (no C0, C1, E0 80..9F, F0 80..8F), no surrogates (ED A0..BF),
        // nothing above U+10FFFF (F4 90.., F5..FF).
        int extra = 0;
        unsigned lo = 0x80, hi = 0xbf;
        if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            if (c == 0xe0)
                lo = 0xa0;
            else if (c == 0xed)
                hi = 0x9f;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            if (c == 0xf0)
                lo = 0x90;
            else if (c == 0xf4)
                hi = 0x8f;
        }
        else
            return false;
        // A sequence takes extra + 1 bytes. With i = 5, size = 7 and extra = 2 only two bytes
        // remain, so it is refused before the reads below; size - i cannot wrap because i < size.
        if (size - i <= (size_t) extra)
            return false;
        // Only the second byte has a range that depends on the first: E0 80 fails because 80 is
        // below A0.
        if (s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((s[i + (size_t) k] & 0xc0) != 0x80)
                return false;
        i += (size_t) extra + 1;
    }
    return true;
}

juce::String textFromOutsideBytes (const void* data, size_t size, bool& ok)
{
    ok = false;
    if (data == nullptr)
        return {};
    auto* bytes = static_cast<const char*> (data);
    size_t length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    if (length >= 3 && (unsigned char) bytes[0] == 0xef && (unsigned char) bytes[1] == 0xbb && (unsigned char) bytes[2] == 0xbf)
    {
        bytes += 3;
        length -= 3;
    }
    // fromUTF8 takes its length as an int, hence the upper bound. Empty text passes with ok set to
    // true, and parseXmlSafely then turns it down.
    if (length > (size_t) std::numeric_limits<int>::max() || ! isWellFormedUtf8 (bytes, length))
        return {};
    ok = true;
    return juce::String::fromUTF8 (bytes, (int) length);
}

std::unique_ptr<juce::XmlElement> parseXmlFromBytes (const void* data, size_t size)
{
    bool ok = false;
    const auto text = textFromOutsideBytes (data, size, ok);
    return ok ? parseXmlSafely (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> xmlFromBinaryState (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;
    const auto storedLength = (juce::uint32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength == 0)
        return nullptr;
    // sizeInBytes is above 8 here, so the difference is positive before it becomes unsigned: a
    // 20-byte blob with a stored length of 100 yields 12.
    const auto length = (size_t) juce::jmin ((juce::uint64) storedLength, (juce::uint64) (sizeInBytes - 8));
    return parseXmlFromBytes (bytes + 8, length);
}
} // namespace qx
