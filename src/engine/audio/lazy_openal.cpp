// The sound stack, opened when a sound device or the mixing context is first
// needed. The forwarders are written by scripts/lazy_stubs.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/os/lazy_library.h"

namespace {
// Defines the OpenAL and ALC entry points the program calls under their usual names, each one a
// forwarder tied to a single shared library object. A call such as alSourcePlay lands in its
// forwarder here, which is handed that object along with the call's own arguments. The headers are
// included for their types and constants, and because they declare the same functions, a forwarder
// whose signature drifts from them should fail to compile.
hvx::LazyLibrary& openal_library() {
    // A function-local static is built on the first call, not at program start, so a forwarder
    // reached from another file's static initialiser still finds it constructed. Later calls get
    // the same object, and C++ makes that first construction happen once even when threads race
    // for it.
    static hvx::LazyLibrary lib("sound", {"libopenal.so.1"});
    return lib;
}
} // namespace

// Each entry gives the return type, the name, the typed parameters and then the same parameters as
// bare names, which must stay in the same order. alGetError alone carries a further value,
// AL_INVALID_OPERATION: AL_NO_ERROR is zero, so a plain zero from it would read as success to code
// that checks for errors after a call.
HVX_LAZY_CALL(openal_library(), void, alBufferData, (ALuint buffer, ALenum format, const ALvoid *data, ALsizei size, ALsizei freq), (buffer, format, data, size, freq))
HVX_LAZY_CALL(openal_library(), void, alDeleteBuffers, (ALsizei n, const ALuint *buffers), (n, buffers))
HVX_LAZY_CALL(openal_library(), void, alDeleteSources, (ALsizei n, const ALuint *sources), (n, sources))
HVX_LAZY_CALL(openal_library(), void, alDistanceModel, (ALenum distanceModel), (distanceModel))
HVX_LAZY_CALL(openal_library(), void, alGenBuffers, (ALsizei n, ALuint *buffers), (n, buffers))
HVX_LAZY_CALL(openal_library(), void, alGenSources, (ALsizei n, ALuint *sources), (n, sources))
HVX_LAZY_CALL(openal_library(), ALenum, alGetError, (void), (), AL_INVALID_OPERATION)
HVX_LAZY_CALL(openal_library(), void, alGetSourcef, (ALuint source, ALenum param, ALfloat *value), (source, param, value))
HVX_LAZY_CALL(openal_library(), void, alGetSourcei, (ALuint source, ALenum param, ALint *value), (source, param, value))
HVX_LAZY_CALL(openal_library(), void, alListener3f, (ALenum param, ALfloat value1, ALfloat value2, ALfloat value3), (param, value1, value2, value3))
HVX_LAZY_CALL(openal_library(), void, alListenerf, (ALenum param, ALfloat value), (param, value))
HVX_LAZY_CALL(openal_library(), void, alListenerfv, (ALenum param, const ALfloat *values), (param, values))
HVX_LAZY_CALL(openal_library(), void, alSource3f, (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3), (source, param, value1, value2, value3))
HVX_LAZY_CALL(openal_library(), void, alSourcePause, (ALuint source), (source))
HVX_LAZY_CALL(openal_library(), void, alSourcePlay, (ALuint source), (source))
HVX_LAZY_CALL(openal_library(), void, alSourceQueueBuffers, (ALuint source, ALsizei nb, const ALuint *buffers), (source, nb, buffers))
HVX_LAZY_CALL(openal_library(), void, alSourceStop, (ALuint source), (source))
HVX_LAZY_CALL(openal_library(), void, alSourceUnqueueBuffers, (ALuint source, ALsizei nb, ALuint *buffers), (source, nb, buffers))
HVX_LAZY_CALL(openal_library(), void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
HVX_LAZY_CALL(openal_library(), void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
HVX_LAZY_CALL(openal_library(), ALCboolean, alcCloseDevice, (ALCdevice *device), (device))
HVX_LAZY_CALL(openal_library(), ALCcontext*, alcCreateContext, (ALCdevice *device, const ALCint* attrlist), (device, attrlist))
HVX_LAZY_CALL(openal_library(), void, alcDestroyContext, (ALCcontext *context), (context))
HVX_LAZY_CALL(openal_library(), void, alcGetIntegerv, (ALCdevice *device, ALCenum param, ALCsizei size, ALCint *values), (device, param, size, values))
HVX_LAZY_CALL(openal_library(), void*, alcGetProcAddress, (ALCdevice *device, const ALCchar *funcname), (device, funcname))
HVX_LAZY_CALL(openal_library(), ALCboolean, alcIsExtensionPresent, (ALCdevice *device, const ALCchar *extname), (device, extname))
HVX_LAZY_CALL(openal_library(), ALCboolean, alcMakeContextCurrent, (ALCcontext *context), (context))
HVX_LAZY_CALL(openal_library(), ALCdevice*, alcOpenDevice, (const ALCchar *devicename), (devicename))
