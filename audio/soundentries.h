// The one table of the sound library's entry points, shared by the loader and the library.
#pragma once

// Every function of the sound library, in the order in which the loader resolves them:
//   X(name, argument bytes, result kind, Own | Stub)
// The argument bytes are those of the 32-bit calling convention, which Windows spells into the
// export name ("_FSOUND_Init@12"); ELF libraries export the bare name. The result kind says how
// an entry reports failure: Bool 0, Index -1, Handle a null pointer, Void not at all. "Own"
// marks the nine calls the program makes, which our library implements; the others only exist
// because the loader refuses a library that lacks any of them.
#define VESPERON_SOUND_ENTRIES(X)                                                                  \
    X(FSOUND_SetOutput, 4, Bool, Stub)                                                             \
    X(FSOUND_SetDriver, 4, Bool, Stub)                                                             \
    X(FSOUND_SetMixer, 4, Bool, Stub)                                                              \
    X(FSOUND_SetBufferSize, 4, Bool, Stub)                                                         \
    X(FSOUND_SetHWND, 4, Bool, Stub)                                                               \
    X(FSOUND_SetMinHardwareChannels, 4, Bool, Stub)                                                \
    X(FSOUND_SetMaxHardwareChannels, 4, Bool, Stub)                                                \
    X(FSOUND_SetMemorySystem, 20, Bool, Stub)                                                      \
    X(FSOUND_Init, 12, Bool, Own)                                                                  \
    X(FSOUND_Close, 0, Void, Own)                                                                  \
    X(FSOUND_Update, 0, Void, Stub)                                                                \
    X(FSOUND_SetSFXMasterVolume, 4, Void, Stub)                                                    \
    X(FSOUND_SetPanSeperation, 4, Void, Stub)                                                      \
    X(FSOUND_SetSpeakerMode, 4, Void, Stub)                                                        \
    X(FSOUND_GetError, 0, Index, Own)                                                              \
    X(FSOUND_GetVersion, 0, Index, Stub)                                                           \
    X(FSOUND_GetOutput, 0, Index, Stub)                                                            \
    X(FSOUND_GetOutputHandle, 0, Handle, Stub)                                                     \
    X(FSOUND_GetDriver, 0, Index, Stub)                                                            \
    X(FSOUND_GetMixer, 0, Index, Stub)                                                             \
    X(FSOUND_GetNumDrivers, 0, Index, Stub)                                                        \
    X(FSOUND_GetDriverName, 4, Handle, Stub)                                                       \
    X(FSOUND_GetDriverCaps, 8, Bool, Stub)                                                         \
    X(FSOUND_GetOutputRate, 0, Index, Stub)                                                        \
    X(FSOUND_GetMaxChannels, 0, Index, Stub)                                                       \
    X(FSOUND_GetMaxSamples, 0, Index, Stub)                                                        \
    X(FSOUND_GetSpeakerMode, 0, Index, Stub)                                                       \
    X(FSOUND_GetSFXMasterVolume, 0, Index, Stub)                                                   \
    X(FSOUND_GetNumHWChannels, 12, Bool, Stub)                                                     \
    X(FSOUND_GetChannelsPlaying, 0, Index, Stub)                                                   \
    X(FSOUND_GetCPUUsage, 0, Index, Stub)                                                          \
    X(FSOUND_GetMemoryStats, 8, Bool, Stub)                                                        \
    X(FSOUND_Sample_Load, 20, Handle, Stub)                                                        \
    X(FSOUND_Sample_Alloc, 28, Handle, Stub)                                                       \
    X(FSOUND_Sample_Free, 4, Void, Stub)                                                           \
    X(FSOUND_Sample_Upload, 12, Bool, Stub)                                                        \
    X(FSOUND_Sample_Lock, 28, Bool, Stub)                                                          \
    X(FSOUND_Sample_Unlock, 20, Bool, Stub)                                                        \
    X(FSOUND_Sample_SetMode, 8, Bool, Stub)                                                        \
    X(FSOUND_Sample_SetLoopPoints, 12, Bool, Stub)                                                 \
    X(FSOUND_Sample_SetDefaults, 20, Bool, Stub)                                                   \
    X(FSOUND_Sample_SetDefaultsEx, 32, Bool, Stub)                                                 \
    X(FSOUND_Sample_SetMinMaxDistance, 12, Bool, Stub)                                             \
    X(FSOUND_Sample_SetMaxPlaybacks, 8, Bool, Stub)                                                \
    X(FSOUND_Sample_Get, 4, Handle, Stub)                                                          \
    X(FSOUND_Sample_GetName, 4, Handle, Stub)                                                      \
    X(FSOUND_Sample_GetLength, 4, Index, Stub)                                                     \
    X(FSOUND_Sample_GetLoopPoints, 12, Bool, Stub)                                                 \
    X(FSOUND_Sample_GetDefaults, 20, Bool, Stub)                                                   \
    X(FSOUND_Sample_GetDefaultsEx, 32, Bool, Stub)                                                 \
    X(FSOUND_Sample_GetMode, 4, Index, Stub)                                                       \
    X(FSOUND_Sample_GetMinMaxDistance, 12, Bool, Stub)                                             \
    X(FSOUND_PlaySound, 8, Index, Stub)                                                            \
    X(FSOUND_PlaySoundEx, 16, Index, Stub)                                                         \
    X(FSOUND_StopSound, 4, Bool, Own)                                                              \
    X(FSOUND_SetFrequency, 8, Bool, Stub)                                                          \
    X(FSOUND_SetVolume, 8, Bool, Own)                                                              \
    X(FSOUND_SetVolumeAbsolute, 8, Bool, Stub)                                                     \
    X(FSOUND_SetPan, 8, Bool, Stub)                                                                \
    X(FSOUND_SetSurround, 8, Bool, Stub)                                                           \
    X(FSOUND_SetMute, 8, Bool, Stub)                                                               \
    X(FSOUND_SetPriority, 8, Bool, Stub)                                                           \
    X(FSOUND_SetReserved, 8, Bool, Stub)                                                           \
    X(FSOUND_SetPaused, 8, Bool, Stub)                                                             \
    X(FSOUND_SetLoopMode, 8, Bool, Stub)                                                           \
    X(FSOUND_SetCurrentPosition, 8, Bool, Stub)                                                    \
    X(FSOUND_3D_SetAttributes, 12, Bool, Stub)                                                     \
    X(FSOUND_3D_SetMinMaxDistance, 12, Bool, Stub)                                                 \
    X(FSOUND_IsPlaying, 4, Bool, Own)                                                              \
    X(FSOUND_GetFrequency, 4, Index, Stub)                                                         \
    X(FSOUND_GetVolume, 4, Index, Stub)                                                            \
    X(FSOUND_GetAmplitude, 4, Index, Stub)                                                         \
    X(FSOUND_GetPan, 4, Index, Stub)                                                               \
    X(FSOUND_GetSurround, 4, Bool, Stub)                                                           \
    X(FSOUND_GetMute, 4, Bool, Stub)                                                               \
    X(FSOUND_GetPriority, 4, Index, Stub)                                                          \
    X(FSOUND_GetReserved, 4, Bool, Stub)                                                           \
    X(FSOUND_GetPaused, 4, Bool, Stub)                                                             \
    X(FSOUND_GetLoopMode, 4, Index, Stub)                                                          \
    X(FSOUND_GetCurrentPosition, 4, Index, Stub)                                                   \
    X(FSOUND_GetCurrentSample, 4, Handle, Stub)                                                    \
    X(FSOUND_GetCurrentLevels, 12, Bool, Stub)                                                     \
    X(FSOUND_GetNumSubChannels, 4, Index, Stub)                                                    \
    X(FSOUND_GetSubChannel, 8, Index, Stub)                                                        \
    X(FSOUND_3D_GetAttributes, 12, Bool, Stub)                                                     \
    X(FSOUND_3D_GetMinMaxDistance, 12, Bool, Stub)                                                 \
    X(FSOUND_3D_Listener_SetCurrent, 8, Void, Stub)                                                \
    X(FSOUND_3D_Listener_SetAttributes, 32, Void, Stub)                                            \
    X(FSOUND_3D_Listener_GetAttributes, 32, Void, Stub)                                            \
    X(FSOUND_3D_SetDopplerFactor, 4, Void, Stub)                                                   \
    X(FSOUND_3D_SetDistanceFactor, 4, Void, Stub)                                                  \
    X(FSOUND_3D_SetRolloffFactor, 4, Void, Stub)                                                   \
    X(FSOUND_FX_Enable, 8, Bool, Stub)                                                             \
    X(FSOUND_FX_Disable, 4, Bool, Stub)                                                            \
    X(FSOUND_FX_SetChorus, 32, Bool, Stub)                                                         \
    X(FSOUND_FX_SetCompressor, 28, Bool, Stub)                                                     \
    X(FSOUND_FX_SetDistortion, 24, Bool, Stub)                                                     \
    X(FSOUND_FX_SetEcho, 24, Bool, Stub)                                                           \
    X(FSOUND_FX_SetFlanger, 32, Bool, Stub)                                                        \
    X(FSOUND_FX_SetGargle, 12, Bool, Stub)                                                         \
    X(FSOUND_FX_SetI3DL2Reverb, 52, Bool, Stub)                                                    \
    X(FSOUND_FX_SetParamEQ, 16, Bool, Stub)                                                        \
    X(FSOUND_FX_SetWavesReverb, 20, Bool, Stub)                                                    \
    X(FSOUND_Stream_Open, 16, Handle, Own)                                                         \
    X(FSOUND_Stream_Create, 20, Handle, Stub)                                                      \
    X(FSOUND_Stream_Play, 8, Index, Own)                                                           \
    X(FSOUND_Stream_PlayEx, 16, Index, Stub)                                                       \
    X(FSOUND_Stream_Stop, 4, Bool, Stub)                                                           \
    X(FSOUND_Stream_Close, 4, Bool, Stub)                                                          \
    X(FSOUND_Stream_SetEndCallback, 12, Bool, Stub)                                                \
    X(FSOUND_Stream_SetSyncCallback, 12, Bool, Stub)                                               \
    X(FSOUND_Stream_GetSample, 4, Handle, Stub)                                                    \
    X(FSOUND_Stream_CreateDSP, 16, Handle, Stub)                                                   \
    X(FSOUND_Stream_SetBufferSize, 4, Bool, Stub)                                                  \
    X(FSOUND_Stream_SetPosition, 8, Bool, Stub)                                                    \
    X(FSOUND_Stream_GetPosition, 4, Index, Stub)                                                   \
    X(FSOUND_Stream_SetTime, 8, Bool, Stub)                                                        \
    X(FSOUND_Stream_GetTime, 4, Index, Stub)                                                       \
    X(FSOUND_Stream_GetLength, 4, Index, Stub)                                                     \
    X(FSOUND_Stream_GetLengthMs, 4, Index, Stub)                                                   \
    X(FSOUND_Stream_SetMode, 8, Bool, Stub)                                                        \
    X(FSOUND_Stream_GetMode, 4, Index, Stub)                                                       \
    X(FSOUND_Stream_SetSubStream, 8, Bool, Stub)                                                   \
    X(FSOUND_Stream_GetNumSubStreams, 4, Index, Stub)                                              \
    X(FSOUND_Stream_SetSubStreamSentence, 12, Bool, Stub)                                          \
    X(FSOUND_Stream_SetLoopPoints, 12, Bool, Stub)                                                 \
    X(FSOUND_Stream_SetLoopCount, 8, Bool, Stub)                                                   \
    X(FSOUND_Stream_AddSyncPoint, 12, Handle, Stub)                                                \
    X(FSOUND_Stream_DeleteSyncPoint, 4, Bool, Stub)                                                \
    X(FSOUND_Stream_GetNumSyncPoints, 4, Index, Stub)                                              \
    X(FSOUND_Stream_GetSyncPoint, 8, Handle, Stub)                                                 \
    X(FSOUND_Stream_GetSyncPointInfo, 8, Bool, Stub)                                               \
    X(FSOUND_Stream_GetOpenState, 4, Index, Own)                                                   \
    X(FSOUND_Stream_GetNumTagFields, 8, Index, Stub)                                               \
    X(FSOUND_Stream_GetTagField, 24, Bool, Stub)                                                   \
    X(FSOUND_Stream_FindTagField, 20, Bool, Stub)                                                  \
    X(FSOUND_Stream_Net_SetProxy, 4, Bool, Stub)                                                   \
    X(FSOUND_Stream_Net_GetLastServerStatus, 0, Index, Stub)                                       \
    X(FSOUND_Stream_Net_SetBufferProperties, 12, Bool, Stub)                                       \
    X(FSOUND_Stream_Net_GetBufferProperties, 12, Bool, Stub)                                       \
    X(FSOUND_Stream_Net_SetMetadataCallback, 12, Bool, Stub)                                       \
    X(FSOUND_Stream_Net_GetStatus, 20, Bool, Stub)                                                 \
    X(FSOUND_CD_Play, 8, Bool, Stub)                                                               \
    X(FSOUND_CD_SetPlayMode, 8, Bool, Stub)                                                        \
    X(FSOUND_CD_Stop, 4, Bool, Stub)                                                               \
    X(FSOUND_CD_SetPaused, 8, Bool, Stub)                                                          \
    X(FSOUND_CD_SetVolume, 8, Bool, Stub)                                                          \
    X(FSOUND_CD_SetTrackTime, 8, Bool, Stub)                                                       \
    X(FSOUND_CD_OpenTray, 8, Bool, Stub)                                                           \
    X(FSOUND_CD_GetPaused, 4, Bool, Stub)                                                          \
    X(FSOUND_CD_GetTrack, 4, Index, Stub)                                                          \
    X(FSOUND_CD_GetNumTracks, 4, Index, Stub)                                                      \
    X(FSOUND_CD_GetVolume, 4, Index, Stub)                                                         \
    X(FSOUND_CD_GetTrackLength, 8, Bool, Stub)                                                     \
    X(FSOUND_CD_GetTrackTime, 4, Index, Stub)                                                      \
    X(FSOUND_DSP_Create, 12, Handle, Stub)                                                         \
    X(FSOUND_DSP_Free, 4, Void, Stub)                                                              \
    X(FSOUND_DSP_SetPriority, 8, Void, Stub)                                                       \
    X(FSOUND_DSP_GetPriority, 4, Index, Stub)                                                      \
    X(FSOUND_DSP_SetActive, 8, Void, Stub)                                                         \
    X(FSOUND_DSP_GetActive, 4, Bool, Stub)                                                         \
    X(FSOUND_DSP_GetClearUnit, 0, Handle, Stub)                                                    \
    X(FSOUND_DSP_GetSFXUnit, 0, Handle, Stub)                                                      \
    X(FSOUND_DSP_GetMusicUnit, 0, Handle, Stub)                                                    \
    X(FSOUND_DSP_GetClipAndCopyUnit, 0, Handle, Stub)                                              \
    X(FSOUND_DSP_GetFFTUnit, 0, Handle, Stub)                                                      \
    X(FSOUND_DSP_MixBuffers, 28, Void, Stub)                                                       \
    X(FSOUND_DSP_ClearMixBuffer, 0, Void, Stub)                                                    \
    X(FSOUND_DSP_GetBufferLength, 0, Index, Stub)                                                  \
    X(FSOUND_DSP_GetBufferLengthTotal, 0, Index, Stub)                                             \
    X(FSOUND_DSP_GetSpectrum, 0, Handle, Stub)                                                     \
    X(FSOUND_Reverb_SetProperties, 4, Bool, Stub)                                                  \
    X(FSOUND_Reverb_GetProperties, 4, Bool, Stub)                                                  \
    X(FSOUND_Reverb_SetChannelProperties, 8, Bool, Stub)                                           \
    X(FSOUND_Reverb_GetChannelProperties, 8, Bool, Stub)                                           \
    X(FSOUND_Record_SetDriver, 4, Bool, Stub)                                                      \
    X(FSOUND_Record_GetNumDrivers, 0, Index, Stub)                                                 \
    X(FSOUND_Record_GetDriverName, 4, Handle, Stub)                                                \
    X(FSOUND_Record_GetDriver, 0, Index, Stub)                                                     \
    X(FSOUND_Record_StartSample, 8, Bool, Stub)                                                    \
    X(FSOUND_Record_Stop, 0, Bool, Stub)                                                           \
    X(FSOUND_Record_GetPosition, 0, Index, Stub)                                                   \
    X(FSOUND_File_SetCallbacks, 20, Bool, Stub)                                                    \
    X(FMUSIC_LoadSong, 4, Handle, Stub)                                                            \
    X(FMUSIC_LoadSongEx, 24, Handle, Stub)                                                         \
    X(FMUSIC_GetOpenState, 4, Index, Stub)                                                         \
    X(FMUSIC_FreeSong, 4, Bool, Stub)                                                              \
    X(FMUSIC_PlaySong, 4, Bool, Stub)                                                              \
    X(FMUSIC_StopSong, 4, Bool, Stub)                                                              \
    X(FMUSIC_StopAllSongs, 0, Bool, Stub)                                                          \
    X(FMUSIC_SetZxxCallback, 8, Bool, Stub)                                                        \
    X(FMUSIC_SetRowCallback, 12, Bool, Stub)                                                       \
    X(FMUSIC_SetOrderCallback, 12, Bool, Stub)                                                     \
    X(FMUSIC_SetInstCallback, 12, Bool, Stub)                                                      \
    X(FMUSIC_SetSample, 12, Bool, Stub)                                                            \
    X(FMUSIC_SetUserData, 8, Bool, Stub)                                                           \
    X(FMUSIC_OptimizeChannels, 12, Bool, Stub)                                                     \
    X(FMUSIC_SetReverb, 4, Bool, Stub)                                                             \
    X(FMUSIC_SetLooping, 8, Bool, Stub)                                                            \
    X(FMUSIC_SetOrder, 8, Bool, Stub)                                                              \
    X(FMUSIC_SetPaused, 8, Bool, Stub)                                                             \
    X(FMUSIC_SetMasterVolume, 8, Bool, Stub)                                                       \
    X(FMUSIC_SetMasterSpeed, 8, Bool, Stub)                                                        \
    X(FMUSIC_SetPanSeperation, 8, Bool, Stub)                                                      \
    X(FMUSIC_GetName, 4, Handle, Stub)                                                             \
    X(FMUSIC_GetType, 4, Index, Stub)                                                              \
    X(FMUSIC_GetNumOrders, 4, Index, Stub)                                                         \
    X(FMUSIC_GetNumPatterns, 4, Index, Stub)                                                       \
    X(FMUSIC_GetNumInstruments, 4, Index, Stub)                                                    \
    X(FMUSIC_GetNumSamples, 4, Index, Stub)                                                        \
    X(FMUSIC_GetNumChannels, 4, Index, Stub)                                                       \
    X(FMUSIC_GetSample, 8, Handle, Stub)                                                           \
    X(FMUSIC_GetPatternLength, 8, Index, Stub)                                                     \
    X(FMUSIC_IsFinished, 4, Bool, Stub)                                                            \
    X(FMUSIC_IsPlaying, 4, Bool, Stub)                                                             \
    X(FMUSIC_GetMasterVolume, 4, Index, Stub)                                                      \
    X(FMUSIC_GetGlobalVolume, 4, Index, Stub)                                                      \
    X(FMUSIC_GetOrder, 4, Index, Stub)                                                             \
    X(FMUSIC_GetPattern, 4, Index, Stub)                                                           \
    X(FMUSIC_GetSpeed, 4, Index, Stub)                                                             \
    X(FMUSIC_GetBPM, 4, Index, Stub)                                                               \
    X(FMUSIC_GetRow, 4, Index, Stub)                                                               \
    X(FMUSIC_GetPaused, 4, Bool, Stub)                                                             \
    X(FMUSIC_GetTime, 4, Index, Stub)                                                              \
    X(FMUSIC_GetRealChannel, 8, Index, Stub)                                                       \
    X(FMUSIC_GetUserData, 4, Handle, Stub)

// The calling convention of every entry: the 32-bit Windows one where names carry it. Both the
// binding and the library itself compile this header, and the library links nothing of ours, so
// the choice is made here, by the compiler, rather than by the platform layer.
#if defined(_WIN32) && !defined(_WIN64)
#define VESPERON_SOUND_CALL __stdcall
#else
#define VESPERON_SOUND_CALL
#endif

namespace audio {

// The kinds named in the third column of VESPERON_SOUND_ENTRIES. The row macro below pastes that
// column behind SoundResult::, so each word used there must be spelled exactly like an enumerator,
// and a misspelt or new kind stops the build until it is added here. The enum is scoped, which
// keeps short words such as Index and Handle out of namespace audio. Index needs a failure value
// of its own, -1, because 0 can be a proper answer there, while for Bool 0 already means failure.
enum class SoundResult { Bool, Index, Handle, Void };

// One row of the table as data that code can walk at run time. It is a plain aggregate without
// constructors, so the rows can be constants built by the compiler. The members are filled by
// position from { #name, bytes, SoundResult::result }, so reordering them or inserting one means
// changing VESPERON_SOUND_ENTRY_ROW as well. The fourth column, Own or Stub, is not carried over:
// a SoundEntry cannot tell which calls the program makes.
struct SoundEntry {
    // The bare name without any Windows decoration; soundExportName() adds that where the platform
    // needs it. It points to a string literal made by the # operator, so it is never null in the
    // table, lives as long as the program and must not be freed. The # operator takes the spelling
    // as written, so a macro that happened to have the same name as an entry would not alter the
    // string.
    const char* name;
    // Goes into the export name on Windows, so it has to match the library exactly: a wrong figure
    // gives a name that does not resolve, and SoundLibrary::load() then refuses the whole library.
    // ELF names leave it out, so such a mistake stays unnoticed there. Each argument fills whole
    // 4-byte slots, so the figure is a multiple of 4, and a pointer counts as 4 even in a 64-bit
    // build. FSOUND_Stream_Open takes a pointer, an unsigned int and two ints, hence 4 * 4 = 16.
    int argumentBytes;
    // Describes how to read the answer and plays no part in loading: soundExportName() uses only
    // the two fields before it, so a wrong kind here does not keep a library from binding. It has
    // to agree with the function types below. For example FSOUND_Stream_Open is Handle and returns
    // void*, with null for failure, while FSOUND_Stream_Play is Index and returns an int channel,
    // with -1 for failure.
    SoundResult result;
};

// The position of each entry in the table, usable as an index into the loader's entry points.
enum SoundEntryIndex {
// Turns a row into one enumerator and ignores its other three columns. The entry_ prefix keeps the
// enumerators apart from functions that carry the bare names, so both can be visible in the same
// source file. The comma belongs to the macro because the table puts nothing between its rows. The
// macro is undefined again right after use, so it does not leak into files that include this
// header.
#define VESPERON_SOUND_ENTRY_INDEX(name, bytes, result, own) entry_##name,
    // Numbers the rows from 0 without gaps: entry_FSOUND_SetOutput is 0, entry_FSOUND_Init is 8
    // and entry_FMUSIC_GetUserData, the last row, is 225. The enumerator after the rows therefore
    // equals their number, 226, and must stay last and without a value of its own. Because the
    // enum is unscoped, its values convert to int and serve directly as array indexes and as the
    // loop bound in SoundLibrary::load(). A name listed twice in the table fails to compile here
    // as a repeated enumerator.
    VESPERON_SOUND_ENTRIES(VESPERON_SOUND_ENTRY_INDEX)
#undef VESPERON_SOUND_ENTRY_INDEX
        soundEntryCount
};

// Built from the same rows in the same order as the enum, so soundEntries[entry_X] always
// describes entry X; SoundLibrary::load() relies on this when it resolves soundEntries[i] and
// stores the address in entries[i]. On Windows the row { "FSOUND_Stream_Open", 16, Handle } is
// looked up as _FSOUND_Stream_Open@16, elsewhere as FSOUND_Stream_Open. Lookup goes by name, so
// moving a row changes the indexes but not which function is found. Being inline, the array is one
// object shared by all source files that include it.
inline constexpr SoundEntry soundEntries[] = {
#define VESPERON_SOUND_ENTRY_ROW(name, bytes, result, own) { #name, bytes, SoundResult::result },
    VESPERON_SOUND_ENTRIES(VESPERON_SOUND_ENTRY_ROW)
#undef VESPERON_SOUND_ENTRY_ROW
};

// The array takes its length from its initialisers, while the enum counts for itself; this proves
// that both expansions produced the same number of rows. Without it, a change to only one of the
// two macros could leave the loader's loop reading past the end of the array or stopping short of
// it. It compares counts, not order: the order agrees because both come from the one table.
static_assert(sizeof(soundEntries) / sizeof(soundEntries[0]) == soundEntryCount);
// Makes a change in the size of the table a deliberate step: whoever adds or drops a row must
// change this number too. Adding a row has a wide effect, since SoundLibrary::load() gives up at
// the first name it cannot resolve, so a library built before the new row no longer loads.
// Dropping one is milder, because exports that the table does not list are never looked up. A row
// replaced by another keeps the count at 226 and passes unnoticed here.
static_assert(soundEntryCount == 226, "the loader expects exactly 226 entry points");

// The calls the program makes, as our library defines them.
using SoundInitFn = int(VESPERON_SOUND_CALL*)(int mixRate, int maxChannels, unsigned int flags);
using SoundCloseFn = void(VESPERON_SOUND_CALL*)();
// `source` is a file name, or the data itself when `mode` has soundModeMemory; `length` is the
// byte size of such data and 0 for a file. Answers a stream handle, null on failure.
using SoundStreamOpenFn
    = void*(VESPERON_SOUND_CALL*)(const char* source, unsigned int mode, int offset, int length);
// Starts `stream` on `channel`, -1 meaning any free one; answers the channel used, -1 on failure.
using SoundStreamPlayFn = int(VESPERON_SOUND_CALL*)(int channel, void* stream);
// Volume 0..255.
using SoundSetVolumeFn = int(VESPERON_SOUND_CALL*)(int channel, int volume);
using SoundStopSoundFn = int(VESPERON_SOUND_CALL*)(int channel);
// Greater than 0 while `channel` plays.
using SoundIsPlayingFn = int(VESPERON_SOUND_CALL*)(int channel);
// How the start of `stream`, handed to FSOUND_Stream_Play, went: one of soundState…. A sound is
// started behind the call, so whether it really sounds is known a moment later.
using SoundStreamGetOpenStateFn = int(VESPERON_SOUND_CALL*)(void* stream);
// Why the last stream failed to open or start: one of soundError….
using SoundGetErrorFn = int(VESPERON_SOUND_CALL*)();

inline constexpr int soundStateSounding = 0; // it sounds, or it has played to its end
inline constexpr int soundStateUnknown = -1; // no such stream (stopped, replaced, never played)
inline constexpr int soundStateStarting = -2;
inline constexpr int soundStateFailed = -3;

inline constexpr int soundErrorNone = 0;
inline constexpr int soundErrorFile = 1; // the file cannot be opened or read
inline constexpr int soundErrorFormat = 2; // not a sound the decoders play
inline constexpr int soundErrorOutput = 3; // no sound output opens
inline constexpr int soundErrorNoAnswer = 4; // the sound output did not answer in time

// Stream mode flags. The format bits describe raw sample data; encoded data carries its own
// format, so our library reads only the memory and loop bits.
inline constexpr unsigned int soundModeLoopOff = 0x0001;
// Asks for the sound to start again at its end. It is a bit of its own beside soundModeLoopOff,
// not a second value of one setting, so a caller sets one or the other, and a reader must test it
// with & rather than compare the whole mode. Added to soundModeOnce it gives 0x0130 | 0x0002 =
// 0x0132, and for data in memory 0x8132.
inline constexpr unsigned int soundModeLoopNormal = 0x0002;
// A flag saying that raw samples are 16 bits wide. The value 0x0010 happens to be 16 in decimal,
// but it is a single bit and not a width, so another sample size cannot be written in its place.
inline constexpr unsigned int soundMode16Bits = 0x0010;
// States that raw samples have one channel. It is a description and not a request: encoded data
// brings its own channel count and our library does not read this bit, so setting it does not mix
// a stereo sound down to mono.
inline constexpr unsigned int soundModeMono = 0x0020;
// States that raw samples are signed numbers centred on 0. Its value does not follow directly on
// the flag before it: 0x0040 and 0x0080 have no name here, so the next free-looking bit should not
// be taken for this one.
inline constexpr unsigned int soundModeSigned = 0x0100;
// Decides how FSOUND_Stream_Open reads its other arguments. With the bit set, `source` is the
// address of the encoded bytes and `length` must give their number, because such data may contain
// zero bytes and has no end mark. Without it the same pointer is taken for a file name and
// `length` is 0. Forgetting the bit for data in memory would make the library look for a file
// whose name is the first bytes of the sound. The bit combines freely with the loop flags.
inline constexpr unsigned int soundModeMemory = 0x8000;

// The basic mode for a sound that plays a single time. It says so by leaving soundModeLoopNormal
// out, not by setting soundModeLoopOff, so code that wants to know whether a sound repeats must
// test the former. The memory bit is absent too: used alone, this mode makes `source` a file name,
// and data needs soundModeOnce | soundModeMemory, which is 0x8130.
inline constexpr unsigned int soundModeOnce = soundMode16Bits | soundModeMono | soundModeSigned;
// Works out as 0x0010 | 0x0020 | 0x0100 = 0x0130. The mode crosses into a library loaded at run
// time as a bare number, so the program and the library must have been built with the same values;
// this stops an accidental edit of the three format flags from changing the number. It sees only
// their union, so exchanging the values of two of them would still pass, and it does not cover the
// loop and memory bits.
static_assert(soundModeOnce == 0x0130);

} // namespace audio
