/*
 * Starts the desktop's opener program for an address and judges network access from the local
 * interface list. OpenUrl reports a refusal or a failed start only through the log, which may be
 * null, and leaves the child's exit to a detached thread.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/debug_log.h"
#include "platform/desktop_system.h"

extern char** environ;

namespace tvx {

#ifndef TRONIVEX_VERSION
#define TRONIVEX_VERSION "dev"
#endif

DesktopSystemServices::DesktopSystemServices(DebugLog* log, std::string opener)
    : log_(log), opener_(std::move(opener)) {}

void DesktopSystemServices::OpenUrl(const std::string& url) {
  // An address starting with a dash would reach the opener as an option instead of something to
  // open.
  if (url.empty() || url.front() == '-') {
    if (log_ != nullptr) log_->Write("OpenUrl: refused address \"" + url + "\"");
    return;
  }
  // The child starts with default signal handling and nothing blocked, whatever
  // this process has set up.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so these two are put back to their defaults for the
  // child.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Without these flags the mask and the default set stored in attr would have no effect.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv = {const_cast<char*>(opener_.c_str()), const_cast<char*>(url.c_str()),
                             nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
  if (rc != 0) {
    if (log_ != nullptr) {
      log_->Write("OpenUrl: could not start " + opener_ + ": " + std::strerror(rc));
    }
    return;
  }
  // Reaped by a thread of its own, so the caller never waits and no zombie is left.
  std::thread([pid] {
    int status = 0;
    // Retries only when a signal interrupted the wait. The thread holds just the pid, so it may
    // outlive this object.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

std::string DesktopSystemServices::VersionText() const { return TRONIVEX_VERSION; }

// Sends no traffic: one interface that is up, is not loopback and has a suitable address is
// enough.
bool DesktopSystemServices::IsNetworkReachable() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* a = list; a != nullptr && !reachable; a = a->ifa_next) {
    if (a->ifa_addr == nullptr) continue;
    if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      reachable = true;
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      // IPv6 link-local addresses are configured without any router, so they say nothing about a
      // way out.
      reachable = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
  }
  ::freeifaddrs(list);
  return reachable;
}

}  // namespace tvx
