#pragma once

// While it lives, memory the program frees stays with it instead of going back
// to the system at each free; when it ends, what is free goes back at once.
// Writing pages as PDF (a printer takes PDF too) takes and frees two buffers
// of about 10 MB for every page: given back after each page, they were taken
// and faulted in again for the next, which cost more than drawing the page,
// and the more the busier the machine.
class FreedMemoryKept {
public:
    FreedMemoryKept();
    ~FreedMemoryKept();
    FreedMemoryKept(const FreedMemoryKept&) = delete;
    FreedMemoryKept& operator=(const FreedMemoryKept&) = delete;
};
