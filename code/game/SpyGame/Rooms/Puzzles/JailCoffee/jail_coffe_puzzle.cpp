/*
 * Runs a coffee-making puzzle whose progress lives mostly in which scene items are visible. A
 * click with something on the cursor goes through OnUseCursorItem to ApplyRule, which hides, fades
 * in or swaps parts; Update then derives the filled holder and the button from what is shown, and
 * pressing that button in OnMouse completes the room. A swapped-out cursor item stays in m_leaving
 * while it fades, so it has to be kept in step with the cursor faders. The puzzle's own handling
 * is off while m_active is false. Loading goes in two steps: ReadOwnFields checks a staged copy,
 * ApplyOwnFields installs it.
 */
#include "spygame/puzzles/jail_coffe_puzzle.h"

#include "puzzle_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "spygame/scene/spy_item.h"

#include <cmath>
#include <iterator>

using puzzle_helpers::refuse;

namespace {

constexpr const char* kMakeCoffee = "MAKE_COFFE";
constexpr const char* kFilterFirst = "INS_FILTER_FIRST";

// Indexed by Part, so the order must follow that enum. The assertion below catches a wrong count,
// but not two names that have changed places.
constexpr const char* kPartNames[] = {
    "#N_BOTTLE_EMPTY",
    "#N_BOTTLE_WITH_WATER",
    "#N_BOTTLE_ZALIV_WATER",
    "#N_COFFEE_MASHINE_ZALIV_WATER",
    "#N_OPEN_COFFEE_MASHINE",
    "#N_COFFEE_MASHINE",
    "#N_COFFEE_BOTTLE_INSERT",
    "#N_COFFE_MACHINE_EMPTY_IN",
    "#N_COFFE_FILTERS",
    "#N_COFFEE",
    "#N_FILTER_EMPTY",
    "#N_FILTER_INSERT",
    "#N_FILTER_WITH_COFFEE_ONLY",
    "#N_FILTER_WITH_COFFEE",
    "#N_FILTER_IN",
    "#N_COFFEE_BUTTON",
    "#N_WITH_COFFE_IN",
};
static_assert(std::size(kPartNames) == CJailCoffePuzzle::kPartCount);

// Init reads this by sound index up to kSoundCount, so a new sound needs its name at the matching
// position.
constexpr const char* kSoundNames[] = {
    "coffee_done",
    "coffee_install_cup",
    "coffee_install_holder",
    "coffee_install_water",
    "coffee_pot_down",
    "coffee_pot_up",
    "coffee_pot_fill_water",
    "coffee_put_coffee_in_holder",
    "coffee_put_filter_in_holder",
};

void makeFader(cItemsFader& fader, float duration, bool fadeOut, bool shadowsFollow)
{
    fader.duration = duration;
    fader.fadeOut = fadeOut;
    fader.propagate = shadowsFollow;
}

// Any byte other than 0 reads as true, so 2 is accepted as well as 1. When the read fails, out
// keeps its old value.
bool readBool(aByteReader& in, bool& out)
{
    u8 byte = 0;
    if (!in.readU8(byte))
        return false;
    out = byte != 0;
    return true;
}

} // namespace

const char* CJailCoffePuzzle::PartName(Part part) { return kPartNames[part]; }

CJailCoffePuzzle::CJailCoffePuzzle(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    // In a swap the new cursor item is fully there after 0.3 s, halfway through the 0.6 s fade of
    // the old one. IsOwnFader compares a loaded fader with these durations and propagate flags, so
    // changing a number here makes it refuse a save that carries the old one.
    makeFader(m_fadeIn, 0.7f, false, true);
    makeFader(m_fadeOut, 0.7f, true, true);
    makeFader(m_cursorFadeIn, 0.3f, false, false);
    makeFader(m_cursorFadeOut, 0.6f, true, false);
}

CJailCoffePuzzle::~CJailCoffePuzzle() = default;

std::string CJailCoffePuzzle::GetClassName() const { return GetClassStaticName(); }

void CJailCoffePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    FindParts();
    // Only a room that makes coffee needs them.
    const bool makesCoffee = m_items.HasItem(kMakeCoffee);
    for (int s = 0; s < kSoundCount; ++s)
        m_sounds[s] = makesCoffee ? FindSound(kSoundNames[s]) : nullptr;
}

// Runs from both Init and ResetPuzzle. A slot can be null afterwards, which is why Shown, Hidden
// and Hide test the pointer first.
void CJailCoffePuzzle::FindParts()
{
    const bool makesCoffee = m_items.HasItem(kMakeCoffee);
    for (int p = 0; p < kPartCount; ++p)
        m_parts[p] = makesCoffee ? FindItem(kPartNames[p]) : FindOptionalItem(kPartNames[p]);
}

void CJailCoffePuzzle::Unload()
{
    CPuzzleRoom::Unload();
    // The items are gone once the base class has unloaded, so each pointer to them has to be
    // dropped: in the parts, the faders, m_leaving and also the staged load, which holds faders
    // and a leaving item of its own.
    m_parts.fill(nullptr);
    m_sounds.fill(nullptr);
    for (cItemsFader* fader : {&m_fadeIn, &m_fadeOut, &m_cursorFadeIn, &m_cursorFadeOut})
        fader->Clear();
    m_leaving = nullptr;
    m_staged.reset();
}

void CJailCoffePuzzle::ResetPuzzle()
{
    FindParts();
    m_done = false;
    for (cItemsFader* fader : {&m_fadeIn, &m_fadeOut, &m_cursorFadeIn, &m_cursorFadeOut})
        fader->Clear();
    m_leaving = nullptr;
    // Decided here and not in Init; afterwards only a loaded game changes it.
    m_active = m_items.HasItem(kMakeCoffee);
}

bool CJailCoffePuzzle::Shown(Part part) const { return m_parts[part] && m_parts[part]->IsVisible(); }

// Not the opposite of Shown: for a part the room lacks, both are false, so a rule that asks for
// either one does not apply.
bool CJailCoffePuzzle::Hidden(Part part) const { return m_parts[part] && !m_parts[part]->IsVisible(); }

void CJailCoffePuzzle::Hide(Part part)
{
    if (CSpyItem* item = Item(part))
        item->SetVisible(false);
}

RoomState CJailCoffePuzzle::Update(float seconds, bool paused)
{
    if (IsActive() && m_active) {
        // The fades advance before the checks below, so those judge the state of this frame and
        // not of the last.
        m_fadeIn.Update(seconds);
        m_cursorFadeIn.Update(seconds);
        m_fadeOut.Update(seconds);
        m_cursorFadeOut.Update(seconds);

        // The holder's layers give way to the filled holder once the coffee has faded in; without
        // the filled holder they stay, so that the holder does not vanish.
        CSpyItem* coffeeLayer = Item(kFilterWithCoffeeOnly);
        CSpyItem* filled = Item(kFilterWithCoffee);
        // Visible and no longer in the fader means the coffee has finished fading in. Hiding the
        // layer then makes the test fail, so the swap happens once.
        if (coffeeLayer && filled && coffeeLayer->IsVisible() && !m_fadeIn.Contains(coffeeLayer)) {
            Hide(kFilterEmpty);
            Hide(kFilterInsert);
            Hide(kFilterWithCoffeeOnly);
            filled->SetVisible(true);
        }

        if (CSpyItem* button = Item(kButton)) {
            // Worked out anew in each update, so the rules need not touch the button. The first
            // rule in ApplyRule hides kBottleTap, so this waits until the bottle has been filled;
            // m_done takes the button away again after the press.
            const bool ready = Shown(kFilterIn) && Shown(kMachineWithPot) && Hidden(kBottleTap) && !m_done;
            if (button->IsVisible() != ready)
                button->SetVisible(ready);
        }
    }
    return CPuzzleRoom::Update(seconds, paused);
}

void CJailCoffePuzzle::DrawCursorItem()
{
    if (IsActive() && m_cursorItem && m_active && m_leaving) {
        // The leaving item is no longer the cursor item, so it is moved with the pointer by hand.
        // With the mouse at x 400 and a hot spot at 30, it is placed at 370.
        m_items.MoveToTop(m_leaving->GetName());
        m_leaving->SetVisible(true);
        int mouseX = 0, mouseY = 0;
        GetMousePos(mouseX, mouseY);
        const aVector2 hotSpot = m_leaving->GetCursorHotSpot();
        m_leaving->SetPosition(static_cast<float>(mouseX) - hotSpot.x, static_cast<float>(mouseY) - hotSpot.y, false);
        // Once the fader has let go of the item its fade is over, and it must be hidden here
        // because the lines above show it in each frame.
        if (!m_cursorFadeOut.Contains(m_leaving)) {
            m_leaving->SetVisible(false);
            m_leaving = nullptr;
        }
    }
    CPuzzleRoom::DrawCursorItem();
}

void CJailCoffePuzzle::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // CrossFade comes through here too, so the pot-up sound also plays when pouring puts the
    // emptied bottle back on the cursor.
    if (m_active && Is(item, kBottleEmpty))
        Play(kSoundPotUp);
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void CJailCoffePuzzle::ReturnCursorItem()
{
    // Kept in a local because the next call empties the cursor, and the item is still needed to
    // put it back.
    CSpyItem* item = m_cursorItem;
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (!item)
        return;
    if (Is(item, kBottleEmpty) || Is(item, kBottleWithWater))
        Play(kSoundPotDown);
    if (ReturnToInventory(item))
        return;
    // The initial position is shifted by the room's offset: a home x of 120 with an offset of -40
    // puts the item at 80.
    const aVector2 home = item->GetInitialPosition();
    item->SetPosition(home.x + m_offset.x, home.y + m_offset.y, false);
    item->SetVisible(true);
    // Undoes the pouring rule, which stops the shadows of both bottles from following.
    item->SetShadowFollows(true);
}

// The part must exist; callers check that first. The old item is taken from m_cursorItem before
// SetItemOnCursor replaces it, and leaves the fade-in so that two faders do not pull at it when a
// second swap comes within 0.3 s.
void CJailCoffePuzzle::CrossFade(Part part)
{
    CSpyItem* next = Item(part);
    m_leaving = m_cursorItem;
    m_cursorFadeIn.Remove(m_leaving);
    m_cursorFadeOut.Add(m_leaving);
    m_cursorFadeIn.Add(next);
    SetItemOnCursor(next, next, nullptr);
}

void CJailCoffePuzzle::ClearCursor()
{
    // Still fading in, it would show up where the cursor left it once the fade is over.
    m_cursorFadeIn.Remove(m_cursorItem);
    SetItemOnCursor(nullptr, nullptr, nullptr);
}

// True means the click is used up; false makes OnUseCursorItem send the carried item back. A rule
// may be used up even if its follow-up part is absent: without kBottleWithWater, the empty bottle
// simply stays on the cursor.
bool CJailCoffePuzzle::ApplyRule(CSpyItem* carried, CSpyItem* focused)
{
    if (Is(carried, kBottleEmpty) && Is(focused, kBottleTap)) {
        focused->SetVisible(false);
        if (Item(kBottleWithWater))
            CrossFade(kBottleWithWater);
        Play(kSoundPotFillWater);
        return true;
    }
    if (Is(carried, kBottleWithWater) && Is(focused, kMachineInlet)) {
        focused->SetVisible(false);
        m_fadeOut.Add(Item(kOpenMachine));
        if (CSpyItem* empty = Item(kBottleEmpty)) {
            carried->SetShadowFollows(false);
            empty->SetShadowFollows(false);
            CrossFade(kBottleEmpty);
        }
        Play(kSoundInstallWater);
        return true;
    }
    // Pouring is what hides kMachineInlet, so the pot goes in only after the water. The part
    // hidden is kBottleInsert and not the focused one, which keeps the holder in place when that
    // was clicked.
    if (Is(carried, kBottleEmpty) && (Is(focused, kBottleInsert) || Is(focused, kFilterIn)) && Hidden(kMachineInlet)) {
        ClearCursor();
        Hide(kBottleInsert);
        m_fadeIn.Add(Item(kMachineWithPot));
        Play(kSoundInstallCup);
        return true;
    }
    // Once the filter is in, a second one matches no rule and goes back.
    if (Is(carried, kFilters) && Is(focused, kFilterEmpty) && Hidden(kFilterInsert)) {
        ClearCursor();
        m_fadeIn.Add(Item(kFilterInsert));
        Play(kSoundPutFilter);
        return true;
    }
    // The layer added here is what Update waits for before it shows the filled holder.
    if (Is(carried, kCoffee) && (Is(focused, kFilterEmpty) || Is(focused, kFilterInsert)) && Shown(kFilterInsert)) {
        ClearCursor();
        m_fadeIn.Add(Item(kFilterWithCoffeeOnly));
        Play(kSoundPutCoffee);
        return true;
    }
    // Holder and pot can go in either order: this rule accepts the machine with its pot, and the
    // pot's rule accepts kFilterIn.
    if (Is(carried, kFilterWithCoffee)
        && (Is(focused, kMachine) || Is(focused, kOpenMachine) || Is(focused, kMachineWithPot))) {
        ClearCursor();
        m_fadeIn.Add(Item(kFilterIn));
        Play(kSoundInstallHolder);
        return true;
    }
    return false;
}

void CJailCoffePuzzle::OnUseCursorItem(float seconds)
{
    if (!m_active) {
        CPuzzleRoom::OnUseCursorItem(seconds);
        return;
    }
    if (!m_cursorItem || ButtonState(0) != aInputServer::Pressed)
        return;
    CSpyItem* carried = m_cursorItem;
    CSpyItem* focused = m_hoveredItem;
    // The leaving item rides on top at the pointer and can be found in place of the real target,
    // so the look-up is repeated without it.
    if (focused && focused == m_leaving)
        focused = m_hoveredItem = ItemBeneathLeaving();
    if (!focused) {
        ReturnCursorItem();
        return;
    }
    if (ApplyRule(carried, focused))
        return;
    // Coffee before the filter gets a hint, and then goes back like any other mismatch.
    if (Is(carried, kCoffee) && Is(focused, kFilterEmpty) && Hidden(kFilterInsert))
        ShowMessage(kFilterFirst);
    ReturnCursorItem();
}

CSpyItem* CJailCoffePuzzle::ItemBeneathLeaving()
{
    // Its shadow does not follow it while it leaves, so hiding it for the look-up changes nothing
    // else.
    const bool shown = m_leaving->IsVisible();
    m_leaving->SetVisible(false);
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    CSpyItem* beneath = GetItemAt(mouseX, mouseY);
    m_leaving->SetVisible(shown);
    return beneath;
}

void CJailCoffePuzzle::OnMouse(float seconds)
{
    CPuzzleRoom::OnMouse(seconds);
    // Readiness is not tested again here; Update's condition governs the button. m_done keeps a
    // second press from starting the fade and sound again.
    if (!m_active || ButtonState(0) != aInputServer::Pressed || !Is(m_hoveredItem, kButton) || m_done)
        return;
    m_fadeIn.Add(Item(kWithCoffee));
    Play(kSoundDone);
    m_done = true;
    m_completed = true;
}

void CJailCoffePuzzle::Solve() { CRoomBase::Solve(); }

// ReadOwnFields must read these fields in the same order. Completion is not written here, since
// ApplyOwnFields takes it from m_done.
void CJailCoffePuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_done ? 1 : 0);
    out.writeU8(m_active ? 1 : 0);
    m_fadeIn.Save(out);
    m_fadeOut.Save(out);
    m_cursorFadeIn.Save(out);
    m_cursorFadeOut.Save(out);
    SaveItemRef(out, m_leaving);
}

// With a duration of 0.7, a time left of 0.7 or -0.1 passes and 0.8 fails. The negated comparison
// also catches a value that is not a number, for which a plain "greater than" would be false.
bool CJailCoffePuzzle::IsOwnFader(const cItemsFader& read, const cItemsFader& own)
{
    if (read.duration != own.duration || read.propagate != own.propagate)
        return false;
    // A time left past the duration (or endless, or not a number) would keep its item fading for
    // good; one below 0 ends at the next update, as a fade that has used its time up does.
    for (const cItemsFader::Entry& entry : read.Entries())
        if (!(entry.timeLeft <= own.duration) || !std::isfinite(entry.timeLeft))
            return false;
    return true;
}

bool CJailCoffePuzzle::ReadOwnFields(aByteReader& in)
{
    // Copies of the faders, so that the loaded ones keep this class's fade directions.
    auto staged = std::make_unique<Staged>(
        Staged{false, false, m_fadeIn, m_fadeOut, m_cursorFadeIn, m_cursorFadeOut, nullptr});
    if (!readBool(in, staged->done) || !readBool(in, staged->active) || !staged->fadeIn.Load(in, *this)
        || !staged->fadeOut.Load(in, *this) || !staged->cursorFadeIn.Load(in, *this)
        || !staged->cursorFadeOut.Load(in, *this) || !LoadItemRef(in, staged->leaving))
        return false;
    if (!IsOwnFader(staged->fadeIn, m_fadeIn) || !IsOwnFader(staged->fadeOut, m_fadeOut)
        || !IsOwnFader(staged->cursorFadeIn, m_cursorFadeIn) || !IsOwnFader(staged->cursorFadeOut, m_cursorFadeOut))
        return refuse(in);
    // The leaving item is drawn and moved by this room: an item of another room is not its to move.
    CSpyItem* leaving = staged->leaving;
    // An item elsewhere may share the name, so the pointer is compared as well.
    if (leaving && (!m_items.HasItem(leaving->GetName()) || m_items.GetItem(leaving->GetName()) != leaving))
        return refuse(in);
    // Handed over only after each check has passed, so a refused record leaves the running puzzle
    // as it was.
    m_staged = std::move(staged);
    return true;
}

void CJailCoffePuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_done = m_staged->done;
    m_completed = m_done;
    m_active = m_staged->active;
    m_fadeIn = std::move(m_staged->fadeIn);
    m_fadeOut = std::move(m_staged->fadeOut);
    m_cursorFadeIn = std::move(m_staged->cursorFadeIn);
    m_cursorFadeOut = std::move(m_staged->cursorFadeOut);
    m_leaving = m_staged->leaving;
    m_staged.reset();
}
