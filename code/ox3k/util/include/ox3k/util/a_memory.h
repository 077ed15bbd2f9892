// The process's memory as the system sees it.
#pragma once

// Hands what was freed back to the system. For the moments a great deal was let go at once (a
// case's rooms and pictures), not for every frame: it walks the allocator's free lists.
void a_return_freed_memory();
