#pragma once
// A void() callable held in place: what a lambda captures, up to kCapacity bytes, lives inside
// the object, so a queue of timed calls whose slots are reused allocates nothing per call
// (std::function's own buffer holds two pointers, less than most timed calls capture). A larger
// callable is kept on the heap, as std::function would. Copyable like std::function.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace inline_action_detail {
template <typename D>
inline constexpr bool kIsFunction = false;
template <typename S>
inline constexpr bool kIsFunction<std::function<S>> = true;
}  // namespace inline_action_detail

class InlineAction {
public:
    static constexpr std::size_t kCapacity = 80;

    InlineAction() noexcept = default;
    InlineAction(std::nullptr_t) noexcept {}
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineAction> && std::is_invocable_r_v<void, D&>>>
    InlineAction(F&& f) {
        // An empty std::function (or a null function pointer) makes an empty action.
        if constexpr (std::is_pointer_v<D> || inline_action_detail::kIsFunction<D>)
            if (!f) return;
        if constexpr (kFits<D>) {
            ::new (storage_) D(std::forward<F>(f));
            ops_ = &Inline<D>::kOps;
        } else {
            ::new (storage_) D*(new D(std::forward<F>(f)));
            ops_ = &Boxed<D>::kOps;
        }
    }
    InlineAction(const InlineAction& other) {
        if (other.ops_) other.ops_->copy(other.storage_, storage_);
        ops_ = other.ops_;
    }
    InlineAction(InlineAction&& other) noexcept { take(other); }
    InlineAction& operator=(const InlineAction& other) {
        if (this != &other) {
            InlineAction copy(other);
            reset();
            take(copy);
        }
        return *this;
    }
    InlineAction& operator=(InlineAction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    InlineAction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineAction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Like std::function, calling an empty action is a programming error.
    void operator()() const { ops_->call(const_cast<unsigned char*>(storage_)); }
    // Whether the callable lives in the object (tests and benchmarks look).
    bool isInline() const noexcept { return ops_ && ops_->inlined; }

private:
    struct Ops {
        void (*call)(void*);
        void (*copy)(const void*, void*);
        void (*move)(void*, void*) noexcept;  // leaves the source empty but destructible
        void (*destroy)(void*) noexcept;
        bool inlined;
    };
    template <typename D>
    static constexpr bool kFits = sizeof(D) <= kCapacity && alignof(D) <= alignof(std::max_align_t) &&
                                  std::is_nothrow_move_constructible_v<D>;

    template <typename D>
    struct Inline {
        static void call(void* p) { (*static_cast<D*>(p))(); }
        static void copy(const void* from, void* to) { ::new (to) D(*static_cast<const D*>(from)); }
        static void move(void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void destroy(void* p) noexcept { static_cast<D*>(p)->~D(); }
        static constexpr Ops kOps{call, copy, move, destroy, true};
    };
    template <typename D>
    struct Boxed {
        static D* held(const void* p) { return *static_cast<D* const*>(p); }
        static void call(void* p) { (*held(p))(); }
        static void copy(const void* from, void* to) { ::new (to) D*(new D(*held(from))); }
        static void move(void* from, void* to) noexcept { ::new (to) D*(held(from)); }
        static void destroy(void* p) noexcept { delete held(p); }
        static constexpr Ops kOps{call, copy, move, destroy, false};
    };

    void take(InlineAction& other) noexcept {
        if (other.ops_) other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
