#pragma once
// Hands an address to the system browser or store, unchanged (an empty one too).
#include <string>

namespace tvx {

class Behaviour;

// Without system services the request is dropped with a log line.
void OpenAddress(const Behaviour& asker, const std::string& url);

}  // namespace tvx
