/*
 * Keeps a set of images loaded from text lines of the form "file format16 format32" and hands them
 * out by name. A line is split, its format words become pixel formats, and its key is the file
 * part without extension plus ":group" when there is a group. LoadFile makes the image in one
 * call, while LoadFilePiece carries one image at a time in m_pending and stores it when its last
 * piece is done. Lookups rebuild the same key from a plain name. Whether a group keeps CPU copies
 * is read when a load begins, so it has to be set before that.
 */
#include "ox3k/gfx/a_image_manager.h"

#include "ox3k/util/a_log.h"

#include <optional>

namespace {

using platform::PixelFormat;

// The parts of an image list line.
struct ImageLine {
    std::string file;
    std::string format16;
    std::string format32;
};

// Where the file part of a line ends: at the first blank after the line's last '.'; npos when
// there is no '.' or no blank after it.
std::size_t fileEnd(const std::string& line)
{
    // Searching from the last '.' lets file names hold blanks and dots: in "my pic.v2.png 4444
    // 8888" the last '.' is at 9 and the file part ends at 13.
    const std::size_t dot = line.rfind('.');
    return dot == std::string::npos ? std::string::npos : line.find(' ', dot);
}

// Splits a line; nullopt when it is malformed. Only the space is a blank.
std::optional<ImageLine> splitLine(const std::string& line)
{
    const std::size_t end = fileEnd(line);
    if (end == std::string::npos)
        return std::nullopt;
    const std::size_t first16 = line.find_first_not_of(' ', end);
    if (first16 == std::string::npos)
        return std::nullopt;
    const std::size_t end16 = line.find(' ', first16);
    if (end16 == std::string::npos)
        return std::nullopt;
    const std::size_t first32 = line.find_first_not_of(' ', end16);
    if (first32 == std::string::npos)
        return std::nullopt;
    // The last word may run to the end of the line; anything after a further blank is ignored. For
    // "ui/a.png  4444 8888" the file ends at 8, the first format spans 10 to 14 and the second
    // starts at 15.
    const std::size_t end32 = line.find(' ', first32);
    return ImageLine{line.substr(0, end), line.substr(first16, end16 - first16),
        line.substr(first32, end32 == std::string::npos ? std::string::npos : end32 - first32)};
}

// The match is exact, so "565" without its leading zero is not recognised.
std::optional<PixelFormat> formatFromName(const std::string& name)
{
    if (name == "1555")
        return PixelFormat::A1R5G5B5;
    if (name == "4444")
        return PixelFormat::A4R4G4B4;
    if (name == "0565")
        return PixelFormat::R5G6B5;
    if (name == "8888")
        return PixelFormat::A8R8G8B8;
    return std::nullopt;
}

// The line up to its last '.' (all of it without one), then ":group" for a group.
std::string keyOfLine(const std::string& line, const std::string& group)
{
    // "ui/a.png 4444 8888" in group "menu" gives "ui/a:menu". The extension is not part of the
    // key, so a.png and a.jpg in one group collide.
    std::string key = line.substr(0, line.rfind('.'));
    if (!group.empty())
        key += ":" + group;
    return key;
}

// Must build keys the way keyOfLine does, or stored images cannot be found; name is given without
// its extension.
std::string keyOfName(const std::string& name, const std::string& group)
{
    return group.empty() ? name : name + ":" + group;
}

void logBadLine(const std::string& line) { a_log("aImageManager: Error in line: %s", line.c_str()); }

} // namespace

aImageManager::~aImageManager() { m_images.clear(); }

// The result keeps the extension, so it is not a name that GetImage would find.
std::string aImageManager::GetNameFromLine(const std::string& line)
{
    // Only the file part is needed here; the format words are checked when the line loads.
    const std::size_t end = fileEnd(line);
    if (end == std::string::npos) {
        logBadLine(line);
        return std::string();
    }
    return line.substr(0, end);
}

struct aImageManager::Parsed {
    std::string key;
    std::string file;  // the file part of the line
    std::string path;  // folder + file part
    // Unknown stands for a format word that was not recognised.
    PixelFormat format16 = PixelFormat::Unknown;
    PixelFormat format32 = PixelFormat::Unknown;
};

// Null means the line is malformed or its key is taken, and the reason has been logged.
std::unique_ptr<aImageManager::Parsed> aImageManager::parseLine(
    const std::string& folder, const std::string& line, const std::string& group)
{
    const auto parts = splitLine(line);
    if (!parts) {
        logBadLine(line);
        return nullptr;
    }
    const auto format16 = formatFromName(parts->format16);
    const auto format32 = formatFromName(parts->format32);
    // Only logged: the load goes on with Unknown in place of the unrecognised format.
    if (!format16 || !format32)
        a_log("aImageManager. Unknown image format: %s", line.c_str());

    std::string key = keyOfLine(line, group);
    if (m_images.count(key) != 0) {
        a_log("aImageManager. Image with name \"%s\" already loaded!", parts->file.c_str());
        return nullptr;
    }
    return std::make_unique<Parsed>(Parsed{std::move(key), parts->file, folder + parts->file,
        format16.value_or(PixelFormat::Unknown), format32.value_or(PixelFormat::Unknown)});
}

aImage::CpuCopy aImageManager::cpuCopyOf(const std::string& group) const
{
    return m_keptGroups.count(group) != 0 ? aImage::CpuCopy::Kept : aImage::CpuCopy::Dropped;
}

// Only loads begun afterwards see the change; images already stored are not touched here.
void aImageManager::SetCpuCopyKept(const std::string& group, bool kept)
{
    if (kept)
        m_keptGroups.insert(group);
    else
        m_keptGroups.erase(group);
}

void aImageManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group)
{
    const auto parsed = parseLine(folder, line, group);
    if (!parsed)
        return;
    m_images.try_emplace(parsed->key, m_graph, parsed->path, parsed->format16, parsed->format32, cpuCopyOf(group));
    NotifyItemLoaded(parsed->file);
}

// The task is read only when no load is pending, so the caller repeats the same task until this
// returns true.
bool aImageManager::LoadFilePiece(const Task& task, float& share)
{
    share = 0;
    if (!m_pending) {
        const auto parsed = parseLine(task.folder, task.line, task.group);
        if (!parsed) {
            // A refused line counts as finished, so the caller can move on to the next task.
            share = 1;
            return true;
        }
        m_pending = std::make_unique<Pending>(Pending{parsed->key, parsed->file, aImage()});
        m_pending->image.beginLoad(m_graph, parsed->path, parsed->format16, parsed->format32, cpuCopyOf(task.group));
    }
    if (!m_pending->image.loadPiece(share))
        return false;
    // Stored as LoadFile stores it; a key loaded meanwhile by a whole load keeps its first image.
    const std::unique_ptr<Pending> loaded = std::move(m_pending);
    if (!m_images.try_emplace(loaded->key, loaded->image).second)
        a_log("aImageManager. Image with name \"%s\" already loaded!", loaded->file.c_str());
    else
        NotifyItemLoaded(loaded->file);
    share = 1;
    return true;
}

// Takes the full list line, not a name. Pointers GetImage returned for this image are invalid
// afterwards.
bool aImageManager::UnloadFile(const std::string& line, const std::string& group)
{
    return m_images.erase(keyOfLine(line, group)) != 0;
}

// The image stays owned by the manager, and the pointer holds only until it is unloaded.
aImage* aImageManager::GetImage(const std::string& name, const std::string& group)
{
    const auto found = m_images.find(keyOfName(name, group));
    if (found != m_images.end())
        return &found->second;
    if (group.empty())
        a_log("aImageManager. Cannot find image: %s", name.c_str());
    else
        a_log("aImageManager. Cannot find image: %s : %s", name.c_str(), group.c_str());
    return nullptr;
}

// Unlike GetImage, a miss is not logged.
bool aImageManager::HasImage(const std::string& name, const std::string& group) const
{
    return m_images.count(keyOfName(name, group)) != 0;
}
