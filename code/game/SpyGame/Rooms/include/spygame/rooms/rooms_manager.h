// CRoomsManager: the owner of the running investigation's rooms, who makes them by class name,
// keeps them under their names and lets the items of one room reach those of another. Rooms
// hold a pointer to it from their Attach and hand it to their item manager, which looks other
// rooms' items up through it.
#pragma once

#include "spygame/scene/item_ref.h"

class CRoomsManager : public CRoomItemLookup {
protected:
    ~CRoomsManager() = default;
};
