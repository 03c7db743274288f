// Must not compile, one mistake per case (CASE_...): a member whose optional fields and kOptions
// disagree would otherwise skip a step without a word. The CTest cases built from this file pass
// only when the compiler stops with the matching message.
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenFixture : public ValueTween<TweenFixture, float> {
public:
    bool startState = false;
#if defined(CASE_MisspeltField)
    bool activeWhenin = false;  // listed below as activeWhenIn
    static constexpr TweenOptions kOptions{.startState = true, .activeWhenIn = true};
    static constexpr TweenRules kRules{.clock = TweenRules::Clock::AlwaysGame};
#elif defined(CASE_UnlistedField)
    bool destroyWhenOut = false;  // present, but not listed
    static constexpr TweenOptions kOptions{.startState = true};
    static constexpr TweenRules kRules{.clock = TweenRules::Clock::AlwaysGame};
#elif defined(CASE_RuleWithoutField)
    // The default clock reads ignoreTimeScale, which this member neither has nor lists.
    static constexpr TweenOptions kOptions{.startState = true};
    static constexpr TweenRules kRules{};
#else
#error "define one CASE_..."
#endif

private:
    friend class ValueTween<TweenFixture, float>;
    void Write(const float&) {}
};

}  // namespace cuff

cuff::TweenFixture* MakeFixture() { return new cuff::TweenFixture(); }
