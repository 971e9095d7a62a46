#pragma once

// Gives the memory a large document freed back to the system. A long
// report's pages are made of many small blocks; once they are freed the C
// library keeps them for the process's next allocations, so that a program
// which has shown a thousand pages would go on holding hundreds of MB.
void ReturnFreedMemory();
