// The stand-ins' calls that a test can make fail (seams/FaultSite.h), one site each.
#pragma once

#include "seams/FaultSite.h"

namespace win::posix::faults {

inline constinit seams::FaultSite BstrAlloc{"BstrAlloc"};  // SysAllocString, SysAllocStringByteLen
inline constinit seams::FaultSite VariantCopy{"VariantCopy"};
inline constinit seams::FaultSite VariantChangeType{"VariantChangeType"};
inline constinit seams::FaultSite FormatMessage{"FormatMessage"};  // FormatMessageW finds no text
inline constinit seams::FaultSite LocalAlloc{"LocalAlloc"};
inline constinit seams::FaultSite CoInitialize{"CoInitialize"};
inline constinit seams::FaultSite CoCreateInstance{"CoCreateInstance"};

}  // namespace win::posix::faults
