// Replacing a save must leave either the old file or the complete new one, and nothing else.
#include "TestSupport.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/FolderHold.h"
#include "platform/SaveNames.h"
#include "platform/SaveStepHook.h"
#include "savefile/SaveImage.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <thread>
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace savefile;
using testing_support::FilesIn;
using testing_support::MakeSave;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Saves in this process and returns the error message it raised, "" for success.
std::string SaveHere(const std::string& path, const std::vector<uint8_t>& bytes) {
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(bytes));
    try {
        SaveImageToFile(image, path);
    } catch (const platform::Exception& error) {
        return error.what();
    }
    return "";
}

// The same while `change` happens to the folder at a step of the save.
std::string SaveWhile(const std::string& path, const std::vector<uint8_t>& bytes,
                      const std::string& step, const std::function<void()>& change) {
    platform::detail::SaveStepHook() = [&](const char* now) {
        if (now == step)
            change();
    };
    const std::string error = SaveHere(path, bytes);
    platform::detail::SaveStepHook() = nullptr;
    return error;
}

std::string ChangedWhileSaving(const std::string& path) {
    return "Cannot create file \"" + path +
           "\". The file changed while it was being saved, and was left as it is.";
}

#if !defined(_WIN32)
// The same in a child process, optionally as an unprivileged user or under a file size limit.
std::string SaveInChild(const std::string& path, const std::vector<uint8_t>& bytes, bool asNobody,
                        rlim_t sizeLimit = RLIM_INFINITY,
                        const std::vector<unsigned>& extraGroups = {}) {
    return testing_support::RunInChild(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{sizeLimit, sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return SaveHere(path, bytes);
        },
        asNobody, extraGroups);
}
#endif

#if !defined(_WIN32)
// Root in a user namespace that maps one user alone cannot give a file to another.
constexpr const char* GivesNoFileAway =
    "cannot give a file to another user here (a user namespace that maps one user alone)";
#endif

std::string SystemText(platform::SystemError error) {
    return platform::SystemErrorText(error);
}

// The other editor of the tests of two: this program started again with EDITOR_HOLD_SAVE set to
// "step|path|ready|release" saves OtherSave over path and stops at the step until the release
// file exists, having made the ready file; its exit code says whether its save went through.
// Before main, so that no test runs in it.
const std::vector<uint8_t> OtherSave = MakeSave(40000, 31000);
// The '|'-separated fields of an environment variable; none where it is not set.
std::vector<std::string> FieldsOf(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr)
        return {};
    std::vector<std::string> fields(1);
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c == '|')
            fields.emplace_back();
        else
            fields.back() += *c;
    }
    return fields;
}

// Makes the ready file, then waits until the release file exists.
void ReadyThenWait(const std::string& ready, const std::string& release) {
    WriteBytes(ready, {1});
    if (!testing_support::AwaitFile(release))
        std::exit(4);
}

const int HeldSave = [] {
    const std::vector<std::string> parts = FieldsOf("EDITOR_HOLD_SAVE");
    if (parts.empty())
        return 0;
    if (parts.size() != 4)
        std::exit(3);
    platform::detail::SaveStepHook() = [&](const char* step) {
        if (parts[0] == step)
            ReadyThenWait(parts[2], parts[3]);
    };
    int code = 0;
    try {
        platform::WriteWholeFile(parts[1], OtherSave.data(), OtherSave.size());
    } catch (const std::exception&) {
        code = 2;
    }
    std::exit(code);
}();

// An editor of the other build: this program started again with EDITOR_HOLD_LOCK_BYTE set to
// "folder|ready|release" holds the first byte of the folder's lock file as that build does (its
// fcntl lock is what wine makes of LockFileEx) until the release file exists, having made the
// ready file.
const int HeldLockByte = [] {
    const std::vector<std::string> parts = FieldsOf("EDITOR_HOLD_LOCK_BYTE");
    if (parts.empty())
        return 0;
    if (parts.size() != 3)
        std::exit(3);
    const std::string lockFile = parts[0] + "/" + platform::detail::LockFileName;
#if defined(_WIN32)
    const HANDLE file = CreateFileW(
        testing_support::NativePath(lockFile).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    OVERLAPPED start{};
    if (file == INVALID_HANDLE_VALUE || !LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &start))
        std::exit(3);
#else
    const int file = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0666);
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_len = 1;
    if (file < 0 || ::fcntl(file, F_SETLK, &byte) != 0)
        std::exit(3);
#endif
    ReadyThenWait(parts[1], parts[2]);
    std::exit(0);
}();

class save_faults : public ::testing::Test {
  protected:
    TempDir Dir;
    std::string Path = Dir / "sg00.sav";
    std::vector<uint8_t> Old = MakeSave(40000, 20000);
    std::vector<uint8_t> New = MakeSave(40000, 30000);

    void SetUp() override {
        WriteBytes(Path, Old);
        fs::permissions(Dir.Path(), fs::perms::all);
    }
    void ExpectOldSaveAlone(const fs::path& folder) {
        EXPECT_EQ(Old, ReadBytes(Path));
        EXPECT_EQ(std::vector<std::string>{"sg00.sav"}, FilesIn(folder));
    }
};

} // namespace

TEST_F(save_faults, replaces_the_file_and_keeps_a_backup) {
    fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    SaveImageToFile(image, Path);
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(Dir.Path()));
#if !defined(_WIN32) // Windows keeps a read-only attribute alone
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(Path).permissions());
#endif
    // A second save replaces the older backup.
    SaveImageToFile(image, Path);
    EXPECT_EQ(New, ReadBytes(Path + ".bak"));
}

TEST_F(save_faults, a_session_ended_between_its_stage_and_its_commit_leaves_the_folder_as_it_was) {
    const std::vector<uint8_t> older(100, 0x22);
    WriteBytes(Path + ".bak", older);
    const std::vector<std::string> files{"sg00.sav", "sg00.sav.bak"};
    {
        platform::SaveSession session(Path);
        session.Stage(New.data(), New.size(), nullptr);
        EXPECT_EQ(Old, ReadBytes(Path)) << "staged, not yet the save";
    }
    EXPECT_EQ(Old, ReadBytes(Path));
    EXPECT_EQ(older, ReadBytes(Path + ".bak"));
    EXPECT_EQ(files, FilesIn(Dir.Path()));
    platform::SaveSession session(Path);
    session.Stage(New.data(), New.size(), nullptr);
    EXPECT_EQ("", session.Commit());
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
    EXPECT_EQ(files, FilesIn(Dir.Path()));
}

TEST_F(save_faults, read_only_save_in_a_writable_folder) {
    // On Windows this sets the read-only attribute, which stops every user.
    fs::permissions(Path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#if defined(_WIN32)
    const std::string message = SaveHere(Path, New);
#else
    const std::string message = SaveInChild(Path, New, true);
    if (message == testing_support::SkipMarker)
        GTEST_SKIP() << message;
#endif
    EXPECT_EQ("Cannot create file \"" + Path + "\". " +
                  SystemText(platform::SystemError::AccessDenied),
              message);
    ExpectOldSaveAlone(Dir.Path());
    fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add); // for the clean-up
}

#if defined(_WIN32)
TEST_F(save_faults, a_save_the_game_holds_open_is_left_whole) {
    // The game keeps its save open while it runs: without sharing, or as the C runtime opens a
    // file to read it (others may read and write, but not rename or remove it). Either way the
    // save fails by the save's name, before anything is made.
    for (DWORD sharing : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        HANDLE held = CreateFileW(testing_support::NativePath(Path).c_str(),
                                  sharing == 0 ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                                  sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        const std::string message = SaveHere(Path, New);
        CloseHandle(held);
        EXPECT_EQ("Cannot create file \"" + Path + "\". " +
                      SystemText(platform::SystemError::InUse),
                  message)
            << "sharing " << sharing;
        ExpectOldSaveAlone(Dir.Path());
    }
}
#endif

TEST_F(save_faults, read_only_folder) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly
                 << "a read-only attribute on a folder does not stop writing into it";
#else
    fs::permissions(Path, fs::perms::all);
    // Writable by nobody, so that the save is refused to its owner too, when the tests do not
    // run as root.
    fs::permissions(Dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    std::string message = SaveInChild(Path, New, true);
    fs::permissions(Dir.Path(), fs::perms::owner_all, fs::perm_options::add); // for the clean-up
    if (message == testing_support::SkipMarker)
        GTEST_SKIP() << message;
    EXPECT_EQ("Cannot create file \"" + Path + "\". Permission denied", message);
    ExpectOldSaveAlone(Dir.Path());
#endif
}

TEST_F(save_faults, folder_removed_between_load_and_save) {
    fs::remove_all(Dir.Path());
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    EXPECT_THROW_MSG(SaveImageToFile(image, Path), platform::EFCreateError,
                     "Cannot create file \"" + Path + "\". " +
                         SystemText(platform::SystemError::NoSuchFolder));
    EXPECT_FALSE(fs::exists(Dir.Path()));
    fs::create_directory(Dir.Path()); // for the fixture's clean-up
}

TEST_F(save_faults, a_failed_save_keeps_the_older_backup) {
    const std::vector<uint8_t> older(100, 0x42);
    WriteBytes(Path + ".bak", older);
#if defined(_WIN32)
    fs::permissions(Path, fs::perms::owner_read); // the read-only attribute: no write at all
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    EXPECT_THROW(SaveImageToFile(image, Path), platform::EFCreateError);
    fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add);
#else
    // The new file cannot be written in full.
    const std::string message = SaveInChild(Path, New, false, 1000);
    EXPECT_EQ("Stream write error", message);
#endif
    EXPECT_EQ(Old, ReadBytes(Path));
    EXPECT_EQ(older, ReadBytes(Path + ".bak")) << "nothing was saved, so the backup stays";
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(Dir.Path()));
}

TEST_F(save_faults, nothing_at_a_staging_name_blocks_a_save_and_only_the_editors_leftovers_go) {
    // What stands where the editor stages: a folder, a link and the user's own files at names
    // like its own, and two leftovers of its own from saves killed at the wrong moment.
    const std::string folder = "sg00.sav.editor-new-" + platform::detail::StagingTag();
    std::vector<std::string> staying{"sg00.sav",
                                     "sg00.sav.bak",
                                     folder,
                                     "sg00.sav.editor-new",
                                     "sg00.sav.editor-bak",
                                     "sg00.sav.editor-bak-before",
                                     "sg00.sav.editor-bak-Ab12Cd0000"}; // the length, not the check
    fs::create_directory(Dir / folder);
    for (size_t i = 3; i < staying.size(); ++i)
        WriteBytes(Dir / staying[i], {uint8_t(i)});
    const std::string leftover = Path + ".editor-bak-" + platform::detail::StagingTag();
    WriteBytes(leftover, std::vector<uint8_t>(10, 1));
    WriteBytes(Path + ".editor-new-" + platform::detail::StagingTag(), {5});
#if !defined(_WIN32)
    staying.push_back("sg00.sav.editor-new-" + platform::detail::StagingTag());
    fs::create_symlink("elsewhere", Dir / staying.back());
    if (::geteuid() == 0 && ::chown(leftover.c_str(), 65533, 65533) != 0) // as a mount shows it
        GTEST_SKIP() << GivesNoFileAway;
#endif
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    ASSERT_NO_THROW(SaveImageToFile(image, Path));
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
    std::sort(staying.begin(), staying.end());
    EXPECT_EQ(staying, FilesIn(Dir.Path())) << "only the editor's own leftovers are gone";
    EXPECT_EQ(std::vector<uint8_t>{5}, ReadBytes(Path + ".editor-bak-before"));
}

TEST_F(save_faults, a_backup_that_is_a_folder_is_named_in_the_error) {
    fs::create_directory(Path + ".bak");
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    EXPECT_THROW_MSG(SaveImageToFile(image, Path), platform::EFCreateError,
                     "Cannot create file \"" + Path + ".bak\". " +
                         SystemText(platform::SystemError::IsAFolder));
    EXPECT_EQ(Old, ReadBytes(Path));
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(Dir.Path()));
}

TEST_F(save_faults, every_name_the_file_system_takes_can_be_saved) {
    // 255 bytes is the longest name here; a backup name that cannot grow by ".bak" is cut.
    for (size_t length : {244u, 245u, 251u, 252u, 255u}) {
        TempDir dir;
        const std::string name = std::string(length - 4, 'n') + ".sav";
        const std::string path = dir / name;
        WriteBytes(path, Old);
        platform::TMemoryStream image;
        image.Assign(std::vector<uint8_t>(New));
        ASSERT_NO_THROW(SaveImageToFile(image, path)) << length;
        EXPECT_EQ(New, ReadBytes(path)) << length;
        // The one file beside the save is its backup.
        std::vector<std::string> files = FilesIn(dir.Path());
        ASSERT_EQ(2u, files.size()) << length;
        const std::string backup = files[0] == name ? files[1] : files[0];
        if (length <= 251) {
            EXPECT_EQ(name + ".bak", backup) << length;
        } else {
            EXPECT_EQ(255u, backup.size()) << length;
            EXPECT_EQ(name.substr(0, 242) + "~", backup.substr(0, 243)) << length;
            EXPECT_EQ(".bak", backup.substr(251)) << length;
        }
        EXPECT_EQ(Old, ReadBytes(dir / backup)) << length;
    }
}

TEST_F(save_faults, saves_whose_names_agree_up_to_the_cut_keep_backups_of_their_own) {
    TempDir dir;
    const std::string stem(248, 'n');
    const std::string first = dir / (stem + "1.sav"), second = dir / (stem + "2.sav");
    WriteBytes(first, Old);
    WriteBytes(second, New);
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    SaveImageToFile(image, first);
    image.Assign(std::vector<uint8_t>(Old));
    SaveImageToFile(image, second);
    // Each save's old content beside it, under a name of its own (a digest of the whole name
    // follows the cut): neither backup replaced the other.
    const auto backupOf = [](const std::string& name) {
        return platform::detail::NameWithSuffix(name, ".bak", 255);
    };
    ASSERT_NE(backupOf(stem + "1.sav"), backupOf(stem + "2.sav"));
    EXPECT_EQ(Old, ReadBytes(dir / backupOf(stem + "1.sav")));
    EXPECT_EQ(New, ReadBytes(dir / backupOf(stem + "2.sav")));
    EXPECT_EQ(4u, FilesIn(dir.Path()).size());
}

TEST_F(save_faults, a_save_whose_path_is_near_the_systems_limit_is_saved) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "the path limit of 4,096 bytes is POSIX's";
#else
    // A path of 4,090 bytes: it loads, and the names beside it are longer than PATH_MAX.
    std::string folder = Dir.Path().string();
    while (folder.size() + 1 + 200 + 1 + 8 < 4090)
        folder += "/" + std::string(200, 'd');
    folder += "/" + std::string(4090 - folder.size() - 1 - 8 - 1, 'e');
    const std::string path = folder + "/sg00.sav";
    ASSERT_EQ(4090u, path.size());
    fs::create_directories(folder);
    WriteBytes(path, Old);
    ASSERT_EQ(Old, platform::ReadWholeFile(path));
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    ASSERT_NO_THROW(SaveImageToFile(image, path));
    EXPECT_EQ(New, platform::ReadWholeFile(path));
    EXPECT_EQ(Old, platform::ReadWholeFile(path + ".bak"));
#endif
}

TEST_F(save_faults, a_sticky_shared_folder_refuses_another_users_save_and_makes_nothing) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "sticky folders and owners are POSIX";
#else
    // Another user's save, writable by a group the editor's user is a member of, in a folder
    // where only a file's owner may remove it.
    constexpr unsigned owner = 65533, group = 65532;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the save to another user";
    ASSERT_EQ(0, ::chmod(Dir.Path().c_str(), 01777));
    if (::chown(Path.c_str(), owner, group) != 0)
        GTEST_SKIP() << GivesNoFileAway;
    ASSERT_EQ(0, ::chmod(Path.c_str(), 0666));
    for (int save = 0; save < 2; ++save) {
        const std::string message = SaveInChild(Path, New, true, RLIM_INFINITY, {group});
        if (message == testing_support::SkipMarker)
            GTEST_SKIP() << message;
        EXPECT_EQ("Cannot create file \"" + Path +
                      "\". The folder lets only a file's owner replace it, and this file is "
                      "another user's.",
                  message)
            << "save " << save;
        ExpectOldSaveAlone(Dir.Path());
    }
    // A backup of another user's that this user may not replace: the save goes on, with the old
    // save in a backup of the user's own beside it, which a second save replaces.
    ASSERT_EQ(0, ::chown(Path.c_str(), testing_support::NobodyId, group));
    const std::vector<uint8_t> planted(10, 3);
    WriteBytes(Path + ".bak", planted);
    ASSERT_EQ(0, ::chown((Path + ".bak").c_str(), owner, group));
    const auto saveReporting = [&](const std::vector<uint8_t>& bytes) {
        return testing_support::RunInChild(
            [&] {
                platform::TMemoryStream image;
                image.Assign(std::vector<uint8_t>(bytes));
                try {
                    platform::SaveSession session(Path);
                    StageSaveImage(image, session, nullptr);
                    return "saved; backup: " + session.Commit();
                } catch (const platform::Exception& error) {
                    return std::string(error.what());
                }
            },
            true, {group});
    };
    const std::string own = Path + ".nobody.bak";
    EXPECT_EQ("saved; backup: " + own, saveReporting(New));
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(own));
    EXPECT_EQ(planted, ReadBytes(Path + ".bak")) << "the other user's file stays";
    EXPECT_EQ("saved; backup: " + own, saveReporting(OtherSave));
    EXPECT_EQ(New, ReadBytes(own));
    // That name planted too, as another user's link: the next name of the user's own.
    ASSERT_EQ(0, ::unlink(own.c_str()));
    ASSERT_EQ(0, ::symlink(Path.c_str(), own.c_str()));
    ASSERT_EQ(0, ::lchown(own.c_str(), owner, group));
    const std::string next = Path + ".nobody-2.bak";
    EXPECT_EQ("saved; backup: " + next, saveReporting(New));
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(OtherSave, ReadBytes(next));
    EXPECT_TRUE(fs::is_symlink(own)) << "the other user's link stays";
    ASSERT_EQ(0, ::unlink(next.c_str()));
    ASSERT_EQ(0, ::unlink(own.c_str()));
    WriteBytes(Path, Old);
    ASSERT_EQ(0, ::chown(Path.c_str(), testing_support::NobodyId, group));
    // The owner saves as ever, and the backup is the old save, still the owner's.
    ASSERT_EQ(0, ::unlink((Path + ".bak").c_str()));
    EXPECT_EQ("", SaveInChild(Path, New, true));
    EXPECT_EQ(New, ReadBytes(Path));
    struct stat backup {};
    ASSERT_EQ(0, ::stat((Path + ".bak").c_str(), &backup));
    EXPECT_EQ(testing_support::NobodyId, backup.st_uid);
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
#endif
}

TEST_F(save_faults, the_saves_group_is_kept_for_a_member_of_it) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "owners and groups are POSIX";
#else
    // The save belongs to another user and a group the editor's user is a member of.
    constexpr unsigned owner = 65533, group = 65532;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the save to another user";
    if (::chown(Path.c_str(), owner, group) != 0)
        GTEST_SKIP() << GivesNoFileAway;
    ASSERT_EQ(0, ::chmod(Path.c_str(), 0660));
    const std::string message = SaveInChild(Path, New, true, RLIM_INFINITY, {group});
    if (message == testing_support::SkipMarker)
        GTEST_SKIP() << message;
    ASSERT_EQ("", message);
    struct stat info {};
    ASSERT_EQ(0, ::stat(Path.c_str(), &info));
    EXPECT_EQ(group, info.st_gid) << "the owner's group can still read the save";
    EXPECT_EQ(0660u, info.st_mode & 07777);
    EXPECT_EQ(New, ReadBytes(Path));
#endif
}

TEST_F(save_faults, file_size_limit_fails_the_write) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "a file size limit (setrlimit) is POSIX";
#else
    std::string message = SaveInChild(Path, New, false, 1000);
    EXPECT_EQ("Stream write error", message);
    ExpectOldSaveAlone(Dir.Path());
#endif
}

TEST_F(save_faults, full_disk) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "mounting a small tmpfs is POSIX";
#else
    const fs::path mountPoint = Dir.Path() / "small";
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << platform::SystemErrorText(errno)
                     << ")";
    const std::string path = (mountPoint / "sg00.sav").string();
    auto old = MakeSave(40000, 20000);
    WriteBytes(path, old);
    platform::TMemoryStream image;
    image.Assign(MakeSave(40000, 30000));
    EXPECT_THROW_MSG(SaveImageToFile(image, path), platform::EWriteError, "Stream write error");
    EXPECT_EQ(old, ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"sg00.sav"}, FilesIn(mountPoint));
    ::umount(mountPoint.c_str());
#endif
}

TEST(save_killed, at_random_moments_leaves_the_old_or_the_new_save) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "fork and kill are POSIX";
#else
    TempDir dir;
    const std::string path = dir / "sg00.sav";
    // Two large images that differ everywhere, so any mix of them is seen.
    std::vector<uint8_t> images[2] = {std::vector<uint8_t>(16u << 20, 0x11),
                                      std::vector<uint8_t>(16u << 20, 0x22)};
    WriteBytes(path, images[0]);
    platform::TMemoryStream probe;
    probe.Assign(std::vector<uint8_t>(images[1]));
    const auto started = std::chrono::steady_clock::now();
    SaveImageToFile(probe, path);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    int onDisk = 1, keptOld = 0, completedNew = 0, lost = 0, staged = 0;
    std::mt19937 random(99);
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const int next = 1 - onDisk;
        int ready[2];
        ASSERT_EQ(0, ::pipe(ready));
        pid_t child = ::fork();
        if (child == 0) {
            platform::TMemoryStream image;
            image.Assign(std::vector<uint8_t>(images[next]));
            (void)!::write(ready[1], "r", 1); // the save starts now
            try {
                SaveImageToFile(image, path);
            } catch (...) {
            }
            ::_exit(0);
        }
        char byte;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(
            random() % static_cast<uint64_t>(saveTime.count() * 3 / 2 + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto bytes = ReadBytes(path);
        if (bytes == images[onDisk]) {
            ++keptOld;
        } else if (bytes == images[next]) {
            ++completedNew;
            onDisk = next;
        } else {
            ++lost;
        }
        auto files = FilesIn(dir.Path());
        std::erase(files, "sg00.sav.bak");
        // Killed between naming the new file (or the new backup) and renaming it: removed by the
        // next save.
        if (std::erase_if(files, [](const std::string& name) {
                return name.rfind("sg00.sav.editor-", 0) == 0;
            }) > 0)
            ++staged;
        EXPECT_EQ(std::vector<std::string>{"sg00.sav"}, files) << "round " << round;
    }
    std::cout << "killed saves: " << rounds << ", old kept " << keptOld << ", new complete "
              << completedNew << ", lost " << lost << ", staged copy left " << staged
              << " (one save takes " << saveTime.count() << " us)\n";
    EXPECT_EQ(0, lost);
    EXPECT_GT(keptOld, 0) << "no kill landed inside a save";
    // A later save clears whatever a killed one left.
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(images[0]));
    SaveImageToFile(image, path);
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(dir.Path()));
#endif
}

TEST_F(save_faults, a_second_editor_never_saves_into_a_save_in_progress) {
    const testing_support::WaitsGiveUpAtOnce noWait;
    const std::string ready = Dir / "ready", release = Dir / "release";
    for (const char* step : {"held", "written", "backed up", "replaced"}) {
        WriteBytes(Path, Old);
        fs::remove(testing_support::NativePath(Path + ".bak"));
        fs::remove(testing_support::NativePath(ready));
        fs::remove(testing_support::NativePath(release));
        testing_support::OwnProgram other("EDITOR_HOLD_SAVE", std::string(step) + "|" + Path + "|" +
                                                                  ready + "|" + release);
        ASSERT_TRUE(testing_support::AwaitFile(ready)) << "the other never got to " << step;
        const std::vector<std::string> theOthers = FilesIn(Dir.Path());
        platform::TMemoryStream image;
        image.Assign(std::vector<uint8_t>(New));
        EXPECT_THROW_MSG(SaveImageToFile(image, Path), platform::EFCreateError,
                         "Cannot create file \"" + Path +
                             "\". Another editor is saving a file in its folder now. Try again "
                             "once it has finished.");
        EXPECT_EQ(theOthers, FilesIn(Dir.Path())) << "nothing of the other's save is touched";
        WriteBytes(release, {1});
        EXPECT_EQ(0, other.Wait()) << "the other's save, held at " << step;
        EXPECT_EQ(OtherSave, ReadBytes(Path)) << step;
        EXPECT_EQ(Old, ReadBytes(Path + ".bak")) << step;
        // Once the other has finished, this one saves after it.
        ASSERT_NO_THROW(SaveImageToFile(image, Path));
        EXPECT_EQ(New, ReadBytes(Path)) << step;
        EXPECT_EQ(OtherSave, ReadBytes(Path + ".bak")) << step;
    }
}

TEST_F(save_faults, a_file_changed_during_its_save_is_left_as_the_other_program_wrote_it) {
    const std::vector<uint8_t> game = MakeSave(40000, 25000);
    for (const char* step : {"written", "backed up"}) {
        TempDir dir;
        const std::string path = dir / "sg00.sav";
        WriteBytes(path, Old);
        EXPECT_EQ(ChangedWhileSaving(path),
                  SaveWhile(path, New, step, [&] { WriteBytes(path, game); })) // in place
            << step;
        EXPECT_EQ(game, ReadBytes(path)) << step;
        std::vector<std::string> expected{"sg00.sav"};
        if (std::string(step) == "backed up")
            expected.push_back("sg00.sav.bak");
        EXPECT_EQ(expected, FilesIn(dir.Path())) << step << ": no staging file is left";
    }
}

namespace {

// Another editor's whole save, made without the folder's lock (as one whose lock this one's does
// not see: the other build, or a file system without locks): its backup of the file at the
// name, then its own file over it.
void WholeSaveByAnother(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string backup = path + ".bak", linked = path + ".other-bak",
                      staged = path + ".other-new";
    WriteBytes(staged, bytes);
#if defined(_WIN32)
    const auto wide = [](const std::string& name) { return testing_support::NativePath(name); };
    ASSERT_TRUE(CreateHardLinkW(wide(linked).c_str(), wide(path).c_str(), nullptr));
    ASSERT_TRUE(MoveFileExW(wide(linked).c_str(), wide(backup).c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(MoveFileExW(wide(staged).c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING));
#else
    ASSERT_EQ(0, ::link(path.c_str(), linked.c_str()));
    ASSERT_EQ(0, ::rename(linked.c_str(), backup.c_str()));
    ASSERT_EQ(0, ::rename(staged.c_str(), path.c_str()));
#endif
    // Where the backup already was this file, the rename changed nothing.
    fs::remove(testing_support::NativePath(linked));
}

} // namespace

TEST_F(save_faults,
       another_editors_save_made_meanwhile_stays_and_the_save_before_both_is_its_backup) {
    for (const char* step : {"written", "checked", "backed up", "replacing"}) {
#if defined(_WIN32)
        if (std::string(step) == "replacing") {
            std::cout << "Not on Windows, which cannot swap two names: there the folder's lock "
                         "keeps the other editor out\n";
            continue;
        }
#endif
        SCOPED_TRACE(step);
        TempDir dir;
        const std::string path = dir / "sg00.sav";
        WriteBytes(path, Old);
        EXPECT_EQ(ChangedWhileSaving(path),
                  SaveWhile(path, New, step, [&] { WholeSaveByAnother(path, OtherSave); }));
        EXPECT_EQ(OtherSave, ReadBytes(path)) << "the other editor's save";
        EXPECT_EQ(Old, ReadBytes(path + ".bak"))
            << "the save as it was before either save, backed up by the other editor";
        EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(dir.Path()))
            << "no staging file is left";
    }
}

TEST_F(save_faults, an_editor_of_the_other_build_holding_the_lock_file_holds_off_this_save) {
    const testing_support::WaitsGiveUpAtOnce noWait;
    TempDir signals;
    const std::string ready = signals / "ready", release = signals / "release";
    testing_support::OwnProgram other("EDITOR_HOLD_LOCK_BYTE", testing_support::Utf8(Dir.Path()) +
                                                                   "|" + ready + "|" + release);
    ASSERT_TRUE(testing_support::AwaitFile(ready)) << "the other never held it";
    EXPECT_EQ("Cannot create file \"" + Path +
                  "\". Another editor is saving a file in its folder now. Try again once it has "
                  "finished.",
              SaveHere(Path, New));
    EXPECT_EQ(Old, ReadBytes(Path));
    WriteBytes(release, {1});
    EXPECT_EQ(0, other.Wait());
    EXPECT_EQ("", SaveHere(Path, New)) << "saved once the other has finished";
    EXPECT_EQ(New, ReadBytes(Path));
}

namespace {

// Symbolic links as a Linux user makes and removes them: on Windows only under wine, whose links
// are the Linux ones (the system's own are reparse points, which the cleanup never takes), and
// which it cannot remove itself without removing what they point to.
#if defined(_WIN32)
// Runs a Linux command of wine's host on two paths, and waits until `done` (wine does not wait
// for a Linux program it started).
bool RunOnHost(const std::string& command, const std::vector<std::string>& paths,
               const std::function<bool()>& done) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (unixName == nullptr)
        return false;
    std::string line = command;
    for (const std::string& path : paths) {
        char* found = unixName(testing_support::NativePath(path).wstring().c_str());
        line += " \"" + std::string(found != nullptr ? found : "") + "\"";
        HeapFree(GetProcessHeap(), 0, found);
    }
    std::wstring wide = fs::path(std::u8string(line.begin(), line.end())).wstring();
    const std::wstring program = L"Z:\\bin\\" + wide.substr(0, wide.find(L' '));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return false;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}
#endif

bool MakeLinuxLink(const std::string& target, const std::string& link) {
#if defined(_WIN32)
    return RunOnHost("ln -s", {target, link},
                     [&] { return fs::exists(testing_support::NativePath(link)); });
#else
    return ::symlink(target.c_str(), link.c_str()) == 0;
#endif
}

void RemoveLinuxLink(const std::string& link) {
#if defined(_WIN32)
    RunOnHost("rm", {link}, [&] { return !fs::exists(testing_support::NativePath(link)); });
#else
    ::unlink(link.c_str());
#endif
}

} // namespace

TEST_F(save_faults, a_link_named_as_a_leftover_stays_and_so_does_the_file_it_names) {
    TempDir elsewhere;
    const std::string sentinel = elsewhere / "sentinel";
    WriteBytes(sentinel, {9});
    const std::string toSentinel = Path + ".editor-bak-" + platform::detail::StagingTag(),
                      toSave = Path + ".editor-new-" + platform::detail::StagingTag();
    if (!MakeLinuxLink(sentinel, toSentinel) || !MakeLinuxLink(Path, toSave))
        GTEST_SKIP() << "no Linux symbolic links here (Windows, not wine)";
    EXPECT_EQ("", SaveHere(Path, New));
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
    EXPECT_EQ(std::vector<uint8_t>{9}, ReadBytes(sentinel)) << "the file a link names stays";
    EXPECT_TRUE(fs::exists(testing_support::NativePath(toSentinel))) << "and so does the link";
    EXPECT_TRUE(fs::exists(testing_support::NativePath(toSave)));
    RemoveLinuxLink(toSentinel);
    RemoveLinuxLink(toSave);
}

TEST_F(save_faults, a_backup_that_is_already_a_link_of_the_save_leaves_no_staged_name) {
#if defined(_WIN32)
    ASSERT_TRUE(CreateHardLinkW(testing_support::NativePath(Path + ".bak").wstring().c_str(),
                                testing_support::NativePath(Path).wstring().c_str(), nullptr));
#else
    ASSERT_EQ(0, ::link(Path.c_str(), (Path + ".bak").c_str()));
#endif
    EXPECT_EQ("", SaveHere(Path, New));
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(Dir.Path()));
}

TEST_F(save_faults, a_link_is_followed_and_stays_a_link) {
    // In a folder of its own, so that the two builds' locks are taken where the file is.
    TempDir links;
    const std::string link = links / "link.sav";
    if (!MakeLinuxLink(Path, link))
        GTEST_SKIP() << "no Linux symbolic links here (Windows, not wine)";
    EXPECT_EQ("", SaveHere(link, New));
    EXPECT_EQ(New, ReadBytes(Path)) << "the file the link names is replaced";
    EXPECT_EQ(Old, ReadBytes(Path + ".bak")) << "with its backup beside it";
    EXPECT_EQ(std::vector<std::string>{"link.sav"}, FilesIn(links.Path()));
    RemoveLinuxLink(link);
    EXPECT_EQ(New, ReadBytes(Path)) << "the link was a link to the end";
}

TEST_F(save_faults, anything_but_a_plain_lock_file_refuses_the_save_and_makes_nothing) {
    TempDir elsewhere;
    const std::string lock = Path.substr(0, Path.size() - 8) + platform::detail::LockFileName,
                      sentinel = elsewhere / "sentinel", never = elsewhere / "never";
    WriteBytes(sentinel, {9});
    struct Case {
        const char* What;
        std::function<bool()> Plant; // false where this system cannot make it
        bool Linux = false;          // a link of the host's, removed as such
        bool AsOtherUser = false;    // saved by an unprivileged user (POSIX)
    };
    const Case cases[] = {
        {"a link to the save", [&] { return MakeLinuxLink(Path, lock); }, true},
        {"a link to another file", [&] { return MakeLinuxLink(sentinel, lock); }, true},
        {"a link to nothing",
         [&] {
             // Made while its target is there, for wine to see it made.
             WriteBytes(never, {});
             const bool made = MakeLinuxLink(never, lock);
             fs::remove(testing_support::NativePath(never));
             return made;
         },
         true},
        {"a second name of the save",
         [&] {
#if defined(_WIN32)
             return CreateHardLinkW(testing_support::NativePath(lock).wstring().c_str(),
                                    testing_support::NativePath(Path).wstring().c_str(),
                                    nullptr) != 0;
#else
             return ::link(Path.c_str(), lock.c_str()) == 0;
#endif
         }},
        {"a folder", [&] { return fs::create_directory(testing_support::NativePath(lock)); }},
#if !defined(_WIN32)
        {"another user's file that only its owner may write",
         [&] {
             WriteBytes(lock, {});
             return ::geteuid() == 0 && ::chmod(lock.c_str(), 0600) == 0;
         },
         false, true},
        {"the user's own read-only file",
         [&] {
             WriteBytes(lock, {});
             return ::chmod(lock.c_str(), 0444) == 0 &&
                    (::geteuid() != 0 || ::chown(lock.c_str(), testing_support::NobodyId,
                                                 testing_support::NobodyId) == 0);
         },
         false, true},
#endif
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.What);
        if (!planted.Plant()) {
            std::cout << "left out here: " << planted.What << " cannot be made\n";
            continue;
        }
        std::string message;
#if !defined(_WIN32)
        if (planted.AsOtherUser) {
            ASSERT_EQ(0, ::chmod(Path.c_str(), 0666));
            message = SaveInChild(Path, New, true);
            if (message == testing_support::SkipMarker) {
                std::cout << "left out here: " << planted.What << ": " << message << "\n";
                ::unlink(lock.c_str());
                continue;
            }
        } else
#endif
            message = SaveHere(Path, New);
        EXPECT_EQ(0u, message.find("Cannot create file \"" + lock + "\". ")) << message;
        EXPECT_NE(std::string::npos, message.find("Remove it")) << message;
        ExpectOldSaveAlone(Dir.Path());
        EXPECT_EQ(std::vector<uint8_t>{9}, ReadBytes(sentinel));
        EXPECT_FALSE(fs::exists(testing_support::NativePath(never))) << "nothing made through it";
        if (planted.Linux) {
            WriteBytes(never, {}); // for wine to see a link to nothing go
            RemoveLinuxLink(lock);
            fs::remove(testing_support::NativePath(never));
        } else
            fs::remove(testing_support::NativePath(lock));
    }
    EXPECT_EQ("", SaveHere(Path, New)) << "a plain lock file made once the name is free";
    EXPECT_EQ(New, ReadBytes(Path));
}

TEST_F(save_faults, a_backup_staged_by_a_killed_save_goes_without_reading_as_a_change) {
    // The second name a killed save left: its removal sets the save's change time.
    const std::string staged = Path + ".editor-bak-" + platform::detail::StagingTag();
#if defined(_WIN32)
    ASSERT_TRUE(CreateHardLinkW(testing_support::NativePath(staged).wstring().c_str(),
                                testing_support::NativePath(Path).wstring().c_str(), nullptr));
#else
    ASSERT_EQ(0, ::link(Path.c_str(), staged.c_str()));
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // past a coarse clock's tick
    const platform::FileIdentity loaded = platform::IdentityOfFile(Path);
    platform::SaveSession session(Path);
    EXPECT_EQ("", session.Write(New.data(), New.size(), &loaded));
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(Path + ".bak"));
    EXPECT_EQ((std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}), FilesIn(Dir.Path()));
}

#if defined(_WIN32)
TEST_F(save_faults, a_backup_name_this_user_may_not_replace_gives_one_of_the_users_own) {
    // A backup marked read-only stops every user on Windows, as another user's file does; wine
    // leaves that to the Linux bits, which do not stop root, so there it is made immutable too.
    const std::vector<uint8_t> kept(10, 3);
    const std::string bak = Path + ".bak";
    WriteBytes(bak, kept);
    fs::permissions(testing_support::NativePath(bak),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Whether this system refuses a file moved onto that name, tried on a twin of the backup.
    const std::string twin = Dir / "twin";
    const auto refused = [&] {
        const std::string scratch = Dir / "scratch";
        WriteBytes(scratch, {1});
        const bool moved = MoveFileExW(testing_support::NativePath(scratch).wstring().c_str(),
                                       testing_support::NativePath(twin).wstring().c_str(),
                                       MOVEFILE_REPLACE_EXISTING) != 0;
        if (!moved)
            fs::remove(testing_support::NativePath(scratch));
        return !moved;
    };
    WriteBytes(twin, kept);
    fs::permissions(testing_support::NativePath(twin),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (!refused() && !RunOnHost("chattr +i", {bak, twin}, refused))
        GTEST_SKIP() << "nothing here stops a file's replace: wine leaves the read-only attribute "
                        "to the Linux bits, and only root may make a file immutable";
    wchar_t user[257] = {};
    DWORD length = 257;
    ASSERT_TRUE(GetUserNameW(user, &length));
    const std::string own =
        Path + "." + testing_support::Utf8(fs::path(std::wstring(user, length - 1))) + ".bak";
    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(New));
    platform::SaveSession session(Path);
    StageSaveImage(image, session, nullptr);
    EXPECT_EQ(own, session.Commit());
    EXPECT_EQ(New, ReadBytes(Path));
    EXPECT_EQ(Old, ReadBytes(own));
    EXPECT_EQ(kept, ReadBytes(bak)) << "the file it could not replace stays";
    RunOnHost("chattr -i", {bak, twin}, [&] { return !refused(); }); // for the clean-up
    for (const std::string& name : {bak, twin})
        fs::permissions(testing_support::NativePath(name), fs::perms::owner_write,
                        fs::perm_options::add);
}
#endif
