// Sanitizer builds only: leaks that LeakSanitizer finds at exit in system
// libraries, which are not ours to fix. Compiled into every executable of
// such a build (cmake/PlenzoTarget.cmake), so that test binaries, the tools
// the tests run and the helpers the build runs (test font maker, sample
// generator, test discovery) all exit cleanly without LSAN_OPTIONS.
//
// fontconfig 2.14 keeps the memory of its parsed configuration and font
// lists for the life of the process.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// ThreadSanitizer builds: the system libraries are not instrumented, so the
// sanitizer sees their memory accesses only through the functions it
// intercepts (memcpy, malloc, free) and none of their atomic operations.
// Cairo recycles contexts, patterns and path buffers through lock-free pools
// and counts references atomically: memory one thread handed back is reused
// by another with nothing the sanitizer can see in between. Races found
// inside Cairo are not reported; every access of our own code still is, and
// Cairo's mutexes are still followed.
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions() {
    return "race:libcairo.so.2\n";
}
