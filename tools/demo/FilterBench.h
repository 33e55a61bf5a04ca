#pragma once

namespace Demo {

// Times, on a 300-dpi Letter page (2550 x 3300 pixels): one drawImage with
// each filter mode, and one mode-8 color reduction of demo pages against a
// plain NeuQuant pass (learning and mapping) over the same packed pixels.
// Prints the figures to standard output.
void runFilterBenchmark();

} // namespace Demo
