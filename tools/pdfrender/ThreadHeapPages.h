#pragma once

namespace PdfRender {

// Asks the kernel for transparent huge pages on the calling thread's own
// malloc heap, where a worker's page buffers, fragments and font data live.
// With several workers drawing at once, their 4 KiB page faults (each a
// fresh zeroed page, taken under the process's memory-map lock) were a tenth
// of their time; 2 MiB pages take a five-hundredth of the faults. A hint
// only: nothing changes where the kernel gives no huge pages, and nothing
// is done on the main heap or where the allocator is not glibc's.
void askHugePagesForThisThreadsHeap();

} // namespace PdfRender
