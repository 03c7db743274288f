// Registers the utilities' components for data files.
#pragma once

namespace cuff {
void RegisterUtilTypes();
}
