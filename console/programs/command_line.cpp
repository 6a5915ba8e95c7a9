#include "programs/command_line.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "programs/cast_platform.hpp"
#include "programs/gif_platform.hpp"
#include "replay/key_names.hpp"
#include "replay/recorded_answers.hpp"
#include "replay/recorder.hpp"
#include "replay/recording_file.hpp"
#include "replay/replay_folder.hpp"
#include "replay/replay_platform.hpp"
#include "replay/replay_runs.hpp"

namespace console::programs {

using namespace platform;
using namespace platform::replay;

namespace {

// The game's own name, the same in every edition.
std::string programName() {
  std::string name = program_invocation_short_name;
  constexpr std::string_view window = "-window";
  if (name.size() > window.size() && name.ends_with(window)) name.resize(name.size() - window.size());
  return name;
}

struct Options {
  enum class Mode { play, record, replay } mode = Mode::play;
  const char* file = nullptr;
  bool screens = false;
  const char* cast = nullptr;
  const char* gif = nullptr;
};

int usage(const ProgramFacts& facts) {
  const std::string name = programName();
  const std::string replay = facts.replayOption.empty() ? "--replay FILE"
                                                        : "{--replay FILE | " + facts.replayOption + "}";
  std::fprintf(stderr, "usage: %s [--record FILE | %s [--screens | --cast OUT | --gif OUT]]\n", name.c_str(),
               replay.c_str());
  return usageStatus;
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--record" && hasValue && o.mode == Options::Mode::play) {
      o.mode = Options::Mode::record;
      o.file = argv[++i];
    } else if (arg == "--replay" && hasValue && o.mode == Options::Mode::play) {
      o.mode = Options::Mode::replay;
      o.file = argv[++i];
    } else if (arg == "--screens" && !o.screens) {
      o.screens = true;
    } else if (arg == "--cast" && hasValue && !o.cast) {
      o.cast = argv[++i];
    } else if (arg == "--gif" && hasValue && !o.gif) {
      o.gif = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  const int exports = (o.screens ? 1 : 0) + (o.cast ? 1 : 0) + (o.gif ? 1 : 0);
  if (exports > 1 || (exports == 1 && o.mode != Options::Mode::replay)) return std::nullopt;
  return o;
}

int play(const Edition& edition, const std::function<void(Console&)>& program) {
  std::unique_ptr<Platform> machine = edition.makePlatform();
  if (!machine) return usageStatus;
  Console con(std::move(machine));
  return con.run(program);
}

// The recording a program keeps its replays from, while it runs.
Recorder* keeping = nullptr;

// Records into the file asked for, or, for a program that keeps replays of its
// own, into memory. The file is touched only once the backend stands, and
// replaced only by a whole recording.
int record(const Options& o, const Edition& edition, const std::function<void(Console&)>& program,
           const ProgramFacts& facts) {
  if (o.file) {
    if (const auto why = whyNotRecordedAt(o.file, facts.keptFiles)) {
      std::fprintf(stderr, "%s: %s\n", programName().c_str(), why->c_str());
      return usageStatus;
    }
  }
  std::unique_ptr<Platform> machine = edition.makePlatform();
  if (!machine) return usageStatus;
  const FileBeside beside = o.file ? newFileBeside(o.file) : FileBeside{memfd_create("replay", MFD_CLOEXEC), ""};
  if (beside.fd < 0 && !o.file) {
    Console con(std::move(machine));
    return con.run(program);
  }
  if (beside.fd < 0) {
    const int error = errno;
    machine.reset();
    std::fprintf(stderr, "%s: cannot write %s: %s\n", programName().c_str(), o.file, std::strerror(error));
    return usageStatus;
  }
  auto recorder = std::make_unique<Recorder>(
      *machine, beside.fd, ReplayHeader{programName(), programVersion(), edition.name}, facts.keptFiles);
  Recorder& recording = *recorder;
  if (o.file) {
    recorder->keepWholeAt(beside.path, o.file);
    recorder->armSignals();
  }
  keeping = recorder.get();
  int status = 0;
  std::string notWritten;
  {
    Console con(std::make_unique<ReplayPlatform>(std::move(machine), std::move(recorder), true, false));
    struct StopKeeping {
      ~StopKeeping() { keeping = nullptr; }
    } stop;
    status = con.run(program);
    if (o.file && recording.writeError() != 0) notWritten = recording.notWrittenLine();
  }
  // Said once the backend has handed the terminal back.
  if (notWritten.empty()) return status;
  std::fputs(notWritten.c_str(), stderr);
  return notRecordedStatus;
}

// Reads and checks a replay for this program; says why not in one line.
bool load(const char* file, Replay& replay) {
  const std::string name = programName();
  if (auto why = whyRefused(file, name, replay)) {
    std::fprintf(stderr, "%s: %s is refused: %s\n", name.c_str(), file, why->c_str());
    return false;
  }
  return true;
}

void printScreen(const std::vector<std::string>& rows) {
  for (int i = 0; i < 25; ++i) std::printf("%s\n", i < static_cast<int>(rows.size()) ? rows[i].c_str() : "");
}

// The status that says how a replayed run came out, said on stderr unless it fits.
int statusOf(const Outcome& outcome, const Replay& replay, int fitting) {
  if (outcome.kind == Outcome::Kind::fits) return fitting;
  std::fprintf(stderr, "%s: %s\n", programName().c_str(), outcomeLine(outcome, replay).c_str());
  return outcome.kind == Outcome::Kind::cut ? cutStatus : differsStatus;
}

// Runs the replay on the virtual clock, shown on the given platform (a headless
// one, or one that exports what it is shown); with printScreens, prints the
// screen at each key and at the end.
int atOnce(const Replay& replay, const std::function<void(Console&)>& program, std::unique_ptr<Platform> shownOn,
           bool printScreens) {
  auto owned = std::make_unique<RecordedAnswers>(replay, nullptr);
  RecordedAnswers& answers = *owned;
  auto layerOwned = std::make_unique<ReplayPlatform>(std::move(shownOn), std::move(owned), false, printScreens);
  ReplayPlatform& layer = *layerOwned;
  int keyNumber = 0;
  if (printScreens)
    answers.onKey = [&](const Key& key) {
      std::printf("--- key %d at %s s: %s ---\n", ++keyNumber, secondsIn(replay, layer.answered()).c_str(),
                  keyName(key).c_str());
      printScreen(layer.shownRows());
    };
  Outcome outcome;
  {
    Console con(std::move(layerOwned));
    outcome = runReplayed(con, program, replay, answers, layer);
    if (printScreens && (outcome.exitStatus || outcome.kind == Outcome::Kind::cut)) {
      if (outcome.kind == Outcome::Kind::cut) {
        std::printf("--- end: the recording is cut here, at %s s ---\n", secondsIn(replay, replay.lastReading).c_str());
      } else if (replay.end.endsHere) {
        std::printf("--- end: the recording ends here ---\n");
      } else {
        std::printf("--- end: exit status %d ---\n", *outcome.exitStatus);
      }
      printScreen(layer.shownRows());
    }
  }
  std::fflush(stdout);
  return statusOf(outcome, replay, 0);
}

// The replay's own current directory, or says why there is none.
bool enterFolder(const Replay& replay, std::optional<ReplayFolder>& folder) {
  try {
    folder.emplace(replay.files);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), e.what());
    return false;
  }
}

int playBack(const Replay& replay, const Edition& edition, const std::function<void(Console&)>& program) {
  std::unique_ptr<Platform> machine = edition.makePlatform();
  if (!machine) return usageStatus;
  // Made once the backend stands, so that an ending signal removes it before
  // the backend's own handler hands the terminal back.
  std::optional<ReplayFolder> folder;
  if (!enterFolder(replay, folder)) return refusedStatus;
  const PlayedBack played = platform::replay::playBack(replay, std::move(machine), program);
  if (played.stopped) return 0;
  return statusOf(played.outcome, replay, played.outcome.exitStatus.value_or(0));
}

}  // namespace

int runCommandLine(int argc, char** argv, const Edition& edition, const std::function<void(Console&)>& program,
                   const ProgramFacts& facts) {
  // As the terminal does: a write past the file-size limit fails, and is said, instead of ending the program.
  ::signal(SIGXFSZ, SIG_IGN);
  const std::optional<Options> options = parse(argc, argv);
  if (!options) return usage(facts);
  switch (options->mode) {
    case Options::Mode::play:
      return facts.keepsReplays ? record(*options, edition, program, facts) : play(edition, program);
    case Options::Mode::record: return record(*options, edition, program, facts);
    case Options::Mode::replay: {
      Replay replay;
      if (!load(options->file, replay)) return refusedStatus;
      if (!options->screens && !options->cast && !options->gif) return playBack(replay, edition, program);
      // Named from here: the replay runs in a folder of its own.
      const std::string cast = options->cast ? std::filesystem::absolute(options->cast).string() : "";
      const std::string gifPath = options->gif ? std::filesystem::absolute(options->gif).string() : "";
      std::optional<ReplayFolder> folder;
      if (!enterFolder(replay, folder)) return refusedStatus;
      if (options->screens) {
        return atOnce(replay, program, std::make_unique<HeadlessPlatform>(replay.header.start), true);
      }
      if (options->cast) {
        std::FILE* out = std::fopen(cast.c_str(), "w");
        if (out == nullptr) {
          std::fprintf(stderr, "%s: cannot write %s: %s\n", programName().c_str(), options->cast, std::strerror(errno));
          return usageStatus;
        }
        const int status = atOnce(replay, program,
                                  std::make_unique<CastPlatform>(out, replay.header.start, programName() + " replay"),
                                  false);
        return std::fclose(out) == 0 ? status : usageStatus;
      }
      if (options->gif) {
        std::unique_ptr<GifPlatform> gif;
        try {
          gif = std::make_unique<GifPlatform>(gifPath, replay.header.start);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s: %s\n", programName().c_str(), e.what());
          return usageStatus;
        }
        return atOnce(replay, program, std::move(gif), false);
      }
    }
  }
  return usageStatus;
}

}  // namespace console::programs

namespace console {

bool isRecorded() { return programs::keeping != nullptr; }

bool keepReplay(int folder, const std::string& name) {
  if (programs::keeping == nullptr) {
    errno = EBADF;
    return false;
  }
  return programs::keeping->keepAs(folder, name);
}

}  // namespace console
