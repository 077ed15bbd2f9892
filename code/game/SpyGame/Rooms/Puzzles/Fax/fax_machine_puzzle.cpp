/*
 * Runs a room where the player drags machine parts from the inventory onto their places, after
 * which a sheet slides out of the fax and the room is won. BuildStartState hides the parts and
 * hands out their inventory twins, and OnUseCursorItem fits them back one by one. Both that path
 * and SolvePuzzle end in FitEveryPart followed by StartReceiving. From then on Update raises
 * m_progress, DrawItems draws that much of the sheet, and EndReceiving shows the finished state.
 * Saved fields are staged by ReadOwnFields and take effect in ApplyOwnFields.
 */
#include "spygame/puzzles/fax_machine_puzzle.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using puzzle_helpers::kCompleteItem;
using puzzle_helpers::kWhite;

namespace {

constexpr const char* kInstallSound = "fax_install_part";
constexpr const char* kReceiveSound = "fax_receive";
constexpr const char* kReceivingItem = "RECEIVING";
constexpr const char* kLight1 = "LIGHT1";
constexpr const char* kLight2 = "LIGHT2";
constexpr const char* kWaitingItem = "WAITING";
// Both suffixes are appended to another item's name to find its companion: the message name plus
// _BORDER, a part's name plus _DRAG.
constexpr const char* kBorderSuffix = "_BORDER";
constexpr const char* kDragSuffix = "_DRAG";

} // namespace

CFaxMachinePuzzle::CFaxMachinePuzzle(const CRoomServices& services)
    : cAssembleInviationRoom(services)
{
}

CFaxMachinePuzzle::~CFaxMachinePuzzle() = default;

std::string CFaxMachinePuzzle::GetClassName() const { return GetClassStaticName(); }

void CFaxMachinePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_install = FindSound(kInstallSound);
    m_receive = FindSound(kReceiveSound);
    m_pairs.Init(m_roomIni);
    // Has to come before the lines below, which use the message name, piece count and prefix it
    // fills in.
    ReadOptions();
    m_messageImage = MessageImage(m_message);
    // The empty test keeps a nameless message from being looked up as a bare "_BORDER"; the line
    // above has already logged the missing name.
    m_borderImage = m_message.empty() ? nullptr : MessageImage(m_message + kBorderSuffix);
    m_progress = 0;
    m_receiving = false;
    FindPieces(m_count, m_prefix, true);
}

void CFaxMachinePuzzle::Unload()
{
    cAssembleInviationRoom::Unload();
    // Cleared so that Update, DrawItems and StopSounds, which test these pointers, skip them until
    // Init finds new ones.
    m_messageImage = m_borderImage = nullptr;
    m_install = m_receive = nullptr;
}

void CFaxMachinePuzzle::ReadOptions()
{
    // Each option gets its default first, so a room without an OPTIONS section, or one initialised
    // again, keeps nothing from an earlier reading.
    m_count = 0;
    m_rotatedItemsCount = 0;
    m_piecesToLock = 0;
    m_mainRoom.clear();
    m_message.clear();
    m_speed = 0;
    m_prefix.clear();
    m_shadowPrefix.clear();
    m_itemsToResetColor.clear();
    m_moveToFrontItems = false;
    if (!check_room_section(m_roomIni, "OPTIONS", m_name))
        return;
    // Read whether set or not: the reader names a missing one.
    m_count = ReadPieceCount();
    m_rotatedItemsCount = ReadCount("RotatedItemsCount", kMaxOrientations);
    // Takes m_count as an argument, so the piece count must have been read already.
    m_piecesToLock = static_cast<i16>(ReadCount("mPiecesToLock", m_count));
    m_mainRoom = m_roomIni.getKey("mainRoom");
    ReadMessage();
    if (m_roomIni.isKeyExist("prefix"))
        m_prefix = m_roomIni.getKey("prefix");
    if (m_roomIni.isKeyExist("SnadowPrefix"))
        m_shadowPrefix = m_roomIni.getKey("SnadowPrefix");
    if (m_roomIni.isKeyExist("ItemsToResetColor"))
        split_string_to_list(m_itemsToResetColor, m_roomIni.getKey("ItemsToResetColor"));
    if (m_roomIni.isKeyExist("bMoveToFrontItems"))
        m_moveToFrontItems = ReadFlag("bMoveToFrontItems", m_roomIni.getKey("bMoveToFrontItems"), false, false);
}

// Sets both the name and the speed of the sheet. The keys are read without naming a section, so
// both callers check OPTIONS first.
void CFaxMachinePuzzle::ReadMessage()
{
    // One word: leading blanks skipped, the word ends at the next blank.
    const std::string value = m_roomIni.getKey("faxMessage");
    // The cast matters because std::isspace is undefined for negative values, which a plain char
    // can hold for non-ASCII text.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // A value of blanks alone leaves begin at the end, which gives an empty word and so no
    // message. A value of "  sheet old" gives "sheet".
    const auto begin = std::find_if_not(value.begin(), value.end(), isBlank);
    const std::string word(begin, std::find_if(begin, value.end(), isBlank));
    // The name is kept to the length the room's data allows, never beyond it.
    m_message = word.substr(0, kMessageNameMax);
    if (word.size() > kMessageNameMax)
        LogOnce("Room '" + m_name + "' cuts its faxMessage to its first " + int_to_string(kMessageNameMax)
            + " characters '" + m_message + "'");
    m_speed = parse_float(m_roomIni.getKey("faxMessageSpeed"));
}

// Returns null, with a log entry, for an empty name, an absent image manager or an unknown image.
// DrawItems tests for that null and goes on without the picture.
aImage* CFaxMachinePuzzle::MessageImage(const std::string& name)
{
    if (name.empty()) {
        LogOnce("Room '" + m_name + "' names no faxMessage");
        return nullptr;
    }
    aImageManager* images = GetServices().scene.resources.GetImageManager();
    if (images && images->HasImage(name, m_name))
        return images->GetImage(name, m_name);
    LogOnce("Room '" + m_name + "' has no image '" + name + "'");
    return nullptr;
}

CSpyItem* CFaxMachinePuzzle::MessageItem() { return m_message.empty() ? nullptr : FindItem(m_message); }

// The message is read again because SolvePuzzle multiplies m_speed. Without the fresh value the
// faster speed would carry over into the next play and grow with each solve.
void CFaxMachinePuzzle::ResetPuzzle()
{
    if (check_room_section(m_roomIni, "OPTIONS", m_name))
        ReadMessage();
    m_progress = 0;
    m_receiving = false;
    for (auto& [name, fitted] : m_flags)
        fitted = false;
}

void CFaxMachinePuzzle::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    cAssembleInviationRoom::Enter(investigationName, itemToPass);
    RefreshDependencyFlags();
    // The room's Leave stopped the loop; a sheet still coming out (a continued game, a room left
    // and entered again) sounds again.
    if (m_receiving && m_receive && IsActive() && !m_receive->isPlaying())
        m_receive->play(true);
}

// Walks the parts once. Each part's twin is brought into the inventory, then the part is either
// locked in place, if it was drawn, or hidden until the player fits it.
void CFaxMachinePuzzle::BuildStartState()
{
    // Holds the positions in m_pieces of the parts that start in place. It stays empty when
    // m_piecesToLock is 0, and then all parts start hidden.
    std::vector<u16> drawn;
    if (m_piecesToLock > 0)
        generate_random_values(m_piecesToLock, static_cast<int>(m_pieces.size()), drawn);
    CInventory* inventory = CurrentInventory();
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        CSpyItem& part = *m_pieces[i];
        m_pairs.screenItems[part.GetName()] = &part;
        const std::string twinName = m_pairs.GetInventaryName(part.GetName());
        if (!twinName.empty()) {
            CSpyItem* twin = nullptr;
            // A twin the player already carries is looked up, not added again. Otherwise it is
            // fetched from the main room by a "room:item" reference, so main room HALL and twin
            // GEAR give "HALL:GEAR".
            if (inventory && inventory->HasItem(twinName))
                twin = TwinOf(part);
            else if (m_roomsManager && !m_mainRoom.empty()) {
                twin = m_roomsManager->GetItemByRef(m_mainRoom + ":" + twinName);
                if (twin && inventory)
                    inventory->AddItem(twin);
            }
            // Stored even when null, which happens if the twin is not carried and no main room is
            // set.
            m_pairs.inventoryItems[twinName] = twin;
        }
        if (std::find(drawn.begin(), drawn.end(), static_cast<u16>(i)) != drawn.end()) {
            LockPiece(part);
            // The twin may have been added just above. It is taken out again so that the player
            // does not carry a part that already sits in the machine.
            if (inventory && !twinName.empty())
                inventory->RemoveItem(twinName);
        } else {
            part.SetVisible(false);
        }
    }
}

void CFaxMachinePuzzle::LockPiece(CSpyItem& piece) { PlacePiece(piece); }

void CFaxMachinePuzzle::OnMouse(float seconds) { CPuzzleRoom::OnMouse(seconds); }

// A null item empties the cursor. A part's twin is shown with the room's _DRAG picture in place of
// the caller's view and offset; anything else goes to the base class as given.
void CFaxMachinePuzzle::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    if (!item)
        m_mouseSharedInside = true;
    // Parts highlight under the mouse while the cursor is empty, and stop doing so while something
    // is being carried.
    for (CSpyItem* part : m_pieces)
        part->SetHighlightOnHover(item == nullptr);
    CSpyItem* part = PieceOfTwin(item);
    if (CSpyItem* drag = part ? FindItem(part->GetName() + kDragSuffix) : nullptr) {
        m_pairs.inventoryItems[item->GetName()] = item;
        // Minus half the picture's size centres it: a picture of 80 by 60 gets the offset (-40,
        // -30).
        const aVector2 centred{-static_cast<float>(drag->GetWidth()) / 2, -static_cast<float>(drag->GetHeight()) / 2};
        CPuzzleRoom::SetItemOnCursor(item, drag, &centred);
        // Over the scene only the drag picture follows the mouse.
        m_mouseSharedInside = false;
        return;
    }
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void CFaxMachinePuzzle::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    // Tested after the base call, since that call may change what is on the cursor.
    if (!m_cursorItem || ButtonState(0) != 2)
        return;
    CSpyItem* part = PieceOfTwin(m_cursorItem);
    CSpyItem* drag = part ? FindOptionalItem(part->GetName() + kDragSuffix) : nullptr;
    if (!drag)
        return;
    // The target is the drag picture's own initial position, turned into screen coordinates, so
    // the room data sets where a part fits by where it places the _DRAG item.
    const aVector2 at = drag->GetPosition();
    const aVector2 initial = drag->GetInitialPosition();
    const aVector2 place = m_transform.ToScreen(initial.x, initial.y);
    // Each axis is compared separately, so the accepted area is a square, and a distance of
    // exactly kFitDistance is a miss. After a miss, or while the part's dependency does not hold,
    // the item stays on the cursor.
    if (std::fabs(at.x - place.x) >= kFitDistance || std::fabs(at.y - place.y) >= kFitDistance
        || !DependencyHolds(part->GetName()))
        return;
    LockPiece(*part);
    HideOutline(*part);
    PlayOnce(m_install);
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (EveryPieceInPlace()) {
        FitEveryPart();
        StartReceiving();
    }
}

// Shared by both endings. After normal play the parts are already locked and are simply locked
// again; after SolvePuzzle this is the step that places them.
void CFaxMachinePuzzle::FitEveryPart()
{
    DisableSolve();
    for (CSpyItem* part : m_pieces)
        LockPiece(*part);
    for (const std::string& name : m_itemsToResetColor)
        if (CSpyItem* item = FindItem(name))
            item->SetColor(kWhite, false);
}

void CFaxMachinePuzzle::ShowItem(const std::string& name, bool shown)
{
    if (CSpyItem* item = FindItem(name))
        item->SetVisible(shown);
}

// The puzzle counts as completed from here, before the sheet is out, so hints stop at once.
// m_progress is not reset here: Init and ResetPuzzle have set it to 0.
void CFaxMachinePuzzle::StartReceiving()
{
    m_completed = true;
    m_receiving = true;
    m_itemsToFind.clear();
    for (const char* name : {kReceivingItem, kLight1, kLight2})
        ShowItem(name, true);
    if (m_receive)
        m_receive->play(true);
}

void CFaxMachinePuzzle::EndReceiving()
{
    m_receiving = false;
    if (m_receive)
        m_receive->stop();
    ShowItem(kReceivingItem, false);
    // LIGHT2, lit by StartReceiving, is left shown; LIGHT1 alone goes out.
    ShowItem(kLight1, false);
    ShowItem(kWaitingItem, true);
    // DrawItems stops drawing the sheet once m_receiving is false, so the item itself takes over,
    // at the position DrawItems last gave it.
    if (CSpyItem* message = MessageItem())
        message->SetVisible(true);
    if (!m_message.empty())
        ShowItem(m_message + kBorderSuffix, true);
    ShowWinItem(kCompleteItem);
}

RoomState CFaxMachinePuzzle::Update(float seconds, bool paused)
{
    if (IsActive() && m_receive)
        m_receive->pause(paused);
    if (m_receiving && !paused) {
        // Without its item there is no sheet to wait for, whatever the speed: the machine is
        // done at once.
        const CSpyItem* message = MessageItem();
        // The height is checked before progress is added, and must be exceeded. With a height of
        // 200 and a speed of 50 the sheet needs a little over four seconds, and the frame that
        // passes 200 is still drawn before the next Update ends the run.
        if (!message || static_cast<float>(message->GetHeight()) < m_progress)
            EndReceiving();
        else
            m_progress += m_speed * seconds;
    }
    return CPuzzleRoom::Update(seconds, paused);
}

void CFaxMachinePuzzle::DrawItems()
{
    CPuzzleRoom::DrawItems();
    if (!m_receiving)
        return;
    CSpyItem* message = MessageItem();
    if (!message)
        return;
    const aVector2 initial = message->GetInitialPosition();
    const float height = static_cast<float>(message->GetHeight());
    // Keeps the bottom edge fixed while the top rises. With an initial y of 100, a height of 200
    // and a progress of 50, the top is at 250 and 50 rows are drawn, reaching down to 300, both
    // shifted by m_offset.
    const aVector2 at{m_offset.x + initial.x, m_offset.y + initial.y + height - m_progress};
    if (m_messageImage) {
        // The part of the sheet out so far, never more than the picture holds.
        const int out = std::clamp(truncate_to_int(m_progress), 0, static_cast<int>(m_messageImage->height()));
        aRect16 source;
        source.set(0, 0, message->GetWidth(), static_cast<u16>(out));
        m_messageImage->draw(&at, &source, kWhite);
    }
    // Done with or without a picture, so the item is in the right place when EndReceiving shows
    // it.
    message->SetPosition(at.x, at.y, false);
    // Drawn after the sheet so that the border lies over it.
    if (m_borderImage)
        if (CSpyItem* border = FindOptionalItem(m_message + kBorderSuffix))
            m_borderImage->drawAt(border->GetPosition(), kWhite);
}

bool CFaxMachinePuzzle::CanShowHint() { return !m_receiving && !m_completed && CPuzzleRoom::CanShowHint(); }

void CFaxMachinePuzzle::StopSounds()
{
    CPuzzleRoom::StopSounds();
    if (m_receive && m_receive->isPlaying())
        m_receive->stop();
}

void CFaxMachinePuzzle::SolvePuzzle()
{
    // Empties the cursor first, which also restores the highlighting of the parts.
    if (m_cursorItem)
        SetItemOnCursor(nullptr, nullptr, nullptr);
    m_speed *= kSolveSpeedUp;
    CInventory* inventory = CurrentInventory();
    for (CSpyItem* part : m_pieces) {
        const std::string twinName = m_pairs.GetInventaryName(part->GetName());
        if (inventory && !twinName.empty())
            inventory->RemoveItem(twinName);
        HideOutline(*part);
    }
    FitEveryPart();
    StartReceiving();
}

// The order is the record's format, and ReadOwnFields must match it. Pairs and the completed flag
// are written only when the start state has been built, as the flag before them tells the reader.
void CFaxMachinePuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_receiving ? 1 : 0);
    out.writeFloat(m_progress);
    out.writeU8(m_startStateToBuild ? 1 : 0);
    if (!m_startStateToBuild) {
        m_pairs.Save(out);
        out.writeU8(m_completed ? 1 : 0);
    }
}

// Reads into a staged copy and hands it over at the very end, so a record that fails halfway
// leaves the running puzzle as it was.
bool CFaxMachinePuzzle::ReadOwnFields(aByteReader& in)
{
    CRoomItemLookup& rooms = SavedItemLookup();
    auto staged = std::make_unique<Staged>(Staged{false, 0, false, false, m_pairs});
    u8 receiving = 0, pending = 0;
    if (!in.readU8(receiving) || !in.readFloat(staged->progress))
        return false;
    // A sheet cannot be out by a negative or endless length: a spoilt record, refused like one
    // that ran out (its reader failed, as the loader tells a refused record by).
    if (!std::isfinite(staged->progress) || staged->progress < 0) {
        in.skip(in.remaining() + 1);
        return false;
    }
    if (!in.readU8(pending))
        return false;
    staged->receiving = receiving != 0;
    staged->startStateToBuild = pending != 0;
    if (!staged->startStateToBuild) {
        u8 completed = 0;
        if (!staged->pairs.Load(in, rooms) || !in.readU8(completed))
            return false;
        staged->completed = completed != 0;
    }
    m_stagedFax = std::move(staged);
    return true;
}

void CFaxMachinePuzzle::ApplyOwnFields()
{
    if (!m_stagedFax)
        return;
    m_receiving = m_stagedFax->receiving;
    m_progress = m_stagedFax->progress;
    m_startStateToBuild = m_stagedFax->startStateToBuild;
    // A room whose start state is still to be built has not been played.
    m_completed = !m_startStateToBuild && m_stagedFax->completed;
    // With the start state still to be built the record held no pairs, so the present ones stay
    // for BuildStartState to fill.
    if (!m_startStateToBuild)
        m_pairs = m_stagedFax->pairs;
    // Dropped after use, so a second call without a new record does nothing.
    m_stagedFax.reset();
    RefreshDependencyFlags();
}
