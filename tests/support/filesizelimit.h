#pragma once

#include <sys/resource.h>

// A full disk, for as long as the object lives: no file of this process can
// grow beyond the given size, and a write past it fails (EFBIG) instead of
// ending the process. Unlike a folder without write permission, this holds
// for root too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};
