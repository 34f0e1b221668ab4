/*
 * Turns one behaviour into a stream of keyed values and back, driven by the field list of its
 * BehaviourType instead of code per behaviour class. WriteBehaviour and ReadBehaviour both look up
 * the type, walk its fields in StoredOrder and hand each field's accessor variant to a visitor,
 * FieldWriter or FieldReader. Transforms and materials go through SceneReferences, while the other
 * kinds are read and written as plain values. Both directions use the same field keys, so a
 * changed key no longer matches the scenes already saved.
 */
#include "Scene/BehaviourSerializer.h"
#include "Scene/SceneValueReader.h"

#include <ZelvarEditor/Behaviours/BehaviourTypes.h>

#include <algorithm>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Behaviour;
using ZelvarEngine::SerializationStream;

namespace
{
using TransformAccessor = BehaviourAccessor<std::shared_ptr<ZelvarEngine::Transform>>;
using MaterialAccessor = BehaviourAccessor<std::shared_ptr<ZelvarEngine::Rendering::Material>>;

// A scene file lists a behaviour's references first, then its vectors and texts, then its
// numbers, each group in the order of the type's fields.
std::vector<const BehaviourField*> StoredOrder(const BehaviourType& type)
{
    // The group numbers are sort ranks. A type with the fields Float, Transform, Text gets 2, 0, 1
    // and is stored as Transform, Text, Float.
    const auto group = [](const BehaviourField* field)
    {
        switch (field->Kind())
        {
            case BehaviourFieldKind::Transform:
            case BehaviourFieldKind::Material:
                return 0;
            case BehaviourFieldKind::Vector:
            case BehaviourFieldKind::Text:
                return 1;
            case BehaviourFieldKind::Float:
                break;
        }
        return 2;
    };
    std::vector<const BehaviourField*> fields;
    for (const auto& field : type.fields)
    {
        // These pointers lead into type.fields, so the result must not outlive the type or a
        // change to that list.
        fields.push_back(&field);
    }
    // The sort has to be stable: fields of one group compare as equal, and std::sort could then
    // shuffle them.
    std::stable_sort(fields.begin(), fields.end(),
                     [&group](const BehaviourField* a, const BehaviourField* b)
                     { return group(a) < group(b); });
    return fields;
}

// Writes one field's value under its key.
struct FieldWriter
{
    const Behaviour& behaviour;
    const std::string& key;
    const SceneReferences& references;
    SerializationStream& stream;

    void operator()(const BehaviourAccessor<float>& field) const
    {
        stream.SetFloat(key, field.get(behaviour));
    }
    void operator()(const BehaviourAccessor<ZelvarEngine::Vector3>& field) const
    {
        stream.SetVector3(key, field.get(behaviour));
    }
    void operator()(const BehaviourTextAccessor& field) const { stream.SetString(key, field.get(behaviour)); }
    void operator()(const TransformAccessor& field) const
    {
        references.WriteTransform(stream, key, &behaviour, field.get(behaviour));
    }
    void operator()(const MaterialAccessor& field) const
    {
        references.WriteMaterial(stream, key, &behaviour, field.get(behaviour));
    }
};

// Reads one field's value from its key: a plain value only when the file holds a usable one, a
// reference always (null when it names nothing).
struct FieldReader
{
    Behaviour& behaviour;
    const std::string& key;
    SceneReferences& references;
    const SerializationStream& stream;
    const SceneValueReader& reader;
    const std::string& context;

    template <class Value>
    void operator()(const BehaviourAccessor<Value>& field) const
    {
        // The value goes to the behaviour only after a successful read, so a failed one leaves
        // whatever type->create set up, not this empty value.
        Value value{};
        if (reader.Read(key, value))
        {
            field.set(behaviour, value);
        }
    }
    void operator()(const TransformAccessor& field) const
    {
        field.set(behaviour, references.ReadTransform(stream, key, &behaviour, context));
    }
    void operator()(const MaterialAccessor& field) const
    {
        field.set(behaviour, references.ReadMaterial(stream, key, &behaviour, context));
    }
};
}  // namespace

std::optional<SerializationStream> WriteBehaviour(const Behaviour& behaviour,
                                                  const SceneReferences& references)
{
    const BehaviourType* type = FindBehaviourType(behaviour);
    // Without a type there is no field list to write, so the caller gets nothing instead of a
    // stream holding only part of the behaviour.
    if (type == nullptr)
    {
        return std::nullopt;
    }
    SerializationStream stream;
    stream.SetString("type", type->typeName);
    for (const BehaviourField* field : StoredOrder(*type))
    {
        std::visit(FieldWriter{behaviour, field->key, references, stream}, field->access);
    }
    return stream;
}

std::shared_ptr<Behaviour> ReadBehaviour(const SerializationStream& stream, const ZelvarEngine::Scene& scene,
                                         SceneReferences& references, const std::string& context,
                                         std::string& error, std::vector<std::string>& warnings)
{
    std::string typeName;
    stream.GetString("type", typeName);
    const BehaviourType* type = FindBehaviourType(typeName);
    // This is the one failure that stops the read. It is found before anything is created, and bad
    // field values further down only lead to warnings.
    if (type == nullptr)
    {
        error = "unknown behaviour type \"" + typeName + "\"";
        return nullptr;
    }
    const SceneValueReader reader(stream, context, warnings);
    auto behaviour = type->create(scene);
    for (const BehaviourField* field : StoredOrder(*type))
    {
        // The overload is picked by the accessor type held in field->access. A new accessor type
        // in that variant needs a call operator in both visitors, or std::visit will not compile.
        std::visit(FieldReader{*behaviour, field->key, references, stream, reader, context}, field->access);
    }
    return behaviour;
}
}  // namespace ZelvarEditor::Core
