// Private to engine/audio: the OpenAL headers and small helpers shared by its .cpp files.
// Never included from a public header.
#pragma once

#ifndef AL_ALEXT_PROTOTYPES
#define AL_ALEXT_PROTOTYPES
#endif
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
