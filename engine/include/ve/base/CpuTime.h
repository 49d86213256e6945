#pragma once
// CPU time the calling thread has run, for figures that must not count waiting, other threads (a software
// rasteriser's) or other processes on a shared machine.
namespace ve {

double threadCpuMilliseconds();

} // namespace ve
