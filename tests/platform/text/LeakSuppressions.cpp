// LeakSanitizer's built-in suppressions for the text tests.
//
// fontconfig keeps allocations from parsing its configuration files that only
// FcFini releases, and a library sharing fontconfig with the rest of the
// process cannot call FcFini. Any test binary that reaches fontconfig needs
// this entry when built with the leak checker.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
