#include "confighost/ConfigLoader.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "confighost/ConfigFile.h"
#include "confighost/ModelBuilder.h"
#include "confighost/XmlReader.h"

namespace confighost {
namespace {

LoadedConfig Load(const std::filesystem::path& file, NodeKind wanted) {
    FileBytes bytes;
    if (win::HRESULT read = ReadConfigFile(file, bytes); win::FAILED(read)) return {read, {}};
    ModelBuilder builder(wanted);
    builder.ExpectInputBytes(bytes.size());
    if (win::HRESULT parsed = ReadXml(bytes, builder); win::FAILED(parsed)) return {parsed, {}};
    return {win::S_OK, SharedDocument(builder.Finish())};
}

}  // namespace

LoadedConfig LoadConfig(const std::filesystem::path& file, NodeKind wanted) {
    try {
        return Load(file, wanted);
    } catch (const std::bad_alloc&) {
        return {win::E_OUTOFMEMORY, {}};
    } catch (const std::length_error&) {
        return {win::E_OUTOFMEMORY, {}};
    } catch (...) {
        return {win::E_FAIL, {}};
    }
}

}  // namespace confighost
