#pragma once
// Holds a process-lifetime object whose destructor never runs, so that threads still running at
// exit, and other static destructors, may use it to the end: `static NoDestructor<T> x; return *x;`.
// The object is built in place on first use, from the arguments, or from what `make()` returns
// where only the caller may reach T's constructor: `static NoDestructor<T> x([] { return T(); });`.
// A T whose destructor is private names NoDestructor<T> its friend instead.
// Thread-safety: as a function-local static, built once; the object guards itself.

#include <concepts>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <typename Make, typename T>
concept MakerOf = std::invocable<Make&> && std::same_as<std::invoke_result_t<Make&>, T>;

template <typename T>
class NoDestructor {
 public:
  template <typename... Args>
    requires(!(sizeof...(Args) == 1 && (MakerOf<std::remove_cvref_t<Args>, T> && ...)))
  explicit NoDestructor(Args&&... args) {
    new (storage_) T(std::forward<Args>(args)...);
  }

  template <MakerOf<T> Make>
  explicit NoDestructor(Make make) {
    new (storage_) T(make());
  }

  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;
  ~NoDestructor() = default;

  T& operator*() { return *get(); }
  const T& operator*() const { return *get(); }
  T* operator->() { return get(); }
  const T* operator->() const { return get(); }
  T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
  const T* get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace platform
