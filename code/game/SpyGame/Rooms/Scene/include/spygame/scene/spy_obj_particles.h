// Placeholder: the kind is being built.
#pragma once

#include "spygame/scene/spy_object.h"

class CSpyObjParticles : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    static const char* GetClassStaticName() { return "particles"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
};
