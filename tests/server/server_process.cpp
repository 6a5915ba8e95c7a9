/*
 * Runs the server as a child process, learns its port from what it writes to standard error, and
 * talks plain HTTP to it over loopback sockets. The constructor returns only once the port is
 * known, so requests can follow at once, while a detached thread goes on emptying the pipe. The
 * get and post helpers build a request that goes through connecting, sending and reading in turn;
 * a test can also take those steps itself. Stopping reaps the child and clears its pid, so the
 * destructor does not signal it again.
 */
#include "server_process.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace server_testing {

std::string folderForTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "server-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters in place, so the pattern is also the
  // result.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return pattern;
}

ServerProcess::ServerProcess(std::vector<std::string> options, std::string data) : data_(std::move(data)) {
  if (data_.empty()) {
    data_ = folderForTest();
    ownData_ = true;
  }
  // Port 0 lets the system pick a free port, so servers of several tests can run side by side.
  std::vector<std::string> args = {SERVER_PROGRAM, "--data",  data_ + "/store", "--listen",     "127.0.0.1:0",
                                   "--programs",   GAMES_DIR, "--check-memory", CHECK_MEMORY_MB};
  args.insert(args.end(), options.begin(), options.end());
  int said[2];
  if (::pipe(said) != 0) throw std::runtime_error("no pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    // Ends with the test, however the test ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(said[1], 2);
    ::close(said[0]);
    ::close(said[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(said[1]);
  // The first line says where it listens; the rest (its log) is read and dropped.
  FILE* in = ::fdopen(said[0], "r");
  char line[512];
  // Lines before the address are skipped. If the child ends early, the pipe reaches its end and
  // the loop stops with the port still 0.
  while (port_ == 0 && std::fgets(line, sizeof line, in)) {
    const std::string text = line;
    const auto at = text.find("listening on http://127.0.0.1:");
    // 30 is the length of the text searched for, so atoi starts at the first digit of the port.
    if (at != std::string::npos) port_ = std::atoi(text.c_str() + at + 30);
  }
  if (port_ == 0) throw std::runtime_error("the server did not start: " + std::string(line));
  // Without a reader the pipe would fill up and the server would block while writing its log. The
  // thread owns the stream from here and closes it when the pipe ends.
  std::thread([in] {
    char drop[4096];
    while (std::fgets(drop, sizeof drop, in)) {
    }
    std::fclose(in);
  }).detach();
}

ServerProcess::~ServerProcess() {
  // The server is ended before its folder is deleted, so that it cannot write there during the
  // removal.
  if (pid_ > 0) stop(SIGKILL);
  std::error_code ignored;
  if (ownData_) std::filesystem::remove_all(data_, ignored);
}

int ServerProcess::stop(int signal) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, signal);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // An exit with 0 gives 0, while a death by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Reply ServerProcess::raw(const std::string& request) const {
  const int fd = connection();
  send(fd, request);
  return reply(fd);
}

int ServerProcess::connection() const {
  // Close-on-exec keeps a server started later from inheriting this socket and holding the
  // connection open.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<std::uint16_t>(port_));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void ServerProcess::send(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; fd >= 0 && sent < bytes.size();) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error here instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
}

Reply ServerProcess::reply(int fd) {
  Reply reply;
  if (fd < 0) return reply;
  ::shutdown(fd, SHUT_WR);
  std::string got;
  char buffer[65536];
  // Reads until the server closes the connection; Content-Length is not looked at.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  const auto headEnd = got.find("\r\n\r\n");
  if (got.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return reply;
  reply.status = std::atoi(got.c_str() + 9);
  std::istringstream head(got.substr(0, headEnd));
  std::string line;
  std::getline(head, line);
  while (std::getline(head, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    // Splitting at the newline leaves a carriage return on each header line but the last, which
    // was cut off just before its own.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    reply.headers[name] = value;
  }
  reply.body = got.substr(headEnd + 4);
  return reply;
}

Reply ServerProcess::get(const std::string& path) const {
  return raw("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

Reply ServerProcess::post(const std::string& path, const std::vector<std::uint8_t>& body) const {
  return raw(postHead(path, body.size()) + std::string(body.begin(), body.end()));
}

std::string ServerProcess::postHead(const std::string& path, std::size_t length) {
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

}  // namespace server_testing
