// One record as a FrontEnd receives it: the thirteen fields of the agent's text form, in stream order,
// with the numbers and the flag read back and the three lists split at "$".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace browse::frontend {

struct DecodedRecord {
    std::int32_t kind = 0;
    std::int32_t id = -1;
    std::u16string metabasePath;
    std::u16string name;
    std::u16string physicalPath;
    std::vector<std::u16string> httpBindings;
    std::vector<std::u16string> httpsBindings;
    std::vector<std::u16string> certificates;
    std::int32_t state = -1;
    bool isApplication = false;
    std::u16string poolState;
    std::u16string runtimeVersion;
    std::u16string pipelineMode;

    bool operator==(const DecodedRecord&) const = default;
};

}  // namespace browse::frontend
