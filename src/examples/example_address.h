#pragma once
// Where an example's project file is, given the address that the examples index
// gives for it. An index may name its examples by absolute addresses (any
// "scheme:" address, used as given) or by addresses relative to the index itself
// ("half-adder.tronivexprj", "more/sr-latch.tronivexprj", "../shared/x",
// "/app/x"), resolved the way a browser resolves a link: against the directory of
// the index address. That lets one index work from a file:// directory, where
// absolute addresses would tie it to one machine, and from any web host.
//
// Which addresses are followed at all depends on where the index came from: an
// index on the web may lead only to the web (http, https), so a server cannot make
// the app read local files; an index that is a file may also lead to files, but
// only inside its own folder. An index without a scheme (the browser build's,
// beside the page) leads to http, https and addresses relative to the page.
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// True when `address` starts with a scheme ("http:", "file:", ...).
bool HasAddressScheme(std::string_view address);

// `entry` resolved against `indexAddress`. Absolute entries and the empty entry
// come back unchanged; dot segments of a resolved path are removed.
std::string ResolveExampleAddress(std::string_view indexAddress, std::string_view entry);

// Why the example at `address` (already resolved) is not followed for the index
// at `indexAddress`, as a short phrase for the log; none when it is. Judges the
// text only: dot segments and percent escapes are taken as curl and the kernel
// will take them, and escapes that would hide a "." or "/" are refused outright.
// The empty address (nothing to fetch) passes.
std::optional<std::string> ExampleAddressRefusal(std::string_view indexAddress, std::string_view address);

// The same, and for a file address also where it leads on disk right now: after
// symbolic links it must still lie inside the index's folder. Nothing is opened;
// a file that does not exist passes (reading it fails anyway).
std::optional<std::string> ExampleAddressRefusalOnDisk(std::string_view indexAddress, std::string_view address);

}  // namespace tvx
