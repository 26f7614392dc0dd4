#pragma once
// HTTP GET. Requests run in the background; their completions are handed to the
// main thread inside the frame loop (DeliverCompleted), never from another thread.
#include <functional>
#include <memory>
#include <string>

namespace tvx {

struct HttpResponse {
  bool networkError = false;  // no connection, name resolution or transport failure
  long status = 0;            // HTTP status; an error status is not a network error
  std::string body;
  std::string error;          // what went wrong, for diagnostics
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
