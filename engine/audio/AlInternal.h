// Private to engine/audio: the OpenAL headers and small helpers shared by its .cpp files.
// Never included from a public header.
#pragma once

#ifndef AL_ALEXT_PROTOTYPES
#define AL_ALEXT_PROTOTYPES
#endif
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#else
// The browser's OpenAL (on Web Audio) has none of OpenAL Soft's extension headers; it takes
// float samples under these format names (AL_EXT_float32).
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif
