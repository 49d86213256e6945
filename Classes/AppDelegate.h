#pragma once
// The application object: configures the engine at launch and follows the app into the background and
// back. It holds no game state.
#include "ve/platform/Application.h"

class AppDelegate : public ve::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    std::string getName() const override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
