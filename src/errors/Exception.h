// The error report a run's handler builds from a caught COM failure.
#pragma once

#include <cstdint>

#include "platform/ComError.h"
#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

class Exception {
public:
    Exception(std::int32_t line, win::HRESULT hr);
    Exception(std::int32_t line, const win::_com_error& error);
    Exception(const Exception&) = delete;
    Exception& operator=(const Exception&) = delete;

    WideString Text() const;

    WideString file;
    std::int32_t line;
    WideString message;
};

}  // namespace browse
