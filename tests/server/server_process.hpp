// pc-games-server as a process of its own on 127.0.0.1 (the port its system
// gave it), with a data folder that lasts as long as the test, and requests
// sent to it over a connection each.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server_testing {

struct Reply {
  int status = 0;                              // 0: no answer
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class ServerProcess {
 public:
  // Started on the data folder given, or one of its own.
  explicit ServerProcess(std::vector<std::string> options = {}, std::string data = "");
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  Reply get(const std::string& path) const;
  Reply post(const std::string& path, const std::vector<std::uint8_t>& body) const;
  // Sends the request's bytes as they are and reads the answer.
  Reply raw(const std::string& request) const;
  // The same in steps: a connection (-1 when none), bytes sent on it, and the
  // answer read once the sending is over (the connection is closed then).
  int connection() const;
  static void send(int fd, const std::string& bytes);
  static Reply reply(int fd);
  static std::string postHead(const std::string& path, std::size_t length);
  // The status it ended with, after the signal (a signal's number plus 128).
  int stop(int signal);
  const std::string& data() const { return data_; }
  pid_t pid() const { return pid_; }

 private:
  std::string data_;
  bool ownData_ = false;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A fresh folder in the temporary directory.
std::string folderForTest();

}  // namespace server_testing
