/*
 * Turns the game server's HTTP requests into answers. handle sends a posted replay to takeGame and
 * reading requests to get, and makes an answer of a store error. takeGame settles on the calling
 * thread what needs no check, then queues a job that runs the check, stores the game and responds.
 * That answer can therefore come from a pool thread after handle has returned, and the job must
 * own or share the data it uses.
 */
#include "server/game_api.hpp"

#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "replay/replay_file.hpp"
#include "server/checker.hpp"
#include "server/game_json.hpp"
#include "server/score_table.hpp"

namespace games_server {

namespace replay = console::platform::replay;

namespace {

constexpr std::array<const char*, 4> games = {"roulette", "mazechase", "capquiz", "pegsol"};
constexpr const char* doesNotMatch = "it does not match its recording";

// Reasons can carry request paths and program output that are not valid UTF-8; the replace handler
// substitutes such bytes where dump would otherwise throw.
std::string dumped(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

Answer jsonAnswer(int status, const nlohmann::json& j) { return {status, "application/json", dumped(j) + "\n", {}}; }

Answer gameAnswer(int status, const StoredGame& g) {
  Answer a = jsonAnswer(status, gameJson(g));
  a.headers.emplace_back("Location", "/games/" + g.game.id);
  return a;
}

// The 32 bytes of the digest become 64 hex digits, which serve as the game's id; the buffer holds
// two digits and the terminating null.
std::string sha256(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// The detail goes to stderr and the client gets a general sentence. Retry-After is left out for a
// full disk, where waiting five seconds is no remedy.
Answer storeFailed(const StoreError& e) {
  std::fprintf(stderr, "pc-games-server: store: %s\n", e.what());
  Answer a = errorAnswer(e.full() ? 507 : 503, e.full() ? "the server's disk is full" : "the store cannot answer now");
  if (!e.full()) a.headers.emplace_back("Retry-After", "5");
  return a;
}

// A kept file's bytes as the recording found it; none when it was missing.
std::vector<std::uint8_t> keptAtStart(const replay::Replay& r, const std::string& name) {
  for (const replay::KeptFile& f : r.files) {
    if (f.name == name && f.kind == replay::KeptFile::Kind::regular) return f.bytes;
  }
  return {};
}

// The comparison is case-sensitive: ".PNG" is sent as application/octet-stream.
std::string contentTypeOf(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs") return "text/javascript";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".css") return "text/css";
  if (ext == ".json" || ext == ".webmanifest") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

Answer errorAnswer(int status, const std::string& reason) { return jsonAnswer(status, {{"error", reason}}); }

GameApi::GameApi(const ServerOptions& options, GameStore& store, CheckerPool& pool)
    : options_(options), store_(store), pool_(pool), rate_(options.gamesPerMinute) {}

// An empty result lets the request in. handle does not call this, so the rate applies only where
// its caller asks first.
std::optional<Answer> GameApi::admit(const std::string& address) {
  const auto wait = rate_.retryAfter(address);
  if (!wait) return std::nullopt;
  Answer a =
      errorAnswer(429, "more than " + std::to_string(options_.gamesPerMinute) + " games a minute from " + address);
  a.headers.emplace_back("Retry-After", std::to_string(*wait));
  return a;
}

void GameApi::handle(const std::string& method, const std::string& target, std::string body, const Respond& respond) {
  // "/api/games?x=1" becomes "/api/games"; without a question mark find gives npos and substr
  // keeps the whole target.
  const std::string path = target.substr(0, target.find('?'));
  try {
    if (path == "/api/games" && method == "POST") return takeGame(std::move(body), respond);
    if (method != "GET" && method != "HEAD") return respond(errorAnswer(405, method + " is not taken here"));
    respond(get(path));
  } catch (const StoreError& e) {
    respond(storeFailed(e));
  }
}

Answer GameApi::get(const std::string& path) {
  if (path == "/health") {
    // The result is not looked at: a StoreError thrown here goes up to handle, which answers 503
    // or 507.
    store_.check();
    return jsonAnswer(200, {{"status", "ok"}});
  }
  if (path == "/api/games") {
    nlohmann::json list = nlohmann::json::array();
    for (const StoredGame& g : store_.latest(50)) list.push_back(gameJson(g));
    return jsonAnswer(200, {{"games", list}});
  }
  if (path == "/api/tables/mazechase") return jsonAnswer(200, tableJson(store_.mazechaseTable()));
  constexpr std::string_view prefix = "/api/games/";
  if (path.starts_with(prefix)) {
    std::string id = path.substr(prefix.size());
    const bool replayBytes = id.ends_with("/replay");
    // Takes off the 7 characters of "/replay", so "ab12/replay" looks up "ab12". The same flag
    // tells find whether the replay's bytes are wanted.
    if (replayBytes) id.resize(id.size() - 7);
    const auto g = store_.find(id, replayBytes);
    if (!g) return errorAnswer(404, "no game " + id);
    if (!replayBytes) return jsonAnswer(200, gameJson(*g));
    Answer a{200, "application/octet-stream", std::string(g->game.replay.begin(), g->game.replay.end()), {}};
    a.headers.emplace_back("Content-Disposition",
                           "attachment; filename=\"" + g->game.program + "-" + id.substr(0, 12) + ".rpl\"");
    return a;
  }
  if (!options_.site.empty() && path.find("..") == std::string::npos && path.starts_with("/")) {
    std::filesystem::path file = options_.site / path.substr(1);
    std::error_code ignored;
    // A folder stands for its index.html, so "/" serves the one at the top of the site.
    if (std::filesystem::is_directory(file, ignored)) file /= "index.html";
    if (std::filesystem::is_regular_file(file, ignored)) {
      std::ifstream in(file, std::ios::binary);
      return {200, contentTypeOf(file), std::string(std::istreambuf_iterator<char>(in), {}), {}};
    }
  }
  return errorAnswer(404, "nothing at " + path);
}

void GameApi::takeGame(std::string body, const Respond& respond) {
  // Shared, because std::function copies its callable and the job outlives this call.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(body.begin(), body.end());
  body.clear();
  auto read = std::make_shared<replay::Replay>();
  if (const auto why = replay::readReplay(*bytes, *read)) return respond(errorAnswer(422, *why));
  const std::string id = sha256(*bytes);
  // The id comes from the bytes alone, so a replay sent again is found here and answered with 200
  // without a second check.
  if (const auto there = store_.find(id, false)) return respond(gameAnswer(200, *there));
  const std::string& program = read->header.program;
  // The name comes from the upload and is about to become part of the path of a program to run, so
  // it must first be one of the four.
  if (std::find(games.begin(), games.end(), program) == games.end()) {
    return respond(errorAnswer(422, "it is a replay of " + program + ", not of one of the four games"));
  }
  const std::filesystem::path checker = options_.programs / program;
  if (::access(checker.c_str(), X_OK) != 0) return respond(errorAnswer(503, "this server cannot check " + program));
  // The job holds a bare this, so the GameApi must live until the pool has finished its jobs.
  const bool submitted = pool_.submit([this, bytes, read, id, checker, respond] {
    // An empty name for the other games makes runCheck skip its search and leaves entries empty.
    const std::string kept = read->header.program == "mazechase" ? scoreFileName : "";
    const CheckOutcome outcome = runCheck(checker, *bytes, options_.limits, kept);
    if (outcome.kind == CheckOutcome::Kind::differs) return respond(errorAnswer(422, doesNotMatch));
    if (outcome.kind != CheckOutcome::Kind::fits) return respond(errorAnswer(422, outcome.reason));
    StoredGame g;
    g.game.id = id;
    g.game.program = read->header.program;
    g.game.edition = read->header.edition;
    g.game.version = read->header.version;
    g.game.durationMicros = read->lastReading - read->header.start;
    g.game.exitStatus = read->end.exitStatus;
    g.game.lastScreen = lastScreen(outcome.screens);
    // Moves the bytes out of the shared vector, so this has to come after runCheck, which reads
    // them.
    g.game.replay = std::move(*bytes);
    if (!kept.empty() && outcome.keptFile) {
      // Compares the table as the recording found it with the one the check left; a table missing
      // at the start counts as no bytes.
      g.game.entries = newEntries(readScoreFile(keptAtStart(*read, kept)), readScoreFile(*outcome.keptFile));
    }
    // This runs on a worker thread, beyond the catch in handle; an exception leaving the job would
    // end the server.
    try {
      // Two equal uploads can both pass the earlier lookup while the first waits in the queue; the
      // later one then gets 200 in place of 201.
      const bool created = store_.add(g.game);
      const auto stored = store_.find(id, false);
      if (!stored) return respond(errorAnswer(503, "the store lost the game"));
      respond(gameAnswer(created ? 201 : 200, *stored));
    } catch (const StoreError& e) {
      respond(storeFailed(e));
    }
  });
  // A job that was not taken will never respond, so the answer has to be given here.
  if (!submitted) {
    Answer a = errorAnswer(503, "every checker is busy and the queue is full");
    a.headers.emplace_back("Retry-After", "5");
    respond(std::move(a));
  }
}

}  // namespace games_server
