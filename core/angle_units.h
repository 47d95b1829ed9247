#pragma once
// Angles in the unit the user works in (the context's AngleUnit: 0 degrees,
// 1 radians, 2 grads), their conversion to and from radians, the full circle,
// the reduction of an angle into one circle and the cotangent.

#include "core/core_context.h"

namespace mthΜαθηματικά {

// π as 4·arctan(1).
double Pi();

// The angle unit in force: 0, 1 or 2. A stored value outside these counts as
// grads, the default, so that every conversion and the full circle agree.
int angleUnit(const CoreContext& context);

// angle (AngleUnit) → radians, and back.
double Σε_Ακτίνια(double angle, const CoreContext& context);
double Από_Ακτίνια(double radians, const CoreContext& context);

// The full circle of AngleUnit: 360, 6.28318530717959 (2π to 15 significant
// digits, as the unit has always stored it) or 400.
double Πλήρης_Κύκλος(const CoreContext& context);

// The angle brought into [0, full circle] by whole circles: 0 and negative whole
// circles give 0, positive whole circles give the full circle itself (800 grads
// gives 400). Not-a-number stays not-a-number.
double Αναγωγή_Γωνίας(double angle, const CoreContext& context);

// cot x (x in radians); exactly 0 at x = Pi()/2. Throws ArithmeticError where the
// tangent is exactly 0 (x = 0).
double Συνεφαπτομένη(double x);

}  // namespace mthΜαθηματικά
