#pragma once

#include "AppContext.h"
#include "Clock.h"
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "RecordingPrompter.h"

#include <functional>
#include <memory>

namespace vortana {
class QSettingsStore;
}

namespace vortana::test {

// The services behind an AppContext's seams, as a test wants them, and the one
// place that wires a context to them. By default time runs on a fake clock,
// every message box is recorded, the per-user store lives in memory and a
// yield only counts; Wiring picks the system clock, the real per-user store or
// a yield that runs pending window events instead.
//
// A rig derives from it (so rig.clock, rig.prompter stay at hand) and calls
// wire() on its context; a test function can hold one beside its context.
struct TestServices
{
    enum class Time
    {
        Fake,
        System
    };
    enum class Store
    {
        Memory,
        // QSettingsStore in a temporary XDG_CONFIG_HOME shared by the run (the
        // toolkit fixes the folder at its first use), a file of its own per wire().
        User,
    };
    enum class Yield
    {
        Count,
        RunEvents
    };
    struct Wiring
    {
        Time time = Time::Fake;
        Store store = Store::Memory;
        Yield yield = Yield::Count;
    };

    TestServices();
    ~TestServices();
    TestServices(const TestServices &) = delete;
    TestServices &operator=(const TestServices &) = delete;

    // Points app's clock, prompter, settings and yield at these services.
    AppContext &wire(AppContext &app); // the default Wiring
    AppContext &wire(AppContext &app, const Wiring &wiring);

    FakeClock clock; // wired unless Time::System
    RecordingPrompter prompter;
    MemorySettingsStore memoryStore;
    SettingsStore *settings = nullptr; // the store wire() chose
    int yields = 0;                    // calls of the wired yield
    std::function<void()> onYield;     // a test's hook, run on every yield after counting

private:
    SystemClock m_systemClock;
    std::unique_ptr<QSettingsStore> m_userStore;
};

} // namespace vortana::test
