// CInventory: a personage's inventory strip on the play screen's panel, as the rooms and the
// panel use it. The investigation model implements it.
#pragma once

#include "ox3k/util/a_rect16.h"

#include <string>

class CSpyItem;

class CInventory {
public:
    // Appends the item after the items already in the strip.
    virtual void AddItem(CSpyItem* item) = 0;
    // Takes the named item out of the strip; null when it is not there.
    virtual CSpyItem* RemoveItem(const std::string& name) = 0;
    virtual bool HasItem(const std::string& name) const = 0;
    // A disabled strip takes no clicks (rooms without an inventory).
    virtual void SetEnabled(bool enabled) = 0;
    // The screen rectangle of the panel's "InventoryArea" the strip was laid out in: where
    // flying picks land.
    virtual aRect16 GetInventoryArea() const = 0;
    // The visible items, with their shadow image, in the panel's "InventoryArea".
    virtual void Draw() = 0;

protected:
    ~CInventory() = default;
};
