// The host's conversions between the VST3 and VST 2.4 forms of a state: a state
// file from anywhere must never make them read past the data.
#include "StateForms.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::literals;

namespace
{
    juce::MemoryBlock chunk (std::string_view bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }

    void putBigEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            block[offset + (size_t) i] = (char) (value >> (24 - 8 * i));
    }
}

TEST (StateForms, ChunkSurvivesTheVst3FormAndItsTrailer)
{
    const auto original = chunk ("VC2!\x04\0\0\0<a/>\0"sv);
    const auto wrapped = StateForms::vst3StateFromChunk (original, 0x58617572, 0x10003);
    ASSERT_TRUE (StateForms::isVst3Wrapped (wrapped));
    EXPECT_EQ (wrapped.getSize(), 16 + 160 + original.getSize());
    EXPECT_EQ (StateForms::chunkFromVst3State (wrapped), original);

    // JUCE's trailer: 8 zero bytes, the private data, its size, the identifier.
    juce::MemoryOutputStream withTrailer;
    withTrailer << original;
    withTrailer.writeInt64 (0);
    withTrailer.write ("priv", 4);
    withTrailer.writeInt64 (4);
    withTrailer << "JUCEPrivateData";
    EXPECT_EQ (StateForms::chunkFromVst3State (StateForms::vst3StateFromChunk (withTrailer.getMemoryBlock(), 1, 1)), original);
    EXPECT_EQ (StateForms::withoutJucePrivateData (original), original);
}

TEST (StateForms, MalformedVst3FormsGiveNoChunk)
{
    const auto good = StateForms::vst3StateFromChunk (chunk ("document"sv), 1, 1);

    struct Case { const char* name; juce::MemoryBlock state; };
    std::vector<Case> cases;
    cases.push_back ({ "empty", {} });
    cases.push_back ({ "a bare chunk", chunk ("VC2!....document"sv) });
    cases.push_back ({ "cut inside the bank header", juce::MemoryBlock (good.getData(), 100) });

    auto hugeHeader = good;
    putBigEndian (hugeHeader, 4, 0xfffffff0);
    cases.push_back ({ "header size past the end", hugeHeader });

    auto hugeChunk = good;
    putBigEndian (hugeChunk, 16 + 156, 0x7fffffff);
    cases.push_back ({ "chunk size past the end", hugeChunk });

    for (const auto& c : cases)
        EXPECT_EQ (StateForms::chunkFromVst3State (c.state).getSize(), 0u) << c.name;

    // A trailer whose size field claims more than there is stays part of the chunk.
    juce::MemoryOutputStream badTrailer;
    badTrailer << "document";
    badTrailer.writeInt64 (0);
    badTrailer.writeInt64 ((juce::int64) -20);
    badTrailer << "JUCEPrivateData";
    const auto block = badTrailer.getMemoryBlock();
    EXPECT_EQ (StateForms::withoutJucePrivateData (block), block);
}
