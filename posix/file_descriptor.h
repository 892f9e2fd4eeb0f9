// A descriptor the program opened, closed when it goes out of scope.
#pragma once

#include <unistd.h>

#include <utility>

namespace kavrena {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    // False when the system reports an error on closing: written data may then be lost.
    bool close() {
        if (descriptor_ < 0)
            return true;
        return ::close(std::exchange(descriptor_, -1)) == 0;
    }

private:
    int descriptor_ = -1;
};

} // namespace kavrena
