// aImageManager: the resource manager of images. It loads the pictures named in image list files
// into aImage handles and hands them out by name and group; GUI widgets, animations and particles
// look their textures up through it.
//
// An image list line is "<file> <16-bit format> <32-bit format>", for example
// "Rooms/bg.jpg 0565 8888":
//   file     from the start of the line up to the first blank (space) after the line's last '.',
//            relative to the list's folder; blanks before the extension belong to the name
//   formats  the next two words, separated by any number of blanks; "1555" (A1R5G5B5), "4444"
//            (A4R4G4B4), "0565" (R5G6B5) and "8888" (A8R8G8B8), with exact case. The first is
//            used in 16-bit colour, the second in the graph server's HiColor mode. An unknown
//            name keeps the file's own pixel format for that colour depth.
//   anything after the second word is ignored.
// Every line is an entry: a list has no comment lines, and only blank lines vanish.
//
// An image is stored under its key: the line up to its last '.', then ":" and the group when the
// group is not empty ("Rooms/bg:Hall"). Keys are compared without regard to ASCII case.
//
// A picture is decoded and sent to the device a band of rows at a time: a stepped loading run
// (aBaseManager::LoadTasksStep) spreads a large one over several steps, and stores it when its
// last band is in. Pictures keep no CPU copy unless their group was marked for one
// (SetCpuCopyKept): the groups whose pictures are read back (hit tests, alpha scans, painting).
//
// Main thread only. The manager's images must be released (the manager destroyed or its lists
// unloaded) before the graph server.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_base_manager.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

class aImageManager : public aBaseManager {
public:
    // No images; they will be made on the graph server.
    explicit aImageManager(aGraphServer& graph) : m_graph(graph) {}
    // Releases the manager's handles; images copied by others live on.
    ~aImageManager() override;

    // The file part of an image list line. A line without a '.', or without a blank after its
    // last '.', logs "aImageManager: Error in line: <line>" and gives "".
    std::string GetNameFromLine(const std::string& line) override;
    // Loads the image of one list line from folder + file part, in the line's formats, under its
    // key, and calls the item-loaded callback with the file part. A malformed line logs
    // "aImageManager: Error in line: <line>" and loads nothing; an unknown format name logs
    // "aImageManager. Unknown image format: <line>" and loads with the file's own format for that
    // depth; a key loaded already logs "aImageManager. Image with name "<file>" already loaded!"
    // and keeps the first image. A file that does not load still stores an image without texture.
    void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
    // Drops the image of the key of the line (up to its last '.', or the whole line without one)
    // in the group; false when there is none. No log line.
    bool UnloadFile(const std::string& line, const std::string& group) override;

    // The manager's own image under name[:group], valid until it is unloaded or the manager
    // destroyed (copy the handle to keep it longer). Null, with the log line "aImageManager.
    // Cannot find image: <name>" (followed by " : <group>" for a group), when there is none.
    aImage* GetImage(const std::string& name, const std::string& group = std::string());
    // An image is stored under name[:group]. No log line.
    bool HasImage(const std::string& name, const std::string& group = std::string()) const;
    // Pictures loaded into the group from now on keep a CPU copy of their pixels (or, with
    // false, no longer do). A picture without one still reads right: its first read decodes its
    // file again.
    void SetCpuCopyKept(const std::string& group, bool kept = true);
    // How many images are stored (in every group).
    std::size_t GetCount() const { return m_images.size(); }
    // The graph server the images are made on.
    aGraphServer& graphServer() const { return m_graph; }

protected:
    // A picture a band of rows at a time; stored, and the callback called, when it is complete.
    bool LoadFilePiece(const Task& task, float& share) override;
    void DropFilePiece() override { m_pending.reset(); }

private:
    struct Pending {
        std::string key;
        std::string file;  // the file part of the line
        aImage image;
    };
    // The image of a line to load under its key, or nothing when the line is logged as bad or
    // its key is loaded already.
    struct Parsed;
    std::unique_ptr<Parsed> parseLine(const std::string& folder, const std::string& line, const std::string& group);
    aImage::CpuCopy cpuCopyOf(const std::string& group) const;

    aGraphServer& m_graph;
    std::map<std::string, aImage, platform::AsciiLessNoCase> m_images;
    std::set<std::string, platform::AsciiLessNoCase> m_keptGroups;
    // The picture being loaded by pieces.
    std::unique_ptr<Pending> m_pending;
};
