// Object identity and the life block behind every Ref.
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
uint64_t NextId() {
    static uint64_t next = 1;  // main thread only
    return next++;
}
}  // namespace

Object::Object() : id_(NextId()), life_(std::make_shared<LifeBlock>()) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
