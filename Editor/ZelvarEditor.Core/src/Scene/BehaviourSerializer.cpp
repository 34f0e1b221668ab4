#include "Scene/BehaviourSerializer.h"
#include "Scene/SceneValueReader.h"

#include <array>

#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityPositionController.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

namespace ZelvarEditor::Core
{
using ZelvarEngine::SerializationStream;

namespace
{
// A float parameter: `get` gives the value to write, `set` takes a value read.
template <typename B>
struct FloatParameter
{
    const char* key;
    float (B::*get)() const;
    void (B::*set)(float);
};

template <typename B, size_t N>
void WriteFloats(const B& behaviour, const std::array<FloatParameter<B>, N>& parameters,
                 SerializationStream& stream)
{
    for (const auto& parameter : parameters)
    {
        stream.SetFloat(parameter.key, (behaviour.*parameter.get)());
    }
}

template <typename B, size_t N>
void ReadFloats(B& behaviour, const std::array<FloatParameter<B>, N>& parameters,
                const SceneValueReader& reader)
{
    for (const auto& parameter : parameters)
    {
        float value = 0.0f;
        if (reader.Read(parameter.key, value))
        {
            (behaviour.*parameter.set)(value);
        }
    }
}

const std::array<FloatParameter<BasicCameraNavigator>, 3> kNavigatorFloats{
    {{"forwardMoveSpeed", &BasicCameraNavigator::GetForwardMoveSpeed,
      &BasicCameraNavigator::SetForwardMoveSpeed},
     {"sideMoveSpeed", &BasicCameraNavigator::GetSideMoveSpeed, &BasicCameraNavigator::SetSideMoveSpeed},
     {"rotateSpeed", &BasicCameraNavigator::GetRotateSpeed, &BasicCameraNavigator::SetRotateSpeed}}};
const std::array<FloatParameter<EntityMover>, 2> kMoverFloats{
    {{"start", &EntityMover::GetStart, &EntityMover::SetStart},
     {"speed", &EntityMover::GetSpeed, &EntityMover::SetSpeed}}};
const std::array<FloatParameter<EntityPositionController>, 1> kControllerFloats{
    {{"speed", &EntityPositionController::GetSpeed, &EntityPositionController::SetSpeed}}};
const std::array<FloatParameter<EntityRotator>, 1> kRotatorFloats{
    {{"speed", &EntityRotator::GetSpeed, &EntityRotator::SetSpeed}}};
const std::array<FloatParameter<MaterialValueModifier>, 3> kModifierFloats{
    {{"speed", &MaterialValueModifier::GetSpeed, &MaterialValueModifier::SetSpeed},
     {"minValue", &MaterialValueModifier::GetMinValue, &MaterialValueModifier::SetMinValue},
     {"maxValue", &MaterialValueModifier::GetMaxValue, &MaterialValueModifier::SetMaxValue}}};
}  // namespace

std::optional<SerializationStream> WriteBehaviour(const ZelvarEngine::Behaviour& behaviour,
                                                  const SceneReferences& references)
{
    SerializationStream stream;
    if (const auto* navigator = dynamic_cast<const BasicCameraNavigator*>(&behaviour))
    {
        stream.SetString("type", "BasicCameraNavigator");
        WriteFloats(*navigator, kNavigatorFloats, stream);
    }
    else if (const auto* mover = dynamic_cast<const EntityMover*>(&behaviour))
    {
        stream.SetString("type", "EntityMover");
        references.WriteTransform(stream, "entity", &behaviour, mover->GetTransform());
        stream.SetVector3("point1", mover->GetPoint1());
        stream.SetVector3("point2", mover->GetPoint2());
        WriteFloats(*mover, kMoverFloats, stream);
    }
    else if (const auto* controller = dynamic_cast<const EntityPositionController*>(&behaviour))
    {
        stream.SetString("type", "EntityPositionController");
        references.WriteTransform(stream, "entity", &behaviour, controller->GetTransform());
        WriteFloats(*controller, kControllerFloats, stream);
    }
    else if (const auto* rotator = dynamic_cast<const EntityRotator*>(&behaviour))
    {
        stream.SetString("type", "EntityRotator");
        references.WriteTransform(stream, "entity", &behaviour, rotator->GetTransform());
        stream.SetVector3("axis", rotator->GetAxis());
        WriteFloats(*rotator, kRotatorFloats, stream);
    }
    else if (const auto* modifier = dynamic_cast<const MaterialValueModifier*>(&behaviour))
    {
        stream.SetString("type", "MaterialValueModifier");
        references.WriteMaterial(stream, "material", &behaviour, modifier->GetMaterial());
        stream.SetString("fieldName", modifier->GetFieldName());
        WriteFloats(*modifier, kModifierFloats, stream);
    }
    else
    {
        return std::nullopt;
    }
    return stream;
}

std::shared_ptr<ZelvarEngine::Behaviour> ReadBehaviour(const SerializationStream& stream,
                                                       SceneReferences& references,
                                                       const std::string& context, std::string& error,
                                                       std::vector<std::string>& warnings)
{
    std::string type;
    stream.GetString("type", type);
    const SceneValueReader reader(stream, context, warnings);
    if (type == "BasicCameraNavigator")
    {
        auto navigator = std::make_shared<BasicCameraNavigator>();
        ReadFloats(*navigator, kNavigatorFloats, reader);
        return navigator;
    }
    if (type == "EntityMover")
    {
        auto mover = std::make_shared<EntityMover>();
        mover->SetTransform(references.ReadTransform(stream, "entity", mover.get(), context));
        ZelvarEngine::Vector3 point;
        if (reader.Read("point1", point))
        {
            mover->SetPoint1(point);
        }
        if (reader.Read("point2", point))
        {
            mover->SetPoint2(point);
        }
        ReadFloats(*mover, kMoverFloats, reader);
        return mover;
    }
    if (type == "EntityPositionController")
    {
        auto controller = std::make_shared<EntityPositionController>();
        controller->SetTransform(references.ReadTransform(stream, "entity", controller.get(), context));
        ReadFloats(*controller, kControllerFloats, reader);
        return controller;
    }
    if (type == "EntityRotator")
    {
        auto rotator = std::make_shared<EntityRotator>();
        rotator->SetTransform(references.ReadTransform(stream, "entity", rotator.get(), context));
        ZelvarEngine::Vector3 axis;
        if (reader.Read("axis", axis))
        {
            rotator->SetAxis(axis);
        }
        ReadFloats(*rotator, kRotatorFloats, reader);
        return rotator;
    }
    if (type == "MaterialValueModifier")
    {
        auto modifier = std::make_shared<MaterialValueModifier>();
        modifier->SetMaterial(references.ReadMaterial(stream, "material", modifier.get(), context));
        std::string fieldName;
        reader.Read("fieldName", fieldName);
        modifier->SetFieldName(fieldName);
        ReadFloats(*modifier, kModifierFloats, reader);
        return modifier;
    }
    error = "unknown behaviour type \"" + type + "\"";
    return nullptr;
}
}  // namespace ZelvarEditor::Core
