/*
 * Lowers the soft file-size limit while the object lives and ignores SIGXFSZ, then restores both.
 */
#include "filesizelimit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // An unreadable limit or a size above the hard limit leaves the object inactive.
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0 || bytes > m_saved.rlim_max)
        return;
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    if (!m_active)
        std::signal(SIGXFSZ, m_savedHandler);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!m_active)
        return;
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler == SIG_ERR ? SIG_DFL : m_savedHandler);
}
