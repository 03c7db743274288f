// Pop-tip queue: pacing, the widget pool and the push along the poses.
#include "ui/UIPopTip.h"

#include <algorithm>

#include "audio/AudioData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "ui/UIPopTipItem.h"

using namespace engine;

namespace cuff {

// Turns a backlog of messages into paced widgets. Add fills infos; Update takes one entry per
// interval, fills a widget from idleItems or a new copy, appends it to activeItems and calls
// MoveAll. Widgets return to idleItems from MoveAll, Release or FadeOutAll, while Clear destroys
// the shown ones. New widgets join at the back, so MoveAll needs to check only the front for one
// that has finished.
void UIPopTip::StepInfo::Reflect(TypeBuilder<StepInfo>& t) {
    t.Field(CUFF_MEMBER(StepInfo, alpha))
        .Field(CUFF_MEMBER(StepInfo, scale))
        .Field(CUFF_MEMBER(StepInfo, offset))
        .Field(CUFF_MEMBER(StepInfo, stayTime));
}

void UIPopTip::Add(PopTipType type, PopTipPayload value) { infos.push_back({type, std::move(value)}); }

void UIPopTip::AddPureText(const std::string& text) {
    PopTipPayload p;
    p.Set("text", text);
    Add(PopTipType::PureText, std::move(p));
}

void UIPopTip::Update() {
    if (infos.empty()) return;
    // Time counts only while a message is pending. From a timer of 0, with addTime 0.5 and frames
    // of 0.2 s, the message shows on the third frame, at 0.6.
    addTimer += Time::deltaTime();
    if (addTimer < addTime) return;
    addTimer = 0;
    // Taken off before the checks below, so a message that cannot be shown does not block those
    // behind it.
    Info info = std::move(infos.front());
    infos.pop_front();
    if (stepInfos.size() < 2) {
        if (!warnedPoses_)
            Log::Warning("UIPopTip on " + gameObject()->name() +
                         ": needs at least two poses; messages are dropped");
        warnedPoses_ = true;
        return;
    }
    UIPopTipItem* item = TakeWidget();
    if (!item) return;
    if (AudioData* a = item->audioIn.get()) a->Play();
    item->Value(info.value);
    item->Type(info.type);
    item->Reset();
    item->isActive = true;
    // Has to be listed before MoveAll, which takes the new widget from pose 0 to pose 1 along with
    // the older ones moving on.
    activeItems.emplace_back(item);
    MoveAll();
}

UIPopTipItem* UIPopTip::TakeWidget() {
    while (!idleItems.empty()) {
        UIPopTipItem* item = idleItems.front().get();
        idleItems.pop_front();
        if (item) return item;  // a widget destroyed from outside is simply forgotten
    }
    if (!popTipItemPrefab) return nullptr;
    GameObject* copy = Instantiate(popTipItemPrefab.get(), &transform());
    UIPopTipItem* item = copy->GetComponent<UIPopTipItem>();
    if (!item) {
        world().Destroy(copy);  // not a message widget: nothing to show it with
        return nullptr;
    }
    if (!item->popTip) item->popTip = this;
    return item;
}

void UIPopTip::MoveAll() {
    for (auto& ref : activeItems)
        if (UIPopTipItem* item = ref.get()) item->Step();
    if (activeItems.empty()) return;
    UIPopTipItem* oldest = activeItems.front().get();
    if (!oldest) {
        activeItems.pop_front();
        return;
    }
    // Step has already run above, so with four poses a widget is pooled on its third step, as its
    // move to pose 3 begins.
    if (oldest->step + 1 == static_cast<int>(stepInfos.size())) {
        activeItems.pop_front();
        oldest->isActive = false;
        idleItems.emplace_back(oldest);
    }
}

// Call it once per showing: an item not found in activeItems is still added to the pool, so a
// second call would list it twice.
void UIPopTip::Release(UIPopTipItem& item) {
    auto it = std::find_if(activeItems.begin(), activeItems.end(),
                           [&](const Ref<UIPopTipItem>& r) { return r.get() == &item; });
    if (it != activeItems.end()) activeItems.erase(it);
    item.isActive = false;
    idleItems.emplace_back(&item);
}

void UIPopTip::Clear() {
    for (auto& ref : activeItems)
        if (UIPopTipItem* item = ref.get()) {
            // Gone at the end of the frame: it must not count its stay (and rejoin the pool) before.
            item->isActive = false;
            world().Destroy(item->gameObject());
        }
    activeItems.clear();
    infos.clear();
}

void UIPopTip::FadeOutAll() {
    infos.clear();
    while (!activeItems.empty()) {
        UIPopTipItem* item = activeItems.front().get();
        activeItems.pop_front();
        if (!item) continue;
        item->Out();
        // Stops the widget's own Update from running out its stay and releasing it into the pool
        // again.
        item->isActive = false;
        idleItems.emplace_back(item);
    }
}

void UIPopTip::Reflect(TypeBuilder<UIPopTip>& t) {
    t.Field(CUFF_MEMBER(UIPopTip, addTime))
        .Field(CUFF_MEMBER(UIPopTip, timeStep))
        .Field(CUFF_MEMBER(UIPopTip, stepInfos))
        .Field(CUFF_MEMBER(UIPopTip, popTipItemPrefab))
        .Method(CUFF_MEMBER(UIPopTip, Clear))
        .Method(CUFF_MEMBER(UIPopTip, FadeOutAll))
        .Method(CUFF_MEMBER(UIPopTip, AddPureText));
}

}  // namespace cuff
