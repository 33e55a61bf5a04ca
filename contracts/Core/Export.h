#pragma once

// Symbols of the component libraries that their users may call. Every shared
// library of the project is built with hidden visibility; only what carries
// this mark is part of its interface.
#define ORVANE_API __attribute__((visibility("default")))
