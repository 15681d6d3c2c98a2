#pragma once

namespace Platform {

// Hands the pages the allocator holds free back to the system, so the process stays resident
// with what it uses: after a large release the C library keeps the freed pages for the next
// allocation, where a resident program that then rests never makes one. It walks the whole heap,
// so it is for a quiet moment, not for every event. Any thread.
void returnFreeMemoryToSystem();

} // namespace Platform
