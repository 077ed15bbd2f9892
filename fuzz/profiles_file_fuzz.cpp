// Fuzzes the record of the profiles file ("<profiles>": the current profile, a count and that
// many profiles). A record that does not read whole must leave the profiles as they were; one
// that does must save into bytes that load back into the same profiles, every name within what
// the name box takes; and every name read, however odd, must make a save-file name that stays
// inside the saves folder.
#include "fuzz_check.h"
#include "spygame/base/profiles.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

Bytes profilesFileSaved(ProfilesManager& profiles)
{
    Bytes bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    profiles.SaveSelf(system, out);
    return bytes;
}

bool plainNameByte(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '+' || c == '%' || c == ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProfilesManager profiles("Fuzz", "user/", "saves/");
    SaveLoadSystem system;
    const Bytes before = profilesFileSaved(profiles);
    aByteReader in(data, size);
    if (!profiles.LoadSelf(system, in)) {
        check(profilesFileSaved(profiles) == before);
        check(profiles.Profiles().empty());
        return 0;
    }
    const Bytes after = profilesFileSaved(profiles);
    // A name longer than the name box takes is cut as it is read: the record then saves shorter
    // than it read, by what was cut, and never otherwise.
    const std::size_t consumed = size - in.remaining();
    check(after.size() <= consumed);
    bool atTheBound = profiles.Current().name.size() == PlayerProfile::kMaxNameLength;
    check(profiles.Current().name.size() <= PlayerProfile::kMaxNameLength);
    for (const PlayerProfile& profile : profiles.Profiles()) {
        check(profile.name.size() <= PlayerProfile::kMaxNameLength);
        atTheBound = atTheBound || profile.name.size() == PlayerProfile::kMaxNameLength;
    }
    check(after.size() == consumed || atTheBound);
    ProfilesManager again("Fuzz", "user/", "saves/");
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back) && back.remaining() == 0);
    // Compared as bytes: a volume read as NaN equals nothing, itself included.
    check(profilesFileSaved(again) == after);
    check(again.Profiles().size() == profiles.Profiles().size());

    for (std::size_t i = 0; i < profiles.Profiles().size(); ++i) {
        const PlayerProfile& profile = profiles.Profiles()[i];
        const i32 found = profiles.FindProfile(profile.name);
        check(found >= 0 && found <= static_cast<i32>(i));
        const std::string escaped = profile_escapeName(profile.name);
        for (const char c : escaped)
            check(plainNameByte(c));
        check(profiles.GetSaveFileName(profile) == "saves/Fuzz_" + escaped + ".save");
    }
    return 0;
}
