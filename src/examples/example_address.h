#pragma once
// Where an example's project file is, given the address that the examples index
// gives for it. An index may name its examples by absolute addresses (any
// "scheme:" address, used as given) or by addresses relative to the index itself
// ("half-adder.tronivexprj", "more/sr-latch.tronivexprj", "../shared/x",
// "/app/x"), resolved the way a browser resolves a link: against the directory of
// the index address. That lets one index work from a file:// directory, where
// absolute addresses would tie it to one machine, and from any web host.
#include <string>
#include <string_view>

namespace tvx {

// True when `address` starts with a scheme ("http:", "file:", ...).
bool HasAddressScheme(std::string_view address);

// `entry` resolved against `indexAddress`. Absolute entries and the empty entry
// come back unchanged; dot segments of a resolved path are removed.
std::string ResolveExampleAddress(std::string_view indexAddress, std::string_view entry);

}  // namespace tvx
