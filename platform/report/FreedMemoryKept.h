#pragma once

// Writing pages as PDF (a printer takes PDF too) takes and frees two buffers
// of about 10 MB for every page: given back to the system after each page,
// they were taken and faulted in again for the next, which cost more than
// drawing the page, and the more the busier the machine.
//
// Made around such a write, it has the C library serve blocks up to 32 MB from
// the heap and keep up to 64 MB of freed memory at the heap's top, so that a
// page reuses the previous page's buffers; when it ends, what is free goes
// back to the system at once. The two settings stay for the rest of the
// process (the C library cannot be put back to its own tuning, which goes
// about that far after such writes anyway): between writes, up to 64 MB freed
// may stay with the program until the next write or closed preview returns it.
class FreedMemoryKept {
public:
    FreedMemoryKept();
    ~FreedMemoryKept();
    FreedMemoryKept(const FreedMemoryKept&) = delete;
    FreedMemoryKept& operator=(const FreedMemoryKept&) = delete;
};
