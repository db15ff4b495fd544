#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <juce_audio_processors/juce_audio_processors.h>

#include "platform/QxLockFreeMaps.h"
#include "platform/QxText.h"
#include "platform/QxXml.h"

TEST (ScalarMap, MissingKeysReadZeroAndAFullMapDropsNewKeys)
{
    qx::ScalarMap<float, 8> map;
    EXPECT_EQ (map.get (42), 0.0f);
    for (int k = 0; k < 8; ++k)
        map.set (1000 + k, (float) k + 1.0f);
    map.set (5000, 9.0f); // no room: dropped, not crashing
    EXPECT_EQ (map.get (5000), 0.0f);
    EXPECT_EQ (map.get (1003), 4.0f);
    map.set (1003, -1.0f);
    EXPECT_EQ (map.get (1003), -1.0f);
    map.zeroAll();
    EXPECT_EQ (map.get (1003), 0.0f);
    EXPECT_TRUE (map.contains (1003));
}

// A reader on another thread never sees a vector that mixes two writes.
TEST (VectorMap, ReadsAreNeverTornWhileAWriterRuns)
{
    qx::VectorMap<double, 256, 4> map;
    std::atomic<bool> stop { false };
    std::thread writer ([&] {
        std::vector<double> v (256);
        for (int round = 1; ! stop.load(); ++round)
        {
            std::fill (v.begin(), v.end(), (double) round);
            map.write (7, v.data(), 100 + round % 150);
        }
    });
    std::vector<double> got (256);
    int torn = 0, reads = 0;
    while (! map.contains (7))
        std::this_thread::yield();
    for (int i = 0; i < 200000; ++i)
    {
        const int n = map.read (7, got.data(), 256);
        if (n == 0)
            continue;
        ++reads;
        for (int k = 1; k < n; ++k)
            if (got[(size_t) k] != got[0])
            {
                ++torn;
                break;
            }
    }
    stop = true;
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_GT (reads, 0);
}

TEST (QxText, LeadingIntegerNeverOverflows)
{
    EXPECT_EQ (qx::leadingInt ("10100"), 10100);
    EXPECT_EQ (qx::leadingInt ("-12abc"), -12);
    EXPECT_EQ (qx::leadingInt ("abc"), 0);
    EXPECT_EQ (qx::leadingInt ("99999999999999999999"), 2147483647);
    EXPECT_EQ (qx::leadingInt ("-99999999999999999999"), -2147483647 - 1);
}

TEST (QxXml, DeepNestingIsRejectedBeforeParsing)
{
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    EXPECT_EQ (qx::parseXmlSafely (deep), nullptr);
    EXPECT_NE (qx::parseXmlSafely ("<?xml version=\"1.0\"?><A x=\"1\"><B/><C><D/></C></A>"), nullptr);
    EXPECT_NE (qx::parseXmlSafely ("<A x=\"1\"/>\r\n"), nullptr);
    // Documents cut off before their root element closes are refused.
    EXPECT_EQ (qx::parseXmlSafely ("<A x=\"1\"><B/><C><D/>"), nullptr);
    EXPECT_EQ (qx::parseXmlSafely ("<A x=\"1\"><B/>"), nullptr);
    EXPECT_EQ (qx::parseXmlSafely ("<A"), nullptr);
}

TEST (QxXml, InstructionsInsideElementsAndDocumentTypesAreRefused)
{
    // An instruction followed by text inside an element sent the framework's parser into an
    // endless loop; a document type could define entities that expand without bound.
    EXPECT_EQ (qx::parseXmlSafely ("<A><?x?>b</A>"), nullptr);
    EXPECT_EQ (qx::parseXmlSafely ("<A x=\"1\"><B><?xml version=\"1.0\"?>text</B></A>"), nullptr);
    EXPECT_EQ (qx::parseXmlSafely ("<!DOCTYPE A [<!ENTITY e \"&e;&e;\">]><A>&e;</A>"), nullptr);
    // What our own files hold still parses: the header, comments, character data.
    EXPECT_NE (qx::parseXmlSafely ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><A><!-- d --><B/><![CDATA[x]]></A>"), nullptr);
}

TEST (QxXml, BytesThatAreNotUtf8AreRefusedBeforeAnyTextIsWalked)
{
    const char good[] = "\xef\xbb\xbf<A x=\"\xc3\xa9\"/>";
    EXPECT_NE (qx::parseXmlFromBytes (good, sizeof (good) - 1), nullptr);
    const char cut[] = "<A x=\"1\"/>\xcf"; // a lead byte without its continuation at the end
    EXPECT_EQ (qx::parseXmlFromBytes (cut, sizeof (cut) - 1), nullptr);
    const char stray[] = "<A x=\"\x9f\"/>";
    EXPECT_EQ (qx::parseXmlFromBytes (stray, sizeof (stray) - 1), nullptr);
    const char early[] = "<A/>\0\xff\xff"; // text ends at the first zero byte
    EXPECT_NE (qx::parseXmlFromBytes (early, sizeof (early) - 1), nullptr);
    // An overlong '-' in a tag name was read as one text and saved as another.
    const char overlong[] = "<A><P\xc0\xad/></A>";
    EXPECT_EQ (qx::parseXmlFromBytes (overlong, sizeof (overlong) - 1), nullptr);
}

TEST (QxXml, OnlyTheShortestFormOfUtf8IsWellFormed)
{
    struct Case
    {
        const char* bytes;
        bool ok;
    };
    const Case cases[] = {
        { "plain", true },
        { "\xc3\xa9", true },          // e acute
        { "\xe2\x82\xac", true },      // euro sign
        { "\xf0\x9f\x8e\xb5", true },  // a musical note, four bytes
        { "\xf4\x8f\xbf\xbf", true },  // U+10FFFF
        { "\xc0\xad", false },         // overlong '-'
        { "\xc1\xbf", false },         // overlong
        { "\xe0\x80\xaf", false },     // overlong '/'
        { "\xf0\x80\x80\xaf", false }, // overlong '/'
        { "\xed\xa0\x80", false },     // a surrogate
        { "\xf4\x90\x80\x80", false }, // above U+10FFFF
        { "\xf5\x80\x80\x80", false },
        { "\xe2\x82", false },         // cut off
        { "\x80", false },             // a stray continuation byte
        { "\xe2\x28\xa1", false },     // a continuation byte missing
    };
    for (const auto& c : cases)
        EXPECT_EQ (qx::isWellFormedUtf8 (c.bytes, std::strlen (c.bytes)), c.ok) << c.bytes;
}

TEST (QxXml, BinaryStateBlobsAreCheckedBeforeParsing)
{
    juce::XmlElement xml ("QXZELMARFREE");
    xml.setAttribute ("pname", "x");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    EXPECT_NE (qx::xmlFromBinaryState (blob.getData(), (int) blob.getSize()), nullptr);
    EXPECT_EQ (qx::xmlFromBinaryState (blob.getData(), 8), nullptr);
    EXPECT_EQ (qx::xmlFromBinaryState (nullptr, 100), nullptr);

    auto bad = blob;
    static_cast<char*> (bad.getData())[0] = 'X';
    EXPECT_EQ (qx::xmlFromBinaryState (bad.getData(), (int) bad.getSize()), nullptr);

    auto longer = blob; // stored length beyond the data: only the bytes present are used
    juce::ByteOrder::littleEndianInt (static_cast<char*> (longer.getData()) + 4);
    *reinterpret_cast<juce::uint32*> (static_cast<char*> (longer.getData()) + 4) = 0x7fffffff;
    EXPECT_NE (qx::xmlFromBinaryState (longer.getData(), (int) longer.getSize()), nullptr);

    auto zero = blob;
    *reinterpret_cast<juce::uint32*> (static_cast<char*> (zero.getData()) + 4) = 0;
    EXPECT_EQ (qx::xmlFromBinaryState (zero.getData(), (int) zero.getSize()), nullptr);
}
