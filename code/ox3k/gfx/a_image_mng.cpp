// JNG images through libmng: the file is read from memory and drawn onto an ARGB canvas.
#include "ox3k/gfx/a_image.h"

#include "ox3k/platform/clock.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
// libmng's headers use FILE without including <stdio.h> on this system.
#include <cstdio>
#include <libmng.h>

namespace {

// What libmng's callbacks work on: the input and the canvas of one decode.
struct DecodeRecord {
    const u8* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    int maxSide = 0;
    u32 width = 0;
    u32 height = 0;
    bool tooLarge = false;    // the header asked for more than maxSide
    std::vector<u8> canvas;   // width x height BGRA8 pixels once the header is known
    std::vector<u8> spareRow; // handed out for a line outside the canvas (a row of the header's width)
};

DecodeRecord* recordOf(mng_handle handle) { return static_cast<DecodeRecord*>(mng_get_userdata(handle)); }

// Debian's libmng takes its memory functions from the caller; it expects zeroed blocks. Some
// of its error paths forget blocks (a row buffer when a damaged JPEG stream stops the decode),
// so every block of one decode is recorded and what is left after mng_cleanup is freed.
thread_local std::unordered_set<void*>* t_blocks = nullptr;

mng_ptr MNG_DECL mngAlloc(mng_size_t length)
{
    void* block = std::calloc(1, length);
    if (block && t_blocks) {
        try {
            t_blocks->insert(block);
        } catch (...) {
            std::free(block);
            return nullptr;
        }
    }
    return block;
}

void MNG_DECL mngFree(mng_ptr pointer, mng_size_t)
{
    if (t_blocks)
        t_blocks->erase(pointer);
    std::free(pointer);
}

mng_bool MNG_DECL mngReadData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p read)
{
    DecodeRecord* record = recordOf(handle);
    const std::size_t left = record->size - record->position;
    const std::size_t count = std::min<std::size_t>(length, left);
    if (count > 0)
        std::memcpy(buffer, record->data + record->position, count);
    record->position += count;
    *read = static_cast<mng_uint32>(count);
    return MNG_TRUE;
}

// The header's size is checked before libmng allocates its own image of that size, so a few
// bytes claiming a huge picture cost nothing.
mng_bool MNG_DECL mngProcessHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
{
    DecodeRecord* record = recordOf(handle);
    const u32 limit = static_cast<u32>(record->maxSide);
    record->tooLarge = width > limit || height > limit;
    if (width == 0 || height == 0 || record->tooLarge)
        return MNG_FALSE;
    // The canvas is made as soon as the size is known, so every row libmng draws lands in it.
    try {
        record->width = width;
        record->height = height;
        record->canvas.assign(static_cast<std::size_t>(width) * height * 4, 0);
        record->spareRow.assign(static_cast<std::size_t>(width) * 4, 0);
    } catch (...) {
        return MNG_FALSE;
    }
    return MNG_TRUE;
}

mng_ptr MNG_DECL mngCanvasLine(mng_handle handle, mng_uint32 line)
{
    DecodeRecord* record = recordOf(handle);
    if (line >= record->height || record->canvas.empty())
        return record->spareRow.data();
    return record->canvas.data() + static_cast<std::size_t>(line) * record->width * 4;
}

// Debian's build also insists on stream callbacks; the input is already in memory.
mng_bool MNG_DECL mngOpenStream(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL mngCloseStream(mng_handle) { return MNG_TRUE; }
mng_uint32 MNG_DECL mngTickCount(mng_handle) { return platform::tickCountMs(); }
mng_bool MNG_DECL mngSetTimer(mng_handle, mng_uint32) { return MNG_TRUE; }
mng_bool MNG_DECL mngRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) { return MNG_TRUE; }

// Cleans the handle up on every way out, and frees the blocks libmng forgot.
struct MngHandle {
    MngHandle() { t_blocks = &blocks; }
    ~MngHandle()
    {
        if (handle)
            mng_cleanup(&handle);
        for (void* block : blocks)
            std::free(block);
        t_blocks = nullptr;
    }
    MngHandle(const MngHandle&) = delete;
    MngHandle& operator=(const MngHandle&) = delete;

    mng_handle handle = nullptr;
    std::unordered_set<void*> blocks;
};

} // namespace

int aImage::decodeJng(const u8* data, std::size_t size, int maxSide, platform::DecodedImage& out)
{
    out = {};
    DecodeRecord record;
    record.data = data;
    record.size = data ? size : 0;
    record.maxSide = std::max(maxSide, 0);

    MngHandle mng;
    mng.handle = mng_initialize(&record, mngAlloc, mngFree, nullptr);
    bool ok = mng.handle != nullptr;
    ok = ok && mng_setcb_readdata(mng.handle, mngReadData) == MNG_NOERROR;
    ok = ok && mng_setcb_getcanvasline(mng.handle, mngCanvasLine) == MNG_NOERROR;
    ok = ok && mng_setcb_gettickcount(mng.handle, mngTickCount) == MNG_NOERROR;
    ok = ok && mng_setcb_settimer(mng.handle, mngSetTimer) == MNG_NOERROR;
    ok = ok && mng_setcb_refresh(mng.handle, mngRefresh) == MNG_NOERROR;
    ok = ok && mng_setcb_openstream(mng.handle, mngOpenStream) == MNG_NOERROR;
    ok = ok && mng_setcb_closestream(mng.handle, mngCloseStream) == MNG_NOERROR;
    ok = ok && mng_setcb_processheader(mng.handle, mngProcessHeader) == MNG_NOERROR;
    ok = ok && mng_set_canvasstyle(mng.handle, MNG_CANVAS_BGRA8) == MNG_NOERROR;
    ok = ok && mng_read(mng.handle) == MNG_NOERROR;
    if (!ok) {
        a_log("aImage::createFromMNG - mnglib init/read error!");
        return record.tooLarge ? kLoadTooLarge : kLoadNotAnImage;
    }

    const u32 width = mng_get_imagewidth(mng.handle);
    const u32 height = mng_get_imageheight(mng.handle);
    if (width == 0 || height == 0)
        return kLoadNotAnImage;
    if (width > static_cast<u32>(record.maxSide) || height > static_cast<u32>(record.maxSide))
        return kLoadTooLarge;
    if (record.width != width || record.height != height)
        return kLoadNotAnImage;
    // A still JNG is drawn whole; the result of an animation's first pass does not matter here.
    mng_display(mng.handle);

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const u8* p = &record.canvas[i * 4];  // B, G, R, A
        out.pixels[i] = static_cast<u32>(p[3]) << 24 | static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[1]) << 8 | p[0];
    }
    return 0;
}
