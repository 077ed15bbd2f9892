// The container, door and close-up opener items.
#include "spygame/scene/spy_item_kinds.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

// ---------------------------------------------------------------------------------------------
// Container

void CSpyItemContainer::OneTimeInit(aOptionsFile& section)
{
    CSpyItem::OneTimeInit(section);
    if (section.isKeyExist("ContainerShow"))
        section.getKeyList(m_show, "ContainerShow");
    if (section.isKeyExist("ContainerHide"))
        section.getKeyList(m_hide, "ContainerHide");
}

void CSpyItemContainer::ResolveLinks()
{
    CSpyItem::ResolveLinks();
    // The names stay: the item may come into being later (a clone), and a click skips what
    // still does not resolve.
    for (const std::string& name : m_show)
        if (!HasItemRef(name))
            a_log("CSpyItemContainer. Item '%s' - not exist item '%s' in ContainerShow", GetItemRef().ToString().c_str(), name.c_str());
    for (const std::string& name : m_hide)
        if (!HasItemRef(name))
            a_log("CSpyItemContainer. Item '%s' - not exist item '%s' in ContainerHide", GetItemRef().ToString().c_str(), name.c_str());
}

bool CSpyItemContainer::OnClick()
{
    if (!CSpyItem::OnClick())
        return false;
    // What the player has taken stays in the inventory, hidden from the scene.
    for (const std::string& name : m_show)
        if (CSpyItem* item = GetItemByRef(name); item && !item->IsInInventory())
            item->SetVisible(true);
    for (const std::string& name : m_hide)
        if (CSpyItem* item = GetItemByRef(name); item && !item->IsInInventory())
            item->SetVisible(false);
    return true;
}

void CSpyItemContainer::CopyFrom(const CSpyItem& other)
{
    CSpyItem::CopyFrom(other);
    if (const auto* container = dynamic_cast<const CSpyItemContainer*>(&other)) {
        m_show = container->m_show;
        m_hide = container->m_hide;
    }
}

// ---------------------------------------------------------------------------------------------
// Doors and close-up openers

void CSpyItemPassage::ReadPassageKeys(aOptionsFile& section)
{
    CSpyItem::OneTimeInit(section);
    // Read without a presence test: the reader logs a passage that leads nowhere.
    m_useRoom = section.getKey("UseRoom");
    m_highlightOnMouseHover = true;
}

void CSpyItemPassage::CopyFrom(const CSpyItem& other)
{
    CSpyItem::CopyFrom(other);
    if (const auto* passage = dynamic_cast<const CSpyItemPassage*>(&other))
        m_useRoom = passage->m_useRoom;
}

void CSpyItemDoor::OneTimeInit(aOptionsFile& section) { ReadPassageKeys(section); }

void CSpyItemZoomRoom::OneTimeInit(aOptionsFile& section)
{
    ReadPassageKeys(section);
    // A close-up opener sparkles unless its data says otherwise: a way on that is plain to see (a
    // garden's gate) would otherwise look like a hint.
    if (!section.isKeyExist("MagicStars"))
        m_magicStarsAtStart = true;
}
