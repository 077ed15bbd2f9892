/*
 * Takes locks by name through InstanceLock and checks for the answers Acquired, HeldByAnother and
 * Unavailable. ScopedEnv points the lock folder at a temporary directory, or at a missing one,
 * before acquire runs, because the path is worked out from XDG_RUNTIME_DIR or, without it, TMPDIR.
 * The competing objects live in one process, so two locks on the same name must conflict even
 * there.
 */
#include "ox3k/platform/instance_lock.h"

#include "temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::InstanceLock;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases)
{
    TempDir run;
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.path());
    InstanceLock first;
    InstanceLock second;
    ASSERT_EQ(first.acquire("Game"), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.acquire("Game"), InstanceLock::Result::HeldByAnother);
    EXPECT_FALSE(second.held());
    // A refusal leaves the object usable: second may take a different name while first still holds
    // Game.
    EXPECT_EQ(second.acquire("Other Game"), InstanceLock::Result::Acquired);
    first.release();
    InstanceLock third;
    EXPECT_EQ(third.acquire("Game"), InstanceLock::Result::Acquired);
    // The file stays for the next start; only the lock went away.
    EXPECT_TRUE(testing_support::exists(run / "ox3k-Game.lock"));
}

TEST(InstanceLock, PathFallsBackToTheTempFolderPerUser)
{
    TempDir tmp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    // The slash would name a subfolder, so it becomes an underscore; the user id is part of this
    // name but not of the one under XDG_RUNTIME_DIR.
    EXPECT_EQ(InstanceLock::pathFor("a/b"), tmp.path() + "/ox3k-" + std::to_string(getuid()) + "-a_b.lock");
    InstanceLock lock;
    EXPECT_EQ(lock.acquire("a/b"), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, SymlinkPlantedAtTheLockPathIsNotFollowed)
{
    TempDir run;
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.path());
    const std::string victim = run / "victim";
    testing_support::writeFile(victim, "keep");
    ASSERT_EQ(symlink(victim.c_str(), InstanceLock::pathFor("Game").c_str()), 0);
    InstanceLock lock;
    EXPECT_EQ(lock.acquire("Game"), InstanceLock::Result::Unavailable);
    EXPECT_EQ(testing_support::readFile(victim), "keep");
}

TEST(InstanceLock, MissingFolderIsUnavailable)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent-ox3k-folder");
    InstanceLock lock;
    EXPECT_EQ(lock.acquire("Game"), InstanceLock::Result::Unavailable);
}

} // namespace
