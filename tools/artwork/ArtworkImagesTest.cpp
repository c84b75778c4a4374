// The committed images have exactly the form the editors expect: pixel sizes, frame
// counts, PNG with alpha for strips, baseline or progressive 3-component JPEG.

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
    // Images are read from the source tree given at build time, not from the build folder.
    const juce::File sourceTree (QUORVEL_SOURCE_DIR);

    // frames greater than 0 marks a PNG film strip, 0 a JPEG photograph; progressive is only
    // checked for photographs.
    struct Expected
    {
        const char* path;
        int width, height;
        int frames;             // 0 for a photograph
        bool progressive;
    };

    // For strips the height is the width times the frame count, e.g. Knob41: 250 × 41 = 10250.
    const Expected images[] = {
        { "shared/artwork/strips/Knob41.png",  250, 10250, 41, false },
        { "shared/artwork/strips/Knob3.png",   124,   372,  3, false },
        { "shared/artwork/strips/Knob6.png",   248,  1488,  6, false },
        { "shared/artwork/strips/Knob4.png",   124,   496,  4, false },
        { "shared/artwork/strips/Knob5.png",   124,   620,  5, false },
        { "shared/artwork/strips/Knob11.png",  250,  2750, 11, false },
        { "shared/artwork/strips/Knob9.png",   250,  2250,  9, false },
        { "shared/artwork/strips/Switch3.png", 248,   744,  3, false },
        { "shared/artwork/strips/Switch2.png", 248,   496,  2, false },
        { "products/velmora/artwork/VelmoraPanel.jpg",   1600, 292, 0, false },
        { "products/drosk/artwork/DroskPanel.jpg",       1600, 438, 0, false },
        { "products/saffel/artwork/SaffelPanel.jpg",     1600, 292, 0, false },
        { "products/orbanth2/artwork/Orbanth2Panel.jpg", 1600, 292, 0, false },
        { "products/ystel/artwork/YstelPanel.jpg",       1600, 292, 0, false },
        { "products/ystel/artwork/YstelKnob6.png",        124, 744, 6, false },
        { "products/falder/artwork/FalderPanel.jpg",     1600, 439, 0, true  },
        { "products/falder/artwork/FalderKnob7.png",      250, 1750, 7, false },
    };

    // Lets gtest name a failing parameter by its path instead of dumping its bytes.
    void PrintTo (const Expected& e, std::ostream* os) { *os << e.path; }

    // Reads `bytes` bytes from `at`, most significant first; the caller must make sure they lie
    // inside data.
    int bigEndian (const juce::MemoryBlock& data, size_t at, int bytes)
    {
        int value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | (juce::uint8) data[at + (size_t) i];
        return value;
    }

    struct JpegFrame { int marker = 0, precision = 0, width = 0, height = 0, components = 0; };

    // The first start-of-frame segment: C0 baseline, C2 progressive.
    JpegFrame readJpegFrame (const juce::MemoryBlock& data)
    {
        // Starts after the two-byte start-of-image marker and walks the segments one marker at a
        // time.
        size_t at = 2;
        // Stops once a byte is not 0xff or fewer than 11 bytes remain; the all-zero result then
        // fails every JPEG check.
        while (at + 10 < data.getSize() && (juce::uint8) data[at] == 0xff)
        {
            const int marker = (juce::uint8) data[at + 1];
            const int length = bigEndian (data, at + 2, 2);
            // C0 to CF are start-of-frame markers except C4, C8 and CC, which mark other segments.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
                return { marker, (juce::uint8) data[at + 4], bigEndian (data, at + 7, 2), bigEndian (data, at + 5, 2),
                         (juce::uint8) data[at + 9] };
            // The length counts itself but not the two marker bytes.
            at += 2 + (size_t) length;
        }
        return {};
    }

    // Only the PNG strips feed the cut-out test; photographs have no frames.
    std::vector<Expected> strips()
    {
        std::vector<Expected> result;
        for (auto& e : images)
            if (e.frames > 0)
                result.push_back (e);
        return result;
    }

    std::string testName (const ::testing::TestParamInfo<Expected>& info)
    {
        // gtest names allow only letters, digits and underscores, so "Knob41.png" becomes
        // "Knob41_png"; the file names must also stay unique.
        return juce::File (info.param.path).getFileName().replaceCharacter ('.', '_').toStdString();
    }

    class ArtworkImages : public ::testing::TestWithParam<Expected> {};
    class FilmStripImages : public ::testing::TestWithParam<Expected> {};
}

TEST_P (ArtworkImages, HaveTheirFormAndSize)
{
    const auto& expected = GetParam();
    const auto file = sourceTree.getChildFile (expected.path);
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data)) << expected.path;

    if (expected.frames > 0)
    {
        // Signature (8 bytes) plus the IHDR chunk (25) makes 33; width sits at 16, height at 20,
        // colour type at 25.
        ASSERT_GT (data.getSize(), 33u);
        EXPECT_EQ (0, memcmp (data.getData(), "\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ (expected.width, bigEndian (data, 16, 4));
        EXPECT_EQ (expected.height, bigEndian (data, 20, 4));
        // PNG colour type 6 is truecolour with alpha.
        EXPECT_EQ (6, (juce::uint8) data[25]) << "RGBA";
        // Integer division, so the next check is needed as well; e.g. 1488 / 248 = 6 with nothing
        // left over.
        EXPECT_EQ (expected.frames, expected.height / expected.width);
        EXPECT_EQ (0, expected.height % expected.width) << "square frames";
    }
    else
    {
        const auto frame = readJpegFrame (data);
        EXPECT_EQ (expected.progressive ? 0xc2 : 0xc0, frame.marker);
        EXPECT_EQ (8, frame.precision);
        EXPECT_EQ (expected.width, frame.width);
        EXPECT_EQ (expected.height, frame.height);
        EXPECT_EQ (3, frame.components);
    }

    // Decoding the whole file checks that JUCE reads it at the size its header states.
    const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (expected.width, image.getWidth());
    EXPECT_EQ (expected.height, image.getHeight());
}

// The photograph must show around a control: every frame is clear at its corners
// and opaque at its centre, and the control moves from its first frame to its last.
TEST_P (FilmStripImages, FramesAreCutOutAndMove)
{
    const auto& expected = GetParam();
    const auto image = juce::ImageFileFormat::loadFrom (sourceTree.getChildFile (expected.path));
    ASSERT_TRUE (image.isValid());
    const int size = image.getWidth();

    for (int k = 0; k < expected.frames; ++k)
    {
        const int top = k * size;
        // All four corner pixels of each frame must be fully transparent.
        for (auto corner : { juce::Point<int> (0, top), { size - 1, top }, { 0, top + size - 1 }, { size - 1, top + size - 1 } })
            EXPECT_EQ (0, image.getPixelAt (corner.x, corner.y).getAlpha()) << expected.path << " frame " << k;
        EXPECT_EQ (255, image.getPixelAt (size / 2, top + size / 2).getAlpha()) << expected.path << " frame " << k;
    }

    int differing = 0;
    const int last = (expected.frames - 1) * size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            differing += image.getPixelAt (x, y) != image.getPixelAt (x, last + y) ? 1 : 0;
    // More than 1% of the pixels must differ between the first and last frames; for 124 pixels
    // that is over 153 of 15376.
    EXPECT_GT (differing, size * size / 100) << expected.path;
}

// Both suites share the Committed prefix and the file-name test names.
INSTANTIATE_TEST_SUITE_P (Committed, ArtworkImages, ::testing::ValuesIn (images), testName);
INSTANTIATE_TEST_SUITE_P (Committed, FilmStripImages, ::testing::ValuesIn (strips()), testName);
