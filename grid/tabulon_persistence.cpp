// Persisted properties and the about box. The property bag comes later; a grid is
// created with the values of a newly placed control (see the constructor).

#include "grid/tabulon.h"

void tabulon::ShowAbout()
{
}
