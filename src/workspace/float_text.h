#pragma once
// The default text of a 32-bit float in diagnostics: the shortest digits that read
// back as the same float, "." as decimal point, no exponent while the decimal
// exponent is in -4..14 (3.5 → "3.5", -2 → "-2", 0 → "0", 1e-05 → "1E-05").
#include <string>

namespace tvx {

std::string FloatText(float value);

}  // namespace tvx
