#pragma once

#include <string>

// A file written under a temporary name beside its target and renamed onto it only when
// complete, so the target is either untouched or whole. The temporary file is removed when the
// object goes without commit() and when SIGINT, SIGTERM or SIGHUP end the program. One at a time.
class TempOutput {
public:
    explicit TempOutput(const std::string &target);
    ~TempOutput();
    TempOutput(const TempOutput &) = delete;
    TempOutput &operator=(const TempOutput &) = delete;

    int fd() const { return m_fd; }
    // Closes the file, gives it the usual permissions and puts it in place of the target.
    void commit();

private:
    void discard();

    std::string m_target;
    std::string m_tempPath;
    int m_fd = -1;
};
