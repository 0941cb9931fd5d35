// The reference FrontEnd: serves the pipe, starts BrowseAgent on a machine, decodes what it writes
// and shows it. Exits with the agent's code, or 2 for a failure of its own.
#include <exception>
#include <iostream>
#include <string>

#include "frontend/FrontendError.h"
#include "frontend/Options.h"
#include "frontend/Run.h"

namespace {

// Every failure of the frontend is one line, whatever the text it comes with.
void ReportFailure(const std::string& reason) {
    std::string line = reason;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << "frontend: " << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const auto options = browse::frontend::ParseOptions(argc, argv);
        if (!options) return 0;
        return browse::frontend::Run(*options);
    } catch (const std::exception& failure) {
        ReportFailure(failure.what());
    } catch (...) {
        ReportFailure("unexpected failure");
    }
    return browse::frontend::FrontendFailureExitCode;
}
