/*
 * Runs an album screen as a room whose scene items are the cards. A grouped item counts as opened
 * while its userString is non-empty, and its visibility follows from that. OpenNewCard writes the
 * string, Enter turns it into visibility, a click hands the clicked item's string to ShowGroup as
 * a group name, and ResetCards clears it. The album's flags and tip card are stored behind the
 * game room's record and read back in the same order. The thumbnail lookup and the picture loader
 * defined here also serve the docket screen.
 */
#include "spygame/rooms/inv_cards.h"

#include "room_helpers.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "spygame/interface/play_gui.h"
#include "spygame/scene/spy_item.h"

#include <utility>

using room_helpers::kThumbnailPrefixSize;

namespace {

// Must stay as long as kThumbnailPrefixSize, which FileName uses to cut it off again.
constexpr const char* kThumbnailPrefix = "ICO_";
// The card screen's flag bytes in its record: album empty, new card, first visit, card opened.
constexpr std::size_t kAlbumFlags = 4;

// The folder of a path: everything up to its last "/" (and the "/"), or nothing.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// With a start position of 0, rfind can match at index 0 and nowhere else, so the rest of the text
// is not searched.
bool beginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

// Takes the name without its prefix: "knife" finds the item "ICO_knife", while "ICO_knife" would
// look for "ICO_ICO_knife". Null means there is no such item, and callers must check for it.
CSpyItem* find_thumbnail_item(CBaseRoomBase& room, const std::string& name)
{
    CSpyItemManager* items = room.GetItemManager();
    const std::string thumbnail = kThumbnailPrefix + name;
    return items->HasItem(thumbnail) ? items->GetItem(thumbnail) : nullptr;
}

CAlbumPictures::CAlbumPictures(std::string subFolder)
    : m_subFolder(std::move(subFolder))
{
}

std::string CAlbumPictures::FileName(const std::string& name)
{
    // Both "ICO_knife" and "knife" give "knife.jng". A bare "ICO_" is not longer than the prefix,
    // so it stays whole and gives "ICO_.jng".
    const bool prefixed = name.size() > kThumbnailPrefixSize && beginsWith(name, kThumbnailPrefix);
    return (prefixed ? name.substr(kThumbnailPrefixSize) : name) + ".jng";
}

std::shared_ptr<aImage> CAlbumPictures::Load(aGraphServer& graph, const std::string& imagesList,
    const std::string& langImagesList, const std::string& name)
{
    // The folders are worked out from the list paths of the first call and then kept; different
    // paths passed later have no effect.
    if (!m_foldersKnown) {
        m_folders[0] = folderOf(imagesList) + m_subFolder;
        m_folders[1] = folderOf(langImagesList) + m_subFolder;
        m_foldersKnown = true;
    }
    const std::string file = FileName(name);
    // The folder of the plain list comes first, so its picture wins when both folders hold the
    // file. If neither does, the result is null.
    for (const std::string& folder : m_folders) {
        if (file_isExist(folder + file))
            return std::make_shared<aImage>(graph, folder + file, aImage::PixelFormat::A4R4G4B4,
                aImage::PixelFormat::A8R8G8B8);
    }
    return {};
}

CInvCards::CInvCards(const CRoomServices& services)
    : CRoomBase(services)
{
    m_properties.m_inventoryEnabled = false;
}

CInvCards::~CInvCards() = default;

std::string CInvCards::GetClassName() const { return GetClassStaticName(); }

void CInvCards::Unload()
{
    CRoomBase::Unload();
    // The tip card is one of the items that go away with the room.
    m_tipCard = nullptr;
}

void CInvCards::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    // Four flag bytes and then the reference: IsRecordTailWhole and LoadSelf depend on this order
    // and size, so the three must change together.
    out.writeU8(m_albumEmpty ? 1 : 0);
    out.writeU8(m_newCard ? 1 : 0);
    out.writeU8(m_firstVisit ? 1 : 0);
    out.writeU8(m_cardOpened ? 1 : 0);
    SaveItemRef(out, m_tipCard);
}

bool CInvCards::IsRecordTailWhole(aByteReader& rest)
{
    // A trial read: the parsed reference is dropped, and what counts is whether the bytes are
    // there.
    ItemRef tip;
    return rest.skip(kAlbumFlags) && ItemRef::Load(rest, tip);
}

bool CInvCards::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    // The game room's part applies itself only once it knows the album's fields behind it are
    // whole (IsRecordTailWhole), so a record cut short in them changes nothing.
    if (!CRoomBase::LoadSelf(system, in))
        return false;
    // Read into locals first, so that a failed read leaves the album's own fields as they were.
    u8 flags[kAlbumFlags] = {};
    CSpyItem* tip = nullptr;
    if (!in.readBytes(flags, sizeof flags) || !LoadItemRef(in, tip))
        return false;
    m_albumEmpty = flags[0] != 0;
    m_newCard = flags[1] != 0;
    m_firstVisit = flags[2] != 0;
    m_cardOpened = flags[3] != 0;
    m_tipCard = tip;
    return true;
}

void CInvCards::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    if (!IsActive() && m_state != kRoomIdle)
        return;
    CBaseRoomBase::Enter(investigationName, itemToPass);
    if (m_playGui) {
        m_playGui->panel.SetCluesEnabled(false);
        m_playGui->panel.SetBackButtonVisible(true);
        m_playGui->panel.newCluesFlag = false;
    }
    m_newCard = false;
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        // Items without a group are not cards and keep the visibility they have.
        if (item->GetGroup().empty())
            continue;
        const bool opened = !item->userString.empty();
        item->SetVisible(opened);
        // The last opened card in list order wins: with the first and third of three opened, the
        // tip is the third. With none opened, the earlier tip stays.
        if (opened)
            m_tipCard = item;
    }
}

void CInvCards::Leave()
{
    if (!IsActive())
        return;
    CBaseRoomBase::Leave();
    if (m_playGui)
        m_playGui->panel.SetCluesEnabled(true);
    // Cleared on the way out, so the flag holds for the whole of the first visit.
    m_firstVisit = false;
}

void CInvCards::PutPickedItemToInventory()
{
    if (m_state == kRoomPickDone)
        m_state = kRoomEntered;
}

void CInvCards::OnMouse(float seconds)
{
    CSpyItem* item = m_hoveredItem;
    if (item && IsMouseClicked() && !item->IsLocked()) {
        // A refused pick falls through to the item's ordinary click.
        if (item->IsInventoryItem() && PickItem(item, false))
            return;
        if (item->OnClick()) {
            // The clicked item's userString names the group; a name beginning with "CLOSE" hides
            // that group, and another name shows it.
            ShowGroup(item->userString, !beginsWith(item->GetName(), "CLOSE"));
            UpdateTasks();
            return;
        }
    }
    CRoomBase::OnMouse(seconds);
}

void CInvCards::ShowGroup(const std::string& group, bool show)
{
    // An empty name would match all the items that have no group.
    if (group.empty())
        return;
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (item->GetGroup() == group)
            item->SetVisible(show && !item->userString.empty());
    }
}

// The name is a copy, so clearing an item's userString cannot empty it in mid-loop when the caller
// passed that very string.
void CInvCards::ResetCards(bool partial, std::string investigationName)
{
    if (m_state < kRoomLoaded)
        return;
    m_newCard = false;
    if (partial) {
        for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
            CSpyItem* item = m_items.GetAt(i);
            // Clearing the text closes the card, but its visibility changes no sooner than the
            // next Enter or ShowGroup.
            if (item->IsInventoryItem() && item->userString == investigationName)
                item->userString.clear();
        }
    } else {
        CRoomBase::Reset();
        m_firstVisit = true;
        m_cardOpened = false;
    }
    m_tipCard = nullptr;
}

bool CInvCards::OpenNewCard(const std::string& name, const std::string& text)
{
    if (!IsActive() && m_state != kRoomIdle)
        return false;
    CSpyItem* thumbnail = find_thumbnail_item(*this, name);
    if (!thumbnail) {
        a_log("%s Not find thumbnail for card with name '%s'.", "CInvCards::OpenNewCard().", name.c_str());
        return false;
    }
    // The text doubles as the opened mark: Enter hides a grouped card whose text is empty.
    thumbnail->userString = text;
    thumbnail->SetVisible(true);
    if (m_playGui)
        m_playGui->panel.newCluesFlag = true;
    m_albumEmpty = false;
    m_newCard = true;
    m_cardOpened = true;
    return true;
}

std::shared_ptr<aImage> CInvCards::GetCardImage(const std::string& name)
{
    if (!IsActive() && m_state != kRoomIdle)
        return {};
    return m_pictures.Load(GetServices().scene.graph, m_imagesList, m_langImagesList, name);
}
