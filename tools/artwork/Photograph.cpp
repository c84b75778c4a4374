/*
 * Renders a photograph of a rack-mount front panel from the product's control table. The metal
 * plate is written pixel by pixel, then screws, switch plates, knob seats, engraved legends and
 * the name block are painted over it, and a last pass adds lens falloff and grain. Layout is
 * worked out in base panel pixels and mapped onto the photograph by Scale. A Placement records
 * every occupied rectangle, so controls are registered before legends and legends before the name
 * block, and each later item avoids the earlier ones. A single Random seeded from the product
 * folder feeds every random choice in a fixed order, which makes the output repeatable.
 */
#include "Artwork.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        using juce::Rectangle;
        using juce::Colour;

        // Rectangles here are in panel pixels at the base size; `Scale` maps them
        // onto the photograph, which is about twice as large.
        struct Scale
        {
            // Photograph pixels per base pixel, horizontally and vertically, set in drawPhotograph
            // from photo size over base size.
            float x, y;

            // Position and size scale alike: with x = y = 2, the rectangle (10, 5, 20, 8) becomes
            // (20, 10, 40, 16).
            Rectangle<float> operator() (Rectangle<float> r) const
            {
                return { r.getX() * x, r.getY() * y, r.getWidth() * x, r.getHeight() * y };
            }
            juce::Point<float> operator() (juce::Point<float> p) const { return { p.x * x, p.y * y }; }
        };

        float smoothstep (float e0, float e1, float v)
        {
            // Clamped Hermite ramp that is 0 below e0, 1 above e1 and eased in between; with e0 =
            // 0.2, e1 = 1.4 and v = 0.5, t = 0.25 and the result is 0.15625.
            const float t = juce::jlimit (0.0f, 1.0f, (v - e0) / (e1 - e0));
            return t * t * (3.0f - 2.0f * t);
        }

        // Horizontal box blur over one row, run twice for a softer grain.
        void blurRow (std::vector<float>& row, int radius)
        {
            // Running-sum box filter: each output is the mean of 2 * radius + 1 samples. Indices
            // past either end clamp to the edge sample, so the row keeps its length and its ends
            // are not darkened.
            const int n = (int) row.size();
            std::vector<float> out (row.size());
            for (int pass = 0; pass < 2; ++pass)
            {
                float sum = 0;
                for (int i = -radius; i <= radius; ++i)
                    sum += row[(size_t) juce::jlimit (0, n - 1, i)];
                // The window slides one step by adding the sample entering on the right and
                // subtracting the one leaving on the left, so each pass stays linear in the row
                // length.
                for (int i = 0; i < n; ++i)
                {
                    out[(size_t) i] = sum / (2 * radius + 1);
                    sum += row[(size_t) juce::jlimit (0, n - 1, i + radius + 1)] - row[(size_t) juce::jlimit (0, n - 1, i - radius)];
                }
                // The swap makes the second pass read the first pass's output and leaves the final
                // result in row.
                row.swap (out);
            }
        }

        // The bare plate: brushed or painted metal under a soft lamp from the upper left.
        void drawPlate (juce::Image& image, const PanelStyle& style, juce::Random& random)
        {
            // Writes every pixel through raw bitmap access, so it has to run before any Graphics
            // context is opened on the image.
            const int w = image.getWidth(), h = image.getHeight();
            juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

            // Low-frequency mottling for paint, shared by all rows.
            std::vector<float> blobs;
            // These are the first draws from the shared generator; changing their count shifts
            // every later random value and so the whole picture.
            for (int i = 0; i < 12; ++i)
                blobs.push_back (random.nextFloat() * 6.283f);

            std::vector<float> row ((size_t) w);
            for (int y = 0; y < h; ++y)
            {
                // Drawn for every row even on painted plates, which keeps the random sequence the
                // same whichever finish is chosen.
                const float rowTone = (random.nextFloat() - 0.5f) * 0.025f;
                for (auto& v : row)
                    v = random.nextFloat() - 0.5f;

                if (style.finish == PanelStyle::brushed)
                {
                    // Brushed metal: a radius-40 blur turns the noise into long horizontal streaks
                    // that dominate, a radius-2 blur adds fine grain, and rowTone shifts each line
                    // slightly so rows read as separate strokes.
                    std::vector<float> streaks (row);
                    blurRow (streaks, 40);
                    blurRow (row, 2);
                    for (size_t i = 0; i < row.size(); ++i)
                        row[i] = rowTone + streaks[i] * 0.55f + row[i] * 0.05f;
                }
                else
                {
                    // Paint gets only lightly smoothed noise at about 3.5% amplitude, so the
                    // surface reads as even.
                    blurRow (row, 1);
                    for (auto& v : row)
                        v *= 0.035f;
                }

                for (int x = 0; x < w; ++x)
                {
                    const float fx = (float) x / w, fy = (float) y / h;
                    // The base lamp is brighter toward the top, by up to +0.035 at the top edge,
                    // and dims quadratically away from a point 45% across and 40% down, where
                    // light is 1.007.
                    float light = 1.0f + 0.07f * (0.5f - fy) - 0.10f * ((fx - 0.45f) * (fx - 0.45f) + 0.6f * (fy - 0.4f) * (fy - 0.4f));

                    // Brushed metal adds a narrow bright band near 32% across and a dimmer one
                    // near 80%; paint instead gets slow sine mottling, phased by the first three
                    // blob values.
                    if (style.finish == PanelStyle::brushed)
                        light += 0.06f * std::exp (-(fx - 0.32f) * (fx - 0.32f) / 0.03f) - 0.03f * std::exp (-(fx - 0.8f) * (fx - 0.8f) / 0.02f);
                    else
                        light += 0.008f * std::sin (fx * 9.0f + blobs[0]) * std::sin (fy * 5.0f + blobs[1])
                               + 0.006f * std::sin (fx * 23.0f + fy * 7.0f + blobs[2]);

                    const float grain = row[(size_t) x];
                    auto c = style.panel;
                    const float k = light + grain;
                    // Grain both scales the panel colour through k and adds a small neutral
                    // offset, and each channel is clamped to 0..1. For example, red 0.5 with light
                    // 1.0 and grain 0.1 gives 0.5 * 1.1 + 0.01 = 0.56.
                    bitmap.setPixelColour (x, y, Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * k + grain * 0.1f),
                                                                        juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * k + grain * 0.1f),
                                                                        juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * k + grain * 0.1f), 1.0f));
                }
            }
        }

        // Soft shadow of a shape, blurred in a scratch image and laid down in black.
        void dropShadow (juce::Graphics& g, juce::Rectangle<int> area, const juce::Path& shape, float alpha, float blurRadius)
        {
            // The mask covers only area. The shape is shifted into the mask's coordinates and
            // anything outside area is cut off, so area must hold the shape plus its blur.
            juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
            {
                juce::Graphics m (mask);
                m.setColour (juce::Colours::white.withAlpha (alpha));
                m.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
            }
            // Kernel size is about three times the radius, forced odd and at least 3; radius 2
            // gives 6 | 1 = 7.
            juce::ImageConvolutionKernel blur (juce::jmax (3, (int) (blurRadius * 3) | 1));
            blur.createGaussianBlur (blurRadius);
            blur.applyToImage (mask, mask, mask.getBounds());
            g.setColour (juce::Colours::black);
            // With the fill flag set, the mask's alpha is painted in the current black, giving a
            // shadow of the requested strength.
            g.drawImageAt (mask, area.getX(), area.getY(), true);
        }

        bool isLight (Colour c) { return c.getPerceivedBrightness() > 0.5f; }

        // Legends look engraved: a faint lit edge on the lower side of the letters.
        void engrave (juce::Graphics& g, const PanelStyle& style, const juce::String& text, const juce::Font& font,
                      Rectangle<float> box, juce::Justification justification, Colour colour)
        {
            g.setFont (font);
            const bool lightPanel = isLight (style.panel);
            // The offset copy goes down first: white on a light panel as a caught edge, black on a
            // dark one. The real text drawn over it leaves only the lower rim showing.
            g.setColour (lightPanel ? juce::Colours::white.withAlpha (0.45f) : juce::Colours::black.withAlpha (0.6f));
            g.drawText (text, box.translated (0.0f, lightPanel ? 1.0f : 1.2f), justification, false);
            g.setColour (colour);
            g.drawText (text, box, justification, false);
        }

        // Every legend, name and badge is measured and drawn with this face, so placement widths
        // match what is drawn.
        juce::Font legendFont (float height, bool bold = true)
        {
            return juce::Font ("DejaVu Sans", height, bold ? juce::Font::bold : juce::Font::plain);
        }

        // "LowBoost2" beside "LowBoost" reads "LOW BOOST" on the second channel too.
        juce::String legendFor (const juce::String& name, const juce::StringArray& allNames)
        {
            // A trailing digit is dropped only when the name without it is also a control, so
            // "Gain2" on its own stays "GAIN2".
            juce::String base = name;
            if (name.isNotEmpty() && juce::CharacterFunctions::isDigit (name.getLastCharacter())
                && allNames.contains (name.dropLastCharacters (1)))
                base = name.dropLastCharacters (1);

            juce::String out;
            for (int i = 0; i < base.length(); ++i)
            {
                const auto ch = base[i];
                // A space goes in only where a lowercase letter is followed by a capital, so runs
                // of capitals stay together: "HPFreq" becomes "HPFREQ".
                if (i > 0 && juce::CharacterFunctions::isUpperCase (ch) && juce::CharacterFunctions::isLowerCase (base[i - 1]))
                    out << ' ';
                out << ch;
            }
            return out.toUpperCase();
        }

        // Occupied rectangles in base pixels plus the usable panel area. A layout can be tried on
        // a copy and then committed by assignment.
        struct Placement
        {
            std::vector<Rectangle<float>> taken;       // base pixels
            Rectangle<float> panel;

            float overlap (Rectangle<float> r) const
            {
                // Anything not wholly inside the panel starts with a penalty of 1000, then every
                // intersection area with an occupied box is added. Zero means the spot is free,
                // and larger numbers mean worse clashes.
                float sum = panel.contains (r) ? 0.0f : 1000.0f;
                for (auto& t : taken)
                {
                    const auto i = t.getIntersection (r);
                    sum += i.getWidth() * i.getHeight();
                }
                return sum;
            }
        };

        // Puts a legend in the first place that clashes with nothing, shrinking the
        // letters a little if it must; failing that where it clashes least.
        Rectangle<float> placeLegend (Placement& placement, const juce::String& text, float height,
                                      std::vector<std::function<Rectangle<float> (float w, float h)>> candidates,
                                      float& chosenHeight)
        {
            Rectangle<float> best;
            float bestOverlap = std::numeric_limits<float>::max();
            chosenHeight = height;

            // Sizes 100%, 90%, 80% and 70% are tried, and at each size every candidate in order,
            // so a clash-free spot at full size beats any smaller one.
            for (float shrink = 1.0f; shrink > 0.69f; shrink -= 0.1f)
                for (auto& candidate : candidates)
                {
                    const float hh = height * shrink;
                    // Width is measured at base size plus one pixel of slack, matching how
                    // drawPhotograph sizes its legend boxes.
                    const float ww = legendFont (hh).getStringWidthFloat (text) + 1.0f;
                    const auto r = candidate (ww, hh);
                    const float o = placement.overlap (r);
                    // A spot must beat the best by more than 0.01 to replace it, so near-ties keep
                    // the earlier and larger choice.
                    if (o < bestOverlap - 0.01f)
                    {
                        bestOverlap = o;
                        best = r;
                        chosenHeight = hh;
                    }
                    if (o <= 0.0f)
                    {
                        placement.taken.push_back (r);
                        return r;
                    }
                }

            // With no free spot, the least-clashing box is still recorded as taken, so later
            // legends avoid it too.
            placement.taken.push_back (best);
            return best;
        }

        void drawScrew (juce::Graphics& g, juce::Point<float> c, float radius, float slotAngle)
        {
            // Oval slot of the rack ear, then the pan head sitting in it.
            Rectangle<float> slot (c.x - radius * 1.7f, c.y - radius * 1.05f, radius * 3.4f, radius * 2.1f);
            g.setColour (juce::Colour (0xff0e0e0f));
            g.fillRoundedRectangle (slot, radius * 1.05f);
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.drawRoundedRectangle (slot.translated (0, 1.0f), radius * 1.05f, 1.0f);

            juce::Path head;
            head.addEllipse (c.x - radius, c.y - radius, radius * 2, radius * 2);
            // The shadow square reaches 2 radii up and left but 2.5 right and down, since it is
            // 4.5 radii wide, which leaves room for the blur on the far side.
            dropShadow (g, Rectangle<float> (c.x - radius * 2, c.y - radius * 2, radius * 4.5f, radius * 4.5f).toNearestInt(),
                        head, 0.6f, radius * 0.25f);
            // A radial gradient centred up and to the left of the head, light to dark, so the lamp
            // appears to sit at the upper left.
            juce::ColourGradient metal (Colour (0xfff4f5f6), c.x - radius * 0.5f, c.y - radius * 0.6f,
                                        Colour (0xff505357), c.x + radius, c.y + radius, true);
            metal.addColour (0.5, Colour (0xffa2a5aa));
            g.setGradientFill (metal);
            g.fillPath (head);

            // Phillips cross.
            g.setColour (juce::Colour (0xff1c1d1f));
            // Two arms, at slotAngle and a quarter turn later, form the cross; each is built
            // around the origin, rotated, then moved onto the screw centre.
            for (float a : { slotAngle, slotAngle + juce::MathConstants<float>::halfPi })
            {
                juce::Path arm;
                arm.addRectangle (-radius * 0.62f, -radius * 0.11f, radius * 1.24f, radius * 0.22f);
                g.fillPath (arm, juce::AffineTransform::rotation (a).translated (c.x, c.y));
            }
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.drawEllipse (c.x - radius, c.y - radius, radius * 2, radius * 2, 0.8f);
        }

        void drawKnobSeat (juce::Graphics& g, const PanelStyle& style, Rectangle<float> rect,
                           const std::vector<int>& reachable, int frames)
        {
            // rect is on the photograph already.
            const auto c = rect.getCentre();
            const float w = rect.getWidth();
            // The skirt radius is 37.5% of the control's width; scale marks sit outside it, from
            // 40.5% to at most 47.5%.
            const float skirt = 0.375f * w;

            juce::Path disc;
            // The shadow disc is offset right and down from the skirt, away from the upper-left
            // lamp.
            disc.addEllipse (c.x - skirt + 0.025f * w, c.y - skirt + 0.05f * w, skirt * 2, skirt * 2);
            dropShadow (g, rect.expanded (w * 0.1f).toNearestInt(), disc, 0.55f, 0.035f * w);

            // Skirt: a turned metal ring, darker at its outer lip.
            juce::ColourGradient ring (style.skirt.brighter (0.8f), c.x - skirt * 0.7f, c.y - skirt * 0.7f,
                                       style.skirt.darker (0.6f), c.x + skirt * 0.7f, c.y + skirt * 0.7f, false);
            ring.addColour (0.45, style.skirt);
            g.setGradientFill (ring);
            g.fillEllipse (c.x - skirt, c.y - skirt, skirt * 2, skirt * 2);
            // Eight faint rings alternating light and dark, between 82% and about 97% of the skirt
            // radius, give a turned look.
            for (int i = 0; i < 8; ++i)
            {
                const float rr = skirt * (0.82f + 0.022f * i);
                g.setColour ((i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.05f));
                g.drawEllipse (c.x - rr, c.y - rr, rr * 2, rr * 2, 0.6f);
            }
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.drawEllipse (c.x - skirt, c.y - skirt, skirt * 2, skirt * 2, 0.012f * w);

            // The lamp catches the skirt's upper left lip.
            juce::Path lip;
            // JUCE arc angles run clockwise from twelve o'clock, so this 140 degree arc is centred
            // on -135 degrees, the upper left.
            lip.addCentredArc (c.x, c.y, skirt * 0.985f, skirt * 0.985f, 0.0f,
                               juce::degreesToRadians (-135.0f - 70.0f), juce::degreesToRadians (-135.0f + 70.0f), true);
            g.setColour (juce::Colours::white.withAlpha (0.28f));
            g.strokePath (lip, juce::PathStrokeType (0.012f * w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

            // Scale: one mark per position the pointer can show; on a fine scale every
            // fourth frame is a major mark.
            const bool fine = reachable.size() > 12;
            const auto legend = style.legend;
            for (int k : reachable)
            {
                // With 12 or fewer reachable positions every mark is major. On a fine scale a mark
                // is major when its frame is a multiple of (frames - 1) / 10; with 41 frames that
                // is every fourth frame.
                const bool major = ! fine || k % ((frames - 1) / 10) == 0;
                const float a = frameAngle (k, frames);
                const float r0 = 0.405f * w, r1 = (major ? 0.475f : 0.445f) * w;
                const float thickness = (major ? 0.022f : 0.011f) * w;
                // Using sin for x and negated cos for y puts angle 0 straight up, with angles
                // increasing clockwise.
                juce::Line<float> line (c.x + r0 * std::sin (a), c.y - r0 * std::cos (a),
                                        c.x + r1 * std::sin (a), c.y - r1 * std::cos (a));
                g.setColour (isLight (style.panel) ? juce::Colours::white.withAlpha (0.35f) : juce::Colours::black.withAlpha (0.5f));
                // Each mark is drawn twice: a highlight or shadow one pixel lower, chosen by panel
                // brightness, then the legend colour on top.
                g.drawLine (line.getStartX(), line.getStartY() + 1.0f, line.getEndX(), line.getEndY() + 1.0f, thickness);
                g.setColour (legend.withAlpha (0.92f));
                g.drawLine (line, thickness);
            }
        }

        void drawSwitchPlate (juce::Graphics& g, const PanelStyle& style, Rectangle<float> plate, int positions)
        {
            const float corner = plate.getWidth() * 0.14f;
            juce::Path shape;
            shape.addRoundedRectangle (plate, corner);
            // The shadow area grows by 40% of the plate width on every side to leave room for the
            // blur.
            dropShadow (g, plate.expanded (plate.getWidth() * 0.4f).toNearestInt(), shape, 0.35f, plate.getWidth() * 0.05f);

            // The plate contrasts with the panel, dark on a light panel and light on a dark one,
            // and the position marks take the opposite shade.
            const auto base = isLight (style.panel) ? Colour (0xff1b1c1e) : Colour (0xffc8cacd);
            juce::ColourGradient fill (base.brighter (0.25f), plate.getX(), plate.getY(),
                                       base.darker (0.25f), plate.getRight(), plate.getBottom(), false);
            g.setGradientFill (fill);
            g.fillPath (shape);
            g.setColour (juce::Colours::white.withAlpha (0.22f));
            g.drawRoundedRectangle (plate.reduced (1.0f), corner, 1.0f);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.drawRoundedRectangle (plate, corner, 1.0f);

            // Position marks beside the lever: up, (middle,) down.
            const auto mark = isLight (style.panel) ? Colour (0xffe6e3da) : Colour (0xff1b1c1e);
            g.setColour (mark.withAlpha (0.85f));
            const float mw = plate.getWidth() * 0.16f, mh = juce::jmax (1.5f, plate.getWidth() * 0.05f);
            for (int i = 0; i < positions; ++i)
            {
                // Two positions go at 12% and 88% of the plate height; otherwise marks step by
                // 38%, so three positions sit at 12%, 50% and 88%.
                const float fy = positions == 2 ? (i == 0 ? 0.12f : 0.88f) : 0.12f + 0.38f * i;
                const float y = plate.getY() + plate.getHeight() * fy;
                // Marks come in pairs, one inset 10% from each side edge.
                g.fillRect (plate.getX() + plate.getWidth() * 0.1f, y - mh * 0.5f, mw, mh);
                g.fillRect (plate.getRight() - plate.getWidth() * 0.1f - mw, y - mh * 0.5f, mw, mh);
            }
        }

        // The product name and the maker in the widest stretch of panel no control uses.
        void drawNameBlock (juce::Graphics& g, const ProductArt& product, const Placement& placement, Scale scale, float earWidth)
        {
            // Only horizontal extents count here: a control anywhere in the panel's height blocks
            // its whole x-range.
            const auto panel = placement.panel;
            std::vector<std::pair<float, float>> used;
            for (auto& t : placement.taken)
                used.push_back ({ t.getX(), t.getRight() });
            std::sort (used.begin(), used.end());

            // Sweeps the sorted intervals, tracking the furthest right edge seen, and a gap wins
            // only if strictly wider. With the cursor starting at 20, intervals 30–60 and 100–140,
            // and an end at 180, the gaps are 10, 40 and 40, so 60–100 wins.
            float bestStart = earWidth, bestEnd = earWidth, cursor = earWidth;
            for (auto& [a, b] : used)
            {
                if (a - cursor > bestEnd - bestStart)
                    { bestStart = cursor; bestEnd = a; }
                cursor = juce::jmax (cursor, b);
            }
            if (panel.getRight() - earWidth - cursor > bestEnd - bestStart)
                { bestStart = cursor; bestEnd = panel.getRight() - earWidth; }

            const float margin = 8.0f;
            Rectangle<float> area (bestStart + margin, panel.getY(), bestEnd - bestStart - 2 * margin, panel.getHeight());
            const auto& style = product.style;

            // Letter-spaced name, as large as the stretch and the panel height allow.
            juce::String name;
            for (auto ch : juce::String (product.displayName))
                name << ch << juce::String::charToString (0x2009);
            name = name.trimEnd();

            // Heights are in base pixels, capped at 34 or 22% of the panel height. Width is tested
            // at photo scale, and the height drops by 0.5 until the name fits or reaches 8.
            float nameHeight = juce::jmin (panel.getHeight() * 0.22f, 34.0f);
            while (legendFont (nameHeight * scale.x).getStringWidthFloat (name) > area.getWidth() * scale.x && nameHeight > 8.0f)
                nameHeight -= 0.5f;

            const float modelHeight = juce::jmax (4.5f, nameHeight * 0.26f);
            const float brandHeight = juce::jmax (5.0f, nameHeight * 0.34f);
            // Total height of the brand, name and model stack, used to centre the stack vertically
            // on the panel.
            const float block = nameHeight + modelHeight + brandHeight * 2.2f + 6.0f;
            float y = panel.getCentreY() - block * 0.5f;

            auto brandBox = scale (Rectangle<float> (area.getX(), y, area.getWidth(), brandHeight * 1.6f));
            {
                const auto brandFont = legendFont (brandHeight * scale.x).withExtraKerningFactor (0.35f);
                // The badge is as wide as the kerned brand text at photo scale plus 1.6 brand
                // heights of padding, centred in the brand box.
                const float bw = brandFont.getStringWidthFloat ("QUORVEL") + brandHeight * scale.x * 1.6f;
                auto badge = brandBox.withSizeKeepingCentre (bw, brandBox.getHeight());
                g.setColour (style.legend.withAlpha (0.9f));
                g.drawRoundedRectangle (badge, badge.getHeight() * 0.25f, juce::jmax (1.0f, brandHeight * 0.18f));
                engrave (g, style, "QUORVEL", brandFont, badge, juce::Justification::centred, style.legend);
            }
            // Each following line starts below the previous box plus a small gap, in base pixels.
            y += brandHeight * 1.6f + 4.0f;

            engrave (g, style, name, legendFont (nameHeight * scale.x),
                     scale (Rectangle<float> (area.getX(), y, area.getWidth(), nameHeight * 1.15f)),
                     juce::Justification::centred, style.accent);
            y += nameHeight * 1.15f + 2.0f;

            engrave (g, style, product.style.model, legendFont (modelHeight * scale.x, false).withExtraKerningFactor (0.25f),
                     scale (Rectangle<float> (area.getX(), y, area.getWidth(), modelHeight * 1.3f)),
                     juce::Justification::centred, style.legend);
        }
    }

    juce::Image drawPhotograph (const ProductArt& product)
    {
        const auto& table = product.table();
        const auto& style = product.style;
        // Layout uses the table's base pixels; this maps it onto the photograph, with each axis
        // scaled separately.
        const Scale scale { (float) product.photoWidth / table.baseWidth, (float) product.photoHeight / table.baseHeight };

        // Seeding from the folder name makes each product's texture, screw angles and grain come
        // out identical on every run.
        juce::Random random (juce::String (product.folder).hashCode64());
        juce::Image image (juce::Image::RGB, product.photoWidth, product.photoHeight, true);
        // The plate is written through raw pixel access before the Graphics context exists, so
        // everything after this paints over it.
        drawPlate (image, style, random);

        juce::Graphics g (image);
        const Rectangle<float> panel (0, 0, (float) table.baseWidth, (float) table.baseHeight);

        // Edges of the plate: lit top, shaded bottom.
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // These edge strips are in photograph pixels, not scaled: 2 lit at the top, 3 shaded at
        // the bottom and 1.5 at each side.
        g.fillRect (0.0f, 0.0f, (float) product.photoWidth, 2.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (0.0f, product.photoHeight - 3.0f, (float) product.photoWidth, 3.0f);
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRect (0.0f, 0.0f, 1.5f, (float) product.photoHeight);
        g.fillRect (product.photoWidth - 1.5f, 0.0f, 1.5f, (float) product.photoHeight);

        // Rack ears with their screws.
        const float earWidth = 20.0f;
        // Legends must stay 1 base pixel inside the panel edge, because overlap penalises anything
        // not inside this rectangle.
        Placement placement { {}, panel.reduced (1.0f) };
        // Four screws, centred in the 20-pixel ears at 16% and 84% of the height, each with a
        // random slot angle.
        for (float x : { earWidth * 0.5f, panel.getRight() - earWidth * 0.5f })
            for (float fy : { 0.16f, 0.84f })
                drawScrew (g, scale (juce::Point<float> (x, panel.getHeight() * fy)), 4.6f * scale.x,
                           random.nextFloat() * juce::MathConstants<float>::pi);
        // The ears are marked as taken so no legend lands on them; drawNameBlock also begins its
        // search after the left ear.
        placement.taken.push_back ({ 0, 0, earWidth, panel.getHeight() });
        placement.taken.push_back ({ panel.getRight() - earWidth, 0, earWidth, panel.getHeight() });

        // All control names, which legendFor uses to tell a numbered second channel from a name
        // that simply ends in a digit.
        juce::StringArray names;
        for (int i = 0; i < table.knobCount; ++i)
            names.add (table.knobs[i].name);
        for (int i = 0; i < table.switchCount; ++i)
            names.add (table.switches[i].name);

        // Every control's footprint first, so that no legend lands on a neighbour.
        std::vector<Rectangle<float>> plates;
        for (int i = 0; i < table.knobCount; ++i)
        {
            const auto& k = table.knobs[i];
            const Rectangle<float> r ((float) k.x, (float) k.y, (float) k.w, (float) k.h);
            // Knob footprints are 95% of their box and switch footprints are the 40% by 80% lever
            // plate. All of them are registered before any legend is placed.
            placement.taken.push_back (r.withSizeKeepingCentre (k.w * 0.95f, k.h * 0.95f));
        }
        for (int i = 0; i < table.switchCount; ++i)
        {
            const auto& s = table.switches[i];
            const Rectangle<float> r ((float) s.x, (float) s.y, (float) s.w, (float) s.h);
            plates.push_back (r.withSizeKeepingCentre (s.w * 0.40f, s.h * 0.80f));
            placement.taken.push_back (plates.back());
        }

        // Switch plates go down before knob seats, so where the two meet, a seat and its shadow
        // lie over the plate.
        for (int i = 0; i < table.switchCount; ++i)
            drawSwitchPlate (g, style, scale (plates[(size_t) i]), table.switches[i].positions);

        for (int i = 0; i < table.knobCount; ++i)
        {
            const auto& k = table.knobs[i];
            const int frames = knobFrames (product, k);
            drawKnobSeat (g, style, scale (Rectangle<float> ((float) k.x, (float) k.y, (float) k.w, (float) k.h)),
                          reachableFrames (product, k), frames);
        }

        // Legends above or below each control. A row of like controls takes the same
        // side if it can; a legend that fits nowhere shrinks a little.
        struct Legend { juce::String text; Rectangle<float> footprint; bool isKnob; };
        std::vector<Legend> legends;
        auto textFor = [&] (const char* name)
        {
            // An explicit legend in product.legends for this control wins; otherwise one is
            // derived from the name.
            for (auto& [control, legend] : product.legends)
                if (juce::String (control) == name)
                    return juce::String (legend);
            return legendFor (name, names);
        };
        for (int i = 0; i < table.knobCount; ++i)
        {
            const auto& k = table.knobs[i];
            const Rectangle<float> r ((float) k.x, (float) k.y, (float) k.w, (float) k.h);
            legends.push_back ({ textFor (k.name), r.withSizeKeepingCentre (k.w * 0.95f, k.h * 0.95f), true });
        }
        for (int i = 0; i < table.switchCount; ++i)
            legends.push_back ({ textFor (table.switches[i].name), plates[(size_t) i], false });

        const float legendHeight = 6.0f;
        // Side 0 puts the box above the footprint and side 1 below, each 0.8 base pixels clear and
        // centred horizontally.
        auto box = [] (const Legend& l, int side, float w, float h)
        {
            const float c = l.footprint.getCentreX();
            return side == 0 ? Rectangle<float> (c - w * 0.5f, l.footprint.getY() - h - 0.8f, w, h)
                             : Rectangle<float> (c - w * 0.5f, l.footprint.getBottom() + 0.8f, w, h);
        };
        auto draw = [&] (const Legend& l, Rectangle<float> r, float height)
        {
            // The box is widened by 2 base pixels on each side before scaling, giving the scaled
            // text slack beyond its measured width.
            engrave (g, style, l.text, legendFont (height * scale.x), scale (r.expanded (2.0f, 0.0f)),
                     juce::Justification::centred, style.legend);
        };

        std::vector<bool> done (legends.size(), false);
        for (size_t i = 0; i < legends.size(); ++i)
        {
            if (done[i])
                continue;

            std::vector<size_t> row;
            // A row is every unplaced control of the same kind, from i on, whose footprint top is
            // within 3 base pixels of control i's; it always includes i.
            for (size_t j = i; j < legends.size(); ++j)
                if (! done[j] && legends[j].isKnob == legends[i].isKnob
                    && std::abs (legends[j].footprint.getY() - legends[i].footprint.getY()) < 3.0f)
                    row.push_back (j);

            for (int side = 0; side < 2 && ! done[i]; ++side)
            {
                // Each side is tried on a copy of the placement and committed only if every legend
                // in the row fits with no clash, so a row shares one side whenever it can.
                auto trial = placement;
                std::vector<Rectangle<float>> boxes;
                for (auto j : row)
                {
                    const auto r = box (legends[j], side, legendFont (legendHeight).getStringWidthFloat (legends[j].text) + 1.0f, legendHeight);
                    if (trial.overlap (r) > 0.0f)
                        break;
                    trial.taken.push_back (r);
                    boxes.push_back (r);
                }
                if (boxes.size() == row.size())
                {
                    placement = trial;
                    for (size_t n = 0; n < row.size(); ++n)
                    {
                        draw (legends[row[n]], boxes[n], legendHeight);
                        done[row[n]] = true;
                    }
                }
            }

            // Whatever a shared side could not place goes one at a time through placeLegend, which
            // tries above, then below, and shrinks the text if needed.
            for (auto j : row)
                if (! done[j])
                {
                    float height = legendHeight;
                    const auto& l = legends[j];
                    const auto r = placeLegend (placement, l.text, legendHeight,
                        { [&] (float w, float h) { return box (l, 0, w, h); },
                          [&] (float w, float h) { return box (l, 1, w, h); } }, height);
                    draw (l, r, height);
                    done[j] = true;
                }
        }

        // Runs after all legends, so its search for free width sees them as well.
        drawNameBlock (g, product, placement, scale, earWidth);

        // Lens falloff and sensor grain over everything, as a photograph has.
        {
            juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
            const int w = image.getWidth(), h = image.getHeight();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const float fx = 2.0f * x / w - 1.0f, fy = 2.0f * y / h - 1.0f;
                    // Falloff grows with squared distance from the centre in -1..1 coordinates:
                    // none up to 0.2, the full 6% darkening from 1.4, which includes the corners
                    // at 2. At fx = fy = 0.5 the light is cut by about 0.9%.
                    const float fall = 1.0f - 0.06f * smoothstep (0.2f, 1.4f, fx * fx + fy * fy);
                    // The same grain value goes to all three channels, so the noise is colourless
                    // and stays within about ±0.009.
                    const float grain = (random.nextFloat() - 0.5f) * 0.018f;
                    const auto c = bitmap.getPixelColour (x, y);
                    bitmap.setPixelColour (x, y, Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * fall + grain),
                                                                        juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * fall + grain),
                                                                        juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * fall + grain), 1.0f));
                }
        }
        return image;
    }
}
