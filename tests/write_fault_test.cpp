// A file system that takes a write and keeps other bytes: this program's own write() flips the
// first byte of what it is given while a test asks for it. Its own executable, since the
// replacement covers every write the process makes.
#include "TestSupport.h"

#include "platform/Errors.h"
#include "platform/Files.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace {
bool CorruptWrites = false;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto system = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    if (!CorruptWrites || fd <= 2 || size == 0)
        return system(fd, data, size);
    std::vector<uint8_t> changed(static_cast<const uint8_t*>(data),
                                 static_cast<const uint8_t*>(data) + size);
    changed[0] ^= 0xFF;
    return system(fd, changed.data(), size);
}

TEST(write_faults, a_new_file_that_does_not_read_back_as_written_fails_the_save) {
    testing_support::TempDir dir;
    const std::string path = dir / "sg00.sav";
    const std::vector<uint8_t> old(5000, 0x11), older(100, 0x22), wanted(6000, 0x33);
    testing_support::WriteBytes(path, old);
    testing_support::WriteBytes(path + ".bak", older);
    CorruptWrites = true;
    std::string error;
    try {
        platform::WriteWholeFile(path, wanted.data(), wanted.size());
    } catch (const platform::Exception& e) {
        error = e.what();
    }
    CorruptWrites = false;
    EXPECT_EQ("Cannot create file \"" + path +
                  "\". The new file does not read back as it was "
                  "written.",
              error);
    EXPECT_EQ(old, testing_support::ReadBytes(path));
    EXPECT_EQ(older, testing_support::ReadBytes(path + ".bak"));
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}),
              testing_support::FilesIn(dir.Path()));
}
