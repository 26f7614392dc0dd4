/*
 * Answers from the catalogue rows; the order list is built once, on the first call, and the
 * returned span views that static list.
 */
#include "simulation/component_names.h"

#include <vector>

#include "simulation/catalogue.h"

namespace tvx {

std::string DisplayName(std::string_view kind) {
  const CatalogueEntry* row = FindCatalogueEntry(kind);
  return std::string(row != nullptr ? row->displayName : kind);
}

std::span<const std::string_view> ComponentListOrder() {
  static const std::vector<std::string_view> kOrder = [] {
    std::vector<std::string_view> order;
    for (const CatalogueEntry& row : Catalogue()) order.push_back(row.typeName);
    return order;
  }();
  return kOrder;
}

}  // namespace tvx
