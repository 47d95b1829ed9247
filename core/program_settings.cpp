/*
 * Picks a report style by number; any index outside 0..2, negatives included, gives StyleΛοιπά.
 */
#include "core/program_settings.h"

ReportStyle& ProgramSettingsRecord::style(int index)
{
    switch (index) {
    case 0: return StyleΑριθμόςΕυθείας;
    case 1: return StyleΔεδομένα;
    case 2: return StyleΑποτελέσματα;
    default: return StyleΛοιπά;
    }
}

const ReportStyle& ProgramSettingsRecord::style(int index) const
{
    // The shared lookup modifies nothing, so casting const away is harmless.
    return const_cast<ProgramSettingsRecord*>(this)->style(index);
}

