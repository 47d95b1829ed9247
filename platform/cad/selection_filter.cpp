/*
 * Tests entities against a flat list of conditions by recursive descent, and checks such a list
 * for balanced groups with a stack. Both passes recognise group words through the same isOpen and
 * isClose. matchesFilter does no checking of its own, so validateFilter should run first: a stray
 * close would end the evaluation early, ignoring the conditions after it.
 */
#include "platform/cad/selection_filter.h"

#include "platform/cad/drawing_types.h"
#include "platform/cad/entities.h"

#include <cstddef>

namespace cad {

namespace {

enum class Group { And, Or };

bool isOpen(const FilterCondition& c, Group& group)
{
    if (c.code != -4)
        return false;
    if (sameName(c.value, "<OR")) {
        group = Group::Or;
        return true;
    }
    if (sameName(c.value, "<AND")) {
        group = Group::And;
        return true;
    }
    return false;
}

bool isClose(const FilterCondition& c)
{
    return c.code == -4 && (sameName(c.value, "OR>") || sameName(c.value, "AND>"));
}

// A code handled here must also be accepted by validateFilter, which otherwise throws for it.
bool conditionHolds(const Entity& entity, const FilterCondition& c)
{
    switch (c.code) {
    case 0:
        return sameName(entity.dxfName(), c.value);
    case 2:
        // The kind is tested first because the static_cast is valid only for a block reference.
        return entity.kind() == EntityKind::BlockReference &&
               sameName(static_cast<const BlockReference&>(entity).name(), c.value);
    case 8:
        return sameName(entity.layer(), c.value);
    default:
        return false;
    }
}

// Evaluates the conditions from `pos` up to the close of the current group (or the
// end), combining them as `group` says; leaves `pos` after the close.
bool evaluate(const Entity& entity, const SelectionFilter& filter, std::size_t& pos, Group group)
{
    // The neutral start value decides an empty group: AND holds, OR does not.
    bool result = group == Group::And;
    while (pos < filter.size()) {
        const FilterCondition& c = filter[pos++];
        if (isClose(c))
            return result;
        bool value = false;
        Group inner = Group::And;
        if (isOpen(c, inner))
            value = evaluate(entity, filter, pos, inner);
        else
            value = conditionHolds(entity, c);
        // No early exit once the result is settled: a nested group must still be walked so that
        // pos moves past its close.
        result = group == Group::And ? (result && value) : (result || value);
    }
    return result;
}

}  // namespace

void validateFilter(const SelectionFilter& filter)
{
    std::vector<Group> open;
    for (const auto& c : filter) {
        Group group = Group::And;
        if (isOpen(c, group)) {
            open.push_back(group);
        } else if (isClose(c)) {
            // The close must match the innermost open group: "<OR", "<AND", "OR>" throws, since
            // And is on top.
            const Group expected = sameName(c.value, "OR>") ? Group::Or : Group::And;
            if (open.empty() || open.back() != expected)
                throw DrawingError("Το φίλτρο επιλογής έχει ομάδα που δεν ανοίγει ή δεν κλείνει σωστά");
            open.pop_back();
        } else if (c.code == -4) {
            throw DrawingError("Άγνωστη λέξη ομάδας στο φίλτρο επιλογής: " + c.value);
        } else if (c.code != 0 && c.code != 2 && c.code != 8) {
            throw DrawingError("Άγνωστος κωδικός στο φίλτρο επιλογής: " + std::to_string(c.code));
        }
    }
    if (!open.empty())
        throw DrawingError("Το φίλτρο επιλογής έχει ομάδα που δεν κλείνει");
}

bool matchesFilter(const Entity& entity, const SelectionFilter& filter)
{
    std::size_t pos = 0;
    return evaluate(entity, filter, pos, Group::And);
}

}  // namespace cad
