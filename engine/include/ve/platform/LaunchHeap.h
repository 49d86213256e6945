#pragma once
// Room made ready for what the launch allocates on the main thread. The software driver clears the storage of
// every texture and framebuffer it makes and its shader compiler allocates megabytes, all fresh memory, which
// faulted in 4 KB at a time cost more than decoding the first scene's pictures; the room's pages are made in one
// call instead. Readied first thing in main, before the driver is loaded; ended in the first scene's second
// frame, once the headless framebuffer's stencil is made.
namespace ve {

void prepareLaunchHeap();
// From here on the heap gives its free top back as it did before the launch.
void endLaunchHeap();

} // namespace ve
