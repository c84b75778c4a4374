/*
    The host-facing interface of the .aaxdll builds: a small C interface of our
    own. It keeps the seven entry-point names a host of the format looks for and
    hands out only what our panels need: the effect description, its components
    (one per supported input/output stem-format pair), instances with processing,
    parameters (the wrapper's "Master Bypass") and a state chunk, and a GUI object
    that gives the editor for the host to place in a window of its own.

    It is not the binary interface of the format owner's SDK: hosts built on that
    SDK cannot load these modules.

    Host sequence: ACFGetSDKVersion (refuse a different major), ACFStartup,
    ACFRegisterPlugin, ACFRegisterComponent for each component, ACFGetClassFactory
    with a component's type id, then instances; when every instance and GUI object
    is destroyed ACFCanUnloadNow answers QAAX_OK, ACFShutdown, unload.

    Threads: the module runs its user interface on a message thread of its own, so
    a host may call any function from any of its threads. process() is the only
    real-time call; state, parameter and GUI calls may come from other threads at
    the same time.
*/
#ifndef QUORVEL_AAX_H
#define QUORVEL_AAX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined (_WIN32) && ! defined (_WIN64)
 #define QAAX_CALL __stdcall
#else
 #define QAAX_CALL
#endif

#if defined (_WIN32)
 #define QAAX_EXPORT __declspec (dllexport)
#else
 #define QAAX_EXPORT __attribute__ ((visibility ("default")))
#endif

/* Major in the upper 16 bits: a host refuses a module of another major. */
#define QAAX_INTERFACE_VERSION 0x00010000u
#define QAAX_INTERFACE_MAJOR(v) ((uint32_t) ((v) >> 16))

typedef int32_t QaaxResult;

#define QAAX_OK                      0
#define QAAX_BUSY                    1   /* not an error: objects of the module are alive */
#define QAAX_ERR_INVALID_ARGUMENT   -1
#define QAAX_ERR_NOT_STARTED        -2
#define QAAX_ERR_NO_SUCH_COMPONENT  -3
#define QAAX_ERR_NO_SUCH_PARAMETER  -4
#define QAAX_ERR_BUFFER_TOO_SMALL   -5
#define QAAX_ERR_NOT_PREPARED       -6
#define QAAX_ERR_FAILED             -7

/* Stem formats: the channel arrangement of one side of a component. */
typedef uint32_t QaaxStemFormat;

#define QAAX_STEM_NONE     0
#define QAAX_STEM_MONO     1
#define QAAX_STEM_STEREO   2
#define QAAX_STEM_LCR      3
#define QAAX_STEM_QUAD     4
#define QAAX_STEM_5_0      5
#define QAAX_STEM_5_1      6
#define QAAX_STEM_7_0      7
#define QAAX_STEM_7_1      8

typedef struct QaaxComponent
{
    QaaxStemFormat inputStemFormat;
    QaaxStemFormat outputStemFormat;
    uint32_t inputChannels;
    uint32_t outputChannels;
    uint32_t typeId;             /* the key for ACFGetClassFactory */
} QaaxComponent;

typedef struct QaaxParameterInfo
{
    const char* identifier;      /* the key for getParameter / setParameter */
    const char* name;
    uint32_t numSteps;           /* 2 for an on/off switch */
    double defaultValue;         /* normalised, 0 to 1 */
} QaaxParameterInfo;

/* Valid from ACFRegisterPlugin until ACFShutdown. */
typedef struct QaaxEffectDescription
{
    uint32_t structSize;
    const char* effectIdentifier;
    uint32_t numEffectNames;
    const char* const* effectNames;
    uint32_t numPackageNames;
    const char* const* packageNames;
    const char* manufacturerName;
    uint32_t packageVersion;     /* 0x00MMmmbb */
    uint32_t manufacturerId;     /* four characters, big-endian */
    uint32_t productId;          /* four characters, big-endian */
    uint32_t category;
    uint32_t numComponents;      /* ACFRegisterComponent gives each */
    uint32_t numParameters;
    const QaaxParameterInfo* parameters;
} QaaxEffectDescription;

typedef struct QaaxEffect QaaxEffect;
typedef struct QaaxGui QaaxGui;

/* The host's side of a placed editor; sizeChanged may be null. It is called on the
   module's message thread when the editor changes its own size. */
typedef struct QaaxViewHost
{
    void* context;
    void (*sizeChanged) (void* context, int32_t width, int32_t height);
} QaaxViewHost;

typedef struct QaaxGuiFunctions
{
    uint32_t structSize;
    /* Frees the editor (detaching it first). */
    void (*destroy) (QaaxGui*);
    QaaxResult (*getViewSize) (QaaxGui*, int32_t* width, int32_t* height);
    /* Places the editor in the host's window: an X11 Window id on Linux, an HWND
       on Windows. The view host is copied. */
    QaaxResult (*attach) (QaaxGui*, void* nativeParent, const QaaxViewHost* host);
    QaaxResult (*detach) (QaaxGui*);
} QaaxGuiFunctions;

struct QaaxGui { const QaaxGuiFunctions* functions; };

typedef struct QaaxEffectFunctions
{
    uint32_t structSize;
    /* Frees the instance; an editor still open for it is freed first. */
    void (*destroy) (QaaxEffect*);
    QaaxResult (*prepare) (QaaxEffect*, double sampleRate, int32_t maximumBlockSize);
    /* As many channel pointers as the component has channels on each side; inputs
       and outputs may be the same buffers. At most maximumBlockSize samples. */
    QaaxResult (*process) (QaaxEffect*, const float* const* inputs, float* const* outputs, int32_t numSamples);
    QaaxResult (*getParameter) (QaaxEffect*, const char* identifier, double* normalisedValue);
    QaaxResult (*setParameter) (QaaxEffect*, const char* identifier, double normalisedValue);
    /* Writes the state chunk; with a buffer too small (or null) it sets *size to
       the size needed and answers QAAX_ERR_BUFFER_TOO_SMALL. */
    QaaxResult (*saveChunk) (QaaxEffect*, void* buffer, uint32_t capacity, uint32_t* size);
    QaaxResult (*loadChunk) (QaaxEffect*, const void* data, uint32_t size);
    /* One GUI object per instance at a time. */
    QaaxResult (*createGui) (QaaxEffect*, QaaxGui** gui);
} QaaxEffectFunctions;

struct QaaxEffect { const QaaxEffectFunctions* functions; };

typedef struct QaaxClassFactory
{
    uint32_t structSize;
    uint32_t typeId;
    QaaxResult (*createInstance) (const struct QaaxClassFactory*, QaaxEffect** effect);
} QaaxClassFactory;

/* The entry points. */
QAAX_EXPORT QaaxResult QAAX_CALL ACFGetSDKVersion (uint64_t* version);
QAAX_EXPORT QaaxResult QAAX_CALL ACFStartup (void);
QAAX_EXPORT QaaxResult QAAX_CALL ACFShutdown (void);          /* QAAX_BUSY while objects live */
QAAX_EXPORT QaaxResult QAAX_CALL ACFRegisterPlugin (const QaaxEffectDescription** description);
QAAX_EXPORT QaaxResult QAAX_CALL ACFRegisterComponent (uint32_t index, const QaaxComponent** component);
QAAX_EXPORT QaaxResult QAAX_CALL ACFGetClassFactory (uint32_t typeId, const QaaxClassFactory** factory);
QAAX_EXPORT QaaxResult QAAX_CALL ACFCanUnloadNow (void);      /* QAAX_OK or QAAX_BUSY */

typedef QaaxResult (QAAX_CALL *QaaxGetSDKVersionFunction) (uint64_t*);
typedef QaaxResult (QAAX_CALL *QaaxStartupFunction) (void);
typedef QaaxResult (QAAX_CALL *QaaxShutdownFunction) (void);
typedef QaaxResult (QAAX_CALL *QaaxRegisterPluginFunction) (const QaaxEffectDescription**);
typedef QaaxResult (QAAX_CALL *QaaxRegisterComponentFunction) (uint32_t, const QaaxComponent**);
typedef QaaxResult (QAAX_CALL *QaaxGetClassFactoryFunction) (uint32_t, const QaaxClassFactory**);
typedef QaaxResult (QAAX_CALL *QaaxCanUnloadNowFunction) (void);

#ifdef __cplusplus
}
#endif

#endif
