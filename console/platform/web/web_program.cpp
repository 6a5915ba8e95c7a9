// The program in a browser page: the console on the web platform, and the
// entry points the page's event handlers call while the program waits.
#include <emscripten.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/web/web_platform.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_folder.hpp"
#include "replay/replay_runs.hpp"

namespace console {

namespace {

// The running program's platform; null once its console is gone.
platform::web::WebPlatform* page = nullptr;
// The page writes event strings here: no allocation on the stack of a program that is asleep.
char inputBuffer[256];
std::string screenTextBuffer;
// The last screen's rows and picture, kept for the page after the program has ended.
std::string endedScreenText;
platform::web::CanvasPainter endedPicture;

// The replay the page was given (written there before the program starts), and
// the one it records of every game, offered for download once the game is over.
constexpr const char* givenReplay = "/replay/given.rpl";
constexpr const char* recordedReplay = "/replay/recorded.rpl";

// Whether the page was given a replay to play: 0 no, 1 yes, 2 one it could not fetch.
EM_JS(int, web_replay_given, (), { return consoleReplay.given; });
EM_JS(void, web_replay_stopped, (), { consolePage.finished(); });
EM_JS(void, web_replay_refused, (const char* why), { consoleReplay.refused(UTF8ToString(why)); });
EM_JS(void, web_replay_differs, (), {
  consoleReplay.say('This replay does not fit this game: it ended otherwise than recorded.');
});
EM_JS(void, web_replay_recorded, (const char* path, const char* program), {
  consoleReplay.recorded(UTF8ToString(path), UTF8ToString(program));
});

void keepEndedScreen() {
  endedScreenText = page->screenText();
  endedPicture = page->takePainter();
}

// The game's name: the page names the program after it.
std::string programName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "";
  const std::string path = argv[0];
  return path.substr(path.find_last_of('/') + 1);
}

std::optional<std::vector<std::uint8_t>> readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plays the given replay at its pace; a replay that does not fit says so on the page.
int replay(const std::string& name, const std::function<void(Console&)>& program) {
  using namespace platform::replay;
  const std::optional<std::vector<std::uint8_t>> bytes = readWhole(givenReplay);
  Replay given;
  const std::optional<std::string> why =
      bytes ? whyRefused(*bytes, name, given) : std::optional<std::string>("it cannot be read");
  if (why) {
    web_replay_refused(why->c_str());
    return 3;
  }
  try {
    // The table the recording found, in a folder of its own: the stored one is left alone.
    ReplayFolder folder(given.files);
    const PlayedBack played = playBack(given, makeDefaultPlatform(), program, keepEndedScreen);
    page = nullptr;
    if (played.stopped) {
      // Stopped with Esc: the page ends there, as when a program ends.
      web_replay_stopped();
      return 0;
    }
    if (!played.fits) {
      web_replay_differs();
      return 1;
    }
    return played.exitStatus;
  } catch (const std::exception& e) {
    page = nullptr;
    web_replay_refused(e.what());
    return 3;
  }
}

// Plays the game as usual, recording it when the page can keep the recording.
int playRecorded(const std::string& name, const std::function<void(Console&)>& program, const ProgramFacts& facts) {
  using namespace platform::replay;
  std::unique_ptr<platform::Platform> machine = makeDefaultPlatform();
  const int fd = ::open(recordedReplay, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int exitCode = 0;
  if (fd < 0) {
    Console con(std::move(machine));
    exitCode = con.run(program);
    keepEndedScreen();
  } else {
    auto recorder =
        std::make_unique<Recorder>(*machine, fd, ReplayHeader{name, programVersion(), "web"}, facts.keptFiles);
    Console con(std::make_unique<ReplayPlatform>(std::move(machine), std::move(recorder), true, false));
    exitCode = con.run(program);
    keepEndedScreen();
  }
  page = nullptr;
  if (fd >= 0) web_replay_recorded(recordedReplay, name.c_str());
  return exitCode;
}

}  // namespace

std::unique_ptr<platform::Platform> makeDefaultPlatform() {
  auto platform = std::make_unique<platform::web::WebPlatform>();
  page = platform.get();
  return platform;
}

int runProgram(const std::function<void(Console&)>& program) {
  int exitCode = 0;
  {
    Console con(makeDefaultPlatform());
    exitCode = con.run(program);
    keepEndedScreen();
  }
  page = nullptr;
  return exitCode;
}

// A page has no command line: it records every game, or plays the replay it was given.
int runProgram(int argc, char** argv, const std::function<void(Console&)>& program, const ProgramFacts& facts) {
  const std::string name = programName(argc, argv);
  switch (web_replay_given()) {
    case 0:
      return playRecorded(name, program, facts);
    case 1:
      return replay(name, program);
    default:
      return 3;  // the page has said why
  }
}

// A page keeps no replays of its own beside the score table (it has no way to
// ask for one by its entry); each game's replay is offered for download.
bool keepReplay(const std::string&) { return false; }
bool isRecorded() { return false; }

}  // namespace console

extern "C" {

EMSCRIPTEN_KEEPALIVE char* webInputBuffer() { return console::inputBuffer; }

// The buffer holds the event's code and key, each ended by a NUL.
// Returns whether it was a PC key, whose browser action the page then suppresses.
EMSCRIPTEN_KEEPALIVE int webKeyDown(int modifiers) {
  if (console::page == nullptr) return 0;
  console::inputBuffer[sizeof console::inputBuffer - 1] = '\0';
  const char* code = console::inputBuffer;
  const std::size_t codeLength = std::strlen(code);
  const char* key = codeLength + 1 < sizeof console::inputBuffer ? code + codeLength + 1 : "";
  return console::page->keyDown(code, key, modifiers) ? 1 : 0;
}

// The buffer holds a piece of text ended by a NUL; together: part of text that came at once.
EMSCRIPTEN_KEEPALIVE void webTextTyped(int together) {
  if (console::page == nullptr) return;
  console::inputBuffer[sizeof console::inputBuffer - 1] = '\0';
  console::page->textTyped(console::inputBuffer, together != 0);
}

EMSCRIPTEN_KEEPALIVE void webPointer(int kind, double x, double y, double w, double h) {
  if (console::page != nullptr) console::page->pointer(kind, x, y, w, h);
}

EMSCRIPTEN_KEEPALIVE void webCanvasResized() {
  if (console::page != nullptr) {
    console::page->canvasResized();
  } else {
    console::endedPicture.repaint();
  }
}

EMSCRIPTEN_KEEPALIVE void webGamepadsConnected(int connected) {
  if (console::page != nullptr) console::page->gamepadsConnected(connected != 0);
}

EMSCRIPTEN_KEEPALIVE const char* webScreenText() {
  console::screenTextBuffer = console::page != nullptr ? console::page->screenText() : console::endedScreenText;
  return console::screenTextBuffer.c_str();
}
}
