/*
 * Runs a hosted plug-in through a number of blocks of seeded noise and checks that each input
 * channel comes back bit for bit and that each output channel past the inputs comes back as zeros.
 * The plug-in is prepared first, and if it refuses the layout the result is returned with every
 * flag false. The buffer has as many channels as the larger side, so for 1 in/2 out, channel 1
 * starts as noise and must come back silent.
 */
#include "PassThrough.h"

PassThroughResult runPassThrough (HostedPlugin& plugin, ChannelLayout layout, double sampleRate, int blockSize, int blocks)
{
    PassThroughResult result;
    if (! plugin.prepare (layout, sampleRate, blockSize))
        return result;

    result.prepared = true;
    result.inputsUnchanged = true;
    result.extraOutputsCleared = true;

    const int channels = juce::jmax (layout.inputs, layout.outputs);
    juce::AudioBuffer<float> buffer (channels, blockSize), sent (channels, blockSize);
    // A fixed seed gives the same noise on every run, so a failure repeats.
    juce::Random random (0x5eed);

    for (int block = 0; block < blocks; ++block)
    {
        // Noise in every channel, so that a channel left alone and one cleared differ.
        for (int c = 0; c < channels; ++c)
            for (int s = 0; s < blockSize; ++s)
                sent.setSample (c, s, random.nextFloat() * 2.0f - 1.0f);

        // The plug-in works in place, so each block starts from a fresh copy and sent stays the
        // reference.
        buffer.makeCopyOf (sent);
        plugin.process (buffer);

        for (int c = 0; c < channels; ++c)
        {
            for (int s = 0; s < blockSize; ++s)
            {
                const float out = buffer.getSample (c, s);

                // The inputsUnchanged guard keeps only the first difference in firstDifference.
                if (c < layout.inputs && out != sent.getSample (c, s) && result.inputsUnchanged)
                {
                    result.inputsUnchanged = false;
                    result.firstDifference << "block " << block << ", channel " << c << ", sample " << s;
                }

                // Only channels that are outputs and not inputs are checked here; for 2 in/1 out,
                // channel 1 is checked against sent alone.
                if (c >= layout.inputs && c < layout.outputs && out != 0.0f)
                    result.extraOutputsCleared = false;
            }
        }
    }

    plugin.release();
    return result;
}
