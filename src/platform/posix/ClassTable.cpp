// The simulated system's class table: a handful of classes, registered at a program's start and read by
// every CoCreateInstance after it.
#include "platform/posix/ClassTable.h"

#include <mutex>
#include <utility>
#include <vector>

namespace win {
namespace {

struct ClassEntry {
    CLSID classId;
    CreateServerObject create;
};

struct ClassTable {
    std::mutex lock;
    std::vector<ClassEntry> entries;
};

// Built on first use, so that a program may register from a static initializer of its own.
ClassTable& Table() {
    static ClassTable table;
    return table;
}

}  // namespace

void RegisterInProcessServer(REFCLSID classId, CreateServerObject create) {
    ClassTable& table = Table();
    const std::lock_guard held(table.lock);
    for (ClassEntry& entry : table.entries) {
        if (entry.classId == classId) {
            entry.create = create;
            return;
        }
    }
    table.entries.push_back({classId, create});
}

CreateServerObject posix::FindInProcessServer(REFCLSID classId) {
    ClassTable& table = Table();
    const std::lock_guard held(table.lock);
    for (const ClassEntry& entry : table.entries) {
        if (entry.classId == classId) return entry.create;
    }
    return nullptr;
}

}  // namespace win
