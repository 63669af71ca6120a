#pragma once

#include "engine/core/invoke_scheduler.h"
#include "engine/core/ref.h"
#include "framework/core/view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

/// Something the timer manager ticks.
class ITimerBehaviour {
public:
    virtual ~ITimerBehaviour() = default;
    virtual void TimerUpdate() = 0;
};

/// One entry of the timer list: ticks delivered, the stop and delete marks, and the object ticked.
struct TimerInfo {
    TimerInfo(std::string className, engine::Ref<engine::Object> target)
        : target(target), className(std::move(className)) {}

    int64_t tick = 0;
    bool stop = false;    // skipped while set
    bool remove = false;  // removed at the end of the next tick
    engine::Ref<engine::Object> target;
    std::string className;
};

/// Ticks a list of timer entries every interval (a second unless restarted), on the main thread.
class TimerManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Timer;

    void OnStart() override;

    /// Runs a tick now and then every value seconds of game time, replacing a running schedule.
    void StartTimer(float value);
    void StopTimer();
    float Interval() const { return m_interval; }
    /// Changes the number only; a running schedule keeps its pace.
    void SetInterval(float value) { m_interval = value; }

    void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
    /// Takes the delete mark back; the stop mark stays.
    void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);

    /// One tick over the list.
    void Run();

private:
    TimerInfo* Find(const std::shared_ptr<TimerInfo>& info) const;

    float m_interval = 0;
    std::vector<std::shared_ptr<TimerInfo>> m_objects;
    engine::InvokeId m_schedule = 0;
};

}  // namespace kv
