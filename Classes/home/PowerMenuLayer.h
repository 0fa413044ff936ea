#pragma once
// PowerMenuLayer: the small power dialog of the home screen (a long press
// of Menu on the home screen opens it): power off, restart, sleep and
// cancel, one under the other, in the viewer's language. Only what the host
// says the box can do is offered (PlatformInterface::getPowerActions); a
// fresher answer from the host ("android.power.actions") rebuilds the list,
// keeping the focus on the same entry where it is still there.
//
// Up and Down move the focus (no wrap), OK performs the focused entry (the
// host request, then the dialog is done), Back is cancel. The home screen
// routes the keys and removes the dialog once done() is true.

#include <vector>

#include "Classes/Data/PowerActions.h"
#include "engine/core/Layer.h"

namespace engine {
class Label;
class NineSliceSprite;
}  // namespace engine

class PowerMenuLayer : public engine::Layer {
public:
    enum class Entry { PowerOff, Reboot, Suspend, Cancel };
    static constexpr float kWidth = 820;
    static constexpr float kHeight = 550;
    static constexpr float kRowSpacing = 92;
    static constexpr float kFirstRowY = 362;

    static PowerMenuLayer* create() { return engine::create<PowerMenuLayer>(); }
    PowerMenuLayer() = default;
    ~PowerMenuLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "PowerMenuLayer"; }

    // The entries offered for these actions, cancel last.
    static std::vector<Entry> entriesFor(const PowerActions& actions);
    void showActions(const PowerActions& actions);

    const std::vector<Entry>& entries() const { return entries_; }
    Entry focusedEntry() const { return entries_[focus_]; }

    void upArrowOper();
    void downArrowOper();
    // Performs the focused entry; the dialog is done afterwards.
    void enterArrowOper();
    void backArrowOper() { done_ = true; }
    bool done() const { return done_; }

private:
    void moveFocus(int index);

    std::vector<Entry> entries_;
    std::vector<engine::Label*> labels_;
    int focus_ = 0;
    bool done_ = false;
    engine::NineSliceSprite* focusBar_ = nullptr;
};
