#pragma once
// Another program writing a register: it holds the file's write lock (on an
// open file of its own) while it lives.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace orbi::test {

class OtherWriter {
public:
    explicit OtherWriter(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) locked_ = ::flock(fd_, LOCK_EX) == 0;
    }
    ~OtherWriter() {
        if (fd_ >= 0) ::close(fd_);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

}  // namespace orbi::test
