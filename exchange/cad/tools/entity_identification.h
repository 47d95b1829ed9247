#pragma once
// What the CAD tools window reads from one entity the user selects: the straight line
// through a line, construction line or ray, or the coordinates of a point or a
// point-marking block. No widget here.
//
//     auto found = cad_tools::Select_And_Identify(*acad.Active_Drawing(), acad.ACAD_Version(), context);
//     if (found && std::holds_alternative<LineRecord>(*found)) ...

#include "core/core_context.h"
#include "core/records.h"

#include <optional>
#include <string>
#include <variant>

namespace cad {
class Drawing;
class Entity;
class SelectionSet;
}  // namespace cad

namespace cad_tools {

// Nothing usable (another kind of entity), a line, or a point.
using Identified = std::variant<std::monostate, LineRecord, PointRecord>;

Identified Identify_Entity(const cad::Entity& entity, const CoreContext& context);

// A selection set under the first free name "ZuzozeDer1", "ZuzozeDer2", ... (the
// search is bounded), deleted when the object goes, on every path.
class TemporarySelectionSet {
public:
    explicit TemporarySelectionSet(cad::Drawing& drawing);  // throws cad::DrawingError
    ~TemporarySelectionSet();
    TemporarySelectionSet(const TemporarySelectionSet&) = delete;
    TemporarySelectionSet& operator=(const TemporarySelectionSet&) = delete;
    cad::SelectionSet& operator*() const { return *set_; }
    cad::SelectionSet* operator->() const { return set_; }
    const std::string& name() const { return name_; }

private:
    cad::Drawing& drawing_;
    cad::SelectionSet* set_ = nullptr;
    std::string name_;
};

inline const std::string kSetNamePrefix = "ZuzozeDer";

// Lets the user select on screen through the filter of lines, construction lines,
// rays, points and point-marking blocks and identifies the first entity selected;
// nothing when the selection was empty or cancelled. The drawing of version "14.0"
// shows no prompt of its own.
std::optional<Identified> Select_And_Identify(cad::Drawing& drawing, const std::string& version,
                                              const CoreContext& context);

}  // namespace cad_tools
