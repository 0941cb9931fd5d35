// Owning holders for the platform's resources: one small template, one line per resource, and a
// reference-counting pointer for COM interfaces. Each releases what it holds on every way out.
#pragma once

#include <utility>

#include "Advapi32.h"
#include "Kernel32.h"
#include "OleAut32.h"
#include "WinTypes.h"

namespace win {

// Whether `value` is a resource to release: anything but the holder's empty value.
template <typename T, T Empty>
constexpr bool IsNot(T value) {
    return value != Empty;
}

// Holds one resource of type T and releases it with Release. An empty holder holds Empty; Valid tells a
// resource from the values that are none (by default, Empty alone), which are held as Empty and never
// released. Taking over the value already held changes nothing.
template <typename T, auto Release, T Empty = T{}, auto Valid = &IsNot<T, Empty>>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(T value) : value_(value) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Detach()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        Reset(other.Detach());
        return *this;
    }
    ~UniqueResource() { Reset(); }

    T Get() const { return value_; }
    T* Put() {
        Reset();
        return &value_;
    }
    T Detach() { return std::exchange(value_, Empty); }
    void Reset(T value = Empty) {
        if (value == value_) return;
        T old = std::exchange(value_, Valid(value) ? value : Empty);
        if (Valid(old)) Release(old);
    }
    explicit operator bool() const { return Valid(value_); }

private:
    T value_ = Empty;
};

using UniqueBstr = UniqueResource<BSTR, &SysFreeString>;

// A kernel object's handle (an event, a process): null is none.
using UniqueHandle = UniqueResource<HANDLE, &CloseHandle>;

// An open registry key: null is none.
using UniqueRegistryKey = UniqueResource<HKEY, &RegCloseKey>;

// A file's or a pipe's handle: CreateFileW answers INVALID_HANDLE_VALUE, not null, when it fails, so
// that value is none as well, and is held as null.
inline bool IsOpenFile(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}
using UniqueFileHandle = UniqueResource<HANDLE, &CloseHandle, nullptr, &IsOpenFile>;

// A VARIANT that is cleared when the holder goes.
class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { VariantClear(&value_); }

    VARIANT& Get() { return value_; }
    const VARIANT& Get() const { return value_; }
    VARIANT* Put() {
        VariantClear(&value_);
        return &value_;
    }
    // Hands the value over to the caller, leaving VT_EMPTY behind.
    VARIANT Detach() {
        VARIANT out = value_;
        VariantInit(&value_);
        return out;
    }

private:
    VARIANT value_;
};

// A counted reference to a COM interface: copying adds a reference, destruction releases it.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already owns.
    static ComPtr Adopt(Interface* raw) {
        ComPtr out;
        out.raw_ = raw;
        return out;
    }
    ComPtr(const ComPtr& other) : raw_(other.raw_) {
        if (raw_) raw_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    Interface* Get() const { return raw_; }
    Interface* operator->() const { return raw_; }
    Interface** Put() {
        Reset();
        return &raw_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    Interface* Detach() { return std::exchange(raw_, nullptr); }
    void Reset() {
        if (Interface* old = std::exchange(raw_, nullptr)) old->Release();
    }
    explicit operator bool() const { return raw_ != nullptr; }

private:
    Interface* raw_ = nullptr;
};

}  // namespace win
