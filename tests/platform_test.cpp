// The platform's services: conversions, files, the stream, the yield.
#include "TestSupport.h"
#include "TextsOf.h"

#include "platform/Ansi.h"
#include "platform/Aside.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/FolderHold.h"
#include "platform/Heap.h"
#include "platform/MemoryStream.h"
#include "platform/Strings.h"
#include "platform/Yield.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace platform;
using testing_support::TempDir;

// The position is checked at the read and not when it is set. The end itself is a valid place for
// a read of nothing (4, 0), one past it is not (5, 0), and 3 + 2 would run over the 4 bytes.
TEST(memory_stream, reads_only_inside_the_buffer) {
    TMemoryStream stream;
    stream.Assign({1, 2, 3, 4});
    struct Case {
        int64_t position, count;
        bool ok;
    } cases[] = {{0, 4, true},   {1, 3, true},  {4, 0, true},  {3, 2, false},
                 {-1, 1, false}, {5, 0, false}, {2, -1, false}};
    for (const auto& c : cases) {
        stream.SetPosition(c.position);
        uint8_t buffer[8];
        if (c.ok) {
            EXPECT_NO_THROW(stream.ReadBuffer(buffer, c.count)) << c.position << "," << c.count;
            EXPECT_EQ(c.position + c.count, stream.Position());
        } else {
            EXPECT_THROW_MSG(stream.ReadBuffer(buffer, c.count), EReadError, "Stream read error");
            // A refused read leaves the position where it was.
            EXPECT_EQ(c.position, stream.Position());
        }
    }
}

TEST(memory_stream, write_grows_and_refuses_negative_position) {
    TMemoryStream stream;
    // Setting a negative position is accepted; the write after it is what fails, and the stream
    // stays empty.
    stream.SetPosition(-3);
    const uint8_t byte = 7;
    EXPECT_THROW_MSG(stream.WriteBuffer(&byte, 1), EWriteError, "Stream write error");
    EXPECT_EQ(0, stream.Size());
    // Two past the end of an empty stream: the write grows it to 3 bytes and fills the gap with
    // zeros.
    stream.SetPosition(2);
    stream.WriteBuffer(&byte, 1);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 7}), stream.Buffer());
}

// One leading blank is taken but a trailing one is not, and a dollar sign marks hexadecimal where
// 0x does not. 2147483647 is the largest value; one more is an error and does not wrap.
TEST(convert, str_to_int_accepts_decimal_and_rejects_the_rest) {
    EXPECT_EQ(0, StrToInt("0"));
    EXPECT_EQ(65279, StrToInt("65279"));
    EXPECT_EQ(-12, StrToInt(" -12"));
    EXPECT_EQ(255, StrToInt("$FF"));
    EXPECT_EQ(2147483647, StrToInt("2147483647"));
    for (const char* bad : {"", "12a", "2147483648", "1 ", "-", "0x"})
        EXPECT_THROW_MSG(StrToInt(bad), EConvertError,
                         std::string("'") + bad + "' is not a valid integer value");
}

TEST(string_list, index_rules) {
    TStringList list;
    // An index equal to the count appends, so 0 and then 1 build the list; a lower index replaces,
    // as the third Put does. Anything beyond the count is refused, so no gap can arise.
    list.Put(0, "a");
    list.Put(1, "b");
    list.Put(0, "c");
    EXPECT_EQ((std::vector<std::string>{"c", "b"}), shared_test::TextsOf(list));
    EXPECT_THROW_MSG(list.Get(2), EListError, "List index out of bounds (2)");
    EXPECT_THROW_MSG(list.Get(-1), EListError, "List index out of bounds (-1)");
    EXPECT_THROW_MSG(list.Put(3, "x"), EListError, "List index out of bounds (3)");
}

TEST(ansi, character_lengths_and_trimming) {
    // The literal is split because a hex escape runs on over every hex digit after it, and the
    // letter a is one.
    const std::string text = "\xD6\xD0"
                             "a\x81";
    // A lead byte takes the byte after it along, so the two bytes at 0 are one character; the
    // letter at 2 stands alone.
    EXPECT_EQ(2u, AnsiCharLength(text, 0));
    EXPECT_EQ(1u, AnsiCharLength(text, 2));
    EXPECT_EQ(1u, AnsiCharLength(text, 3)); // a lead byte at the very end stands alone
    // Control characters go with the blanks at both ends, while the blank between the characters
    // stays.
    EXPECT_EQ("\xD6\xD0 x", TrimAnsi(std::string("\t \x01\xD6\xD0 x \r\n", 10)));
    EXPECT_EQ("x \n", TrimLeftAnsi(" \x1f x \n" + 3));
}

TEST(ansi, unicode_to_code_page_substitutes_question_marks) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"中文", "\xD6\xD0\xCE\xC4"},
        {u"a\uFEFFb", "a?b"},    // byte-order mark
        {u"\xD83D\xDE00", "??"}, // a character outside the plane: two halves, neither representable
        {u"\u20AC", "\x80"},     // CP936's single-byte euro
        {u"\u0E01", "?"},        // Thai has no place in the code page
        {std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        std::string ansi;
        // The conversion sees one UTF-16 unit at a time, so a surrogate pair comes out as two
        // question marks, not one.
        for (char16_t unit : c.in)
            AppendAnsi(ansi, unit);
        EXPECT_EQ(c.out, ansi);
    }
}

TEST(ansi, code_page_to_utf8_round_trips_and_marks_bad_bytes) {
    EXPECT_EQ("中文 itm_x|名 字", AnsiToUtf8(Utf8ToAnsi("中文 itm_x|名 字")));
    // 0xFF begins no character, so it becomes U+FFFD, which is EF BF BD in UTF-8, and the text
    // before it is kept.
    EXPECT_EQ("a\xEF\xBF\xBD", AnsiToUtf8("a\xFF"));
    // 0x7C as a trail byte is part of the character, not a "|".
    EXPECT_EQ(std::string::npos, AnsiToUtf8("\x81\x7C").find('|'));
}

TEST(files, regular_file_test_rejects_folders_and_devices) {
    TempDir dir;
    testing_support::WriteText(dir / "f", "x");
    testing_support::WriteText(dir / "存档 一.sav", "x");
    EXPECT_TRUE(IsRegularFile(dir / "f"));
    EXPECT_TRUE(IsRegularFile(dir / "存档 一.sav")) << "a name beyond ASCII";
    std::vector<std::string> others = {testing_support::Utf8(dir.Path()), dir / "none"};
#if !defined(_WIN32)
    ::mkfifo((dir / "fifo").c_str(), 0600);
    // Opening a pipe for reading waits for a writer and /dev/zero never ends, so a load has to
    // turn both away before it reads.
    others.push_back(dir / "fifo");
    others.push_back("/dev/zero");
#endif
    for (const std::string& other : others)
        EXPECT_FALSE(IsRegularFile(other)) << other;
}

TEST(files, read_whole_file_errors) {
    TempDir dir;
    using platform::SystemError;
    EXPECT_THROW_MSG(ReadWholeFile(dir / "none"), EFOpenError,
                     "Cannot open file \"" + (dir / "none") + "\". " +
                         SystemErrorText(SystemError::NoSuchFile));
    const std::string folder = testing_support::Utf8(dir.Path());
    // Some systems let a folder be opened and fail only at the read; the error must name the
    // folder as such all the same.
    EXPECT_THROW_MSG(ReadWholeFile(folder), EFOpenError,
                     "Cannot open file \"" + folder + "\". " +
                         SystemErrorText(SystemError::IsAFolder));
    testing_support::WriteText(dir / "存档.sav", "save");
    EXPECT_EQ((std::vector<uint8_t>{'s', 'a', 'v', 'e'}), ReadWholeFile(dir / "存档.sav"));
#if !defined(_WIN32)
    ::mkfifo((dir / "fifo").c_str(), 0600);
    // Nobody writes to this pipe, so a plain open for reading would hang the test instead of
    // failing.
    EXPECT_THROW_MSG(ReadWholeFile(dir / "fifo"), EFOpenError,
                     "Cannot open file \"" + (dir / "fifo") + "\". Not a regular file.");
#endif
}

TEST(files, refuses_a_file_of_two_gib_before_reading_it) {
    TempDir dir;
    const std::string path = dir / "huge.sav";
    testing_support::WriteText(path, "");
    // 2^31 bytes is one more than a signed 32-bit size can hold. A sparse file has that size
    // without filling the disk, where the file system allows it.
    std::filesystem::resize_file(testing_support::NativePath(path), uintmax_t{1} << 31); // sparse
    EXPECT_THROW_MSG(ReadWholeFile(path), EFOpenError,
                     "Cannot open file \"" + path +
                         "\". The file is 2 GiB or larger, more than the editor can read.");
}

// The slice is told to read the clock at every 4th step. Just under the budget the 4th step still
// says no. With the last microsecond gone, the next three steps do not notice, and the one after
// them does.
TEST(time_slice, ends_once_its_budget_has_run_since_the_loop_ran_reading_the_clock_now_and_then) {
    // The test moves this clock by hand, so the outcome does not depend on the machine's speed.
    testing_support::SetClock clock;
    platform::LoopRan();
    platform::TimeSlice slice(4);
    clock.Advance(platform::SliceBudget - std::chrono::microseconds(1));
    for (int step = 1; step <= 4; ++step)
        EXPECT_FALSE(slice.Over()) << "step " << step << ": within the budget";
    clock.Advance(std::chrono::microseconds(1));
    EXPECT_FALSE(slice.Over()) << "steps 1 to 3 do not look at the clock";
    EXPECT_FALSE(slice.Over());
    EXPECT_FALSE(slice.Over());
    EXPECT_TRUE(slice.Over()) << "the 4th does, and the budget has run";
    // The budget counts from the last run of the loop and not from the slice's making, so the same
    // slice goes on being usable.
    platform::LoopRan();
    for (int step = 1; step <= 4; ++step)
        EXPECT_FALSE(slice.Over()) << "a loop run starts the next slice of every loop";

    // At a slice's end the window's loop runs whatever its throttle would say.
    platform::YieldThrottle throttle;
    int ran = 0;
    // Counts only what the throttle lets through, which is how the two kinds of yield are told
    // apart.
    platform::ScopedYieldHook hook([&] {
        if (throttle.Due())
            ++ran;
    });
    // Marks the loop as just run, so an ordinary yield right after it is not due.
    throttle.Ran();
    platform::YieldToMessageLoop();
    EXPECT_EQ(0, ran) << "a yield in a tight loop, just after the loop ran";
    platform::YieldAtSliceEnd();
    EXPECT_EQ(1, ran);
    // The mark that overrides the throttle must be gone after the call, or later yields would all
    // count as due.
    EXPECT_FALSE(platform::AtSliceEnd());
}

TEST(time_slice, a_large_fill_yields_between_its_blocks) {
    testing_support::YieldCounter yields;
    std::vector<uint64_t> slots{1, 2, 3};
    platform::FillInSlices(slots, size_t{1} << 20, uint64_t{7}); // 8 MiB
    EXPECT_EQ(std::vector<uint64_t>(size_t{1} << 20, 7), slots) << "what was there is gone";
    // 2^20 values of 8 bytes are 8 MiB, which makes 256 blocks of 32 KiB; 200 leaves some slack.
    EXPECT_GE(yields.Count, 200) << "a yield a block of 32 KiB";
    // A fill to no elements leaves an empty vector and not the old contents.
    platform::FillInSlices(slots, 0, uint64_t{7});
    EXPECT_TRUE(slots.empty());
}

TEST(folder_hold, the_window_loop_runs_at_each_wait_for_another_editors_save) {
    using platform::detail::Hold;
    platform::YieldThrottle throttle; // as the windows' yield has it
    int ran = 0;
    // Only a yield that the throttle finds due counts as a run of the loop, and each run resets
    // it, so every wait has to get past it anew.
    platform::ScopedYieldHook hook([&] {
        if (!throttle.Due())
            return;
        ++ran;
        throttle.Ran();
    });
    throttle.Ran();
    int tries = 0;
    // The first function answers Busy three times and then Taken, so the hold succeeds at the 4th
    // try, with three waits between.
    const platform::detail::FolderLocks locks{
        [&] { return ++tries <= 3 ? Hold::Busy : Hold::Taken; }, [] {}, [] { return Hold::Taken; }};
    EXPECT_TRUE(platform::detail::HoldFolder("sg00.sav", locks));
    EXPECT_EQ(4, tries);
    EXPECT_EQ(3, ran) << "each of the three waits while the other editor saves";
}

// RunAside returns only after the work has ended, so the plain bool set on the other thread can be
// read here without a lock.
TEST(run_aside, the_window_loop_runs_until_the_work_on_its_own_thread_ends) {
    // A call of the system that no slice can cut, as a flush to the disk, holds no window.
    testing_support::YieldCounter yields;
    bool ran = false;
    EXPECT_TRUE(RunAside([&] {
        // Long enough for the waiting thread to yield more than once.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ran = true;
        return true;
    }));
    EXPECT_TRUE(ran);
    EXPECT_GT(yields.Count, 1) << "the loop ran while the work did";
    EXPECT_FALSE(RunAside([] { return false; })) << "its result, as the work gave it";

    TMemoryStream stream;
    stream.Assign(std::vector<uint8_t>(80u << 20, 1));
    stream.SetPosition(5);
    ReleaseAside(stream);
    EXPECT_EQ(0, stream.Size());
    EXPECT_EQ(0, stream.Position());
    // A text or a vector, freed at once or on the thread: emptied, its memory gone.
    for (size_t size : {size_t{1000}, ReleasedAsideFrom + 1}) {
        std::string text(size, 'x');
        // At 40 characters each string is too long for the usual buffer inside the object, so each
        // has a block of its own to free.
        std::vector<std::string> lines(size / 64, std::string(40, 'y'));
        ReleaseAside(text);
        ReleaseAside(lines);
        // Clearing alone would keep the memory. A capacity below 16 means that the text is back to
        // its small inner buffer; a vector has none and must show 0.
        EXPECT_TRUE(text.empty() && text.capacity() < 16) << size;
        EXPECT_TRUE(lines.empty() && lines.capacity() == 0) << size;
    }
    // Several at once, large only together: one thread frees them all.
    std::string text(ReleasedAsideFrom / 2 + 1, 'x');
    // An eighth of the threshold at 4 bytes each is half of it. With the text, one byte over the
    // other half, the sum passes the threshold though neither does alone.
    std::vector<uint32_t> numbers(ReleasedAsideFrom / 8, 1);
    std::vector<std::string_view> views(3, text);
    ReleaseAside(text, numbers, views);
    EXPECT_TRUE(text.empty() && text.capacity() < 16);
    EXPECT_TRUE(numbers.empty() && numbers.capacity() == 0);
    EXPECT_TRUE(views.empty() && views.capacity() == 0);
}

// The same work runs twice, first on the task's thread and then on the window's. Only the second
// may reach the hook or find its slice over, although the budget has run out before both.
TEST(aside_task, its_work_neither_yields_nor_ends_a_time_slice) {
    testing_support::SetClock clock;
    platform::LoopRan();
    clock.Advance(platform::SliceBudget); // a slice on the window's thread is over
    const std::thread::id window = std::this_thread::get_id();
    std::atomic<int> aside{0}, here{0}; // the wait's own yields count here
    // Told apart by thread, as the wait yields on the window's thread while the work runs; both
    // counters are atomic because two threads may come here.
    const ScopedYieldHook hook([&] { ++(std::this_thread::get_id() == window ? here : aside); });
    const auto work = [] {
        YieldToMessageLoop();
        YieldAtSliceEnd();
        // With a step of 1 the first question already reads the clock.
        TimeSlice slice(1);
        return slice.Over();
    };
    AsideTask task;
    task.Begin(work);
    EXPECT_FALSE(task.Wait());
    EXPECT_EQ(0, aside.load());
    // Taken after the wait, whose own yields have counted here too. The work then adds exactly
    // two, one for each of its yield calls.
    const int before = here.load();
    EXPECT_TRUE(work()) << "the same on the window's thread";
    EXPECT_EQ(before + 2, here.load());
}

// The middle step is held until the end of the steps has begun. It has to be waited for, as it is
// running, while the third has not begun and is dropped.
TEST(aside_steps, run_in_order_each_waited_for_and_its_end_drops_those_not_begun) {
    std::vector<int> ran;
    std::atomic<bool> ending{false}, released{false};
    std::thread release;
    {
        AsideSteps steps({[&] { ran.push_back(0); },
                          [&] {
                              while (!released)
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              ran.push_back(1);
                          },
                          [&] { ran.push_back(2); }});
        // After this wait the vector can be read here: the next step does not touch it until it is
        // released.
        steps.WaitFor(0);
        EXPECT_EQ(std::vector<int>{0}, ran);
        // The second step ends only once the end has begun: the third is never begun.
        release = std::thread([&] {
            while (!ending)
                std::this_thread::yield();
            // The flag is set just before the scope closes; the pause lets the end of the steps
            // begin before the second step can finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            released = true;
        });
        ending = true;
    }
    // Joined outside the block, since the end of the steps needs this thread still running to
    // release the second one.
    release.join();
    EXPECT_EQ((std::vector<int>{0, 1}), ran);
}

TEST(release_while, the_stream_is_emptied_whatever_is_done_meanwhile) {
    TMemoryStream stream;
    stream.Assign(std::vector<uint8_t>(8u << 20, 1));
    stream.SetPosition(5);
    bool shown = false;
    ReleaseWhile(stream, [&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_EQ(0, stream.Size());
    EXPECT_EQ(0, stream.Position());
    stream.Assign(std::vector<uint8_t>(8u << 20, 1));
    // The error of the caller's work comes through to the caller, yet the stream is emptied all
    // the same.
    EXPECT_THROW(ReleaseWhile(stream, [] { throw EWriteError(); }), EWriteError);
    EXPECT_EQ(0, stream.Size());
}

TEST(aside_task, the_callers_work_runs_while_the_tasks_does_and_its_end_waits_for_it) {
    // The caller goes on once the work is handed over: the work sees what the caller does after.
    std::atomic<bool> callerWent{false};
    {
        AsideTask task;
        task.Begin([&] {
            // The loop gives up after about 2 seconds, so a Begin that ran the work on the spot
            // would fail the test and not hang it.
            for (int k = 0; k < 2000 && !callerWent; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return callerWent.load();
        });
        callerWent = true;
        EXPECT_TRUE(task.Wait()) << "the work saw the caller go on";
    }
    // Left without a wait, as on an error: the end waits for the work begun.
    std::atomic<bool> ended{false};
    {
        AsideTask task;
        task.Begin([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Set only after the pause, so finding it true right behind the block shows that the
            // task's end waited.
            ended = true;
            return true;
        });
    }
    EXPECT_TRUE(ended);
    // Never begun: its end runs nothing and returns.
    { AsideTask unused; }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(heap, small_blocks_freed_after_it_is_prepared_wait_in_no_fast_bin) {
    // glibc merges the blocks waiting in fast bins all at once at the next large request.
    platform::PrepareHeap();
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        // glibc's per-thread cache keeps only a few blocks of one size, so thousands of 48 bytes
        // each go past it when they are freed, to where the fast bins would normally take them.
        for (int k = 0; k < 20000; ++k)
            blocks.emplace_back(new char[48]);
    }
    // The fsmblks field gives the bytes lying in fast bins, so zero means that the freed blocks
    // went elsewhere.
    EXPECT_EQ(0u, ::mallinfo2().fsmblks);
}
#endif
