// The tone player as an SDL audio callback: the device pulls samples and the
// player takes each queued entry on the sample where the one before it ends.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/audio/audio_outputs.hpp"
#include "tone_queue.hpp"

namespace console::platform {

namespace {

// Audio libraries complain on stderr when there is no sound card; a game on a
// terminal must not show that, so stderr is parked on /dev/null meanwhile.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

void quietLog(void*, int, SDL_LogPriority, const char*) {}

class SdlAudio : public AudioOutput {
 public:
  explicit SdlAudio(SDL_AudioDeviceID device) : device_(device) {}
  ~SdlAudio() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void started() override {}

  static void callback(void* user, Uint8* stream, int length) {
    auto& player = *static_cast<TonePlayer*>(user);
    player.render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
  }

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudio(TonePlayer& player) {
  // SDL would otherwise take over SIGINT and SIGTERM, which the backends handle.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietStderr quiet;
  SDL_LogSetOutputFunction(quietLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::callback;
  want.userdata = &player;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts if the device differs, so a unit stays 120 samples.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto output = std::make_unique<SdlAudio>(device);
  SDL_PauseAudioDevice(device, 0);
  return output;
}

}  // namespace console::platform
