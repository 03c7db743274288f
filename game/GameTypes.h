// Registers the level-flow and data types for data files.
#pragma once
namespace cuff {
void RegisterGameTypes();
}
