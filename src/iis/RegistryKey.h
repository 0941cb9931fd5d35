// Owns one open key below HKEY_LOCAL_MACHINE, opened for reading and writing, and closes it on every
// way out.
#pragma once

#include "platform/Advapi32.h"

namespace browse {

using win::WideString;

class RegistryKey {
public:
    // Never raises on account of the registry: a key that cannot be opened leaves `keyHandle` null.
    explicit RegistryKey(const WideString& subKey);
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { Close(); }

    void Close();

    win::HKEY keyHandle = nullptr;
    WideString subKeyPath;
};

}  // namespace browse
