// The default audio for every backend: the device if there is one, silence
// with the same timing if not, so the games are paced alike everywhere.
#include "platform/native/audio_outputs.hpp"

namespace console::platform {

std::unique_ptr<AudioOutput> openSystemAudio(ToneSource& player) {
  if (auto device = openSdlAudio(player)) return device;
  return openSilentAudio(player);
}

}  // namespace console::platform
