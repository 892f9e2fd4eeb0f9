// A kernel handle, closed when it goes out of scope; empty for a failed open.
#pragma once

#include <windows.h>

#include <memory>

namespace kavrena {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Takes a handle from a call that gives INVALID_HANDLE_VALUE or null on failure.
inline UniqueHandle owned(HANDLE handle) {
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

} // namespace kavrena
