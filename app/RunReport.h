// RunReport: what the game's state says about a run, for --report and --until-success.
#pragma once

#include "app/Report.h"

namespace cuff {

// Adds the game's fields (result, fill, enemies, prisoners, vehicle, shield, hit points, members).
void FillGameReport(Report& r);
// True once the success page has been asked in.
bool RunSucceeded();
// False when the scene has no finale, so nothing in it can ever ask the success page in.
bool RunCanSucceed();
// True once the success page is in (its delay has passed): what --until-success waits for.
bool SuccessPageOpen();

}  // namespace cuff
