// Named text properties of GUI objects (widgets, styles, mouse cursors).
//
// A GUI script fills an object line by line: a line "Visible 0" becomes Set("Visible", "0").
// The owner registers each property as one of its own members in its constructor (base class
// first), the script reader calls BeginFillProperties when a section opens, Set for each line and
// EndFillProperties when the section closes; the owner then converts the texts whose changed
// flag is set into its typed members with the readers of GUI::Property and leaves the others.
//
// Names are compared without regard to ASCII case. Every failure is one log line and a harmless
// result; nothing here throws. Main thread only.
#pragma once

#include "ox3k/platform/text.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace GUI {

// One script property: a member of its owner, never allocated on its own.
//
// The readers parse the text from its start the way sscanf does with the format named beside
// each, in the C locale; what follows the last value read is ignored.
struct Property {
    std::string value;    // the text last assigned by PropertySet::Set
    bool changed = false; // set by Set, cleared by BeginFillProperties

    // "%i": decimal, or hexadecimal after 0x, or octal after a leading 0; 0 when nothing reads.
    int GetInt() const;
    // "%f"; 0 when nothing reads.
    float GetFloat() const;
    // "%hi %hi %hi %hi" into x, y, width, height; values not read stay 0.
    aRect16 GetRect() const;
    // "%f %f" into the caller's pair; values not read keep what the pair held.
    void GetPoint(float& x, float& y) const;
    // "%x": a colour 0xAARRGGBB; 0 when nothing reads.
    u32 GetColor() const;
    // "%x %x %x %x"; values not read stay 0.
    std::array<u32, 4> GetColors() const;
    // "%i" and true when the number is not 0; the words true and false read as false.
    bool GetBool() const;
};

class PropertySet {
public:
    PropertySet() = default;
    virtual ~PropertySet() = default;

    // The set holds pointers to members of its owner: copying an owner would share them.
    PropertySet(const PropertySet&) = delete;
    PropertySet& operator=(const PropertySet&) = delete;

    // Clears the changed flag of every property; called when a script section opens.
    virtual void BeginFillProperties();
    // Converts the changed properties into the owner's members; nothing here. An owner calls
    // its base's EndFillProperties first.
    virtual void EndFillProperties() {}

    // Registers a member property. A null property is ignored; a name already present logs
    // "PropertySet::AddProperty - property '%s' already exists" and keeps the first.
    void AddProperty(std::string_view name, Property* property);
    // Assigns the text and sets the changed flag; an unknown name logs
    // "PropertySet::Set - property '%s' not found" and changes nothing.
    void Set(std::string_view name, std::string_view value);
    // A copy of the text; an unknown name logs "PropertySet::Get - property '%s' not found"
    // and gives the empty text.
    std::string Get(std::string_view name) const;

private:
    Property* find(std::string_view name) const;

    std::map<std::string, Property*, platform::AsciiLessNoCase> m_properties;
};

} // namespace GUI
