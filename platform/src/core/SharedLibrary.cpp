// The shared platform library is made of the whole static library of the
// platform's objects (platform/CMakeLists.txt); a shared library needs at
// least one source of its own.
