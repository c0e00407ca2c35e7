/*
 * Connects an AppContext to the services a test picks. The context keeps pointers into this object
 * and its yield captures it, so this object must outlive the context's use of them.
 */
#include "TestServices.h"

#include "SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace vortana::test {

// Defined here, where QSettingsStore is complete, because the unique_ptr member has to delete it.
TestServices::TestServices() = default;
TestServices::~TestServices() = default;

AppContext &TestServices::wire(AppContext &app)
{
    return wire(app, Wiring{});
}

AppContext &TestServices::wire(AppContext &app, const Wiring &wiring)
{
    app.clock = wiring.time == Time::Fake ? static_cast<Clock *>(&clock) : &m_systemClock;
    app.prompter = &prompter;
    if (wiring.store == Store::User) {
        static QTemporaryDir config;
        static int stores = 0;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Wiring again destroys the previous store, so a context wired to that one must not go on
        // using it.
        m_userStore = std::make_unique<QSettingsStore>(
            QStringLiteral("VortanaNissanCarPc-test%1").arg(++stores));
        settings = m_userStore.get();
    } else {
        settings = &memoryStore;
    }
    app.settings = settings;
    const bool runEvents = wiring.yield == Yield::RunEvents;
    app.yieldEvents = [this, runEvents] {
        ++yields;
        if (runEvents)
            QCoreApplication::processEvents();
        if (onYield)
            onYield();
    };
    return app;
}

} // namespace vortana::test
