// Registers the crowd's types for data files.
#pragma once
namespace cuff {
void RegisterCrowdTypes();
}
