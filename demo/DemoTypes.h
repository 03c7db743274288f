// The demonstration components: samples of the engine that ship in the build and that no level uses.
#pragma once

namespace cuff {

void RegisterDemoTypes();

}  // namespace cuff
