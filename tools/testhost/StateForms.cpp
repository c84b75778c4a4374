/*
 * Converts plug-in state between the bare chunk and JUCE's VST3 wrapping of it. isVst3Wrapped
 * checks three magic words at fixed offsets. chunkFromVst3State follows the VstW header's size,
 * skips the 160-byte bank header, cuts out the chunk by its stored size and strips JUCE's
 * private-data trailer. vst3StateFromChunk writes the same headers around a chunk. The header
 * fields are big-endian, while the trailer's size is little-endian.
 */
#include "StateForms.h"

namespace
{
    const char* const jucePrivateDataIdentifier = "JUCEPrivateData";

    juce::uint32 bigEndianAt (const juce::MemoryBlock& block, size_t offset)
    {
        return juce::ByteOrder::bigEndianInt (static_cast<const char*> (block.getData()) + offset);
    }

    void appendBigEndian (juce::MemoryOutputStream& out, juce::uint32 value)
    {
        out.writeIntBigEndian ((int) value);
    }

    // The first character goes into the top byte, so the value equals bigEndianAt read over those
    // four characters as they lie in the data.
    constexpr juce::uint32 fourCC (const char (&c)[5])
    {
        return ((juce::uint32) (juce::uint8) c[0] << 24) | ((juce::uint32) (juce::uint8) c[1] << 16)
             | ((juce::uint32) (juce::uint8) c[2] << 8) | (juce::uint32) (juce::uint8) c[3];
    }
}

namespace StateForms
{
    bool isVst3Wrapped (const juce::MemoryBlock& state)
    {
        // The size test comes first so that the reads, the last one ending at byte 28, stay inside
        // the data.
        return state.getSize() >= (size_t) (vstWHeaderSize + bankHeaderSize)
            && bigEndianAt (state, 0) == fourCC ("VstW")
            && bigEndianAt (state, vstWHeaderSize) == fourCC ("CcnK")
            && bigEndianAt (state, vstWHeaderSize + 8) == fourCC ("FBCh");
    }

    juce::MemoryBlock chunkFromVst3State (const juce::MemoryBlock& state)
    {
        if (! isVst3Wrapped (state))
            return {};

        // The word at offset 4 counts the bytes after the first two words, so the bank starts 8
        // bytes later; the writer's value of 8 puts it at 16.
        const auto headerSize = (size_t) bigEndianAt (state, 4) + 8;
        const auto bankStart = headerSize;
        if (bankStart + bankHeaderSize > state.getSize())
            return {};

        // The last word of the bank header holds the chunk's size, at bankStart + 156.
        const auto chunkSize = (size_t) bigEndianAt (state, bankStart + bankHeaderSize - 4);
        const auto chunkStart = bankStart + bankHeaderSize;
        // Comparing against what remains, instead of adding to chunkStart, keeps a huge stored
        // size from wrapping the sum.
        if (chunkSize > state.getSize() - chunkStart)
            return {};

        return withoutJucePrivateData (juce::MemoryBlock (static_cast<const char*> (state.getData()) + chunkStart, chunkSize));
    }

    juce::MemoryBlock vst3StateFromChunk (const juce::MemoryBlock& chunk, juce::int32 uniqueId, juce::int32 versionNumber)
    {
        juce::MemoryOutputStream out;

        appendBigEndian (out, fourCC ("VstW"));
        appendBigEndian (out, 8);   // header size after these two words
        appendBigEndian (out, 1);   // version
        appendBigEndian (out, 0);   // not bypassed

        appendBigEndian (out, fourCC ("CcnK"));
        // Counts the bytes after the magic and this word: a 100-byte chunk gives 160 - 8 + 100 =
        // 252.
        appendBigEndian (out, (juce::uint32) (bankHeaderSize - 8 + (int) chunk.getSize()));
        appendBigEndian (out, fourCC ("FBCh"));
        appendBigEndian (out, 2);   // bank version
        appendBigEndian (out, (juce::uint32) uniqueId);
        appendBigEndian (out, (juce::uint32) versionNumber);
        appendBigEndian (out, 1);   // programs
        appendBigEndian (out, 0);   // current program
        // Eight words of 4 bytes, these 124 zeros and the size word make up the 160-byte bank
        // header.
        out.writeRepeatedByte (0, 124);
        appendBigEndian (out, (juce::uint32) chunk.getSize());

        out.write (chunk.getData(), chunk.getSize());
        return out.getMemoryBlock();
    }

    juce::MemoryBlock withoutJucePrivateData (const juce::MemoryBlock& chunk)
    {
        // ... chunk, 8 zero bytes, private data, its size (64-bit), "JUCEPrivateData"
        const auto identifierSize = std::strlen (jucePrivateDataIdentifier);
        const auto size = chunk.getSize();
        const auto* bytes = static_cast<const char*> (chunk.getData());

        // A trailer needs at least the identifier, the 8-byte size and 8 zero bytes; anything
        // shorter or not ending in the identifier is returned as it is.
        if (size < identifierSize + 16 || std::memcmp (bytes + size - identifierSize, jucePrivateDataIdentifier, identifierSize) != 0)
            return chunk;

        const auto privateSize = (juce::uint64) juce::ByteOrder::littleEndianInt64 (bytes + size - identifierSize - 8);
        const auto trailerSize = privateSize + identifierSize + 16;
        // Testing privateSize alone first keeps trailerSize from wrapping; a 1000-byte chunk with
        // 100 private bytes has a 131-byte trailer and keeps 869 bytes.
        if (privateSize > size || trailerSize > size)
            return chunk;

        return juce::MemoryBlock (bytes, (size_t) (size - trailerSize));
    }
}
