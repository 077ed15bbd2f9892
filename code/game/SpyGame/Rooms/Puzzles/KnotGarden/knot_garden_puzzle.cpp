/*
 * Runs a garden room in which the player sprays growing bushes until the garden reports itself
 * finished. Reset builds the garden from the room's settings, OnUseCursorItem turns mouse presses
 * into sprays, and Update carries m_phase from growing through the fade of the final item to
 * completion. Offset and scale are passed on to the garden so that it stays in line with the
 * room's items. Loading is done in two steps: ReadOwnFields fills m_staged without touching the
 * live room, and ApplyOwnFields then moves it in.
 */
#include "spygame/puzzles/knot_garden_puzzle.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"

using puzzle_helpers::kCompleteItem;

namespace {

constexpr const char* kFinalItem = "#N_FINAL";
constexpr const char* kRoseSprayBursts[] = {"SprayRose1", "SprayRose2"};

} // namespace

CKnotGardenPuzzle::CKnotGardenPuzzle(const CRoomServices& services)
    : CPuzzleRoom(services, true)
{
    // The fader brings the final item in rather than out. Update feeds it while the phase is
    // kFinishing, and its end is what completes the puzzle.
    m_fader.duration = 1.0f;
    m_fader.fadeOut = false;
    m_fader.propagate = true;
}

CKnotGardenPuzzle::~CKnotGardenPuzzle() = default;

std::string CKnotGardenPuzzle::GetClassName() const { return GetClassStaticName(); }

void CKnotGardenPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    // The sounds have to be found before Reset, which hands three of them to the garden; the hiss
    // stays here for the spray.
    m_hiss = FindSound("hiss");
    m_leafDrop = FindSound("leaf_unfurl");
    m_grow = FindSound("rose_grow");
    m_bloom = FindSound("rose_growed");
}

void CKnotGardenPuzzle::Reset()
{
    if (!CanReset())
        return;
    CPuzzleRoom::Reset();
    m_phase = kGrowing;
    CResManager& hub = GetServices().scene.resources;
    m_garden.LoadFlowerResources(m_roomIni, "FlowerResources", hub.GetImageManager(), hub.GetAdvAnimManager(), m_name);
    // Each bush holds its own sounds, so the garden is given them before the bushes are generated.
    m_garden.SetSounds(m_leafDrop, m_grow, m_bloom);
    m_garden.GenerateFlower(m_roomIni, "FlowerGeneration");

    // Each key is optional. One that is missing leaves its member as it stood, as does a missing
    // section.
    if (check_section(m_roomIni, "PuzzleOptions", GetClassStaticName())) {
        if (m_roomIni.isKeyExist("SprayItem"))
            m_sprayItem = m_roomIni.getKey("SprayItem");
        if (m_roomIni.isKeyExist("SprayRect")) {
            const aVector2 size = parse_vec2(m_roomIni.getKey("SprayRect"));
            m_sprayRect.width = static_cast<u16>(static_cast<i32>(size.x));
            m_sprayRect.height = static_cast<u16>(static_cast<i32>(size.y));
        }
        if (m_roomIni.isKeyExist("SprayRectDeltaMouse")) {
            const aVector2 delta = parse_vec2(m_roomIni.getKey("SprayRectDeltaMouse"));
            m_sprayDeltaX = static_cast<i32>(delta.x);
            m_sprayDeltaY = static_cast<i32>(delta.y);
        }
    }
    if (m_sprayItem.empty())
        LogOnce("Room '" + m_name + "' names no spray item");
    else
        FindItem(m_sprayItem);
    // A reset during the final fade would otherwise leave the final item in the fader.
    m_fader.Clear();

    m_spray1 = FreshParticles(kRoseSprayBursts[0]);
    m_spray2 = FreshParticles(kRoseSprayBursts[1]);
}

RoomState CKnotGardenPuzzle::Update(float seconds, bool paused)
{
    // The garden, phases and bursts stand still while the room is not active, but the base update
    // at the end still runs.
    if (IsActive()) {
        m_garden.Update(seconds);
        switch (m_phase) {
        case kGrowing:
            if (m_garden.IsFinished()) {
                DisableSolve();
                TakeSprayAway();
                m_phase = kFinishing;
                // If the room has no such item the fader stays without it, and the next frame's
                // kFinishing case goes on to kComplete instead of waiting.
                if (CSpyItem* final = FindItem(kFinalItem))
                    m_fader.Add(final);
            }
            break;
        case kFinishing: {
            m_fader.Update(seconds);
            const CSpyItem* final = FindOptionalItem(kFinalItem);
            if (!final || !m_fader.Contains(final))
                m_phase = kComplete;
            break;
        }
        case kComplete:
            // Every frame, as a loaded game may come back in this phase.
            DisableSolve();
            if (CSpyItem* complete = FindItem(kCompleteItem); complete && !complete->IsVisible())
                complete->SetVisible(true);
            m_completed = true;
            break;
        }
        for (const auto& burst : {m_spray1, m_spray2})
            if (burst)
                burst->update(seconds);
    }
    // Comes last, so the base already sees m_completed in the frame that sets it.
    return CBaseRoomBase::Update(seconds, paused);
}

// Used both when the bushes finish and by Solve, so it may run twice for one game; the second run
// finds the cursor empty and the item hidden. The item is hidden after the cursor is emptied, so
// that it ends hidden whatever the cursor does with it.
void CKnotGardenPuzzle::TakeSprayAway()
{
    CSpyItem* spray = m_sprayItem.empty() ? nullptr : FindOptionalItem(m_sprayItem);
    if (m_cursorItem && m_cursorItem->GetName() == m_sprayItem)
        SetItemOnCursor(nullptr, nullptr, nullptr);
    if (spray)
        spray->SetVisible(false);
}

void CKnotGardenPuzzle::OnUseCursorItem(float seconds)
{
    CBaseRoomBase::OnUseCursorItem(seconds);
    // Tested after the base call, which may have changed what the cursor holds.
    if (!m_cursorItem || m_sprayItem.empty() || m_cursorItem->GetName() != m_sprayItem)
        return;
    CSpyItem* spray = FindOptionalItem(m_sprayItem);
    if (!spray)
        return;
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    // In 16 bits, as the rectangle is kept.
    m_sprayRect.x = static_cast<i16>(mouseX + m_sprayDeltaX - m_sprayRect.width / 2);
    // The rectangle is centred on the mouse and then shifted by the delta. With a height of 64, a
    // delta of 10 and the mouse at 300, the top is 300 + 10 - 32 = 278. The bursts below fire at
    // the mouse itself, without the delta.
    m_sprayRect.y = static_cast<i16>(mouseY + m_sprayDeltaY - m_sprayRect.height / 2);

    if (ButtonState(0) == 2) {
        m_garden.Spray(m_sprayRect);
        PlayOnce(m_hiss);
        for (const auto& burst : {m_spray1, m_spray2})
            if (burst)
                burst->fire(static_cast<float>(mouseX), static_cast<float>(mouseY));
    }
    if (ButtonState(1) == 2) {
        SetItemOnCursor(nullptr, nullptr, nullptr);
        // The initial position does not include the room's offset, so it is added to put the item
        // back where it belongs on a scrolled page.
        const aVector2 home = spray->GetInitialPosition();
        spray->SetPosition(home.x + m_offset.x, home.y + m_offset.y, false);
        spray->SetVisible(true);
    }
}

void CKnotGardenPuzzle::SetOffset(aVector2 offset, const aRect16* clip)
{
    CBaseRoomBase::SetOffset(offset, clip);
    // The garden gets m_offset as the base call left it, not the argument, so both draw from the
    // same offset.
    m_garden.SetOffset(m_offset);
}

void CKnotGardenPuzzle::SetScale(aVector2 scale, bool keepCentre)
{
    // A scale outside 0.5 to 1 on either axis is ignored whole: (0.4, 1.0) changes neither the
    // room nor the garden.
    if (scale.x < 0.5f || scale.x > 1.0f || scale.y < 0.5f || scale.y > 1.0f)
        return;
    CBaseRoomBase::SetScale(scale, keepCentre);
    m_garden.SetScale(scale);
}

void CKnotGardenPuzzle::DrawItems()
{
    // The order gives the layers: bushes at the back, spray over them, the room's items in front.
    m_garden.Draw();
    for (const auto& burst : {m_spray1, m_spray2})
        if (burst)
            burst->render();
    CBaseRoomBase::DrawItems();
}

// The phase is left alone here; Update's kGrowing case notices the finished garden and goes on
// from there.
void CKnotGardenPuzzle::Solve()
{
    // Unlike the puzzles that complete at once, the bushes grow to the end by themselves and the
    // completion follows in Update as in play.
    CRoomBase::Solve();
    DisableSolve();
    TakeSprayAway();
    m_garden.Solve();
}

// ReadOwnFields takes the fader, phase and garden in this same order, so a change here needs the
// matching change there.
void CKnotGardenPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    m_fader.Save(out);
    out.writeI32(m_phase);
    m_garden.Save(out);
}

bool CKnotGardenPuzzle::ReadOwnFields(aByteReader& in)
{
    // The garden is read into a copy of the current one, so that the loaded bushes take its
    // sounds, shadow and clock.
    auto staged = std::make_unique<Staged>(Staged{m_fader, kGrowing, m_garden});
    CResManager& hub = GetServices().scene.resources;
    if (!staged->fader.Load(in, *this) || !in.readI32(staged->phase)
        || !staged->garden.Load(in, hub.GetImageManager(), hub.GetAdvAnimManager(), m_name))
        return false;
    // kFinishing is the lowest phase number and kGrowing the highest, although play starts with
    // kGrowing; hence the order of the bounds. The number is kept as a plain integer until it has
    // passed this test.
    if (staged->phase < kFinishing || staged->phase > kGrowing) {
        // No phase of the garden: the record is refused as one that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    m_staged = std::move(staged);
    return true;
}

// Does nothing unless a record has been read whole, and clears m_staged so that the same record is
// not applied twice.
void CKnotGardenPuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_fader = std::move(m_staged->fader);
    m_phase = static_cast<Phase>(m_staged->phase);
    m_garden = std::move(m_staged->garden);
    m_staged.reset();
}
