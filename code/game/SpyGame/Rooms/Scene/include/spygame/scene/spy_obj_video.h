// CSpyObjVideo ("video"): a scene object that plays an Ogg Theora video, without sound.
//
// The file is the object's name in the room's data folder: <folder>Video/<name>.ogg. Create
// makes the player and leaves it closed; every Restart (so every reset of the room) opens the
// file again from its first frame, looping. A file that does not open is logged by the player
// ("File open error!") and the object stays closed: it plays nothing and draws nothing.
//
// The object draws the whole frame at its position with its colour, scale and angle; its size
// is the frame's times the scale, and it is hit in that rectangle (the base test). Saved as the
// 26-byte record of every object and nothing more.
#pragma once

#include "spygame/scene/spy_object.h"

#include <memory>

class aTheoraVideo;

class CSpyObjVideo : public CSpyObject {
public:
    explicit CSpyObjVideo(const CSceneServices& services);
    ~CSpyObjVideo() override;

    static const char* GetClassStaticName() { return "video"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    // The base copy; a new, closed player when other has one (it plays after its next Restart).
    CSpyObject* CopyFrom(const CSpyObject& other) override;
    // The base keys; then a new, closed player.
    void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder) override;
    // The current frame, while a file is open.
    void Draw() override;
    void Update(float seconds) override;
    // Opens the file from its start, looping.
    void Restart() override;
    float GetWidth() const override;
    float GetHeight() const override;
    // A file is open.
    bool IsPlaying() const override;

private:
    std::shared_ptr<aTheoraVideo> m_video;
};
