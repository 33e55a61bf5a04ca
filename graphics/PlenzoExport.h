#pragma once

// Classes and free functions of the output library that its users may call.
// The library is built with hidden visibility; only what carries this mark is
// exported.
#define PLENZO_API __attribute__((visibility("default")))
