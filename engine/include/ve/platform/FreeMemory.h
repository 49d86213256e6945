#pragma once
// Keeping the process no larger than what it holds. Pictures, their decoded pixels and the driver's copies of
// them are megabytes each and come and go with the scenes; the C library would otherwise keep the memory of
// freed blocks for reuse, so that the process stayed as large as the most it ever held at once.
namespace ve {

// Serves every block of 4 MB and more (a sheet's or a background's pixels) from its own mapping, given back to the
// system when it is freed. Once, at start-up, before any picture is loaded.
void mapLargeBlocksApart();
// Has the heap's free pages handed back to the system on a thread of its own, and returns at once; the director
// calls it once a scene has gone.
void returnFreeMemory();

} // namespace ve
