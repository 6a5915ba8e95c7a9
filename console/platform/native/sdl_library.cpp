/*
 * Opens the SDL2 library at run time and fills one table with its audio calls, handed out only
 * when every call was found. The outcome of the first library() call, null included, is kept for
 * the rest of the run.
 */
#include "platform/native/sdl_library.hpp"

#include <dlfcn.h>

#include <cstddef>

#include "platform/native/loaded_calls.hpp"

#if __has_include(<SDL.h>)
// Where SDL's own header is at hand, the build checks the layout against it.
#include <SDL.h>
// SDL reads and writes this struct through a pointer, so a field at another offset would give it a
// wrong callback or userdata.
static_assert(sizeof(console::platform::sdl::AudioSpec) == sizeof(SDL_AudioSpec));
static_assert(offsetof(console::platform::sdl::AudioSpec, samples) == offsetof(SDL_AudioSpec, samples));
static_assert(offsetof(console::platform::sdl::AudioSpec, callback) == offsetof(SDL_AudioSpec, callback));
static_assert(offsetof(console::platform::sdl::AudioSpec, userdata) == offsetof(SDL_AudioSpec, userdata));
static_assert(console::platform::sdl::initAudio == SDL_INIT_AUDIO);
static_assert(console::platform::sdl::audioS16System == AUDIO_S16SYS);
#endif

namespace console::platform::sdl {

namespace {

const Library* load() {
  // A program that links SDL (the window programs) gets the copy it has.
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  // Static, since callers keep the pointer; on success the handle stays open, or the calls in the
  // table would dangle.
  static Library sdl;
  if (takeCall(handle, "SDL_SetHint", sdl.setHint) &&
      takeCall(handle, "SDL_LogSetOutputFunction", sdl.logSetOutputFunction) &&
      takeCall(handle, "SDL_InitSubSystem", sdl.initSubSystem) &&
      takeCall(handle, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
      takeCall(handle, "SDL_OpenAudioDevice", sdl.openAudioDevice) &&
      takeCall(handle, "SDL_PauseAudioDevice", sdl.pauseAudioDevice) &&
      takeCall(handle, "SDL_CloseAudioDevice", sdl.closeAudioDevice)) {
    return &sdl;
  }
  dlclose(handle);
  return nullptr;
}

}  // namespace

const Library* library() {
  static const Library* const loaded = load();
  return loaded;
}

}  // namespace console::platform::sdl
