// Registers the enemies' types for data files.
#pragma once
namespace cuff {
void RegisterEnemyTypes();
}
