#pragma once
// Collects the draw commands of one frame in visit order and runs them.
namespace ve {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void beginFrame();
    // Runs the commands collected since beginFrame; without a GL context nothing is drawn.
    void render();
};

} // namespace ve
