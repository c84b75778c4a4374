#pragma once

#include <atomic>
#include <memory>

// The live values of one plug-in instance and the one-shot flags through which the
// host's state load, the mouse listeners and the settings file reach the editor's
// timer. Host threads and the message thread share it without a lock: whoever
// causes a change stores the data first and raises the flag last (release); the
// timer takes a flag with one exchange (acquire) before it reads the data.
class PanelState
{
public:
    PanelState (int knobCount, int switchCount);

    int getKnobCount() const noexcept   { return knobCount; }
    int getSwitchCount() const noexcept { return switchCount; }

    bool consumeUpdateRequested() noexcept  { return updateRequested.exchange (false, std::memory_order_acquire); }
    void setUpdateRequested() noexcept      { updateRequested.store (true, std::memory_order_release); }

    void setSettingsBusy() noexcept         { settingsBusy.store (true, std::memory_order_release); }
    void clearSettingsBusy() noexcept       { settingsBusy.store (false, std::memory_order_release); }
    bool isSettingsBusy() const noexcept    { return settingsBusy.load (std::memory_order_acquire); }

    float getScale() const noexcept         { return scale.load (std::memory_order_acquire); }
    void setScale (float value) noexcept
    {
        scale.store (value, std::memory_order_relaxed);
        sizeChanged.store (true, std::memory_order_release);
    }
    bool consumeSizeChanged() noexcept      { return sizeChanged.exchange (false, std::memory_order_acquire); }

    bool consumeStateChanged() noexcept     { return stateChanged.exchange (false, std::memory_order_acquire); }

    // A state load brackets its stores, so that the editor, which copies its knob
    // positions into the values on the message thread, never writes over a load
    // (see replaceKnobValue).
    void beginStateLoad() noexcept          { loadsInProgress.fetch_add (1); }
    void endStateLoad() noexcept            { loadsInProgress.fetch_sub (1); }

    // A load is being stored, or has been stored and waits for the editor's tick.
    bool isStateLoadPending() const noexcept { return loadsInProgress.load() > 0 || stateChanged.load(); }
    void setStateChanged() noexcept         { stateChanged.store (true, std::memory_order_release); }

    // -1 when no click is pending.
    int consumeHotspotClick() noexcept
    {
        if (! clickPending.exchange (false, std::memory_order_acquire))
            return -1;
        return clickIndex.load (std::memory_order_relaxed);
    }
    void postHotspotClick (int index) noexcept
    {
        clickIndex.store (index, std::memory_order_relaxed);
        clickPending.store (true, std::memory_order_release);
    }

    // Indexes come from loops over the product's counts; they are not tested.
    float getKnobValue (int i) const noexcept          { return knobValues[i].load(); }
    void setKnobValue (int i, float value) noexcept    { knobValues[i].store (value); }

    // Stores the value only if knob i still holds `expected`; false otherwise.
    // The editor reads the values, makes sure no load is pending, then replaces
    // them this way: a load that begins meanwhile either shows as pending or its
    // stores make these replacements fail, and the loaded values stay.
    bool replaceKnobValue (int i, float expected, float value) noexcept
    {
        return knobValues[i].compare_exchange_strong (expected, value);
    }
    float getSwitchValue (int j) const noexcept        { return switchValues[j].load (std::memory_order_relaxed); }
    void setSwitchValue (int j, float value) noexcept  { switchValues[j].store (value, std::memory_order_relaxed); }

private:
    const int knobCount, switchCount;

    std::atomic<bool> stateChanged { false };
    std::atomic<int> loadsInProgress { 0 };
    std::atomic<bool> updateRequested { false };
    std::atomic<int> clickIndex { -1 };
    std::atomic<bool> clickPending { false };
    std::unique_ptr<std::atomic<float>[]> knobValues;
    std::unique_ptr<std::atomic<float>[]> switchValues;
    std::atomic<bool> sizeChanged { false };
    std::atomic<bool> settingsBusy { false };
    std::atomic<float> scale { 0.0f };

    PanelState (const PanelState&) = delete;
    PanelState& operator= (const PanelState&) = delete;
};
