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
