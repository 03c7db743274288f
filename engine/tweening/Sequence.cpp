// Sequence: appending members to a sequence record.
#include "engine/tweening/Sequence.h"

#include <stdexcept>

#include "engine/tweening/TweenPool.h"

namespace engine {

// Both methods resolve the handle through a weakly held pool and add a step to its record; an
// unrecognised handle makes Append throw, while AppendInterval ignores it.
Sequence& Sequence::Append(const Tween& member) {
    auto pool = pool_.lock();
    auto memberPool = member.pool_.lock();
    // Pools are compared before the member's index is used, because an index only has meaning
    // within its own pool.
    if (!pool || pool != memberPool || !pool->Names(index_, generation_) ||
        !pool->Names(member.index_, member.generation_) || !pool->Append(index_, member.index_))
        throw std::logic_error(
            "Sequence::Append: the sequence is finished, or the member is finished, already updated, "
            "in another sequence or from another service");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto pool = pool_.lock();
    if (pool && pool->Names(index_, generation_)) pool->AppendInterval(index_, seconds);
    return *this;
}

}  // namespace engine
