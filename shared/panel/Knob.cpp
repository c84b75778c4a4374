#include "Knob.h"

#include <cmath>

Knob::Knob (int controlIndex) : index (controlIndex) {}

Knob::~Knob() = default;

void Knob::setFilmStrip (juce::Image strip, int count)
{
    if (strip != filmStrip)
        filmStrip = strip;

    if (filmStrip.isValid() && count > 0)
    {
        frameCount = count;
        frameHeight = filmStrip.getHeight() / count;
        frameWidth = filmStrip.getWidth();
    }
    else
    {
        frameCount = 0;
    }
}

int Knob::getFrameToDraw() const
{
    if (! filmStrip.isValid() || frameCount <= 0 || frameHeight <= 0)
        return -1;

    const double value = getValue();
    const double minimum = getMinimum();
    const double maximum = getMaximum();
    const double position = (value - minimum) / (maximum - minimum) * (double) (frameCount - 1);

    // The slider keeps its value in range; a NaN or an odd range still must not
    // read outside the strip.
    if (! std::isfinite (position))
        return -1;

    // Limited as a double first: converting a huge value to int is undefined.
    return (int) juce::jlimit (0.0, (double) (frameCount - 1), position);
}

void Knob::paint (juce::Graphics& g)
{
    const int frame = getFrameToDraw();
    if (frame < 0)
        return;

    const int sourceY = (int) ((float) frameHeight * (float) frame);
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(),
                 0, sourceY, frameWidth, frameHeight, false);
}

void Knob::startedDragging()  { dragging = true; }
void Knob::stoppedDragging()  { dragging = false; }
