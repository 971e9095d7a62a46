/*
 * On glibc, calls malloc_trim(0) to hand free heap memory back; elsewhere it does nothing.
 */
#include "platform/report/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
