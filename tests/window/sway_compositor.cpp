/*
 * Starts a headless sway in a private runtime folder and lets tests drive and observe it through
 * command-line tools. The constructor forks sway, polls the folder until both its sockets appear,
 * and then starts a virtual keyboard. From then on run() passes the folder and socket names to
 * each command; screenshot() and findWindow() parse what such commands print. The display name is
 * stored only on success, so it also serves as the sign of readiness, and the other calls are of
 * use only after that.
 */
#include "sway_compositor.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>
#include <thread>

#include "support/child_waits.hpp"

namespace wayland_test {

namespace {

// The shell's own lookup decides, and its exit status is 0 only when the tool is found. The name
// goes into the command line unquoted, so it must be a plain word.
bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string readAll(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

SwayCompositor::SwayCompositor(int width, int height) {
  for (const char* tool : {"sway", "swaymsg", "grim", "wtype"}) {
    if (!onPath(tool)) {
      whyNot_ = std::string(tool) + " is missing (scripts/install-deps test installs it)";
      return;
    }
  }
  try {
    // In /tmp itself, which the user nobody can reach.
    runtimeFolder_.emplace("sway-test", testing_support::TempFolder::Under::slashTmp);
  } catch (const std::system_error&) {
    whyNot_ = "no temporary folder";
    return;
  }
  runtime_ = runtimeFolder_->string();
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (uid == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
      whyNot_ = "sway refuses to run as root, and there is no user nobody to run it as";
      return;
    }
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  const std::string config = runtime_ + "/config";
  // The temporary stream is closed at the end of this statement, so the configuration is on disk
  // before sway starts. For 1024 by 768 it reads "output HEADLESS-1 resolution 1024x768".
  std::ofstream(config) << "output HEADLESS-1 resolution " << width << "x" << height << "\n";
  const std::string log = runtime_ + "/sway.log";
  if (chown(runtime_.c_str(), uid, gid) != 0 || chmod(runtime_.c_str(), 0700) != 0 ||
      chown(config.c_str(), uid, gid) != 0) {
    whyNot_ = "cannot hand the runtime folder to the compositor's user";
    return;
  }
  // The environment is built afresh, not inherited, so that a surrounding desktop's DISPLAY or
  // WAYLAND_DISPLAY does not reach sway.
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime_, "HOME=" + runtime_,
                                  "WLR_BACKENDS=headless",       "WLR_RENDERER=pixman",
                                  "WLR_LIBINPUT_NO_DEVICES=1",   "PATH=/usr/local/bin:/usr/bin:/bin"};
  std::vector<char*> envp;
  // envp points into the strings of env, which must therefore stay unchanged until the exec.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "sway";
  std::string dashC = "-c";
  std::string configArg = config;
  char* argv[] = {program.data(), dashC.data(), configArg.data(), nullptr};
  // Opened before the fork, while still root where that applies; the child writes through the
  // inherited descriptor. O_CLOEXEC closes the originals at the exec, but not the copies dup2
  // makes.
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const bool dropRoot = getuid() == 0;
  pid_ = fork();
  if (pid_ == 0) {
    ::dup2(nullFd, 0);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(127);
    execvpe(program.c_str(), argv, envp.data());
    _exit(127);
  }
  if (logFd >= 0) ::close(logFd);
  if (nullFd >= 0) ::close(nullFd);
  if (pid_ < 0) {
    whyNot_ = "cannot start sway";
    return;
  }
  // Sway makes its sockets once it takes clients.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string display;
    std::string ipc;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
      const std::string name = entry.path().filename().string();
      // A lock file such as wayland-1.lock lies beside the socket wayland-1 and must not be taken
      // for it.
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) display = name;
      if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path().string();
    }
    if (!display.empty() && !ipc.empty()) {
      // Both names must be stored before holdKeyboard(), which uses them to reach sway.
      ipc_ = ipc;
      display_ = display;
      holdKeyboard();
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped and its number may be used again, so the destructor must not get
      // it.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string said = readAll(log);
  if (said.size() > 400) said = said.substr(said.size() - 400);
  whyNot_ = "the compositor did not start: " + said;
}

// A headless seat has no keyboard, and a client asks for one only while the
// seat has it: a virtual keyboard (wtype's, idle for an hour) stays for the
// compositor's life, as a desktop's keyboard does, so that the keys wtype
// types later reach a window opened in between.
void SwayCompositor::holdKeyboard() {
  std::vector<std::string> env = clientSettings();
  env.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "wtype";
  std::string dashS = "-s";
  std::string hour = "3600000";
  char* argv[] = {program.data(), dashS.data(), hour.data(), nullptr};
  const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  keyboard_ = fork();
  if (keyboard_ == 0) {
    ::dup2(nullFd, 0);
    ::dup2(nullFd, 1);
    ::dup2(nullFd, 2);
    execvpe(program.c_str(), argv, envp.data());
    _exit(127);
  }
  if (nullFd >= 0) ::close(nullFd);
  // The seat has it once sway lists it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A failed fork skips the wait. After ten seconds without a keyboard in the list the wait just
  // ends, and ready() stays true.
  while (keyboard_ > 0 && std::chrono::steady_clock::now() < deadline &&
         run("swaymsg -r -t get_inputs").find("\"keyboard\"") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SwayCompositor::~SwayCompositor() {
  // The keyboard is sway's client, so it goes first. The runtime folder, a member, is destroyed
  // only after this body.
  testing_support::endChild(keyboard_, "wtype's keyboard");
  testing_support::endChild(pid_, "sway");
}

std::vector<std::string> SwayCompositor::clientSettings() const {
  return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + display_};
}

std::string SwayCompositor::run(const std::string& command) const {
  // The settings and the redirection are put round the command as text, so in a pipeline the
  // settings would reach its first program alone.
  const std::string line = "env -u DISPLAY XDG_RUNTIME_DIR=" + runtime_ + " WAYLAND_DISPLAY=" + display_ +
                           " SWAYSOCK=" + ipc_ + " " + command + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::vector<std::uint32_t> SwayCompositor::screenshot(int& width, int& height) const {
  const std::string ppm = run("grim -t ppm -");
  // P6, width, height, 255, then the pixels.
  std::istringstream in(ppm);
  std::string magic;
  int maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Exactly one whitespace byte follows the 255. Skipping more could swallow pixel bytes that
  // happen to look like whitespace.
  in.get();
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return {};
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  const std::size_t count = static_cast<std::size_t>(width) * height;
  if (ppm.size() < start + 3 * count) return {};
  std::vector<std::uint32_t> pixels(count);
  for (std::size_t i = 0; i < count; ++i) {
    // char may be signed; without the cast a byte of 0xFF would widen to 0xFFFFFFFF and spoil the
    // other colours.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(ppm[start + 3 * i + k]); };
    pixels[i] = (static_cast<std::uint32_t>(byte(0)) << 16) | (static_cast<std::uint32_t>(byte(1)) << 8) | byte(2);
  }
  return pixels;
}

bool findWindow(const SwayCompositor& sway, const std::string& title, Placed& placed) {
  const std::string tree = sway.run("swaymsg -r -t get_tree");
  // The closing quote makes the match exact: "pegsol-window" does not find a window whose title
  // goes on after that.
  const std::string name = "\"name\": \"" + title + "\"";
  const std::size_t at = tree.find(name);
  if (at == std::string::npos) return false;
  // In each of sway's nodes, its rect and the window's place inside it come before its name.
  const std::size_t rectAt = tree.rfind("\"rect\":", at);
  const std::size_t windowAt = tree.rfind("\"window_rect\":", at);
  // A window_rect before the rect belongs to an earlier node, so the two may not be combined.
  if (rectAt == std::string::npos || windowAt == std::string::npos || windowAt < rectAt) return false;
  const std::regex box(R"("x": (-?\d+),\s*"y": (-?\d+),\s*"width": (\d+),\s*"height": (\d+))");
  std::smatch rect;
  std::smatch inside;
  // The match results point into the searched text, so it needs a named string that outlives them.
  const std::string rectText = tree.substr(rectAt, 200);
  const std::string windowText = tree.substr(windowAt, 200);
  if (!std::regex_search(rectText, rect, box) || !std::regex_search(windowText, inside, box)) return false;
  // The inner place is relative to the node: a rect at 10, 20 with a window_rect at 2, 25 gives
  // 12, 45.
  placed.x = std::stoi(rect[1]) + std::stoi(inside[1]);
  placed.y = std::stoi(rect[2]) + std::stoi(inside[2]);
  placed.width = std::stoi(inside[3]);
  placed.height = std::stoi(inside[4]);
  return placed.width > 0 && placed.height > 0;
}

}  // namespace wayland_test
