/*
 * Converts a whole scene to a serialization stream and rebuilds one from it, with a single
 * SceneReferences object per run handling the links to assets and entities. Reading goes through
 * settings, entities and behaviours in that order, because behaviours look up the transforms of
 * entities built before them. A missing or unsupported version makes the read fail. Other problems
 * found here become warnings in LoadedScene, and the value falls back to a default, a null link or
 * an omitted behaviour. Entity UUIDs live outside the scene, in a map keyed by entity address that
 * both directions use.
 */
#include "Scene/SceneSerializer.h"

#include "Files/FileFormats.h"
#include "Scene/BehaviourSerializer.h"
#include "Scene/SceneValueReader.h"

#include <ZelvarEditor/GuidGenerator.h>

#include <algorithm>
#include <map>
#include <set>

namespace ZelvarEditor::Core
{
using ZelvarEngine::SerializationStream;
using ZelvarEngine::Vector3;

namespace
{
// A spline renderer draws 1 to this many segments.
constexpr int64_t kMaxSplineSegments = 10000;

SerializationStream WriteTransform(const ZelvarEngine::Transform& transform)
{
    SerializationStream stream;
    stream.SetVector3("position", transform.GetPosition());
    stream.SetVector3("scale", transform.GetScale());
    stream.SetVector3("rotationAxis", transform.GetRotationAxis());
    stream.SetFloat("rotationAngle", transform.GetRotationAngle());
    return stream;
}

// Starts from the transform's current values, so a key that is missing or unusable leaves that
// part as it was.
void ReadTransform(const SerializationStream& stream, ZelvarEngine::Transform& transform,
                   const std::string& context, std::vector<std::string>& warnings)
{
    Vector3 position = transform.GetPosition();
    Vector3 scale = transform.GetScale();
    Vector3 axis = transform.GetRotationAxis();
    float angle = transform.GetRotationAngle();
    const SceneValueReader reader(stream, context + " transform", warnings);
    reader.Read("position", position);
    reader.Read("scale", scale);
    reader.Read("rotationAxis", axis);
    reader.Read("rotationAngle", angle);
    // Assigns into the existing object instead of replacing it, so shared pointers to this
    // transform stay valid.
    transform = ZelvarEngine::Transform(position, scale, axis, angle);
}

SerializationStream WriteCamera(const ZelvarEngine::Camera& camera)
{
    SerializationStream stream;
    stream.SetObject("transform", WriteTransform(*camera.GetTransform()));
    // Another kind of camera saves its transform alone. ReadCamera then brings it back as a
    // perspective camera with the lens defaults listed there.
    if (const auto* perspective = dynamic_cast<const ZelvarEngine::PerspectiveCamera*>(&camera))
    {
        stream.SetFloat("nearZ", perspective->GetNearZ());
        stream.SetFloat("farZ", perspective->GetFarZ());
        stream.SetFloat("aspect", perspective->GetAspect());
        stream.SetFloat("fovAngle", perspective->GetFovAngle());
    }
    return stream;
}

std::shared_ptr<ZelvarEngine::PerspectiveCamera> ReadCamera(const SerializationStream& stream,
                                                            std::vector<std::string>& warnings)
{
    auto transform = std::make_shared<ZelvarEngine::Transform>();
    ReadTransform(stream.Object("transform"), *transform, "camera", warnings);
    // These match the lens of CreateDefaultScene and remain for each key that is missing or
    // unusable. Change both places together if the two are to agree.
    float nearZ = 0.1f;
    float farZ = 1000.0f;
    float aspect = 16.0f / 9.0f;
    float fovAngle = 45.0f;
    const SceneValueReader reader(stream, "camera", warnings);
    reader.Read("nearZ", nearZ);
    reader.Read("farZ", farZ);
    reader.Read("aspect", aspect);
    reader.Read("fovAngle", fovAngle);
    return std::make_shared<ZelvarEngine::PerspectiveCamera>(transform, nearZ, farZ, aspect, fovAngle);
}

// Both kinds of light keep a colour and an intensity and are placed by one vector: a
// directional light by its "direction", a point light by its "position".
template <typename Light>
SerializationStream WriteLight(const Light& light, const char* placeKey, Vector3 Light::*place)
{
    SerializationStream stream;
    stream.SetColor("color", light.color);
    // The member pointer picks the field: with &DirectionalLight::direction this writes
    // light.direction under "direction".
    stream.SetVector3(placeKey, light.*place);
    stream.SetFloat("intensity", light.intensity);
    return stream;
}

// The inverse of WriteLight. The type is deduced from the member pointer, the one parameter that
// names it, and a field that cannot be read keeps the value the light was constructed with.
template <typename Light>
Light ReadLight(const SceneValueReader& reader, const char* placeKey, Vector3 Light::*place)
{
    Light light;
    reader.Read("color", light.color);
    reader.Read(placeKey, light.*place);
    reader.Read("intensity", light.intensity);
    return light;
}

SerializationStream WritePointLight(const ZelvarEngine::PointLight& light)
{
    SerializationStream stream = WriteLight(light, "position", &ZelvarEngine::PointLight::position);
    // One list in the order C0, C1, C2, which ReadPointLight relies on when it takes the values
    // apart by index.
    stream.SetFloats("attenuation", {light.attenuationC0, light.attenuationC1, light.attenuationC2});
    stream.SetFloat("radius", light.radius);
    return stream;
}

ZelvarEngine::PointLight ReadPointLight(const SceneValueReader& reader)
{
    ZelvarEngine::PointLight light = ReadLight(reader, "position", &ZelvarEngine::PointLight::position);
    std::vector<float> attenuation;
    // All three coefficients are taken or none: a list of two or four numbers leaves the light's
    // own values in place and adds a warning. This check is also what makes the indexing below
    // valid.
    if (reader.ReadFloats("attenuation", 3, attenuation))
    {
        light.attenuationC0 = attenuation[0];
        light.attenuationC1 = attenuation[1];
        light.attenuationC2 = attenuation[2];
    }
    reader.Read("radius", light.radius);
    return light;
}

// The renderer must be one of the three kinds handled here, which WriteEntity tests before
// calling. Whatever is neither a spline nor a mesh renderer is treated as the reflective kind and
// dereferenced as such.
SerializationStream WriteRenderer(const ZelvarEngine::Renderer& renderer, const SceneReferences& references)
{
    SerializationStream stream;
    if (const auto* spline = dynamic_cast<const ZelvarEngine::SplineRenderer*>(&renderer))
    {
        stream.SetString("type", "SplineRenderer");
        stream.SetFloat("width", spline->width);
        stream.SetInt("segmentCount", spline->segmentCount);
        stream.SetFloat("tileFactor", spline->tileFactor);
        stream.SetVector3("point1", spline->curve.point1);
        stream.SetVector3("point2", spline->curve.point2);
        stream.SetVector3("point3", spline->curve.point3);
    }
    else
    {
        const auto* mesh = dynamic_cast<const ZelvarEngine::MeshRenderer*>(&renderer);
        const auto* reflective = dynamic_cast<const ZelvarEngine::GBufferRTReflectionRenderer*>(&renderer);
        stream.SetString("type", mesh != nullptr ? "MeshRenderer" : "GBufferRTReflectionRenderer");
        references.WriteMesh(stream, "mesh", &renderer, mesh != nullptr ? mesh->mesh : reflective->mesh);
    }
    // Shared by the three kinds, since the material sits in the base class. The renderer itself is
    // the owner under which a pending name is found.
    references.WriteMaterial(stream, "material", &renderer, renderer.material);
    return stream;
}

std::shared_ptr<ZelvarEngine::Renderer> ReadRenderer(const SerializationStream& stream,
                                                     SceneReferences& references, const std::string& context,
                                                     std::vector<std::string>& warnings)
{
    std::string type;
    // If the key is absent the type stays empty and falls through to the unknown type branch.
    stream.GetString("type", type);
    std::shared_ptr<ZelvarEngine::Renderer> renderer;
    if (type == "SplineRenderer")
    {
        auto spline = std::make_shared<ZelvarEngine::SplineRenderer>();
        const SceneValueReader reader(stream, context + " renderer", warnings);
        reader.Read("width", spline->width);
        // Read as 64 bits, so the range is checked before the value is narrowed; a huge number in
        // the file cannot wrap round into an acceptable one.
        int64_t segments = spline->segmentCount;
        reader.Read("segmentCount", segments);
        spline->segmentCount = static_cast<int32_t>(std::clamp<int64_t>(segments, 1, kMaxSplineSegments));
        // The two differ just when the clamp changed something: 20000 becomes 10000 and 0 becomes
        // 1, each with a warning, while 500 passes silently.
        if (spline->segmentCount != segments)
        {
            warnings.push_back(context + " renderer: \"segmentCount\" " + std::to_string(segments) +
                               " is outside 1 to " + std::to_string(kMaxSplineSegments) + "; it is now " +
                               std::to_string(spline->segmentCount));
        }
        reader.Read("tileFactor", spline->tileFactor);
        reader.Read("point1", spline->curve.point1);
        reader.Read("point2", spline->curve.point2);
        reader.Read("point3", spline->curve.point3);
        spline->isChanged = true;
        renderer = spline;
    }
    else if (type == "MeshRenderer")
    {
        auto mesh = std::make_shared<ZelvarEngine::MeshRenderer>();
        // The renderer has to exist before its mesh is read, because its address is the key for a
        // pending reference.
        mesh->mesh = references.ReadMesh(stream, "mesh", mesh.get(), context);
        renderer = mesh;
    }
    else if (type == "GBufferRTReflectionRenderer")
    {
        auto reflective = std::make_shared<ZelvarEngine::GBufferRTReflectionRenderer>();
        reflective->mesh = references.ReadMesh(stream, "mesh", reflective.get(), context);
        renderer = reflective;
    }
    else
    {
        warnings.push_back(context + ": unknown renderer type \"" + type + "\"; the entity has no renderer");
        // Leaves before the material is read, so no pending reference is stored for a renderer
        // that was never made.
        return nullptr;
    }
    renderer->material = references.ReadMaterial(stream, "material", renderer.get(), context);
    return renderer;
}

SerializationStream WriteEntity(const ZelvarEngine::GameEntity& entity, const ZelvarEngine::Guid& uuid,
                                const SceneReferences& references)
{
    SerializationStream stream;
    stream.SetGuid("uuid", uuid);
    stream.SetString("name", entity.name);
    stream.SetObject("transform", WriteTransform(*entity.transform));
    // A renderer of another kind is left out of the file, so the entity comes back without one and
    // without a warning. A new kind needs a branch here, in WriteRenderer and in ReadRenderer.
    if (entity.renderer != nullptr &&
        (dynamic_cast<const ZelvarEngine::MeshRenderer*>(entity.renderer.get()) ||
         dynamic_cast<const ZelvarEngine::SplineRenderer*>(entity.renderer.get()) ||
         dynamic_cast<const ZelvarEngine::GBufferRTReflectionRenderer*>(entity.renderer.get())))
    {
        stream.SetObject("renderer", WriteRenderer(*entity.renderer, references));
    }
    // The component, not the entity, owns these two references. ReadEntities uses the same owner,
    // which keeps them apart from the "mesh" and "material" keys of the entity's renderer.
    if (const auto& component = entity.rayTracingComponent)
    {
        SerializationStream rayTracing;
        references.WriteMesh(rayTracing, "mesh", component.get(), component->mesh);
        references.WriteMaterial(rayTracing, "material", component.get(), component->material);
        stream.SetObject("rayTracing", rayTracing);
    }
    return stream;
}
}  // namespace

// ReadSceneSettings also takes its fallback camera from here, so a change to this camera affects
// files that have none.
std::shared_ptr<ZelvarEngine::Scene> CreateDefaultScene()
{
    auto scene = std::make_shared<ZelvarEngine::Scene>();
    // Eight units back, two up, looking 10 degrees down at the origin (a negative angle about +X
    // tips the view direction +Z downwards).
    auto transform = std::make_shared<ZelvarEngine::Transform>(
        Vector3{0.0f, 2.0f, -8.0f}, Vector3{1.0f, 1.0f, 1.0f}, Vector3{1.0f, 0.0f, 0.0f}, -10.0f);
    scene->camera =
        std::make_shared<ZelvarEngine::PerspectiveCamera>(transform, 0.1f, 1000.0f, 16.0f / 9.0f, 45.0f);
    scene->directionalLights.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, -1.0f, 0.5f}, 1.0f});
    scene->color = {0.1f, 0.1f, 0.15f, 1.0f};
    return scene;
}

SerializationStream WriteScene(const ZelvarEngine::Scene& scene, const std::string& name,
                               const EntityIds& entityIds, const AssetRegistry* assets,
                               const PendingReferences& pending)
{
    // SceneReferences holds a non-const reference to the map, while the caller's map is const. The
    // copy satisfies both; writing only looks names up in it.
    PendingReferences pendingCopy = pending;
    SceneReferences references(assets, pendingCopy);
    // Finds the entity by comparing transform pointers, walking the whole list for each reference.
    // A transform that belongs to no entity, or to one without an id, gives a nil UUID and is
    // written as an empty string.
    references.entityOfTransform = [&](const std::shared_ptr<ZelvarEngine::Transform>& transform)
    {
        for (const auto& entity : scene.entities)
        {
            if (entity->transform == transform)
            {
                const auto id = entityIds.find(entity.get());
                return id != entityIds.end() ? id->second : ZelvarEngine::Guid{};
            }
        }
        return ZelvarEngine::Guid{};
    };

    SerializationStream stream;
    stream.SetInt("version", kSceneVersion);
    stream.SetString("name", name);
    if (scene.camera != nullptr)
    {
        stream.SetObject("camera", WriteCamera(*scene.camera));
    }
    stream.SetColor("color", scene.color);
    stream.SetBool("rayTracingSupport", scene.rayTracingSupportEnabled);
    stream.SetBool("hybridSupport", scene.hybridSupportEnabled);
    // The scene's own address is the owner here, as in ReadSceneSettings, so a missing material
    // keeps its name only if the scene object that was loaded is the one being saved.
    references.WriteMaterial(stream, "globalRayTracingMaterial", &scene, scene.globalRayTracingMaterial);

    std::vector<SerializationStream> lights;
    for (const auto& light : scene.directionalLights)
    {
        lights.push_back(WriteLight(light, "direction", &ZelvarEngine::DirectionalLight::direction));
    }
    stream.SetArray("directionalLights", lights);
    // The list is reused, and without this the directional lights would also appear among the
    // point lights.
    lights.clear();
    for (const auto& light : scene.pointLights)
    {
        lights.push_back(WritePointLight(light));
    }
    stream.SetArray("pointLights", lights);

    std::vector<SerializationStream> entities;
    for (const auto& entity : scene.entities)
    {
        const auto id = entityIds.find(entity.get());
        // An entity with no id is still written, with a nil UUID. ReadEntities gives it a new one
        // on loading, with a warning.
        entities.push_back(
            WriteEntity(*entity, id != entityIds.end() ? id->second : ZelvarEngine::Guid{}, references));
    }
    stream.SetArray("entities", entities);

    std::vector<SerializationStream> behaviours;
    for (const auto& behaviour : scene.behaviours)
    {
        // A behaviour for which nothing is returned is dropped from the array, so positions in the
        // file can differ from those in scene.behaviours.
        if (auto written = WriteBehaviour(*behaviour, references))
        {
            behaviours.push_back(std::move(*written));
        }
    }
    stream.SetArray("behaviours", behaviours);
    return stream;
}

namespace
{
// The camera, the render settings and the lights.
void ReadSceneSettings(const SerializationStream& stream, SceneReferences& references,
                       ZelvarEngine::Scene& scene, std::vector<std::string>& warnings)
{
    if (stream.HasObject("camera"))
    {
        scene.camera = ReadCamera(stream.Object("camera"), warnings);
    }
    else
    {
        // A whole default scene is built just for its camera; its light and background colour are
        // discarded with it.
        scene.camera = CreateDefaultScene()->camera;
        warnings.push_back("the scene has no camera; a default camera was added");
    }
    // These keys sit at the top level of the scene, so the reader works on the scene's stream
    // itself.
    const SceneValueReader settings(stream, "render settings", warnings);
    settings.Read("color", scene.color);
    settings.Read("rayTracingSupport", scene.rayTracingSupportEnabled);
    settings.Read("hybridSupport", scene.hybridSupportEnabled);
    scene.globalRayTracingMaterial =
        references.ReadMaterial(stream, "globalRayTracingMaterial", &scene, "render settings");
    // Kept in a local variable because each SceneValueReader holds a reference to the stream it is
    // given, not a copy.
    const auto directionalLights = stream.Array("directionalLights");
    for (size_t i = 0; i < directionalLights.size(); ++i)
    {
        const SceneValueReader reader(directionalLights[i], "directional light " + std::to_string(i),
                                      warnings);
        scene.directionalLights.push_back(
            ReadLight(reader, "direction", &ZelvarEngine::DirectionalLight::direction));
    }
    const auto pointLights = stream.Array("pointLights");
    for (size_t i = 0; i < pointLights.size(); ++i)
    {
        scene.pointLights.push_back(
            ReadPointLight(SceneValueReader(pointLights[i], "point light " + std::to_string(i), warnings)));
    }
}

// The entities, each with a UUID of its own (a missing or repeated one is replaced).
void ReadEntities(const SerializationStream& stream, SceneReferences& references, ZelvarEngine::Scene& scene,
                  LoadedScene& loaded)
{
    std::vector<std::string>& warnings = loaded.warnings;
    std::set<ZelvarEngine::Guid> usedIds;
    for (const auto& entityStream : stream.Array("entities"))
    {
        auto entity = std::make_shared<ZelvarEngine::GameEntity>();
        // The name is not known yet, so a warning about it uses the entity's position. Each pass
        // of the loop adds one entity, which makes the current size equal to that position. Later
        // warnings use the name.
        SceneValueReader(entityStream, "entity " + std::to_string(scene.entities.size()), warnings)
            .Read("name", entity->name);
        const std::string context = "entity \"" + entity->name + "\"";
        ReadTransform(entityStream.Object("transform"), *entity->transform, context, warnings);
        ZelvarEngine::Guid uuid = entityStream.GetGuid("uuid");
        // The first entity with a given UUID keeps it. If two share one, the second gets a new
        // UUID, and behaviours that name the shared one drive the first.
        if (uuid.is_nil() || usedIds.contains(uuid))
        {
            warnings.push_back(context + " had a missing or repeated UUID and got a new one");
            uuid = GuidGenerator::GenerateGUID();
        }
        usedIds.insert(uuid);
        if (entityStream.HasObject("renderer"))
        {
            entity->renderer = ReadRenderer(entityStream.Object("renderer"), references, context, warnings);
        }
        if (entityStream.HasObject("rayTracing"))
        {
            const SerializationStream rayTracing = entityStream.Object("rayTracing");
            // Created before the references are read, since its address is their owner key.
            auto component = std::make_shared<ZelvarEngine::RayTracingComponent>();
            component->mesh = references.ReadMesh(rayTracing, "mesh", component.get(), context);
            component->material = references.ReadMaterial(rayTracing, "material", component.get(), context);
            entity->rayTracingComponent = component;
        }
        // Keyed by raw pointer: the entry is meaningful only while the scene keeps this entity
        // alive.
        loaded.entityIds[entity.get()] = uuid;
        scene.entities.push_back(entity);
    }
}

// The behaviours, which find the entities they drive by UUID; one that cannot be read is left out.
void ReadBehaviours(const SerializationStream& stream, SceneReferences& references,
                    ZelvarEngine::Scene& scene, LoadedScene& loaded)
{
    std::map<ZelvarEngine::Guid, std::shared_ptr<ZelvarEngine::Transform>> transforms;
    for (const auto& entity : scene.entities)
    {
        // ReadEntities must have run already. The subscript would otherwise insert a nil UUID for
        // each entity, and no behaviour would find its target.
        transforms.emplace(loaded.entityIds[entity.get()], entity->transform);
    }
    // Captures the local map by reference, so the callback must not outlive this function.
    references.transformOfEntity = [&transforms](const ZelvarEngine::Guid& uuid)
    {
        const auto found = transforms.find(uuid);
        return found != transforms.end() ? found->second : nullptr;
    };
    const auto behaviourStreams = stream.Array("behaviours");
    for (size_t i = 0; i < behaviourStreams.size(); ++i)
    {
        const std::string context = "behaviour " + std::to_string(i);
        std::string behaviourError;
        auto behaviour =
            ReadBehaviour(behaviourStreams[i], scene, references, context, behaviourError, loaded.warnings);
        if (behaviour == nullptr)
        {
            // A failed behaviour does not stop the load. The number in the context is its position
            // in the file, which still counts the ones left out.
            loaded.warnings.push_back(context + ": " + behaviourError + "; it was left out");
            continue;
        }
        scene.behaviours.push_back(std::move(behaviour));
    }
    // The map it refers to is about to be destroyed. With the callback cleared, a later lookup
    // gives a missing reference instead of reading a dead map.
    references.transformOfEntity = nullptr;
}
}  // namespace

// On failure only the error is set and loaded stays untouched. On success, warnings and pending
// references are added to what loaded already holds, so pass a fresh one for each file.
bool ReadScene(const SerializationStream& stream, const AssetRegistry* assets, LoadedScene& loaded,
               std::string& error)
{
    int64_t version = 0;
    if (!stream.GetInt("version", version))
    {
        error = "missing key \"version\" (not a scene file?)";
        return false;
    }
    // Newer versions are refused outright, not read in part, so raising kSceneVersion is what lets
    // a new format in.
    if (version < 1 || version > kSceneVersion)
    {
        error = "scene version " + std::to_string(version) + " is not one this editor reads (1 to " +
                std::to_string(kSceneVersion) + ")";
        return false;
    }
    auto scene = std::make_shared<ZelvarEngine::Scene>();
    // Unresolved names go straight into loaded. Their keys are addresses of objects in the scene
    // built here, so the map is of use only together with that scene.
    SceneReferences references(assets, loaded.pendingReferences);
    ReadSceneSettings(stream, references, *scene, loaded.warnings);
    ReadEntities(stream, references, *scene, loaded);
    ReadBehaviours(stream, references, *scene, loaded);
    // SceneReferences collects its own list, so warnings about missing objects come after the rest
    // and not in file order.
    loaded.warnings.insert(loaded.warnings.end(), references.Warnings().begin(), references.Warnings().end());
    loaded.scene = scene;
    return true;
}
}  // namespace ZelvarEditor::Core
