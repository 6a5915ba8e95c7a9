// The program in a browser page: the console on the web platform, and the
// entry points the page's event handlers call while the program waits.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "console/console.hpp"
#include "platform/web/web_platform.hpp"
#include "programs/web_replays.hpp"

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
  const int exitCode = programs::runOnPage(programName(argc, argv), program, facts,
                                           {[] { return makeDefaultPlatform(); }, keepEndedScreen});
  page = nullptr;
  return exitCode;
}

// A page keeps no replays of its own beside the score table (it has no way to
// ask for one by its entry); each game's replay is offered for download.
bool keepReplay(int, const std::string&) { return false; }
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
