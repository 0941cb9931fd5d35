// What a browse run's handler does with a caught COM failure: it builds the error report, composes its
// text and notifies the Windows Installer library.
#pragma once

#include <cstdint>
#include <functional>

#include "errors/Exception.h"
#include "platform/ComError.h"

namespace browse {

void ReportRunFailure(std::int32_t line, const win::CAtlException& error);
void ReportRunFailure(std::int32_t line, const win::_com_error& error);

// Tests watch the reports through this; nothing else reads them.
void SetRunReportObserverForTesting(std::function<void(const Exception&)> observer);

}  // namespace browse
