#include "platform/report/FreedMemoryKept.h"
#include "platform/report/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Blocks up to this size come from the heap, where a freed one is taken again,
// rather than each from the system: above the PDF buffers, and no higher than
// the C library's own tuning goes when it sees such blocks freed.
constexpr int heapBlockLimit = 32 * 1024 * 1024;
// Free memory at the heap's top kept for the next page: its two buffers and
// what the page freed beside them.
constexpr int keptAtTop = 2 * heapBlockLimit;

} // namespace

FreedMemoryKept::FreedMemoryKept()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, heapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, keptAtTop);
#endif
}

FreedMemoryKept::~FreedMemoryKept()
{
    ReturnFreedMemory();
}
