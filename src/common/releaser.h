// Owning pointers for C library handles (SQLite, GLib, POSIX threads): the pointer
// calls the library's release function when it lets go of the handle.
#pragma once

#include <memory>

namespace quill {

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

// std::unique_ptr<T> released by `Release`.
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

}  // namespace quill
