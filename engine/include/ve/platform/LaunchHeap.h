#pragma once
// Room in huge pages for what the launch allocates on the main thread. The software driver clears the storage of
// every texture and framebuffer it makes and its shader compiler allocates megabytes, all fresh memory, which
// faulted in 4 KB at a time cost more than decoding the first scene's pictures; in huge pages it is one fault
// every 2 MB. Readied first thing in main, before the driver is loaded; ended in the first scene's second frame,
// once the headless framebuffer's stencil is made.
namespace ve {

void prepareLaunchHeap();
// From here on the room's memory comes in small pages again.
void endLaunchHeap();

} // namespace ve
