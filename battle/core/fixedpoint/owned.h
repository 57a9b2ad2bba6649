#pragma once
// Sole ownership that a copy does not share: a copied owner (a template instance, a
// pooled clone) starts without the object and makes its own.
#include <memory>
#include <utility>

namespace ardenfall {

template <class T>
class Owned : public std::unique_ptr<T> {
public:
    using std::unique_ptr<T>::unique_ptr;
    Owned() = default;
    Owned(std::unique_ptr<T> p) : std::unique_ptr<T>(std::move(p)) {}
    Owned(const Owned&) : std::unique_ptr<T>() {}
    Owned& operator=(const Owned&) {
        this->reset();
        return *this;
    }
    Owned(Owned&&) noexcept = default;
    Owned& operator=(Owned&&) noexcept = default;
    Owned& operator=(std::unique_ptr<T> p) {
        std::unique_ptr<T>::operator=(std::move(p));
        return *this;
    }
};

}  // namespace ardenfall
