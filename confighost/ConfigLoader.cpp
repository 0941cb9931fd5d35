#include "confighost/ConfigLoader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "confighost/ConfigFile.h"
#include "confighost/ModelBuilder.h"
#include "confighost/XmlReader.h"

namespace confighost {
namespace {

LoadedConfig Load(const std::filesystem::path& path, NodeKind wanted) {
    ConfigFile file;
    if (win::HRESULT opened = file.Open(path); win::FAILED(opened)) return {opened, {}, {file.FailureReason()}};
    ModelBuilder builder(wanted);
    builder.ExpectInputBytes(static_cast<std::size_t>(std::min<std::uintmax_t>(file.Size(), SIZE_MAX)));
    ConfigFault fault;
    if (win::HRESULT parsed = ReadXml(file, builder, fault); win::FAILED(parsed)) return {parsed, {}, fault};
    return {win::S_OK, SharedDocument(builder.Finish()), {}};
}

}  // namespace

LoadedConfig LoadConfig(const std::filesystem::path& file, NodeKind wanted) {
    try {
        return Load(file, wanted);
    } catch (const std::bad_alloc&) {
        return {win::E_OUTOFMEMORY, {}, {}};
    } catch (const std::length_error&) {
        return {win::E_OUTOFMEMORY, {}, {}};
    } catch (...) {
        return {win::E_FAIL, {}, {}};
    }
}

}  // namespace confighost
