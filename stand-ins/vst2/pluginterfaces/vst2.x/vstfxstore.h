// Preset and bank chunk records of the VST 2.4 interface (the public .fxp/.fxb
// layout). JUCE's VST3 wrapper writes a bank header in front of the plug-in's
// state so that a VST3 build can take over sessions of the VST 2.4 build.
//
// Included by JUCE inside a namespace, so this header must not include anything.
// Every multi-byte field is stored big-endian by the writer.
#pragma once

enum
{
    cMagic           = 0x43636e4b, // 'CcnK'
    fMagic           = 0x46784363, // 'FxCk': a preset of parameter values
    bankMagic        = 0x46784262, // 'FxBk': a bank of parameter presets
    chunkPresetMagic = 0x46504368, // 'FPCh': a preset as one opaque chunk
    chunkBankMagic   = 0x46424368  // 'FBCh': a bank as one opaque chunk
};

struct fxProgram
{
    int chunkMagic;       // 'CcnK'
    int byteSize;         // size of this record, less the first 8 bytes
    int fxMagic;          // 'FxCk' or 'FPCh'
    int version;
    int fxID;             // the plug-in's unique id
    int fxVersion;        // the plug-in's version
    int numParams;
    char prgName[28];

    union
    {
        float params[1];  // numParams values follow
        struct
        {
            int size;
            char chunk[1];  // size bytes follow
        } data;
    } content;
};

struct fxBank
{
    int chunkMagic;       // 'CcnK'
    int byteSize;         // size of this record, less the first 8 bytes
    int fxMagic;          // 'FxBk' or 'FBCh'
    int version;
    int fxID;
    int fxVersion;
    int numPrograms;
    int currentProgram;   // version 2 and later
    char future[124];

    union
    {
        fxProgram programs[1];
        struct
        {
            int size;
            char chunk[1];  // size bytes follow: the bank header is 160 bytes
        } data;
    } content;
};
