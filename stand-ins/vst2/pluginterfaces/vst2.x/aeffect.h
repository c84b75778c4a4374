// The VST 2.4 host interface, taken from Debian's FST headers.
//
// Two of FST's records are shorter than the classic layout JUCE (host and wrapper
// alike) relies on, and JUCE overruns them:
// - VstSpeakerArrangement has a flexible speakers[] array; JUCE allocates and
//   copies it by sizeof, assuming room for eight speakers (a heap overflow).
// - VstPinProperties ends at shortLabel; JUCE writes the short label with its
//   terminating zero one byte past it, into the reserved tail the classic
//   layout has (a stack overflow in a host that asks for pin properties).
// We keep FST's layouts and give them the room.
#pragma once

#ifndef FST2VST
 #define FST2VST 1
#endif

// FST marks the values it has not traced to an origin; they are fine for us.
#define FST_DONT_DEPRECATE_UNKNOWN 1
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#define VstPinProperties FstShortPinProperties
#include <pluginterfaces/fst/fst.h>
#undef VstSpeakerArrangement
#undef VstPinProperties


typedef struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    t_fstSpeakerProperties speakers[8];
} VstSpeakerArrangement;

typedef struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char future[48];
} VstPinProperties;
