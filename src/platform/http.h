#pragma once
// HTTP GET. Requests run in the background; their completions are handed to the
// main thread inside the frame loop (DeliverCompleted), never from another thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tvx {

// Every response is one of:
//  - complete: networkError and tooLarge false; `status` and the whole `body`;
//  - a network error: no complete answer (no connection, name resolution,
//    transport failure, or the time limits ran out: then `timedOut` too); status 0,
//    body empty;
//  - too large: the server answered, but the body grew past the client's body
//    limit and the transfer was cut off there. Not a network error: `status` is
//    what the server sent, but `body` stays empty, never a truncated part, so a
//    caller that only checks networkError reads nothing rather than half a file.
// `error` says what went wrong, for diagnostics; it is empty for a complete answer.
struct HttpResponse {
  bool networkError = false;  // no complete answer: see above
  bool timedOut = false;      // with networkError: a time limit of the client ran out
  bool tooLarge = false;      // the body passed the client's limit; body is empty
  long status = 0;            // HTTP status; an error status is not a network error
  std::string body;
  std::string error;          // what went wrong, for diagnostics
};

// What a client allows one request. Every bundled example is a few KB and a
// project of 100,000 components about 15 MB, so 64 MiB leaves room for any real
// project while a hostile or broken server cannot fill the memory. A transfer
// that stalls (under lowSpeedBytes per second for lowSpeedTime) is given up, and
// so is one that takes longer than totalTimeout in all, which stops a server that
// drips a byte now and then; two minutes still bring 15 MB over a slow mobile link.
struct HttpLimits {
  size_t maxBodyBytes = size_t{64} << 20;
  std::chrono::milliseconds connectTimeout{30'000};
  std::chrono::milliseconds totalTimeout{120'000};
  long lowSpeedBytes = 1;
  std::chrono::seconds lowSpeedTime{30};
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void Get(const std::string& url, std::function<void(const HttpResponse&)> done) = 0;
  // Runs the callbacks of every finished request; called once per frame.
  virtual void DeliverCompleted() = 0;
  virtual bool Idle() const = 0;
};

}  // namespace tvx
