#include "spygame/puzzles/portrait_hall_hidden_picture.h"

#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kBending = "BENDING_2";
// What entering the room moves the falling parts on by.
constexpr float kAwaySeconds = 10.0f;

// The decimal number that makes the name from the prefix, without leading zeros, below limit; -1
// when the name is no such name.
i32 partNumber(const std::string& name, const std::string& prefix, i32 limit)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return -1;
    long long n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n < limit ? static_cast<i32>(n) : -1;
}

} // namespace

CPortraitHallHiddenPicture::CPortraitHallHiddenPicture(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    m_fader.duration = 0.7f;
    m_fader.fadeOut = false;
    m_fader.propagate = true;
    m_wind.manager = &m_physics;
}

CPortraitHallHiddenPicture::~CPortraitHallHiddenPicture() = default;

std::string CPortraitHallHiddenPicture::GetClassName() const { return GetClassStaticName(); }

std::string CPortraitHallHiddenPicture::PartName(i32 n) const { return m_prefixParts + std::to_string(n); }

void CPortraitHallHiddenPicture::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    HeldNumbers numbers = Numbers();
    m_physics.LoadWorld(&m_roomIni, "PHMAN", "PHMAN:MIN_DEF", "PHMAN:MAX_DEF", &numbers);
    m_wind.Load(&m_roomIni, "PHMAN:RWG");
}

void CPortraitHallHiddenPicture::CollectParts()
{
    m_partNumbers.clear();
    for (m_items.First(); !m_items.IsEnd(); m_items.Next())
        if (const i32 n = partNumber(m_items.Current()->GetName(), m_prefixParts, m_countParts); n >= 0)
            m_partNumbers.push_back(n);
    std::sort(m_partNumbers.begin(), m_partNumbers.end());
    m_partNumbers.erase(std::unique(m_partNumbers.begin(), m_partNumbers.end()), m_partNumbers.end());
}

void CPortraitHallHiddenPicture::ResetPuzzle()
{
    m_fader.Clear();
    m_physics.RemoveAllBodies();
    m_wind.Reset();
    m_countParts = 0;
    m_prefixParts.clear();
    // The section check's own line, said once however often the room resets.
    if (m_roomIni.selectSection("PicOptions")) {
        // Parts are the room's items: no more of them than it holds.
        m_countParts = Numbers().Whole("CountParts", m_roomIni.getKey("CountParts"), 0, ItemCountRange(), 0);
        m_prefixParts = m_roomIni.getKey("PrefixParts");
    } else {
        LogOnce("Section PicOptions not find !");
    }
    CollectParts();
    if (static_cast<i32>(m_partNumbers.size()) < m_countParts)
        LogOnce("Room '" + m_name + "' lacks " + std::to_string(m_countParts - static_cast<i32>(m_partNumbers.size()))
            + " of its " + std::to_string(m_countParts) + " part items " + m_prefixParts + "0 on");
    // Bodies only for the parts the room shows: a body without its item would fall unseen.
    for (const i32 n : m_partNumbers) {
        const std::string name = PartName(n);
        m_physics.AddBody(name, &m_roomIni, false);
        m_physics.ResetBody(name);
        if (const CSpyItem* part = FindOptionalItem(name)) {
            m_physics.SetBodyPosition(name, part->GetInitialPosition());
            m_physics.SetBodyStopped(name, true);
        }
    }
}

void CPortraitHallHiddenPicture::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CPuzzleRoom::Enter(investigationName, itemToPass);
    m_physics.Step(kAwaySeconds);
}

RoomState CPortraitHallHiddenPicture::Update(float seconds, bool paused)
{
    if (IsActive()) {
        m_fader.Update(seconds);
        const CSpyItem* bending = FindItem(kBending);
        if (bending && bending->IsVisible()) {
            m_wind.Update(seconds);
            m_physics.Step(seconds);
            const float bottom = static_cast<float>(m_rect.y) + static_cast<float>(m_rect.height);
            for (const i32 n : m_partNumbers) {
                const std::string name = PartName(n);
                CSpyItem* part = FindOptionalItem(name);
                if (!part)
                    continue;
                const aVector2 at = m_physics.GetBodyPosition(name);
                part->SetPosition(at.x, at.y, false);
                m_physics.SetBodyStopped(name, at.y > bottom);
            }
        }
    }
    return CPuzzleRoom::Update(seconds, paused);
}

void CPortraitHallHiddenPicture::SetOffset(aVector2 offset, const aRect16* clip)
{
    const aVector2 change{offset.x - m_offset.x, offset.y - m_offset.y};
    CPuzzleRoom::SetOffset(offset, clip);
    // By the change, as the room's items move: adding the whole new offset would push the parts
    // further at every placing of the room.
    for (const auto& [name, body] : m_physics.Bodies()) {
        const aVector2 at = body->current.position;
        m_physics.SetBodyPosition(name, {at.x + change.x, at.y + change.y});
    }
}

void CPortraitHallHiddenPicture::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    m_fader.Save(out);
}

bool CPortraitHallHiddenPicture::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<cItemsFader>(m_fader);
    if (!staged->Load(in, *this))
        return false;
    // Nothing ever fades in this room: a fader of other settings or with entries is no record of
    // it, and an entry's time left is not checked by the fader.
    if (staged->duration != m_fader.duration || staged->propagate != m_fader.propagate || !staged->Entries().empty()) {
        in.skip(in.remaining() + 1);
        return false;
    }
    m_stagedFader = std::move(staged);
    return true;
}

void CPortraitHallHiddenPicture::ApplyOwnFields()
{
    if (!m_stagedFader)
        return;
    m_fader = std::move(*m_stagedFader);
    m_stagedFader.reset();
}
