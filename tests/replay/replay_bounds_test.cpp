// Replay files made to hurt the machine that reads them: whatever their
// streams hold, a file is refused or read within its budget of answers (64 a
// byte of its streams, and 2^20 more), held in no more memory than its own
// size, and a replayed run is given no more answers than that budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "replay/replay_runs.hpp"
#include "support/replay_recording.hpp"

using console::Console;
using console::platform::HeadlessPlatform;
using console::platform::seconds;
using namespace console::platform::replay;
using namespace testing_support;

namespace {

constexpr console::platform::Micros start = seconds(100);

Bytes replayOf(const Bytes& clock, const Bytes& keys, const Bytes& pen) {
  Bytes file = headerBytes({"probe", programVersion(), "headless", start});
  for (const Bytes& chunk : {dataChunk(clock, keys, pen), endChunk({})})
    file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

// Stream items: a new clock reading one millisecond on, and runs of n more.
constexpr std::uint8_t aMillisecondOn = 5;
void clockRepeats(Bytes& out, std::uint64_t n) { putVarint(out, (n - 1) << 1); }
void emptyPolls(Bytes& out, std::uint64_t n) { putVarint(out, n << 1); }
void penRepeats(Bytes& out, std::uint64_t n) { putVarint(out, (n - 1) << 2); }

std::optional<std::string> refusal(const Bytes& file, Replay& replay) { return readReplay(file, replay); }

struct Crafted {
  const char* what;
  Bytes clock, keys, pen;
};

TEST(ReplayBounds, RefusesRunsLongerThanItsBytesCouldHold) {
  constexpr std::uint64_t huge = std::uint64_t{1} << 61;
  Crafted crafted[] = {
      {"one clock reading 2^61 times", {aMillisecondOn}, {}, {}},
      {"2^61 polls that found no key", {aMillisecondOn}, {}, {}},
      {"one pen reading 2^61 times", {aMillisecondOn}, {}, {1}},
      {"clock runs that add up past 2^64", {aMillisecondOn}, {}, {}},
  };
  clockRepeats(crafted[0].clock, huge);
  emptyPolls(crafted[1].keys, huge);
  penRepeats(crafted[2].pen, huge);
  for (int i = 0; i < 9; ++i) clockRepeats(crafted[3].clock, huge);
  for (const Crafted& c : crafted) {
    Replay replay;
    const auto why = refusal(replayOf(c.clock, c.keys, c.pen), replay);
    ASSERT_TRUE(why) << c.what;
    EXPECT_TRUE(why->find("more answers than a recording of its size could") != std::string::npos ||
                why->find("too long") != std::string::npos)
        << c.what << ": " << *why;
  }
}

// Readings the console and the pacer could not add to without overflowing.
TEST(ReplayBounds, RefusesClockReadingsOutOfRange) {
  for (const console::platform::Micros reading : {latestReading + clockQuantum, -clockQuantum}) {
    ClockWriter clock(start);
    clock.add(start);
    clock.add(reading);
    clock.close();
    Replay replay;
    const auto why = refusal(replayOf(clock.bytes, {}, {}), replay);
    ASSERT_TRUE(why) << reading;
    EXPECT_NE(why->find("out of range"), std::string::npos) << *why;
  }
  ClockWriter clock(start);
  clock.add(start);
  clock.add(latestReading);
  clock.close();
  Replay replay;
  EXPECT_FALSE(refusal(replayOf(clock.bytes, {}, {}), replay)) << "the latest reading itself";
}

TEST(ReplayBounds, HoldsAnswersUpToItsBudgetAndNotOneMore) {
  // One reading and its repeats: 5 bytes of clock whatever the count here.
  const std::uint64_t budget = answerBudget(5);
  for (const std::uint64_t answers : {budget, budget + 1}) {
    Bytes clock{aMillisecondOn};
    clockRepeats(clock, answers - 1);
    ASSERT_EQ(clock.size(), 5u);
    Replay replay;
    const auto why = refusal(replayOf(clock, {}, {}), replay);
    EXPECT_EQ(!why, answers == budget) << answers << ": " << why.value_or("read");
    if (!why) {
      EXPECT_EQ(replay.answers, budget);
    }
  }
}

// 63 MB (under the 64 MB a replay may be) of one kind of item, as densely as
// its bytes allow or more: refused at once, or read with no more answers than
// its budget, held in no more than its own size.
TEST(ReplayBounds, A63MegabyteFileOfOneKindOfItemIsReadWithinItsBudget) {
  constexpr std::size_t size = 63 << 20;
  const auto fill = [](Bytes& stream, const std::function<void(Bytes&)>& item) {
    while (stream.size() < size) item(stream);
  };
  struct Kind {
    const char* what;
    std::function<void(Crafted&)> make;
    bool read;
  };
  const Kind kinds[] = {
      {"clock readings, 65 to 2 bytes",
       [&](Crafted& c) {
         fill(c.clock, [](Bytes& s) {
           s.push_back(aMillisecondOn);
           clockRepeats(s, 64);
         });
       },
       true},
      {"polls that found no key, 63 a byte", [&](Crafted& c) { fill(c.keys, [](Bytes& s) { emptyPolls(s, 63); }); },
       true},
      {"keys", [&](Crafted& c) { fill(c.keys, [](Bytes& s) {
                                   s.insert(s.end(), {1, 'a', 30});
                                 }); }, true},
      {"pen readings, 32 a byte",
       [&](Crafted& c) {
         c.pen.push_back(1);
         fill(c.pen, [](Bytes& s) { penRepeats(s, 32); });
       },
       true},
      {"polls that found no key, 8191 to 2 bytes",
       [&](Crafted& c) { fill(c.keys, [](Bytes& s) { emptyPolls(s, 8191); }); }, false},
  };
  for (const Kind& kind : kinds) {
    Crafted c{kind.what, {aMillisecondOn}, {}, {}};
    kind.make(c);
    const std::string path = temporaryPath("big.rpl");
    {
      const Bytes file = replayOf(c.clock, c.keys, c.pen);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    const std::uint64_t fileSize = std::filesystem::file_size(path);
    ASSERT_LT(fileSize, largestReplay) << kind.what;
    Replay replay;
    const auto why = whyRefused(path.c_str(), "probe", replay);
    std::filesystem::remove(path);
    EXPECT_EQ(!why, kind.read) << kind.what << ": " << why.value_or("read");
    if (why) continue;
    EXPECT_GT(replay.answers, fileSize / 4) << kind.what;
    EXPECT_LE(replay.answers, replay.budget) << kind.what;
    EXPECT_LE(replay.budget, answersPerByte * fileSize + freeAnswers) << kind.what;
    const std::size_t held = replay.clock.capacity() + replay.keys.capacity() + replay.pen.capacity();
    EXPECT_LE(held, fileSize) << kind.what;
  }
}

struct Played {
  Outcome outcome;
  std::uint64_t given = 0;
};

Played playHeadless(const Replay& replay, const std::function<void(Console&)>& flow) {
  auto owned = std::make_unique<RecordedAnswers>(replay, nullptr);
  RecordedAnswers& answers = *owned;
  auto layerOwned =
      std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(start), std::move(owned), false, false);
  ReplayPlatform& layer = *layerOwned;
  Console con(std::move(layerOwned));
  Played played;
  played.outcome = runReplayed(con, flow, replay, answers, layer);
  played.given = answers.given();
  return played;
}

// One clock reading as often as the budget allows.
Replay aStandingClock() {
  Bytes clock{aMillisecondOn};
  clockRepeats(clock, answerBudget(5) - 1);
  Replay replay;
  EXPECT_FALSE(refusal(replayOf(clock, {}, {}), replay));
  return replay;
}

// A program asking past its replay's answers, polling for a key that never
// comes, stops within a few dozen of its budget.
TEST(ReplayBounds, AReplayedRunIsGivenNoMoreAnswersThanItsBudget) {
  const Replay replay = aStandingClock();
  const Played played = playHeadless(replay, [](Console& c) {
    while (c.pollKey().empty()) {
    }
  });
  EXPECT_EQ(played.outcome.kind, Outcome::Kind::differs);
  EXPECT_NE(played.outcome.why.find("more answers than its recording could hold"), std::string::npos)
      << played.outcome.why;
  EXPECT_GT(played.given, replay.budget);
  EXPECT_LE(played.given, replay.budget + 256);
}

// A program waiting for the clock to move, as every game does, sleeps between
// its readings: a clock that stands still through a few sleeps in a row is no
// recording's, and the run stops there, long before its budget.
TEST(ReplayBounds, AClockStandingStillThroughSleepsLeavesTheRecording) {
  const Replay replay = aStandingClock();
  const Played played = playHeadless(replay, [](Console& c) {
    const float from = c.secondsSinceMidnight();
    while (c.secondsSinceMidnight() - from < 1.0f) {
    }
  });
  EXPECT_EQ(played.outcome.kind, Outcome::Kind::differs);
  EXPECT_NE(played.outcome.why.find("stood still through its sleeps"), std::string::npos) << played.outcome.why;
  EXPECT_LT(played.given, 5000u);
}

}  // namespace
