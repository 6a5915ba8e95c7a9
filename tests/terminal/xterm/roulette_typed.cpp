// roulette in the terminal it is started in, with one player's start typed for
// it ("1", Enter, "100", Enter), so that it waits at the first bet with its
// table on the graphics screen. For the check in a real xterm; the keys typed
// can be others (ROULETTE_TYPED_KEYS) for a look by hand.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <deque>
#include <memory>

#include "console/console.hpp"
#include "platform/audio_output.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "roulette/roulette_game.hpp"

namespace {

using namespace console::platform;

class TypedFirst : public Platform {
 public:
  TypedFirst(std::unique_ptr<Platform> inner, std::string_view keys) : inner_(std::move(inner)) {
    for (const char c : keys) typed_.push_back(Key{static_cast<std::uint8_t>(c), 0});
  }
  void present(const DisplayFrame& frame) override { inner_->present(frame); }
  void bell() override { inner_->bell(); }
  std::optional<Key> takeKey() override {
    if (typed_.empty()) return inner_->takeKey();
    const Key key = typed_.front();
    typed_.pop_front();
    return key;
  }
  void setLockKeys(std::uint8_t shiftState) override { inner_->setLockKeys(shiftState); }
  Micros now() override { return inner_->now(); }
  void waitForActivity(Micros deadline) override {
    if (typed_.empty()) inner_->waitForActivity(deadline);
  }
  void sleepUntil(Micros deadline) override { inner_->sleepUntil(deadline); }
  void finish(int exitCode) override { inner_->finish(exitCode); }
  std::unique_ptr<AudioOutput> openAudio(ToneSource& player) override { return inner_->openAudio(player); }
  std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) override {
    return inner_->hookClockTick(std::move(onTick));
  }

 private:
  std::unique_ptr<Platform> inner_;
  std::deque<Key> typed_;
};

}  // namespace

int main() {
  // The test reads the cell size it should expect from the window size in pixels.
  if (const char* sizeFile = std::getenv("ROULETTE_TYPED_SIZE_FILE")) {
    winsize size{};
    ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    std::ofstream(sizeFile) << size.ws_col << " " << size.ws_row << " " << size.ws_xpixel << " " << size.ws_ypixel
                            << "\n";
  }
  // Other keys may be given, to look at more of the game by hand.
  const char* keys = std::getenv("ROULETTE_TYPED_KEYS");
  console::Console con(
      std::make_unique<TypedFirst>(std::make_unique<terminal::TerminalPlatform>(
                                       STDIN_FILENO, STDOUT_FILENO, terminal::TerminalOptions::fromEnvironment()),
                                   keys ? keys : "1\r100\r"));
  return con.run(roulette::runRoulette);
}
