// A slow medium, as a USB stick or a network share feeds a large save: this program's own read()
// hands out at most 64 KiB a call from the save it is told of, and counts what it gave. Its own
// executable, since the replacement covers every read the process makes.
#include "FakeWindow.h"
#include "TestSupport.h"

#include "demo/DemoGame.h"
#include "editor/EditorActions.h"
#include "platform/FileBuffers.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

struct stat Slow {};
bool SlowOn = false;
size_t Given = 0;

} // namespace

extern "C" ssize_t read(int fd, void* data, size_t size) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto system = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    struct stat info {};
    if (!SlowOn || fd <= 2 || ::fstat(fd, &info) != 0 || info.st_ino != Slow.st_ino ||
        info.st_dev != Slow.st_dev)
        return system(fd, data, size);
    const ssize_t got = system(fd, data, std::min<size_t>(size, 64 << 10));
    if (got > 0)
        Given += static_cast<size_t>(got);
    return got;
}

TEST(slow_medium, a_close_during_the_read_of_a_large_save_ends_the_load_within_a_chunk) {
    testing_support::TempDir game;
    demo::WriteDemoGame(game.Path());
    const std::string save = game / "Savegames/Demo/sg00.sav";
    constexpr size_t size = 32u << 20;
    testing_support::WriteBytes(save, testing_support::MakeSave(size, size - 4096));
    ASSERT_EQ(0, ::stat(save.c_str(), &Slow));

    editor::EditorState state;
    FakeWindow window;
    editor::EditorActions actions(state, window, game.Folder());
    actions.FormCreate();
    // The user closes the window once the read has begun, some reads in.
    size_t askedAt = 0;
    std::function<void()> watch = [&] {
        if (Given < 3 * (64u << 10)) {
            window.DuringYield = watch;
            return;
        }
        askedAt = Given;
        EXPECT_FALSE(actions.RequestClose()) << "a load waits for its next yield";
    };
    window.DuringYield = watch;
    window.FileAnswers.push_back(save);
    SlowOn = true;
    actions.Run(&editor::EditorActions::Load);
    SlowOn = false;

    ASSERT_GT(askedAt, 0u) << "the read yielded between its reads";
    EXPECT_EQ(1, window.Closes);
    EXPECT_TRUE(window.Errors.empty()) << window.Errors[0];
    // A chunk is 20 ms at 50 MB/s: the window goes within a frame or two of the request.
    EXPECT_LE(Given - askedAt, platform::detail::YieldingReadChunk)
        << "read on after the close: " << Given - askedAt << " bytes";
    EXPECT_LT(Given, size) << "the whole save was read";
    EXPECT_EQ(0, state.SaveImage.Size());
}
