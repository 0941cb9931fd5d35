#include "iis/RunFailureReport.h"

#include <utility>

#include "platform/Msi.h"

namespace browse {

namespace {

std::function<void(const Exception&)>& Observer() {
    static std::function<void(const Exception&)> observer;
    return observer;
}

// The report is composed and dropped: the installer notification is all that leaves the process. A
// report that cannot be built for want of memory must not escape the handler that builds it, or the
// caught failure would end the process; the installer is notified all the same.
template <typename Failure>
void Report(std::int32_t line, const Failure& failure) {
    try {
        Exception report(line, failure);
        (void)report.Text();
        if (Observer()) Observer()(report);
    } catch (...) {
    }
    win::MsiExport64(0, 16);
}

}  // namespace

void ReportRunFailure(std::int32_t line, const win::CAtlException& error) {
    Report(line, error.m_hr);
}

void ReportRunFailure(std::int32_t line, const win::_com_error& error) {
    Report(line, error);
}

void SetRunReportObserverForTesting(std::function<void(const Exception&)> observer) {
    Observer() = std::move(observer);
}

}  // namespace browse
