#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The only control of every panel, for knobs and switches alike: a slider that
// paints one frame of a vertical film strip and nothing of the slider's own look.
class Knob : public juce::Slider
{
public:
    explicit Knob (int index);
    ~Knob() override;

    // The strip is shared by reference with the caller and the other controls.
    void setFilmStrip (juce::Image strip, int frameCount);

    // The frame paint() draws for the current value; -1 when it draws nothing.
    int getFrameToDraw() const;

    const juce::Image& getFilmStrip() const noexcept { return filmStrip; }
    int getFrameCount() const noexcept               { return frameCount; }
    int getIndex() const noexcept                    { return index; }

    void paint (juce::Graphics&) override;
    void startedDragging() override;
    void stoppedDragging() override;

private:
    juce::Image filmStrip;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool dragging = false;
    int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
