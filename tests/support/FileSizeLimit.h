#pragma once

#include <csignal>
#include <sys/resource.h>

namespace vortana::test {

// A full disk without root: the process's file size limit fails every write
// past it as a full disk does (ignoring the signal it would raise), until the
// limit is lifted again, at the latest when this goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes) : m_previous(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit tiny = m_saved;
        tiny.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool set() const { return m_set; }
    void lift()
    {
        if (m_lifted)
            return;
        m_lifted = true;
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }

private:
    void (*m_previous)(int);
    rlimit m_saved{};
    bool m_set = false;
    bool m_lifted = false;
};

} // namespace vortana::test
