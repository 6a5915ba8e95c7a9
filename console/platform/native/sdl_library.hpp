// SDL2's audio calls, taken from the SDL library at run time (dlopen) when a
// program first needs sound. A terminal program so starts without SDL and the
// display libraries SDL is linked with, builds without SDL's development files,
// and plays silently where SDL is not installed. SDL2 keeps these calls and the
// layout of SDL_AudioSpec stable across its 2.x releases.
#pragma once

#include <cstdint>

namespace console::platform::sdl {

using AudioDeviceId = std::uint32_t;
using AudioCallback = void (*)(void* userdata, std::uint8_t* stream, int length);
using LogOutput = void (*)(void* userdata, int category, int priority, const char* message);

struct AudioSpec {
  int freq = 0;
  std::uint16_t format = 0;
  std::uint8_t channels = 0;
  std::uint8_t silence = 0;
  std::uint16_t samples = 0;
  std::uint16_t padding = 0;
  std::uint32_t size = 0;
  AudioCallback callback = nullptr;
  void* userdata = nullptr;
};

inline constexpr std::uint32_t initAudio = 0x10;
inline constexpr std::uint16_t audioS16System = 0x8010;  // signed 16-bit, little-endian (x86, ARM)
inline constexpr const char* noSignalHandlersHint = "SDL_NO_SIGNAL_HANDLERS";

struct Library {
  int (*setHint)(const char* name, const char* value);
  void (*logSetOutputFunction)(LogOutput output, void* userdata);
  int (*initSubSystem)(std::uint32_t flags);
  void (*quitSubSystem)(std::uint32_t flags);
  AudioDeviceId (*openAudioDevice)(const char* device, int isCapture, const AudioSpec* desired, AudioSpec* obtained,
                                   int allowedChanges);
  void (*pauseAudioDevice)(AudioDeviceId device, int pauseOn);
  void (*closeAudioDevice)(AudioDeviceId device);
};

// The library, loaded on the first call; null where it cannot be loaded.
const Library* library();

}  // namespace console::platform::sdl
