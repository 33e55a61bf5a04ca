#pragma once
// Font families, fonts and driver-string text: flat functions and wrapper classes.
