#pragma once
// The application object the game derives from. One instance lives for the whole process; the platform's
// host asks it for the GL context attributes before any view exists, tells it when launching has finished,
// and passes on the background and foreground notices.
#include "ve/platform/GLView.h"

#include <string>

namespace ve {

class MonkeyGuide;

class Application {
public:
    // The one instance, or null before it is constructed.
    static Application* getInstance();

    // The name of what the application owns on the machine, lower case ("cooking"): the host gives it to
    // FileUtils, which names the settings folder after it.
    virtual std::string getName() const = 0;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called before the view exists; the game requests its buffer sizes here through setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    // Sets up the view, the frame interval and the first scene. False ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised or hidden: the game stops the director's animation.
    virtual void applicationDidEnterBackground() = 0;
    // The window is back: the game restarts the animation.
    virtual void applicationWillEnterForeground() = 0;

    // What the game tells the monkey (--monkey) about its places; null lets it storm whatever shows.
    virtual MonkeyGuide* getMonkeyGuide() { return nullptr; }

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();
};

// The game defines this to hand its application object to the platform's entry point.
Application* createApplication();

} // namespace ve
