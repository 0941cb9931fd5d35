#include "platform/posix/Descriptor.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace win::posix {

void CloseDescriptor(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

int FlockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace win::posix
