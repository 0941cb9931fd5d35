// Shared ownership among the objects of one COM apartment. The host's classes are apartment-threaded
// (registered so, and the stand-in's COM gives each thread its own apartment): COM calls an object only
// on the thread of the apartment that made it, and the objects that share a document all come from the
// one manager that loaded it. Every owner of a document lives on one thread, so counting them needs no
// atomic instruction, where std::shared_ptr takes a locked one for every copy and every release: two
// for each element, collection and property object, some sixty for each site of a hosting server.
#pragma once

#include <memory>
#include <utility>

namespace confighost {

template <typename T>
class ApartmentShared {
public:
    ApartmentShared() = default;
    // Takes `value` over; raises std::bad_alloc (and frees `value`) when the count cannot be allocated.
    explicit ApartmentShared(std::unique_ptr<T> value) {
        if (!value) return;
        block_ = new Block{std::move(value), 1};
        value_ = block_->owned.get();
    }

    ApartmentShared(const ApartmentShared& other) noexcept : value_(other.value_), block_(other.block_) {
        if (block_ != nullptr) ++block_->owners;
    }
    ApartmentShared(ApartmentShared&& other) noexcept
        : value_(std::exchange(other.value_, nullptr)), block_(std::exchange(other.block_, nullptr)) {}
    ApartmentShared& operator=(const ApartmentShared& other) noexcept {
        // The new value gains its owner first, so that assigning an owner to itself keeps the value.
        if (other.block_ != nullptr) ++other.block_->owners;
        Release();
        value_ = other.value_;
        block_ = other.block_;
        return *this;
    }
    ApartmentShared& operator=(ApartmentShared&& other) noexcept {
        if (this == &other) return *this;
        Release();
        value_ = std::exchange(other.value_, nullptr);
        block_ = std::exchange(other.block_, nullptr);
        return *this;
    }
    ~ApartmentShared() { Release(); }

    T& operator*() const noexcept { return *value_; }
    T* operator->() const noexcept { return value_; }
    T* get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != nullptr; }
    // How many owners share the value; 0 for an empty one.
    long Owners() const noexcept { return block_ != nullptr ? block_->owners : 0; }

private:
    struct Block {
        std::unique_ptr<T> owned;
        long owners;
    };

    void Release() noexcept {
        if (block_ != nullptr && --block_->owners == 0) delete block_;
    }

    T* value_ = nullptr;
    Block* block_ = nullptr;
};

}  // namespace confighost
