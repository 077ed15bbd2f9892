// Fuzzes the reader of the timed fade sequence's saved blob (the sequence's time, then each
// effect's elapsed time), loaded into a sequence of a fade-in, a cross-fade and a curve fade as a
// room re-creates them. Checks: nothing reads outside its bytes (the sanitizers); a refused blob
// fails the reader and leaves the sequence as it was; one that loads reads exactly its own size
// and writes back the same bytes; the whole-blob reader takes only a blob of exactly that size;
// a loaded sequence runs on to its end with a time and progresses that are numbers.
#include "fuzz_check.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/toolkit/timed_fades.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

struct Sequence {
    Sequence()
    {
        const std::string text = "[fade]\na=0 0\nb=0.25 1\nc=0.5 0.5\n";
        aOptionsFile ini;
        ini.loadText(text.c_str(), static_cast<u32>(text.size()), "fade.ini");
        sequence.AddSimpleFadeShow(nullptr, 1.0f, nullptr);
        sequence.AddDoubleFade(nullptr, nullptr, 0.5f, nullptr);
        sequence.AddFadeInterpolyator(nullptr, "fade", ini, nullptr);
    }
    std::vector<u8> saved() const
    {
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        sequence.Save(out);
        return bytes;
    }
    cAutoFramesChanging sequence;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Sequence target;
    target.sequence.Start();
    target.sequence.Update(0.25f);
    const std::vector<u8> before = target.saved();
    const std::size_t blobSize = target.sequence.GetBlobSize();

    aByteReader in(data, size);
    const bool loaded = target.sequence.Load(in);
    check(loaded == !in.failed());
    if (!loaded) {
        check(target.saved() == before);
    } else {
        check(in.position() == blobSize);
        check(target.saved() == std::vector<u8>(data, data + blobSize));
    }

    Sequence whole;
    const bool wholeLoaded = whole.sequence.Load(data, size);
    check(wholeLoaded == (loaded && size == blobSize));

    if (loaded) {
        for (int frame = 0; frame < 200 && target.sequence.time != -1.0f; ++frame) {
            const int index = target.sequence.Update(1.0f / 30);
            check(index >= -1 && index < 3);
            check(std::isfinite(target.sequence.time));
            for (int i = 0; i < 3; ++i) {
                const float progress = target.sequence.GetEffectProgress(i);
                check(std::isfinite(progress) && progress >= 0.0f);
            }
        }
    }
    return 0;
}
