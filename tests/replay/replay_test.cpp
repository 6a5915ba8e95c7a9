// Recording a run and replaying it: the replay takes the same path (the same
// screens at the same keys, the same end), and a file that is not a whole
// replay of this format is refused with a reason, never read in part.
#include <gtest/gtest.h>

#include <random>

#include "replay/answer_streams.hpp"
#include "replay/crc32.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_runs.hpp"
#include "support/replay_recording.hpp"

using console::Console;
using console::platform::HeadlessPlatform;
using console::platform::Key;
using console::platform::seconds;
using namespace console::platform::replay;
using namespace testing_support;

namespace {

// Keys, the clock, the pen and background tones, all deciding what it shows:
// each key is shown with the tick it came at; a touch prints where; q ends.
void keysClockAndPen(Console& c) {
  c.printString("READY");
  c.playMusic("mbt255l14");
  c.penOn();
  int touches = 0;
  // The handler prints on row 20, which the key lines below never reach, so the last touch stays
  // readable to the end. Its count tells a touch that was lost or answered twice.
  c.setPenHandler([&]() -> std::optional<console::ResumePoint> {
    ++touches;
    c.locate(20, 1);
    c.printString("touch " + std::to_string(touches) + " at " + std::to_string(c.penQuery(6)) + "," +
                  std::to_string(c.penQuery(7)) + "  ");
    return std::nullopt;
  });
  int line = 2;
  for (;;) {
    c.checkEvents();
    const console::KeyString key = c.pollKey();
    if (key.empty()) {
      // Reading the clock at every empty poll fills the recording with clock answers between the
      // keys, not only at them.
      c.secondsSinceMidnight();
      continue;
    }
    // The q ends the loop before anything is printed or played for it, but it is still a key with
    // a screen of its own.
    if (key == "q") break;
    c.playMusic("n30n32n34");
    c.locate(line++ % 18 + 1, 1);
    // The line shows the clock and a random number beside the key, so a wrong answer to either
    // changes the screen. The cast keeps a byte above 127 from printing as a negative number.
    c.printString(std::to_string(key.size()) + " " + std::to_string(static_cast<unsigned char>(key.back())) + " at " +
                  console::Console::formatNumber(c.secondsSinceMidnight()) + " rnd " +
                  console::Console::formatNumber(c.randomUnit()));
  }
  c.penOff();
  c.printString("BYE");
}

// Seven keys, a, b, an extended one, x, y, z and q, with two touches between them. Three keys come
// at once and the pauses range from 21 ms to 2.9 s.
void irregularScript(HeadlessPlatform& p) {
  p.after(seconds(0.31)).type("a").after(seconds(0.07)).type("b");
  p.after(seconds(1.13)).extended(75).touch(5, 9, seconds(0.15));
  p.after(seconds(0.021)).type("xyz").after(seconds(2.9)).touch(12, 40);
  p.after(seconds(0.5)).type("q");
}

// The message reads *error only when the expectation fails, that is, when there is an error to
// read.
Replay readBack(const std::string& path) {
  Replay replay;
  const std::vector<std::uint8_t> bytes = fileBytes(path);
  const auto error = readReplay(bytes, replay);
  EXPECT_FALSE(error) << *error;
  return replay;
}

TEST(Replay, TakesTheSamePathWithTheSameScreensAtEachKey) {
  const std::string path = temporaryPath("same-path.rpl");
  const RecordedRun recorded = recordHeadless(path, "probe", irregularScript, keysClockAndPen);
  ASSERT_EQ(recorded.exitStatus, 0);
  // The number of keys in the script. Comparing the screens later would prove little if both lists
  // were empty.
  ASSERT_EQ(recorded.screensAtKeys.size(), 7u);
  const Replay replay = readBack(path);
  EXPECT_EQ(replay.header.program, "probe");
  EXPECT_EQ(replay.header.edition, "headless");
  EXPECT_FALSE(replay.end.bySignal);

  // The replay gets no script: the keys, the clock and the touches have to come from the recording
  // alone.
  const ReplayedRun replayed = replayHeadless(replay, keysClockAndPen);
  EXPECT_FALSE(replayed.pastItsRecording);
  EXPECT_EQ(replayed.exitStatus, 0);
  EXPECT_TRUE(replayed.allAnswered);
  EXPECT_EQ(replayed.check, replay.end.check);
  EXPECT_EQ(replayed.screensAtKeys, recorded.screensAtKeys);
  EXPECT_EQ(replayed.lastScreen, recorded.lastScreen);
  // Index 19 is row 20, where the handler writes. The second touch of the script was at row 12,
  // column 40.
  EXPECT_NE(recorded.lastScreen[19].find("touch 2 at 12,40"), std::string::npos) << recorded.lastScreen[19];
}

TEST(Replay, OfAnotherFlowEndsOtherwiseThanRecorded) {
  const std::string path = temporaryPath("other-flow.rpl");
  recordHeadless(path, "probe", irregularScript, keysClockAndPen);
  const Replay replay = readBack(path);
  // The same keys given to a flow that shows them otherwise.
  const ReplayedRun replayed = replayHeadless(replay, [](Console& c) {
    while (c.pollKey() != "q") c.secondsSinceMidnight();
    // This flow takes its keys until q but has no pen, no music and no line for a key, so its path
    // through the answers is another one.
    c.printString("bye");
  });
  // Which sign shows first depends on how the other flow uses up the answers: it may ask for more
  // than there are, end with another check or leave some untaken. One of them is enough.
  EXPECT_TRUE(replayed.pastItsRecording || replayed.check != replay.end.check || !replayed.allAnswered);
}

TEST(Replay, RecordingLeavesTheTonesWhereTheyWere) {
  // The tone player keeps to the answered clock; the copy the backend sounds
  // follows it within the millisecond the clock is answered to.
  const auto tones = [](HeadlessPlatform& p) { p.after(seconds(0.2)).type("a").after(seconds(1)).type("q"); };
  // The same script is run twice, once recorded here and once on a bare platform below, and their
  // tones are compared.
  const RecordedRun recorded = recordHeadless(temporaryPath("tones.rpl"), "probe", tones, keysClockAndPen);
  console::platform::HeadlessPlatform* plain = nullptr;
  testing_support::RecordedRun unrecorded;
  {
    auto machine = std::make_unique<HeadlessPlatform>();
    // The console takes the platform over, so a plain pointer is kept to reach it. It is good only
    // while con lives, which is why the tones are copied inside the block.
    plain = machine.get();
    tones(*plain);
    Console con(std::move(machine));
    con.run(keysClockAndPen);
    unrecorded.tones = plain->tones();
  }
  ASSERT_EQ(recorded.tones.size(), unrecorded.tones.size());
  // Only the a plays its three notes, since q leaves the loop before playing. Three notes and
  // three rests make 6.
  ASSERT_EQ(recorded.tones.size(), 6u);  // three notes, each with its rest
  for (std::size_t i = 0; i < recorded.tones.size(); ++i) {
    EXPECT_EQ(recorded.tones[i].frequency, unrecorded.tones[i].frequency);
    EXPECT_EQ(recorded.tones[i].units, unrecorded.tones[i].units);
    // Pitch and length must be equal, while the start may differ by up to 2000 microseconds,
    // because the recorded run goes by a clock answered in milliseconds.
    EXPECT_NEAR(static_cast<double>(recorded.tones[i].at), static_cast<double>(unrecorded.tones[i].at), 2000.0) << i;
  }
}

// Background notes cut short by a tone of no length, then one more note: the
// sound the backend makes stops with them.
void silencedMusic(Console& c) {
  // Five eighths at tempo 120 last 0.25 s each, 1.25 s together. The cut at 0.3 s therefore falls
  // in the second note, with three more still waiting.
  c.playMusic("mbt120l8n30n32n34n36n38");
  const float start = c.secondsSinceMidnight();
  while (c.secondsSinceMidnight() - start < 0.3f) {
  }
  c.soundTone(440, 0);
  c.playMusic("n40");
  // Waiting until 1.5 s goes past the 1.25 s the notes would have taken, so one that was not
  // silenced would still turn up in the list.
  while (c.secondsSinceMidnight() - start < 1.5f) {
  }
}

TEST(Replay, RecordingSilencesTheSoundWhenTheProgramDoes) {
  // The script is empty: the program asks only for the time and ends by itself.
  const RecordedRun recorded = recordHeadless(
      temporaryPath("silenced.rpl"), "probe", [](HeadlessPlatform&) {}, silencedMusic);
  std::vector<HeadlessPlatform::Tone> plain;
  {
    auto machine = std::make_unique<HeadlessPlatform>();
    // Moving the unique_ptr hands over ownership but leaves the platform where it is, so the
    // reference holds as long as con does.
    HeadlessPlatform& headless = *machine;
    Console con(std::move(machine));
    con.run(silencedMusic);
    plain = headless.tones();
  }
  // The counts must agree before the loop uses one index for both lists.
  ASSERT_EQ(recorded.tones.size(), plain.size());
  for (std::size_t i = 0; i < recorded.tones.size(); ++i) {
    EXPECT_EQ(recorded.tones[i].frequency, plain[i].frequency) << i;
    EXPECT_NEAR(static_cast<double>(recorded.tones[i].at), static_cast<double>(plain[i].at), 2000.0) << i;
  }
}

// --- Files that are not whole replays ---

std::vector<std::uint8_t> aWholeReplay() {
  const std::string path = temporaryPath("whole.rpl");
  recordHeadless(path, "probe", irregularScript, keysClockAndPen);
  return fileBytes(path);
}

// Gives the reason why the bytes cannot be read, or nothing when they can. A recording that is
// merely cut may also be read and gives no reason then.
std::optional<std::string> refusal(const std::vector<std::uint8_t>& bytes) {
  Replay replay;
  return readReplay(bytes, replay);
}

// The check values are zip's CRC-32, so replays written before keep their checks;
// a value goes on from the bytes before it.
// The replay's bytes made again with its streams changed, and its end or none.
std::vector<std::uint8_t> madeAgain(const Replay& replay, const Bytes& keys, const Bytes& pen, bool withEnd) {
  // The header, the clock and the end, with the check in it, stay those of the recording. Only the
  // key and pen bytes are the caller's, so a difference in the outcome comes from them.
  Bytes file = headerBytes(replay.header);
  const auto add = [&](const Bytes& chunk) { file.insert(file.end(), chunk.begin(), chunk.end()); };
  add(dataChunk(replay.clock, keys, pen));
  if (withEnd) add(endChunk(replay.end));
  return file;
}

Outcome outcomeOf(const std::vector<std::uint8_t>& bytes) {
  Replay replay;
  EXPECT_FALSE(readReplay(bytes, replay));
  // The answers go to the layer and the layer to the console, but runReplayed needs all three. A
  // reference to each is taken before it is moved on.
  auto owned = std::make_unique<RecordedAnswers>(replay, nullptr);
  RecordedAnswers& answers = *owned;
  auto layerOwned =
      std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(), std::move(owned), false, false);
  ReplayPlatform& layer = *layerOwned;
  // The replay is declared before the console and so outlives it, along with the layer and the
  // answers the console owns.
  Console con(std::move(layerOwned));
  return runReplayed(con, keysClockAndPen, replay, answers, layer);
}

// A replay fits only when the run took every answer it holds; one without its
// end has nothing to check it against.
TEST(Replay, FitsOnlyWithEveryAnswerTakenAndACutOneIsToldApart) {
  const std::string path = temporaryPath("told-apart.rpl");
  recordHeadless(path, "probe", irregularScript, keysClockAndPen);
  const Replay replay = readBack(path);
  // The additions go at the end of the streams, past what the recorded run used, so the run itself
  // goes as before and only the rest is left over.
  Bytes moreKeys = replay.keys;
  moreKeys.insert(moreKeys.end(), {1, 'z', 44});
  Bytes morePen = replay.pen;
  morePen.push_back(1);
  // The last two cases show which finding goes first: without its end a replay counts as cut, but
  // with a key left over it differs, end or no end.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Outcome::Kind kind;
    const char* why;
  } cases[] = {
      {"as recorded", madeAgain(replay, replay.keys, replay.pen, true), Outcome::Kind::fits, ""},
      {"a key more", madeAgain(replay, moreKeys, replay.pen, true), Outcome::Kind::differs, "left over"},
      {"a pen reading more", madeAgain(replay, replay.keys, morePen, true), Outcome::Kind::differs, "left over"},
      {"no end", madeAgain(replay, replay.keys, replay.pen, false), Outcome::Kind::cut, ""},
      {"no end and a key more", madeAgain(replay, moreKeys, replay.pen, false), Outcome::Kind::differs, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = outcomeOf(c.bytes);
    EXPECT_EQ(outcome.kind, c.kind) << c.what << ": " << outcome.why;
    EXPECT_NE(outcome.why.find(c.why), std::string::npos) << c.what << ": " << outcome.why;
    // The exit status is compared only for a run that fits.
    if (c.kind == Outcome::Kind::fits) {
      EXPECT_EQ(outcome.exitStatus, 0) << c.what;
    }
  }
}

TEST(ReplayFile, ChecksWithZipsCrc32) {
  const std::string text = "123456789";
  // 0xCBF43926 is the standard check value of CRC-32 for these nine digits.
  EXPECT_EQ(crc32(0, text.data(), text.size()), 0xCBF43926u);
  // Four digits and then the other five, carried on from the first result, must give the same
  // value as all nine at once.
  EXPECT_EQ(crc32(crc32(0, text.data(), 4), text.data() + 4, 5), 0xCBF43926u);
  // No bytes leave the value as it was, whatever it is.
  EXPECT_EQ(crc32(0x1234u, text.data(), 0), 0x1234u);
}

TEST(ReplayFile, ReadsAWholeOne) { EXPECT_FALSE(refusal(aWholeReplay())); }

bool startsWith(const Bytes& whole, const Bytes& part) {
  // The sizes are compared first so that std::equal does not read past the end of whole. An empty
  // part begins everything.
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// A crash cuts a recording after any byte: cut before its first data chunk is
// whole it is refused; cut later it reads as cut, the answers of its whole
// chunks a beginning of the recording's.
TEST(ReplayFile, ReadsEveryCutToItsLastWholeChunk) {
  const std::vector<std::uint8_t> whole = aWholeReplay();
  Replay all;
  ASSERT_FALSE(readReplay(whole, all));
  ASSERT_FALSE(all.cut);
  std::size_t readable = 0;
  // Every length from nothing to one byte short of the whole is tried.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    Replay replay;
    if (const auto why = readReplay(cut, replay)) {
      // No length may have been readable before a refused one: once the first data chunk is whole,
      // each longer cut must be read as well.
      ASSERT_EQ(readable, 0u) << "cut to " << size << " refused after a shorter cut was read: " << *why;
      // Up to the length of the magic no reason is asked for, as so few bytes need not be known as
      // a replay yet.
      if (size > sizeof magic) {
        EXPECT_NE(why->find("cut short"), std::string::npos) << size << ": " << *why;
      }
      continue;
    }
    ++readable;
    EXPECT_TRUE(replay.cut) << size;
    EXPECT_TRUE(startsWith(all.clock, replay.clock) && startsWith(all.keys, replay.keys) &&
                startsWith(all.pen, replay.pen))
        << size;
    EXPECT_LE(replay.answers, all.answers) << size;
  }
  // More than half of all cuts must be readable. Without this the test would also pass if each of
  // them were refused.
  EXPECT_GT(readable, whole.size() / 2);
}

TEST(ReplayFile, RefusesEveryFlippedBit) {
  const std::vector<std::uint8_t> whole = aWholeReplay();
  // Every bit of the file is turned by itself, in the header, in the lengths and in the checks as
  // well as in the data, and each must lead to a refusal.
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::uint8_t> flipped = whole;
      flipped[at] ^= static_cast<std::uint8_t>(1 << bit);
      ASSERT_TRUE(refusal(flipped)) << "byte " << at << " bit " << bit;
    }
  }
}

// Where the last chunk of a replay's bytes starts.
std::size_t lastChunkAt(const std::vector<std::uint8_t>& bytes) {
  // The chunks start after the magic and the format byte. Each takes 9 bytes besides its data, and
  // the length stands lowest byte first in the four bytes after its first: a chunk at 9 with
  // length 20 is followed by one at 38.
  std::size_t at = sizeof magic + 1, last = at;
  // Nine bytes must be left, so the length is read only where it lies inside the file.
  while (at + 9 <= bytes.size()) {
    last = at;
    at +=
        9 + (bytes[at + 1] | bytes[at + 2] << 8 | bytes[at + 3] << 16 | static_cast<std::size_t>(bytes[at + 4]) << 24);
  }
  return last;
}

// A way to spoil a whole replay and a piece of the reason it must give. The change is a
// std::function because some of them capture the noise maker.
struct Damage {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> make;
  const char* said;
};

TEST(ReplayFile, RefusesNoiseAndOtherKindsOfFile) {
  // The seed is fixed, and the standard sets the sequence of this generator, so a failure comes
  // back with the same noise.
  std::mt19937 random(27);
  const auto noise = [&](std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
  };
  const Damage damages[] = {
      {"empty", [](auto& b) { b.clear(); }, "not a replay"},
      {"a text file",
       [](auto& b) {
         b.assign({'h', 'e', 'l', 'l', 'o', '\n'});
       },
       "not a replay"},
      {"noise", [&](auto& b) { b = noise(300); }, "not a replay"},
      {"noise after the magic",
       [&](auto& b) {
         // The first 9 bytes, the magic and the format, stay good, so the reader goes past them
         // and meets the noise where a chunk should be.
         b.resize(9);
         auto n = noise(200);
         b.insert(b.end(), n.begin(), n.end());
       },
       ""},
      {"another format", [](auto& b) { b[8] = 2; }, "format 2"},
      {"a byte after the end", [](auto& b) { b.push_back(0); }, "follow its end"},
      {"a second end",
       [](auto& b) {
         auto end = endChunk({});
         b.insert(b.end(), end.begin(), end.end());
       },
       "follow its end"},
      {"a data chunk's length past the file's end",
       [](auto& b) {
         // The end is taken off so that lastChunkAt finds the data chunk. One bit of its length is
         // turned, a change of 64, and the end is put back behind it.
         const Bytes end = endChunk({});
         b.resize(b.size() - end.size());
         const std::size_t at = lastChunkAt(b);
         b[at + 1] ^= 0x40;
         b.insert(b.end(), end.begin(), end.end());
       },
       "runs past the end"},
      {"a kept file twice",
       [](auto& b) {
         // Built from a bare header, so the repeated file is the only thing in it to object to.
         b = headerBytes({"probe", "1", "headless", 0});
         const Bytes file = fileChunk({"hiscore.mc", KeptFile::Kind::missing, {}});
         b.insert(b.end(), file.begin(), file.end());
         b.insert(b.end(), file.begin(), file.end());
       },
       "a kept file twice"},
      {"more kept files than a program keeps",
       [](auto& b) {
         b = headerBytes({"probe", "1", "headless", 0});
         // The loop runs up to and including mostKeptFiles, one more than is allowed. Each file
         // has its own name, so it cannot be refused as a repeated one.
         for (std::size_t i = 0; i <= mostKeptFiles; ++i) {
           const Bytes file = fileChunk({"kept" + std::to_string(i), KeptFile::Kind::missing, {}});
           b.insert(b.end(), file.begin(), file.end());
         }
       },
       "too many kept files"},
      {"a kept file outside the folder",
       [](auto& b) {
         b = headerBytes({"probe", "1", "headless", 0});
         const Bytes file = fileChunk({"../elsewhere", KeptFile::Kind::regular, {1, 2}});
         const Bytes end = endChunk({});
         b.insert(b.end(), file.begin(), file.end());
         b.insert(b.end(), end.begin(), end.end());
       },
       "kept file"},
      {"noise in place of the end",
       [&](auto& b) {
         // The noise has the length of the end it replaces, so the file's size does not give it
         // away.
         const auto n = endChunk({}).size();
         b.resize(b.size() - n);
         auto tail = noise(n);
         b.insert(b.end(), tail.begin(), tail.end());
       },
       ""},
  };
  const std::vector<std::uint8_t> whole = aWholeReplay();
  for (const Damage& d : damages) {
    // Each damage works on a fresh copy, so they do not add up.
    std::vector<std::uint8_t> bytes = whole;
    d.make(bytes);
    const auto why = refusal(bytes);
    ASSERT_TRUE(why) << d.what;
    EXPECT_NE(why->find(d.said), std::string::npos) << d.what << ": " << *why;
  }
}

// A stream's items, read to its end, which is whole.
template <typename Item, typename Reader>
std::vector<Item> everyItem(Reader& reader) {
  // The caller names Item and Reader is deduced. The reader gives nothing both at its end and at
  // an error, so error() is asked afterwards to tell them apart.
  std::vector<Item> items;
  while (const std::optional<Item> item = reader.next()) items.push_back(*item);
  EXPECT_EQ(reader.error(), nullptr) << reader.error();
  return items;
}

TEST(AnswerStreams, ReadBackWhatWasWritten) {
  // Writer and reader must start from the same time, here 100 s. The readings hold repeats, a step
  // of one millisecond, a step back and a long jump.
  ClockWriter clock(seconds(100));
  const std::vector<console::platform::Micros> readings = {seconds(100), seconds(100), seconds(100.001), seconds(99),
                                                           seconds(99),  seconds(99),  seconds(5000)};
  for (auto r : readings) clock.add(r);
  clock.close();
  ClockReader clockIn(clock.bytes, seconds(100));
  const std::vector<ClockRun> runs = everyItem<ClockRun>(clockIn);
  std::vector<console::platform::Micros> back;
  // The runs are spread out again before comparing, so the test asks for the same readings in the
  // same order and not for one way of grouping them.
  for (const ClockRun& run : runs) back.insert(back.end(), run.count, run.value);
  EXPECT_EQ(back, readings);

  KeyWriter keys;
  keys.add(std::nullopt);
  keys.add(std::nullopt);
  keys.add(Key{'a', 30});
  keys.add(Key{0, 72});
  // No key follows this empty poll. It must come back as an item without a key, or a replay would
  // have one poll too few at its end.
  keys.add(std::nullopt);
  keys.close();
  KeyReader keysIn(keys.bytes);
  const std::vector<KeyItem> items = everyItem<KeyItem>(keysIn);
  // Five answers make three items: a after two empty polls, the extended key after none, and the
  // last poll alone.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].emptyPolls, 2u);
  EXPECT_EQ(items[0].key, (Key{'a', 30}));
  EXPECT_EQ(items[1].emptyPolls, 0u);
  EXPECT_EQ(items[1].key, (Key{0, 72}));
  EXPECT_EQ(items[2].emptyPolls, 1u);
  EXPECT_FALSE(items[2].key);

  PenWriter pen;
  const console::platform::PenReading down{true, 639, 199, 24, 79};
  pen.addReading({});
  pen.addReading(down);
  pen.addReading(down);
  pen.addTriggered(true);
  // Equal to the first reading but not joined to it: the order of the answers counts, and others
  // lie between.
  pen.addReading({});
  pen.close();
  PenReader penIn(pen.bytes);
  const std::vector<PenItem> pens = everyItem<PenItem>(penIn);
  // Five answers make four items, because the two equal readings with the pen down become one with
  // a count of 2.
  ASSERT_EQ(pens.size(), 4u);
  EXPECT_EQ(pens[0].count, 1u);
  EXPECT_FALSE(pens[0].reading.triggered);
  EXPECT_EQ(pens[1].reading, down);
  EXPECT_EQ(pens[1].count, 2u);
  EXPECT_EQ(pens[2].kind, PenItem::Kind::triggered);
  EXPECT_TRUE(pens[2].triggered);
  EXPECT_FALSE(pens[3].reading.triggered);
}

}  // namespace
