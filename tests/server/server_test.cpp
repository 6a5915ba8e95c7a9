// The server as players and their programs meet it: real recordings of the
// four games sent over loopback, and what it refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "recorded_games.hpp"
#include "replay/replay_file.hpp"
#include "server_process.hpp"

namespace {

using namespace server_testing;
namespace replay = console::platform::replay;
using nlohmann::json;

// A body that is not JSON makes parse throw, which GoogleTest reports as a failure of the test.
json bodyOf(const Reply& r) { return json::parse(r.body); }

replay::Replay read(const Bytes& bytes) {
  replay::Replay r;
  // ADD_FAILURE is used because the fatal assertions need a function returning void; the caller
  // still gets a replay after a failure.
  if (const auto why = replay::readReplay(bytes, r)) ADD_FAILURE() << *why;
  return r;
}

// The replay written again from its parts, with the key stream given: every CRC right.
Bytes rewritten(const replay::Replay& r, const replay::Bytes& keys) {
  Bytes out = replay::headerBytes(r.header);
  for (const auto& f : r.files) {
    const auto chunk = replay::fileChunk(f);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  // Only the keys are replaced: the clock, the pen and the end chunk still come from the
  // recording, so the file can be well formed and yet contradict itself.
  const auto data = replay::dataChunk(r.clock, keys, r.pen);
  const auto end = replay::endChunk(r.end);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

TEST(Server, TakesRecordedGamesAndTheSameFileAgainIsTheSameGame) {
  ServerProcess server;
  const std::vector<std::pair<std::string, Bytes>> games = {{"roulette", rouletteGame()},
                                                            {"mazechase", mazechaseGame("EVE")}};
  for (const auto& [name, bytes] : games) {
    const Reply first = server.post("/api/games", bytes);
    ASSERT_EQ(first.status, 201) << name << ": " << first.body;
    const json game = bodyOf(first);
    EXPECT_EQ(game["game"], name);
    EXPECT_EQ(first.headers.at("location"), "/games/" + game["id"].get<std::string>());
    const std::string screen = game["lastScreen"];
    // Each of the 25 screen rows ends with a newline, the last one included.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
    EXPECT_GT(game["seconds"].get<double>(), 0.5) << name;
    const Reply again = server.post("/api/games", bytes);
    // 201 stands for a game newly stored and 200 for one already there, under the same id.
    EXPECT_EQ(again.status, 200) << name;
    EXPECT_EQ(bodyOf(again)["id"], game["id"]);
    const Reply back = server.get("/api/games/" + game["id"].get<std::string>() + "/replay");
    EXPECT_EQ(back.body, std::string(bytes.begin(), bytes.end()));
  }
  const json latest = bodyOf(server.get("/api/games"));
  ASSERT_EQ(latest["games"].size(), 2u);
  // The list starts with the newest game, and mazechase was sent second.
  EXPECT_EQ(latest["games"][0]["game"], "mazechase");
  const json table = bodyOf(server.get("/api/tables/mazechase"));
  ASSERT_EQ(table["entries"].size(), 1u);
  EXPECT_EQ(table["entries"][0]["name"], "EVE");
  EXPECT_GT(table["entries"][0]["score"].get<double>(), 0.0);
  EXPECT_EQ(bodyOf(server.get("/health"))["status"], "ok");
}

TEST(Server, RefusesWhatIsNotAWholeReplayOfTheGameAsRecorded) {
  // The limit is raised so that the cases below are judged on their content and not turned away
  // for their number.
  ServerProcess server({"--games-per-minute", "100"});
  const Bytes spin = rouletteGame();
  const Bytes chase = mazechaseGame("EVE");
  Bytes flipped = spin;
  // Flips a single bit in the middle of the file and leaves its length as it was.
  flipped[flipped.size() / 2] ^= 0x10;
  const replay::Replay r = read(spin);
  // The keys of a game steered otherwise, in a file whose CRCs are right.
  const Bytes otherKeys = rewritten(read(chase), read(mazechaseGame("EVE", 1)).keys);
  // A clock that keeps answering, in the reader's largest file.
  replay::Replay endless = r;
  endless.clock.assign(1 << 20, 0x01);
  const struct {
    const char* what;
    Bytes body;
    int status;
    std::string reason;  // part of it; empty: any
  } cases[] = {
      {"a flipped byte", flipped, 422, ""},
      {"answers changed", otherKeys, 422, "it does not match its recording"},
      {"an endless clock", rewritten(endless, r.keys), 422, ""},
      {"another version", rouletteOfVersion("0.0.1"), 422, "0.0.1"},
      {"the file cut short", Bytes(spin.begin(), spin.begin() + 40), 422, ""},
      {"3 MB", Bytes(3 << 20, 'x'), 413, ""},
  };
  for (const auto& c : cases) {
    const Reply reply = server.post("/api/games", c.body);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    if (reply.status >= 400) {
      // Searching for an empty reason finds it at position 0, so those cases only require that an
      // error text is present.
      EXPECT_NE(bodyOf(reply)["error"].get<std::string>().find(c.reason), std::string::npos)
          << c.what << ": " << reply.body;
    }
  }
  // A body that ends before its length does.
  const std::string half(spin.begin(), spin.begin() + static_cast<long>(spin.size() / 2));
  // The length announced is that of the whole file, but only half follows. The sending side is
  // then shut down, so the server sees the end of the stream instead of waiting for more.
  const Reply cut = server.raw("POST /api/games HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                               std::to_string(spin.size()) + "\r\n\r\n" + half);
  EXPECT_EQ(cut.status, 400);
  // After every refusal above, nothing may have been stored.
  EXPECT_EQ(bodyOf(server.get("/api/games"))["games"].size(), 0u);
}

TEST(Server, TakesAtMostItsGamesAMinuteFromOneAddress) {
  ServerProcess server;  // 30 a minute
  int refused = 0, tooMany = 0;
  std::string retryAfter;
  for (int i = 0; i < 40; ++i) {
    // Two bytes that are no replay are enough: refused bodies count towards the limit too, so 30
    // of the 40 get 422 and the other 10 get 429.
    const Reply r = server.post("/api/games", Bytes{'n', 'o'});
    refused += r.status == 422;
    if (r.status == 429) {
      ++tooMany;
      retryAfter = r.headers.at("retry-after");
    }
  }
  EXPECT_EQ(refused, 30);
  EXPECT_EQ(tooMany, 10);
  EXPECT_GE(std::stoi(retryAfter), 1);
  EXPECT_LE(std::stoi(retryAfter), 60);
}

TEST(Server, TheTableIsInTheGamesOrderWithTiesBelowTheEntryThereFirst) {
  ServerProcess server;
  // The same game up to the name: the same score.
  const Bytes first = mazechaseGame("ZED"), tie = mazechaseGame("<script>"), better = mazechaseGame("ADA", 1);
  for (const Bytes* game : {&first, &tie, &better}) ASSERT_EQ(server.post("/api/games", *game).status, 201);
  const json entries = bodyOf(server.get("/api/tables/mazechase"))["entries"];
  ASSERT_EQ(entries.size(), 3u);
  const double scores[] = {entries[0]["score"], entries[1]["score"], entries[2]["score"]};
  EXPECT_EQ(scores[1], scores[2]);
  ASSERT_NE(scores[0], scores[1]) << "the steered game scores otherwise";
  // The game's swap sort: an entry sorted in above a tie takes the first of
  // the tied places, and the one it moved goes below the other.
  const std::string best = scores[0] > scores[1] ? "ADA" : "";
  if (!best.empty()) {
    // The games were sent as ZED, <script>, ADA. ADA takes ZED's first place, and ZED then goes
    // below <script>, which has the same score.
    EXPECT_EQ(entries[0]["name"], "ADA");
    EXPECT_EQ(entries[1]["name"], "<script>");
    EXPECT_EQ(entries[2]["name"], "ZED");
  } else {
    EXPECT_EQ(entries[0]["name"], "ZED");
    EXPECT_EQ(entries[1]["name"], "<script>");
    EXPECT_EQ(entries[2]["name"], "ADA");
  }
  EXPECT_EQ(entries[0]["place"], 1);
  // The entry holds a path and not a bare id, so it must work as it stands behind "/api".
  const std::string address = entries[2]["game"];
  EXPECT_EQ(server.get("/api" + address).status, 200);
}

TEST(Server, SigtermAnswersTheRequestUnderWayAndEndsWithinTenSeconds) {
  ServerProcess server;
  const Bytes game = mazechaseGame("EVE");
  const std::string body(game.begin(), game.end());
  const int fd = server.connection();
  // The head announces the full length but only half of the body goes out, which leaves the server
  // waiting in the middle of this request.
  ServerProcess::send(fd, ServerProcess::postHead("/api/games", body.size()) + body.substr(0, body.size() / 2));
  // Once another request has been answered, the first is under way.
  ASSERT_EQ(server.get("/health").status, 200);
  const auto start = std::chrono::steady_clock::now();
  ::kill(server.pid(), SIGTERM);
  // The rest is sent after the signal, so a 201 shows that the server went on reading a request it
  // had already begun.
  ServerProcess::send(fd, body.substr(body.size() / 2));
  EXPECT_EQ(ServerProcess::reply(fd).status, 201);
  // This second SIGTERM is sent mainly to collect the exit status. 0 means an orderly exit; a
  // death by the signal would give 128 + 15 = 143.
  EXPECT_EQ(server.stop(SIGTERM), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(Server, KilledMidSendsKeepsEveryGameItAnswered201) {
  // The folder is made here and passed in, so the first server's destructor leaves it for the
  // second one to open. The test removes it at the end.
  const std::string data = folderForTest();
  std::vector<Bytes> games;
  // Clock starts one second apart make 100 different files; identical ones would be answered with
  // 200 as the same game. They are recorded before the server starts, so the sending is quick.
  for (int i = 0; i < 100; ++i) games.push_back(rouletteGame("17", (9 * 3600 + i) * 1000000LL));
  std::vector<std::string> stored;
  {
    ServerProcess server({"--games-per-minute", "1000"}, data);
    std::atomic<int> answered{0};
    std::thread sending([&] {
      for (const Bytes& g : games) {
        const Reply r = server.post("/api/games", g);
        // Status 0 means no answer came, which is what the kill looks like from this side. Such a
        // game is not counted, as nothing was promised for it.
        if (r.status == 0) break;
        if (r.status == 201) stored.push_back(bodyOf(r)["id"]);
        ++answered;
      }
    });
    // Waiting for 20 answers ensures that there are stored games to look for, while the sender is
    // still busy with the rest.
    while (answered < 20) {
    }
    server.stop(SIGKILL);
    // The vector of ids has no lock: only the sending thread writes it, and it is read after this
    // join.
    sending.join();
  }
  EXPECT_GE(stored.size(), 20u);
  EXPECT_LT(stored.size(), 100u) << "killed before the end";
  ServerProcess again({}, data);
  for (const std::string& id : stored) EXPECT_EQ(again.get("/api/games/" + id).status, 200) << id;
  // With 30 ids the list must hold at least 30 games, with 70 at least 50. More is allowed, since
  // a game may be stored without its answer getting out.
  EXPECT_GE(bodyOf(again.get("/api/games"))["games"].size(), std::min<std::size_t>(50, stored.size()));
  std::filesystem::remove_all(data);
}

}  // namespace
