#pragma once
// A short name a user gives a component ("A", "Carry out"), drawn beside it and
// kept in the project file. A component without a label carries no record, so an
// unlabelled circuit holds exactly the behaviours it always did.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/behaviour.h"

namespace tvx {

class Object;

class ComponentLabel : public Behaviour {
 public:
  std::string text;
};

// Characters, counted as UTF-8 code points.
inline constexpr size_t kLabelMaxCharacters = 40;

// Why `text` cannot be a label, in words for a notice, or none when it can. The
// project file has no escaping, so "<", ">" and line breaks are refused, as is a
// text longer than kLabelMaxCharacters.
std::optional<std::string> LabelRefusal(std::string_view text);

// The component's label, "" when it has none.
const std::string& LabelOf(const Object& component);
// Gives the component `text` as its label; "" takes the label away. The text is
// taken as it is: callers check it with LabelRefusal first.
void SetLabel(Object& component, std::string text);

}  // namespace tvx
