// Export decoration and the do-nothing definitions of the sound library's entry points.
#pragma once

#include "audio/soundentries.h"

#if defined(_WIN32)
// The module definition file generated from the table exports each entry under its decorated
// name ("_FSOUND_Init@12") and nothing else.
#define VESPERON_SOUND_EXPORT extern "C"
#else
#define VESPERON_SOUND_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Parameters by argument bytes; every argument of these entries takes four bytes on the stack.
#define VESPERON_SOUND_PARAMS_0 void
#define VESPERON_SOUND_PARAMS_4 int
#define VESPERON_SOUND_PARAMS_8 int, int
#define VESPERON_SOUND_PARAMS_12 int, int, int
#define VESPERON_SOUND_PARAMS_16 int, int, int, int
#define VESPERON_SOUND_PARAMS_20 int, int, int, int, int
#define VESPERON_SOUND_PARAMS_24 int, int, int, int, int, int
#define VESPERON_SOUND_PARAMS_28 int, int, int, int, int, int, int
#define VESPERON_SOUND_PARAMS_32 int, int, int, int, int, int, int, int
#define VESPERON_SOUND_PARAMS_52 int, int, int, int, int, int, int, int, int, int, int, int, int

#define VESPERON_SOUND_TYPE_Bool int
#define VESPERON_SOUND_TYPE_Index int
#define VESPERON_SOUND_TYPE_Handle void*
#define VESPERON_SOUND_TYPE_Void void

#define VESPERON_SOUND_FAIL_Bool return 0;
#define VESPERON_SOUND_FAIL_Index return -1;
#define VESPERON_SOUND_FAIL_Handle return nullptr;
#define VESPERON_SOUND_FAIL_Void

#define VESPERON_SOUND_DEFINE_STUB(name, bytes, result)                                            \
    VESPERON_SOUND_EXPORT VESPERON_SOUND_TYPE_##result VESPERON_SOUND_CALL name(                   \
        VESPERON_SOUND_PARAMS_##bytes)                                                             \
    {                                                                                              \
        VESPERON_SOUND_FAIL_##result                                                               \
    }

// For VESPERON_SOUND_ENTRIES: a stub for every entry the library does not implement itself.
#define VESPERON_SOUND_STUB_Own(name, bytes, result)
#define VESPERON_SOUND_STUB_Stub(name, bytes, result)                                              \
    VESPERON_SOUND_DEFINE_STUB(name, bytes, result)
#define VESPERON_SOUND_STUB_UNLESS_OWN(name, bytes, result, own)                                   \
    VESPERON_SOUND_STUB_##own(name, bytes, result)
