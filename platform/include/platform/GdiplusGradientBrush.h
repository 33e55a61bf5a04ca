#pragma once
// Linear and path gradient brushes: flat functions and wrapper classes.
