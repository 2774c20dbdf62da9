// A move-only holder of a callable that keeps callables of up to kInline bytes in place. The
// closures handed to tweens (a handle and a value or two) are larger than std::function's own
// buffer, and tweens are made on every hit, so with std::function each of them went to the heap.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
  public:
    static constexpr std::size_t kInline = 48;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>)
        SmallFunction(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function or a null pointer
        }
        if constexpr (kFits<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            D* held = new D(std::forward<F>(f));
            ::new (static_cast<void*>(buf_)) D*(held);
            ops_ = &kHeapOps<D>;
        }
    }

    SmallFunction(SmallFunction&& other) noexcept { take(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(buf_, std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*call)(void* at, Args&&... args);
        void (*relocate)(void* from, void* to) noexcept;  // moves, then ends the one at `from`
        void (*destroy)(void* at) noexcept;
    };

    template <class D>
    static constexpr bool kFits =
        sizeof(D) <= kInline &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps{[](void* at, Args&&... args) -> R {
                                        return std::invoke(*static_cast<D*>(at),
                                                           std::forward<Args>(args)...);
                                    },
                                    [](void* from, void* to) noexcept {
                                        ::new (to) D(std::move(*static_cast<D*>(from)));
                                        static_cast<D*>(from)->~D();
                                    },
                                    [](void* at) noexcept { static_cast<D*>(at)->~D(); }};

    template <class D>
    static constexpr Ops kHeapOps{
        [](void* at, Args&&... args) -> R {
            return std::invoke(**static_cast<D**>(at), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* at) noexcept { delete *static_cast<D**>(at); }};

    void take(SmallFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->relocate(other.buf_, buf_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(buf_);
    }

    alignas(std::max_align_t) mutable unsigned char buf_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
