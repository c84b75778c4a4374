// The VST 2.4 host interface, taken from Debian's FST headers.
//
// FST declares VstSpeakerArrangement with a flexible speakers[] array. JUCE (host
// and wrapper alike) allocates and copies these structs by sizeof, assuming the
// classic layout with room for eight speakers; with the flexible array that
// overflows the heap. We keep FST's layout and give it the eight slots.
#pragma once

#ifndef FST2VST
 #define FST2VST 1
#endif

// FST marks the values it has not traced to an origin; they are fine for us.
#define FST_DONT_DEPRECATE_UNKNOWN 1
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/fst.h>
#undef VstSpeakerArrangement


typedef struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    t_fstSpeakerProperties speakers[8];
} VstSpeakerArrangement;
