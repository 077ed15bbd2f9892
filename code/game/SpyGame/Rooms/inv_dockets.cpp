/*
 * Runs the docket screen, an album divided into groups, with room buttons to switch between them.
 * A docket counts as opened while its userString is non-empty; on a room button the same string
 * names the group it stands for. OpenNewCard and ShowGroup set m_currentGroup, and Enter reads it
 * to decide which dockets to show and which button to light. A map beside the items holds a value
 * for each docket name, without the thumbnail prefix, and is saved together with the flags and
 * tips.
 */
#include "spygame/rooms/inv_dockets.h"

#include "room_helpers.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_log.h"
#include "spygame/interface/play_gui.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <set>
#include <utility>

using room_helpers::kThumbnailPrefixSize;

namespace {

// The docket screen's flag bytes in its record after its values: new docket, first visit,
// docket opened.
constexpr std::size_t kDocketFlags = 3;

// The group, not the name, tells a button from a docket, so a docket must not be put into this
// group.
bool isRoomButton(const CSpyItem& item) { return item.GetGroup() == CInvDockets::kRoomButtonGroup; }

} // namespace

CInvDockets::CInvDockets(const CRoomServices& services)
    : CRoomBase(services)
{
    m_properties.m_inventoryEnabled = false;
    m_albumEmpty = true;
}

CInvDockets::~CInvDockets() = default;

std::string CInvDockets::GetClassName() const { return GetClassStaticName(); }

void CInvDockets::Unload()
{
    CRoomBase::Unload();
    // Both tips point at items of the room being unloaded.
    m_tipDocket = nullptr;
    m_tipRoomButton = nullptr;
}

void CInvDockets::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    // This flag stands in front of the map and the other three behind it, so the reader cannot
    // take the flags as one block.
    out.writeU8(m_albumEmpty ? 1 : 0);
    save_string_map(out, m_docketValues);
    out.writeU8(m_newDocket ? 1 : 0);
    out.writeU8(m_firstVisit ? 1 : 0);
    out.writeU8(m_docketOpened ? 1 : 0);
    SaveItemRef(out, m_tipDocket);
    SaveItemRef(out, m_tipRoomButton);
}

bool CInvDockets::IsRecordTailWhole(aByteReader& rest)
{
    // Walks the record in the order SaveSelf wrote it, into locals that are thrown away. The map
    // has to be parsed rather than skipped, because its length depends on its contents.
    u8 albumEmpty = 0;
    std::map<std::string, std::string> values;
    ItemRef tipDocket, tipButton;
    return rest.readU8(albumEmpty) && load_string_map(rest, values) && rest.skip(kDocketFlags)
        && ItemRef::Load(rest, tipDocket) && ItemRef::Load(rest, tipButton);
}

bool CInvDockets::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    // As on the card screen: the game room's part applies itself only once the album's fields
    // behind it are known to be whole (IsRecordTailWhole).
    if (!CRoomBase::LoadSelf(system, in))
        return false;
    u8 albumEmpty = 0;
    u8 flags[kDocketFlags] = {};
    std::map<std::string, std::string> values;
    CSpyItem* tipDocket = nullptr;
    CSpyItem* tipButton = nullptr;
    // The reads run in record order and stop at the first failure, before a field of this class
    // has been changed.
    if (!in.readU8(albumEmpty) || !load_string_map(in, values) || !in.readBytes(flags, sizeof flags)
        || !LoadItemRef(in, tipDocket) || !LoadItemRef(in, tipButton))
        return false;
    m_albumEmpty = albumEmpty != 0;
    m_docketValues = std::move(values);
    m_newDocket = flags[0] != 0;
    m_firstVisit = flags[1] != 0;
    m_docketOpened = flags[2] != 0;
    m_tipDocket = tipDocket;
    m_tipRoomButton = tipButton;
    return true;
}

void CInvDockets::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    if (!IsActive() && m_state != kRoomIdle)
        return;
    CBaseRoomBase::Enter(investigationName, itemToPass);
    if (m_playGui) {
        m_playGui->panel.SetEvidencesEnabled(false);
        m_playGui->panel.SetBackButtonVisible(true);
        m_playGui->panel.newEvidenceFlag = false;
    }
    m_newDocket = false;
    // The opened groups are gathered in a pass of their own, since a button may stand before its
    // dockets in the list. If one docket of "hall" has a text and none of "attic" has, the button
    // whose userString is "hall" is shown and the one for "attic" is hidden.
    std::set<std::string> opened;
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        const CSpyItem* item = m_items.GetAt(i);
        if (!item->userString.empty() && !isRoomButton(*item))
            opened.insert(item->GetGroup());
    }
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (isRoomButton(*item)) {
            item->SetVisible(opened.count(item->userString) != 0);
            // The button of the current group is lit and takes no highlight; the others are dimmed
            // and may be highlighted.
            const bool current = item->GetName() == m_currentGroup;
            item->SetHighlight(!current);
            item->SetColor(current ? kLit : kDimmed, false);
        } else {
            // A docket needs both: to belong to the current group and to have been opened.
            item->SetVisible(item->GetGroup() == m_currentGroup && !item->userString.empty());
        }
        if (item->IsVisible())
            m_tipRoomButton = item;
    }
}

void CInvDockets::Leave()
{
    if (!IsActive())
        return;
    CBaseRoomBase::Leave();
    if (m_playGui)
        m_playGui->panel.SetEvidencesEnabled(true);
    // Stays set until the first visit is over.
    m_firstVisit = false;
}

void CInvDockets::PutPickedItemToInventory()
{
    // Nothing is moved to the inventory here; the room just goes back from a finished pick to its
    // entered state.
    if (m_state == kRoomPickDone)
        m_state = kRoomEntered;
}

void CInvDockets::OnMouse(float seconds)
{
    CSpyItem* item = m_hoveredItem;
    if (item && IsMouseClicked() && !item->IsLocked()) {
        if (item->IsInventoryItem() && PickItem(item, false))
            return;
        if (item->OnClick()) {
            // A thumbnail passes false, so the group its userString names is hidden; other items,
            // room buttons among them, show theirs.
            ShowGroup(item->userString, item->GetName().rfind("ICO_", 0) != 0);
            // Has to follow ShowGroup, which has just dimmed the buttons, the clicked one
            // included.
            item->SetHighlight(false);
            item->SetColor(kLit, false);
            UpdateTasks();
            return;
        }
    }
    CRoomBase::OnMouse(seconds);
}

void CInvDockets::DrawItems()
{
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (item == m_hoveredItem && isRoomButton(*item)) {
            // The hovered button is lit for this one draw. Its own colour is put back afterwards,
            // so a dimmed button is dimmed again once the mouse moves off.
            const u32 color = item->GetColor();
            item->SetColor(kLit, false);
            item->Draw();
            item->SetColor(color, false);
        } else {
            item->Draw();
        }
    }
}

void CInvDockets::ShowGroup(const std::string& group, bool show)
{
    // Without a group name, the current group and what is on screen stay as they are.
    if (group.empty())
        return;
    m_currentGroup = group;
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (item->GetGroup() == group) {
            // ShowGroup("hall", true) shows the opened dockets of "hall", leaves its unopened ones
            // hidden, hides the dockets of other groups and dims the buttons.
            item->SetVisible(show && !item->userString.empty());
        } else if (isRoomButton(*item)) {
            item->SetHighlight(true);
            item->SetColor(kDimmed, false);
        } else {
            item->SetVisible(false);
        }
    }
}

// The name is passed by value because the loop clears strings that are equal to it, and the
// caller's argument may be one of them.
void CInvDockets::ResetDockets(bool partial, std::string investigationName)
{
    // Relies on the order of the state values: those below kRoomLoaded are too early for a reset.
    if (m_state < kRoomLoaded)
        return;
    m_newDocket = false;
    if (partial) {
        for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
            CSpyItem* item = m_items.GetAt(i);
            if (item->IsInventoryItem() && item->userString == investigationName)
                item->userString.clear();
        }
    } else {
        CRoomBase::Reset();
        m_firstVisit = true;
        m_docketOpened = false;
    }
    // A tip may point at a docket that has just been closed, so both are dropped after either kind
    // of reset.
    m_tipDocket = nullptr;
    m_tipRoomButton = nullptr;
}

bool CInvDockets::OpenNewCard(const std::string& name, const std::string& text, const std::string& value)
{
    if (!IsActive() && m_state != kRoomIdle)
        return false;
    CSpyItem* thumbnail = find_thumbnail_item(*this, name);
    // The lookup comes before the changes, so an unknown name leaves the screen as it was.
    if (!thumbnail) {
        a_log("%s Not find thumbnail for card with name '%s'.", "CInvDockets::OpenNewCard().", name.c_str());
        return false;
    }
    // Makes the next Enter open on the group of the new docket.
    m_currentGroup = thumbnail->GetGroup();
    thumbnail->userString = text;
    // Keyed by the bare name, which is what GetDocketValue is left with after cutting the prefix.
    m_docketValues[name] = value;
    thumbnail->SetVisible(true);
    m_tipDocket = thumbnail;
    if (m_playGui)
        m_playGui->panel.newEvidenceFlag = true;
    m_albumEmpty = false;
    m_newDocket = true;
    m_docketOpened = true;
    return true;
}

std::shared_ptr<aImage> CInvDockets::GetDocketImage(const std::string& name)
{
    if (!IsActive() && m_state != kRoomIdle)
        return {};
    return m_pictures.Load(GetServices().scene.graph, m_imagesList, m_langImagesList, name);
}

std::string CInvDockets::GetDocketValue(const std::string& name) const
{
    // A name too short to hold the prefix names no docket of its own: reading past its end to
    // drop four characters would leave the string.
    const std::string docket = name.size() > kThumbnailPrefixSize ? name.substr(kThumbnailPrefixSize) : std::string();
    // "ICO_knife" looks up "knife". The leading characters are cut without being compared to the
    // prefix, so the caller must pass the thumbnail's name. An unknown docket gives an empty
    // string.
    const auto found = m_docketValues.find(docket);
    return found == m_docketValues.end() ? std::string() : found->second;
}

// Takes the bare name, unlike GetDocketValue: a value set for "knife" is read back through
// "ICO_knife". An existing value is replaced.
void CInvDockets::SetDocketValue(const std::string& name, const std::string& value) { m_docketValues[name] = value; }

void CInvDockets::SwapEvidences(const std::string& a, const std::string& b, const std::string& value)
{
    CSpyItem* first = find_thumbnail_item(*this, a);
    CSpyItem* second = find_thumbnail_item(*this, b);
    // Both thumbnails must exist before either is touched, so a swap is not left half done.
    if (!first || !second)
        return;
    // The texts change places while the items keep their names and groups. Visibility is not
    // updated here; Enter and ShowGroup work it out from the texts.
    std::swap(first->userString, second->userString);
    m_docketValues[b] = value;
}
