// The behaviour types the editor knows, each described once: the type string a scene file
// stores, the name and help text the editor shows, and its fields, each with the label the editor
// shows, the key a scene file stores it under, its kind and the accessors reading and writing
// it. Scene files, the behaviour list's Add menu and the behaviour editor all work from this
// table, so a new behaviour type is its class and one entry in the table.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Behaviour.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ZelvarEditor::Core
{
// A field's value, read from and written into a behaviour of the field's type.
template <class Value>
struct BehaviourAccessor
{
    std::function<Value(const ZelvarEngine::Behaviour&)> get;
    std::function<void(ZelvarEngine::Behaviour&, const Value&)> set;
};

// A text field also says which texts the behaviour takes; the editor stores no other.
struct BehaviourTextAccessor : BehaviourAccessor<std::string>
{
    std::function<bool(const ZelvarEngine::Behaviour&, const std::string&)> accepts;
};

// The kinds of field, in the order of `BehaviourField::access`'s alternatives.
enum class BehaviourFieldKind
{
    Float,
    Vector,
    Transform,  // the entity whose transform the behaviour drives
    Material,
    Text,
};

struct BehaviourField
{
    std::string label;  // as the editor shows it: "Rotation Speed"
    std::string key;    // as a scene file stores it: "speed"
    std::variant<BehaviourAccessor<float>, BehaviourAccessor<ZelvarEngine::Vector3>,
                 BehaviourAccessor<std::shared_ptr<ZelvarEngine::Transform>>,
                 BehaviourAccessor<std::shared_ptr<ZelvarEngine::Rendering::Material>>, BehaviourTextAccessor>
        access;

    BehaviourFieldKind Kind() const { return static_cast<BehaviourFieldKind>(access.index()); }
};

struct BehaviourType
{
    std::string typeName;                // a scene file's "type": "EntityRotator"
    std::string displayName;             // the editor's title and menu entry: "Entity Rotator"
    std::string description;             // the help text above the editor's fields
    std::vector<BehaviourField> fields;  // in the editor's order
    std::function<bool(const ZelvarEngine::Behaviour&)> isOfType;
    // A new behaviour of this type with its defaults, belonging to `scene` (a camera navigator
    // flies the scene's camera).
    std::function<std::shared_ptr<ZelvarEngine::Behaviour>(const ZelvarEngine::Scene& scene)> create;
};

// Every type, in the order of the Add menu.
const std::vector<BehaviourType>& BehaviourTypes();
// The type of `behaviour`, or null for a type the editor does not know.
const BehaviourType* FindBehaviourType(const ZelvarEngine::Behaviour& behaviour);
// The type a scene file names `typeName`, or null.
const BehaviourType* FindBehaviourType(const std::string& typeName);
}  // namespace ZelvarEditor::Core
