// In a real tmux, keypad Enter accepts roulette's first entry: tmux sends it
// as a line feed while the keypad types digits, and as ESC O M once the
// program has put the keypad in application mode, which it does at its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Runs a command; its standard output.
std::string output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

class Tmux {
 public:
  Tmux() : socket_("tmux-keys-test-" + std::to_string(::getpid())) {}
  ~Tmux() { run("kill-server 2>/dev/null"); }
  int run(const std::string& arguments) const {
    return std::system(("tmux -L " + socket_ + " -f /dev/null " + arguments + " >/dev/null").c_str());
  }
  std::string pane() const { return output("tmux -L " + socket_ + " capture-pane -p -t keys"); }
  // Waits, bounded, for the text in the pane.
  bool waitFor(const std::string& text) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::string socket_;
};

TEST(TmuxKeys, KeypadEnterAcceptsRoulettesEntry) {
  if (std::system("command -v tmux >/dev/null") != 0)
    GTEST_SKIP() << "tmux is not installed (scripts/install-deps test installs it)";
  Tmux tmux;
  ASSERT_EQ(tmux.run(std::string("new-session -d -s keys -x 80 -y 25 'env TERM=tmux-256color "
                                 "ROULETTE_TYPED_KEYS= ") +
                     ROULETTE_TYPED + "; sleep 100'"),
            0);
  ASSERT_TRUE(tmux.waitFor("NUMBER OF PLAYERS (max. 4)?")) << tmux.pane();
  tmux.run("send-keys -t keys 1 KPEnter");
  EXPECT_TRUE(tmux.waitFor("HOW MANY CHIPS")) << tmux.pane();
}

}  // namespace
