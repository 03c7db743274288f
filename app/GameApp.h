// GameApp: one run of the game, from the command line's options to the exit code.
#pragma once

#include <filesystem>

#include "app/Options.h"

namespace cuff {

// 0 on a normal end, 3 on a data or load error (one line naming the file and the problem).
int RunGame(const Options& options);

// Every component and asset type the data files may name.
void RegisterAllTypes();

// The assets folder a run reads: --assets, else $CUFFCHASE_ASSETS, else the one built in.
std::filesystem::path AssetRoot(const Options& o);

}  // namespace cuff
