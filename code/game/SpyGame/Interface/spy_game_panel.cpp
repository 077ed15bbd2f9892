// The panel as a dialog: its widgets, buttons, hint counters, pulsing overlays, hit test,
// drawing hook and saved record. The notepad is in spy_game_panel_notepad.cpp.
#include "spygame/interface/spy_game_panel.h"

#include "dialog_widgets.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"

#include <cmath>
#include <string>

using dialog_widgets::setVisible;

namespace {

// Visibility and enabling as the record keeps them: with every ancestor's flag, and false for a
// widget the script lacks.
bool visible(const GUI::Widget* widget) { return widget && widget->IsVisible(false); }
bool enabled(const GUI::Widget* widget) { return widget && widget->IsEnabled(false); }

// Widgets that the script lacks stay null in the members, so setters can pass them here unchecked.
void setEnabled(GUI::Widget* widget, bool on)
{
    if (widget)
        widget->SetEnabled(on);
}

} // namespace

CDialogSpyGamePanel::CDialogSpyGamePanel(const CDialogServices& services)
    : CDialogBase(services)
    , SaveLoadEntity(kSaveKey)
{
}

CDialogSpyGamePanel::~CDialogSpyGamePanel() = default;

void CDialogSpyGamePanel::Create()
{
    // A second call must not look up and subscribe everything again, which would also reset the
    // hints and flags below.
    if (GetState() != NotCreated)
        return;
    // Only the first character of the table's string is used, with a dash when the string is
    // empty. Each slot's list view gets the same bullet.
    const std::u16string bullet = GetServices().resources.GetTextTable().getString("itemsTaskPrefixChar");
    m_prefixChar = bullet.empty() ? u'-' : bullet.front();
    for (TaskSlot& slot : m_slots)
        slot.view.SetBullet(m_prefixChar);

    if (GUI::Widget* window = FindWindow(kWindowName)) {
        // Render notification is switched on for each widget whose EndRender is subscribed in this
        // method: the window, Back, Evidences and Clues.
        window->SetNotifyRender(true);
        // The panel's state returns to 2 at the end of its drawing, not at its beginning.
        SubscribeEvent(window, "EndRender", GUI::bindMember(this, &CDialogSpyGamePanel::OnEndRender));
    }
    m_gamePanel = Find("GamePanel");
    m_blockWidget = Find("BlockWidget");
    m_backHolder = Find("BackBtnPanel");
    if ((m_back = Find("Back"))) {
        m_back->SetNotifyRender(true);
        SubscribeButton(m_back, "Click", ResultBack);
        SubscribeEvent(m_back, "EndRender", GUI::bindMember(this, &CDialogSpyGamePanel::OnBackEndRender));
    }
    m_solveHolder = Find("SolveBtnPanel");
    m_solve = Find("Solve");
    SubscribeButton(m_solve, "Click", ResultSolve);
    m_hints = Find("Hints");
    SubscribeEvent(m_hints, "Click", GUI::bindMember(this, &CDialogSpyGamePanel::OnHintsClick));
    m_hintsCountText = Find("HintsCount");
    if ((m_evidences = Find("Evidences"))) {
        m_evidences->SetNotifyRender(true);
        SubscribeEvent(m_evidences, "EndRender", GUI::bindMember(this, &CDialogSpyGamePanel::OnEvidencesEndRender));
        SubscribeButton(m_evidences, "Click", ResultEvidences);
    }
    if ((m_clues = Find("Clues"))) {
        m_clues->SetNotifyRender(true);
        SubscribeEvent(m_clues, "EndRender", GUI::bindMember(this, &CDialogSpyGamePanel::OnCluesEndRender));
        SubscribeButton(m_clues, "Click", ResultClues);
    }
    m_map = Find("Map");
    SubscribeButton(m_map, "Click", ResultMap);
    SubscribeButton(Find("Menu"), "Click", ResultMenu);
    m_arrowLeft = Find("ArrowLeft");
    SubscribeButton(m_arrowLeft, "Click", ResultArrowLeft);
    m_arrowRight = Find("ArrowRight");
    SubscribeButton(m_arrowRight, "Click", ResultArrowRight);
    m_blockInventory = Find("BlockInventory");
    m_fotos = Find("PersonagesFotos");
    m_titles = Find("PersonagesTitles");
    m_notepads = Find("PersonagesNotepads");
    m_levelNumber = Find("LevelNumber");

    // OnEndRender draws a slot only when its text is set, so the slots start empty until a task
    // setter fills them.
    for (TaskSlot& slot : m_slots) {
        slot.text = nullptr;
        slot.items = nullptr;
    }
    // These defaults come before SetHintsCount, which sets the Hints button's state from
    // m_hintsAllowed.
    m_bonusHints = 0;
    m_hintsAllowed = true;
    newEvidenceFlag = false;
    newCluesFlag = false;
    currentInventory = nullptr;
    m_pulsePhase = 0;
    // A new panel shows its one hint.
    SetHintsCount(1);

    CDialogBase::Create();
    setVisible(m_blockWidget, false);
}

void CDialogSpyGamePanel::SetLevelNumber(int n, std::string_view)
{
    // For n = 3 the text is the "investigation" string, a space and "3". The second argument
    // matters only to the override, which also fills in the level's name.
    if (m_levelNumber)
        m_levelNumber->SetText(GetServices().resources.GetString("investigation") + u" " + a_1251_to_wide(std::to_string(n)));
}

void CDialogSpyGamePanel::Update(float dt)
{
    // The phase runs through [0, 2) and starts over at 0; DrawButtonPulse folds it into a rise and
    // a fall. It stands still while the block widget is visible.
    if (!visible(m_blockWidget)) {
        m_pulsePhase += dt * kPulseSpeed;
        if (m_pulsePhase >= 2)
            m_pulsePhase = 0;
    }
    // A disabled button takes no clicks from the GUI, so the panel watches for a press on it
    // itself. The area is the button's position in its parent taken as a screen position.
    if (!m_hints || enabled(m_hints) || !visible(m_hints))
        return;
    // This answers a press both when no hints are left and when hints are not allowed, since
    // updateHintsButton disables the button in either case.
    const aInputServer* input = GetServices().input;
    if (!input || input->buttonStates[0] != 2)
        return;
    const aRect16& area = m_hints->GetArea();
    if (input->cursorX >= area.x && input->cursorX < area.x + area.width && input->cursorY >= area.y
        && input->cursorY < area.y + area.height)
        SetState(ResultHintUnavailable);
}

// ---------------------------------------------------------------------------------------------
// Hints

void CDialogSpyGamePanel::updateHintsButton()
{
    // Both conditions must hold, so whatever changes the count or the permission has to call this
    // afterwards.
    setEnabled(m_hints, m_hintsCount != 0 && m_hintsAllowed);
}

// Stores n as given, without a range check. AddHints, OnHintsClick and ReadRecord pass their
// counts through HoldHintsCount first.
void CDialogSpyGamePanel::SetHintsCount(int n)
{
    m_hintsCount = n;
    updateHintsButton();
    if (m_hintsCountText)
        m_hintsCountText->SetText(a_1251_to_wide(std::to_string(n)));
}

// Brings a count into 0..kMaxHints and logs under the caller's name when it had to: -1 becomes 0.
// The wide parameter lets callers add to an int count without overflow before the range is
// checked.
int CDialogSpyGamePanel::HoldHintsCount(long long n, std::string_view who)
{
    if (n >= 0 && n <= kMaxHints)
        return static_cast<int>(n);
    const int held = n < 0 ? 0 : kMaxHints;
    a_log("%.*s: %lld hints are out of 0..%d; %d taken", static_cast<int>(who.size()), who.data(), n, kMaxHints, held);
    return held;
}

void CDialogSpyGamePanel::AddHints(int n)
{
    SetHintsCount(HoldHintsCount(static_cast<long long>(m_hintsCount) + n, "CDialogSpyGamePanel::AddHints()"));
    m_bonusHints += static_cast<u32>(n);
}

// Taking a hint lowers only m_hintsCount, so the bonus total can exceed what is left; the smaller
// of the two is returned. With 5 bonus hints given and 2 hints left, the answer is 2.
unsigned CDialogSpyGamePanel::GetBonusHintsCount() const
{
    const auto count = static_cast<u32>(m_hintsCount);
    return m_bonusHints < count ? m_bonusHints : count;
}

void CDialogSpyGamePanel::SetHintsEnabled(bool allowed)
{
    m_hintsAllowed = allowed;
    updateHintsButton();
}

bool CDialogSpyGamePanel::OnHintsClick(const GUI::EventArgs&)
{
    // Lowering the count also refreshes the number and disables the button when the last hint
    // goes.
    SetHintsCount(HoldHintsCount(static_cast<long long>(m_hintsCount) - 1, "CDialogSpyGamePanel::OnHintsClick()"));
    // The state serves as the result code for the dialog's owner and stands until OnEndRender sets
    // it back to Shown.
    SetState(ResultHintTaken);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Areas

void CDialogSpyGamePanel::SetSolveButtonVisible(bool show) { setVisible(m_solveHolder, show); }

bool CDialogSpyGamePanel::HitTest(i16 x, i16 y) const
{
    // The right and bottom edges are exclusive: a panel at 100 with width 50 covers x from 100 to
    // 149.
    if (m_gamePanel) {
        const int left = m_gamePanel->GetAbsoluteX(), top = m_gamePanel->GetAbsoluteY();
        if (x >= left && x < left + m_gamePanel->GetWidth() && y >= top && y < top + m_gamePanel->GetHeight())
            return true;
    }
    // The Back button's holder counts as part of the panel too, but only while it is visible.
    return visible(m_backHolder) && m_backHolder->GetAbsoluteRect().isInside(x, y);
}

aRect16 CDialogSpyGamePanel::GetInventoryArea()
{
    // This is the area as the widget stores it, relative to its parent, whereas
    // GetInventoryScreenArea gives the absolute one. Both return an empty rectangle when the
    // widget is missing.
    const GUI::Widget* area = Find("InventoryArea");
    return area ? area->GetArea() : aRect16{0, 0, 0, 0};
}

aRect16 CDialogSpyGamePanel::GetInventoryScreenArea()
{
    const GUI::Widget* area = Find("InventoryArea");
    return area ? area->GetAbsoluteRect() : aRect16{0, 0, 0, 0};
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool CDialogSpyGamePanel::OnEndRender(const GUI::EventArgs&)
{
    // A result code of this frame has been read by now.
    SetState(Shown);
    // The find lists are drawn here, after the window itself, at the point that setTask stored for
    // the current personage. The inventory follows, so it covers them where they overlap.
    for (TaskSlot& slot : m_slots) {
        if (!slot.text)
            continue;
        const auto point = slot.points.find(m_currentPersonage);
        // A list set for another personage has no place in this one's notepad.
        if (point != slot.points.end())
            DrawItemTasks(slot.view, *slot.text, slot.group, slot.items, point->second.x, point->second.y);
    }
    if (currentInventory)
        currentInventory->Draw();
    // The cover stays hidden outside this call and is shown just long enough to draw itself, which
    // places it over the inventory drawn above.
    if (!inventoryOn && m_blockInventory) {
        m_blockInventory->SetVisible(true);
        m_blockInventory->DrawSelf();
        m_blockInventory->SetVisible(false);
    }
    return true;
}

bool CDialogSpyGamePanel::OnBackEndRender(const GUI::EventArgs&)
{
    // The button's area is relative to its holder, so the holder's position is passed as the
    // offset to the screen. Unlike Evidences and Clues, this button needs no flag to pulse.
    if (m_backHolder)
        DrawButtonPulse(m_back, m_backHolder->GetX(), m_backHolder->GetY());
    else
        DrawButtonPulse(m_back, 0, 0);
    return true;
}

bool CDialogSpyGamePanel::OnEvidencesEndRender(const GUI::EventArgs&)
{
    // The pulse lasts as long as the flag is set; ClearTaskTexts is one place that drops it.
    if (newEvidenceFlag)
        DrawButtonPulse(m_evidences, 0, 0);
    return true;
}

bool CDialogSpyGamePanel::OnCluesEndRender(const GUI::EventArgs&)
{
    if (newCluesFlag)
        DrawButtonPulse(m_clues, 0, 0);
    return true;
}

const aImage* CDialogSpyGamePanel::pulseImage(GUI::Widget& button)
{
    // A small cache keyed by the button's address. Entries fill from the front, so the first one
    // without a button proves that this button is not held yet and takes it. Once the array is
    // full, a further button gets no image and does not pulse.
    for (PulseImage& entry : m_pulseImages) {
        if (entry.button == &button)
            return entry.image;
        if (!entry.button) {
            // Looked up once: a picture the image manager lacks is logged by it once, and the
            // button then pulses without an overlay.
            entry.button = &button;
            aImageManager* images = GetServices().resources.GetImageManager();
            entry.image = images ? images->GetImage(button.Get("image")) : nullptr;
            return entry.image;
        }
    }
    return nullptr;
}

void CDialogSpyGamePanel::DrawButtonPulse(GUI::Widget* button, int dx, int dy)
{
    // A button that is disabled, itself or through an ancestor, does not invite a click.
    if (!button || !enabled(button))
        return;
    const aRect16& area = button->GetArea();
    // The offset is taken off the cursor so that it can be compared with the area in the parent's
    // coordinates. While the block widget is visible the hover test is left out, and the overlay
    // is drawn even under the cursor.
    if (const aInputServer* input = GetServices().input; input && !visible(m_blockWidget)) {
        const int x = input->cursorX - dx, y = input->cursorY - dy;
        // The button shows its own hover look then.
        if (x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height)
            return;
    }
    const aImage* image = pulseImage(*button);
    if (!image)
        return;
    const int width = static_cast<int>(image->width()), height = static_cast<int>(image->height());
    // The picture is treated as five equal strips stacked vertically, of which the last is the
    // overlay. A height of 200 gives a strip 40 high starting at y = 160.
    const aRect16 source{0, static_cast<i16>(height / 5 * 4), static_cast<u16>(width), static_cast<u16>(height / 5)};
    // Folds the phase into a triangle: 0.5 and 1.5 both give 0.5, and so alpha 127, while the peak
    // of 255 comes at phase 1.
    const float phase = m_pulsePhase < 1 ? m_pulsePhase : 2 - m_pulsePhase;
    const auto alpha = static_cast<u32>(static_cast<int>(phase * 255)) & 0xFF;
    const aVector2 at{static_cast<float>(area.x + dx), static_cast<float>(area.y + dy)};
    image->draw(&at, &source, alpha << 24 | 0xFFFFFF);
}

// ---------------------------------------------------------------------------------------------
// Saved record

bool CDialogSpyGamePanel::ReadRecord(aByteReader& in, Record& record)
{
    // The reads follow the order in which SaveSelf writes: bonus hints, phase, hint count, then 13
    // flag bytes. One failure check after them all is enough, because both callers drop the record
    // when this returns false.
    u8 flags[13] = {};
    in.readU32(record.bonusHints);
    in.readFloat(record.pulsePhase);
    in.readI32(record.hintsCount);
    in.readBytes(flags, sizeof flags);
    if (in.failed())
        return false;
    // The pulse lives in [0, 2); any other phase would never come back into it.
    if (!(record.pulsePhase >= 0 && record.pulsePhase < 2))
        return false;
    // A count no game gives (a damaged or hand-made save) would overflow at the next hint or
    // bonus; the rest of the record is sound and is kept.
    record.hintsCount = HoldHintsCount(record.hintsCount, "CDialogSpyGamePanel: the saved hints count");
    // Byte i goes to field i, so this list must keep the order of the flags array in SaveSelf;
    // swapping two entries would change the meaning of existing saves. Any nonzero byte counts as
    // true.
    bool* const fields[13] = {&record.hintsAllowed, &record.inventoryOn, &record.newEvidence, &record.newClues,
        &record.windowVisible, &record.blockHidden, &record.backVisible, &record.solveVisible, &record.mapEnabled,
        &record.cluesEnabled, &record.evidencesEnabled, &record.arrowLeftVisible, &record.arrowRightVisible};
    for (int i = 0; i < 13; ++i)
        *fields[i] = flags[i] != 0;
    return true;
}

void CDialogSpyGamePanel::ApplyRecord(const Record& record)
{
    // This must come before the flags are restored, since it clears newEvidenceFlag and
    // newCluesFlag. It also drops the item lists, which the record does not hold, so tasks have to
    // be set again after a load.
    ClearTaskTexts();
    m_bonusHints = record.bonusHints;
    m_pulsePhase = record.pulsePhase;
    m_hintsCount = record.hintsCount;
    m_hintsAllowed = record.hintsAllowed;
    updateHintsButton();
    inventoryOn = record.inventoryOn;
    newEvidenceFlag = record.newEvidence;
    newCluesFlag = record.newClues;
    if (record.windowVisible)
        Show();
    else
        Hide();
    // The record keeps this flag inverted: true means that the block widget was hidden.
    setVisible(m_blockWidget, !record.blockHidden);
    // The holders are restored; the buttons keep their own flags.
    setVisible(m_backHolder, record.backVisible);
    setVisible(m_solveHolder, record.solveVisible);
    setEnabled(m_map, record.mapEnabled);
    setEnabled(m_clues, record.cluesEnabled);
    setEnabled(m_evidences, record.evidencesEnabled);
    setVisible(m_arrowLeft, record.arrowLeftVisible);
    setVisible(m_arrowRight, record.arrowRightVisible);
    // The assignment above set only the member; this call also writes the number into its text.
    SetHintsCount(m_hintsCount);
}

bool CDialogSpyGamePanel::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    // The record is read and checked as a whole before anything changes, so a failed load leaves
    // the panel as it was.
    Record record;
    if (!ReadRecord(in, record))
        return false;
    ApplyRecord(record);
    return true;
}

void CDialogSpyGamePanel::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    // Order and sizes are the save format and must match ReadRecord: three 4-byte values, then one
    // byte per flag.
    out.writeU32(m_bonusHints);
    out.writeFloat(m_pulsePhase);
    out.writeI32(m_hintsCount);
    // Back and Solve are asked through the buttons, whose answer includes their holders'
    // visibility, while ApplyRecord puts the result on the holders.
    const bool flags[13] = {m_hintsAllowed, inventoryOn, newEvidenceFlag, newCluesFlag, visible(GetWindow()),
        !visible(m_blockWidget), visible(m_back), visible(m_solve), enabled(m_map), enabled(m_clues),
        enabled(m_evidences), visible(m_arrowLeft), visible(m_arrowRight)};
    for (const bool flag : flags)
        out.writeU8(flag ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// The game's panel

CMarnothDialogSpyGamePanel::CMarnothDialogSpyGamePanel(const CDialogServices& services)
    : CDialogSpyGamePanel(services)
{
}

void CMarnothDialogSpyGamePanel::Create()
{
    // The base method makes the same check but returns nothing, so without this one a second call
    // would still run the lookups and subscriptions below.
    if (GetState() != NotCreated)
        return;
    CDialogSpyGamePanel::Create();
    m_continue = Find("Continue");
    SubscribeButton(m_continue, "Click", ResultContinue);
    m_bonusConfirm = Find("BonusConfirm_button");
    SubscribeButton(m_bonusConfirm, "Click", ResultBonusConfirm);
    m_levelName = Find("LevelName");
}

void CMarnothDialogSpyGamePanel::SetLevelNumber(int n, std::string_view investigation)
{
    CDialogSpyGamePanel::SetLevelNumber(n, investigation);
    // The base sets the number; the name is built from both the number and the investigation, and
    // only if the script has a widget for it.
    if (m_levelName)
        m_levelName->SetText(CResLoader::InvestigationName(GetServices().resources, n, investigation));
}

void CMarnothDialogSpyGamePanel::ShowContinueButton(bool show) { setVisible(m_continue, show); }

void CMarnothDialogSpyGamePanel::SetContinueButtonTransparent(bool transparent)
{
    if (!m_continue)
        return;
    m_continue->SetAlpha(transparent ? 0.0f : 1.0f);
    // A button's caption is drawn whatever the button's alpha: it goes with the button while
    // the button is clear, so that no bare word stands on the panel, and comes back with it.
    if (transparent && !m_continueCaptionHeld) {
        // The held flag keeps a repeated call from saving the caption after it was emptied, which
        // would lose the text for good.
        m_continueCaption = m_continue->GetText();
        m_continue->SetText(u"");
        m_continueCaptionHeld = true;
    } else if (!transparent && m_continueCaptionHeld) {
        m_continue->SetText(m_continueCaption);
        m_continueCaptionHeld = false;
    }
}

bool CMarnothDialogSpyGamePanel::IsContinueButtonTransparent() const
{
    // A missing button counts as not transparent, just as it counts as not visible below.
    return m_continue && m_continue->GetAlpha(true) <= 0.0f;
}

bool CMarnothDialogSpyGamePanel::IsContinueButtonVisible() const { return visible(m_continue); }

void CMarnothDialogSpyGamePanel::ShowBonusConfirmButton(bool show) { setVisible(m_bonusConfirm, show); }

bool CMarnothDialogSpyGamePanel::IsBonusConfirmButtonVisible() const { return visible(m_bonusConfirm); }

bool CMarnothDialogSpyGamePanel::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    // These two bytes stand ahead of the base record. They are applied only after ReadRecord
    // succeeds, so a damaged save moves neither button.
    u8 continueVisible = 0, bonusVisible = 0;
    in.readU8(continueVisible);
    in.readU8(bonusVisible);
    Record record;
    if (!ReadRecord(in, record))
        return false;
    setVisible(m_continue, continueVisible != 0);
    setVisible(m_bonusConfirm, bonusVisible != 0);
    ApplyRecord(record);
    return true;
}

void CMarnothDialogSpyGamePanel::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    // The button bytes must be written before the base record, because LoadSelf reads them first.
    out.writeU8(visible(m_continue) ? 1 : 0);
    out.writeU8(visible(m_bonusConfirm) ? 1 : 0);
    CDialogSpyGamePanel::SaveSelf(system, out);
}

void CDialogSpyGamePanel::SetCluesEnabled(bool on) { setEnabled(m_clues, on); }

void CDialogSpyGamePanel::SetEvidencesEnabled(bool on) { setEnabled(m_evidences, on); }

// Works on the holder and not on the button, so it also decides whether HitTest counts that area
// as part of the panel.
void CDialogSpyGamePanel::SetBackButtonVisible(bool on) { setVisible(m_backHolder, on); }

bool CDialogSpyGamePanel::IsCluesEnabled() const { return enabled(m_clues); }

bool CDialogSpyGamePanel::IsEvidencesEnabled() const { return enabled(m_evidences); }

bool CDialogSpyGamePanel::IsBackButtonVisible() const { return visible(m_backHolder); }

void CDialogSpyGamePanel::SetMapEnabled(bool on) { setEnabled(m_map, on); }

bool CDialogSpyGamePanel::IsMapEnabled() const { return enabled(m_map); }

void CDialogSpyGamePanel::ShowInventoryArrows(bool left, bool right)
{
    // Each arrow is set on its own, and the resulting visibility is what SaveSelf records.
    setVisible(m_arrowLeft, left);
    setVisible(m_arrowRight, right);
}

bool CDialogSpyGamePanel::IsLeftInventoryArrowVisible() const { return visible(m_arrowLeft); }

bool CDialogSpyGamePanel::IsRightInventoryArrowVisible() const { return visible(m_arrowRight); }
