// Placeholder: the kind is being built.
#pragma once

#include "spygame/scene/spy_object.h"

class CSpyObjImage : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    static const char* GetClassStaticName() { return "image"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
};

class CSpyObjText : public CSpyObjImage {
public:
    using CSpyObjImage::CSpyObjImage;
    static const char* GetClassStaticName() { return "text"; }
    std::string GetClassName() const override { return GetClassStaticName(); }
};
