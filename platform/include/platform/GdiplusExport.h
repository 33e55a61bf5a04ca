#pragma once
// Symbol export of the platform library: the build hides everything that is not
// marked, so every flat function and every non-inline symbol carries GDIPLUS_API.

#define GDIPLUS_API __attribute__((visibility("default")))
