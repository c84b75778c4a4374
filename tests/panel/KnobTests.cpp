// The film-strip knob, seen through snapshots of the real component. The fixture
// strips hold one flat colour per frame, so a pixel tells which frame was drawn.
#include <panel/Knob.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Frames are 16 by 16 and most knobs here get the same bounds, so at scale 1 one frame covers
    // the whole knob.
    constexpr int frameSize = 16;

    // The red channel steps by 6, so frames 0 to 40 (red 0 to 240) each have their own colour.
    juce::Colour colourOfFrame (int frame) { return juce::Colour ((juce::uint8) (frame * 6), 40, 200); }

    // Frames are stacked top to bottom, frame f starting at row f × 16, on an image cleared to
    // transparent.
    juce::Image flatStrip (int frames)
    {
        juce::Image strip (juce::Image::ARGB, frameSize, frameSize * frames, true);
        juce::Graphics g (strip);
        for (int f = 0; f < frames; ++f)
        {
            g.setColour (colourOfFrame (f));
            g.fillRect (0, f * frameSize, frameSize, frameSize);
        }
        return strip;
    }

    // The frame the snapshot shows, -1 for a fully transparent snapshot, -2 for a
    // colour that no frame has.
    int shownFrame (Knob& knob)
    {
        const auto snapshot = knob.createComponentSnapshot (knob.getLocalBounds(), false, 1.0f);
        bool anything = false;
        for (int y = 0; y < snapshot.getHeight(); ++y)
            for (int x = 0; x < snapshot.getWidth(); ++x)
                anything = anything || snapshot.getPixelAt (x, y).getAlpha() != 0;
        // Checking every pixel first keeps "nothing drawn" apart from frame 0.
        if (! anything)
            return -1;

        // The centre pixel is compared exactly with each frame's colour, so any blending or scaled
        // mix gives -2.
        const auto centre = snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
        for (int f = 0; f < 64; ++f)
            if (centre == colourOfFrame (f))
                return f;
        return -2;
    }

    struct StripSetup
    {
        double minimum, maximum, interval;
        int frames;
    };

    struct FrameCase
    {
        StripSetup setup;
        double value;
        int frame;
    };

    void showValue (Knob& knob, const StripSetup& s, double value)
    {
        // The range is set before the value, so the value is limited to the new range.
        knob.setRange (s.minimum, s.maximum, s.interval);
        knob.setValue (value, juce::dontSendNotification);
    }
}

TEST (Knob, ShowsTheFrameOfTheValue)
{
    // The cases fit frame = floor(proportion × (frames − 1)): for continuous41, 2.5 of 10 gives
    // 0.25 × 40 = 10 and 9.99 gives 39.96, so 39; for stepped4, 0.5 gives 1.5, so 1; for
    // continuous3, 4.99 gives 0.998, so 0.
    const StripSetup continuous41 { 0, 10, 0, 41 }, stepped4 { 0, 1, 0.25, 4 },
                switch3 { 0, 1, 0, 3 }, continuous3 { 0, 10, 0, 3 };

    const FrameCase cases[] = {
        { continuous41, 0, 0 }, { continuous41, 2.5, 10 }, { continuous41, 5, 20 },
        { continuous41, 9.99, 39 }, { continuous41, 10, 40 },
        { stepped4, 0, 0 }, { stepped4, 0.25, 0 }, { stepped4, 0.5, 1 }, { stepped4, 0.75, 2 }, { stepped4, 1, 3 },
        { switch3, 0, 0 }, { switch3, 0.5, 1 }, { switch3, 1, 2 },
        { continuous3, 0, 0 }, { continuous3, 4.99, 0 }, { continuous3, 5, 1 }, { continuous3, 9.99, 1 }, { continuous3, 10, 2 },
    };

    for (const auto& c : cases)
    {
        Knob knob (0);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setBounds (0, 0, frameSize, frameSize);
        knob.setFilmStrip (flatStrip (c.setup.frames), c.setup.frames);
        showValue (knob, c.setup, c.value);

        // The computed frame and the drawn pixels are checked separately, so drawing has to agree
        // with getFrameToDraw.
        EXPECT_EQ (knob.getFrameToDraw(), c.frame) << c.setup.frames << " frames, value " << c.value;
        EXPECT_EQ (shownFrame (knob), c.frame) << c.setup.frames << " frames, value " << c.value;
    }
}

TEST (Knob, FrameIsStretchedOverTheWholeControl)
{
    // The constructor's number is what getIndex reports, checked at the end.
    Knob knob (3);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setBounds (0, 0, 50, 50);
    knob.setFilmStrip (flatStrip (41), 41);
    // With the slider's default range of 0 to 10, 2.5 over 41 frames gives frame 10.
    knob.setValue (2.5, juce::dontSendNotification);

    const auto snapshot = knob.createComponentSnapshot (knob.getLocalBounds(), false, 1.0f);
    // The corners and the centre of the 50 by 50 control all show frame 10, so the 16 by 16 frame
    // is scaled to fill the control, not drawn at its own size.
    for (const auto& [x, y] : { std::pair { 2, 2 }, { 47, 2 }, { 2, 47 }, { 47, 47 }, { 25, 25 } })
        EXPECT_EQ (snapshot.getPixelAt (x, y), colourOfFrame (10)) << x << "," << y;
    EXPECT_EQ (knob.getIndex(), 3);
}

TEST (Knob, WithoutAStripDrawsNothing)
{
    Knob fresh (0);
    fresh.setBounds (0, 0, frameSize, frameSize);
    fresh.setValue (5, juce::dontSendNotification);
    EXPECT_EQ (shownFrame (fresh), -1);

    Knob cleared (1);
    cleared.setBounds (0, 0, frameSize, frameSize);
    cleared.setFilmStrip (flatStrip (41), 41);
    // An empty image clears the strip and sets the count to 0, even though 41 is passed.
    cleared.setFilmStrip (juce::Image(), 41);
    EXPECT_EQ (cleared.getFrameCount(), 0);
    EXPECT_EQ (shownFrame (cleared), -1);
}

TEST (Knob, SameStripAgainSharesTheImageAndTakesTheNewCount)
{
    const auto strip = flatStrip (4);
    Knob knob (0);
    knob.setBounds (0, 0, frameSize, frameSize);
    knob.setRange (0, 1, 0);
    knob.setFilmStrip (strip, 4);
    knob.setFilmStrip (strip, 2);
    EXPECT_EQ (knob.getFilmStrip(), strip);   // the same image, not a copy
    EXPECT_EQ (knob.getFrameCount(), 2);

    knob.setValue (1, juce::dontSendNotification);
    EXPECT_EQ (knob.getFrameToDraw(), 1);
    // Two frames of twice the height: the second covers frames 2 and 3 of the image.
    const auto snapshot = knob.createComponentSnapshot (knob.getLocalBounds(), false, 1.0f);
    // Frame 1 now spans image rows 32 to 63, drawn into 16 rows: row 2 maps to image row 36 (frame
    // 2's colour) and row 13 to image row 58 (frame 3's).
    EXPECT_EQ (snapshot.getPixelAt (frameSize / 2, 2), colourOfFrame (2));
    EXPECT_EQ (snapshot.getPixelAt (frameSize / 2, frameSize - 3), colourOfFrame (3));
}

TEST (Knob, OddValuesAndCountsNeverLeaveTheStrip)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    // frame: what is drawn, -1 for nothing.
    struct Odd { const char* what; double minimum, maximum, value; int frames, givenCount, frame; };
    // Values past either end are limited to the first or last frame, while NaN, infinity, an empty
    // range, and a count that is 0, negative or larger than the strip's height draw nothing.
    const Odd cases[] = {
        { "NaN value", 0, 10, nan, 41, 41, -1 },
        { "infinite value", 0, 10, inf, 41, 41, -1 },
        { "value far above the range", 0, 10, 1e300, 41, 41, 40 },
        { "value far below the range", 0, 10, -1e300, 41, 41, 0 },
        { "value above the range", 0, 10, 12, 41, 41, 40 },
        { "empty range", 5, 5, 5, 41, 41, -1 },
        { "count above the strip height", 0, 10, 10, 3, 3 * frameSize + 1, -1 },
        { "count 0", 0, 10, 10, 3, 0, -1 },
        { "negative count", 0, 10, 10, 3, -2, -1 },
    };

    for (const auto& c : cases)
    {
        Knob knob (0);
        knob.setBounds (0, 0, frameSize, frameSize);
        // The strip is set before the range, so the frame count has to hold when the range changes
        // afterwards.
        knob.setFilmStrip (flatStrip (c.frames), c.givenCount);
        knob.setRange (c.minimum, c.maximum, 0);
        knob.getValueObject() = c.value;   // past the slider's own limiting

        EXPECT_EQ (knob.getFrameToDraw(), c.frame) << c.what;
        EXPECT_EQ (shownFrame (knob), c.frame) << c.what;   // a whole frame of the strip, or nothing
    }
}
