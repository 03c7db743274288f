// Asset: a loadable, named resource (data asset, material, clip). Owned by the resource cache;
// referenced through Ref<T> like everything else.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    // The resource name it was loaded under ("" for assets made at run time).
    const std::string& resourceName() const { return resourceName_; }
    void resourceName(std::string n) { resourceName_ = std::move(n); }

private:
    std::string resourceName_;
};

}  // namespace engine
