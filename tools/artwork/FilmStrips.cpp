#include "Artwork.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        // Minimal 3-vector for the knob lighting; normalised divides by the length, so it is only
        // called on vectors that are never zero.
        struct Vec3
        {
            float x, y, z;

            Vec3 operator+ (Vec3 o) const { return { x + o.x, y + o.y, z + o.z }; }
            Vec3 operator* (float k) const { return { x * k, y * k, z * k }; }
            float dot (Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
            Vec3 normalised() const { const float l = std::sqrt (dot (*this)); return { x / l, y / l, z / l }; }
        };

        // Light from the upper left, as on a panel under a studio lamp; y points down.
        const Vec3 light = Vec3 { -0.45f, -0.65f, 0.62f }.normalised();
        // The half vector between the light and the viewer along +z, used for the Blinn-style
        // highlight in shadeCap.
        const Vec3 halfway = (light + Vec3 { 0, 0, 1 }).normalised();
        // Uses the same clockwise-from-up convention as theta in shadeCap; with x = -0.45 and -y =
        // 0.65 it comes to about -35 degrees, towards the upper left.
        const float lightAzimuth = std::atan2 (light.x, -light.y);

        // Hermite ease from 0 at e0 to 1 at e1, clamped outside; expects e0 < e1, and halfway
        // between them it returns 0.5.
        float smoothstep (float e0, float e1, float x)
        {
            const float t = juce::jlimit (0.0f, 1.0f, (x - e0) / (e1 - e0));
            return t * t * (3.0f - 2.0f * t);
        }

        // shadeCap returns straight colour with its alpha; drawKnobStrip premultiplies when it
        // sums the samples.
        struct Sample { float r, g, b, a; };     // premultiplied

        // One sample of the cap at (u, v) in cap radii from its centre, turned by `turn`.
        // The lighting stays put while the knurl and the pointer turn, as on a photograph.
        Sample shadeCap (float u, float v, float turn)
        {
            // r is in cap radii, so 1 is the rim and anything beyond it is only shadow.
            const float r = std::sqrt (u * u + v * v);

            if (r > 1.0f)
            {
                // Drop shadow: offset down and right, alpha 0.55 up to 0.86 radii from its own
                // centre, fading to 0 by 1.24; at sr = 1.05, t = 0.5 and a = 0.275.
                const float su = u - 0.06f, sv = v - 0.11f;
                const float sr = std::sqrt (su * su + sv * sv);
                const float a = 0.55f * (1.0f - smoothstep (0.86f, 1.24f, sr));
                return { 0, 0, 0, a };
            }

            // Since v grows downwards, atan2 (u, -v) is 0 straight up and grows clockwise,
            // matching frameAngle.
            const float theta = std::atan2 (u, -v);             // clockwise from up
            const float radialX = r > 0 ? u / r : 0, radialY = r > 0 ? v / r : 0;

            // Pointer: a straight line from near the centre to the rim.
            const float dirX = std::sin (turn), dirY = -std::cos (turn);
            // along projects the sample onto the pointer direction; across is the cross product,
            // its distance from the pointer line. The pointer spans 0.05 to 0.97 radii with a
            // half-width of 0.055.
            const float along = u * dirX + v * dirY;
            const float across = std::abs (u * dirY - v * dirX);
            const bool onPointer = along > 0.05f && along < 0.97f && across < 0.055f;

            Vec3 normal { 0, 0, 1 };
            float base = 0.075f, shine = 0.35f, gloss = 60.0f;
            float tint = 0.0f;

            // Zones from outside in: shoulder from 0.80 to the rim, black face down to 0.625, a
            // 0.025-wide seam, then the insert inside 0.60.
            const float insert = 0.60f, shoulder = 0.80f;

            if (r > shoulder)
            {
                // Rounded, knurled shoulder.
                const float t = (r - shoulder) / (1.0f - shoulder);
                const float tilt = t * juce::degreesToRadians (72.0f);
                // Forty ridges per turn; subtracting turn makes the knurl rotate with the pointer
                // while the light stays fixed.
                const float ridge = std::sin (40.0f * (theta - turn));
                // The ridge pushes the normal sideways along the rim, so ridges facing the light
                // brighten.
                const float tangential = 0.32f * ridge * std::sin (tilt);
                normal = Vec3 { radialX * std::sin (tilt) + radialY * tangential,
                                radialY * std::sin (tilt) - radialX * tangential,
                                std::cos (tilt) }.normalised();
                base = 0.07f + 0.02f * ridge;
                shine = 0.45f;
                gloss = 30.0f;
            }
            else if (r > insert + 0.025f)
            {
                // Flat black face, a little dished towards the insert.
                const float tilt = -0.12f * (r - insert) / (shoulder - insert);
                normal = Vec3 { radialX * tilt, radialY * tilt, 1 }.normalised();
            }
            else if (r > insert)
            {
                base = 0.02f;                   // the seam around the insert
                shine = 0.05f;
            }
            else
            {
                // Spun aluminium insert: fine rings and the two bright wedges of turned metal.
                const float rings = 0.035f * std::sin (r * 210.0f) + 0.02f * std::sin (r * 57.0f + 1.3f);
                // |cos|^5 peaks both towards and away from the light's azimuth, giving two
                // opposite bright wedges that do not depend on turn.
                const float wedge = std::pow (std::abs (std::cos (theta - lightAzimuth)), 5.0f);
                base = 0.58f + rings + 0.30f * wedge;
                shine = 0.0f;
                tint = 0.015f;
            }

            if (onPointer)
            {
                // The pointer is dark where it crosses the bright insert and cream where it
                // crosses the black face.
                if (r < insert)
                    base = 0.10f;                               // engraved into the insert
                else
                    { base = 0.93f; shine *= 0.7f; tint = 0.02f; }   // cream fill in the black
            }

            // Lambert diffuse plus a Blinn-style highlight whose sharpness is set by gloss.
            const float diffuse = juce::jmax (0.0f, normal.dot (light));
            const float spec = shine * std::pow (juce::jmax (0.0f, normal.dot (halfway)), gloss);
            // The insert keeps 0.75 to 1.05 of its base so the metal stays bright across the cap;
            // everything else spans 0.30 to 1.15.
            const float level = r < insert && ! onPointer ? base * (0.75f + 0.3f * diffuse)
                                                           : base * (0.30f + 0.85f * diffuse);
            const float value = level + spec;

            // tint warms the colour: red gets all of it, green 0.6 of it, blue none.
            return { juce::jlimit (0.0f, 1.0f, value + tint),
                     juce::jlimit (0.0f, 1.0f, value + tint * 0.6f),
                     juce::jlimit (0.0f, 1.0f, value),
                     1.0f };
        }

        void putPixel (juce::Image::BitmapData& bitmap, int x, int y, Sample s)
        {
            // A fully transparent pixel is written directly, which also avoids dividing by zero
            // alpha below.
            if (s.a <= 0.0f)
            {
                bitmap.setPixelColour (x, y, juce::Colours::transparentBlack);
                return;
            }

            // Un-premultiplies the averaged sample, because setPixelColour takes a straight
            // colour.
            bitmap.setPixelColour (x, y, juce::Colour::fromFloatRGBA (s.r / s.a, s.g / s.a, s.b / s.a, s.a));
        }

        // Chrome across a cylinder: dark rims, a hot line left of the middle.
        juce::ColourGradient chromeAcross (float left, float right, float y)
        {
            // Stops are fractions of the distance from left to right: bright bands at 0.18 and
            // 0.32, falling to dark rims.
            juce::ColourGradient g (juce::Colour (0xff3a3c40), left, y, juce::Colour (0xff2a2b2e), right, y, false);
            g.addColour (0.18, juce::Colour (0xffc9ccd0));
            g.addColour (0.32, juce::Colour (0xfff7f8fa));
            g.addColour (0.50, juce::Colour (0xff8d9096));
            g.addColour (0.78, juce::Colour (0xff5b5e63));
            return g;
        }

        juce::Path hexagon (juce::Point<float> centre, float radius)
        {
            juce::Path p;
            // Rotated by pi/6 so that the hexagon's vertices sit at pi/6 plus multiples of pi/3,
            // the angles the nut faces in drawToggle use.
            p.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);
            return p;
        }

        // Lever from the pivot `from` to the ball at `to`, as a tapered shaft.
        juce::Path leverShaft (juce::Point<float> from, juce::Point<float> to, float baseWidth, float tipWidth)
        {
            // The ends are horizontal offsets only, which suits the vertical levers drawToggle
            // draws; a tilted lever would get slanted ends.
            juce::Path p;
            p.startNewSubPath (from.x - baseWidth * 0.5f, from.y);
            p.lineTo (to.x - tipWidth * 0.5f, to.y);
            p.lineTo (to.x + tipWidth * 0.5f, to.y);
            p.lineTo (from.x + baseWidth * 0.5f, from.y);
            p.closeSubPath();
            return p;
        }

        void drawBall (juce::Graphics& g, juce::Point<float> centre, float rx, float ry)
        {
            // A radial gradient centred above and left of the ball's centre places the highlight
            // towards the light.
            juce::ColourGradient ball (juce::Colour (0xffffffff), centre.x - rx * 0.35f, centre.y - ry * 0.45f,
                                       juce::Colour (0xff303236), centre.x + rx * 0.9f, centre.y + ry * 0.9f, true);
            ball.addColour (0.35, juce::Colour (0xffb8bbc0));
            ball.addColour (0.75, juce::Colour (0xff5a5d62));
            g.setGradientFill (ball);
            g.fillEllipse (centre.x - rx, centre.y - ry, rx * 2, ry * 2);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.drawEllipse (centre.x - rx, centre.y - ry, rx * 2, ry * 2, rx * 0.06f);
        }

        // lean: 1 up, 0 straight at the viewer, -1 down.
        juce::Image drawToggle (int size, float lean)
        {
            const float s = (float) size;
            const juce::Point<float> c (s * 0.5f, s * 0.5f);
            const float nutRadius = 0.155f * s, bushRadius = 0.085f * s;
            // Positive lean moves the tip upwards because screen y grows downwards; lean 0 leaves
            // the tip on the centre.
            const float reach = 0.32f * s * lean;
            const juce::Point<float> tip (c.x, c.y - reach);
            // A leaning lever's ball is drawn slightly flattened vertically, 0.047 against 0.055
            // of the size.
            const float ballRx = 0.055f * s, ballRy = (lean == 0.0f ? 0.055f : 0.047f) * s;

            // Shadow of nut and lever, softened.
            juce::Image shadow (juce::Image::SingleChannel, size, size, true);
            {
                juce::Graphics g (shadow);
                g.setColour (juce::Colours::white.withAlpha (0.55f));
                const juce::Point<float> offset (0.03f * s, 0.05f * s);
                g.fillPath (hexagon (c + offset, nutRadius * 1.02f));
                if (lean != 0.0f)
                {
                    const juce::Point<float> shadowTip (tip.x + 0.07f * s, tip.y + 0.10f * s);
                    g.fillPath (leverShaft (c + offset, shadowTip, 0.07f * s, 0.045f * s));
                    g.fillEllipse (shadowTip.x - ballRx, shadowTip.y - ballRy, ballRx * 2, ballRy * 2);
                }
                else
                {
                    g.fillEllipse (c.x + 0.09f * s - ballRx, c.y + 0.12f * s - ballRy, ballRx * 2.2f, ballRy * 2.2f);
                }
            }
            juce::ImageConvolutionKernel blur (11);
            // The blur radius scales with the frame size, 3.5 pixels at 248, while the kernel
            // stays 11 wide.
            blur.createGaussianBlur (3.5f * s / 248.0f);
            blur.applyToImage (shadow, shadow, shadow.getBounds());

            juce::Image frame (juce::Image::ARGB, size, size, true);
            juce::Graphics g (frame);

            g.setColour (juce::Colours::black);
            // With the fill flag set, the shadow's coverage is painted in the current colour,
            // black.
            g.drawImageAt (shadow, 0, 0, true);

            // Hex nut: flat faces catch the light differently.
            auto nut = hexagon (c, nutRadius);
            juce::ColourGradient nutFill (juce::Colour (0xffe3e5e8), c.x - nutRadius, c.y - nutRadius,
                                          juce::Colour (0xff55585d), c.x + nutRadius, c.y + nutRadius, false);
            nutFill.addColour (0.45, juce::Colour (0xffa7aaaf));
            g.setGradientFill (nutFill);
            g.fillPath (nut);
            // Each face is a band between 0.82 and 1.0 of the nut radius; facing is the cosine to
            // 1.25 pi, the upper left in y-down coordinates, so faces towards the light are
            // whitened and the others darkened.
            for (int side = 0; side < 6; ++side)
            {
                const float a0 = juce::MathConstants<float>::pi / 6.0f + side * juce::MathConstants<float>::pi / 3.0f;
                const float a1 = a0 + juce::MathConstants<float>::pi / 3.0f;
                const float mid = 0.5f * (a0 + a1);
                const float facing = std::cos (mid - juce::MathConstants<float>::pi * 1.25f);   // towards upper left
                juce::Path face;
                face.startNewSubPath (c.x + nutRadius * std::cos (a0), c.y + nutRadius * std::sin (a0));
                face.lineTo (c.x + nutRadius * std::cos (a1), c.y + nutRadius * std::sin (a1));
                face.lineTo (c.x + nutRadius * 0.82f * std::cos (a1), c.y + nutRadius * 0.82f * std::sin (a1));
                face.lineTo (c.x + nutRadius * 0.82f * std::cos (a0), c.y + nutRadius * 0.82f * std::sin (a0));
                face.closeSubPath();
                g.setColour (facing > 0 ? juce::Colours::white.withAlpha (0.45f * facing)
                                        : juce::Colours::black.withAlpha (-0.45f * facing));
                g.fillPath (face);
            }
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.strokePath (nut, juce::PathStrokeType (0.006f * s));

            // Threaded bushing with its dark bore.
            juce::ColourGradient bush (juce::Colour (0xfff2f3f5), c.x - bushRadius * 0.5f, c.y - bushRadius * 0.6f,
                                       juce::Colour (0xff4a4d52), c.x + bushRadius, c.y + bushRadius, true);
            g.setGradientFill (bush);
            g.fillEllipse (c.x - bushRadius, c.y - bushRadius, bushRadius * 2, bushRadius * 2);
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            // Rings at 0.72, 0.81, 0.90 and 0.99 of the bushing radius suggest the thread.
            for (float ring = 0.72f; ring < 1.0f; ring += 0.09f)
                g.drawEllipse (c.x - bushRadius * ring, c.y - bushRadius * ring, bushRadius * 2 * ring, bushRadius * 2 * ring, 0.004f * s);
            const float bore = bushRadius * 0.52f;
            g.setColour (juce::Colour (0xff0d0d0e));
            g.fillEllipse (c.x - bore, c.y - bore, bore * 2, bore * 2);

            // Straight at the viewer there is no shaft; only the ball is drawn over the bore.
            if (lean != 0.0f)
            {
                auto shaft = leverShaft (c, tip, 0.062f * s, 0.042f * s);
                g.setGradientFill (chromeAcross (c.x - 0.031f * s, c.x + 0.031f * s, c.y));
                g.fillPath (shaft);
                g.setColour (juce::Colours::black.withAlpha (0.3f));
                g.strokePath (shaft, juce::PathStrokeType (0.004f * s));
            }

            drawBall (g, tip, ballRx, ballRy);
            return frame;
        }
    }

    // Builds a strip of square frames from top to bottom, size pixels wide and size × frames tall.
    juce::Image drawKnobStrip (int size, int frames)
    {
        juce::Image strip (juce::Image::ARGB, size, size * frames, true);
        juce::Image::BitmapData bitmap (strip, juce::Image::BitmapData::writeOnly);

        const float centre = size * 0.5f;
        // The cap spans 0.6 of the frame and its shadow ends about 0.41 of the size from the
        // centre, so each frame's corners stay transparent.
        const float capRadius = 0.30f * size;
        const int grid = 4;                                 // supersampling per axis

        for (int k = 0; k < frames; ++k)
        {
            const float turn = frameAngle (k, frames);

            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    Sample sum { 0, 0, 0, 0 };
                    for (int j = 0; j < grid; ++j)
                        for (int i = 0; i < grid; ++i)
                        {
                            // Subsample centres sit at 0.125, 0.375, 0.625 and 0.875 of a pixel,
                            // measured in cap radii from the frame centre.
                            const float u = (x + (i + 0.5f) / grid - centre) / capRadius;
                            const float v = (y + (j + 0.5f) / grid - centre) / capRadius;
                            const auto s = shadeCap (u, v, turn);
                            // Summing premultiplied values and dividing by all 16 samples,
                            // transparent ones included, antialiases the rim and the shadow edge.
                            sum = { sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a };
                        }

                    const float n = (float) (grid * grid);
                    putPixel (bitmap, x, k * size + y, { sum.r / n, sum.g / n, sum.b / n, sum.a / n });
                }
        }
        return strip;
    }

    juce::Image drawSwitchStrip (int size, int positions)
    {
        // Frame 0 is down (value 0), the last frame up (value 1).
        juce::Image strip (juce::Image::ARGB, size, size * positions, true);
        juce::Graphics g (strip);

        for (int k = 0; k < positions; ++k)
        {
            // Two positions lean down then up; three go down, straight, up (k - 1 gives -1, 0, 1).
            const float lean = positions == 2 ? (k == 0 ? -1.0f : 1.0f) : (float) (k - 1);
            g.drawImageAt (drawToggle (size, lean), 0, k * size);
        }
        return strip;
    }
}
