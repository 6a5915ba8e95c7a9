/*
 * Turns the command line into ServerOptions, or into a message and an exit status. Defaults are
 * set first, arguments then overwrite them in pairs, a later one winning over an earlier, and
 * values that depend on others are filled in last.
 */
#include "server/server_options.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace games_server {

namespace {

constexpr const char* usageText =
    "usage: pc-games-server --data DIR [--listen ADDRESS:PORT] [--programs DIR] [--site DIR]\n"
    "         [--max-replay BYTES] [--games-per-minute N] [--checkers N] [--queue N]\n"
    "         [--check-seconds N] [--check-memory MB] [--database postgresql://...]\n";

// The whole text must be the number: "12x", an empty text and, for an unsigned type, "-1" fail, as
// does 70000 for a port. After a failure out may have changed ("12x" leaves 12), so callers must
// give up then.
template <typename T>
bool number(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// The build's bin/ when the server runs from it, else Debian's games folder.
std::filesystem::path defaultPrograms() {
  std::error_code ignored;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
  if (std::filesystem::exists(self / "mazechase", ignored)) return self;
  return "/usr/games";
}

}  // namespace

std::optional<ServerOptions> parseOptions(int argc, char** argv, int& status) {
  ServerOptions o;
  o.programs = defaultPrograms();
  // Stands for every failure below; only --help changes it. It has a meaning only when no options
  // are returned.
  status = 2;
  const auto bad = [&](const std::string& why) -> std::optional<ServerOptions> {
    std::fprintf(stderr, "pc-games-server: %s\n%s", why.c_str(), usageText);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(usageText, stdout);
      status = 0;
      return std::nullopt;
    }
    if (i + 1 >= argc) return bad(std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    // The branches with empty bodies store their value within the condition. A bad number makes
    // the condition false, and the argument falls through to the last else, as an unknown name
    // does.
    unsigned n = 0;
    if (arg == "--data") {
      o.data = value;
    } else if (arg == "--database") {
      o.database = value;
    } else if (arg == "--listen") {
      // The last colon divides, so an IPv6 address keeps its own: "::1:8080" is address "::1" and
      // port 8080.
      const auto colon = value.rfind(':');
      if (colon == std::string_view::npos || !number(value.substr(colon + 1), o.port)) {
        return bad("--listen takes ADDRESS:PORT, for example 127.0.0.1:8080");
      }
      o.address = std::string(value.substr(0, colon));
    } else if (arg == "--programs") {
      o.programs = value;
    } else if (arg == "--site") {
      o.site = value;
    } else if (arg == "--max-replay" && number(value, o.maxReplay) && o.maxReplay > 0) {
    } else if (arg == "--games-per-minute" && number(value, o.gamesPerMinute) && o.gamesPerMinute > 0) {
    } else if (arg == "--checkers" && number(value, o.checkers)) {
    } else if (arg == "--queue" && number(value, o.queue)) {
    } else if (arg == "--check-seconds" && number(value, n) && n > 0) {
      o.limits.cpuSeconds = n;
      o.limits.wallSeconds = n;
    } else if (arg == "--check-memory" && number(value, n)) {
      // Widened before the shift, since 4096 MB is 2^32 bytes and would not fit in 32 bits.
      o.limits.addressSpaceBytes = std::uint64_t{n} << 20;
    } else {
      return bad("cannot use " + std::string(arg) + " " + std::string(value));
    }
  }
  if (!o.database.empty()) {
    std::fprintf(stderr, "pc-games-server: --database: PostgreSQL is not built in this version; use --data DIR\n");
    return std::nullopt;
  }
  if (o.data.empty()) return bad("--data DIR says where the games are kept");
  if (o.checkers == 0) o.checkers = std::max(1u, static_cast<unsigned>(::sysconf(_SC_NPROCESSORS_ONLN)));
  // Must follow the line that settles checkers: with 4 of them the queue holds 16.
  if (o.queue == 0) o.queue = 4 * std::size_t{o.checkers};
  return o;
}

}  // namespace games_server
