// How the process's heap is set up for the editor's long lists.
#pragma once

namespace platform {

// Sets the heap up for work that frees hundreds of thousands of small texts and then asks for a
// large buffer. Once, before such work; where the system's heap needs nothing, it does nothing.
void PrepareHeap();

} // namespace platform
