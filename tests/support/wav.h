// Sound files for tests: a mono 16-bit PCM WAV of a sawtooth, written by hand.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

inline std::string wavBytes(std::uint32_t rate, std::uint32_t frames)
{
    std::string out;
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    const std::uint32_t dataSize = frames * 2;
    out += "RIFF";
    put32(36 + dataSize);
    out += "WAVEfmt ";
    put32(16);
    put16(1);         // PCM
    put16(1);         // mono
    put32(rate);
    put32(rate * 2);  // bytes per second
    put16(2);         // block align
    put16(16);        // bits per sample
    out += "data";
    put32(dataSize);
    for (std::uint32_t i = 0; i < frames; ++i)
        put16(static_cast<std::uint32_t>(static_cast<std::int32_t>(i % 200) * 40 - 4000) & 0xFFFF);
    return out;
}

} // namespace testing_support
