// The item kinds a room's items list declares with its "Class" key, besides the plain "Item":
//
//   CSpyItemContainer ("Container")  a click shows the items of its ContainerShow list and hides
//                                    those of its ContainerHide list (items in an inventory stay
//                                    as they are)
//   CSpyItemDoor      ("Door")       leads to the room named by UseRoom; always highlights while
//                                    hovered
//   CSpyItemZoomRoom  ("ZoomRoom")   opens the close-up room named by UseRoom ("_BACK" goes back);
//                                    always highlights while hovered and shows the magic stars
//                                    unless its section sets MagicStars itself
//
// The room reads the target of a door or close-up opener that accepted a click.
#pragma once

#include "spygame/scene/spy_item.h"

#include <string>
#include <vector>

class CSpyItemContainer : public CSpyItem {
public:
    static const char* GetClassStaticName() { return "Container"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    // The base keys, then ContainerShow and ContainerHide split at commas and blanks.
    void OneTimeInit(aOptionsFile& section) override;
    // The base reset; then every listed name that does not resolve is logged (and kept).
    void ResolveLinks() override;
    // The base click; when it is taken, shows the show list and hides the hide list.
    bool OnClick() override;
    void CopyFrom(const CSpyItem& other) override;

    const std::vector<std::string>& GetShowList() const { return m_show; }
    const std::vector<std::string>& GetHideList() const { return m_hide; }

private:
    std::vector<std::string> m_show;
    std::vector<std::string> m_hide;
};

// Doors and close-up openers: an item with a target room.
class CSpyItemPassage : public CSpyItem {
public:
    std::string GetUseRoom() const { return m_useRoom; }
    void CopyFrom(const CSpyItem& other) override;

protected:
    // The base keys, UseRoom (logged by the reader when absent), then HighlightOnMouseHover
    // forced on.
    void ReadPassageKeys(aOptionsFile& section);

    std::string m_useRoom;
};

class CSpyItemDoor : public CSpyItemPassage {
public:
    static const char* GetClassStaticName() { return "Door"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
    void OneTimeInit(aOptionsFile& section) override;
};

class CSpyItemZoomRoom : public CSpyItemPassage {
public:
    static const char* GetClassStaticName() { return "ZoomRoom"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
    // The door's keys, and the magic stars on unless the section says (MagicStars = 0).
    void OneTimeInit(aOptionsFile& section) override;
};
