/*
 * Builds the table that describes the editor's behaviours: for each type its names, its editable
 * fields, a test for its instances and a function that creates one. Fields hold type-erased
 * accessors, so code that shows or stores a behaviour can read and write values through the
 * Behaviour base without knowing the class. The table is built once, on the first call of
 * BehaviourTypes, and both FindBehaviourType overloads search it and return pointers into it.
 */
#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/BehaviourTypes.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityPositionController.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <algorithm>
#include <type_traits>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::Behaviour;

// A field's kind names the accessor it holds.
template <BehaviourFieldKind kind, class Accessor>
constexpr bool kKindHolds =
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(kind), decltype(BehaviourField::access)>,
                   Accessor>;
// A kind is cast to an index into the `access` variant, so the enum and the variant must list
// their members in the same order. Reordering one of them stops the build here instead of making a
// field be read as the wrong type.
static_assert(
    kKindHolds<BehaviourFieldKind::Float, BehaviourAccessor<float>> &&
    kKindHolds<BehaviourFieldKind::Vector, BehaviourAccessor<ZelvarEngine::Vector3>> &&
    kKindHolds<BehaviourFieldKind::Transform, BehaviourAccessor<std::shared_ptr<ZelvarEngine::Transform>>> &&
    kKindHolds<BehaviourFieldKind::Material,
               BehaviourAccessor<std::shared_ptr<ZelvarEngine::Rendering::Material>>> &&
    kKindHolds<BehaviourFieldKind::Text, BehaviourTextAccessor>);

// Reads and writes a value of a `B` through its accessors (`get` and `set` may be declared by a
// base of `B`).
template <class B, class Value, class Get, class Set>
BehaviourAccessor<Value> Access(Get get, Set set)
{
    // The casts are to references, so a behaviour that is not a `B` throws std::bad_cast. Check
    // isOfType, or get the type from FindBehaviourType, before using its fields. The getter's
    // result is returned by value and stays valid after the behaviour changes.
    return {[get](const Behaviour& behaviour) -> Value { return (dynamic_cast<const B&>(behaviour).*get)(); },
            [set](Behaviour& behaviour, const Value& value) { (dynamic_cast<B&>(behaviour).*set)(value); }};
}

// Naming float explicitly decides which variant alternative the field holds, and so its kind; it
// does not depend on what the getter happens to return.
template <class B, class Get, class Set>
BehaviourField Float(std::string label, std::string key, Get get, Set set)
{
    return {std::move(label), std::move(key), Access<B, float>(get, set)};
}

// Same as Float, but the accessor passes a whole Vector3, so one component is changed by reading
// the vector, editing it and setting it back.
template <class B, class Get, class Set>
BehaviourField Vector(std::string label, std::string key, Get get, Set set)
{
    return {std::move(label), std::move(key), Access<B, ZelvarEngine::Vector3>(get, set)};
}

// The entity a behaviour driving a transform moves.
template <class B>
BehaviourField DrivenTransform()
{
    // The accessors are members of EntityBehaviour, so `B` has to derive from it. Behaviours using
    // this field share the key "entity".
    return {"Transform", "entity",
            Access<B, std::shared_ptr<ZelvarEngine::Transform>>(&EntityBehaviour::GetTransform,
                                                                &EntityBehaviour::SetTransform)};
}

// The instance test also accepts classes derived from `B`. If one listed type ever derives from
// another, the derived one must come first in AllTypes, because the search stops at the first
// match. By default create ignores the scene and returns a default-constructed `B`.
template <class B>
BehaviourType Type(std::string typeName, std::string displayName, std::string description,
                   std::vector<BehaviourField> fields)
{
    return {std::move(typeName),
            std::move(displayName),
            std::move(description),
            std::move(fields),
            [](const Behaviour& behaviour) { return dynamic_cast<const B*>(&behaviour) != nullptr; },
            [](const ZelvarEngine::Scene& /*scene*/) -> std::shared_ptr<Behaviour>
            { return std::make_shared<B>(); }};
}

// Starts from the general description and replaces only create, since a navigator without a camera
// does nothing in its Update.
BehaviourType CameraNavigatorType()
{
    using N = BasicCameraNavigator;
    auto type = Type<N>(
        "BasicCameraNavigator", "Basic Camera Navigator",
        "When Holding Right Mouse Button, Use 'WASD' keys and mouse movement to navigate the camera",
        {Float<N>("Forward Speed", "forwardMoveSpeed", &N::GetForwardMoveSpeed, &N::SetForwardMoveSpeed),
         Float<N>("Side Speed", "sideMoveSpeed", &N::GetSideMoveSpeed, &N::SetSideMoveSpeed),
         Float<N>("Rotate Speed", "rotateSpeed", &N::GetRotateSpeed, &N::SetRotateSpeed)});
    // A navigator flies the camera of the scene it belongs to.
    type.create = [](const ZelvarEngine::Scene& scene) -> std::shared_ptr<Behaviour>
    {
        auto navigator = std::make_shared<N>();
        // The camera is the one the scene has when create runs.
        navigator->SetCamera(scene.camera);
        return navigator;
    };
    return type;
}

// The field name gets an extra check, so its accessor is built separately and completed with
// `accepts` before it is moved into the field list.
BehaviourType MaterialValueModifierType()
{
    using M = MaterialValueModifier;
    BehaviourTextAccessor fieldName{Access<M, std::string>(&M::GetFieldName, &M::SetFieldName)};
    // The modifier drives one float value: a name its material has no float value for would
    // silently do nothing while the game runs.
    fieldName.accepts = [](const Behaviour& behaviour, const std::string& name)
    {
        float value = 0.0f;
        const auto& material = dynamic_cast<const M&>(behaviour).GetMaterial();
        // An empty name is always refused. With no material set there is nothing to check against,
        // so every other name is accepted; with one, GetFloat must find the name. `value` only
        // receives the result and is not used.
        return !name.empty() && (!material || material->GetFloat(name, value));
    };
    return Type<M>(
        "MaterialValueModifier", "Material Value Modifier",
        "use - and + ro increase/decrease value of the material with specified field name between two values",
        {{"material", "material",
          Access<M, std::shared_ptr<ZelvarEngine::Rendering::Material>>(&M::GetMaterial, &M::SetMaterial)},
         {"Field Name", "fieldName", std::move(fieldName)},
         Float<M>("Speed", "speed", &M::GetSpeed, &M::SetSpeed),
         Float<M>("Min Value", "minValue", &M::GetMinValue, &M::SetMinValue),
         Float<M>("Max Value", "maxValue", &M::GetMaxValue, &M::SetMaxValue)});
}

// The order here is the order in which BehaviourTypes lists the types and FindBehaviourType tries
// them.
std::vector<BehaviourType> AllTypes()
{
    using R = EntityRotator;
    using C = EntityPositionController;
    using M = EntityMover;
    return {
        CameraNavigatorType(),
        MaterialValueModifierType(),
        Type<R>("EntityRotator", "Entity Rotator",
                "Rotates the entity around an axis at with the specified speed",
                {DrivenTransform<R>(), Float<R>("Rotation Speed", "speed", &R::GetSpeed, &R::SetSpeed),
                 Vector<R>("Rotation Axis", "axis", &R::GetAxis, &R::SetAxis)}),
        Type<C>("EntityPositionController", "Entity Position Controller",
                "Use arrow keys to move the entity horizontally in the xz plane",
                {DrivenTransform<C>(), Float<C>("Movement Speed", "speed", &C::GetSpeed, &C::SetSpeed)}),
        // The start is stored as typed: the mover clamps it into 0-1 when it starts.
        Type<M>("EntityMover", "Entity Mover", "Moves the entity between two points",
                {DrivenTransform<M>(), Vector<M>("Point 1", "point1", &M::GetPoint1, &M::SetPoint1),
                 Vector<M>("Point 2", "point2", &M::GetPoint2, &M::SetPoint2),
                 Float<M>("Start Position (0-1)", "start", &M::GetStart, &M::SetStart),
                 Float<M>("Movement Speed", "speed", &M::GetSpeed, &M::SetSpeed)}),
    };
}
}  // namespace

// The static is initialised once, even with several threads calling, and never changed afterwards.
// Pointers to its elements therefore stay valid until the program ends.
const std::vector<BehaviourType>& BehaviourTypes()
{
    static const std::vector<BehaviourType> types = AllTypes();
    return types;
}

// Goes by the object's dynamic type, so a reference to the base class is enough. Null means that
// the behaviour is of no listed type.
const BehaviourType* FindBehaviourType(const ZelvarEngine::Behaviour& behaviour)
{
    const auto& types = BehaviourTypes();
    const auto found =
        std::find_if(types.begin(), types.end(),
                     [&behaviour](const BehaviourType& type) { return type.isOfType(behaviour); });
    return found != types.end() ? &*found : nullptr;
}

// The comparison is exact and case-sensitive: "EntityMover" is found, while "entitymover" and the
// display name "Entity Mover" give null.
const BehaviourType* FindBehaviourType(const std::string& typeName)
{
    const auto& types = BehaviourTypes();
    const auto found =
        std::find_if(types.begin(), types.end(),
                     [&typeName](const BehaviourType& type) { return type.typeName == typeName; });
    return found != types.end() ? &*found : nullptr;
}
}  // namespace ZelvarEditor::Core
