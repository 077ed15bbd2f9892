// Fuzzes the tutorial tip triggers' record reader: the bytes are the "<TipEvents>" payload (u8
// saved flag), loaded into the tip triggers of a game not set up yet. Checks: nothing reads
// outside its bytes (the sanitizers); only a reader that ran out refuses the record, and a refused
// record leaves the flag as it was; a loaded one took exactly one byte, saves back that byte and
// loads again into the same record; the triggers, never initialised, open no tip; a reset then
// saves a clear flag.
#include "fuzz_check.h"
#include "spygame/base/profiles.h"
#include "spygame/model/tip_events.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

Bytes tipEventsRecordSaved(CTipEvents& tips)
{
    SaveLoadSystem system;
    Bytes bytes;
    aByteWriter out(bytes);
    tips.SaveSelf(system, out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProfilesManager profiles("Fuzz", "", "");
    CTipEvents tips(profiles);
    // A flag held before, which a refused record must keep.
    const Bytes before{0x5A};
    SaveLoadSystem system;
    aByteReader held(before.data(), before.size());
    check(tips.LoadSelf(system, held));

    aByteReader in(data, size);
    const bool loaded = tips.LoadSelf(system, in);
    check(loaded == !in.failed());
    if (!loaded) {
        check(size == 0 && tipEventsRecordSaved(tips) == before);
        return 0;
    }
    check(in.position() == 1);
    const Bytes after = tipEventsRecordSaved(tips);
    check(after == Bytes{data[0]});
    CTipEvents again(profiles);
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back) && back.remaining() == 0 && tipEventsRecordSaved(again) == after);

    check(!tips.Update(0.04f));
    tips.Reset();
    check(tipEventsRecordSaved(tips) == Bytes{0});
    return 0;
}
