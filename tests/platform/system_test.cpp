/*
 * Checks the process-level services against the running system: program path, current directory,
 * command lookup and execution, clock and scroll lock. The directory and the scroll lock state
 * outlast a single call, so those tests put back what they change.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/scroll_lock.h"
#include "platform/system.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(System, ProgramPathAndDirectories) {
    EXPECT_NE(ProgramPath().find("test_platform"), std::string::npos);
    const std::string start = CurrentDirectory();
    EXPECT_EQ(start.back(), '/');
    testing_support::TempDir dir;
    ASSERT_EQ(ChangeDirectory(dir.Dir()), kDosOk);
    // Compared in canonical form, since the temporary directory may be reached through a symbolic
    // link.
    EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(dir.Dir()).string() + "/");
    EXPECT_EQ(ChangeDirectory(dir / "missing"), kDosPathNotFound);
    // Goes back before the temporary directory is removed, as the current directory is shared by
    // the whole process.
    ASSERT_EQ(ChangeDirectory(start), kDosOk);
}

TEST(System, PathLookupAndForegroundCommands) {
    EXPECT_TRUE(FindOnPath("sh").has_value());
    EXPECT_FALSE(FindOnPath("no-such-command-orva").has_value());
    EXPECT_EQ(RunForeground("/bin/true"), 0);
    EXPECT_EQ(RunForeground("/bin/false"), 1);
    EXPECT_EQ(RunForeground("/no/such/program"), -1);
}

TEST(Clock, TimeOfDayInTenMillisecondSteps) {
    const std::uint32_t ms = ClockMs();
    // Milliseconds since midnight, so below 86,400,000.
    EXPECT_LT(ms, 24u * 3600 * 1000);
    EXPECT_EQ(ms % 10, 0u);
    const Date d = Today();
    EXPECT_GE(d.year, 2024);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.day, 31);
}

TEST(ScrollLock, ProgramHeldStateToggles) {
    const bool before = ScrollLockOn();
    ToggleScrollLock();
    EXPECT_NE(ScrollLockOn(), before);  // tests do not run on a virtual console
    ToggleScrollLock();
    EXPECT_EQ(ScrollLockOn(), before);
}

}  // namespace
}  // namespace platform
