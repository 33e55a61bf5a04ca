#pragma once
// What the heap holds, seen through the replaceable global allocation
// functions, which CountingAllocator.cpp replaces. Link the object library
// plenzo_counting_allocator into a test executable of its own: the
// replacement then counts every allocation of the process, the platform's
// and the codecs' C++ buffers included (memory that C code takes with malloc
// is not seen).
//
// Counts are of the bytes asked for, so that they are the same under every
// allocator (glibc, the sanitizers' own).

#include <cstddef>

namespace TestSupport::CountingAllocator {

// Bytes allocated through operator new and not yet deleted, by every thread.
std::size_t liveBytes();
// The highest liveBytes() since the last resetPeak().
std::size_t peakBytes();
// Starts a new high-water mark at what is live now.
void resetPeak();
// The largest single allocation since the last resetLargest().
std::size_t largestAllocation();
void resetLargest();

} // namespace TestSupport::CountingAllocator
