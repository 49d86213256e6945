#pragma once
// The application object: configures the engine at launch and follows the app into the background and
// back. It holds no game state.
#include "MonkeyTour.h"

#include "ve/platform/Application.h"

class AppDelegate : public ve::Application {
public:
    // Raised as a custom event when the app comes back: going to the background stopped every effect, and a
    // scene whose looping sound belongs to what is still going on starts it again.
    static constexpr const char* kEventForeground = "velmora_foreground";

    AppDelegate();
    ~AppDelegate() override;

    std::string getName() const override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    ve::MonkeyGuide* getMonkeyGuide() override { return &m_monkeyTour; }

private:
    MonkeyTour m_monkeyTour;
};
