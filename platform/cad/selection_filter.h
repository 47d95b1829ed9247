#pragma once
// Selection filters: a list of (group code, value) conditions that an entity must meet.
//
// Conditions at the top level must all hold. (-4, "<OR") ... (-4, "OR>") groups
// alternatives, (-4, "<AND") ... (-4, "AND>") groups conditions that must all hold.
// Code 0 is the entity type word ("Point", "INSERT"), 2 the block name of a reference,
// 8 the layer. Values are compared whole, ignoring case, with no wildcards: a layer
// named "P*" matches only "P*".

#include <string>
#include <vector>

namespace cad {

class Entity;

struct FilterCondition {
    int code = 0;
    std::string value;
};

using SelectionFilter = std::vector<FilterCondition>;

// Throws DrawingError for an unknown code or group word, or unbalanced groups.
void validateFilter(const SelectionFilter& filter);

// True when the entity meets the filter; an empty filter takes everything.
bool matchesFilter(const Entity& entity, const SelectionFilter& filter);

}  // namespace cad
