// Placeholder: the kind is being built.
#pragma once

#include "spygame/scene/spy_object.h"

class CSpyObjAnimation : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    static const char* GetClassStaticName() { return "animation"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
};

class CSpyObjAdvAnim : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    static const char* GetClassStaticName() { return "adv_animation"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
};
