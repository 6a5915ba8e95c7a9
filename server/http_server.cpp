/*
 * Accepts connections on a few threads and answers their requests through the API. A session goes
 * round a loop: read a header, refuse or read the body, hand it to the API, write the answer, read
 * the next header. The handlers of a session run on a strand of its own, so its fields need no
 * lock; what sessions share is an atomic flag and a set behind a mutex. Pending handlers and the
 * API's callback hold the shared_ptr that keeps a session alive, so it ends when the last of them
 * is gone.
 */
#include "server/http_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace games_server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

constexpr auto idleTimeout = std::chrono::seconds(30);
// Less than the 10 s in which the server is to have ended, so that a second is left for the
// threads to finish.
constexpr auto stopWithin = std::chrono::seconds(9);

class Session;

// What every session shares: the API, the options, whether the server is stopping, the sessions open.
struct Shared {
  Shared(const ServerOptions& o, GameApi& a) : options(o), api(a) {}
  const ServerOptions& options;
  GameApi& api;
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  // Weak, so that the set keeps no session alive. owner_less orders by the control block, which
  // stays the same once a session has expired, so the destructor still finds its own entry.
  std::set<std::weak_ptr<Session>, std::owner_less<std::weak_ptr<Session>>> sessions;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Shared& shared) : stream_(std::move(socket)), shared_(shared) {
    // The peer can be gone already; the error code keeps that from throwing, and the address is
    // then "?".
    beast::error_code ec;
    const auto remote = stream_.socket().remote_endpoint(ec);
    address_ = ec ? "?" : remote.address().to_string();
  }

  // Not part of the constructor: weak_from_this and shared_from_this work only once a shared_ptr
  // owns the session.
  void start() {
    {
      const std::lock_guard lock(shared_.mutex);
      shared_.sessions.insert(weak_from_this());
    }
    readHeader();
  }

  ~Session() {
    const std::lock_guard lock(shared_.mutex);
    shared_.sessions.erase(weak_from_this());
  }

  // At the stop: a session waiting for a request that has not begun ends now.
  void stopIfIdle() {
    // Called from the signal's handler, while idle_ and buffer_ belong to the session's strand,
    // hence the post. Bytes in the buffer mean that a request has begun, and that one is still
    // answered.
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->idle_ && self->buffer_.size() == 0) self->stream_.socket().close();
    });
  }

 private:
  void readHeader() {
    if (shared_.stopping) return close();
    // A Beast parser takes one message, so each request gets a new one. buffer_ is kept, since it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(16 * 1024);
    parser_->body_limit(shared_.options.maxReplay);
    idle_ = true;
    // This one limit covers the wait, the header and the body: nothing renews it before onBody.
    stream_.expires_after(idleTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
  }

  void onHeader(beast::error_code ec) {
    idle_ = false;
    started_ = std::chrono::steady_clock::now();
    const auto& request = parser_->get();
    method_ = std::string(request.method_string());
    target_ = std::string(request.target());
    keepAlive_ = request.keep_alive();
    // A length past the limit is refused as the header is read.
    if (ec == http::error::body_limit) return refuse(tooLarge());
    if (ec) return close();
    // Asked before the body is read, so a game over the limit costs no upload. The query is cut
    // off first: "/api/games?x=1" is compared as "/api/games", and without a '?' substr keeps the
    // whole target.
    if (method_ == "POST" && target_.substr(0, target_.find('?')) == "/api/games") {
      if (auto refused = shared_.api.admit(address_)) return refuse(std::move(*refused));
    }
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code e, std::size_t) { self->onBody(e); });
  }

  Answer tooLarge() const {
    return errorAnswer(413, "a replay may have at most " + std::to_string(shared_.options.maxReplay) + " bytes");
  }

  // Answered before the body is read: the connection ends after the answer.
  void refuse(Answer answer) {
    // The unread body may still arrive on this connection, where it would be taken for the next
    // request.
    keepAlive_ = false;
    write(std::move(answer));
  }

  void onBody(beast::error_code ec) {
    if (ec == http::error::body_limit) return refuse(tooLarge());
    if (ec == http::error::partial_message || ec == http::error::end_of_stream) {
      return refuse(errorAnswer(400, "the request ends before its body does"));
    }
    if (ec) return close();
    // A check may take longer than idleTimeout, so no limit runs until write sets one for the
    // answer.
    stream_.expires_never();
    std::string body = std::move(parser_->get().body());
    shared_.api.handle(method_, target_, std::move(body), [self = shared_from_this()](Answer answer) {
      // The answer may come on a checker's thread; the post brings the write back to the session's
      // strand.
      net::post(self->stream_.get_executor(),
                [self, answer = std::move(answer)]() mutable { self->write(std::move(answer)); });
    });
  }

  void write(Answer answer) {
    auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), 11);
    response->set(http::field::server, "pc-games-server");
    response->set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) response->set(name, value);
    const bool head = method_ == "HEAD";
    const std::size_t size = answer.body.size();
    // A HEAD answer carries no body but the length a GET would have. prepare_payload sets the
    // length from the empty body, so content_length must come after it, with the size taken before
    // the body was moved.
    response->body() = head ? std::string() : std::move(answer.body);
    response->keep_alive(keepAlive_ && !shared_.stopping);
    response->prepare_payload();
    if (head) response->content_length(size);
    log(answer.status, size);
    stream_.expires_after(idleTimeout);
    // async_write only refers to the message, so the handler holds response until the write is
    // done.
    http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
      if (ec || !response->keep_alive()) return self->close();
      self->readHeader();
    });
  }

  void log(int status, std::size_t bytes) const {
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    std::fprintf(stderr, "%s \"%s %s\" %d %zu %.1fms\n", address_.c_str(), method_.c_str(), target_.c_str(), status,
                 bytes, ms);
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  Shared& shared_;
  std::string address_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string method_, target_;
  bool keepAlive_ = false;
  bool idle_ = false;
  std::chrono::steady_clock::time_point started_;
};

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // These calls throw when they fail, so an address already in use ends serve before it has
  // started a thread.
  Listener(net::io_context& io, const tcp::endpoint& at, Shared& shared)
      : io_(io), acceptor_(net::make_strand(io)), shared_(shared) {
    acceptor_.open(at.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen(net::socket_base::max_listen_connections);
  }
  void accept() {
    acceptor_.async_accept(net::make_strand(io_), [self = shared_from_this()](beast::error_code ec, tcp::socket s) {
      if (ec) return;
      std::make_shared<Session>(std::move(s), self->shared_)->start();
      self->accept();
    });
  }
  void stop() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
      beast::error_code ignored;
      self->acceptor_.close(ignored);
    });
  }
  // Asked of the socket, as the system picks the port when the one in the options is 0.
  unsigned short port() const { return acceptor_.local_endpoint().port(); }

 private:
  net::io_context& io_;
  tcp::acceptor acceptor_;
  Shared& shared_;
};

}  // namespace

void serve(const ServerOptions& options, GameApi& api, unsigned threads) {
  net::io_context io;
  Shared shared(options, api);
  const auto listener =
      std::make_shared<Listener>(io, tcp::endpoint(net::ip::make_address(options.address), options.port), shared);
  listener->accept();
  std::fprintf(stderr, "pc-games-server: listening on http://%s:%u/\n", options.address.c_str(), listener->port());
  net::signal_set signals(io, SIGTERM, SIGINT);
  net::steady_timer deadline(io);
  signals.async_wait([&](beast::error_code ec, int signal) {
    if (ec) return;
    std::fprintf(stderr, "pc-games-server: stopping on signal %d\n", signal);
    shared.stopping = true;
    listener->stop();
    {
      const std::lock_guard lock(shared.mutex);
      for (const auto& weak : shared.sessions) {
        if (const auto session = weak.lock()) session->stopIfIdle();
      }
    }
    deadline.expires_after(stopWithin);
    deadline.async_wait([&](beast::error_code e) {
      if (!e) io.stop();
    });
  });
  std::vector<std::thread> pool;
  // The calling thread runs io too, so the count starts at 1: with 4 threads, three are added
  // here.
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&] { io.run(); });
  // Once the last session is gone after the stop, the deadline is all that is left: end then.
  net::steady_timer poll(io);
  // A session leaves the set in its destructor and tells nobody, so the set is looked at every 50
  // ms. Each round arms the timer again until the stop finds the set empty.
  std::function<void()> watch = [&] {
    poll.expires_after(std::chrono::milliseconds(50));
    poll.async_wait([&](beast::error_code e) {
      if (e) return;
      if (shared.stopping) {
        const std::lock_guard lock(shared.mutex);
        if (shared.sessions.empty()) {
          deadline.cancel();
          return;
        }
      }
      watch();
    });
  };
  watch();
  io.run();
  // The handlers use this function's locals by reference, so no thread may outlive it.
  for (std::thread& t : pool) t.join();
}

}  // namespace games_server
