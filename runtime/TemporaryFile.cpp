#include "runtime/TemporaryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace orbitula {

std::string CreateTemporaryBeside(const std::string& path)
{
    std::string name = path + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return "";
    // mkstemp makes the file private; the target gets the usual rights. The
    // owner keeps reading and writing whatever the mask (emscripten's C
    // library starts with 0777, which would leave the file unwritable).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, (0666 & ~mask) | 0600);
    ::close(fd);
    return name;
}

}  // namespace orbitula
